/*
 * Runs the pattern and font picker panel: it builds the views, fills a paged strip with pattern
 * buttons and passes each choice to the engine and the delegate. LoadView makes the views, then
 * ViewDidLoad makes the catalogue, measures the pages, fills the strip and adds the selection
 * marker, each step relying on the one before. A click stores the pattern name in a static shared
 * by all pickers and loads it from there, as each appearance of the panel does. Buttons, scroll
 * views and dots call back through raw pointers to the controller, so the destructor detaches
 * them.
 */
#include "panels/tools/PenolithFillPatternPickerViewController.h"

#include "panels/color-layers/PenolithColorMixerViewController.h"
#include "panels/color-layers/PenolithMixColorView.h"
#include "panels/tools/PenolithImageResource.h"
#include "documents/document/PenolithDocument.h"
#include "canvas/PenolithEngineWrapper.h"
#include "shell/PenolithShellServices.h"

#include "foundation/ConsoleLog.h"
#include "foundation/LocalizedString.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"
#include "kit/BitmapContext.h"
#include "kit/DocumentController.h"
#include "kit/GraphicsContext.h"
#include "kit/Layer.h"

#include <cmath>
#include <new>
#include <utility>

using foundation::Ref;

const char* const PenolithFillPatternHelpPattern = "help.pattern";
const char* const PenolithFillPatternHelpFill = "help.fill";
const char* const PenolithFillPatternHelpDraw = "help.draw";
const char* const PenolithFillPatternHelpArea = "help.area";
// Must stay in step with DefaultMarkerRow: row 3 of the plain column is this name, and ViewDidLoad
// puts the marker there.
const char* const PenolithFillPatternDefaultName = "plain.04";

namespace {

// The layout of the panel's interface file, in the view's points (y up).
constexpr double TabButtonSide = 40.0;
constexpr double LeftColumnX = 10.0;
constexpr double ContentX = 60.0;
constexpr double ContentHeight = 430.0;
constexpr double DotsHeight = 20.0;
constexpr double DotsY = 6.0;
// The font list starts at 30 because the dots under it reach from 6 to 26, so the two do not
// overlap.
constexpr double FontListY = 30.0;
constexpr double FontMarkerSide = 16.0;
constexpr kit::Rect PatternTabButtonFrame{{LeftColumnX, 392.0}, {TabButtonSide, TabButtonSide}};
constexpr kit::Rect FontTabButtonFrame{{LeftColumnX, 342.0}, {TabButtonSide, TabButtonSide}};
constexpr kit::Rect FillModeFrame{{LeftColumnX, 170.0}, {TabButtonSide, TabButtonSide}};
constexpr kit::Rect DrawModeFrame{{LeftColumnX, 120.0}, {TabButtonSide, TabButtonSide}};
constexpr kit::Rect AreaModeFrame{{LeftColumnX, 70.0}, {TabButtonSide, TabButtonSide}};
constexpr kit::Rect TitleFrame{{ContentX, 434.0}, {430.0, 24.0}};

// The marker sits 5 points into a 60-point button.
constexpr double MarkerInset = 5.0;
// Plain and gradient columns, and the first texture family's.
constexpr long PlainColumn = 0;
constexpr long GradientColumn = 1;
// Family i of the catalogue stands in column i + 2, the same offset
// PenolithFillPatternCatalogue_NameAt takes off again.
constexpr long FirstFamilyColumn = 2;
constexpr long DefaultMarkerRow = 3; // "plain.04"

const char* const PatternTabOn = "icon.pattern.red";
const char* const PatternTabOff = "icon.pattern.off";
const char* const TextTabOn = "icon.text.red";
const char* const TextTabOff = "icon.text.off";
const char* const FillModeImage = "pattern.mode.fill";
const char* const DrawModeImage = "pattern.mode.draw";
const char* const AreaModeImage = "pattern.mode.area";

std::optional<std::string>& CurrentPatternName()
{
    // One value for the whole process, not one per panel: a choice outlives the picker that made
    // it, and the next picker to appear loads it again. It is empty until a name is set or a
    // picker first appears.
    static std::optional<std::string> name;
    return name;
}

std::string StringAt(const foundation::Array* array, size_t index)
{
    // The index is checked before the array is read, so a null array, a short array or an element
    // that is no string gives an empty string. A family without a suffix entry therefore still
    // gets a name.
    const foundation::String* text =
        array && index < array->Count() ? foundation::As<foundation::String>(array->ObjectAtIndex(index)) : nullptr;
    return text ? std::string(text->View()) : std::string();
}

// The colour mixer of the current document, or null.
PenolithMixColorView* CurrentMixColorView()
{
    // Every link may be absent: no shared controller, no current document, a document of another
    // class or a mixer of another class each end in null, and the callers then fall back to
    // defaults.
    kit::DocumentController* controller = kit::DocumentController::Shared();
    PenolithDocument* document =
        controller ? foundation::As<PenolithDocument>(controller->CurrentDocument()) : nullptr;
    PenolithColorMixerViewController* mixer =
        document ? foundation::As<PenolithColorMixerViewController>(document->colorMixerViewController()) : nullptr;
    return mixer ? mixer->mixColorView() : nullptr;
}

Ref<kit::View> MakeBox(kit::Rect frame)
{
    Ref<kit::View> box = foundation::MakeRef<kit::View>(frame);
    box->SetWantsLayer(true);
    // The layer exists only once the view has been asked to be layer-backed, so SetWantsLayer has
    // to come first.
    if (kit::Layer* layer = box->GetLayer())
        layer->SetBackgroundColor(kit::Color_Clear());
    return box;
}

void FillBox(kit::View* box, kit::Color color)
{
    if (!box)
        return;
    box->SetWantsLayer(true);
    if (kit::Layer* layer = box->GetLayer())
        layer->SetBackgroundColor(color);
}

// A square image of the colour (points = pixels).
Ref<kit::Image> SwatchImage(kit::Color color, double side)
{
    // The side is cut to whole pixels for the bitmap. When no bitmap can be made the answer is
    // null, and the button is then built without a swatch.
    std::unique_ptr<kit::BitmapContext> bitmap =
        kit::BitmapContext::Make(static_cast<int>(side), static_cast<int>(side));
    if (!bitmap)
        return nullptr;
    bitmap->Context()->SetFillColor(color);
    bitmap->Context()->FillRect(kit::RectMake(0, 0, side, side));
    return bitmap->MakeImage(kit::SizeMake(side, side));
}

} // namespace

// --- PenolithFillPatternButton ------------------------------------------------

const foundation::Class* PenolithFillPatternButton::StaticClass()
{
    static const foundation::Class type("PenolithFillPatternButton", PenolithScrollViewButton::StaticClass(), {});
    return &type;
}

Ref<PenolithFillPatternButton> PenolithFillPatternButton::make(kit::Rect frame)
{
    // A failed allocation gives a null reference instead of an exception, which is why makeButton
    // tests the result before using it.
    return Ref<PenolithFillPatternButton>::Adopt(new (std::nothrow) PenolithFillPatternButton(frame));
}

// --- The picker ---------------------------------------------------------------

const foundation::Class* PenolithFillPatternPickerViewController::StaticClass()
{
    static const foundation::Class type("PenolithFillPatternPickerViewController", kit::ViewController::StaticClass(),
                                        {});
    return &type;
}

Ref<PenolithFillPatternPickerViewController> PenolithFillPatternPickerViewController::make(
    PenolithFillPatternPickerServices services)
{
    return Ref<PenolithFillPatternPickerViewController>::Adopt(
        new (std::nothrow) PenolithFillPatternPickerViewController(std::move(services)));
}

PenolithFillPatternPickerViewController::PenolithFillPatternPickerViewController(
    PenolithFillPatternPickerServices services)
    : services_(std::move(services))
{
    // Set in the constructor so that a container can size the panel before its view is loaded.
    SetPreferredContentSize(kit::SizeMake(ViewWidth, ViewHeight));
}

PenolithFillPatternPickerViewController::~PenolithFillPatternPickerViewController()
{
    // The scroll views and dots views may outlive the panel in a view tree
    // someone else still holds: they must not call back into it.
    if (patternScrollView_)
        patternScrollView_->setDelegate(nullptr);
    if (fontScrollView_)
        fontScrollView_->setDelegate(nullptr);
    if (patternDotsView_)
        patternDotsView_->setDelegate(nullptr);
    if (fontDotsView_)
        fontDotsView_->setDelegate(nullptr);
    // The button actions capture this controller as a plain pointer, so they are emptied for the
    // same reason as the delegates above. The buttons are null if the view was never loaded.
    for (kit::Button* button : {patternTabButton_.Get(), fontTabButton_.Get(), fillButton_.Get(), drawButton_.Get(),
                                areaButton_.Get()}) {
        if (button)
            button->SetAction(nullptr);
    }
    // Only buttons carry actions, so other subviews such as the marker are passed over. A null
    // strip, as when the panel was never shown, is accepted.
    auto clearActions = [](kit::View* strip) {
        if (!strip)
            return;
        for (const Ref<kit::View>& subview : strip->Subviews()) {
            if (kit::Button* button = foundation::As<kit::Button>(subview.Get()))
                button->SetAction(nullptr);
        }
    };
    clearActions(patternStrip_.Get());
    clearActions(fontStrip());
    if (fontChooser_) {
        fontChooser_->setDidSelectFont(nullptr);
        fontChooser_->setConfigureDots(nullptr);
    }
}

const std::optional<std::string>& PenolithFillPatternPickerViewController::currentPatternName()
{
    return CurrentPatternName();
}

void PenolithFillPatternPickerViewController::setCurrentPatternName(std::optional<std::string> name)
{
    CurrentPatternName() = std::move(name);
}

// --- Collaborators ------------------------------------------------------------

PenolithEngineWrapper* PenolithFillPatternPickerViewController::engineWrapper() const
{
    // A supplied service wins over the shared object here, and likewise in brushColor and
    // mixerColors. That lets an owner run the picker against another engine or other colours.
    if (services_.wrapper)
        return services_.wrapper();
    return PenolithEngineWrapper::sharedInstance();
}

std::optional<kit::Color> PenolithFillPatternPickerViewController::brushColor() const
{
    if (services_.brushColor)
        return services_.brushColor();
    PenolithMixColorView* mix = CurrentMixColorView();
    // No colour is a valid answer, when there is no mixer or the mixer has none. makeButton then
    // draws in black.
    return mix ? mix->interpolatedColor() : std::nullopt;
}

PenolithFillPatternMixerColors PenolithFillPatternPickerViewController::mixerColors() const
{
    if (services_.mixerColors)
        return services_.mixerColors();
    // Without a mixer the colours keep the defaults of their type, so the gradient previews can
    // still be drawn.
    PenolithFillPatternMixerColors colors;
    if (PenolithMixColorView* mix = CurrentMixColorView()) {
        colors.color0 = mix->color0();
        colors.color1 = mix->color1();
    }
    return colors;
}

void PenolithFillPatternPickerViewController::showHelp(const std::string& helpType)
{
    const PenolithShellServices& services = PenolithShellServices_Get();
    if (services.showHelp)
        services.showHelp(helpType, 0, true);
}

void PenolithFillPatternPickerViewController::reloadCurrentTool()
{
    const PenolithShellServices& services = PenolithShellServices_Get();
    // A controller can be gone while the callback is still installed, so its presence is asked for
    // at each call. Unlike the reload that follows a pattern choice, this one does not depend on
    // the pattern mode.
    if (services.hasCurrentViewController && services.hasCurrentViewController() && services.viewControllerPerform)
        services.viewControllerPerform("reloadTool");
}

// --- The view -----------------------------------------------------------------

foundation::Ref<kit::Button> PenolithFillPatternPickerViewController::makeModeButton(kit::Rect frame,
                                                                                     const char* imageName,
                                                                                     Ref<kit::View>* box)
{
    *box = MakeBox(frame);
    // The button gets the same frame as its box, so the box shows as the button's background. The
    // box goes back through the pointer because LoadView has to insert it separately, below the
    // button.
    Ref<kit::Button> button = kit::Button::Make(frame);
    button->SetBordered(false);
    button->SetTitle(std::string());
    button->SetImage(PenolithImageResource_Named(imageName).Get());
    button->SetAction([this](kit::Button* sender) { didTapButton(sender); });
    return button;
}

// Builds the view tree only. The pattern buttons wait for ViewDidLoad, since they need the
// catalogue that is made there.
void PenolithFillPatternPickerViewController::LoadView()
{
    Ref<kit::View> view = foundation::MakeRef<kit::View>(kit::RectMake(0, 0, ViewWidth, ViewHeight));
    view->SetWantsLayer(true);
    if (kit::Layer* layer = view->GetLayer()) {
        layer->SetBackgroundColor(kit::Color_MakeWhite(0.96));
        layer->SetCornerRadius(8.0);
    }

    auto tabButton = [this](kit::Rect frame) {
        Ref<kit::Button> button = kit::Button::Make(frame);
        button->SetBordered(false);
        button->SetTitle(std::string());
        button->SetAction([this](kit::Button* sender) { toggleTab(sender); });
        return button;
    };
    // The first images match the starting state, pattern tab on and font tab off, which the hidden
    // font view below completes.
    patternTabButton_ = tabButton(PatternTabButtonFrame);
    patternTabButton_->SetImage(PenolithImageResource_Named(PatternTabOn).Get());
    fontTabButton_ = tabButton(FontTabButtonFrame);
    fontTabButton_->SetImage(PenolithImageResource_Named(TextTabOff).Get());

    fillButton_ = makeModeButton(FillModeFrame, FillModeImage, &fillButtonBackgroundBox_);
    drawButton_ = makeModeButton(DrawModeFrame, DrawModeImage, &drawButtonBackgroundBox_);
    areaButton_ = makeModeButton(AreaModeFrame, AreaModeImage, &areaButtonBackgroundBox_);

    titleLabel_ = kit::TextField::MakeLabel(std::string(), TitleFrame);
    titleLabel_->SetAlignment(kit::TextAlignment::Center);
    titleLabel_->SetFont(kit::Font_System(15.0));

    // The pattern tab: the list fills the tab; the dots lie over its empty
    // bottom margin.
    patternTabView_ = foundation::MakeRef<kit::View>(kit::RectMake(ContentX, 0, PageWidth, ContentHeight));
    patternScrollView_ = PenolithScrollView::make(kit::RectMake(0, 0, PageWidth, ContentHeight));
    patternDotsView_ = PenolithDotsView::make(kit::RectMake(0, DotsY, PageWidth, DotsHeight));
    patternDotsView_->setDelegate(this);
    // The marker is made here but not yet put into the strip. populatePatternScrollView takes its
    // absence from the strip as the sign of a first fill.
    patternSelectedView_ = MakeBox(kit::RectMake(0, 0, MarkerSide, MarkerSide));
    if (kit::Layer* layer = patternSelectedView_->GetLayer()) {
        layer->SetBorderColor(highlightColor());
        layer->SetBorderWidth(3.0);
        layer->SetCornerRadius(4.0);
    }
    patternTabView_->AddSubview(patternScrollView_.Get());
    patternTabView_->AddSubview(patternDotsView_.Get());

    // The font tab.
    fontTabView_ = foundation::MakeRef<kit::View>(kit::RectMake(ContentX, 0, PageWidth, ContentHeight));
    fontScrollView_ = PenolithScrollView::make(kit::RectMake(0, FontListY, PageWidth, ContentHeight - FontListY));
    fontDotsView_ = PenolithDotsView::make(kit::RectMake(0, DotsY, PageWidth, DotsHeight));
    fontDotsView_->setDelegate(this);
    fontSelectedView_ = MakeBox(kit::RectMake(0, 0, FontMarkerSide, FontMarkerSide));
    if (kit::Layer* layer = fontSelectedView_->GetLayer()) {
        layer->SetBackgroundColor(highlightColor());
        // Half the side as corner radius turns the square marker into a round dot: 16 points wide,
        // radius 8.
        layer->SetCornerRadius(FontMarkerSide / 2.0);
    }
    fontTabView_->AddSubview(fontScrollView_.Get());
    fontTabView_->AddSubview(fontDotsView_.Get());
    fontTabView_->SetHidden(true);

    // Later subviews lie above earlier ones, so each mode's background box is added just before
    // its button. In the other order the filled box would cover the icon.
    for (kit::View* subview :
         {static_cast<kit::View*>(patternTabButton_.Get()), static_cast<kit::View*>(fontTabButton_.Get()),
          fillButtonBackgroundBox_.Get(), static_cast<kit::View*>(fillButton_.Get()), drawButtonBackgroundBox_.Get(),
          static_cast<kit::View*>(drawButton_.Get()), areaButtonBackgroundBox_.Get(),
          static_cast<kit::View*>(areaButton_.Get()), static_cast<kit::View*>(titleLabel_.Get()),
          patternTabView_.Get(), fontTabView_.Get()})
        view->AddSubview(subview);
    SetView(view.Get());
}

void PenolithFillPatternPickerViewController::ViewDidLoad()
{
    kit::ViewController::ViewDidLoad();
    // Comes before everything else here because the page count and the buttons are both read from
    // the catalogue.
    catalogue_ = PenolithFillPatternCatalogue_Make();

    // The page count sets both the number of dots and the width of the strip, so the last dot
    // leads to the last page.
    const long pages = numberOfPatternPages();
    patternDotsView_->setSelectedColor(kit::Color_MakeWhite(0.0));
    patternDotsView_->setColor(kit::Color_MakeWhite(0.5));
    patternDotsView_->setCurrentIndex(0);
    patternDotsView_->setNumberOfDots(pages);
    patternDotsView_->SetNeedsDisplay(true);

    const double contentWidth = static_cast<double>(pages) * PageWidth;
    patternStrip_ = foundation::MakeRef<kit::View>(
        kit::RectMake(0, 0, contentWidth, patternScrollView_->Bounds().size.height));
    patternScrollView_->AddSubview(patternStrip_.Get());
    patternScrollView_->setDelegate(this);
    // The content size is taken from the strip, so the strip must have its full width by now. Any
    // change to the page count has to reach both.
    patternScrollView_->setContentSize(patternStrip_->Bounds().size);
    patternScrollView_->setPagingEnabled(true);
    patternScrollView_->SetFrame(kit::RectMake(0, 0, std::min(contentWidth, PageWidth), PageWidth));

    // The strip is still empty and has no marker, so this first fill only adds buttons and removes
    // nothing.
    populatePatternScrollView(patternStrip_.Get());

    titleLabel_->SetStringValue(foundation::LocalizedString("Patterns"));
    // The panel starts in area mode. The mode is set before the backgrounds are computed, as they
    // are drawn from it.
    patternMode_ = 2;
    computePatternModeBackground();

    // Column 0, row 3 gives the origin (35, 110), so with the inset of 5 the marker stands at (40,
    // 115). It is added after the buttons and so lies above them.
    kit::Point marker = pointForColumn(PlainColumn, DefaultMarkerRow);
    patternStrip_->AddSubview(patternSelectedView_.Get());
    patternSelectedView_->SetFrame(
        kit::RectMake(marker.x + MarkerInset, marker.y + MarkerInset, MarkerSide, MarkerSide));

    initFontTabView();
}

void PenolithFillPatternPickerViewController::ViewWillAppear()
{
    kit::ViewController::ViewWillAppear();
    // Only a missing name is replaced, so a pattern chosen earlier, even in another picker, is
    // kept.
    if (!CurrentPatternName())
        CurrentPatternName() = std::string(PenolithFillPatternDefaultName);
    if (kit::View* view = GetView())
        view->SetWantsLayer(true);
    // Loading writes the pattern to the engine and tells the delegate at every appearance, not
    // only after a click, so the engine agrees with the panel whenever it opens.
    loadCurrentPattern();
    // Carries out a refresh that setNeedsRefresh put off while the panel was in no window. The
    // flag is cleared so that the next appearance does not rebuild again.
    if (needsRefresh_) {
        populatePatternScrollView(patternStrip_.Get());
        populateFontsScrollView(fontStrip());
        needsRefresh_ = false;
    }
}

void PenolithFillPatternPickerViewController::ViewDidAppear()
{
    kit::ViewController::ViewDidAppear();
    displayPatternHelpForType(PenolithFillPatternHelpPattern);
}

void PenolithFillPatternPickerViewController::setNeedsRefresh(bool refresh)
{
    // Asking again while a refresh is already pending changes nothing, so many requests to a
    // closed panel cost one rebuild.
    if (refresh == needsRefresh_)
        return;
    // IsViewLoaded is asked first so that a mere request for a refresh does not load the view.
    kit::View* view = IsViewLoaded() ? GetView() : nullptr;
    // A panel in a window is rebuilt at once, because ViewWillAppear would not run for it until it
    // is shown again. Otherwise the flag is stored for that call.
    if (refresh && view && view->GetWindow()) {
        populatePatternScrollView(patternStrip_.Get());
        populateFontsScrollView(fontStrip());
        needsRefresh_ = false;
        return;
    }
    needsRefresh_ = refresh;
}

// --- Tabs ---------------------------------------------------------------------

void PenolithFillPatternPickerViewController::toggleTab(kit::Button* sender)
{
    // The test for null keeps a missing sender from matching a tab button that has not been made
    // yet.
    if (sender && sender == patternTabButton_.Get())
        changeTool("fill");
    else if (sender && sender == fontTabButton_.Get())
        changeTool("text");
}

void PenolithFillPatternPickerViewController::changeTool(const std::string& toolName)
{
    // Any other tool name is ignored before a view is touched or the delegate is told.
    if (toolName != "fill" && toolName != "text")
        return;
    // Called for its effect: it loads the view if need be, so that the labels, buttons and tabs
    // used below exist even when the tool is changed before the panel was ever shown.
    GetView();
    const bool fill = toolName == "fill";
    titleLabel_->SetStringValue(foundation::LocalizedString(fill ? "Patterns" : "Text"));
    // The three modes concern patterns only, so their buttons and background boxes go with the
    // pattern tab. Boxes left visible would show as coloured squares beside the font list.
    for (kit::View* view : {static_cast<kit::View*>(fillButton_.Get()), static_cast<kit::View*>(drawButton_.Get()),
                            static_cast<kit::View*>(areaButton_.Get()), fillButtonBackgroundBox_.Get(),
                            drawButtonBackgroundBox_.Get(), areaButtonBackgroundBox_.Get()})
        view->SetHidden(!fill);
    patternTabView_->SetHidden(!fill);
    patternTabButton_->SetImage(PenolithImageResource_Named(fill ? PatternTabOn : PatternTabOff).Get());
    fontTabView_->SetHidden(fill);
    fontTabButton_->SetImage(PenolithImageResource_Named(fill ? TextTabOff : TextTabOn).Get());
    GetView()->SetNeedsDisplay(true);
    // The delegate is told last, when both tabs already show the new state. This happens even if
    // the tool was already the chosen one.
    if (delegate_)
        delegate_->fillPatternPickerDidSelectTool(this, toolName);
}

// --- Patterns -----------------------------------------------------------------

long PenolithFillPatternPickerViewController::numberOfPatternPages() const
{
    const long families = catalogue_.patternImagesRootNames ? static_cast<long>(catalogue_.patternImagesRootNames->Count()) : 0;
    // Rounds up, so a partly filled last page still counts. Without a family array the result is 1
    // and not 0, which leaves room for the plain and gradient columns.
    return (families + 1 + ColumnsPerPage - 1) / ColumnsPerPage;
}

kit::Point PenolithFillPatternPickerViewController::pointForColumn(long column, long row)
{
    // Columns and rows are 75 points apart and start at 35. The whole-number division adds 55
    // points for each page already passed, so a page's margins are not lost. The y axis points up,
    // so row 0 gets the greatest y: row 0 is at 335 and row 4 at 35.
    return kit::PointMake(75.0 * static_cast<double>(column) + 35.0 + 55.0 * static_cast<double>(column / ColumnsPerPage),
                          75.0 * static_cast<double>(4 - row) + 35.0);
}

std::optional<std::string> PenolithFillPatternPickerViewController::configureFillParametersInEngineWithName(
    const std::string& name)
{
    // The current mode goes along because the catalogue's function reloads the tool itself in mode
    // 1. Callers need no reload of their own after a choice.
    return PenolithFillPatternCatalogue_ConfigureFillParametersInEngine(catalogue_, name, engineWrapper(),
                                                                       patternMode_);
}

Ref<PenolithFillPatternButton> PenolithFillPatternPickerViewController::makeButton(kit::Image* image,
                                                                                  const std::string& name,
                                                                                  kit::Point origin,
                                                                                  bool useImageAsPattern)
{
    Ref<PenolithFillPatternButton> button =
        PenolithFillPatternButton::make(kit::RectMake(origin.x, origin.y, ButtonSide, ButtonSide));
    if (!button)
        return nullptr;
    Ref<kit::Image> shown = foundation::RetainRef(image);
    if (useImageAsPattern) {
        // The brush colour is read while the button is being made and then fixed in its image. A
        // later change of colour shows only after the strip is filled again.
        const kit::Color color = brushColor().value_or(kit::Color_MakeWhite(0.0));
        shown = PenolithFillPatternPreview_ImageFromPattern(image, kit::SizeMake(ButtonSide, ButtonSide), color);
    }
    button->SetImage(shown.Get());
    // The name is what a click reads back and what patternButtonNamed looks for, so it must be the
    // exact catalogue name, suffix included.
    button->setName(name);
    button->SetTitle(std::string());
    button->SetBordered(false);
    // Captures the controller without owning it. The action is therefore emptied when the button
    // is thrown away in a refill and when the controller is destroyed.
    button->SetAction([this](kit::Button* sender) {
        if (auto* patternButton = foundation::As<PenolithFillPatternButton>(sender))
            patternButtonClicked(patternButton);
    });
    return button;
}

void PenolithFillPatternPickerViewController::populatePatternScrollView(kit::View* strip)
{
    if (!strip)
        return;
    Ref<kit::View> marker = patternSelectedView_;
    // A marker already inside the strip means an earlier fill has to be cleared away. A strip
    // without it is taken to be new, so the marker must not be removed from the strip by other
    // code, or a refill would add a second set of buttons over the first.
    const bool markerInside = marker && marker->Superview() == strip;
    if (markerInside) {
        // The loop runs over a copy, because removing a subview changes the strip's own list. The
        // copy also keeps each view alive until its turn is over.
        std::vector<Ref<kit::View>> subviews = strip->Subviews();
        for (const Ref<kit::View>& subview : subviews) {
            if (kit::Button* button = foundation::As<kit::Button>(subview.Get()))
                button->SetAction(nullptr);
            // This takes out the marker along with the buttons. It survives through the references
            // held to it and returns at the end.
            subview->RemoveFromSuperview();
        }
    }

    for (long row = 0; row < PenolithFillPatternCatalogue::Variants; ++row) {
        Ref<kit::Image> swatch = SwatchImage(
            PenolithFillPatternPreview_PlainColor(kit::Color_MakeWhite(1.0), static_cast<uint64_t>(row)), ButtonSide);
        std::string name = PenolithFillPatternCatalogue_NameAt(catalogue_, PlainColumn, row);
        if (Ref<PenolithFillPatternButton> button = makeButton(swatch.Get(), name, pointForColumn(PlainColumn, row)))
            strip->AddSubview(button.Get());
    }

    // Read once before the loop, so that all five gradients are drawn with the same pair of
    // colours.
    const PenolithFillPatternMixerColors mixer = mixerColors();
    for (long row = 0; row < PenolithFillPatternCatalogue::Variants; ++row) {
        Ref<kit::Image> gradient =
            PenolithFillPatternPreview_GradientImage(row, kit::SizeMake(ButtonSide, ButtonSide), mixer);
        std::string name = PenolithFillPatternCatalogue_NameAt(catalogue_, GradientColumn, row);
        // Gradients 2 and 3 show the mixer's own colours; the others are
        // masks in the brush colour.
        const bool asPattern = row != 2 && row != 3;
        if (Ref<PenolithFillPatternButton> button =
                makeButton(gradient.Get(), name, pointForColumn(GradientColumn, row), asPattern))
            strip->AddSubview(button.Get());
    }

    const size_t families = catalogue_.patternImagesRootNames ? catalogue_.patternImagesRootNames->Count() : 0;
    for (size_t family = 0; family < families; ++family) {
        const std::string root = StringAt(catalogue_.patternImagesRootNames.Get(), family);
        const std::string suffix = StringAt(catalogue_.patternImagesSuffixNames.Get(), family);
        // Family 4, "jap.flower.", goes to column 6. Its variant 2 stands in row 1 and both its
        // name and its preview image are called "jap.flower.02.bt".
        const long column = static_cast<long>(family) + FirstFamilyColumn;
        for (long variant = 1; variant <= PenolithFillPatternCatalogue::Variants; ++variant) {
            std::string name = PenolithFillPatternCatalogue_VariantName(root, variant, suffix);
            Ref<kit::Image> image = PenolithImageResource_Named(name);
            // A button that could not be made leaves its place empty. The others keep theirs,
            // since positions come from column and variant and not from a running count.
            if (Ref<PenolithFillPatternButton> button =
                    makeButton(image.Get(), name, pointForColumn(column, variant - 1)))
                strip->AddSubview(button.Get());
        }
    }

    // Added last so that it lies above the new buttons. Its frame was not touched and the grid
    // positions are fixed, so it still surrounds the same pattern.
    if (markerInside)
        strip->AddSubview(marker.Get());
}

PenolithFillPatternButton* PenolithFillPatternPickerViewController::patternButtonNamed(const std::string& name) const
{
    if (!patternStrip_)
        return nullptr;
    // Searches the strip in order and answers the first match. The marker is skipped because it is
    // no pattern button, and before the view is loaded the answer is null.
    for (const Ref<kit::View>& subview : patternStrip_->Subviews()) {
        auto* button = foundation::As<PenolithFillPatternButton>(subview.Get());
        if (button && button->name() == name)
            return button;
    }
    return nullptr;
}

void PenolithFillPatternPickerViewController::patternButtonClicked(PenolithFillPatternButton* button)
{
    foundation::ConsoleDebugLog("%s", "-[PenolithFillPatternPickerViewController patternButtonClicked:]");
    if (!button)
        return;
    // The button may be rebuilt by what the delegate does: keep what is
    // needed of it.
    Ref<PenolithFillPatternButton> held = foundation::RetainRef(button);
    // The request to close comes before the pattern is loaded, so the delegate hears of the
    // closing first and of the chosen pattern afterwards.
    if (delegate_)
        delegate_->fillPatternPickerRequestsToClose(this);
    const kit::Point origin = held->Frame().origin;
    if (patternSelectedView_)
        patternSelectedView_->SetFrame(
            kit::RectMake(origin.x + MarkerInset, origin.y + MarkerInset, MarkerSide, MarkerSide));
    // The name must be stored before loadCurrentPattern, which takes no argument and reads the
    // shared name.
    CurrentPatternName() = held->name();
    loadCurrentPattern();
}

void PenolithFillPatternPickerViewController::loadCurrentPattern()
{
    const std::string name = CurrentPatternName().value_or(std::string());
    // The engine has the new settings before the delegate hears of the choice. The delegate gets
    // the first texture entry and not the pattern name: "hatch.g.02" arrives as "hatch.g",
    // "plain.04" as itself and a gradient as no value.
    std::optional<std::string> firstTexture = configureFillParametersInEngineWithName(name);
    if (delegate_)
        delegate_->fillPatternPickerDidSelectPattern(this, firstTexture);
}

// --- Modes --------------------------------------------------------------------

kit::Color PenolithFillPatternPickerViewController::highlightColor()
{
    return kit::Color_MakeSRGB(1.0, 0.0, 0.26666666666666666, 1.0);
}

int PenolithFillPatternPickerViewController::modeOfButton(const kit::View* button) const
{
    // A null button is refused first, since it would otherwise equal a mode button that has not
    // been made yet. The numbers answered are the values kept in patternMode_.
    if (!button)
        return -1;
    if (button == fillButton_.Get())
        return 0;
    if (button == drawButton_.Get())
        return 1;
    if (button == areaButton_.Get())
        return 2;
    return -1;
}

void PenolithFillPatternPickerViewController::didTapButton(kit::Button* sender)
{
    // The mode is stored before the reload and the recolouring below, as the recolouring reads it.
    // An unknown sender leaves the mode as it was, but both calls still run.
    switch (modeOfButton(sender)) {
    case 2:
        displayPatternHelpForType(PenolithFillPatternHelpArea);
        patternMode_ = 2;
        break;
    case 0:
        displayPatternHelpForType(PenolithFillPatternHelpFill);
        patternMode_ = 0;
        break;
    case 1:
        displayPatternHelpForType(PenolithFillPatternHelpDraw);
        patternMode_ = 1;
        break;
    default:
        break;
    }
    reloadCurrentTool();
    computePatternModeBackground();
}

void PenolithFillPatternPickerViewController::computePatternModeBackground()
{
    struct Mode {
        kit::Button* button;
        kit::View* box;
        int mode;
    };
    // The numbers here must agree with modeOfButton, or a tap would highlight a different button
    // from the one pressed.
    const Mode modes[] = {{fillButton_.Get(), fillButtonBackgroundBox_.Get(), 0},
                          {drawButton_.Get(), drawButtonBackgroundBox_.Get(), 1},
                          {areaButton_.Get(), areaButtonBackgroundBox_.Get(), 2}};
    for (const Mode& mode : modes) {
        const bool current = mode.mode == patternMode_;
        if (mode.button) {
            // The current mode gets a white icon on the highlight colour, the others a black icon
            // on a clear box. The source is the image the button shows now, so each tint is laid
            // over the result of the last one.
            Ref<kit::Image> tinted = PenolithFillPatternPreview_TintedImage(
                mode.button->GetImage(), current ? kit::Color_MakeWhite(1.0) : kit::Color_MakeWhite(0.0));
            mode.button->SetImage(tinted.Get());
        }
        FillBox(mode.box, current ? highlightColor() : kit::Color_Clear());
    }
}

// --- Help ---------------------------------------------------------------------

void PenolithFillPatternPickerViewController::displayPatternHelpForType(const std::string& helpType)
{
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    // The help type doubles as the key in the user defaults, so each kind of help is shown on its
    // own first occasion and then no more, across launches too. Renaming a help constant would
    // make its help appear once again.
    if (!defaults->BoolForKey(helpType))
        showHelp(helpType);
    defaults->SetBoolForKey(true, helpType);
    defaults->Synchronize();
}

// --- Paging -------------------------------------------------------------------

void PenolithFillPatternPickerViewController::scrollViewContentOffsetDidChange(PenolithScrollView* scrollView,
                                                                              kit::Point offset)
{
    PenolithDotsView* dots = nullptr;
    if (scrollView && scrollView == patternScrollView_.Get())
        dots = patternDotsView_.Get();
    else if (scrollView && scrollView == fontScrollView_.Get())
        dots = fontDotsView_.Get();
    if (!dots)
        return;
    // The test below is written as a negation so that it refuses a width that is not a number as
    // well as zero and negative ones, before the division.
    const double width = scrollView->Bounds().size.width;
    if (!(width > 0))
        return;
    // Offsets grow negative towards later pages, and the half rounds to the nearest page. With a
    // width of 400, an offset of -180 gives 0.95 and so page 0, while -220 gives 1.05 and page 1.
    // Pulling the first page back to +300 gives -0.25, which cuts to 0.
    const double page = std::trunc(0.5 - offset.x / width);
    // Converting an infinite or undefined value to an integer has no defined result, so such an
    // offset is dropped here.
    if (!std::isfinite(page))
        return;
    const long index = static_cast<long>(page);
    // Offsets change many times within one page, so the dots are redrawn only when the page number
    // differs.
    if (index != dots->currentIndex()) {
        dots->setCurrentIndex(index);
        dots->SetNeedsDisplay(true);
    }
}

void PenolithFillPatternPickerViewController::dotsViewSuggestsToSetCurrentIndex(PenolithDotsView* dotsView, long index)
{
    PenolithScrollView* scrollView = nullptr;
    if (dotsView && dotsView == patternDotsView_.Get())
        scrollView = patternScrollView_.Get();
    else if (dotsView && dotsView == fontDotsView_.Get())
        scrollView = fontScrollView_.Get();
    if (!scrollView)
        return;
    // The reverse of the page rule above: index 2 at a width of 400 asks for the offset -800. The
    // dots' own index is not set here; that is done in scrollViewContentOffsetDidChange.
    scrollView->setContentOffsetAnimated(
        kit::PointMake(-static_cast<double>(index) * scrollView->Bounds().size.width, 0.0), true);
}
