/*
 * Runs a floating colour palette window and keeps three things in step: the list of colours, the
 * strip of swatches that shows them, and the selected and previous tags. Input arrives as swatch
 * clicks, picker callbacks, dropped colours or setCurrentColor. List changes reach the strip
 * through the rebuild block set in LoadView, and a selected colour goes out through the delegate.
 * Tags are plain positions, so code that adds or removes a colour must also shift the stored tags.
 * Accepting a picker's colour only updates the list and tags; the dismiss callback that follows
 * selects the new swatch and announces it.
 */
#include "panels/color-layers/PenolithColorPaletteViewController.h"

#include "panels/color-layers/PenolithPaletteEntry.h"
#include "panels/tools/PenolithPaletteWindowSupport.h"
#include "panels/tools/PenolithPanelImages.h"

#include "canvas/PenolithPalettePlacement.h"
#include "canvas/PenolithView.h"
#include "documents/document/PenolithDocument.h"

#include "PenolithEngine.h"

#include "foundation/ConsoleLog.h"
#include "foundation/UserDefaults.h"
#include "kit/DocumentController.h"
#include "kit/DraggingInfo.h"
#include "kit/Storyboard.h"
#include "kit/Window.h"

#include <algorithm>
#include <cmath>
#include <new>

using foundation::Ref;

namespace {

// The window and the view tree are both built at this height, so the autoresizing masks start from
// matching sizes.
constexpr double InitialHeight = 320.0;
constexpr double ButtonSide = 20.0;
// The strip between the close button's row and the add and remove buttons'.
constexpr double StripTop = 40.0;
constexpr double StripBottom = 40.0;
constexpr double DefaultRightInset = 30.0;
constexpr double DefaultTopInset = 110.0;
// Up to this many colours the window opens at, and grows to, its full permitted height. Above it,
// the height stays moderate and the strip scrolls.
constexpr long ManyColors = 16;
constexpr double TallHeight = 760.0;
constexpr double ScreenShare = 0.9;
constexpr double NoScreenLimit = 1080.0;
const char* const ToggleAction = "colorPalette:";

// Null for a missing controller or one whose content is not a picker, so callers need a single
// test.
PenolithColorPickerViewController* PickerOf(kit::WindowController* controller)
{
    return controller ? foundation::As<PenolithColorPickerViewController>(controller->ContentViewController())
                      : nullptr;
}

// Only the origin is converted to screen coordinates; the size is carried over as it is. A view
// without a window gives back its rectangle in window coordinates.
kit::Rect ScreenRectOfView(kit::View* view)
{
    kit::Rect inWindow = view->ConvertRectToView(view->Bounds(), nullptr);
    kit::Rect onScreen = inWindow;
    if (kit::Window* window = view->GetWindow())
        onScreen.origin = window->ConvertPointToScreen(inWindow.origin);
    return onScreen;
}

} // namespace

const foundation::Class* PenolithColorPaletteViewController::StaticClass()
{
    static const foundation::Class type("PenolithColorPaletteViewController", kit::ViewController::StaticClass(), {});
    return &type;
}

const char* PenolithColorPaletteViewController::ClassName() { return "PenolithColorPaletteViewController"; }
const char* PenolithColorPaletteViewController::StoryboardName() { return "PenolithColorPaletteWindowController"; }
const char* PenolithColorPaletteViewController::WindowControllerIdentifier() { return "Color Palette Window Controller"; }
std::string PenolithColorPaletteViewController::CurrentSelectedTagKey()
{
    return std::string(ClassName()) + ".currentSelectedTag";
}
std::string PenolithColorPaletteViewController::PreviousSelectedTagKey()
{
    return std::string(ClassName()) + ".previousSelectedTag";
}

Ref<PenolithColorPaletteViewController> PenolithColorPaletteViewController::make(PenolithColorPaletteServices services)
{
    return Ref<PenolithColorPaletteViewController>::Adopt(new (std::nothrow)
                                                              PenolithColorPaletteViewController(std::move(services)));
}

void PenolithColorPaletteViewController::registerStoryboard(PenolithColorPaletteServices services)
{
    PenolithColorDropViewController::registerStoryboard();
    // The block holds its own copy of the services, and each instantiation makes a fresh
    // controller and window from it.
    kit::Storyboard::RegisterWindowController(
        StoryboardName(), WindowControllerIdentifier(), [services]() -> Ref<kit::WindowController> {
            Ref<PenolithColorPaletteViewController> palette = make(services);
            Ref<kit::Window> window = foundation::AdoptRef(new (std::nothrow) kit::Window(
                kit::RectMake(0, 0, WindowWidth, InitialHeight),
                kit::WindowStyleBorderless | kit::WindowStyleNonactivatingPanel, true));
            if (!palette || !window)
                return nullptr;
            // The width is fixed; the height is the person's, between limits.
            window->SetMinSize(kit::SizeMake(WindowWidth, MinimumHeight));
            // A provisional maximum: adjustMaxWindowSize replaces it once the number of colours
            // and the screen are known.
            window->SetMaxSize(kit::SizeMake(WindowWidth, NoScreenLimit));
            Ref<kit::WindowController> controller =
                foundation::AdoptRef(new (std::nothrow) kit::WindowController(window.Get()));
            if (controller)
                controller->SetContentViewController(palette.Get());
            return controller;
        });
}

// The strip, the drop and the pickers hold plain pointers or blocks that lead back to this object,
// and other owners may keep them alive longer. They are detached first so that a late event cannot
// reach a destroyed controller. A drop or picker that has since been given another delegate keeps
// it.
PenolithColorPaletteViewController::~PenolithColorPaletteViewController()
{
    if (draggableView_)
        draggableView_->setDelegate(nullptr);
    if (colorPalette_) {
        colorPalette_->setPaletteDelegate(nullptr);
        colorPalette_->setDropHandler(nullptr);
        colorPalette_->setAction(nullptr);
        colorPalette_->setEraserAction(nullptr);
        colorPalette_->setLongPressAction(nullptr);
    }
    if (PenolithColorDropViewController* drop = colorDrop())
        if (drop->delegate() == this)
            drop->setDelegate(nullptr);
    // The pickers this palette opened go with it: nothing would answer them.
    for (kit::WindowController* controller : {addColorWindowController_.Get(), replaceColorWindowController_.Get()}) {
        if (PenolithColorPickerViewController* picker = PickerOf(controller))
            if (picker->delegate() == this)
                picker->setDelegate(nullptr);
        if (kit::Window* window = controller ? controller->GetWindow() : nullptr)
            window->OrderOut();
    }
}

PenolithDocument* PenolithColorPaletteViewController::currentDocument() const
{
    // A represented object of another type gives null, the same as having none, so callers handle
    // both with one check.
    return dynamic_cast<PenolithDocument*>(RepresentedObject());
}

void PenolithColorPaletteViewController::setPaletteDelegate(kit::ViewController* documentViewController)
{
    // The argument is cast across to the delegate interface. A controller that does not implement
    // it, or a null one, clears the delegate, and selections are then made without telling anyone.
    delegate_ = dynamic_cast<PenolithColorPaletteViewControllerDelegate*>(documentViewController);
}

// --- View ----------------------------------------------------------------------

void PenolithColorPaletteViewController::LoadView()
{
    // Coordinates run upward from the bottom left. At a height of 320 the strip gets 320 - 40 - 40
    // = 240 points starting at y 40, and the close button sits at y 290.
    const double h = InitialHeight;
    draggableView_ = PenolithColorbarDraggableView::make(kit::RectMake(0, 0, WindowWidth, h));
    colorPalette_ = PenolithColorPalette::make(kit::RectMake(10, StripBottom, 40, h - StripTop - StripBottom));
    closeButton_ = kit::Button::Make(kit::RectMake(20, h - 30, ButtonSide, ButtonSide));
    addButton_ = kit::Button::Make(kit::RectMake(8, 12, ButtonSide, ButtonSide));
    removeButton_ = kit::Button::Make(kit::RectMake(32, 12, ButtonSide, ButtonSide));
    // Everything is checked before the first use, so a failed allocation leaves no half-wired view
    // installed.
    if (!draggableView_ || !colorPalette_ || !closeButton_ || !addButton_ || !removeButton_)
        return;
    draggableView_->SetAutoresizingMask(kit::ViewHeightSizable);
    draggableView_->setDelegate(this);
    colorPalette_->SetAutoresizingMask(kit::ViewHeightSizable);
    // The strip is built in code and not loaded from a nib, so this hook has to be called by hand.
    colorPalette_->awakeFromNib();
    colorPalette_->setPaletteDelegate(this);
    // A flexible bottom margin keeps the button at a fixed distance from the top edge as the
    // height changes. The add and remove buttons have no mask and stay near the bottom.
    closeButton_->SetAutoresizingMask(kit::ViewMinYMargin);
    closeButton_->SetBordered(false);
    closeButton_->SetTitle("\xC3\x97");
    addButton_->SetBordered(false);
    addButton_->SetImage(PenolithPanelImages_Named("pn20.plus"));
    removeButton_->SetBordered(false);
    removeButton_->SetImage(PenolithPanelImages_Named("pn20.minus"));
    // The blocks borrow this controller, which owns the controls.
    closeButton_->SetAction([this](kit::Button* sender) { dismiss(sender); });
    addButton_->SetAction([this](kit::Button* sender) { addColor(sender); });
    removeButton_->SetAction([this](kit::Button* sender) { removeColor(sender); });
    // The strip asks twice: with perform false, whether the data could be dropped here, and with
    // perform true, to carry out the drop. Only the second logs a refusal, so merely hovering with
    // unsuitable data does not fill the console.
    colorPalette_->setDropHandler([this](kit::DraggingInfo* info, long tag, bool perform) {
        kit::Color color;
        if (!kit::DraggingInfo_FirstColor(info, &color)) {
            if (perform)
                foundation::ConsoleLog("%s : dropped data holds no colour",
                                       "-[PenolithColorPaletteViewController performDragOperation:]");
            return false;
        }
        return perform ? dropColor(color, tag) : true;
    });
    draggableView_->AddSubview(colorPalette_.Get());
    draggableView_->AddSubview(closeButton_.Get());
    draggableView_->AddSubview(addButton_.Get());
    draggableView_->AddSubview(removeButton_.Get());
    SetView(draggableView_.Get());
    // This is the one route from the list to the strip: the new colours go in first, then setup()
    // lays out the swatches from them. Buttons found earlier by tag should not be relied on after
    // it has run.
    list_.setRebuild([this] {
        colorPalette_->setColors(list_.colors());
        colorPalette_->setup();
    });
}

void PenolithColorPaletteViewController::ViewWillAppear()
{
    if (kit::Window* window = paletteWindow()) {
        window->SetFloatingPanel(true);
        window->SetBackgroundColor(kit::Color_Clear());
    }
    // The size is settled before placement, because the default position is worked out from the
    // window's height.
    adjustMaxWindowSize();
    addPaletteInCurrentScreen();
}

void PenolithColorPaletteViewController::ViewDidAppear()
{
    if (!colorPalette_)
        return;
    // Only a real colour is selected on appearing, not the eraser. With 5 colours, a current tag
    // of 5 (the eraser) and a previous tag of 2, swatch 2 is selected, and selectColor then
    // records 5 as the previous tag.
    const long n = numberOfColors();
    long tag = -1;
    if (currentSelectedTag_ >= 0 && currentSelectedTag_ < n)
        tag = currentSelectedTag_;
    else if (previousSelectedTag_ >= 0 && previousSelectedTag_ < n)
        tag = previousSelectedTag_;
    if (PenolithPaletteColorButton* swatch = colorPalette_->buttonWithTag(tag))
        selectColor(swatch);
}

kit::Window* PenolithColorPaletteViewController::paletteWindow() const
{
    return PenolithPaletteWindowSupport_Window(this);
}

PenolithColorDropViewController* PenolithColorPaletteViewController::colorDrop() const
{
    return colorDropWindowController_
               ? foundation::As<PenolithColorDropViewController>(colorDropWindowController_->ContentViewController())
               : nullptr;
}

// --- Placement -----------------------------------------------------------------

Ref<kit::Screen> PenolithColorPaletteViewController::screenForPlacement() const
{
    return PenolithPaletteWindowSupport_ReferenceScreen(this, services.currentScreen);
}

// The default place: the window's right edge 30 points left of the screen's,
// its top edge 110 points below the screen's.
kit::Point PenolithColorPaletteViewController::defaultOffset(kit::Window* window, kit::Screen* screen)
{
    // A 60 x 320 window on a 1440 x 900 screen gives x = 1440 - 30 - 60 = 1350 and y = 900 - 110 -
    // 320 = 470. The screen's own origin is not added, so the result is an offset within that
    // screen.
    kit::Size size = window->Frame().size;
    kit::Rect frame = screen->Frame();
    return kit::PointMake(frame.size.width - DefaultRightInset - size.width,
                          frame.size.height - DefaultTopInset - size.height);
}

void PenolithColorPaletteViewController::addPaletteInCurrentScreen()
{
    // The last argument is all that separates this from resetPalettePosition. The colour drop is a
    // window of its own and has to be moved along whenever the palette was placed.
    if (PenolithPaletteWindowSupport_Place(this, ClassName(), services.currentScreen, defaultOffset, false))
        setColorDropFrame();
}

void PenolithColorPaletteViewController::resetPalettePosition()
{
    if (PenolithPaletteWindowSupport_Place(this, ClassName(), services.currentScreen, defaultOffset, true))
        setColorDropFrame();
}

void PenolithColorPaletteViewController::draggableViewDidUpdateWindow(PenolithDraggableView*)
{
    // Besides moving the colour drop, this callback stores the window's frame. The plain move
    // callback below leaves the user defaults alone.
    setColorDropFrame();
    PenolithPalettePlacement_StoreFrame(foundation::UserDefaults::Standard(), ClassName(), paletteWindow());
}

void PenolithColorPaletteViewController::draggableViewDidMoveWindow(PenolithDraggableView*) { setColorDropFrame(); }

void PenolithColorPaletteViewController::scrollViewContentOffsetDidChange(PenolithScrollView*, kit::Point)
{
    // Scrolling moves the swatch that the colour drop points at, so the drop follows it.
    setColorDropFrame();
}

void PenolithColorPaletteViewController::setWindowHeight(double height, double width)
{
    kit::Window* window = paletteWindow();
    if (!window)
        return;
    kit::Rect frame = window->Frame();
    // The window's origin is its lower edge, so changing the height alone would move the top. A
    // window at y 100 with height 320 has its top at 420; at height 240 it is placed at y 180 and
    // the top stays at 420.
    double top = kit::RectMaxY(frame);
    window->SetFrame(kit::RectMake(frame.origin.x, top - height, width, height));
    if (kit::View* content = window->ContentView())
        content->Display();
}

void PenolithColorPaletteViewController::adjustMaxWindowSize()
{
    kit::Window* window = paletteWindow();
    if (!window)
        return;
    Ref<kit::Screen> screen = window->GetScreen();
    double limit = screen ? ScreenShare * screen->Frame().size.height : NoScreenLimit;
    // Five colours give (5 + 2) x 40 + 40 = 320 points. Thirty would give 1320, which a 900 point
    // screen cuts to 0.9 x 900 = 810. Without a screen the fixed limit takes that part.
    double maximum = std::min(limit, static_cast<double>(numberOfColors() + 2) * 40.0 + 40.0);
    window->SetMinSize(kit::SizeMake(window->MinSize().width, MinimumHeight));
    window->SetMaxSize(kit::SizeMake(window->MaxSize().width, maximum));
    // New limits do not resize a window that is already outside them, so its height is corrected
    // here, with the top edge kept in place. A height within the limits is left as it is.
    double height = window->Frame().size.height;
    if (height > maximum)
        setWindowHeight(maximum, window->MaxSize().width);
    else if (height < MinimumHeight)
        setWindowHeight(MinimumHeight, window->MinSize().width);
}

void PenolithColorPaletteViewController::setColorDropFrame()
{
    kit::WindowController* dropController = colorDropWindowController_.Get();
    kit::Window* dropWindow = dropController ? dropController->GetWindow() : nullptr;
    kit::Window* window = paletteWindow();
    if (!dropWindow || !window || !colorPalette_)
        return;
    kit::Size d = dropWindow->Frame().size;
    kit::Rect w = window->Frame();
    // With no swatch for the drop index, the drop window lines up with the palette's top edge,
    // directly to its left.
    double top = kit::RectMaxY(w);
    double x = w.origin.x - d.width;
    double y = top - d.height;
    if (PenolithPaletteColorButton* swatch = colorPalette_->buttonWithTag(colorDropIndex_)) {
        kit::Rect r = ScreenRectOfView(swatch);
        x = r.origin.x - d.width;
        // The drop's middle is put at the swatch's lower edge, where the new colour would follow
        // it. The limits keep it beside the strip even when the swatch is scrolled away: with the
        // top at 700, a drop 40 high and a strip of 240, y stays between 420 and 660, so a swatch
        // edge at 500 gives 480 and one at 380 gives 420.
        y = r.origin.y - d.height / 2.0;
        y = std::min(y, top - d.height);
        y = std::max(y, top - d.height - colorPalette_->Frame().size.height);
    }
    dropWindow->SetFrame(kit::RectMake(x, y, d.width, d.height));
}

void PenolithColorPaletteViewController::showWindow(foundation::Object*)
{
    if (kit::WindowController* controller = GetWindowController())
        controller->ShowWindow();
    if (colorDropWindowController_)
        colorDropWindowController_->ShowWindow();
}

void PenolithColorPaletteViewController::hideWindow(foundation::Object*)
{
    // Both windows are only taken off the screen, not released, so showWindow can bring them back
    // with their contents.
    if (kit::Window* window = paletteWindow())
        window->OrderOut();
    if (kit::Window* drop = colorDropWindowController_ ? colorDropWindowController_->GetWindow() : nullptr)
        drop->OrderOut();
}

// --- Loading -------------------------------------------------------------------

PenolithColorPaletteDocument PenolithColorPaletteViewController::documentList()
{
    PenolithColorPaletteDocument document;
    // The document is looked up at each call: the palette may outlive it.
    document.colors = [this]() -> std::optional<std::vector<PaletteColor>> {
        PenolithDocument* current = currentDocument();
        // No value means there is no document or it has no colour array, which is different from a
        // document whose list is empty.
        if (!current || !current->colors())
            return std::nullopt;
        return PenolithPaletteEntry_ListFromArray(current->colors());
    };
    document.setColors = [this](const std::vector<PaletteColor>& colors) {
        // Without a document the change stays in the palette alone. If the array cannot be made,
        // the document keeps the colours it had.
        if (PenolithDocument* current = currentDocument())
            if (Ref<foundation::Array> array = PenolithPaletteEntry_ArrayFromList(colors))
                current->setColors(array.Get());
    };
    return document;
}

void PenolithColorPaletteViewController::removeColorDrop()
{
    if (!colorDropWindowController_)
        return;
    // The local reference keeps the window controller alive through the steps below, while the
    // member is cleared first so that code called from them already finds no drop. The delegate is
    // detached before the window goes away.
    Ref<kit::WindowController> drop = colorDropWindowController_;
    colorDropWindowController_ = nullptr;
    if (PenolithColorDropViewController* content =
            foundation::As<PenolithColorDropViewController>(drop->ContentViewController()))
        content->setDelegate(nullptr);
    if (kit::Window* window = drop->GetWindow())
        window->OrderOut();
    if (PenolithDocument* document = currentDocument())
        document->RemoveWindowController(drop.Get());
}

void PenolithColorPaletteViewController::documentWasLoaded()
{
    if (!GetView())
        return;
    // The old drop and its index belong to the previous list of colours, so it goes before the new
    // list is set up.
    removeColorDrop();
    colorPalette_->setAction([this](PenolithPaletteColorButton* sender) { colorButtonPressed(sender); });
    colorPalette_->setEraserAction([this](PenolithPaletteColorButton* sender) { eraserButtonPressed(sender); });
    colorPalette_->setLongPressAction([this](PenolithPaletteColorButton* sender) { colorButtonLongPressed(sender); });
    list_.setupWithDocument(documentList());
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    // A missing key selects the first swatch. The value is not checked against the number of
    // colours here; ViewDidAppear does that before using it.
    currentSelectedTag_ = defaults->ObjectForKey(CurrentSelectedTagKey())
                              ? static_cast<long>(defaults->IntegerForKey(CurrentSelectedTagKey()))
                              : 0;
    // The previous selection starts as none on each load, even when one is stored.
    previousSelectedTag_ = -1;
    adjustMaxWindowSize();
    kit::Window* window = paletteWindow();
    if (!window)
        return;
    // Up to 16 colours the window takes its full maximum. With 20 on a tall screen the maximum is
    // (20 + 2) x 40 + 40 = 920, but a window now 320 high opens at 760. One already taller than
    // 760 keeps its height, up to the maximum.
    double height = window->MaxSize().height;
    if (numberOfColors() > ManyColors)
        height = std::min(height, std::max(TallHeight, window->Frame().size.height));
    setWindowHeight(height, window->MaxSize().width);
}

void PenolithColorPaletteViewController::reset()
{
    if (!GetView())
        return;
    list_.reset();
    // The number of colours may have changed with the reset, and the permitted height depends on
    // it.
    adjustMaxWindowSize();
}

// --- Selection -----------------------------------------------------------------

void PenolithColorPaletteViewController::closePickers()
{
    // close() tells this controller colorPickerWillDismiss, which forgets them.
    if (PenolithColorPickerViewController* picker = PickerOf(addColorWindowController_.Get()))
        picker->close();
    // Looked up again after the first close: dismissing either picker clears both references, so
    // this one may already be null.
    if (PenolithColorPickerViewController* picker = PickerOf(replaceColorWindowController_.Get()))
        picker->close();
}

void PenolithColorPaletteViewController::closeAddPicker()
{
    if (PenolithColorPickerViewController* picker = PickerOf(addColorWindowController_.Get()))
        picker->close();
}

void PenolithColorPaletteViewController::storeTags()
{
    foundation::UserDefaults* defaults = foundation::UserDefaults::Standard();
    defaults->SetIntegerForKey(currentSelectedTag_, CurrentSelectedTagKey());
    defaults->SetIntegerForKey(previousSelectedTag_, PreviousSelectedTagKey());
    defaults->Synchronize();
}

void PenolithColorPaletteViewController::selectColor(PenolithPaletteColorButton* sender)
{
    if (!sender || !colorPalette_)
        return;
    // Closing pickers and telling the delegate both run other code that may release the button, so
    // it is held until the end.
    Ref<PenolithPaletteColorButton> keep = foundation::RetainRef(sender);
    closePickers();
    // The old swatch goes off before the new one goes on. When both are the same button, this
    // order leaves it on.
    if (currentSelectedTag_ >= 0)
        if (PenolithPaletteColorButton* selected = colorPalette_->buttonWithTag(currentSelectedTag_))
            selected->SetState(kit::ControlState::Off);
    sender->SetState(kit::ControlState::On);
    // Selecting the same swatch again must not overwrite the previous tag, or the colour before it
    // would be forgotten.
    if (sender->Tag() != currentSelectedTag_) {
        previousSelectedTag_ = currentSelectedTag_;
        currentSelectedTag_ = sender->Tag();
    }
    storeTags();
    if (!sender->isLongPressed())
        displayCurrentColor();
    // The delegate is told even when the selection did not change. This matters after a cancelled
    // picker, which may have altered the brush while it was open: selecting the swatch again
    // announces its own colour.
    if (delegate_)
        delegate_->paletteColorPicked(this, sender->color());
}

void PenolithColorPaletteViewController::colorButtonPressed(PenolithPaletteColorButton* sender)
{
    if (!sender || !colorPalette_)
        return;
    Ref<PenolithPaletteColorButton> keep = foundation::RetainRef(sender);
    closePickers();
    // A press means one of three things: in remove mode it deletes, on the selected swatch it
    // opens the replacement picker, and elsewhere it selects.
    if (sender->removeMode()) {
        deleteColor(sender);
    } else if (sender->Tag() == currentSelectedTag_) {
        selectColor(sender);
        // A long press has an action of its own that opens the picker, so it is not opened from
        // here as well.
        if (!sender->isLongPressed())
            colorButtonLongPressed(sender);
    } else {
        selectColor(sender);
    }
}

void PenolithColorPaletteViewController::colorButtonLongPressed(PenolithPaletteColorButton* sender)
{
    // One replacement picker at a time. The reference is also the mark by which
    // colorPickerAcceptedWithColor knows to replace and not just add.
    if (!sender || replaceColorWindowController_)
        return;
    replaceColorWindowController_ = PenolithColorPickerViewController::instantiateControllerWithIdentifier(
        PenolithColorPickerViewController::ReplaceIdentifier());
    if (!replaceColorWindowController_)
        return;
    Ref<kit::WindowController> keep = replaceColorWindowController_;
    kit::Window* pickerWindow = keep->GetWindow();
    kit::Window* swatchWindow = sender->GetWindow();
    Ref<kit::Screen> screen = swatchWindow ? swatchWindow->GetScreen() : nullptr;
    if (!screen)
        screen = screenForPlacement();
    if (pickerWindow && screen) {
        // The picker's window is stretched over the whole screen, and the picker is then presented
        // at the swatch's rectangle in screen coordinates.
        pickerWindow->SetFrame(screen->Frame());
        if (kit::View* content = pickerWindow->ContentView())
            content->Display();
    }
    PenolithColorPickerViewController* picker = PickerOf(keep.Get());
    if (!picker)
        return;
    picker->setDelegate(this);
    // The start colour comes from the selected tag, not from sender. On acceptance it is also the
    // selected tag that is replaced, so the swatch should be selected before this runs.
    if (std::optional<kit::Color> start = list_.colorWithTag(currentSelectedTag_))
        picker->setupWithColor(*start);
    picker->presentFromRect(ScreenRectOfView(sender));
    keep->ShowWindow();
}

void PenolithColorPaletteViewController::eraserButtonPressed(PenolithPaletteColorButton* sender)
{
    if (!sender || !colorPalette_)
        return;
    if (currentSelectedTag_ >= 0)
        if (PenolithPaletteColorButton* selected = colorPalette_->buttonWithTag(currentSelectedTag_))
            if (selected != sender)
                selected->SetState(kit::ControlState::Off);
    sender->SetState(kit::ControlState::On);
    const long n = numberOfColors();
    if (sender->Tag() != currentSelectedTag_) {
        previousSelectedTag_ = currentSelectedTag_;
        // The eraser's tag is the number of colours, one past the last swatch. With 5 colours the
        // swatches are 0 to 4 and the eraser is 5. Nothing is stored and the delegate is not told,
        // since no colour was picked.
        currentSelectedTag_ = n;
    }
    PESetBrushAsEraser(true);
    colorPalette_->setRemoveMode(false);
}

void PenolithColorPaletteViewController::addColor(foundation::Object*)
{
    if (!colorPalette_ || addColorWindowController_)
        return;
    colorPalette_->setRemoveMode(false);
    // The canvas colour is taken first: selecting a swatch below changes it.
    std::optional<kit::Color> canvasColor;
    // When the service is set, its answer is final: if it has no colour, the picker starts from
    // black and the current document's canvas is not consulted.
    if (services.canvasColor) {
        canvasColor = services.canvasColor();
    } else if (auto* document = dynamic_cast<PenolithDocument*>(kit::DocumentController::Shared()->CurrentDocument())) {
        if (PenolithView* canvas = document->penolithView())
            canvasColor = canvas->color();
    }
    // Selecting again also closes an open replacement picker. Its dismissal clears both picker
    // references, so the add picker may only be created after this point.
    if (currentSelectedTag_ >= 0 && currentSelectedTag_ < numberOfColors())
        selectColor(colorPalette_->buttonWithTag(currentSelectedTag_));
    addColorWindowController_ = PenolithColorPickerViewController::instantiateControllerWithIdentifier(
        PenolithColorPickerViewController::PanelIdentifier());
    if (!addColorWindowController_)
        return;
    Ref<kit::WindowController> keep = addColorWindowController_;
    if (PenolithColorPickerViewController* picker = PickerOf(keep.Get())) {
        picker->setDelegate(this);
        picker->setupWithColor(canvasColor.value_or(kit::Color_MakeWhite(0.0)));
    }
    keep->ShowWindow();
}

void PenolithColorPaletteViewController::displayColorPicker()
{
    addColor(colorPalette_ ? colorPalette_->buttonWithTag(currentSelectedTag_) : nullptr);
}

void PenolithColorPaletteViewController::colorPickerUpdatedWithColor(PenolithColorPickerViewController*,
                                                                     kit::Color color)
{
    // While a picker is open only the brush follows it. The list, the swatches and the stored tags
    // wait for acceptance.
    PESetBrushColor(PenolithPaletteWindowSupport_RoundedTo255(color.red),
                    PenolithPaletteWindowSupport_RoundedTo255(color.green),
                    PenolithPaletteWindowSupport_RoundedTo255(color.blue));
}

// The selected swatch goes, to be replaced: the previous tag follows its
// colour, and nothing is selected until the replacement is added.
void PenolithColorPaletteViewController::removeSelectedColor()
{
    // Removing a swatch moves the later ones down by one. With 1 selected and 3 before it, colour
    // 3 becomes 2; with 3 selected and 1 before it, 1 stays. The tag must be compared before the
    // selection is cleared below.
    if (previousSelectedTag_ == currentSelectedTag_)
        previousSelectedTag_ = -1;
    else if (currentSelectedTag_ < previousSelectedTag_)
        previousSelectedTag_ -= 1;
    list_.removeColorWithTag(currentSelectedTag_);
    currentSelectedTag_ = -1;
}

void PenolithColorPaletteViewController::colorPickerAcceptedWithColor(PenolithColorPickerViewController*,
                                                                      kit::Color color)
{
    if (!colorPalette_)
        return;
    // Only a replacement picker takes a colour out first. dropColor has closed the pickers by the
    // time it calls this and does its own removal, so the test keeps a second colour from being
    // lost.
    if (replaceColorWindowController_) {
        removeSelectedColor();
    }
    long added = list_.addColor(color);
    adjustMaxWindowSize();
    // The window grows with a small palette. Past 16 colours it keeps its height and the strip
    // scrolls further.
    if (numberOfColors() <= ManyColors)
        if (kit::Window* window = paletteWindow())
            setWindowHeight(window->MaxSize().height, window->MaxSize().width);
    // In a replacement the selection is already -1 here, so the previous tag is kept and not
    // overwritten by the colour that was removed.
    if (currentSelectedTag_ >= 0)
        previousSelectedTag_ = currentSelectedTag_;
    // A colour inserted at or before the previous one pushes it up by one. If swatch 2 was
    // selected and a new colour goes in at 1, the previous tag becomes 2 and then 3, and the
    // selection becomes 1.
    if (previousSelectedTag_ >= added)
        previousSelectedTag_ += 1;
    currentSelectedTag_ = added;
    storeTags();
}

void PenolithColorPaletteViewController::colorPickerWillDismiss(PenolithColorPickerViewController*)
{
    // Both references are cleared before selectColor, because it calls closePickers. With a
    // reference still set, the picker would be closed again from inside its own dismissal.
    addColorWindowController_ = nullptr;
    replaceColorWindowController_ = nullptr;
    if (colorPalette_ && currentSelectedTag_ >= 0 && currentSelectedTag_ < numberOfColors())
        selectColor(colorPalette_->buttonWithTag(currentSelectedTag_));
}

void PenolithColorPaletteViewController::colorDropDidAddColor(PenolithColorDropViewController* drop)
{
    if (!drop)
        return;
    // Selecting the added colour may lead back to setCurrentColor, which discards the drop. This
    // reference keeps its window controller alive while its button's action is still running.
    Ref<kit::WindowController> keep = colorDropWindowController_;
    // The picker's two callbacks are run by hand: the first adds the colour, the second selects it
    // and tells the delegate.
    colorPickerAcceptedWithColor(nullptr, drop->color());
    colorPickerWillDismiss(nullptr);
}

bool PenolithColorPaletteViewController::dropColor(kit::Color color, long tag)
{
    if (!colorPalette_)
        return false;
    colorPalette_->setRemoveMode(false);
    // Pickers are closed before the tags are touched, since dismissing one selects the current
    // swatch again. It also makes the later acceptance add without removing anything further.
    closePickers();
    const long n = numberOfColors();
    if (tag >= 0 && tag < n) {
        // As a replace: the dropped colour takes the swatch's place (or the
        // matching swatch's, when it is in the palette already).
        if (tag != currentSelectedTag_) {
            // The target is made the selection so that removeSelectedColor can take it out. With 5
            // colours, 1 selected and a drop on 3: previous becomes 1, swatch 3 goes and the
            // selection is -1. If the new colour lands at 2, it ends with 2 selected and 1 before
            // it.
            previousSelectedTag_ = currentSelectedTag_;
            currentSelectedTag_ = tag;
        }
        removeSelectedColor();
    }
    colorPickerAcceptedWithColor(nullptr, color);
    colorPickerWillDismiss(nullptr);
    return true;
}

// --- Remove mode ---------------------------------------------------------------

void PenolithColorPaletteViewController::colorPaletteDidEnterRemoveMode(PenolithColorPalette*)
{
    if (!removeButton_)
        return;
    // The image follows the strip's callback and not the button's click, because remove mode is
    // also left from other places, such as adding or dropping a colour.
    removeButton_->SetImage(PenolithPanelImages_Named("pn20.checkmark"));
    removeButton_->SetAlternateImage(nullptr);
}

void PenolithColorPaletteViewController::colorPaletteDidExitRemoveMode(PenolithColorPalette*)
{
    if (!removeButton_)
        return;
    removeButton_->SetImage(PenolithPanelImages_Named("pn20.minus"));
    removeButton_->SetAlternateImage(nullptr);
}

void PenolithColorPaletteViewController::removeColor(foundation::Object*)
{
    if (!colorPalette_)
        return;
    // Remove mode cannot be entered with fewer than two colours, but it can be left with any
    // number. deleteColor depends on this when a single colour remains.
    if (!colorPalette_->removeMode() && numberOfColors() < 2)
        return;
    closeAddPicker();
    bool on = !colorPalette_->removeMode();
    colorPalette_->setRemoveMode(on);
    // Leaving the mode selects the current colour again, which tells the delegate. With the eraser
    // or nothing selected this is skipped.
    if (!on && currentSelectedTag_ >= 0 && currentSelectedTag_ < numberOfColors())
        selectColor(colorPalette_->buttonWithTag(currentSelectedTag_));
}

void PenolithColorPaletteViewController::deleteColor(PenolithPaletteColorButton* sender)
{
    if (!sender || !colorPalette_)
        return;
    // The tag is read once, before the rebuild. The stored tags are shifted to fit the shorter
    // list: with 3 selected and 1 before it, deleting 1 leaves 2 selected and none before.
    // Deleting the selected colour moves the selection to the first swatch.
    const long t = sender->Tag();
    if (t == currentSelectedTag_)
        currentSelectedTag_ = 0;
    else if (t < currentSelectedTag_)
        currentSelectedTag_ -= 1;
    if (t == previousSelectedTag_)
        previousSelectedTag_ = -1;
    else if (t < previousSelectedTag_)
        previousSelectedTag_ -= 1;
    storeTags();
    // The strip rebuilds: the pressed swatch goes, but is still unwinding.
    Ref<PenolithPaletteColorButton> keep = foundation::RetainRef(sender);
    list_.removeColorWithTag(t);
    adjustMaxWindowSize();
    // With one colour left there is nothing more to delete, so this call switches remove mode off,
    // which also selects the remaining swatch.
    if (numberOfColors() < 2)
        removeColor(nullptr);
}

void PenolithColorPaletteViewController::dismiss(foundation::Object*)
{
    // The window is not hidden here. The application's toggle does that, so its own idea of
    // whether the palette is shown stays right.
    if (services.togglePalette) {
        services.togglePalette();
        return;
    }
    PenolithPaletteWindowSupport_RunDelegateToggle(ToggleAction);
}

// --- Colour from elsewhere -----------------------------------------------------

std::optional<kit::Color> PenolithColorPaletteViewController::currentColor() const
{
    // When the selected tag has no colour in the list, the colour waiting in the drop window is
    // the answer, if there is one.
    if (std::optional<kit::Color> color = list_.colorWithTag(currentSelectedTag_))
        return color;
    if (PenolithColorDropViewController* drop = colorDrop())
        return drop->color();
    return std::nullopt;
}

void PenolithColorPaletteViewController::setCurrentColor(kit::Color color)
{
    // Setting a colour ends erasing even when the view is not there yet, so this comes before the
    // check.
    PESetBrushAsEraser(false);
    if (!colorPalette_)
        return;
    // An open picker is moved to the new colour, so it does not go on showing an outdated one.
    if (PenolithColorPickerViewController* picker = PickerOf(addColorWindowController_.Get()))
        picker->setColor(color);
    if (PenolithColorPickerViewController* picker = PickerOf(replaceColorWindowController_.Get()))
        picker->setColor(color);
    const long t = list_.tagForColor(color);
    if (t < 0) {
        // One drop window serves successive unknown colours: it is created for the first, and
        // later ones only change its colour and place.
        if (!colorDropWindowController_) {
            colorDropWindowController_ = kit::Storyboard_InstantiateWindowController(
                PenolithColorDropViewController::StoryboardName(),
                PenolithColorDropViewController::WindowControllerIdentifier());
            if (colorDropWindowController_) {
                kit::Window* window = paletteWindow();
                if (window && window->IsVisible())
                    colorDropWindowController_->ShowWindow();
                if (PenolithDocument* document = currentDocument())
                    document->AddWindowController(colorDropWindowController_.Get());
            }
        }
        // This is the swatch just before the place where the colour would go. A place of 3 gives
        // 2, and the drop points at the lower edge of swatch 2; a place of 0 gives -1, which
        // stands for the top of the strip.
        colorDropIndex_ = list_.indexForColor(color) - 1;
        if (colorDropWindowController_)
            colorDropWindowController_->GetWindow(); // the content comes with the window
        setColorDropFrame();
        if (PenolithColorDropViewController* drop = colorDrop()) {
            drop->setColor(color);
            drop->setDelegate(this);
        }
        // An index of -1 is raised to 0, so that the strip shows its first swatch for a colour
        // that would go before it.
        scrollToSwatch(std::max(colorDropIndex_, 0L));
    } else if (colorDropWindowController_) {
        removeColorDrop();
    }
    // The marks are changed directly and not through selectColor, which would close the pickers
    // and send the colour back to the delegate it may have come from. The previous tag is left
    // alone and nothing is stored here.
    if (t != currentSelectedTag_) {
        if (currentSelectedTag_ >= 0)
            if (PenolithPaletteColorButton* selected = colorPalette_->buttonWithTag(currentSelectedTag_))
                selected->SetState(kit::ControlState::Off);
        currentSelectedTag_ = t;
        if (t >= 0) {
            if (PenolithPaletteColorButton* swatch = colorPalette_->buttonWithTag(t))
                swatch->SetState(kit::ControlState::On);
            displayCurrentColor();
        }
    }
}

void PenolithColorPaletteViewController::scrollToSwatch(long tag)
{
    PenolithPaletteColorButton* swatch = colorPalette_ ? colorPalette_->buttonWithTag(tag) : nullptr;
    if (!swatch)
        return;
    // The swatch's middle at the middle of the strip's visible height; the
    // strip limits the offset to its content.
    kit::Rect frame = swatch->Frame();
    double stripHeight = colorPalette_->Bounds().size.height;
    // The offset is added to a swatch's frame to give its place on view. With a strip 240 high, a
    // swatch whose middle is at 20 needs 120 - 20 = 100 to be centred.
    double y = stripHeight / 2.0 - kit::RectMidY(frame);
    colorPalette_->setContentOffsetAnimated(kit::PointMake(0, y), true);
}

void PenolithColorPaletteViewController::displayCurrentColor()
{
    if (currentSelectedTag_ < 0 || !colorPalette_)
        return;
    PenolithPaletteColorButton* swatch = colorPalette_->buttonWithTag(currentSelectedTag_);
    // selectColor comes back to this method, so remove mode is left first. The repeat ends because
    // the swatch is then no longer in that mode.
    if (swatch && swatch->removeMode()) {
        colorPalette_->setRemoveMode(false);
        selectColor(swatch);
        return;
    }
    // A swatch in full view stays where it is: it is usually the one just
    // clicked, and moving the strip would put another colour under the
    // pointer for the next click.
    if (swatch) {
        kit::Rect frame = swatch->Frame();
        // With an offset of -50, a swatch from 40 to 80 is shown from -10 to 30. Its lower part is
        // cut off, so the strip scrolls.
        double shownBottom = frame.origin.y + colorPalette_->contentOffset().y;
        double shownTop = shownBottom + frame.size.height;
        if (shownBottom >= 0.0 && shownTop <= colorPalette_->Bounds().size.height)
            return;
    }
    scrollToSwatch(currentSelectedTag_);
}
