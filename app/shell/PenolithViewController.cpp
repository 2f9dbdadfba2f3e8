/*
 * Runs a document window's content: it lays out the tool palette, marquee, review banner and brush
 * editor, puts the canvas beneath them and passes events between canvas, engine wrapper, undo
 * manager and document. LoadView builds the views, ViewDidLoad joins them to the canvas,
 * ViewWillAppear makes the controller the current one, and ViewDidAppear sets up the document and
 * schedules the palettes. What the rest of the program supplies comes through hooks, tested before
 * use. The canvas and wrapper can be shared between windows, so several connections are undone
 * only while they still point here.
 */
#include "shell/PenolithViewController.h"

#include "shell/PenolithDocumentToolbar.h"
#include "shell/PenolithReviewBanner.h"


#include "panels/tools/PenolithImageResource.h"
#include "panels/tools/PenolithNoClippingView.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"
#include "foundation/Number.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"
#include "kit/Alert.h"
#include "kit/Cursor.h"
#include "kit/Document.h"
#include "kit/Image.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Storyboard.h"
#include "kit/Window.h"

#include <new>
#include <utility>

using foundation::Ref;

// These names are keys in the user defaults. Under a changed key the stored value is no longer
// found, so the arrow's counter, for one, would begin again.
const char* const PenolithHelpNewPastelKey = "PenolithHelpNewPastel";
const char* const PenolithLaunchAppVersionKey = "launchAppVersion";
const char* const PenolithLaunchCountKey = "PenolithViewController.launchCount";
const char* const PenolithWaterColorNormalLayerBehaviourKey = "waterColorNormalLayerBehaviour";

namespace {

// The window's content as the interface file lays it out.
constexpr double ViewWidth = 1024.0;
constexpr double ViewHeight = 768.0;
constexpr double ToolButtonSide = 40.0;
constexpr double ToolPaletteWidth = 185.0;
constexpr double BrushEditorSide = 220.0;
constexpr double BrushSampleSide = 100.0;
// The pastel tool's button, beside which the "NEW!" arrow points.
constexpr long PastelButtonTag = 27;
// How often the "NEW!" arrow is prepared at most (counter 0, 1, 2).
constexpr long NewPastelArrowLimit = 2;
// The launches of a version at which the review banner is offered.
constexpr long FirstReviewLaunch = 4;
constexpr long SecondReviewLaunch = 8;
constexpr double ReviewBannerDelay = 3.0;
constexpr double PalettesDelay = 0.5;
constexpr double ArrowShowDelay = 1.0;
constexpr double ArrowShownTime = 10.0;
constexpr double ArrowFadeTime = 0.25;
// The review banner's height, and its top constraint shown and hidden.
constexpr double ReviewBannerShownConstant = 64.0;
constexpr double ReviewBannerHiddenConstant = -1.0;
const char* const ReviewQuery = "?action=write-review";

const char* const StickerHandleImage = "Import.Resize";

// The tool palette's view is wider than its column of buttons (the ruler
// palette rests under its right part): presses on it, or on its column
// between buttons, go to what lies beneath, such as the fill pattern picker
// that slides out from under it.
class PassThroughView final : public kit::View {
public:
    // The base class finds the view under the pointer; only a hit on this view itself or on the
    // column is turned into null. Buttons inside the column are still returned and keep their
    // presses.
    explicit PassThroughView(kit::Rect frame) : kit::View(frame) {}
    kit::View* HitTest(kit::Point pointInSuperview) override
    {
        kit::View* hit = kit::View::HitTest(pointInSuperview);
        return hit == this || foundation::As<PenolithNoClippingView>(hit) ? nullptr : hit;
    }
};

} // namespace

const char* const PenolithDocumentWindowStoryboard = "DocumentWindowController";
const char* const PenolithDocumentWindowControllerIdentifier = "Document Window Controller";

namespace {

// Built at its first use, so hooks can be set from any start-up code without depending on the
// order in which global objects are made.
PenolithViewControllerHooks& DefaultHooks()
{
    static PenolithViewControllerHooks hooks;
    return hooks;
}

// The document window as its storyboard makes it.
constexpr double DocumentWindowWidth = 1024.0;
constexpr double DocumentWindowHeight = 768.0;

} // namespace

namespace {

// Returns a reference to the pointer, so callers assign through it. The controller is borrowed:
// ViewWillAppear sets it, and ViewDidDisappear and the destructor clear it if it still names them,
// so it does not outlast its object.
PenolithViewController*& CurrentController()
{
    static PenolithViewController* current = nullptr;
    return current;
}

} // namespace

PenolithViewController* PenolithViewController_Current() { return CurrentController(); }

// The entries look up the current controller at each call instead of capturing one. They can thus
// be installed before any window exists and go on working as windows come and go. Either argument
// may be null; its entries are then left out.
void PenolithViewController_FillCanvasHooks(PenolithViewEnvironment* environment, PenolithDrawHandlerServices* services)
{
    if (environment) {
        environment->currentToolName = [] {
            PenolithViewController* current = CurrentController();
            return current ? current->store()->currentToolName() : PenolithBrushParametersStore::shared()->currentToolName();
        };
        environment->documentUserSelectedSize = []() -> kit::Size {
            PenolithViewController* current = CurrentController();
            // Three steps: the size the document's hook reports, else the size the canvas is
            // configured with, else an empty size when there is no controller or no canvas.
            if (current && current->hooks().documentUserSelectedSize)
                return current->hooks().documentUserSelectedSize();
            return current && current->penolithView() ? current->penolithView()->configuredDrawableSize() : kit::Size{};
        };
    }
    if (!services)
        return;
    // Falls back to the shared wrapper, so the entries below have a wrapper to call also while no
    // window is current. Each entry keeps its own copy of this function.
    auto wrapper = [] {
        PenolithViewController* current = CurrentController();
        return current ? current->wrapper() : PenolithEngineWrapper::sharedInstance();
    };
    services->currentToolPath = [wrapper] { return wrapper()->currentToolPath(); };
    services->isGradientActive = [wrapper] { return wrapper()->isGradientActive(); };
    services->cancelScheduledDry = [wrapper] { wrapper()->cancelScheduledDry(); };
    services->scheduleDry = [wrapper] { wrapper()->scheduleDry(); };
    services->dryIfNeeded = [wrapper] { wrapper()->dryIfNeeded(); };
    services->fillSettingsWrapper = [wrapper] { return wrapper(); };
    services->fillPatternMode = []() -> int {
        PenolithViewController* current = CurrentController();
        return current && current->hooks().fillPatternMode ? static_cast<int>(current->hooks().fillPatternMode()) : 0;
    };
    services->hideRulerPalette = [] {
        if (PenolithViewController* current = CurrentController())
            current->hideRulerPalette();
    };
    services->showTextEditorAt = [](kit::Point point) {
        if (PenolithViewController* current = CurrentController()) {
            current->showTextEditorViewControllerAt(point);
        }
    };
}

// Reaches only controllers made afterwards, since each takes its own copy of the hooks when it is
// made. Windows already open keep theirs.
void PenolithViewController_SetDefaultHooks(PenolithViewControllerHooks hooks) { DefaultHooks() = std::move(hooks); }

const PenolithViewControllerHooks& PenolithViewController_DefaultHooks() { return DefaultHooks(); }

void PenolithViewController_RegisterStoryboard()
{
    // The function given here runs for each window asked of the storyboard and reads the default
    // hooks at that moment, so they may be set after registration but must be set before the first
    // window is made.
    kit::Storyboard::RegisterWindowController(
        PenolithDocumentWindowStoryboard, PenolithDocumentWindowControllerIdentifier, []() -> Ref<kit::WindowController> {
            Ref<kit::Window> window = foundation::MakeRef<kit::Window>(
                kit::RectMake(0, 0, DocumentWindowWidth, DocumentWindowHeight),
                kit::WindowStyleTitled | kit::WindowStyleClosable | kit::WindowStyleMiniaturizable |
                    kit::WindowStyleResizable);
            Ref<PenolithViewController> content = PenolithViewController::make(DefaultHooks());
            if (!window || !content)
                return nullptr;
            // The toolbar's items choose tools of this window's controller.
            window->SetToolbar(PenolithDocumentToolbar_Make(content.Get()).Get());
            Ref<kit::WindowController> controller = foundation::MakeRef<kit::WindowController>(window.Get());
            controller->SetContentViewController(content.Get());
            return controller;
        });
}

// Null for a missing window controller, and also for one whose content is another kind of view
// controller.
PenolithViewController* PenolithViewController_OfWindowController(kit::WindowController* windowController)
{
    return windowController ? foundation::As<PenolithViewController>(windowController->ContentViewController())
                            : nullptr;
}

// Used when the parts given to the constructor name no buttons. buildViews pairs a button with its
// row by tag, not by its place in this list, so changing the order here does not move a row.
std::vector<PenolithPaletteToolButtonSettings> PenolithViewController_StandardToolButtons()
{
    // Row order of the palette; the tags name the rows
    // (PenolithToolPaletteController::RowTags). The ruler's row holds the
    // ruler button, which is no tool.
    return {
        {"pencil", 7, 3, 2, false, false},     {"technicalpen", 43, 3, 2, false, false},
        {"inkpen", 35, 3, 2, false, false},    {"marker", 37, 3, 2, false, false},
        {"crayon", 4, 3, 2, false, false},     {"pastel", 27, 3, 2, true, false},
        {"watercolor", 24, 6, 2, true, false}, {"airbrush", 1, 3, 2, false, false},
        {"fill", -1, 1, 1, false, false},      {"eraser", 14, 3, 2, false, true},
        {"smudge", 51, 3, 2, false, false},    {"ink", 23, 3, 2, false, false},
        {"cutter", 25, 1, 1, false, false},
    };
}

// The table that lets messages be sent by name. ViewDidAppear sends "showPalettes" and
// "showRateThisApp" through the run loop as plain strings, so a name changed here must change
// there too; the compiler does not check it.
const foundation::Class* PenolithViewController::StaticClass()
{
    static const foundation::Class type("PenolithViewController", kit::ViewController::StaticClass(), {
        foundation::Method("onPresetLoaded:", &PenolithViewController::performOnPresetLoaded),
        foundation::Method("showPalettes", &PenolithViewController::performShowPalettes),
        foundation::Method("showRateThisApp", &PenolithViewController::performShowRateThisApp),
        foundation::Method("brushColorBlending", &PenolithViewController::answerBrushColorBlending),
        foundation::Method("canZoomIn", &PenolithViewController::answerCanZoomIn),
        foundation::Method("canZoomOut", &PenolithViewController::answerCanZoomOut),
        foundation::Method("hasPreviousToolSelected", &PenolithViewController::answerHasPreviousToolSelected),
        foundation::Method("resetTools", &PenolithViewController::performResetTools),
        foundation::Method("resetPalettes", &PenolithViewController::performResetPalettes),
        foundation::Method("togglePalette:", &PenolithViewController::performTogglePalette),
        foundation::Method("storeCurrentToolParameters", &PenolithViewController::performStoreCurrentToolParameters),
        foundation::Method("setCurrentToolDefaults", &PenolithViewController::performSetCurrentToolDefaults),
        foundation::Method("reloadTool", &PenolithViewController::performReloadTool),
        foundation::Method("selectPreviousTool:", &PenolithViewController::performSelectPreviousTool),
        foundation::Method(PenolithToolbarSelectToolAction, &PenolithViewController::selectToolFromToolbar),
        foundation::Method("lowPreset", &PenolithViewController::performLowPreset),
        foundation::Method("normalPreset", &PenolithViewController::performNormalPreset),
        foundation::Method("highPreset", &PenolithViewController::performHighPreset),
        foundation::Method("help:", &PenolithViewController::performHelp),
        foundation::Method("zoomIn", &PenolithViewController::performZoomIn),
        foundation::Method("zoomOut", &PenolithViewController::performZoomOut),
        foundation::Method("zoom100Percent", &PenolithViewController::performZoom100Percent),
        foundation::Method("zoomToFit", &PenolithViewController::performZoomToFit),
        foundation::Method("resetDrawFrame:", &PenolithViewController::performResetDrawFrame),
        foundation::Method("toggleMoveMode", &PenolithViewController::performToggleMoveMode),
        foundation::Method("needDocViewRefresh", &PenolithViewController::performNeedDocViewRefresh),
        foundation::Method("startZoomMarqueeMode", &PenolithViewController::performStartZoomMarqueeMode),
        foundation::Method("stopZoomMarqueeMode", &PenolithViewController::performStopZoomMarqueeMode),
        foundation::Method("pickerDidRequestDry:", &PenolithViewController::performPickerDidRequestDry),
        foundation::Method("canCopy", &PenolithViewController::answerCanCopy),
        foundation::Method("canCut", &PenolithViewController::answerCanCut),
        foundation::Method("copy", &PenolithViewController::performCopy),
        foundation::Method("cut", &PenolithViewController::performCut),
        foundation::Method("onStickerPNGReady:", &PenolithViewController::performOnStickerPNGReady),
        foundation::Method("resetColors", &PenolithViewController::performResetColors),
        foundation::Method("swapLastColor:", &PenolithViewController::performSwapLastColor),
    });
    return &type;
}

// Memory that cannot be had gives a null reference instead of an exception; the storyboard
// function tests for it and then makes no window.
Ref<PenolithViewController> PenolithViewController::make(PenolithViewControllerHooks hooks,
                                                         PenolithViewControllerParts parts)
{
    return Ref<PenolithViewController>::Adopt(
        new (std::nothrow) PenolithViewController(std::move(hooks), std::move(parts)));
}

// Parts left empty fall back to the shared wrapper, the shared store, "pencil" and the standard
// buttons. The wrapper and the store are held by a reference as well as a plain pointer, so the
// plain ones stay valid as long as the controller.
PenolithViewController::PenolithViewController(PenolithViewControllerHooks hooks, PenolithViewControllerParts parts)
    : hooks_(std::move(hooks)),
      heldWrapper(foundation::RetainRef(parts.wrapper ? parts.wrapper : PenolithEngineWrapper::sharedInstance())),
      heldStore(foundation::RetainRef(parts.store ? parts.store : PenolithBrushParametersStore::shared())),
      requestedCanvas(parts.canvas),
      wrapper_(parts.wrapper ? parts.wrapper : PenolithEngineWrapper::sharedInstance()),
      store_(parts.store ? parts.store : PenolithBrushParametersStore::shared()),
      defaultToolName(parts.defaultToolName.empty() ? std::string("pencil") : parts.defaultToolName),
      toolButtonSettings(parts.toolButtons.empty() ? PenolithViewController_StandardToolButtons()
                                                   : std::move(parts.toolButtons))
{
    installFillPatternPickerHooks();
}

// Detaches the controller from what may outlive it. The life token is emptied first, since blocks
// still queued on the main queue hold the token and not the controller, and must find null there.
PenolithViewController::~PenolithViewController()
{
    *lifeToken = nullptr;
    // Another window may have appeared in the meantime and taken the place; its entry must stay.
    if (CurrentController() == this)
        CurrentController() = nullptr;
    endFillPatternPicker();
    // Delayed showPalettes and showRateThisApp messages name this object as their target and must
    // not arrive after it is gone.
    kit::RunLoop_CancelPreviousPerformRequests(this);
    // The presenter's hooks capture this controller, so it goes while the members they read still
    // exist.
    textEditorPresenter_.reset();
    hideColorPicker();
    if (rulerPatternViewController_)
        rulerPatternViewController_->setDelegate(nullptr);
    // The canvas can already belong to another window's controller. Its delegate and its marquee
    // are therefore taken away only if they are still this controller's.
    if (penolithView_) {
        if (penolithView_->delegate() == this)
            penolithView_->setDelegate(nullptr);
        if (penolithView_->zoomMarqueeView() == zoomMarqueeView_.Get())
            penolithView_->setZoomMarqueeView(nullptr);
    }
    // The wrapper keeps a plain pointer to wrapperCanvas, which is destroyed with this controller.
    // If another window has since put its own canvas there, that one is left in place.
    if (wrapperCanvas && wrapper_->viewToRefresh() == wrapperCanvas.get())
        wrapper_->setViewToRefresh(nullptr);
    if (undoManager_)
        undoManager_->setView(nullptr);
    if (wrapperCanvas) {
        wrapper_->setBrushCompositingModeProvider(nullptr);
        wrapper_->setPatternModeProvider(nullptr);
    }
    if (zoomMarqueeView_)
        zoomMarqueeView_->setDelegate(nullptr);
    if (brushEditorView_)
        brushEditorView_->setDelegate(nullptr);
}

// Makes the views without the canvas; ViewDidLoad finds the canvas and slides it under them.
void PenolithViewController::LoadView()
{
    buildViews();
    SetView(view_.Get());
}

// The order in which views are added is their stacking order: tool palette, marquee, review
// banner, then the brush editor on top. The closures made here hold plain pointers to views that
// this controller keeps in its members.
void PenolithViewController::buildViews()
{
    const std::vector<PenolithPaletteToolButtonSettings>& buttons = toolButtonSettings;
    view_ = foundation::MakeRef<kit::View>(kit::RectMake(0, 0, ViewWidth, ViewHeight));
    toolsPaletteController_ = PenolithToolPaletteController::make();

    // The palette hangs from the top left; its constraint places its
    // leading edge (-31 shows it, -185 hides it).
    const double paletteHeight = ToolButtonSide * PenolithToolPaletteController::RowCount;
    toolPalette_ = foundation::MakeRef<PassThroughView>(
        kit::RectMake(0, ViewHeight - paletteHeight, ToolPaletteWidth, paletteHeight));
    kit::View* palette = toolPalette_.Get();
    // The buttons stand in a column one button wide that lets them out: a
    // selected row slides 20 points out of it and the "NEW!" arrow points
    // beside it.
    toolColumn_ = PenolithNoClippingView::make(kit::RectMake(0, 0, ToolButtonSide, paletteHeight));
    toolPalette_->AddSubview(toolColumn_.Get());
    // The constraint turns its constant into the palette's x position, measured from the visible
    // constant. Shown, x is 0; hidden, it is -185 + 31 = -154, which puts the 40 point button
    // column at -154 to -114, outside the window.
    toolsPaletteController_->setPaletteHConstraint(
        PenolithLayoutConstraint::make(PenolithToolPaletteController::VisibleConstant, [palette](double constant) {
            palette->SetFrameOrigin(kit::PointMake(constant - PenolithToolPaletteController::VisibleConstant,
                                                   palette->Frame().origin.y));
        }).Get());

    // One pass per row, in the order of RowTags. The first settings with the row's tag whose
    // button can be made fill the row; later ones with the same tag are not tried.
    const auto& tags = PenolithToolPaletteController::RowTags();
    for (size_t row = 0; row < tags.size(); ++row) {
        // Positions count from the bottom, so row 0 gets the highest y: the palette's height less
        // 40. Each further row lies 40 lower, and the last one ends at 0.
        const double y = paletteHeight - ToolButtonSide * static_cast<double>(row + 1);
        Ref<kit::View> rowView;
        for (const PenolithPaletteToolButtonSettings& settings : buttons) {
            if (settings.tag != tags[row])
                continue;
            Ref<PenolithPaletteToolButton> button =
                PenolithPaletteToolButton::make(settings, kit::RectMake(0, y, ToolButtonSide, ToolButtonSide));
            if (!button)
                continue;
            button->setOffImage(PenolithImageResource_Named(settings.toolName + ".off.flat").Get());
            button->setAlternateImage(PenolithImageResource_Named(settings.toolName + ".on.flat").Get());
            // A plain pointer, since a button that held a reference to the controller owning it
            // would keep both alive for good.
            PenolithViewController* controller = this;
            button->SetAction([controller](kit::Button* sender) {
                controller->selectToolFromPalette(foundation::As<PenolithPaletteToolButton>(sender));
            });
            toolColumn_->AddSubview(button.Get());
            rowView = button;
            // The first button bearing the default name wins. The pointer is borrowed from the
            // column, which holds the button as its subview.
            if (settings.toolName == defaultToolName && !defaultToolButton_)
                defaultToolButton_ = button.Get();
            break;
        }
        kit::View* moved = rowView.Get();
        // A row that got no button still receives a constraint, so every row index has one; its
        // closure finds null and moves nothing. For the others the constant is the button's x, 0
        // at rest.
        toolsPaletteController_->setRowConstraint(
            row, PenolithLayoutConstraint::make(0.0, [moved](double constant) {
                     if (moved)
                         moved->SetFrameOrigin(kit::PointMake(constant, moved->Frame().origin.y));
                 }).Get());
    }
    buildRulerButton(paletteHeight);
    // Buttons whose tag has no row still belong to the palette, below it.
    for (const PenolithPaletteToolButtonSettings& settings : buttons) {
        // Looks for the button's tag among the rows; buttons with a matching row were dealt with
        // by the loop above.
        bool placed = false;
        for (long tag : tags)
            placed = placed || tag == settings.tag;
        if (placed)
            continue;
        Ref<PenolithPaletteToolButton> button =
            PenolithPaletteToolButton::make(settings, kit::RectMake(0, 0, ToolButtonSide, ToolButtonSide));
        if (!button)
            continue;
        toolColumn_->AddSubview(button.Get());
        if (settings.toolName == defaultToolName && !defaultToolButton_)
            defaultToolButton_ = button.Get();
    }
    view_->AddSubview(toolPalette_.Get());

    zoomMarqueeView_ = PenolithZoomMarqueeView::make(view_->Bounds());
    if (zoomMarqueeView_) {
        zoomMarqueeView_->SetAutoresizingMask(kit::ViewWidthSizable | kit::ViewHeightSizable);
        view_->AddSubview(zoomMarqueeView_.Get());
    }
    // The review banner hangs above the top edge until it slides in; it is
    // centred, and only its own box takes the pointer from the canvas. Its
    // buttons borrow this controller, which owns it.
    rateThisAppView_ = PenolithReviewBanner_Make([this] { clickRateThisApp(); }, [this] { closeRateThisApp(); });
    // Centred across the 1024 points, with its lower edge at 769, one point above the top edge at
    // 768.
    rateThisAppView_->SetFrameOrigin(kit::PointMake((ViewWidth - PenolithReviewBannerWidth) / 2.0, ViewHeight + 1));
    rateThisAppView_->SetAutoresizingMask(kit::ViewMinXMargin | kit::ViewMaxXMargin | kit::ViewMinYMargin);
    view_->AddSubview(rateThisAppView_.Get());
    kit::View* banner = rateThisAppView_.Get();
    kit::View* content = view_.Get();
    // The constant is the distance from the content's top edge down to the banner's lower edge. At
    // a height of 768, 64 gives y = 704 and -1 gives y = 769, just out of sight. The height is
    // read at each change, so a resized window is followed.
    rateThisAppTopConstraint_ = PenolithLayoutConstraint::make(ReviewBannerHiddenConstant, [banner, content](double constant) {
        banner->SetFrameOrigin(kit::PointMake(banner->Frame().origin.x, content->Bounds().size.height - constant));
    });

    brushEditorView_ = foundation::MakeRef<PenolithBrushEditorView>(
        kit::RectMake(0, 0, BrushEditorSide, BrushEditorSide));
    brushEditorView_->SetHidden(true);
    // The rows stand in a column inside the pad, which takes their drags.
    const double rowHeight = BrushEditorSide / PenolithBrushEditorRowCount;
    for (int row = 0; row < PenolithBrushEditorRowCount; ++row) {
        // Row 0 stands at the top. Each row is inset 10 points on both sides, which leaves 200 of
        // the 220, and is 4 points lower than its share of the pad, which leaves a gap between
        // rows.
        brushEditorRows[row] = foundation::MakeRef<kit::View>(
            kit::RectMake(10, BrushEditorSide - rowHeight * (row + 1), BrushEditorSide - 20, rowHeight - 4));
        brushEditorView_->AddSubview(brushEditorRows[row].Get());
        const auto kind = static_cast<PenolithBrushEditorRow>(row);
        const bool vertical = kind == PenolithBrushEditorRow::Opacity || kind == PenolithBrushEditorRow::Contrast;
        kit::Size rowSize = brushEditorRows[row]->Frame().size;
        brushEditorIndicators[row] = PenolithLevelIndicatorView::make(
            vertical ? kit::RectMake(rowSize.width - 8, 2, 2, rowSize.height - 4)
                     : kit::RectMake(4, rowSize.height / 2 - 1, rowSize.width - 8, 2));
        if (brushEditorIndicators[row]) {
            brushEditorIndicators[row]->setOrientation(vertical ? 1 : 0);
            brushEditorRows[row]->AddSubview(brushEditorIndicators[row].Get());
        }
    }
    // Over the rows, in the middle of the pad; it takes no drags of its own.
    brushSampleView_ = PenolithBrushEditorSampleView::make(kit::RectMake(
        (BrushEditorSide - BrushSampleSide) / 2, (BrushEditorSide - BrushSampleSide) / 2, BrushSampleSide, BrushSampleSide));
    if (brushSampleView_)
        brushEditorView_->AddSubview(brushSampleView_.Get());
    view_->AddSubview(brushEditorView_.Get());
}

// --- Life cycle -------------------------------------------------------------

void PenolithViewController::ViewDidLoad()
{
    // Counts before anything reads the count: ViewDidAppear compares it with the launches at which
    // the banner is offered.
    computeLaunchCount();
    // A canvas given with the parts takes precedence over the shared one. The reference taken next
    // keeps it alive while insertCanvas moves it between views.
    penolithView_ = requestedCanvas ? requestedCanvas : PenolithView::currentView();
    heldCanvas = foundation::RetainRef(penolithView_);
    insertCanvas();

    // Comes after buildViews, which gave the palette controller its palette and row constraints.
    toolsPaletteController_->setup();

    // The canvas as the wrapper and the undo manager see it. It must exist before setView below
    // and before ViewWillAppear, which hands it to the wrapper as the view to refresh.
    wrapperCanvas = std::make_unique<PenolithViewWrapperCanvas>(penolithView_);
    if (hooks_.liftCurrentLayer) {
        // The hook and the canvas pointer are copied into the closure, so lifting a layer does not
        // go through this controller.
        std::function<void(PenolithView*)> lift = hooks_.liftCurrentLayer;
        PenolithView* canvas = penolithView_;
        wrapperCanvas->setLiftCurrentLayer([lift, canvas] { lift(canvas); });
    }
    undoManager_ = std::make_unique<PenolithUndoManager>(wrapper_);
    undoManager_->setView(wrapperCanvas.get());
    // The wrapper asks the window for the brush's compositing mode (a new
    // layer composites as Multiply under a compositing brush) and the fill
    // picker's pattern mode.
    wrapper_->setBrushCompositingModeProvider([this] { return brushCompositingMode_; });
    // The hook is looked up at each question, so one filled in later is followed; without it the
    // mode is 0.
    wrapper_->setPatternModeProvider([this]() -> long { return hooks_.fillPatternMode ? hooks_.fillPatternMode() : 0; });
    undoManager_->setChangeCountHandler([this](int kind) {
        if (hooks_.updateCurrentDocumentChangeCount)
            hooks_.updateCurrentDocumentChangeCount(kind);
    });

    if (penolithView_) {
        penolithView_->setDelegate(this);
        penolithView_->setZoomMarqueeView(zoomMarqueeView_.Get());
    }
    if (zoomMarqueeView_) {
        zoomMarqueeView_->setDelegate(this);
        zoomMarqueeView_->SetHidden(true);
    }
    brushEditorView_->setDelegate(this);
    makeRulerPatternPicker();

    // Gathers the tool buttons from the column, whether or not they have a row, for the lookup by
    // name. Subviews of other kinds are passed over. The list is emptied first, so loading again
    // would not enter a button twice.
    paletteToolButtons_.clear();
    for (const Ref<kit::View>& subview : toolColumn_->Subviews()) {
        if (PenolithPaletteToolButton* button = foundation::As<PenolithPaletteToolButton>(subview.Get()))
            paletteToolButtons_.push_back(foundation::RetainRef(button));
    }
    // Needs the finished column, as the arrow is placed by the frame of the pastel button in it.
    prepareNewPastelArrow();
}

void PenolithViewController::insertCanvas()
{
    if (!penolithView_)
        return;
    // The canvas goes first, under every other subview, and fills the view.
    std::vector<Ref<kit::View>> others;
    // Collected into a list of its own first, because taking views out and adding them again
    // changes the subviews being walked.
    for (const Ref<kit::View>& subview : view_->Subviews()) {
        if (subview.Get() != penolithView_)
            others.push_back(subview);
    }
    // Holds the canvas while it is out of every view. It may come here from the view of another
    // window.
    Ref<kit::View> keep = foundation::RetainRef<kit::View>(penolithView_);
    penolithView_->RemoveFromSuperview();
    for (const Ref<kit::View>& other : others)
        other->RemoveFromSuperview();
    // Added while the view is empty, the canvas becomes the lowest subview; the others return
    // above it in their old order, so their stacking is kept.
    view_->AddSubview(penolithView_);
    for (const Ref<kit::View>& other : others)
        view_->AddSubview(other.Get());
    foundation::ConsoleDebugLog("%s (%d) %s", "PenolithViewController.cpp", __LINE__, "-[PenolithViewController viewDidLoad]");
    penolithView_->SetFrame(view_->Bounds());
    penolithView_->SetAutoresizingMask(kit::ViewWidthSizable | kit::ViewHeightSizable);
}

void PenolithViewController::prepareNewPastelArrow()
{
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    long long shown = defaults->IntegerForKey(PenolithHelpNewPastelKey);
    // Counts loaded windows. The stored values 0, 1 and 2 each prepare an arrow and are raised to
    // 1, 2 and 3; from 3 on none is made. The count goes up here, not when the arrow is shown, so
    // a window closed early uses up a turn.
    if (shown > NewPastelArrowLimit)
        return;
    defaults->SetIntegerForKey(shown + 1, PenolithHelpNewPastelKey);
    defaults->Synchronize();
    kit::Rect buttonFrame{};
    for (const Ref<kit::View>& subview : toolColumn_->Subviews()) {
        if (kit::Button* button = foundation::As<kit::Button>(subview.Get()); button && button->Tag() == PastelButtonTag) {
            buttonFrame = button->Frame();
            break;
        }
    }
    newPastelView_ = PenolithArrowView::arrowViewWithText("NEW!");
    if (!newPastelView_)
        return;
    toolColumn_->AddSubview(newPastelView_.Get());
    // Five points right of the button and at half its height. For a button 40 wide at x = 0 that
    // is x = 45, outside the 40 point column, which therefore must not clip its subviews.
    newPastelView_->SetFrameOrigin(
        kit::PointMake(buttonFrame.origin.x + buttonFrame.size.width + 5,
                       buttonFrame.origin.y + buttonFrame.size.height / 2));
    // Invisible until showNewPastelTool.
    newPastelView_->SetHidden(true);
}

void PenolithViewController::ViewWillAppear()
{
    // From here on the canvas and draw hooks answer for this window.
    CurrentController() = this;
    if (hooks_.setViewControllerIsPresent)
        hooks_.setViewControllerIsPresent(true);
    // The window that appears last receives the wrapper's refreshes; an earlier window takes them
    // back when it appears again.
    if (wrapperCanvas)
        wrapper_->setViewToRefresh(wrapperCanvas.get());
    if (penolithView_ && penolithView_->selectDefaultTool())
        penolithView_->SetNeedsDisplay(true);
    if (hooks_.setPenolithView)
        hooks_.setPenolithView(penolithView_);
    // The document is known only once a window controller holds this one, which is why it is not
    // taken in ViewDidLoad.
    if (kit::WindowController* windowController = GetWindowController()) {
        if (kit::Document* document = windowController->GetDocument())
            SetRepresentedObject(document);
    }
    if (kit::Window* window = view_->GetWindow()) {
        Ref<kit::Screen> screen = window->GetScreen();
        window->SetFrame(screen ? screen->VisibleFrame() : kit::Rect{});
    }
    if (hooks_.activateIgnoringOtherApps)
        hooks_.activateIgnoringOtherApps();
    // Palettes stay out of sight while the window comes up, and togglePaletteAction does nothing
    // until showPalettes sets this flag again.
    canToggle_ = false;
    toolsPaletteController_->setVisible(false);
    // Remembers whether the palettes were wanted before the hook below hides them. Asked
    // afterwards, the answer could reflect that hiding, and showPalettes would have nothing to
    // bring back.
    needsPalettesVisible = hooks_.arePalettesVisible && hooks_.arePalettesVisible();
    if (hooks_.showPalettes)
        hooks_.showPalettes(false);
}

void PenolithViewController::ViewDidAppear()
{
    sendStickerHandle();
    if (penolithView_)
        penolithView_->selectDefaultTool();
    // Without the hook the document counts as an existing one and takes the loading branch.
    const bool newDocument = hooks_.isNewDocument && hooks_.isNewDocument();
    if (penolithView_) {
        // A new document gets the canvas size the user chose and announces its colours. An
        // existing one shows and draws the canvas, then loads its pictures. Only after either
        // branch is the zoom set.
        if (newDocument) {
            if (hooks_.documentUserSelectedSize)
                penolithView_->setConfiguredDrawableSize(hooks_.documentUserSelectedSize());
            penolithView_->SetHidden(false);
            if (hooks_.notifyColorsCreation)
                hooks_.notifyColorsCreation();
        } else {
            penolithView_->SetHidden(false);
            penolithView_->DisplayIfNeeded();
            if (hooks_.loadDocumentImages)
                hooks_.loadDocumentImages();
        }
        penolithView_->zoom100Percent();
        // The canvas takes the keys from the start (Option picks a colour,
        // Return and Escape settle a pasted sticker), not only after its
        // first click.
        if (kit::Window* window = penolithView_->GetWindow())
            window->MakeFirstResponder(penolithView_);
    }
    // Goes through the same method as a press on the palette, so the first tool is chosen just as
    // later ones are.
    selectToolFromPalette(defaultToolButton_);
    clampLayerIndex();
    long launches = launchCount();
    // Compares for equality, so the banner comes at counts 4 and 8 and not at those between or
    // after. A new version starts again at 1 and so offers it again.
    if (launches == FirstReviewLaunch || launches == SecondReviewLaunch)
        kit::RunLoop_PerformAfterDelay(this, "showRateThisApp", nullptr, ReviewBannerDelay);
    // The delayed messages are sent by name and are withdrawn in ViewDidDisappear if the window
    // goes before they are due.
    kit::RunLoop_PerformAfterDelay(this, "showPalettes", nullptr, PalettesDelay);
}

void PenolithViewController::sendStickerHandle()
{
    Ref<kit::Image> handle = PenolithImageResource_Named(StickerHandleImage);
    // A missing picture and one that cannot be encoded both end as null here and share the branch
    // below: a line in the log, and the engine is not called.
    Ref<foundation::Data> png = handle ? handle->EncodedData("png") : nullptr;
    if (!png) {
        foundation::ConsoleLog("%s : no sticker handle picture \"%s\"", "-[PenolithViewController viewDidAppear]",
                               StickerHandleImage);
        return;
    }
    kit::Size size = handle->GetSize();
    PESetStickerHandleAsset(png.Get(), static_cast<float>(size.width), static_cast<float>(size.height));
}

// Brings the current layer back into range after the document is set up: with 3 layers the last
// index is 2, so an index of 5 becomes 2, while 1 stays 1.
void PenolithViewController::clampLayerIndex()
{
    uint64_t index = wrapper_->currentLayerIndex();
    // Unsigned, as the index is: with no layer at all the bound wraps and
    // nothing is clamped.
    const uint64_t last = wrapper_->numberOfLayers() - 1;
    if (index > last)
        index = last;
    // An index that needed no change is still passed straight to the engine, so the engine is told
    // the layer in either case. A corrected one goes through the wrapper, whose own index has to
    // change too.
    if (index == wrapper_->currentLayerIndex())
        PESetLayerIndex(static_cast<long>(index));
    else
        wrapper_->setCurrentLayerIndex(index);
}

void PenolithViewController::ViewDidDisappear()
{
    // The palettes and the banner are not offered to a window that went.
    kit::RunLoop_CancelPreviousPerformRequests(this);
    // When another window has already appeared, it is the current one and keeps the place.
    if (CurrentController() == this)
        CurrentController() = nullptr;
    if (hooks_.setViewControllerIsPresent)
        hooks_.setViewControllerIsPresent(false);
}

void PenolithViewController::windowDidChangeScreen()
{
    // The redraw and the fit need a canvas that stands in a window. The palettes are placed on the
    // new screen in any case.
    if (penolithView_ && penolithView_->GetWindow()) {
        penolithView_->performDrawRect();
        penolithView_->zoomToFit();
        penolithView_->SetNeedsDisplay(true);
    }
    if (hooks_.addPalettesInCurrentScreen)
        hooks_.addPalettesInCurrentScreen();
}

// Becoming key and resigning key both set mode 0, so a mode chosen while the window was key is not
// carried over to the next time.
void PenolithViewController::windowDidBecomeKey()
{
    if (penolithView_)
        penolithView_->setMode(0);
}

void PenolithViewController::windowDidResignKey()
{
    if (penolithView_)
        penolithView_->setMode(0);
}

// Made at the first request and kept; null as long as there is no canvas to edit on, so callers
// must test it. Its hooks capture this controller, which owns it and resets it in the destructor.
PenolithTextEditorPresenter* PenolithViewController::textEditorPresenter()
{
    if (!textEditorPresenter_ && penolithView_) {
        // Asked at each opening, so that hooks filled after the presenter
        // was made (the document's) are followed.
        PenolithTextEditorPresenterHooks presenterHooks;
        presenterHooks.textColor = [this] { return textEditorColor(); };
        presenterHooks.selectedFont = [this] { return textEditorFont(); };
        textEditorPresenter_ = std::make_unique<PenolithTextEditorPresenter>(penolithView_, presenterHooks);
    }
    return textEditorPresenter_.get();
}

// Searches the list that ViewDidLoad fills, so before then, as for an unknown name, the answer is
// null.
PenolithPaletteToolButton* PenolithViewController::paletteButtonWithName(const std::string& name) const
{
    for (const Ref<PenolithPaletteToolButton>& button : paletteToolButtons_) {
        if (button->toolName() == name)
            return button.Get();
    }
    return nullptr;
}

// --- Canvas delegate ----------------------------------------------------------

bool PenolithViewController::isDocumentSetup()
{
    // A new document is set up from the start. Any other is so once the hook says it has been
    // loaded, and without hooks the answer is no.
    if (hooks_.isNewDocument && hooks_.isNewDocument())
        return true;
    return hooks_.isLoaded && hooks_.isLoaded();
}

void PenolithViewController::engineReady()
{
    wrapper_->setReady(true);
    // Paper is set only for a new document, and only if a paper name was chosen. A missing colour
    // becomes white. An existing document skips this step.
    if (hooks_.isNewDocument && hooks_.isNewDocument() && hooks_.documentUserSelectedPaperName) {
        if (std::optional<std::string> paper = hooks_.documentUserSelectedPaperName()) {
            std::optional<kit::Color> color =
                hooks_.documentUserSelectedPaperColor ? hooks_.documentUserSelectedPaperColor() : std::nullopt;
            wrapper_->setPaper(*paper, nullptr, color.value_or(kit::Color_MakeWhite(1.0)));
        }
    }
    if (hooks_.refreshLayerPaletteThumbnails)
        hooks_.refreshLayerPaletteThumbnails();
    if (hooks_.selectFirstLayer)
        hooks_.selectFirstLayer();
}

// The method name serves only the log line, as does the answer of the hook; without the hook the
// document is logged as not edited.
void PenolithViewController::markDocumentChanged(const char* method)
{
    bool edited = hooks_.updateCurrentDocumentChangeCount && hooks_.updateCurrentDocumentChangeCount(PenolithChangeDone);
    foundation::ConsoleDebugLog("%s : currentDoc.documentEdited = %d", method, edited ? 1 : 0);
}

void PenolithViewController::layerWasEdited()
{
    markDocumentChanged("-[PenolithViewController layerWasEdited]");
    // The hook reports whether it refreshed the layer's thumbnail. If it did not, or there is no
    // hook, the canvas is told to draw here instead.
    bool refreshed = hooks_.refreshThumbnailForCurrentLayer && hooks_.refreshThumbnailForCurrentLayer();
    if (!refreshed && penolithView_)
        penolithView_->performDrawRect();
}

void PenolithViewController::documentWasEdited()
{
    markDocumentChanged("-[PenolithViewController documentWasEdited]");
    // An edit of the document as a whole can touch several layers, so the palette's thumbnails are
    // refreshed together, not just the current layer's as in layerWasEdited.
    if (hooks_.refreshLayerPaletteThumbnails)
        hooks_.refreshLayerPaletteThumbnails();
}

void PenolithViewController::dryWasEnabled()
{
    if (hooks_.setWet)
        hooks_.setWet(true);
}

void PenolithViewController::dryWasDisabled()
{
    if (hooks_.setWet)
        hooks_.setWet(false);
}

kit::Rect PenolithViewController::cursorRect()
{
    // The tool palette keeps the arrow cursor over the canvas.
    if (!penolithView_)
        return kit::Rect{};
    // Converted at each call, so the rectangle follows the palette as it slides in and out.
    return penolithView_->ConvertRectFromView(toolPalette_->Bounds(), toolPalette_.Get());
}

void PenolithViewController::togglePalette() { togglePaletteAction(); }

// --- Draw handler and marquee delegates ---------------------------------------

bool PenolithViewController::canDrawOnLayer()
{
    // Asked before a stroke: a hidden layer refuses it and says why. With the empty suppression
    // title, PenolithViewController_RunAlert shows no check box and leaves the flag false.
    if (!wrapper_->isLayerHiddenAtIndex(wrapper_->currentLayerIndex()))
        return true;
    bool suppressed = false;
    runAlert(localized("The destination layer is hidden."), {localized("OK")}, std::string(), &suppressed);
    return false;
}

void PenolithViewController::drawingDidBeginAt(kit::Point)
{
    if (hooks_.displayCurrentColor)
        hooks_.displayCurrentColor();
    // Closes the picker only if the hooks can both tell that it is on screen and close it.
    if (hooks_.closeFillPatternPicker && hooks_.isFillPatternPickerOnScreen && hooks_.isFillPatternPickerOnScreen())
        hooks_.closeFillPatternPicker();
}

void PenolithViewController::drawingDidUpdateAt(kit::Point) {}
void PenolithViewController::drawingDidEndAt(kit::Point) {}

// A click that drew no rectangle zooms one step about the clicked point, outwards with Option
// held. The answer is false when there is no canvas or event, or when the zoom has reached its
// end.
bool PenolithViewController::marqueeCancelledWithEvent(kit::Event* event)
{
    if (!penolithView_ || !event)
        return false;
    kit::Point point = penolithView_->ConvertPointFromView(event->LocationInWindow(), nullptr);
    kit::Point backing = penolithView_->ConvertPointToBacking(point);
    // Before the zoom test, so that the menu's marquee is over also when the zoom is refused.
    stopZoomMarqueeMode();
    const bool zoomOut = (event->ModifierFlags() & kit::EventModifierFlagOption) != 0;
    if (zoomOut ? !penolithView_->canZoomOut() : !penolithView_->canZoomIn())
        return false;
    // The factors undo each other, 1.25 × 0.8 = 1, so a step in and a step out restore the scale.
    // The point's y is turned to count from the top: at a backing height of 1000, y = 0 becomes
    // 999 and 999 becomes 0.
    penolithView_->zoomAtScale(zoomOut ? 0.8 : 1.25,
                               kit::PointMake(backing.x, penolithView_->backingSize().height - 1 - backing.y));
    return true;
}

bool PenolithViewController::marqueeRectDrawn(kit::Rect rect)
{
    stopZoomMarqueeMode();
    if (penolithView_)
        penolithView_->zoomOnRect(rect);
    return true;
}

// --- Zoom and view commands ------------------------------------------------------

namespace {

// The answers of the questions sent by name: shared, never freed.
foundation::Object* BooleanAnswer(bool value)
{
    // Detach gives up the reference without releasing the number, so both answers last as long as
    // the process and a caller has nothing to free.
    static foundation::Number* const yes = foundation::Number::MakeBool(true).Detach();
    static foundation::Number* const no = foundation::Number::MakeBool(false).Detach();
    return value ? yes : no;
}

} // namespace

foundation::Object* PenolithViewController::answerBrushColorBlending(foundation::Object*)
{
    return BooleanAnswer(brushColorBlending_);
}
foundation::Object* PenolithViewController::answerCanZoomIn(foundation::Object*) { return BooleanAnswer(canZoomIn()); }
foundation::Object* PenolithViewController::answerCanCopy(foundation::Object*) { return BooleanAnswer(canCopy()); }
foundation::Object* PenolithViewController::answerCanCut(foundation::Object*) { return BooleanAnswer(canCut()); }
foundation::Object* PenolithViewController::answerCanZoomOut(foundation::Object*) { return BooleanAnswer(canZoomOut()); }
foundation::Object* PenolithViewController::answerHasPreviousToolSelected(foundation::Object*)
{
    return BooleanAnswer(hasPreviousToolSelected());
}

// Without a canvas the answer is no, here and in canZoomOut, and the zoom commands below do
// nothing.
bool PenolithViewController::canZoomIn() const { return penolithView_ && penolithView_->canZoomIn(); }
bool PenolithViewController::canZoomOut() const { return penolithView_ && penolithView_->canZoomOut(); }

void PenolithViewController::zoomIn()
{
    if (penolithView_)
        penolithView_->zoomIn();
}

void PenolithViewController::zoomOut()
{
    if (penolithView_)
        penolithView_->zoomOut();
}

void PenolithViewController::zoom100Percent()
{
    if (penolithView_)
        penolithView_->zoom100Percent();
}

void PenolithViewController::zoomToFit()
{
    if (penolithView_)
        penolithView_->zoomToFit();
}

void PenolithViewController::resetDrawFrame()
{
    if (penolithView_)
        penolithView_->resetDrawFrame();
}

// Sends the same mode at each call and keeps no state of its own about being on or off.
void PenolithViewController::toggleMoveMode()
{
    if (penolithView_)
        penolithView_->setMode(PenolithViewModeMove);
}

void PenolithViewController::needDocViewRefresh()
{
    if (penolithView_)
        penolithView_->SetNeedsDisplay(true);
}

void PenolithViewController::startZoomMarqueeMode()
{
    // The marquee takes no clicks of its own: the zoom handler feeds it the
    // canvas's next press, drag and release. The view stays hidden until a
    // drag makes a rectangle, so a plain click zooms in by one step.
    if (!penolithView_ || !zoomMarqueeView_)
        return;
    penolithView_->setMode(PenolithViewModeZoom);
    // Reads the mode back instead of assuming that the canvas took it. The flag tells
    // stopZoomMarqueeMode that the mode came from the menu and ends with one gesture.
    zoomMarqueeFromMenu_ = penolithView_->mode() == PenolithViewModeZoom;
}

void PenolithViewController::stopZoomMarqueeMode()
{
    if (zoomMarqueeView_)
        zoomMarqueeView_->SetHidden(true);
    // Zoom mode entered in another way is not ended here; only the rectangle is hidden.
    if (!zoomMarqueeFromMenu_)
        return;
    // One gesture for the menu's marquee: then the pen draws again. The
    // zoom handler that reports the gesture is still running, so the mode
    // changes on the next pass.
    zoomMarqueeFromMenu_ = false;
    // A weak token, since the window may close before the queued block runs. The block then finds
    // no token, or null in it, and does nothing.
    std::weak_ptr<PenolithViewController*> token = lifeToken;
    kit::MainQueue_Async([token] {
        std::shared_ptr<PenolithViewController*> alive = token.lock();
        PenolithViewController* self = alive ? *alive : nullptr;
        // Asked again on the later pass: if another mode was chosen in between, that choice is
        // kept.
        if (self && self->penolithView_ && self->penolithView_->mode() == PenolithViewModeZoom)
            self->penolithView_->setMode(PenolithViewModeDraw);
    });
}

// --- Palettes, help, launches, the arrow and the banner -------------------------

void PenolithViewController::togglePaletteAction()
{
    // Closed from ViewWillAppear until showPalettes has run, so a toggle cannot reverse palettes
    // that are still waiting to be shown.
    if (!canToggle_)
        return;
    toolsPaletteController_->togglePalette();
    if (hooks_.togglePalettes)
        hooks_.togglePalettes();
    if (hooks_.setTogglePalettesMenuItemTitle) {
        // Asked after the toggle, because the title names what the next choice will do: visible
        // palettes give "Hide palettes".
        bool visible = hooks_.arePalettesVisible && hooks_.arePalettesVisible();
        hooks_.setTogglePalettesMenuItemTitle(localized(visible ? "Hide palettes" : "Show palettes"));
    }
}

void PenolithViewController::resetPalettes()
{
    if (hooks_.resetPalettes)
        hooks_.resetPalettes();
    // Also brings the palettes back if they were hidden. A missing hook counts as hidden, and
    // togglePaletteAction still refuses while toggling is closed.
    if (!(hooks_.arePalettesVisible && hooks_.arePalettesVisible()))
        togglePalette();
}

void PenolithViewController::help()
{
    if (hooks_.showHelp)
        hooks_.showHelp("help", 0, nullptr, true);
}

// Arrives half a second after ViewDidAppear and restores what ViewWillAppear remembered. The tool
// palette is toggled only if it is wanted and not already visible, as a toggle would otherwise
// hide it.
void PenolithViewController::showPalettes()
{
    if (needsPalettesVisible && !toolsPaletteController_->isVisible()) {
        toolsPaletteController_->togglePalette();
        showNewPastelTool();
    }
    if (hooks_.showPalettes)
        hooks_.showPalettes(needsPalettesVisible);
    // Set only after the palettes have their first state; from now on the user's toggles count.
    canToggle_ = true;
    if (hooks_.showHelp)
        hooks_.showHelp("help", 0, nullptr, false);
}

void PenolithViewController::performShowPalettes(foundation::Object*) { showPalettes(); }
void PenolithViewController::performShowRateThisApp(foundation::Object*) { showRateThisApp(); }

// Runs once for each view loaded, so a second document window in the same run raises the count as
// well. Under the stored version a count of 3 becomes 4; under another version, or with none
// stored, it becomes 1 and the version is stored with it.
void PenolithViewController::computeLaunchCount()
{
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    const std::string version = hooks_.bundleShortVersionString ? hooks_.bundleShortVersionString() : std::string();
    Ref<foundation::String> counted = defaults->StringForKey(PenolithLaunchAppVersionKey);
    if (counted && counted->IsEqualToString(version)) {
        defaults->SetIntegerForKey(defaults->IntegerForKey(PenolithLaunchCountKey) + 1, PenolithLaunchCountKey);
    } else {
        defaults->SetIntegerForKey(1, PenolithLaunchCountKey);
        defaults->SetObjectForKey(foundation::String::Make(version).Get(), PenolithLaunchAppVersionKey);
    }
    defaults->Synchronize();
}

long PenolithViewController::launchCount() const
{
    return static_cast<long>(foundation::UserDefaults::Standard()->IntegerForKey(PenolithLaunchCountKey));
}

// Does nothing if prepareNewPastelArrow made no arrow. Otherwise the arrow appears 1 s after this
// call and goes 10.25 s later, 11.25 s in all.
void PenolithViewController::showNewPastelTool()
{
    if (!newPastelView_)
        return;
    // The blocks share the token instead of holding the controller, so they do not keep a closed
    // window alive; the destructor puts null into it.
    std::shared_ptr<PenolithViewController*> token = lifeToken;
    kit::MainQueue_After(ArrowShowDelay, [token]() {
        PenolithViewController* self = *token;
        // The arrow is looked up anew, since it may have been removed during the wait.
        PenolithArrowView* arrow = self ? self->newPastelView_.Get() : nullptr;
        if (!arrow)
            return;
        arrow->SetHidden(false);
        // Hidden ten seconds after its fade-in would have ended.
        kit::MainQueue_After(ArrowFadeTime + ArrowShownTime, [token]() {
            if (PenolithViewController* later = *token)
                later->hideNewPastelTool();
        });
    });
}

void PenolithViewController::hideNewPastelTool()
{
    if (!newPastelView_)
        return;
    // Moved out of the member first, which makes a second call return at once. The local reference
    // keeps the view until it has left the column.
    Ref<PenolithArrowView> arrow = std::move(newPastelView_);
    arrow->SetHidden(true);
    arrow->RemoveFromSuperview();
}

void PenolithViewController::showRateThisApp()
{
    rateThisAppShown = true;
    // The banner must be in its shown place before the next lines convert its bounds, or the
    // cursor rectangle would lie above the window's edge.
    rateThisAppTopConstraint_->setConstant(ReviewBannerShownConstant);
    if (penolithView_) {
        // Kept in a member because removal must name the same rectangle that was added; converted
        // again later, after a resize, it could differ.
        rateThisAppCursorRect = penolithView_->ConvertRectFromView(rateThisAppView_->Bounds(), rateThisAppView_.Get());
        penolithView_->AddCursorRect(rateThisAppCursorRect, kit::Cursor::Arrow());
    }
}

void PenolithViewController::hideRateThisApp()
{
    // Only a shown banner has added a cursor rectangle, so hiding one that never appeared, or
    // hiding twice, removes none.
    if (penolithView_ && rateThisAppShown)
        penolithView_->RemoveCursorRect(rateThisAppCursorRect, kit::Cursor::Arrow());
    rateThisAppShown = false;
    rateThisAppTopConstraint_->setConstant(ReviewBannerHiddenConstant);
}

void PenolithViewController::clickRateThisApp()
{
    // Without the hook the link is empty and nothing is opened; the banner goes away in any case.
    const std::string link = hooks_.appStoreDeepLink ? hooks_.appStoreDeepLink() : std::string();
    // Only something that reads as an address is handed on.
    if (!link.empty() && link.find("://") != std::string::npos && hooks_.openURL)
        hooks_.openURL(link + ReviewQuery);
    hideRateThisApp();
}

// Runs the dialog until it is answered and returns the zero-based place of the pressed button in
// the list, or -1 if no alert could be made or the answer matches none of the buttons.
long PenolithViewController_RunAlert(const std::string& message, const std::vector<std::string>& buttons,
                                     const std::string& suppressionTitle, bool* suppressed)
{
    // Set before anything can return, so the caller's flag has a value on each path.
    if (suppressed)
        *suppressed = false;
    Ref<kit::Alert> alert = kit::Alert::Make();
    if (!alert)
        return -1;
    alert->SetMessageText(message);
    alert->SetAlertStyle(kit::AlertStyle::Warning);
    for (const std::string& title : buttons)
        alert->AddButtonWithTitle(title);
    if (!suppressionTitle.empty()) {
        alert->SetShowsSuppressionButton(true);
        alert->SetSuppressionButtonTitle(suppressionTitle);
    }
    // The buttons' return codes follow each other from AlertFirstButtonReturn, so the difference
    // is the index: the second button gives 1. With two buttons, a difference of 2 or a negative
    // one is outside the list and becomes -1.
    const long index = alert->RunModal() - kit::AlertFirstButtonReturn;
    if (suppressed && !suppressionTitle.empty())
        *suppressed = alert->SuppressionButtonState();
    return index >= 0 && index < static_cast<long>(buttons.size()) ? index : -1;
}

// A hook takes the place of the dialog entirely and receives the same arguments; its answer must
// follow the same rule, an index or -1.
long PenolithViewController::runAlert(const std::string& message, const std::vector<std::string>& buttons,
                                      const std::string& suppressionTitle, bool* suppressed)
{
    if (hooks_.runAlert)
        return hooks_.runAlert(message, buttons, suppressionTitle, suppressed);
    return PenolithViewController_RunAlert(message, buttons, suppressionTitle, suppressed);
}

// The keys are the English texts themselves, so without a hook the key can be shown as it is.
std::string PenolithViewController::localized(const std::string& key) const
{
    return hooks_.localizedString ? hooks_.localizedString(key) : key;
}
