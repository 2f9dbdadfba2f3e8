/*
 * Runs the colour picker: it builds the panel in one of two window layouts, keeps the one picker
 * that may be open, and links the hue strip, the square, the two swatches and the buttons to a
 * delegate. A picker is made by identifier, given its delegate and colour, optionally given a
 * rectangle to point at, and then shown. What is set before the view exists is kept and applied
 * when the view is about to appear. The after swatch holds the current choice, which accepting
 * reads back; `baseColor_` holds the colour that reset returns to.
 */
#include "panels/color-layers/PenolithColorPickerViewController.h"

#include "panels/color-layers/ColorSpaceRGBA.h"
#include "panels/color-layers/PenolithColorPickerImages.h"

#include "canvas/PenolithColorEyedropperServices.h"
#include "canvas/PenolithViewEnvironment.h"

#include "kit/Application.h"
#include "kit/Storyboard.h"
#include "kit/Window.h"

#include <new>

#include <algorithm>

namespace {

// The storyboard's sizes, in points.
constexpr double PanelWidth = 250.0;
constexpr double PanelHeight = 240.0;
constexpr double ArrowWidth = 25.0;
constexpr double ArrowHeight = 40.0;
// The distance between the panel and the rectangle it points at, and the
// least distance from the top and bottom of the covered screen.
constexpr double PresentationMargin = 25.0;
// Where the ordinary panel window appears.
constexpr kit::Point PanelWindowOrigin{200.0, 200.0};

// The owning reference to the open picker, empty when there is none. It is returned by reference
// so that callers can fill it or move it out.
foundation::Ref<kit::WindowController>& CurrentPicker()
{
    static foundation::Ref<kit::WindowController> current;
    return current;
}

// The last picker that stopped being current, kept until the next one is
// made: it stops while its own window is going off screen, which must not
// free that window under its feet.
foundation::Ref<kit::WindowController>& RetiredPicker()
{
    static foundation::Ref<kit::WindowController> retired;
    return retired;
}

// Null when the button could not be made; buildPanel tests all its controls for that together.
foundation::Ref<kit::Button> MakeImageButton(kit::Rect frame, foundation::Ref<kit::Image> image)
{
    foundation::Ref<kit::Button> button = kit::Button::Make(frame);
    if (button) {
        button->SetBordered(false);
        button->SetImage(image.Get());
    }
    return button;
}

// Hands the accepted colour to a block; the rest goes nowhere.
class AcceptingDelegate final : public PenolithColorPickerViewControllerDelegate {
public:
    explicit AcceptingDelegate(std::function<void(kit::Color)> accepted) : accepted(std::move(accepted)) {}
    void colorPickerWillDismiss(PenolithColorPickerViewController*) override {}
    void colorPickerUpdatedWithColor(PenolithColorPickerViewController*, kit::Color) override {}
    void colorPickerAcceptedWithColor(PenolithColorPickerViewController*, kit::Color color) override
    {
        // The block may be unset; the accepted colour is then dropped, where calling an empty
        // std::function would throw.
        if (accepted)
            accepted(color);
    }

private:
    std::function<void(kit::Color)> accepted;
};

} // namespace

const foundation::Class* PenolithColorPickerViewController::StaticClass()
{
    static const foundation::Class type("PenolithColorPickerViewController", kit::ViewController::StaticClass(), {});
    return &type;
}

const char* PenolithColorPickerViewController::StoryboardName() { return "PenolithColorPickerViewController"; }
const char* PenolithColorPickerViewController::PanelIdentifier() { return "Color Picker Window Controller"; }
const char* PenolithColorPickerViewController::ReplaceIdentifier()
{
    return "Replace Color Picker Window Controller";
}

PenolithColorPickerViewController::~PenolithColorPickerViewController()
{
    // The observer's block captures `this`. ViewDidDisappear normally removes it; this covers a
    // controller destroyed while still registered. A token of zero means none is registered.
    if (appearanceToken)
        kit::Application_RemoveAppearanceObserver(appearanceToken);
}

// Makes the content, then its window, then the window controller that joins them. If one of them
// cannot be made the result is null, and the local references let go of what was made before it.
foundation::Ref<kit::WindowController> PenolithColorPickerViewController::makeWindowController(Layout layout)
{
    foundation::Ref<PenolithColorPickerViewController> content =
        foundation::Ref<PenolithColorPickerViewController>::Adopt(new (std::nothrow)
                                                                      PenolithColorPickerViewController(layout));
    if (!content)
        return nullptr;
    foundation::Ref<kit::Window> window;
    if (layout == Layout::Panel) {
        window = foundation::AdoptRef(new (std::nothrow) kit::Window(
            kit::RectMake(PanelWindowOrigin.x, PanelWindowOrigin.y, PanelWidth, PanelHeight),
            kit::WindowStyleBorderless, true));
    } else {
        // Sized to a screen by whoever presents it. It leaves the keyboard
        // with the window it was opened from: the canvas takes Return and
        // Escape for it, and the modifier keys' release must reach the
        // canvas that opened it.
        window = foundation::AdoptRef(new (std::nothrow) kit::Window(
            kit::RectMake(0, 0, PanelWidth * 3, PanelHeight * 3),
            kit::WindowStyleBorderless | kit::WindowStyleNonactivatingPanel, true));
    }
    if (!window)
        return nullptr;
    foundation::Ref<kit::WindowController> controller =
        foundation::AdoptRef(new (std::nothrow) kit::WindowController(window.Get()));
    if (!controller)
        return nullptr;
    controller->SetContentViewController(content.Get());
    return controller;
}

void PenolithColorPickerViewController::registerStoryboard()
{
    kit::Storyboard::RegisterWindowController(StoryboardName(), PanelIdentifier(),
                                              [] { return makeWindowController(Layout::Panel); });
    kit::Storyboard::RegisterWindowController(StoryboardName(), ReplaceIdentifier(),
                                              [] { return makeWindowController(Layout::Replace); });
}

foundation::Ref<kit::WindowController> PenolithColorPickerViewController::instantiateControllerWithIdentifier(
    const std::string& identifier)
{
    // One picker at a time: a second request gets null until ViewDidDisappear has emptied the
    // slot, so callers must expect null even with memory to spare.
    if (CurrentPicker())
        return nullptr;
    // Registers on first use; later calls find both identifiers and skip this.
    if (!kit::Storyboard::IsRegistered(StoryboardName(), PanelIdentifier()) ||
        !kit::Storyboard::IsRegistered(StoryboardName(), ReplaceIdentifier()))
        registerStoryboard();
    foundation::Ref<kit::WindowController> controller =
        kit::Storyboard_InstantiateWindowController(StoryboardName(), identifier);
    // Checked before anything is recorded, so a controller with other content never takes the slot
    // and the current picker can be cast back to this class.
    if (!controller || !foundation::As<PenolithColorPickerViewController>(controller->ContentViewController()))
        return nullptr;
    // The retired picker is released only once its successor exists; a refused or failed request
    // leaves it alone.
    RetiredPicker() = nullptr;
    CurrentPicker() = controller;
    return controller;
}

// The result is borrowed: the slot owns the window controller, so don't keep the pointer beyond
// the picker's time on screen.
PenolithColorPickerViewController* PenolithColorPickerViewController::currentColorPicker()
{
    kit::WindowController* current = CurrentPicker().Get();
    return current ? foundation::As<PenolithColorPickerViewController>(current->ContentViewController()) : nullptr;
}

foundation::Ref<kit::WindowController> PenolithColorPickerViewController::showPanelPicker(
    kit::Color color, std::function<void(kit::Color)> accepted)
{
    foundation::Ref<kit::WindowController> controller = instantiateControllerWithIdentifier(PanelIdentifier());
    if (!controller)
        return nullptr;
    auto* picker = foundation::As<PenolithColorPickerViewController>(controller->ContentViewController());
    // The picker owns this delegate, so the pointer handed to setDelegate lasts as long as the
    // picker itself and the caller has nothing to keep alive.
    picker->ownedDelegate = std::make_unique<AcceptingDelegate>(std::move(accepted));
    picker->setDelegate(picker->ownedDelegate.get());
    // Comes before ShowWindow because ViewWillAppear fills the controls from `baseColor_`, which
    // is set here.
    picker->setupWithColor(color);
    controller->ShowWindow();
    return controller;
}

void PenolithColorPickerViewController::fillCanvasEnvironment(PenolithViewEnvironment* environment)
{
    if (!environment)
        return;
    // These blocks capture nothing and look up the current picker on each call, so the environment
    // may outlive any picker. With none open, accepting and closing do nothing.
    environment->colorPickerIsOpen = [] { return currentColorPicker() != nullptr; };
    environment->acceptColorPicker = [] {
        if (PenolithColorPickerViewController* picker = currentColorPicker())
            picker->accept();
    };
    environment->closeColorPicker = [] {
        if (PenolithColorPickerViewController* picker = currentColorPicker())
            picker->close();
    };
}

void PenolithColorPickerViewController::fillEyedropperServices(PenolithColorEyedropperServices* services)
{
    if (!services)
        return;
    services->setColorPickerColor = [](kit::Color color) {
        PenolithColorPickerViewController* picker = currentColorPicker();
        // False tells the caller that no picker took the colour.
        if (!picker)
            return false;
        // Changes the choice but not `baseColor_`, so reset still returns to the colour the picker
        // was set up with.
        picker->setColor(color);
        return true;
    };
}

// Fills either layout's panel with the same controls, placed in the box's own coordinates for a
// panel 250 wide and 240 high. The before and after swatches meet at x = 55, so the two colours
// can be compared edge to edge.
void PenolithColorPickerViewController::buildPanel(kit::View* box)
{
    hueSelector_ = PenolithColorPickerHueSelector::make(kit::RectMake(10, 195, 230, 30));
    selector_ = PenolithColorPickerSelector::make(kit::RectMake(10, 55, 230, 130));
    beforeView_ = PenolithLayerBackedView::make(kit::RectMake(10, 12, 45, 30));
    afterView_ = PenolithLayerBackedView::make(kit::RectMake(55, 12, 45, 30));
    resetButton_ = MakeImageButton(kit::RectMake(110, 17, 20, 20), PenolithColorPickerImages_Reset());
    closeButton_ = MakeImageButton(kit::RectMake(136, 17, 20, 20), PenolithColorPickerImages_Close());
    okButton_ = kit::Button::Make(kit::RectMake(170, 12, 70, 30));
    // All or nothing: if one control is missing, none is wired up or added to the box.
    if (!hueSelector_ || !selector_ || !beforeView_ || !afterView_ || !resetButton_ || !closeButton_ || !okButton_)
        return;
    okButton_->SetBordered(false);
    hueSelector_->setDelegate(this);
    selector_->setDelegate(this);
    // The buttons' actions reach this controller through the window's
    // ownership of it: they run only while its views are on screen.
    resetButton_->SetAction([this](kit::Button*) { resetColor(); });
    closeButton_->SetAction([this](kit::Button*) { close(); });
    okButton_->SetAction([this](kit::Button*) { accept(); });
    for (kit::View* view : {static_cast<kit::View*>(hueSelector_.Get()), static_cast<kit::View*>(selector_.Get()),
                            static_cast<kit::View*>(beforeView_.Get()), static_cast<kit::View*>(afterView_.Get()),
                            static_cast<kit::View*>(resetButton_.Get()), static_cast<kit::View*>(closeButton_.Get()),
                            static_cast<kit::View*>(okButton_.Get())})
        box->AddSubview(view);
}

void PenolithColorPickerViewController::LoadView()
{
    // This layout leaves the background button, the material view and the arrow unset, which is
    // why later methods test for them.
    if (layout == Layout::Panel) {
        // The controller's own view is the panel.
        foundation::Ref<PenolithLayerBackedView> root =
            PenolithLayerBackedView::make(kit::RectMake(0, 0, PanelWidth, PanelHeight));
        if (!root)
            return;
        root->SetAutoresizingMask(kit::ViewWidthSizable | kit::ViewHeightSizable);
        buildPanel(root.Get());
        SetView(root.Get());
        return;
    }
    foundation::Ref<kit::View> root =
        foundation::AdoptRef(new (std::nothrow) kit::View(kit::RectMake(0, 0, PanelWidth * 3, PanelHeight * 3)));
    backgroundButton_ = PenolithColorPickerBackgroundButton::make(root ? root->Bounds() : kit::Rect{});
    backgroundView_ = PenolithLayerBackedView::make(kit::RectMake(PanelWidth, PanelHeight, PanelWidth, PanelHeight));
    materialView_ = PenolithLayerBackedView::make(kit::RectMake(0, 0, PanelWidth, PanelHeight));
    arrowView_ = PenolithColorPickerViewControllerPopUpArrow::make(
        kit::RectMake(PanelWidth - ArrowWidth, PanelHeight, ArrowWidth, ArrowHeight));
    if (!root || !backgroundButton_ || !backgroundView_ || !materialView_ || !arrowView_)
        return;
    root->SetAutoresizingMask(kit::ViewWidthSizable | kit::ViewHeightSizable);
    backgroundButton_->SetAutoresizingMask(kit::ViewWidthSizable | kit::ViewHeightSizable);
    // A click beside the panel closes the picker.
    backgroundButton_->setAction([this] { close(); });
    // The panel's look when presented: a rounded box behind its controls,
    // since the panel's own background turns clear there.
    materialView_->setCornerRadius(8.0);
    // Added before the controls, so that it lies behind them.
    backgroundView_->AddSubview(materialView_.Get());
    buildPanel(backgroundView_.Get());
    // Later subviews lie above earlier ones. The background button must go in first, or it would
    // cover the panel and take its clicks.
    root->AddSubview(backgroundButton_.Get());
    root->AddSubview(backgroundView_.Get());
    root->AddSubview(arrowView_.Get());
    SetView(root.Get());
}

void PenolithColorPickerViewController::recolorBackground()
{
    // Read afresh on each call, since this also runs whenever the application's appearance
    // changes.
    kit::Color background = kit::Application_WindowBackgroundColor();
    if (backgroundView_)
        backgroundView_->setLayerBackgroundColor(background);
    if (materialView_)
        materialView_->setLayerBackgroundColor(background);
}

void PenolithColorPickerViewController::ViewWillAppear()
{
    kit::View* root = GetView();
    if (!root)
        return;
    kit::WindowController* windowController = GetWindowController();
    if (kit::Window* window = windowController ? windowController->GetWindow() : root->GetWindow()) {
        window->SetFloatingPanel(true);
        // See-through around the rounded panel and its arrow.
        window->SetBackgroundColor(kit::Color_Clear());
    }
    // In the panel layout the root is itself the panel view, so it takes the role that LoadView
    // gives a separate view in the other layout. The member owns its view, hence the extra retain.
    if (!backgroundView_)
        backgroundView_ = foundation::RetainRef(foundation::As<PenolithLayerBackedView>(root));
    if (backgroundView_)
        backgroundView_->setCornerRadius(8.0);
    recolorBackground();
    // The token guards against a second registration if the view appears again without having
    // disappeared.
    if (!appearanceToken)
        appearanceToken = kit::Application_AddAppearanceObserver([this] { recolorBackground(); });
    if (okButton_)
        okButton_->SetImage(PenolithColorPickerImages_OKButton(okButton_->Frame().size, "OK").Get());
    if (beforeView_)
        beforeView_->setLayerBackgroundColor(kit::Color_MakeWhite(0.0));
    if (afterView_)
        afterView_->setLayerBackgroundColor(kit::Color_MakeWhite(0.0));
    // Goes through the full update, so the delegate hears the starting colour at each appearance.
    setColor(baseColor_);
    // Comes after recolorBackground, because a presented panel turns the background view clear
    // again. It also carries out a presentation asked for before the view was loaded.
    layoutPresentation();
}

void PenolithColorPickerViewController::ViewDidDisappear()
{
    if (appearanceToken) {
        // Zeroing the token lets the next appearance register again.
        kit::Application_RemoveAppearanceObserver(appearanceToken);
        appearanceToken = 0;
    }
    // Emptying the slot is what allows the next picker to be made. The test keeps a picker that is
    // not the current one from retiring another.
    if (currentColorPicker() == this)
        RetiredPicker() = std::move(CurrentPicker());
}

// Sets the colour that reset returns to as well as the current choice. Before the view is loaded
// only the first is kept, and ViewWillAppear applies it.
void PenolithColorPickerViewController::setupWithColor(kit::Color color)
{
    baseColor_ = color;
    if (IsViewLoaded())
        setColor(color);
}

// Takes the rectangle in screen coordinates and remembers it, so the layout can be worked out now
// if the view is loaded, or else when it appears. It may be called again to move the panel to
// another rectangle.
void PenolithColorPickerViewController::presentFromRectModally(kit::Rect rect, bool modally)
{
    presented = true;
    presentedModally = modally;
    presentedRect_ = rect;
    if (IsViewLoaded())
        layoutPresentation();
}

void PenolithColorPickerViewController::layoutPresentation()
{
    // The panel layout has no arrow, so it stops here and its window stays where it is.
    if (!presented || !backgroundView_ || !arrowView_)
        return;
    kit::View* root = GetView();
    kit::Window* window = root->GetWindow();
    // Laid out again over the whole area its presenter gave it.
    if (window && fittedToPanel) {
        // Must come before the conversions below: they depend on where the window lies, and the
        // height limit depends on the root's full size.
        window->SetFrame(coveredFrame);
        fittedToPanel = false;
    }
    // The rectangle from the screen into the window, then into the view.
    kit::Rect inWindow = presentedRect_;
    // Only the origin is converted; width and height are carried over unchanged.
    if (window)
        inWindow.origin = window->ConvertPointFromScreen(presentedRect_.origin);
    kit::Rect r = root->ConvertRectFromView(inWindow, nullptr);
    kit::Size p = backgroundView_->Frame().size;
    kit::Size a = arrowView_->Frame().size;
    backgroundView_->setLayerBackgroundColor(kit::Color_Clear());
    double panelX, arrowX;
    // The panel goes to the left of the rectangle when that starts beyond a panel's width,
    // otherwise to the right. A rectangle at x = 600 puts the panel at 325 and the arrow at 575,
    // filling the 25 points between them. One at x = 100, 40 wide, puts the panel at 165 and the
    // arrow at 140.
    if (r.origin.x > p.width) {
        panelX = r.origin.x - (p.width + PresentationMargin);
        arrowX = panelX + p.width;
        arrowView_->setLeft(false);
    } else {
        panelX = r.origin.x + r.size.width + PresentationMargin;
        arrowX = panelX - a.width;
        arrowView_->setLeft(true);
    }
    // Centred on the rectangle, then kept off the edges. With a root 900 high, `highest` is 900 -
    // 240 - 25 = 635, so a rectangle at y = 800, 20 high, asks for 690 and gets 635.
    double panelY = r.origin.y + (r.size.height - p.height) / 2.0;
    double highest = root->Bounds().size.height - p.height - PresentationMargin;
    if (panelY < PresentationMargin)
        panelY = PresentationMargin;
    else if (panelY > highest)
        panelY = highest;
    // The arrow is not limited like the panel: it stays level with the rectangle's middle, at 790
    // in that example.
    double arrowY = r.origin.y + (r.size.height - a.height) / 2.0;
    backgroundView_->SetFrameOrigin(kit::PointMake(panelX, panelY));
    arrowView_->SetFrameOrigin(kit::PointMake(arrowX, arrowY));
    if (backgroundButton_)
        backgroundButton_->SetHidden(!presentedModally);
    // Last, because the window is cut to the frames set above.
    if (!presentedModally && window)
        fitWindowToPanel(window);
}

// Without its background button the covered area around the panel is
// empty, and a window there would take the clicks and strokes meant for
// the canvas and the palettes below: the window shrinks to the panel and
// its arrow, which keep their places on screen.
void PenolithColorPickerViewController::fitWindowToPanel(kit::Window* window)
{
    if (window->Frame().size.width <= 0.0 || window->Frame().size.height <= 0.0)
        return;
    kit::Rect panel = backgroundView_->Frame();
    // A hidden arrow (the canvas picker's) takes no room.
    kit::Rect arrow = arrowView_->IsHidden() ? panel : arrowView_->Frame();
    // The smallest box around both: a panel from 325 to 575 and an arrow from 575 to 600 give a
    // window 275 wide.
    double left = std::min(panel.origin.x, arrow.origin.x);
    double bottom = std::min(panel.origin.y, arrow.origin.y);
    double right = std::max(panel.origin.x + panel.size.width, arrow.origin.x + arrow.size.width);
    double top = std::max(panel.origin.y + panel.size.height, arrow.origin.y + arrow.size.height);
    // Saved before the window shrinks; layoutPresentation puts it back before it measures again.
    coveredFrame = window->Frame();
    kit::View* root = GetView();
    // Converted while the window still has its old frame, since the same point of the view lies
    // elsewhere on screen once the window has moved.
    kit::Point corner = window->ConvertPointToScreen(root->ConvertPointToView(kit::PointMake(left, bottom), nullptr));
    window->SetFrame(kit::RectMake(corner.x, corner.y, right - left, top - bottom));
    fittedToPanel = true;
    // The window's corner now lies at the old (left, bottom), so taking that off both origins
    // cancels the move: in the example the panel goes to x = 0 and the arrow to x = 250.
    backgroundView_->SetFrameOrigin(kit::PointMake(panel.origin.x - left, panel.origin.y - bottom));
    // Read from the view again, because `arrow` holds the panel's frame when the arrow is hidden.
    kit::Point arrowOrigin = arrowView_->Frame().origin;
    arrowView_->SetFrameOrigin(kit::PointMake(arrowOrigin.x - left, arrowOrigin.y - bottom));
}

// Shows a colour in all the controls and reports it once. The setters of the strip and the square
// do not notify, so nothing comes back through the selector callbacks, but they do not redraw
// either, hence the explicit requests.
void PenolithColorPickerViewController::setColor(kit::Color color)
{
    ColorSpaceRGBA_HSBComponents hsb = ColorSpaceRGBA_HSB(color);
    if (hueSelector_) {
        hueSelector_->setHue(hsb.hue);
        hueSelector_->SetNeedsDisplay(true);
    }
    if (selector_) {
        selector_->setHue(hsb.hue);
        selector_->setLuminositySaturation(kit::PointMake(hsb.saturation, hsb.brightness));
        selector_->SetNeedsDisplay(true);
    }
    if (beforeView_)
        beforeView_->setLayerBackgroundColor(baseColor_);
    if (afterView_)
        afterView_->setLayerBackgroundColor(color);
    if (delegate_)
        delegate_->colorPickerUpdatedWithColor(this, color);
}

void PenolithColorPickerViewController::accept()
{
    // Keep this controller while the delegate may drop its window controller.
    foundation::Ref<PenolithColorPickerViewController> keep = foundation::RetainRef(this);
    // Read before the delegate is called, so nothing the delegate does to the swatch can change
    // what it is given. Without an after swatch the base colour counts as chosen.
    kit::Color chosen = afterView_ ? afterView_->layerBackgroundColor() : baseColor_;
    if (delegate_)
        delegate_->colorPickerAcceptedWithColor(this, chosen);
    // The delegate therefore hears of the acceptance first and of the dismissal second.
    close();
}

void PenolithColorPickerViewController::close()
{
    // The delegate may let go of the window controller that owns this object, and the lines after
    // the call still use it.
    foundation::Ref<PenolithColorPickerViewController> keep = foundation::RetainRef(this);
    if (delegate_)
        delegate_->colorPickerWillDismiss(this);
    kit::WindowController* windowController = GetWindowController();
    kit::Window* window = windowController ? windowController->GetWindow() : nullptr;
    if (!window)
        return;
    // A modal picker only ends its session here and leaves taking the window off screen to whoever
    // runs that session; any other picker's window goes off screen at once.
    if (kit::Application_ModalWindow() == window)
        kit::Application_StopModal();
    else
        window->OrderOut();
}

// Goes back to the before swatch's colour. With the view loaded, setupWithColor already reports it
// through setColor, so the delegate hears the colour twice for one reset and must cope with
// repeats.
void PenolithColorPickerViewController::resetColor()
{
    kit::Color before = beforeView_ ? beforeView_->layerBackgroundColor() : baseColor_;
    setupWithColor(before);
    if (delegate_)
        delegate_->colorPickerUpdatedWithColor(this, afterView_ ? afterView_->layerBackgroundColor() : before);
}

void PenolithColorPickerViewController::selectorHueDidChange(PenolithColorPickerHueSelector* strip)
{
    if (!selector_ || !strip)
        return;
    // The square keeps its saturation and brightness and takes only the new hue. The call below
    // then builds the colour, so both selectors share one path to the swatch and the delegate.
    selector_->setHue(strip->hue());
    selector_->SetNeedsDisplay(true);
    selectorLuminosityAndSaturationDidChange(selector_.Get());
}

void PenolithColorPickerViewController::selectorLuminosityAndSaturationDidChange(PenolithColorPickerSelector* square)
{
    if (!square)
        return;
    kit::Point ls = square->luminositySaturation();
    // Built straight from the square's values and not sent through setColor: splitting a grey or
    // black back into components cannot recover its hue, so the strip would lose its place while
    // the user drags along the square's left or bottom edge.
    kit::Color color = ColorSpaceRGBA_ColorWithSRGBHue(square->hue(), ls.x, ls.y, 1.0);
    if (afterView_)
        afterView_->setLayerBackgroundColor(color);
    if (delegate_)
        delegate_->colorPickerUpdatedWithColor(this, color);
}
