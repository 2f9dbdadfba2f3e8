/*
 * Runs the layer panel: a floating window with a settings bar on top, a scrolling list of rows and
 * a bar with the add and close buttons. The engine wrapper holds the truth about the layers; row
 * buttons, menu items and shell calls change it or report its changes, and the rows, marker and
 * settings are then updated from it. Row i stands for layer i, with the paper at 0 and at the
 * bottom, so each insertion or removal must keep rows, separators and engine in step. Sizes follow
 * from thumbnailSize_, which is set when the panel is about to appear.
 */
#include "panels/color-layers/PenolithLayerPanelViewController.h"

#include "panels/tools/PenolithPaletteWindowSupport.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithPalettePlacement.h"
#include "canvas/PenolithView.h"
#include "documents/document/PenolithDocument.h"
#include "shell/PenolithShellServices.h"
#include "panels/color-layers/PenolithBlendMode.h"
#include "panels/tools/PenolithPanelImages.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"
#include "foundation/LocalizedString.h"
#include "foundation/String.h"
#include "foundation/UserDefaults.h"
#include "kit/Application.h"
#include "kit/Color.h"
#include "kit/DocumentController.h"
#include "kit/Layer.h"
#include "kit/Storyboard.h"
#include "kit/WindowController.h"

#include <algorithm>
#include <cinttypes>
#include <new>

using foundation::Ref;

namespace {

// The default place: the window's right edge 170 points left of the
// screen's, its top edge 110 points below the screen's.
constexpr double DefaultRightInset = 170.0;
constexpr double DefaultTopInset = 110.0;
// A panel taller than this share of its screen is clipped.
constexpr double MaximumScreenShare = 0.9;
// The panel's top edge stays this far below the screen's top (menu bar).
constexpr double MenuBarHeight = 22.0;
constexpr double CornerRadius = 8.0;
constexpr double SeparatorWhite = 0.8;
// The selection's marker fades out and in again, 0.05 s each way.
constexpr double SelectionFadeDuration = 0.1;
// Presses in the list wait 1/12 s before they go to a row's control.
constexpr double ContentTouchesDelay = 0.08333333333333;
const char* const ToggleAction = "layers:";


std::string Localized(const char* key) { return foundation::LocalizedString(key, ""); }

// Null for a null object as well as for one of another type, so callers test only the result.
PenolithDocument* AsDocument(foundation::Object* object) { return dynamic_cast<PenolithDocument*>(object); }

} // namespace

const foundation::Class* PenolithLayerPanelViewController::StaticClass()
{
    using C = PenolithLayerPanelViewController;
    // Links action names to methods. The menu items carry the same strings, so a name changed here
    // must be changed in makeMenu too, or the item finds no method.
    static const foundation::Class type("PenolithLayerPanelViewController", kit::ViewController::StaticClass(),
                                        {
                                            foundation::Method("addLayer:", &C::addLayer),
                                            foundation::Method("duplicateLayer:", &C::duplicateLayer),
                                            foundation::Method("mergeDown:", &C::mergeDown),
                                            foundation::Method("deleteLayer:", &C::deleteLayer),
                                            foundation::Method("eraseLayer:", &C::eraseLayer),
                                            foundation::Method("hideLayer:", &C::hideLayer),
                                            foundation::Method("toggleAlphaLocked:", &C::toggleAlphaLocked),
                                            foundation::Method("flipHorizontal:", &C::flipHorizontal),
                                            foundation::Method("flipVertical:", &C::flipVertical),
                                            foundation::Method("resizeLayer:", &C::resizeLayer),
                                            foundation::Method("setOpacity:", &C::setOpacity),
                                            foundation::Method("selectLayer:", &C::selectLayer),
                                            foundation::Method("setBlendMode:", &C::setBlendMode),
                                            foundation::Method("chooseBlendModeItem:", &C::chooseBlendModeItem),
                                            foundation::Method("dismiss:", &C::dismiss),
                                            foundation::Method("onLayerRawDataReady:",
                                                               &C::onLayerRawDataReadySelector),
                                            foundation::Method("updateSelection:", &C::updateSelectionSelector),
                                        });
    return &type;
}

// Besides naming the controller in the storyboard, this string is passed to the placement
// functions that store, restore and reset the window's place. They must all get the same one to
// find the same entry.
const char* PenolithLayerPanelViewController::ClassName() { return "PenolithLayerPanelViewController"; }
const char* PenolithLayerPanelViewController::WindowControllerIdentifier() { return "Layer Panel Window Controller"; }

PenolithLayerPanelViewController::PenolithLayerPanelViewController(PenolithLayerPanelServices services)
    : services(std::move(services))
{
}

// Built in two steps, since the hooks need the address of the finished panel. They capture a plain
// pointer: a counted one would make the panel and its menu states keep each other alive.
Ref<PenolithLayerPanelViewController> PenolithLayerPanelViewController::make(PenolithLayerPanelServices services)
{
    Ref<PenolithLayerPanelViewController> panel = Ref<PenolithLayerPanelViewController>::Adopt(
        new (std::nothrow) PenolithLayerPanelViewController(std::move(services)));
    if (!panel)
        return nullptr;
    PenolithLayerPanelViewController* self = panel.Get();
    PenolithBlendModeMenuHooks hooks;
    // The hooks borrow the panel, which owns the states.
    hooks.isPanelVisible = [self] { return self->isLoadedAndVisible(); };
    hooks.showBlendModeOnRow = [self](uint64_t index, int32_t mode) { self->showBlendModeOnRow(index, mode); };
    // Finds the menu item by the property name stored as its represented object and sets its check
    // mark: any value but 0 is on. Before makeMenu has run the list is empty and nothing happens.
    hooks.observeState = [self](const std::string& property, long value) {
        for (const Ref<kit::MenuItem>& item : self->blendModeItems) {
            auto* name = foundation::As<foundation::String>(item->RepresentedObject());
            if (name && name->View() == property)
                item->SetState(value != 0 ? kit::ControlState::On : kit::ControlState::Off);
        }
    };
    panel->menuStates = PenolithBlendModeMenuStates::make(panel->wrapper(), std::move(hooks));
    // A panel without menu states is not handed out, which is why setBlendMode and the menu
    // methods use menuStates without a test.
    if (!panel->menuStates)
        return nullptr;
    return panel;
}

// The block keeps its own copy of the services and makes a new panel and window at each call. The
// window starts at the size of a panel without rows, just the two bars; adjustPanelSize gives it
// its real size when the panel appears.
void PenolithLayerPanelViewController::registerStoryboard(PenolithLayerPanelServices services)
{
    kit::Storyboard::RegisterWindowController(
        ClassName(), WindowControllerIdentifier(), [services]() -> Ref<kit::WindowController> {
            Ref<PenolithLayerPanelViewController> panel = make(services);
            Ref<kit::Window> window = foundation::AdoptRef(new (std::nothrow) kit::Window(
                kit::RectMake(0, 0, MinimumRowWidth, BarsHeight),
                kit::WindowStyleBorderless | kit::WindowStyleNonactivatingPanel, true));
            if (!panel || !window)
                return nullptr;
            Ref<kit::WindowController> controller =
                foundation::AdoptRef(new (std::nothrow) kit::WindowController(window.Get()));
            if (controller)
                controller->SetContentViewController(panel.Get());
            return controller;
        });
}

// Cuts whatever still points here without owning the panel: the appearance observer, the timers
// and the bars' delegate pointers. The bars are counted objects and may outlive the panel if
// something else holds them.
PenolithLayerPanelViewController::~PenolithLayerPanelViewController()
{
    observeAppearance(false);
    for (const Ref<kit::Timer>& timer : pendingTimers)
        timer->Invalidate();
    if (selectionTimer_)
        selectionTimer_->Invalidate();
    if (selectionWindow_)
        selectionWindow_->OrderOut();
    if (settingsBar_)
        settingsBar_->setDelegate(nullptr);
    if (plusBar_)
        plusBar_->setDelegate(nullptr);
}

// --- Links ---------------------------------------------------------------------

PenolithEngineWrapper* PenolithLayerPanelViewController::wrapper() const
{
    // Three sources in order: the service, the represented document, the shared instance. A
    // service that returns null falls through to the next source. Methods ask again at each use
    // instead of keeping the pointer, so they follow a change of document.
    if (services.engineWrapper)
        if (PenolithEngineWrapper* wrapper = services.engineWrapper())
            return wrapper;
    if (PenolithDocument* document = AsDocument(RepresentedObject()))
        if (document->engineWrapper())
            return document->engineWrapper();
    return PenolithEngineWrapper::sharedInstance();
}

kit::Window* PenolithLayerPanelViewController::paletteWindow() const
{
    if (kit::WindowController* controller = GetWindowController())
        if (kit::Window* window = controller->GetWindow())
            return window;
    // The view is asked for its window only once it is loaded, so that a mere query does not cause
    // loading. The cast is needed because GetView is not const.
    return IsViewLoaded() ? const_cast<PenolithLayerPanelViewController*>(this)->GetView()->GetWindow() : nullptr;
}

kit::Window* PenolithLayerPanelViewController::canvasWindow() const
{
    // Unlike in wrapper(), a service that is set has the last word: its null is returned and the
    // document is not tried.
    if (services.canvasWindow)
        return services.canvasWindow();
    PenolithDocument* document = AsDocument(RepresentedObject());
    PenolithView* canvas = document ? document->penolithView() : nullptr;
    return canvas ? canvas->GetWindow() : nullptr;
}

double PenolithLayerPanelViewController::mainScreenScale() const
{
    if (services.mainScreenScale)
        return services.mainScreenScale();
    Ref<kit::Screen> screen = kit::Screen::Main();
    return screen ? screen->BackingScaleFactor() : 1.0;
}

bool PenolithLayerPanelViewController::isLoadedAndVisible() const
{
    // The gate for updates that matter only on screen. An unloaded view counts as not visible, and
    // no window is looked up for it.
    kit::Window* window = IsViewLoaded() ? paletteWindow() : nullptr;
    return window && window->IsVisible();
}

// Valid indexes run from 0 to count - 1: with 3 layers, 2 passes and 3 is logged and refused.
// `method` serves only as the start of the log line. The paper, index 0, passes, so actions that
// must spare it test for 0 themselves.
bool PenolithLayerPanelViewController::checkLayer(const char* method, uint64_t index) const
{
    uint64_t count = wrapper()->numberOfLayers();
    if (index < count)
        return true;
    foundation::ConsoleLog("%s : layer index out of bounds : %" PRIu64 " - %" PRIu64 " layers", method, index, count);
    return false;
}

void PenolithLayerPanelViewController::runAfter(double seconds, std::function<void()> block)
{
    // The timer's block holds the panel, so the panel lives at least until the timer fires or is
    // invalidated. Without this a panel closed during the fade would leave `block` with a dangling
    // pointer.
    Ref<PenolithLayerPanelViewController> self = foundation::RetainRef(this);
    Ref<kit::Timer> timer = kit::Timer::Schedule(seconds, false, [self, block](kit::Timer* fired) {
        auto& timers = self->pendingTimers;
        // The fired timer leaves the list before `block` runs, so the list holds only waiting
        // timers and `block` may itself call runAfter.
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [fired](const Ref<kit::Timer>& t) { return t.Get() == fired; }),
                     timers.end());
        block();
    });
    if (timer)
        pendingTimers.push_back(timer);
}

// --- View ----------------------------------------------------------------------

void PenolithLayerPanelViewController::LoadView()
{
    // The controls are made first and tested together. If one is missing the method returns before
    // SetView, with nothing wired or added. The frames here fit the smallest width; layoutBars
    // sets them again for the real one, apart from the close button, which keeps its place at the
    // left.
    const double width = MinimumRowWidth;
    Ref<kit::View> root = foundation::AdoptRef(new (std::nothrow) kit::View(kit::RectMake(0, 0, width, BarsHeight)));
    settingsBar_ = PenolithDraggableView::make(kit::RectMake(0, BarHeight, width, BarHeight));
    plusBar_ = PenolithDraggableView::make(kit::RectMake(0, 0, width, BarHeight));
    scrollView_ = PenolithScrollView::make(kit::RectMake(0, BarHeight, width, 0));
    opacitySlider_ = kit::Slider::Make(kit::RectMake(4, 10, width - 36, 20));
    blendModeButton_ = kit::Button::Make(kit::RectMake(width - 30, 8, 24, 24));
    addLayerButton_ = kit::Button::Make(kit::RectMake(width - 32, 6, 28, 28));
    closeButton_ = kit::Button::Make(kit::RectMake(4, 8, 24, 24));
    selectedView_ = PenolithLayerPanelSelectedView::make(kit::RectMake(0, 0, MarkerWidth, thumbnailSize_.height));
    if (!root || !settingsBar_ || !plusBar_ || !scrollView_ || !opacitySlider_ || !blendModeButton_ ||
        !addLayerButton_ || !closeButton_ || !selectedView_)
        return;
    settingsBar_->setDelegate(this);
    plusBar_->setDelegate(this);
    opacitySlider_->SetMinValue(0.0);
    opacitySlider_->SetMaxValue(100.0);
    opacitySlider_->SetContinuous(true);
    // The blocks borrow this controller, which owns the controls. The
    // slider stands for its binding (the live value) and its action (the
    // commit at mouse-up), in that order.
    opacitySlider_->SetAction([this](kit::Control* sender) {
        setLayerOpacity(opacitySlider_->DoubleValue());
        setOpacity(sender);
    });
    blendModeButton_->SetBordered(false);
    if (kit::Image* image = PenolithPanelImages_Named(PenolithBlendMode_RowImageName(0)))
        blendModeButton_->SetImage(image);
    blendModeButton_->SetAction([this](kit::Button* sender) { showBlendModeMenu(sender); });
    addLayerButton_->SetBordered(false);
    addLayerButton_->SetTitle("+");
    addLayerButton_->SetAction([this](kit::Button* sender) { addLayer(sender); });
    closeButton_->SetBordered(false);
    closeButton_->SetTitle("\xC3\x97");
    closeButton_->SetAction([this](kit::Button* sender) { dismiss(sender); });
    settingsBar_->AddSubview(opacitySlider_.Get());
    settingsBar_->AddSubview(blendModeButton_.Get());
    plusBar_->AddSubview(closeButton_.Get());
    plusBar_->AddSubview(addLayerButton_.Get());
    root->AddSubview(scrollView_.Get());
    root->AddSubview(settingsBar_.Get());
    root->AddSubview(plusBar_.Get());
    // Layers are asked for here because ViewWillAppear rounds the corners and clears the
    // backgrounds through GetLayer, and skips any view that has none.
    root->SetWantsLayer(true);
    settingsBar_->SetWantsLayer(true);
    plusBar_->SetWantsLayer(true);
    makeMenu();
    SetView(root.Get());
}

void PenolithLayerPanelViewController::ViewDidLoad()
{
    // The lists must start empty: addLayerOnTop takes their size as the index of the next row and
    // makes the paper's row only at size 0.
    thumbnails_.clear();
    separators_.clear();
    if (scrollView_)
        scrollView_->setContentTouchesDelay(ContentTouchesDelay);
    updateEngine_ = true;
    // The flag may have been set before the slider existed, so it is applied again now that there
    // is one.
    setCanEditSettings(canEditSettings_);
}

void PenolithLayerPanelViewController::makeMenu()
{
    rightClickMenu_ = kit::Menu::Make("Layer");
    if (!rightClickMenu_)
        return;
    // The kit is not to enable and disable items by itself; which layers an action accepts is
    // tested in the action methods.
    rightClickMenu_->SetAutoenablesItems(false);
    auto add = [this](const char* title, const char* action) -> kit::MenuItem* {
        kit::MenuItem* item = rightClickMenu_->AddItemWithTitle(Localized(title), action);
        if (item)
            item->SetTarget(this);
        return item;
    };
    add("Duplicate", "duplicateLayer:");
    add("Merge Down", "mergeDown:");
    add("Delete", "deleteLayer:");
    add("Erase", "eraseLayer:");
    // These two are kept because their titles change with the layer: Hide or Show, Lock or Unlock.
    // Either may be null, which the methods that set the titles test for.
    hideLayerMenuItem_ = foundation::RetainRef(add("Hide", "hideLayer:"));
    alphaLockMenuItem_ = foundation::RetainRef(add("Lock transparency", "toggleAlphaLocked:"));
    add("Flip Horizontal", "flipHorizontal:");
    add("Flip Vertical", "flipVertical:");
    add("Transform", "resizeLayer:");
    if (Ref<kit::MenuItem> separator = kit::MenuItem::SeparatorItem())
        rightClickMenu_->AddItem(separator.Get());

    // The four common modes, Lighten and Darken, then the extra item whose
    // submenu holds the other modes.
    auto modeItem = [this](kit::Menu* menu, const PenolithBlendModeEntry& entry) {
        kit::MenuItem* item = menu->AddItemWithTitle(Localized(entry.name), "chooseBlendModeItem:");
        if (!item)
            return;
        item->SetTarget(this);
        // The property name is the item's identity: chooseBlendModeItem reads it to know what to
        // flip, and the observeState hook compares it to know which item to check.
        item->SetRepresentedObject(foundation::String::Make(entry.menuStateProperty).Get());
        blendModeItems.push_back(foundation::RetainRef(item));
    };
    // The result of Find is dereferenced without a test, so each number in this list must have an
    // entry in the blend mode table.
    for (int32_t number : {0, 1, 2, 11, 3, 4})
        modeItem(rightClickMenu_.Get(), *PenolithBlendMode_Find(number));
    kit::MenuItem* extra = rightClickMenu_->AddItemWithTitle(Localized("More"), "chooseBlendModeItem:");
    Ref<kit::Menu> extraMenu = kit::Menu::Make("More");
    if (!extra || !extraMenu)
        return;
    // The item that opens the submenu has a property of its own and joins blendModeItems, so it
    // can be checked like a mode.
    extra->SetTarget(this);
    extra->SetRepresentedObject(foundation::String::Make(PenolithBlendModeMenuStates::ExtraProperty).Get());
    blendModeItems.push_back(foundation::RetainRef(extra));
    extraMenu->SetAutoenablesItems(false);
    // Modes 3 and 4 are marked as extra but already stand in the main menu, so they are left out
    // here; otherwise they would appear twice.
    for (const PenolithBlendModeEntry& entry : PenolithBlendMode_All())
        if (entry.extra && entry.number != 3 && entry.number != 4)
            modeItem(extraMenu.Get(), entry);
    extra->SetSubmenu(extraMenu.Get());
}

void PenolithLayerPanelViewController::clearBarBackgrounds()
{
    // Runs when the panel appears and again at each appearance change the observer reports. A bar
    // that is missing or has no layer is skipped.
    for (kit::View* bar : {static_cast<kit::View*>(settingsBar_.Get()), static_cast<kit::View*>(plusBar_.Get())})
        if (kit::Layer* layer = bar ? bar->GetLayer() : nullptr)
            layer->SetBackgroundColor(kit::Color_Clear());
}

void PenolithLayerPanelViewController::observeAppearance(bool observe)
{
    // A token of 0 means that no observer is registered. The old one is removed first, even when
    // observing is asked for again, so two appearances in a row leave one observer and not two.
    if (appearanceToken != 0) {
        kit::Application_RemoveAppearanceObserver(appearanceToken);
        appearanceToken = 0;
    }
    if (observe)
        // Removed before the panel goes (ViewDidDisappear, destructor).
        appearanceToken = kit::Application_AddAppearanceObserver([this] { clearBarBackgrounds(); });
}

void PenolithLayerPanelViewController::ViewWillAppear()
{
    kit::View* root = GetView();
    if (kit::Window* window = paletteWindow()) {
        window->SetFloatingPanel(true);
        window->SetBackgroundColor(kit::Color_Clear());
    }
    if (kit::Layer* layer = root ? root->GetLayer() : nullptr) {
        layer->SetCornerRadius(CornerRadius);
        layer->SetMasksToBounds(true);
        layer->SetBackgroundColor(kit::Color_Clear());
    }
    clearBarBackgrounds();
    observeAppearance(true);
    // The service is preferred, then the represented document. With neither, the size stays 0 x 0
    // and is passed on like that to thumbnailSizeFromDocSize.
    kit::Size size = services.documentSize ? services.documentSize() : kit::Size{};
    if (!services.documentSize)
        if (PenolithDocument* document = AsDocument(RepresentedObject()))
            size = document->documentSize();
    // Comes before anything that lays out rows: the frames of rows, marker and panel are derived
    // from this size.
    thumbnailSize_ = thumbnailSizeFromDocSize(size);
    // The marker first goes to the current layer: a clipped panel scrolls
    // to it.
    if (selectedView_)
        selectedView_->SetFrame(markerFrame(wrapper()->currentLayerIndex()));
    adjustPanelSize(thumbnailSize_);
    // The marker is added to the list only once, on top. Rows created later are inserted below it,
    // and a second appearance finds it already in place.
    if (scrollView_ && selectedView_ && selectedView_->Superview() != scrollView_->contentView())
        scrollView_->contentView()->AddSubviewPositioned(selectedView_.Get(), kit::View::Ordering::Above, nullptr);
    // Comes after adjustPanelSize, because the default place is counted from the window's right
    // and top edges and so needs its final size.
    addPaletteInCurrentScreen();
}

void PenolithLayerPanelViewController::ViewDidDisappear() { observeAppearance(false); }

// --- Geometry ------------------------------------------------------------------

double PenolithLayerPanelViewController::rowWidth() const
{
    // A narrow document is given the minimum width, so that the bars' controls still fit; a wide
    // one makes the whole panel wider.
    return std::max(MinimumRowWidth, thumbnailSize_.width);
}

// y counts upwards, so layer 0 lies at the bottom and higher layers above it. The height is the
// thumbnail's own; what the pitch adds to it is left for the separator.
kit::Rect PenolithLayerPanelViewController::rowFrame(uint64_t index) const
{
    return kit::RectMake(0, static_cast<double>(index) * pitch(), rowWidth(), thumbnailSize_.height);
}

kit::Rect PenolithLayerPanelViewController::markerFrame(uint64_t index) const
{
    return kit::RectMake(0, static_cast<double>(index) * pitch(), MarkerWidth, thumbnailSize_.height);
}

// The separator fills the last point below row index + 1. With rows 144 high and a pitch of 145,
// separator 0 lies at y = 144, between row 0 (0 to 144) and row 1, which starts at 145.
kit::Rect PenolithLayerPanelViewController::separatorFrame(uint64_t index) const
{
    return kit::RectMake(0, static_cast<double>(index + 1) * pitch() - 1.0, rowWidth(), 1.0);
}

void PenolithLayerPanelViewController::layoutBars(kit::Size panel)
{
    double width = panel.width;
    settingsBar_->SetFrame(kit::RectMake(0, panel.height - BarHeight, width, BarHeight));
    plusBar_->SetFrame(kit::RectMake(0, 0, width, BarHeight));
    // The list gets what the two bars leave. The lower limit of 0 keeps a panel shorter than its
    // bars from giving a negative height.
    scrollView_->SetFrame(kit::RectMake(0, BarHeight, width, std::max(0.0, panel.height - BarsHeight)));
    opacitySlider_->SetFrame(kit::RectMake(4, 10, width - 36, 20));
    blendModeButton_->SetFrame(kit::RectMake(width - 30, 8, 24, 24));
    addLayerButton_->SetFrame(kit::RectMake(width - 32, 6, 28, 28));
}

void PenolithLayerPanelViewController::adjustPanelSize(kit::Size size)
{
    kit::View* root = GetView();
    if (!root || !scrollView_)
        return;
    double w = size.width, h = size.height;
    // Rows and layers may differ for a moment: addLayer calls this when its row exists but the
    // engine's layer does not yet. With 4 rows and 3 layers the panel is sized for 4.
    double n = static_cast<double>(std::max<uint64_t>(thumbnails_.size(), wrapper()->numberOfLayers()));
    // n rows have n - 1 separators of 1 point between them: 3 rows of 144 need 3 * 144 + 2 = 434.
    double contentHeight = n > 0 ? n * h + (n - 1) : 0.0;
    kit::Window* window = paletteWindow();
    kit::Rect frame = window ? window->Frame() : root->Frame();
    double panelHeight = contentHeight + BarsHeight;
    double width = std::max(MinimumRowWidth, w);
    Ref<kit::Screen> screen = window ? window->GetScreen() : nullptr;
    if (!screen)
        screen = kit::Screen::Main();
    // Without any screen a huge frame stands in, so that the limits below do not take effect.
    kit::Rect screenFrame = screen ? screen->Frame() : kit::RectMake(0, 0, 1e7, 1e7);
    bool clipped = false;
    // On a screen 1000 points high the panel stops at 900, and the rest of the list is reached by
    // scrolling.
    if (panelHeight > MaximumScreenShare * screenFrame.size.height) {
        panelHeight = MaximumScreenShare * screenFrame.size.height;
        clipped = true;
    }
    // The top edge stays where it is: the panel grows and shrinks at its
    // bottom, by whatever number of rows changed since the last adjust.
    double top = frame.origin.y + frame.size.height;
    frame.size = kit::Size{width, panelHeight};
    // The origin moves only while the bottom edge stays above 0; otherwise the old origin is kept
    // and the limits below decide alone.
    if (top - panelHeight > 0)
        frame.origin.y = top - panelHeight;
    // Both limits pull the window back by its far edge. On a screen 1440 wide starting at 0, a
    // panel 192 wide gets x = 1248 at most; the top edge is held below the menu bar in the same
    // way.
    if (frame.origin.x + width > screenFrame.origin.x + screenFrame.size.width)
        frame.origin.x = screenFrame.origin.x + screenFrame.size.width - width;
    if (frame.origin.y + panelHeight > screenFrame.origin.y + screenFrame.size.height - MenuBarHeight)
        frame.origin.y = screenFrame.origin.y + screenFrame.size.height - MenuBarHeight - panelHeight;
    root->SetFrame(kit::RectMake(0, 0, width, panelHeight));
    layoutBars(root->Frame().size);
    scrollView_->setContentSize(kit::Size{width, contentHeight});
    // A clipped list is scrolled according to the marker, so its frame must be up to date before
    // this method is called. For a visible height of 600 and a marker at y = 1160, 144 high, the
    // offset is 600 - 1160 - 288 = -848. A list that fits goes back to 0.
    if (clipped && selectedView_) {
        kit::Rect m = selectedView_->Frame();
        scrollView_->setContentOffset(
            kit::PointMake(m.origin.x, panelHeight - BarsHeight - m.origin.y - 2 * m.size.height));
    } else {
        scrollView_->setContentOffset(kit::PointMake(0, 0));
    }
    if (window)
        window->SetFrame(frame);
}

// --- Placement -----------------------------------------------------------------

foundation::Ref<kit::Screen> PenolithLayerPanelViewController::screenForPlacement() const
{
    // The canvas's screen comes first, so that the panel opens beside the drawing even if its own
    // window was last on another screen.
    if (kit::Window* canvas = canvasWindow())
        if (Ref<kit::Screen> screen = canvas->GetScreen())
            return screen;
    if (kit::Window* window = paletteWindow())
        if (Ref<kit::Screen> screen = window->GetScreen())
            return screen;
    return kit::Screen::Main();
}

// The result is counted from the screen's corner, not in global coordinates. On a 1440 x 900
// screen a 192 x 500 window gets x = 1440 - 170 - 192 = 1078 and y = 900 - 110 - 500 = 290.
// `screen` must not be null; both callers test it.
kit::Point PenolithLayerPanelViewController::defaultOffset(kit::Screen* screen) const
{
    kit::Window* window = paletteWindow();
    kit::Size size = window ? window->Frame().size : kit::Size{MinimumRowWidth, BarsHeight};
    kit::Rect frame = screen->Frame();
    return kit::PointMake(frame.size.width - DefaultRightInset - size.width,
                          frame.size.height - DefaultTopInset - size.height);
}

void PenolithLayerPanelViewController::addPaletteInCurrentScreen()
{
    kit::Window* window = paletteWindow();
    Ref<kit::Screen> screen = screenForPlacement();
    if (!window || !screen)
        return;
    PenolithPalettePlacement_AddInScreenKeepingSize(foundation::UserDefaults::Standard(), ClassName(), window,
                                                    screen.Get(), defaultOffset(screen.Get()));
}

void PenolithLayerPanelViewController::resetPalettePosition()
{
    kit::Window* window = paletteWindow();
    Ref<kit::Screen> screen = screenForPlacement();
    if (!window || !screen)
        return;
    PenolithPalettePlacement_Reset(foundation::UserDefaults::Standard(), ClassName(), window, screen.Get(),
                                   defaultOffset(screen.Get()));
}

// The bars move the window and report it here, so the place the user chose is stored under the
// name addPaletteInCurrentScreen uses.
void PenolithLayerPanelViewController::draggableViewDidUpdateWindow(PenolithDraggableView*)
{
    PenolithPalettePlacement_StoreFrame(foundation::UserDefaults::Standard(), ClassName(), paletteWindow());
}

// --- Rows ----------------------------------------------------------------------

bool PenolithLayerPanelViewController::rowIndex(const kit::View* row, uint64_t* index) const
{
    // Looks the row up by identity at the moment of use. Rows shift when layers are added or
    // removed, so no button stores its index. When nothing matches, including for a null row,
    // *index is left alone.
    for (size_t i = 0; i < thumbnails_.size(); ++i) {
        if (thumbnails_[i].Get() == row) {
            *index = i;
            return true;
        }
    }
    return false;
}

void PenolithLayerPanelViewController::wireRow(PenolithLayerPanelThumbnailView* row, uint64_t index)
{
    // Connects a row to the controller and shows its layer's state. The blocks pass on only the
    // sender, whose row is looked up later, so a row that changes place needs no new wiring.
    PenolithEngineWrapper* engine = wrapper();
    uint64_t current = engine->currentLayerIndex();
    // The blocks borrow this controller, which owns the rows.
    PenolithLayerPanelThumbnailButton* thumbnail = row->thumbnailButton();
    thumbnail->SetAction([this](kit::Button* sender) { selectLayer(sender); });
    thumbnail->setLongPressDownAction([this](PenolithLayerPanelThumbnailButton* b) { selectionDidStart(b); });
    thumbnail->setLongPressDraggedAction([this](PenolithLayerPanelThumbnailButton* b) { selectionDidUpdate(b); });
    thumbnail->setLongPressUpAction([this](PenolithLayerPanelThumbnailButton* b) { selectionDidFinish(b); });
    // The paper's row has no small buttons, and their getters return null, so nothing below may
    // run for it.
    if (!row->isTop())
        return;
    // The row of a layer about to be added (addLayer: makes the row first)
    // shows a new layer's values without asking the wrapper, which would log
    // the index as out of bounds.
    bool known = index < engine->numberOfLayers();
    row->hideButton()->SetAction([this](kit::Button* sender) { hideLayer(sender); });
    row->setLayerHidden(known && engine->isLayerHiddenAtIndex(index));
    row->blendModeButton()->SetAction([this](kit::Button* sender) { setBlendMode(sender); });
    row->setLayerBlendMode(known ? engine->layerBlendModeAtIndex(index) : 0);
    row->setBlendModeButtonHidden(index != current, false);
    row->alphaLockedButton()->SetAction([this](kit::Button* sender) { toggleAlphaLocked(sender); });
    bool locked = known && engine->isLayerAlphaLockedAtIndex(index);
    row->setAlphaLocked(locked);
    row->setAlphaLockedButtonHidden(index != current, false);
    setAlphaLockTitle(locked);
}

void PenolithLayerPanelViewController::addLayerOnTop()
{
    if (!GetView() || !scrollView_)
        return;
    // The next index is the number of rows, so the first row made is the paper's and later ones
    // belong to drawing layers.
    uint64_t index = thumbnails_.size();
    Ref<PenolithLayerPanelThumbnailView> row = index == 0 ? PenolithLayerPanelThumbnailView::bottomThumbnailView()
                                                          : PenolithLayerPanelThumbnailView::topThumbnailView();
    if (!row)
        return;
    row->SetFrame(rowFrame(index));
    wireRow(row.Get(), index);
    // Placed just below the marker, which would otherwise be covered by each new row.
    scrollView_->contentView()->AddSubviewPositioned(row.Get(), kit::View::Ordering::Below, selectedView_.Get());
    thumbnails_.push_back(row);
    if (thumbnails_.size() > 1) {
        // The new separator lies under the new row: the second row makes k = 0, the third k = 1.
        // There is thus one separator fewer than rows, which the removal code counts on. It goes
        // behind all the other views.
        uint64_t k = thumbnails_.size() - 2;
        Ref<PenolithLayerBackedView> separator = PenolithLayerBackedView::make(separatorFrame(k));
        if (!separator)
            return;
        separator->setLayerBackgroundColor(kit::Color_MakeSRGB(SeparatorWhite, SeparatorWhite, SeparatorWhite, 1.0));
        scrollView_->contentView()->AddSubviewPositioned(separator.Get(), kit::View::Ordering::Below, nullptr);
        separators_.push_back(separator);
    }
}

void PenolithLayerPanelViewController::removeLastRow()
{
    if (thumbnails_.empty())
        return;
    thumbnails_.back()->RemoveFromSuperview();
    thumbnails_.pop_back();
    // Removes the separator under the last row. With only the paper's row left there is none to
    // remove.
    if (!separators_.empty()) {
        separators_.back()->RemoveFromSuperview();
        separators_.pop_back();
    }
}

// Rebuilds the whole list from the engine. With no layers it returns early and leaves the old rows
// alone. Views leave their superview before the lists are cleared, since the superview would
// otherwise go on showing them.
void PenolithLayerPanelViewController::populateScrollView()
{
    PenolithEngineWrapper* engine = wrapper();
    if (engine->numberOfLayers() == 0 || !GetView())
        return;
    for (const Ref<PenolithLayerPanelThumbnailView>& row : thumbnails_)
        row->RemoveFromSuperview();
    thumbnails_.clear();
    for (const Ref<PenolithLayerBackedView>& separator : separators_)
        separator->RemoveFromSuperview();
    separators_.clear();
    for (uint64_t i = 0; i < engine->numberOfLayers(); ++i)
        addLayerOnTop();
    // The rows must exist first: updateSettings shows or hides each row's buttons according to the
    // current layer.
    updateSettings();
    refreshThumbnails();
}

void PenolithLayerPanelViewController::showBlendModeOnRow(uint64_t index, int32_t mode)
{
    // Reached through the menu states' hook, which may name a layer whose row is not built yet;
    // that index and the paper's row are ignored.
    if (index < thumbnails_.size() && thumbnails_[index]->isTop())
        thumbnails_[index]->setLayerBlendMode(mode);
}

// --- Selection and settings ----------------------------------------------------

void PenolithLayerPanelViewController::selectLayerAtIndex(uint64_t target, bool animated,
                                                          std::function<void()> completion)
{
    // Makes `target` the current layer and moves the marker. The completion runs before the return
    // when nothing changes or no animation is asked for, and otherwise 0.1 s later, so callers
    // must not count on either.
    PenolithEngineWrapper* engine = wrapper();
    uint64_t current = engine->currentLayerIndex();
    if (target == current) {
        if (completion)
            completion();
        return;
    }
    // This path sets only the engine's index and the marker; the row buttons and the settings bar
    // are left to the caller.
    if (!animated) {
        engine->setCurrentLayerIndex(target);
        if (selectedView_)
            selectedView_->SetFrame(markerFrame(target));
        if (completion)
            completion();
        return;
    }
    if (current < thumbnails_.size() && thumbnails_[current]->isTop()) {
        thumbnails_[current]->setBlendModeButtonHidden(true, true);
        thumbnails_[current]->setAlphaLockedButtonHidden(true, true);
    }
    if (target < thumbnails_.size() && thumbnails_[target]->isTop()) {
        thumbnails_[target]->setBlendModeButtonHidden(false, true);
        thumbnails_[target]->setAlphaLockedButtonHidden(false, true);
    }
    // The engine must know the new index before updateSettings, which asks it for the current
    // layer and shows that layer's opacity, mode and buttons.
    engine->setCurrentLayerIndex(target);
    updateSettings();
    // The marker fades out, moves and fades in again; the completion runs
    // when it is back.
    if (selectedView_) {
        selectedView_->SetAlphaValue(0.0);
        selectedView_->SetFrame(markerFrame(target));
    }
    runAfter(SelectionFadeDuration, [this, completion] {
        if (selectedView_)
            selectedView_->SetAlphaValue(1.0);
        if (completion)
            completion();
    });
}

void PenolithLayerPanelViewController::selectLayer(foundation::Object* sender)
{
    // The sender is a row's thumbnail button, so its superview is the row. A sender outside the
    // list matches no row and selects nothing.
    auto* view = dynamic_cast<kit::View*>(sender);
    uint64_t index = 0;
    if (view && rowIndex(view->Superview(), &index))
        selectLayerAtIndex(index, true);
}

void PenolithLayerPanelViewController::setCanEditSettings(bool value)
{
    canEditSettings_ = value;
    if (opacitySlider_)
        opacitySlider_->SetEnabled(value);
    // The kit's buttons have no enabled state: the settings bar's blend
    // button checks the flag itself (showBlendModeMenu).
}

void PenolithLayerPanelViewController::refreshOpacitySlider()
{
    if (opacitySlider_)
        opacitySlider_->SetDoubleValue(layerOpacity());
}

void PenolithLayerPanelViewController::updateSettings()
{
    PenolithEngineWrapper* engine = wrapper();
    uint64_t current = engine->currentLayerIndex();
    // The paper, index 0, has no settings to edit: the slider is disabled and shows 100, and the
    // mode button shows the picture for mode 0.
    setCanEditSettings(current > 0);
    // While the flag is off setLayerOpacity returns at once, so showing the engine's value does
    // not write it back as a change. It must be on again before the user next moves the slider.
    updateEngine_ = false;
    setLayerOpacity(current == 0 ? 100.0 : engine->layerOpacityAtIndex(current));
    refreshOpacitySlider();
    updateEngine_ = true;
    if (blendModeButton_)
        if (kit::Image* image = PenolithPanelImages_Named(
                PenolithBlendMode_RowImageName(current == 0 ? 0 : engine->layerBlendModeAtIndex(current))))
            blendModeButton_->SetImage(image);
    // Goes over all the rows, not only the old and new current ones, so one call also corrects
    // rows that changed for other reasons. Blend and lock buttons show only on the current row.
    for (uint64_t i = 0; i < thumbnails_.size(); ++i) {
        PenolithLayerPanelThumbnailView* row = thumbnails_[i].Get();
        if (!row->isTop())
            continue;
        row->setLayerHidden(engine->isLayerHiddenAtIndex(i));
        row->setLayerBlendMode(engine->layerBlendModeAtIndex(i));
        row->setBlendModeButtonHidden(i != current, true);
        row->setAlphaLockedButtonHidden(i != current, true);
    }
}

double PenolithLayerPanelViewController::layerOpacity() const
{
    PenolithEngineWrapper* engine = wrapper();
    uint64_t current = engine->currentLayerIndex();
    return current == 0 ? 100.0 : engine->layerOpacityAtIndex(current);
}

// Runs at each step of a slider drag. The last argument is false here and true in setOpacity,
// which marks the final value. The paper's opacity cannot be set.
void PenolithLayerPanelViewController::setLayerOpacity(double percent)
{
    PenolithEngineWrapper* engine = wrapper();
    uint64_t current = engine->currentLayerIndex();
    if (!updateEngine_ || current == 0)
        return;
    engine->setLayerOpacity(percent, current, false);
}

void PenolithLayerPanelViewController::setOpacity(foundation::Object*)
{
    PenolithEngineWrapper* engine = wrapper();
    uint64_t current = engine->currentLayerIndex();
    // The slider is continuous, so its action comes at every step; only the one sent while a
    // mouse-up is the current event goes further. A drag of 20 steps and a release gives one call
    // with true.
    kit::Event* event = kit::Application_CurrentEvent();
    if (current == 0 || !opacitySlider_ || !event || event->Type() != kit::EventType::LeftMouseUp)
        return;
    engine->setLayerOpacity(opacitySlider_->DoubleValue(), current, true);
}

// --- Layer actions -------------------------------------------------------------

void PenolithLayerPanelViewController::addLayer(foundation::Object*)
{
    // The new layer goes directly above the current one. The row is made first and moved to its
    // place, then the panel is resized, and only then does the engine add the layer and the
    // selection move to it. With no layers at all nothing is done.
    PenolithEngineWrapper* engine = wrapper();
    uint64_t n = engine->numberOfLayers();
    if (n == 0)
        return;
    uint64_t target = engine->currentLayerIndex() + 1;
    // The new row goes where the new layer will be; rows out of step with
    // the layers are left to the next full refresh.
    bool rowsInStep = thumbnails_.size() == n;
    addLayerOnTop();
    // With 4 layers and layer 1 current, target is 2: the row made as number 4 moves to 2, and
    // rows 2 to 4 get new places. The separators stay, since their lines fall at the same heights
    // whatever row lies between.
    if (rowsInStep && thumbnails_.size() == n + 1 && target < n) {
        // The copied reference keeps the row alive between its removal from the list and its
        // insertion.
        Ref<PenolithLayerPanelThumbnailView> row = thumbnails_.back();
        thumbnails_.pop_back();
        thumbnails_.insert(thumbnails_.begin() + static_cast<std::ptrdiff_t>(target), row);
        for (uint64_t i = target; i <= n; ++i) {
            kit::Rect frame = thumbnails_[i]->Frame();
            frame.origin.y = static_cast<double>(i) * pitch();
            thumbnails_[i]->SetFrame(frame);
        }
    }
    adjustPanelSize(thumbnailSize_);
    // When the top layer is current the new one already lands in the right place. Otherwise it is
    // added at n and moved down to target.
    if (target >= n) {
        engine->addLayer();
    } else {
        // One undo group, so that one undo takes the layer away again.
        PEOpenUndoGroup();
        engine->addLayer();
        engine->moveLayerFrom(n, target);
        PECloseUndoGroup();
    }
    if (PenolithEngineWrapperCanvas* canvas = engine->viewToRefresh())
        canvas->displayNow();
    // Selecting also shows the new row's blend and lock buttons, which wireRow left hidden because
    // the row was not current then.
    selectLayerAtIndex(target, true);
}

// The index is kept in two places that must agree: the menu actions here read the controller's
// copy, the blend mode items go through the menu states. Set it through this method only.
void PenolithLayerPanelViewController::setRightClickLayerIndex(uint64_t index)
{
    rightClickLayerIndex_ = index;
    if (menuStates)
        menuStates->setRightClickLayerIndex(index);
}

void PenolithLayerPanelViewController::duplicateLayer(foundation::Object*)
{
    if (!checkLayer("-[PenolithLayerPanelViewController duplicateLayer:]", rightClickLayerIndex_))
        return;
    wrapper()->duplicateLayerAtIndex(rightClickLayerIndex_);
    if (isLoadedAndVisible())
        refreshThumbnails();
}

// The paper has nothing below it, so index 0 is refused. The engine merges first, because
// animateDeletionAtIndex then asks it which layer is current and draws that one's thumbnail again.
void PenolithLayerPanelViewController::mergeDown(foundation::Object*)
{
    uint64_t r = rightClickLayerIndex_;
    if (r == 0 || !checkLayer("-[PenolithLayerPanelViewController mergeDown:]", r))
        return;
    wrapper()->mergeLayerDownAtIndex(r);
    animateDeletionAtIndex(r);
}

void PenolithLayerPanelViewController::deleteLayer(foundation::Object*)
{
    uint64_t r = rightClickLayerIndex_;
    if (r == 0 || !checkLayer("-[PenolithLayerPanelViewController deleteLayer:]", r))
        return;
    // The engine deletes first, then the row goes. The path through deletedLayerAtIndex does
    // nothing while the panel is hidden.
    wrapper()->deleteLayerAtIndex(r);
    deletedLayerAtIndex(r);
}

void PenolithLayerPanelViewController::eraseLayer(foundation::Object*)
{
    // The paper may be erased too, so there is no test for 0. The row stays, and its thumbnail is
    // simply emptied.
    uint64_t r = rightClickLayerIndex_;
    if (!checkLayer("-[PenolithLayerPanelViewController eraseLayer:]", r))
        return;
    wrapper()->eraseLayerAtIndex(r);
    eraseThumbnailLayerAtIndex(r);
}

void PenolithLayerPanelViewController::flipHorizontal(foundation::Object*)
{
    uint64_t r = rightClickLayerIndex_;
    if (!checkLayer("-[PenolithLayerPanelViewController flipHorizontal:]", r))
        return;
    wrapper()->flipLayerAtIndex(static_cast<int64_t>(r), true);
    refreshThumbnailAtIndex(r);
}

void PenolithLayerPanelViewController::flipVertical(foundation::Object*)
{
    uint64_t r = rightClickLayerIndex_;
    if (!checkLayer("-[PenolithLayerPanelViewController flipVertical:]", r))
        return;
    wrapper()->flipLayerAtIndex(static_cast<int64_t>(r), false);
    refreshThumbnailAtIndex(r);
}

void PenolithLayerPanelViewController::resizeLayer(foundation::Object*)
{
    uint64_t r = rightClickLayerIndex_;
    if (!checkLayer("-[PenolithLayerPanelViewController resizeLayer:]", r))
        return;
    // The layer is made current before the transform starts. The index is captured by value,
    // because another right click during the fade could change rightClickLayerIndex_. If the layer
    // is already current, the transform starts at once.
    selectLayerAtIndex(r, true, [this, r] { wrapper()->resizeLayer(r); });
}

// One action serves both a row's button and the menu. A button's superview is its row, which gives
// the index; a menu item, or a sender without a superview, stands for the right-clicked layer.
// False means that the button's superview is not a row of the list. The index still has to pass
// checkLayer.
bool PenolithLayerPanelViewController::targetLayerForRowAction(foundation::Object* sender, uint64_t* index) const
{
    auto* view = dynamic_cast<kit::View*>(sender);
    if (!foundation::As<kit::MenuItem>(sender) && view && view->Superview())
        return rowIndex(view->Superview(), index);
    *index = rightClickLayerIndex_;
    return true;
}

void PenolithLayerPanelViewController::hideLayer(foundation::Object* sender)
{
    uint64_t index = 0;
    if (!targetLayerForRowAction(sender, &index) ||
        !checkLayer("-[PenolithLayerPanelViewController hideLayer:]", index))
        return;
    PenolithEngineWrapper* engine = wrapper();
    // The new state is the opposite of the engine's, not of the picture shown, so an outdated row
    // cannot reverse the action. The engine changes first, then the row.
    bool hidden = !engine->isLayerHiddenAtIndex(index);
    engine->setLayerHidden(hidden, index);
    setLayerHiddenAtIndex(hidden, index);
}

void PenolithLayerPanelViewController::toggleAlphaLocked(foundation::Object* sender)
{
    uint64_t index = 0;
    if (!targetLayerForRowAction(sender, &index) ||
        !checkLayer("-[PenolithLayerPanelViewController toggleAlphaLocked:]", index))
        return;
    PenolithEngineWrapper* engine = wrapper();
    bool locked = !engine->isLayerAlphaLockedAtIndex(index);
    // The same order as in hideLayer; the call after it also changes the menu item's title.
    engine->setLayerAlphaLocked(locked, index);
    setLayerAlphaLockAtIndex(locked, index);
}

void PenolithLayerPanelViewController::setBlendMode(foundation::Object* sender)
{
    auto* view = dynamic_cast<kit::View*>(sender);
    uint64_t index = 0;
    if (!view || !rowIndex(view->Superview(), &index) ||
        !checkLayer("-[PenolithLayerPanelViewController setBlendMode:]", index))
        return;
    // The menu states make the change, and the row's picture comes back through the
    // showBlendModeOnRow hook. The settings bar shows only the current layer, so it is updated
    // only when that one changed.
    menuStates->setBlendModeFromRow(index);
    if (index == wrapper()->currentLayerIndex())
        updateSettings();
}

void PenolithLayerPanelViewController::showBlendModeMenu(foundation::Object*)
{
    uint64_t current = wrapper()->currentLayerIndex();
    if (!canEditSettings_ || current == 0 || !blendModeButton_ || !rightClickMenu_)
        return;
    // The index and the check marks must be set before the menu opens, since its items act on the
    // right-clicked layer and not on the current one.
    setRightClickLayerIndex(current);
    menuStates->configureForLayer(current);
    kit::Window* window = blendModeButton_->GetWindow();
    // A null view means window coordinates, which are then turned into screen coordinates for the
    // menu. Without a window the frame's origin is used as it is.
    kit::Rect frame = blendModeButton_->ConvertRectToView(blendModeButton_->Bounds(), nullptr);
    kit::Point location = window ? window->ConvertPointToScreen(frame.origin) : frame.origin;
    rightClickMenu_->PopUpAtScreenLocation(location);
    updateSettings();
}

void PenolithLayerPanelViewController::chooseBlendModeItem(foundation::Object* sender)
{
    // A sender that is no menu item, or an item that carries no property name, is ignored.
    auto* item = foundation::As<kit::MenuItem>(sender);
    auto* property = item ? foundation::As<foundation::String>(item->RepresentedObject()) : nullptr;
    if (!property)
        return;
    // A check item flips its state: choosing the checked mode turns it off,
    // which changes nothing.
    std::string name(property->View());
    menuStates->setItemMenuState(name, menuStates->itemMenuState(name) != 0 ? 0 : 1);
}

void PenolithLayerPanelViewController::dismiss(foundation::Object*)
{
    // A service that is set handles the closing alone; otherwise the application delegate's toggle
    // is run by its action name.
    if (services.toggleLayerPanel) {
        services.toggleLayerPanel();
        return;
    }
    PenolithPaletteWindowSupport_RunDelegateToggle(ToggleAction);
}

// --- Changes made elsewhere ----------------------------------------------------

void PenolithLayerPanelViewController::deletedLayerAtIndex(uint64_t index)
{
    if (!isLoadedAndVisible())
        return;
    animateDeletionAtIndex(index);
    updateSettings();
}

void PenolithLayerPanelViewController::animateDeletionAtIndex(uint64_t d)
{
    // Index 0 is refused because the paper's row stays, and an index beyond the rows has nothing
    // to remove.
    if (d >= thumbnails_.size() || d == 0)
        return;
    thumbnails_[d]->RemoveFromSuperview();
    thumbnails_.erase(thumbnails_.begin() + static_cast<std::ptrdiff_t>(d));
    // Row d goes together with the separator under it, number d - 1. With 4 rows and d = 2,
    // separator 1 is removed; the old row 3 becomes row 2 and the old separator 2 becomes
    // separator 1, and both get new frames below.
    if (d - 1 < separators_.size()) {
        separators_[d - 1]->RemoveFromSuperview();
        separators_.erase(separators_.begin() + static_cast<std::ptrdiff_t>(d - 1));
    }
    for (uint64_t j = d; j < thumbnails_.size(); ++j)
        thumbnails_[j]->SetFrame(rowFrame(j));
    for (uint64_t j = d; j <= separators_.size(); ++j)
        separators_[j - 1]->SetFrame(separatorFrame(j - 1));
    uint64_t current = wrapper()->currentLayerIndex();
    // Moved before adjustPanelSize, which scrolls a clipped list according to the marker's frame.
    if (selectedView_)
        selectedView_->SetFrame(markerFrame(current));
    adjustPanelSize(thumbnailSize_);
    // The layer that is current now (after a merge, the merged one) shows
    // its buttons and its new pixels.
    updateSettings();
    if (isLoadedAndVisible())
        refreshThumbnailAtIndex(current);
}

void PenolithLayerPanelViewController::eraseThumbnailLayerAtIndex(uint64_t index)
{
    // Removing the image leaves the button's white background, which looks like an empty layer.
    // The engine is not touched.
    if (isLoadedAndVisible() && index < thumbnails_.size())
        thumbnails_[index]->thumbnailButton()->SetImage(nullptr);
}

void PenolithLayerPanelViewController::setLayerHiddenAtIndex(bool hidden, uint64_t index)
{
    // Only the eye's picture changes; the caller has already told the engine. The paper's row has
    // no eye and is passed over.
    if (isLoadedAndVisible() && index < thumbnails_.size() && thumbnails_[index]->isTop())
        thumbnails_[index]->setLayerHidden(hidden);
}

void PenolithLayerPanelViewController::setAlphaLockTitle(bool locked)
{
    // The title names what choosing the item would do, so a locked layer offers to unlock.
    if (alphaLockMenuItem_)
        alphaLockMenuItem_->SetTitle(Localized(locked ? "Unlock transparency" : "Lock transparency"));
}

void PenolithLayerPanelViewController::setLayerAlphaLockAtIndex(bool locked, uint64_t index)
{
    if (!isLoadedAndVisible())
        return;
    if (index < thumbnails_.size() && thumbnails_[index]->isTop())
        thumbnails_[index]->setAlphaLocked(locked);
    // The title is set even when the row is missing or is the paper's, since the menu does not
    // depend on the rows.
    setAlphaLockTitle(locked);
}

// Chooses the layer the right-click menu will act on. In the panel it is the row under the mouse,
// or the current layer if none is there; in the canvas window it is the current layer; for any
// other window, or no event, it is 0 and no menu may be shown.
void PenolithLayerPanelViewController::configureLayerIndexForEvent(kit::Event* event)
{
    PenolithEngineWrapper* engine = wrapper();
    uint64_t target = engine->currentLayerIndex();
    kit::Window* eventWindow = event ? event->GetWindow() : nullptr;
    kit::Window* panelWindow = IsViewLoaded() ? paletteWindow() : nullptr;
    if (eventWindow && eventWindow == panelWindow) {
        // Mouse and rows are compared in screen coordinates, so the list's scrolling is already
        // taken into account by the conversion.
        kit::Point mouse = eventWindow->ConvertPointToScreen(event->LocationInWindow());
        for (uint64_t i = 0; i < thumbnails_.size(); ++i) {
            kit::View* row = thumbnails_[i].Get();
            // A row outside any window has no place on screen, and the conversion below needs its
            // window.
            if (!row->GetWindow())
                continue;
            kit::Rect inWindow = row->ConvertRectToView(row->Bounds(), nullptr);
            kit::Point low = row->GetWindow()->ConvertPointToScreen(inWindow.origin);
            if (kit::RectContainsPoint(kit::Rect{low, inWindow.size}, mouse)) {
                target = i;
                break;
            }
        }
    } else if (eventWindow != canvasWindow() || !eventWindow) {
        target = 0;
    }
    setRightClickLayerIndex(target);
    // Layer 0 is the paper, which gets no menu; the value 0 for foreign windows has the same
    // effect.
    canDisplayRightClickMenu_ = target > 0;
    // Follows setRightClickLayerIndex, so that the check marks are made for the layer the items
    // will act on.
    menuStates->configureForLayer(target);
    if (hideLayerMenuItem_)
        hideLayerMenuItem_->SetTitle(Localized(engine->isLayerHiddenAtIndex(target) ? "Show" : "Hide"));
}

// --- The shell's entries -------------------------------------------------------

void PenolithLayerPanelViewController::fillShellServices(PenolithShellServices* services)
{
    if (!services)
        return;
    // Looks up the current document's panel at each call instead of capturing one, so the services
    // can be filled once and follow the user from document to document. It captures nothing, and
    // each service holds its own copy. Without a document or a panel the calls do nothing.
    auto current = []() -> PenolithLayerPanelViewController* {
        auto* document = dynamic_cast<PenolithDocument*>(kit::DocumentController::Shared()->CurrentDocument());
        return document ? foundation::As<PenolithLayerPanelViewController>(document->layerPanelViewController())
                        : nullptr;
    };
    services->layerPanelConfigureLayerIndexForEvent = [current](kit::Event* event) {
        if (PenolithLayerPanelViewController* panel = current())
            panel->configureLayerIndexForEvent(event);
    };
    services->layerPanelCanDisplayRightClickMenu = [current] {
        PenolithLayerPanelViewController* panel = current();
        // No panel means no menu, so the answer is false rather than an error; the menu service
        // answers null in the same case.
        return panel && panel->canDisplayRightClickMenu();
    };
    services->layerPanelRightClickMenu = [current]() -> kit::Menu* {
        PenolithLayerPanelViewController* panel = current();
        return panel ? panel->rightClickMenu() : nullptr;
    };
    services->layerPanelRefreshThumbnails = [current] {
        if (PenolithLayerPanelViewController* panel = current())
            panel->refreshThumbnails();
    };
    services->layerPanelDeletedLayerAtIndex = [current](unsigned index) {
        if (PenolithLayerPanelViewController* panel = current())
            panel->deletedLayerAtIndex(index);
    };
    services->layerPanelSetLayerHidden = [current](bool hidden, unsigned index) {
        if (PenolithLayerPanelViewController* panel = current())
            panel->setLayerHiddenAtIndex(hidden, index);
    };
    services->layerPanelEraseThumbnailLayerAtIndex = [current](unsigned index) {
        if (PenolithLayerPanelViewController* panel = current())
            panel->eraseThumbnailLayerAtIndex(index);
    };
    services->layerPanelAnimateDeletionAtIndex = [current](unsigned index) {
        if (PenolithLayerPanelViewController* panel = current())
            panel->animateDeletionAtIndex(index);
    };
    services->layerPanelSetLayerAlphaLock = [current](bool locked, unsigned index) {
        if (PenolithLayerPanelViewController* panel = current())
            panel->setLayerAlphaLockAtIndex(locked, index);
    };
}
