/*
 * Builds the stylus preferences panel and carries each change from its controls to where it takes
 * effect. A control's action calls a setter, which checks the value, puts it in the shared
 * pressure settings or the engine, saves it, and ends in didChangeValueForKey, which refreshes the
 * controls and then tells the observer. Opening runs from makeWindow through the registered
 * storyboard block; LoadView then creates the controls, ViewDidLoad fills them from stored values,
 * and ViewWillAppear prepares the window. Closing is left to the application delegate.
 */
#include "panels/tools/PenolithStylusPreferencesViewController.h"

#include "canvas/StylusPressureSettings.h"
#include "panels/tools/PenolithSliderCell.h"

#include "PenolithEngine.h"

#include "foundation/LocalizedString.h"
#include "foundation/UserDefaults.h"
#include "kit/Application.h"
#include "kit/Color.h"
#include "kit/Layer.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Storyboard.h"
#include "kit/WindowController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <new>

namespace {

// Renaming a key orphans what is already stored under it: the zoom exponent would fall back to its
// default.
const char* const ZoomSpeedExponentKey = "PenolithInfoZoomSpeedExponent";
const char* const PresetKey = "PenolithStylusPreferencesPreset";

// The frames in LoadView are fixed numbers laid out for this size (10 + 200 + 10 = 220 across), so
// a new size needs new frames too.
constexpr double PanelWidth = 220.0;
constexpr double PanelHeight = 280.0;
constexpr double BackgroundCornerRadius = 10.0;
// log10(2): the gamma slider runs over gammas 0.5 .. 2.
constexpr double GammaSliderLimit = 0.3010299956639812;
constexpr double ZoomSpeedSliderMinimum = 0.0;
constexpr double ZoomSpeedSliderMaximum = 1.0;

// Pressures are in percent. The gamma is the plain value, not the logarithm the slider shows;
// setPreset converts it.
struct PressurePreset {
    float minimum;
    float maximum;
    float gamma;
};

constexpr PressurePreset Presets[] = {
    {10.0f, 70.0f, 1.0f},
    {5.0f, 60.0f, 0.7f},
    {30.0f, 100.0f, 1.6f},
};
// A title's place in the menu is the preset number, used as the index into Presets and saved in
// the defaults. Both lists must keep the same order and length, and reordering them changes what
// an already saved number means.
const char* const PresetTitles[] = {"Standard", "Light touch", "Firm touch"};

void WriteFloat(float value, const char* key)
{
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    defaults->SetFloatForKey(value, key);
    defaults->Synchronize();
}

// The cast drops the fraction and does not round, so 69.9 reads "69%".
std::string PercentString(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(value));
    return text;
}

foundation::Ref<kit::TextField> MakeLabel(const std::string& key, kit::Rect frame)
{
    foundation::Ref<kit::TextField> label = kit::TextField::MakeLabel(foundation::LocalizedString(key), frame);
    if (label)
        label->SetTextColor(kit::Color_MakeSRGB(0.0, 0.0, 0.0));
    return label;
}

// Null when the slider itself cannot be made. A missing cell is tolerated: the slider then keeps
// the cell it was created with.
foundation::Ref<kit::Slider> MakeSlider(kit::Rect frame, double minimum, double maximum)
{
    foundation::Ref<kit::Slider> slider = kit::Slider::Make(frame);
    if (!slider)
        return nullptr;
    slider->SetMinValue(minimum);
    slider->SetMaxValue(maximum);
    if (foundation::Ref<PenolithSliderCell> cell = PenolithSliderCell::make())
        slider->SetCell(cell.Get());
    return slider;
}

// The panel cannot be dragged away, so it opens where nothing else stands:
// in the middle of the screen the person chose the item on, a little above
// centre, clear of the tool palette along the window's left edge and of the
// floating palettes along the top and the sides.
kit::Point OpeningOrigin()
{
    // Tries the key window's screen, then the main screen; with neither, the panel opens at the
    // coordinate origin.
    foundation::Ref<kit::Screen> screen;
    if (kit::Window* key = kit::Application_KeyWindow())
        screen = key->GetScreen();
    if (!screen)
        screen = kit::Screen::Main();
    if (!screen)
        return kit::PointMake(0, 0);
    // On a visible area of 1440 x 900 at 0, 0 the spare height is 620, so the panel opens at x =
    // 610, y = 413.3. On an area smaller than the panel both spare lengths are held at 0, which
    // puts the panel at the area's lower left corner.
    const kit::Rect area = screen->VisibleFrame();
    const double spareHeight = std::max(0.0, area.size.height - PanelHeight);
    // y grows upwards: two thirds of the spare height lie below the panel.
    return kit::PointMake(area.origin.x + std::max(0.0, area.size.width - PanelWidth) / 2,
                          area.origin.y + spareHeight * 2 / 3);
}

} // namespace

const foundation::Class* PenolithStylusPreferencesViewController::StaticClass()
{
    using C = PenolithStylusPreferencesViewController;
    // Makes "close:" callable by name; closeSelector forwards to the same close that the Close
    // button's action uses.
    static const foundation::Class type("PenolithStylusPreferencesViewController",
                                        kit::ViewController::StaticClass(),
                                        {foundation::Method("close:", &C::closeSelector)});
    return &type;
}

const char* PenolithStylusPreferencesViewController::StoryboardName()
{
    return "PenolithStylusPreferencesViewController";
}

const char* PenolithStylusPreferencesViewController::WindowControllerIdentifier()
{
    return "Stylus Preferences Window Controller";
}

foundation::Ref<PenolithStylusPreferencesViewController> PenolithStylusPreferencesViewController::make()
{
    return foundation::Ref<PenolithStylusPreferencesViewController>::Adopt(
        new (std::nothrow) PenolithStylusPreferencesViewController());
}

void PenolithStylusPreferencesViewController::registerStoryboard()
{
    // The block captures nothing, so it depends on no controller that might be gone when it runs.
    // It works out the origin itself, so the position suits the screen in use at instantiation,
    // not at registration.
    kit::Storyboard::RegisterWindowController(
        StoryboardName(), WindowControllerIdentifier(), []() -> foundation::Ref<kit::WindowController> {
            foundation::Ref<PenolithStylusPreferencesViewController> panel = make();
            const kit::Point origin = OpeningOrigin();
            foundation::Ref<kit::Window> window = foundation::AdoptRef(new (std::nothrow) kit::Window(
                kit::RectMake(origin.x, origin.y, PanelWidth, PanelHeight), kit::WindowStyleBorderless, true));
            // Checked together after both are made; whichever one did succeed is released by its
            // reference on return.
            if (!panel || !window)
                return nullptr;
            foundation::Ref<kit::WindowController> controller =
                foundation::AdoptRef(new (std::nothrow) kit::WindowController(window.Get()));
            if (controller)
                controller->SetContentViewController(panel.Get());
            return controller;
        });
}

foundation::Ref<kit::Window> PenolithStylusPreferencesViewController::makeWindow()
{
    if (!kit::Storyboard::IsRegistered(StoryboardName(), WindowControllerIdentifier()))
        registerStoryboard();
    foundation::Ref<kit::WindowController> controller =
        kit::Storyboard_InstantiateWindowController(StoryboardName(), WindowControllerIdentifier());
    if (!controller)
        return nullptr;
    // Takes a reference of our own, because the window controller that supplied the pointer is
    // released when this function ends.
    foundation::Ref<kit::Window> window = foundation::RetainRef(controller->GetWindow());
    // Whoever opens the panel keeps only its window (which holds this
    // controller); the window controller goes now, so the content
    // controller must not point back to it.
    if (kit::ViewController* content = controller->ContentViewController())
        content->SetWindowController(nullptr);
    return window;
}

// --- Pressure ------------------------------------------------------------------

float PenolithStylusPreferencesViewController::minimumPressure() const
{
    // Read from the shared settings each time. The panel holds no copy of the two pressures or the
    // gamma, so a change made elsewhere is seen by the next call.
    return StylusPressureSettings_Shared()->minimumPressure;
}

float PenolithStylusPreferencesViewController::maximumPressure() const
{
    return StylusPressureSettings_Shared()->maximumPressure;
}

float PenolithStylusPreferencesViewController::pressureGamma() const
{
    return StylusPressureSettings_Shared()->pressureGamma;
}

// Setting the number already held does nothing: no write, no notice, and the pressures stay as
// they are. For a new number the observer hears "preset" first, while the old pressures are still
// in force, and then one notice for each value the preset changes.
void PenolithStylusPreferencesViewController::setPreset(long value)
{
    if (value == preset_)
        return;
    preset_ = value;
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    defaults->SetIntegerForKey(value, PresetKey);
    defaults->Synchronize();
    didChangeValueForKey("preset");
    // Must stand before the array access; the number has already been saved and announced by now.
    if (value < 0 || value >= static_cast<long>(std::size(Presets)))
        return;
    // From 10..70, preset 2 may raise the minimum to 30 (the limit is 65) and then sets the
    // maximum to 100. From a maximum of 20 the limit is 15, so the same preset ends at 15..100.
    const PressurePreset& chosen = Presets[value];
    setMinimumPressure(chosen.minimum);
    setMaximumPressure(chosen.maximum);
    // The slider setter takes an exponent, so gamma 1.6 goes in as about 0.204 and is raised back
    // to 1.6 there, within float rounding.
    setSliderPressureGamma(static_cast<float>(std::log10(chosen.gamma)));
}

// The minimum gives way to the maximum, never the other way round: with a maximum of 70, asking
// for 68 stores 65.
void PenolithStylusPreferencesViewController::setMinimumPressure(float value)
{
    if (!std::isfinite(value))
        return;
    StylusPressureSettings* settings = StylusPressureSettings_Shared();
    settings->minimumPressure = std::min(value, settings->maximumPressure - MinimumGap);
    // Built from the limited value, and before the notice below, which copies this string into the
    // label.
    minimumPressureString_ = PercentString(settings->minimumPressure);
    WriteFloat(settings->minimumPressure, StylusPressureMinimumKey);
    didChangeValueForKey("minimumPressure");
}

// The mirror of setMinimumPressure: with a minimum of 30, asking for 20 stores 35 and leaves the
// minimum alone.
void PenolithStylusPreferencesViewController::setMaximumPressure(float value)
{
    if (!std::isfinite(value))
        return;
    StylusPressureSettings* settings = StylusPressureSettings_Shared();
    settings->maximumPressure = std::max(value, settings->minimumPressure + MinimumGap);
    maximumPressureString_ = PercentString(settings->maximumPressure);
    WriteFloat(settings->maximumPressure, StylusPressureMaximumKey);
    didChangeValueForKey("maximumPressure");
}

// Takes the plain gamma and does not hold it to the slider's range, so a caller may store a gamma
// beyond 0.5 to 2.
void PenolithStylusPreferencesViewController::setPressureGamma(float value)
{
    if (!std::isfinite(value) || value <= 0.0f)
        return;
    StylusPressureSettings_Shared()->pressureGamma = value;
    WriteFloat(value, StylusPressureGammaKey);
    didChangeValueForKey("pressureGamma");
}

// The inverse of setSliderPressureGamma. Gamma 1 gives 0, the middle of the slider, and 0.5 and 2
// lie equally far to either side at about -0.301 and 0.301.
float PenolithStylusPreferencesViewController::sliderPressureGamma() const
{
    return static_cast<float>(std::log10(pressureGamma()));
}

void PenolithStylusPreferencesViewController::setSliderPressureGamma(float value)
{
    // 10^x is positive for every finite x; an overflow to infinity is
    // refused by setPressureGamma.
    if (!std::isfinite(value))
        return;
    setPressureGamma(std::pow(10.0f, value));
}

// The value is kept, saved and sent to the engine before the notice, so an observer finds all
// three in step. Finite values are not limited here; the 0 to 1 range comes from the slider.
void PenolithStylusPreferencesViewController::setZoomSpeedExponent(float value)
{
    if (!std::isfinite(value))
        return;
    zoomSpeedExponent_ = value;
    WriteFloat(value, ZoomSpeedExponentKey);
    PESetZoomSpeedExponent(value);
    didChangeValueForKey("zoomSpeedExponent");
}

// Runs after the setter and shows what was really stored: a minimum dragged to 68 under a maximum
// of 70 goes back to 65. It also undoes the display of a value the setter refused. Other senders
// are left untouched.
void PenolithStylusPreferencesViewController::valueChanged(kit::Slider* sender)
{
    if (!sender)
        return;
    if (sender == maximumPressureSlider_.Get())
        sender->SetDoubleValue(maximumPressure());
    else if (sender == minimumPressureSlider_.Get())
        sender->SetDoubleValue(minimumPressure());
}

void PenolithStylusPreferencesViewController::close(foundation::Object* sender)
{
    // The delegate drops the window, and with it this controller and the
    // control whose action runs now: both live until the next turn.
    foundation::Ref<PenolithStylusPreferencesViewController> keep = foundation::RetainRef(this);
    foundation::PerformSelector(kit::Application_Delegate(), "stylusPreferences:", sender);
    // The block has no work to do. Its copy of keep carries the reference beyond this call, until
    // the main queue gets to it after the running action has returned.
    kit::MainQueue_Async([keep]() {});
}

// The setters end here, and ViewDidLoad calls it directly to show stored values without saving
// them again. The key must match one of these strings exactly; another key refreshes no control
// but still reaches the observer.
void PenolithStylusPreferencesViewController::didChangeValueForKey(const std::string& key)
{
    // Properties may be set before the view exists; then only the observer is told. ViewDidLoad
    // brings the controls up to date later.
    if (IsViewLoaded()) {
        if (key == "preset" && presetButton_)
            presetButton_->SelectItemAtIndex(preset_);
        else if (key == "minimumPressure") {
            // The slider reads the shared setting but the label reads the cached string, so the
            // string has to be renewed before this key is announced.
            if (minimumPressureSlider_)
                minimumPressureSlider_->SetDoubleValue(minimumPressure());
            if (minimumPressureLabel_)
                minimumPressureLabel_->SetStringValue(minimumPressureString_);
        } else if (key == "maximumPressure") {
            if (maximumPressureSlider_)
                maximumPressureSlider_->SetDoubleValue(maximumPressure());
            if (maximumPressureLabel_)
                maximumPressureLabel_->SetStringValue(maximumPressureString_);
        } else if (key == "pressureGamma" && gammaSlider_)
            gammaSlider_->SetDoubleValue(sliderPressureGamma());
        else if (key == "zoomSpeedExponent" && zoomSpeedSlider_)
            zoomSpeedSlider_->SetDoubleValue(zoomSpeedExponent_);
    }
    // Told last, so the controls already show the new value when the observer runs.
    if (observer_)
        observer_(key);
}

// --- View ----------------------------------------------------------------------

void PenolithStylusPreferencesViewController::LoadView()
{
    foundation::Ref<kit::View> root =
        foundation::AdoptRef(new (std::nothrow) kit::View(kit::RectMake(0, 0, PanelWidth, PanelHeight)));
    // Rows step down from the top, as y grows upwards. Each slider lies 20 points below its title,
    // and the four groups are 44 points apart (198, 154, 110, 66).
    foundation::Ref<kit::TextField> title = MakeLabel("Stylus Preferences", kit::RectMake(10, 252, 200, 20));
    presetButton_ = kit::PopUpButton::Make(kit::RectMake(10, 222, 200, 24));
    foundation::Ref<kit::TextField> minimumTitle = MakeLabel("Minimum pressure", kit::RectMake(10, 198, 150, 18));
    minimumPressureLabel_ = MakeLabel("", kit::RectMake(160, 198, 50, 18));
    minimumPressureSlider_ = MakeSlider(kit::RectMake(10, 178, 200, 20), 0.0, 100.0);
    foundation::Ref<kit::TextField> maximumTitle = MakeLabel("Maximum pressure", kit::RectMake(10, 154, 150, 18));
    maximumPressureLabel_ = MakeLabel("", kit::RectMake(160, 154, 50, 18));
    maximumPressureSlider_ = MakeSlider(kit::RectMake(10, 134, 200, 20), 0.0, 100.0);
    foundation::Ref<kit::TextField> gammaTitle = MakeLabel("Pressure gamma", kit::RectMake(10, 110, 200, 18));
    gammaSlider_ = MakeSlider(kit::RectMake(10, 90, 200, 20), -GammaSliderLimit, GammaSliderLimit);
    foundation::Ref<kit::TextField> zoomTitle = MakeLabel("Zoom speed", kit::RectMake(10, 66, 200, 18));
    zoomSpeedSlider_ = MakeSlider(kit::RectMake(10, 46, 200, 20), ZoomSpeedSliderMinimum, ZoomSpeedSliderMaximum);
    closeButton_ = kit::Button::Make(kit::RectMake(130, 8, 80, 26));
    // One check covers all the pieces, before any is configured or attached. If one is missing,
    // the method leaves without setting a view.
    if (!root || !title || !presetButton_ || !minimumTitle || !minimumPressureLabel_ || !minimumPressureSlider_ ||
        !maximumTitle || !maximumPressureLabel_ || !maximumPressureSlider_ || !gammaTitle || !gammaSlider_ ||
        !zoomTitle || !zoomSpeedSlider_ || !closeButton_)
        return;
    // The window is clear around the rounded panel; the panel itself is
    // opaque, so what lies behind (the tool palette) does not show through.
    if (foundation::Ref<kit::Layer> background = kit::Layer::Make()) {
        // The mask clips the contents to the rounded corners as well. Without a layer the panel is
        // still built, only lacking this background.
        background->SetBackgroundColor(kit::Application_WindowBackgroundColor());
        background->SetCornerRadius(BackgroundCornerRadius);
        background->SetMasksToBounds(true);
        root->SetLayer(background.Get());
        root->SetWantsLayer(true);
    }

    for (const char* name : PresetTitles)
        presetButton_->AddItemWithTitle(foundation::LocalizedString(name));
    // The actions go to this controller, which owns the controls: the
    // blocks borrow it.
    presetButton_->SetAction([this](kit::PopUpButton* sender) { setPreset(sender->IndexOfSelectedItem()); });
    // The cast holds because this block is attached to a slider only. The setter must run before
    // valueChanged, which reads back the limited value.
    minimumPressureSlider_->SetAction([this](kit::Control* sender) {
        auto* slider = static_cast<kit::Slider*>(sender);
        setMinimumPressure(static_cast<float>(slider->DoubleValue()));
        valueChanged(slider);
    });
    maximumPressureSlider_->SetAction([this](kit::Control* sender) {
        auto* slider = static_cast<kit::Slider*>(sender);
        setMaximumPressure(static_cast<float>(slider->DoubleValue()));
        valueChanged(slider);
    });
    gammaSlider_->SetAction([this](kit::Control* sender) {
        setSliderPressureGamma(static_cast<float>(static_cast<kit::Slider*>(sender)->DoubleValue()));
    });
    zoomSpeedSlider_->SetAction([this](kit::Control* sender) {
        setZoomSpeedExponent(static_cast<float>(static_cast<kit::Slider*>(sender)->DoubleValue()));
    });
    closeButton_->SetTitle(foundation::LocalizedString("Close"));
    closeButton_->SetAction([this](kit::Button* sender) { close(sender); });

    for (kit::View* view : std::initializer_list<kit::View*>{
             title.Get(), presetButton_.Get(), minimumTitle.Get(), minimumPressureLabel_.Get(),
             minimumPressureSlider_.Get(), maximumTitle.Get(), maximumPressureLabel_.Get(),
             maximumPressureSlider_.Get(), gammaTitle.Get(), gammaSlider_.Get(), zoomTitle.Get(),
             zoomSpeedSlider_.Get(), closeButton_.Get()})
        root->AddSubview(view);
    // Set last, once the tree is complete and the actions are in place.
    SetView(root.Get());
}

void PenolithStylusPreferencesViewController::ViewDidLoad()
{
    if (gammaSlider_) {
        gammaSlider_->SetMinValue(-GammaSliderLimit);
        gammaSlider_->SetMaxValue(GammaSliderLimit);
    }
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    // Asking for the object tells a missing key from a stored 0, which is a valid exponent and the
    // slider's minimum, so 0 is not replaced by the default.
    if (defaults->ObjectForKey(ZoomSpeedExponentKey) && std::isfinite(defaults->FloatForKey(ZoomSpeedExponentKey))) {
        // Assigned directly, since the setter would write back the value just read. The engine
        // therefore gets it from the call at the end of this method.
        zoomSpeedExponent_ = defaults->FloatForKey(ZoomSpeedExponentKey);
        didChangeValueForKey("zoomSpeedExponent");
    } else {
        // The setter also saves the default, so the key is there at the next opening.
        setZoomSpeedExponent(DefaultZoomSpeedExponent);
    }
    // Shown, not applied: the stored pressures may have been set by hand.
    preset_ = static_cast<long>(defaults->IntegerForKey(PresetKey));
    didChangeValueForKey("preset");
    // Both strings start out empty and must be built before the two pressure notices below copy
    // them into the labels.
    minimumPressureString_ = PercentString(minimumPressure());
    maximumPressureString_ = PercentString(maximumPressure());
    didChangeValueForKey("minimumPressure");
    didChangeValueForKey("maximumPressure");
    didChangeValueForKey("pressureGamma");
    // Needed for the stored exponent, which bypassed the setter; after the default was set it only
    // repeats the same value.
    PESetZoomSpeedExponent(zoomSpeedExponent_);
}

void PenolithStylusPreferencesViewController::ViewWillAppear()
{
    // Without a window there is nothing to prepare, so the method leaves.
    kit::View* view = GetView();
    kit::Window* window = view ? view->GetWindow() : nullptr;
    if (!window)
        return;
    window->SetFloatingPanel(true);
    // Lets the corners outside the rounded layer show what lies behind the window.
    window->SetBackgroundColor(kit::Color_Clear());
    kit::Rect frame = window->Frame();
    // Only the size is forced; the origin chosen when the window was made, or moved to since, is
    // kept.
    window->SetFrame(kit::RectMake(frame.origin.x, frame.origin.y, PanelWidth, PanelHeight));
}
