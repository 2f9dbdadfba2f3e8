/*
 * Runs the HSL palette: it builds a small borderless panel and a second, side-by-side row of the
 * same three strips, and keeps both sets in step. A strip's notification arrives at one of the
 * selector...DidChange methods, which copies the value to the strips that depend on it, updates
 * the texts and ends in sendColor(). In the other direction setColor() loads a colour through
 * those same methods with notify_ off, so nothing is sent back. The panel's strips hold the values
 * that sendColor() reads. The view must be loaded before either path does anything.
 */
#include "panels/color-layers/PenolithTouchBarViewController.h"

#include "panels/color-layers/ColorSpaceRGBA.h"
#include "panels/color-layers/PenolithColorMixerViewController.h"

#include "panels/tools/PenolithPaletteWindowSupport.h"

#include "canvas/PenolithPalettePlacement.h"
#include "documents/document/PenolithDocument.h"

#include "foundation/UserDefaults.h"
#include "kit/BitmapContext.h"
#include "kit/GraphicsContext.h"
#include "kit/Storyboard.h"
#include "kit/Window.h"

#include <cmath>
#include <cstdio>
#include <new>

using foundation::Ref;

namespace {

constexpr double PanelWidth = 262.0;
constexpr double PanelHeight = 96.0;
constexpr double HandleWidth = 12.0;
constexpr double StripX = 38.0;
constexpr double StripWidth = 170.0;
constexpr double StripHeight = 20.0;
// Four points after the strip's end at 38 + 170 = 208. The text then ends at 256, inside the
// 262-point panel.
constexpr double TextX = 212.0;
constexpr double TextWidth = 44.0;
// A 20-point strip plus a gap of 8.
constexpr double RowPitch = 28.0;
// The Touch Bar row: three strips with their texts side by side.
constexpr double TouchBarWidth = 3.0 * (StripWidth + TextWidth + 12.0);
constexpr double TouchBarHeight = 30.0;
// The default place: 160 points right of the screen's left edge, the top
// edge 60 points below the screen's top.
constexpr double DefaultLeftInset = 160.0;
constexpr double DefaultTopInset = 60.0;
const char* const ToggleAction = "hsl:";

// Rounded half away from zero into an int; a value too large for one (or
// not a number) would make the conversion undefined.
int RoundedInt(double value)
{
    double rounded = std::round(value);
    // The limit of 2e9 lies just under the largest 32-bit int, 2147483647. Infinity, NaN and
    // anything beyond the limit show as 0.
    if (!std::isfinite(rounded) || std::fabs(rounded) > 2e9)
        return 0;
    return static_cast<int>(rounded);
}

// The handle's grip: a light bar with two rows of dots down its length,
// drawn at the handle's own size (so it grows with it, as a tiled middle
// would).
Ref<kit::Image> HandleImage(kit::Size size)
{
    // Two pixels to a point: the 12 by 88 handle gets a bitmap of 24 by 176 pixels, and MakeImage
    // gives the result its size in points again.
    std::unique_ptr<kit::BitmapContext> bitmap =
        kit::BitmapContext::Make(static_cast<int>(std::ceil(size.width * 2.0)), static_cast<int>(std::ceil(size.height * 2.0)));
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext* context = bitmap->Context();
    // From here on coordinates are in points, as in the rest of the layout.
    context->Painter()->scale(2.0, 2.0);
    context->SetFillColor(kit::Color_MakeWhite(0.92));
    context->AppendRoundedRect(kit::RectMake(0, 0, size.width, size.height), 3.0, 3.0);
    context->FillPath();
    context->SetFillColor(kit::Color_MakeWhite(0.6));
    // For a height of 88 the rows run from y = 8 to y = 78 in steps of 5, 15 in all, which leaves
    // 8 points free at both ends. At width 12 the dots start at x = 3 and x = 7, evenly about the
    // middle.
    for (double y = 8.0; y + 2.0 <= size.height - 8.0; y += 5.0) {
        context->FillEllipseInRect(kit::RectMake(size.width / 2.0 - 3.0, y, 2.0, 2.0));
        context->FillEllipseInRect(kit::RectMake(size.width / 2.0 + 1.0, y, 2.0, 2.0));
    }
    return bitmap->MakeImage(size);
}

Ref<kit::TextField> MakeValueText(kit::Rect frame)
{
    // A label that could not be made is passed on as null; LoadView tests for it together with the
    // other parts.
    Ref<kit::TextField> field = kit::TextField::MakeLabel("", frame);
    if (field) {
        field->SetTextColor(kit::Color_MakeWhite(0.0));
        field->SetAlignment(kit::TextAlignment::Right);
    }
    return field;
}

} // namespace

// --- Background ----------------------------------------------------------------

const foundation::Class* PenolithTouchBarBackgroundView::StaticClass()
{
    static const foundation::Class type("PenolithTouchBarBackgroundView", kit::Control::StaticClass(), {});
    return &type;
}

Ref<PenolithTouchBarBackgroundView> PenolithTouchBarBackgroundView::make(kit::Rect frame)
{
    return Ref<PenolithTouchBarBackgroundView>::Adopt(new (std::nothrow) PenolithTouchBarBackgroundView(frame));
}

void PenolithTouchBarBackgroundView::DrawRect(kit::Rect dirtyRect)
{
    kit::GraphicsContext* context = kit::GraphicsContext_Current();
    if (!context)
        return;
    context->SetFillColor(kit::Color_MakeWhite(1.0));
    // Fills just the part being redrawn; the colour is uniform, so the pieces join without a seam.
    context->FillRect(dirtyRect);
}

// --- Controller ----------------------------------------------------------------

const foundation::Class* PenolithTouchBarViewController::StaticClass()
{
    static const foundation::Class type("PenolithTouchBarViewController", kit::ViewController::StaticClass(), {});
    return &type;
}

// This name serves both as the storyboard's name and as the key under which the palette's position
// is stored, so changing it loses stored positions.
const char* PenolithTouchBarViewController::ClassName() { return "PenolithTouchBarViewController"; }
const char* PenolithTouchBarViewController::WindowControllerIdentifier() { return "Touch Bar Window Controller"; }

std::string PenolithTouchBarViewController::hueText(double hue)
{
    char text[32];
    // The escaped bytes are the degree sign in UTF-8. A hue of 0.5 reads as 180 degrees, and 0.999
    // as 360, because 359.64 is rounded up.
    std::snprintf(text, sizeof text, "%d\xC2\xB0", RoundedInt(hue * 360.0));
    return text;
}

std::string PenolithTouchBarViewController::percentText(double value)
{
    char text[32];
    // 0.346 becomes 34.6 and reads as 35%. The doubled sign prints a single percent sign.
    std::snprintf(text, sizeof text, "%d%%", RoundedInt(value * 100.0));
    return text;
}

Ref<PenolithTouchBarViewController> PenolithTouchBarViewController::make(PenolithTouchBarServices services)
{
    return Ref<PenolithTouchBarViewController>::Adopt(new (std::nothrow)
                                                          PenolithTouchBarViewController(std::move(services)));
}

void PenolithTouchBarViewController::registerStoryboard(PenolithTouchBarServices services)
{
    // The factory keeps its own copy of the services, so it can run long after this call returns,
    // and each palette it makes gets a further copy.
    kit::Storyboard::RegisterWindowController(
        ClassName(), WindowControllerIdentifier(), [services]() -> Ref<kit::WindowController> {
            Ref<PenolithTouchBarViewController> palette = make(services);
            // A borderless window has no title bar, so moving and closing it depend on the
            // draggable view and the close button that LoadView makes.
            Ref<kit::Window> window = foundation::AdoptRef(
                new (std::nothrow) kit::Window(kit::RectMake(0, 0, PanelWidth, PanelHeight),
                                               kit::WindowStyleBorderless | kit::WindowStyleNonactivatingPanel, true));
            // Either part alone is of no use, so a failure of one gives up both; the Refs release
            // whatever was made.
            if (!palette || !window)
                return nullptr;
            Ref<kit::WindowController> controller =
                foundation::AdoptRef(new (std::nothrow) kit::WindowController(window.Get()));
            if (controller)
                controller->SetContentViewController(palette.Get());
            return controller;
        });
}

void PenolithTouchBarViewController::fillMixerServices(PenolithColorMixerServices* services,
                                                       std::function<PenolithTouchBarViewController*()> current)
{
    if (!services)
        return;
    // The palette is looked up at each call and not captured, so the mixer can hold these
    // functions before a palette exists and after it has gone. With no palette, the colour is
    // dropped and tracking reads as false.
    services->setTouchBarColor = [current](kit::Color color) {
        if (PenolithTouchBarViewController* palette = current ? current() : nullptr)
            palette->setColor(color);
    };
    services->touchBarIsTracking = [current]() {
        PenolithTouchBarViewController* palette = current ? current() : nullptr;
        return palette && palette->isTracking();
    };
}

PenolithTouchBarViewController::~PenolithTouchBarViewController()
{
    // The parts hold plain pointers to this controller, and a view may be kept alive by others for
    // longer. The null tests cover a controller whose view was never loaded or was only partly
    // built.
    if (draggableView_)
        draggableView_->setDelegate(nullptr);
    for (PenolithTouchBarHueSelector* strip : {hueSelector_.Get(), touchBarHueSelector_.Get()})
        if (strip)
            strip->setDelegate(nullptr);
    for (PenolithTouchBarSaturationSelector* strip : {saturationSelector_.Get(), touchBarSaturationSelector_.Get()})
        if (strip)
            strip->setDelegate(nullptr);
    for (PenolithTouchBarLuminositySelector* strip : {luminositySelector_.Get(), touchBarLuminositySelector_.Get()})
        if (strip)
            strip->setDelegate(nullptr);
}

void PenolithTouchBarViewController::SetRepresentedObject(foundation::Object* object)
{
    kit::ViewController::SetRepresentedObject(object);
    // A mixer taken from the document goes with it (the document lets its
    // palettes go when it closes).
    if (delegateFromDocument) {
        delegate_ = nullptr;
        delegateFromDocument = false;
    }
    // A delegate that did not come from a document is kept and takes precedence over the
    // document's mixer.
    if (delegate_)
        return;
    // The document makes its colour mixer before this palette.
    if (auto* document = dynamic_cast<PenolithDocument*>(object)) {
        // A cast across to the delegate interface: it gives null when the document has no mixer or
        // the mixer does not implement the interface.
        delegate_ = dynamic_cast<PenolithTouchBarViewControllerDelegate*>(document->colorMixerViewController());
        // Set only when a mixer was found, so the next change of object clears exactly what this
        // method stored.
        delegateFromDocument = delegate_ != nullptr;
    }
}

bool PenolithTouchBarViewController::isTracking() const
{
    // Both sets count, since input on either drives the same colour. Strips are null until the
    // view is loaded, which reads as not tracking.
    const PenolithTouchBarSelector* strips[] = {hueSelector_.Get(),         saturationSelector_.Get(),
                                                luminositySelector_.Get(),  touchBarHueSelector_.Get(),
                                                touchBarSaturationSelector_.Get(), touchBarLuminositySelector_.Get()};
    for (const PenolithTouchBarSelector* strip : strips)
        if (strip && strip->isTracking())
            return true;
    return false;
}

// Makes all the parts first, tests them together and only then connects them. SetView comes last,
// so a non-null view tells the other methods that every strip and text exists and can be used
// without a test.
void PenolithTouchBarViewController::LoadView()
{
    draggableView_ = PenolithDraggableView::make(kit::RectMake(0, 0, PanelWidth, PanelHeight));
    Ref<PenolithTouchBarBackgroundView> background =
        PenolithTouchBarBackgroundView::make(kit::RectMake(HandleWidth + 4, 4, PanelWidth - HandleWidth - 8, PanelHeight - 8));
    handleImageView_ = foundation::AdoptRef(new (std::nothrow) kit::ImageView(kit::RectMake(2, 4, HandleWidth, PanelHeight - 8)));
    // Occupies x from 18 to 34, in the gap between the handle and the strips, which start at 38.
    closeButton_ = kit::Button::Make(kit::RectMake(HandleWidth + 6, PanelHeight - 26, 16, 16));
    touchBarView_ = PenolithTouchBarBackgroundView::make(kit::RectMake(0, 0, TouchBarWidth, TouchBarHeight));
    // Gives y = 62, 34 and 6 for rows 0, 1 and 2.
    auto row = [](int index) { return PanelHeight - 12.0 - StripHeight - RowPitch * index - 2.0; };
    hueSelector_ = PenolithTouchBarHueSelector::make(kit::RectMake(StripX, row(0), StripWidth, StripHeight));
    saturationSelector_ = PenolithTouchBarSaturationSelector::make(kit::RectMake(StripX, row(1), StripWidth, StripHeight));
    luminositySelector_ = PenolithTouchBarLuminositySelector::make(kit::RectMake(StripX, row(2), StripWidth, StripHeight));
    // An 18-point text set one point up is centred on its 20-point strip.
    hueTextField_ = MakeValueText(kit::RectMake(TextX, row(0) + 1, TextWidth, 18));
    saturationTextField_ = MakeValueText(kit::RectMake(TextX, row(1) + 1, TextWidth, 18));
    luminosityTextField_ = MakeValueText(kit::RectMake(TextX, row(2) + 1, TextWidth, 18));
    // A column is 170 + 44 + 12 = 226 points, so the strips start at 0, 226 and 452.
    auto column = [](int index) { return (StripWidth + TextWidth + 12.0) * index; };
    touchBarHueSelector_ = PenolithTouchBarHueSelector::make(kit::RectMake(column(0), 5, StripWidth, StripHeight));
    touchBarSaturationSelector_ =
        PenolithTouchBarSaturationSelector::make(kit::RectMake(column(1), 5, StripWidth, StripHeight));
    touchBarLuminositySelector_ =
        PenolithTouchBarLuminositySelector::make(kit::RectMake(column(2), 5, StripWidth, StripHeight));
    touchBarHueTextField_ = MakeValueText(kit::RectMake(column(0) + StripWidth + 4, 6, TextWidth, 18));
    touchBarSaturationTextField_ = MakeValueText(kit::RectMake(column(1) + StripWidth + 4, 6, TextWidth, 18));
    touchBarLuminosityTextField_ = MakeValueText(kit::RectMake(column(2) + StripWidth + 4, 6, TextWidth, 18));
    // Returning here leaves the view unset and no delegate connected, so no strip can call into a
    // half-built palette.
    if (!draggableView_ || !background || !handleImageView_ || !closeButton_ || !touchBarView_ || !hueSelector_ ||
        !saturationSelector_ || !luminositySelector_ || !hueTextField_ || !saturationTextField_ ||
        !luminosityTextField_ || !touchBarHueSelector_ || !touchBarSaturationSelector_ ||
        !touchBarLuminositySelector_ || !touchBarHueTextField_ || !touchBarSaturationTextField_ ||
        !touchBarLuminosityTextField_)
        return;
    draggableView_->setDelegate(this);
    hueSelector_->setDelegate(this);
    saturationSelector_->setDelegate(this);
    luminositySelector_->setDelegate(this);
    touchBarHueSelector_->setDelegate(this);
    touchBarSaturationSelector_->setDelegate(this);
    touchBarLuminositySelector_->setDelegate(this);
    closeButton_->SetBordered(false);
    // The multiplication sign in UTF-8, used as a closing cross.
    closeButton_->SetTitle("\xC3\x97");
    // The block borrows this controller, which owns the button.
    closeButton_->SetAction([this](kit::Button* sender) { dismiss(sender); });
    // The background goes in first because later subviews lie above earlier ones; added last, it
    // would cover the strips.
    draggableView_->AddSubview(background.Get());
    draggableView_->AddSubview(handleImageView_.Get());
    draggableView_->AddSubview(closeButton_.Get());
    for (kit::View* view : std::initializer_list<kit::View*>{hueSelector_.Get(), saturationSelector_.Get(),
                                                             luminositySelector_.Get(), hueTextField_.Get(),
                                                             saturationTextField_.Get(), luminosityTextField_.Get()})
        draggableView_->AddSubview(view);
    // These six go into touchBarView_, which is kept apart from the panel's view.
    for (kit::View* view : std::initializer_list<kit::View*>{
             touchBarHueSelector_.Get(), touchBarSaturationSelector_.Get(), touchBarLuminositySelector_.Get(),
             touchBarHueTextField_.Get(), touchBarSaturationTextField_.Get(), touchBarLuminosityTextField_.Get()})
        touchBarView_->AddSubview(view);
    SetView(draggableView_.Get());
}

void PenolithTouchBarViewController::ViewDidLoad()
{
    // The image is drawn for the handle's actual frame. If it cannot be made, the handle stays
    // without a picture but the palette still works.
    if (handleImageView_)
        if (Ref<kit::Image> image = HandleImage(handleImageView_->Frame().size))
            handleImageView_->SetImage(image.Get());
}

void PenolithTouchBarViewController::ViewWillAppear()
{
    notify_ = true;
    if (kit::Window* window = paletteWindow()) {
        window->SetFloatingPanel(true);
        // With a clear window, only the handle and the white background view show as the palette's
        // shape.
        window->SetBackgroundColor(kit::Color_Clear());
    }
    // Runs at each appearance, so the place is worked out for the screen that is current then.
    addPaletteInCurrentScreen();
}

void PenolithTouchBarViewController::dismiss(foundation::Object*)
{
    // The palette asks its owner to toggle it and does not close the window itself. Without that
    // service the named action goes through the application's delegate.
    if (services.togglePalette) {
        services.togglePalette();
        return;
    }
    PenolithPaletteWindowSupport_RunDelegateToggle(ToggleAction);
}

// --- Placement -----------------------------------------------------------------

kit::Window* PenolithTouchBarViewController::paletteWindow() const { return PenolithPaletteWindowSupport_Window(this); }

kit::Point PenolithTouchBarViewController::defaultOffset(kit::Window* window, kit::Screen* screen)
{
    // The offset counts upwards from the screen's bottom: on a screen 900 high, a 96-point window
    // gets y = 900 - 60 - 96 = 744. Both pointers must be valid.
    return kit::PointMake(DefaultLeftInset, screen->Frame().size.height - DefaultTopInset - window->Frame().size.height);
}

void PenolithTouchBarViewController::addPaletteInCurrentScreen()
{
    PenolithPaletteWindowSupport_Place(this, ClassName(), services.currentScreen, defaultOffset, false);
}

void PenolithTouchBarViewController::resetPalettePosition()
{
    // The same call as in addPaletteInCurrentScreen, except that the last argument is true.
    PenolithPaletteWindowSupport_Place(this, ClassName(), services.currentScreen, defaultOffset, true);
}

void PenolithTouchBarViewController::draggableViewDidUpdateWindow(PenolithDraggableView*)
{
    // Stored under the same name that the placement calls pass, so they find the place the user
    // dragged the palette to.
    PenolithPalettePlacement_StoreFrame(foundation::UserDefaults::Standard(), ClassName(), paletteWindow());
}

// --- Strips --------------------------------------------------------------------

void PenolithTouchBarViewController::sendColor()
{
    if (!notify_ || !delegate_)
        return;
    // Each component must come from its own strip: the hue strip's saturation and brightness are
    // held at 1 and are not the chosen colour. The panel's strips are read even when the other row
    // was used, so the handlers copy the value across before they call this.
    kit::Color color = ColorSpaceRGBA_ColorWithSRGBHue(hueSelector_->hue(), saturationSelector_->saturation(),
                                                       luminositySelector_->luminosity(), 1.0);
    delegate_->touchBarColorDidChange(this, color);
}

void PenolithTouchBarViewController::selectorHueDidChange(PenolithTouchBarHueSelector* strip)
{
    if (!strip || !GetView())
        return;
    const double v = strip->hue();
    const std::string text = hueText(v);
    // Input from the other row: bring the panel's strip up to date. The setters do not notify, so
    // copying between the twins cannot loop.
    if (strip == touchBarHueSelector_.Get()) {
        hueSelector_->setHue(v);
        hueSelector_->SetNeedsDisplay(true);
    }
    // The ramps of these two strips are painted in the current hue.
    saturationSelector_->setHue(v);
    luminositySelector_->setHue(v);
    hueTextField_->SetStringValue(text);
    saturationSelector_->SetNeedsDisplay(true);
    luminositySelector_->SetNeedsDisplay(true);
    // The mirror case. The strip that was passed in already holds the value and is left alone.
    if (strip == hueSelector_.Get()) {
        touchBarHueSelector_->setHue(v);
        touchBarHueSelector_->SetNeedsDisplay(true);
    }
    touchBarSaturationSelector_->setHue(v);
    touchBarLuminositySelector_->setHue(v);
    touchBarHueTextField_->SetStringValue(text);
    touchBarSaturationSelector_->SetNeedsDisplay(true);
    touchBarLuminositySelector_->SetNeedsDisplay(true);
    // Last, when the panel's strips agree on the new value.
    sendColor();
}

void PenolithTouchBarViewController::selectorSaturationDidChange(PenolithTouchBarSaturationSelector* strip)
{
    if (!strip || !GetView())
        return;
    const double v = strip->saturation();
    const std::string text = percentText(v);
    if (strip == touchBarSaturationSelector_.Get()) {
        saturationSelector_->setSaturation(v);
        saturationSelector_->SetNeedsDisplay(true);
    }
    // The hue band stays at full saturation; with the real value, saturation 0 would make all its
    // columns the same and hide the hues.
    hueSelector_->setSaturation(1.0);
    luminositySelector_->setSaturation(v);
    saturationTextField_->SetStringValue(text);
    hueSelector_->SetNeedsDisplay(true);
    luminositySelector_->SetNeedsDisplay(true);
    if (strip == saturationSelector_.Get()) {
        touchBarSaturationSelector_->setSaturation(v);
        touchBarSaturationSelector_->SetNeedsDisplay(true);
    }
    touchBarHueSelector_->setSaturation(1.0);
    touchBarLuminositySelector_->setSaturation(v);
    touchBarSaturationTextField_->SetStringValue(text);
    touchBarHueSelector_->SetNeedsDisplay(true);
    touchBarLuminositySelector_->SetNeedsDisplay(true);
    sendColor();
}

void PenolithTouchBarViewController::selectorLuminosityDidChange(PenolithTouchBarLuminositySelector* strip)
{
    if (!strip || !GetView())
        return;
    const double v = strip->luminosity();
    const std::string text = percentText(v);
    if (strip == touchBarLuminositySelector_.Get()) {
        luminositySelector_->setLuminosity(v);
        luminositySelector_->SetNeedsDisplay(true);
    }
    // Held at full brightness for a like reason: at brightness 0 the whole band would be black.
    // The saturation strip does follow the real value and darkens with it.
    hueSelector_->setLuminosity(1.0);
    saturationSelector_->setLuminosity(v);
    luminosityTextField_->SetStringValue(text);
    hueSelector_->SetNeedsDisplay(true);
    saturationSelector_->SetNeedsDisplay(true);
    if (strip == luminositySelector_.Get()) {
        touchBarLuminositySelector_->setLuminosity(v);
        touchBarLuminositySelector_->SetNeedsDisplay(true);
    }
    touchBarHueSelector_->setLuminosity(1.0);
    touchBarSaturationSelector_->setLuminosity(v);
    touchBarLuminosityTextField_->SetStringValue(text);
    touchBarHueSelector_->SetNeedsDisplay(true);
    touchBarSaturationSelector_->SetNeedsDisplay(true);
    sendColor();
}

void PenolithTouchBarViewController::setColor(kit::Color color)
{
    if (!GetView())
        return;
    // Each of the three handlers below ends in sendColor(). Left on, the first would send the new
    // hue with the old saturation and brightness back to the mixer that is setting the colour.
    notify_ = false;
    ColorSpaceRGBA_HSBComponents hsb = ColorSpaceRGBA_HSB(color);
    // Each value goes into the panel's strip before its handler runs, and the handler copies it to
    // the twin. A handler does not redisplay the panel strip it is given; here the handlers of the
    // other two components do that.
    hueSelector_->setHue(hsb.hue);
    selectorHueDidChange(hueSelector_.Get());
    saturationSelector_->setSaturation(hsb.saturation);
    selectorSaturationDidChange(saturationSelector_.Get());
    luminositySelector_->setLuminosity(hsb.brightness);
    selectorLuminosityDidChange(luminositySelector_.Get());
    // Edits by the user are sent again from here on.
    notify_ = true;
}
