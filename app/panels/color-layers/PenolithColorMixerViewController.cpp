/*
 * Runs a panel that mixes two end colours along a strip and passes the result to the rest of the
 * application. Buttons, the colour picker, the touch bar and a loaded document act on the strip;
 * mixColorViewInterpolatedColorChanged is the one place where a new mix is sent out to the
 * overlay, document, canvas, palettes and engine. Three flags shape that path: showingMixInPicker
 * and notifyTouchBar_ stop a colour from returning to its source, and editing freezes the
 * overlay's earlier colour during a gesture. The view must be loaded before documentWasLoaded,
 * which also connects the buttons.
 */
#include "panels/color-layers/PenolithColorMixerViewController.h"

#include "canvas/PenolithColorEyedropperServices.h"
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithPalettePlacement.h"

#include "PenolithEngine.h"

#include "foundation/UserDefaults.h"
#include "kit/Clock.h"
#include "kit/Storyboard.h"
#include "kit/Window.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double PanelWidth = 60.0;
constexpr double PanelHeight = 300.0;
// The default place: the window's right edge 100 points left of the
// screen's, its top edge 110 points below the screen's.
constexpr double DefaultRightInset = 100.0;
constexpr double DefaultTopInset = 110.0;
// Shorter than FadeStep, so fadeOverlay uses it as the timer interval and the fade in is over at
// about the first tick.
constexpr double FadeInDuration = 0.01;
constexpr double FadeOutDuration = 0.2;
constexpr double FadeStep = 1.0 / 60.0;

kit::Color Black() { return kit::Color_MakeSRGB(0.0, 0.0, 0.0, 1.0); }

// Limits first, then rounds to the nearest of 256 levels: 0.5 becomes 127.5, rounds to 128 and
// gives about 0.502, while 1.2 gives 1.
float RoundedTo255(double component)
{
    double limited = std::clamp(component, 0.0, 1.0);
    return static_cast<float>(std::round(limited * 255.0) / 255.0);
}

} // namespace

const foundation::Class* PenolithColorMixerViewController::StaticClass()
{
    static const foundation::Class type("PenolithColorMixerViewController", kit::ViewController::StaticClass(), {});
    return &type;
}

const char* PenolithColorMixerViewController::ClassName() { return "PenolithColorMixerViewController"; }
const char* PenolithColorMixerViewController::WindowControllerIdentifier() { return "Color Mixer Window Controller"; }

foundation::Ref<PenolithColorMixerViewController> PenolithColorMixerViewController::make(
    PenolithColorMixerServices services)
{
    return foundation::Ref<PenolithColorMixerViewController>::Adopt(
        new (std::nothrow) PenolithColorMixerViewController(std::move(services)));
}

void PenolithColorMixerViewController::fillEyedropperServices(
    PenolithColorEyedropperServices* services, std::function<PenolithColorMixerViewController*()> currentMixer)
{
    if (!services)
        return;
    // Looks the mixer up at each call instead of keeping a pointer, so the services follow
    // whichever mixer is current and stay usable when there is none.
    auto strip = [currentMixer]() -> PenolithMixColorView* {
        PenolithColorMixerViewController* mixer = currentMixer ? currentMixer() : nullptr;
        return mixer ? mixer->mixColorView() : nullptr;
    };
    // An empty result means there is no strip to ask, which a plain number could not tell from a
    // real position.
    services->mixerPosition = [strip]() -> std::optional<int> {
        PenolithMixColorView* view = strip();
        if (!view)
            return std::nullopt;
        return static_cast<int>(view->position());
    };
    services->setMixerColor0 = [strip](kit::Color color) {
        if (PenolithMixColorView* view = strip())
            view->setColor0(color);
    };
    services->setMixerColor1 = [strip](kit::Color color) {
        if (PenolithMixColorView* view = strip())
            view->setColor1(color);
    };
    services->setMixerPosition = [strip](int position) {
        if (PenolithMixColorView* view = strip())
            view->setPosition(position);
    };
}

void PenolithColorMixerViewController::registerStoryboard(PenolithColorMixerServices services)
{
    // The block keeps its own copy of the services and gives a copy to each mixer it makes, so the
    // caller's object need not outlive this call.
    kit::Storyboard::RegisterWindowController(
        ClassName(), WindowControllerIdentifier(), [services]() -> foundation::Ref<kit::WindowController> {
            foundation::Ref<PenolithColorMixerViewController> mixer = make(services);
            foundation::Ref<kit::Window> window = foundation::AdoptRef(new (std::nothrow) kit::Window(
                kit::RectMake(0, 0, PanelWidth, PanelHeight), kit::WindowStyleBorderless, true));
            if (!mixer || !window)
                return nullptr;
            foundation::Ref<kit::WindowController> controller =
                foundation::AdoptRef(new (std::nothrow) kit::WindowController(window.Get()));
            if (controller)
                controller->SetContentViewController(mixer.Get());
            return controller;
        });
}

PenolithColorMixerViewController::~PenolithColorMixerViewController()
{
    if (fadeTimer)
        fadeTimer->Invalidate();
    // The strip points back at this controller and may be held elsewhere, so the link is cut
    // before the controller goes.
    if (mixColorView_)
        mixColorView_->setDelegate(nullptr);
    // A pending long press may outlive the controller: the ends' blocks
    // point back at it.
    for (PenolithPaletteColorButton* end : {color0Button_.Get(), color1Button_.Get()})
        if (end) {
            end->setAction(nullptr);
            end->setLongPressAction(nullptr);
        }
    if (colorPickerWindowController_) {
        if (auto* picker = foundation::As<PenolithColorPickerViewController>(
                colorPickerWindowController_->ContentViewController()))
            if (picker->delegate() == this)
                picker->setDelegate(nullptr);
        if (kit::Window* window = colorPickerWindowController_->GetWindow())
            window->OrderOut();
    }
}

PenolithEngineWrapper* PenolithColorMixerViewController::wrapper() const
{
    // A supplied service decides alone: if it returns null there is no fall back to the shared
    // instance, and the caller skips the engine wrapper.
    if (services.engineWrapper)
        return services.engineWrapper();
    return PenolithEngineWrapper::sharedInstance();
}

// Builds the two end buttons with the strip between them. The strip covers 55 to 245 in height, 5
// points clear of the lower button's edge at 50 and the upper one's at 250. If a part cannot be
// made, SetView is not reached, which is why other methods test GetView() before using the parts.
void PenolithColorMixerViewController::LoadView()
{
    foundation::Ref<kit::View> root =
        foundation::AdoptRef(new (std::nothrow) kit::View(kit::RectMake(0, 0, PanelWidth, PanelHeight)));
    color0Button_ = PenolithPaletteColorButton::make(kit::RectMake(10, 250, 40, 40));
    color1Button_ = PenolithPaletteColorButton::make(kit::RectMake(10, 10, 40, 40));
    mixColorView_ = PenolithMixColorView::make(kit::RectMake(20, 55, 20, 190));
    // Centred on the strip at (30, 150). Making it also makes it the current overlay, which is how
    // the rest of this class finds it.
    overlayView_ = PenolithColorMixerOverlayView::make(kit::RectMake(5, 125, 50, 50));
    if (!root || !color0Button_ || !color1Button_ || !mixColorView_ || !overlayView_)
        return;
    mixColorView_->setDelegate(this);
    overlayView_->SetHidden(true);
    root->AddSubview(color0Button_.Get());
    root->AddSubview(mixColorView_.Get());
    root->AddSubview(color1Button_.Get());
    // Added last so that it lies over the strip.
    root->AddSubview(overlayView_.Get());
    SetView(root.Get());
}

void PenolithColorMixerViewController::ViewWillAppear()
{
    kit::WindowController* controller = GetWindowController();
    if (kit::Window* window = controller ? controller->GetWindow() : nullptr)
        window->SetFloatingPanel(true);
    addPaletteInCurrentScreen();
}

// Tries the supplied service, then the screen the window is on, then the main screen. The result
// can still be null, so callers test it.
foundation::Ref<kit::Screen> PenolithColorMixerViewController::screenForPlacement()
{
    if (services.currentScreen) {
        if (foundation::Ref<kit::Screen> screen = services.currentScreen())
            return screen;
    }
    kit::WindowController* controller = GetWindowController();
    kit::Window* window = controller ? controller->GetWindow() : nullptr;
    if (window) {
        if (foundation::Ref<kit::Screen> screen = window->GetScreen())
            return screen;
    }
    return kit::Screen::Main();
}

// Gives the window's lower left corner measured from the screen's own corner; the screen's origin
// is not added. On a 1440 by 900 screen a 60 by 300 window gets (1280, 490), from 1440 - 100 - 60
// and 900 - 110 - 300. The screen must not be null.
kit::Point PenolithColorMixerViewController::defaultOffset(kit::Screen* screen)
{
    kit::WindowController* controller = GetWindowController();
    kit::Window* window = controller ? controller->GetWindow() : nullptr;
    kit::Size size = window ? window->Frame().size : kit::Size{PanelWidth, PanelHeight};
    kit::Rect frame = screen->Frame();
    return kit::PointMake(frame.size.width - DefaultRightInset - size.width,
                          frame.size.height - DefaultTopInset - size.height);
}

void PenolithColorMixerViewController::addPaletteInCurrentScreen()
{
    kit::WindowController* controller = GetWindowController();
    kit::Window* window = controller ? controller->GetWindow() : nullptr;
    foundation::Ref<kit::Screen> screen = screenForPlacement();
    if (!window || !screen)
        return;
    // The name passed here must stay the same as in resetPalettePosition and
    // draggableViewDidUpdateWindow, since it identifies this panel's placement among the defaults.
    PenolithPalettePlacement_AddInScreen(foundation::UserDefaults::Standard(), ClassName(), window, screen.Get(),
                                         defaultOffset(screen.Get()));
}

void PenolithColorMixerViewController::resetPalettePosition()
{
    kit::WindowController* controller = GetWindowController();
    kit::Window* window = controller ? controller->GetWindow() : nullptr;
    foundation::Ref<kit::Screen> screen = screenForPlacement();
    if (!window || !screen)
        return;
    PenolithPalettePlacement_Reset(foundation::UserDefaults::Standard(), ClassName(), window, screen.Get(),
                                   defaultOffset(screen.Get()));
}

void PenolithColorMixerViewController::draggableViewDidUpdateWindow()
{
    kit::WindowController* controller = GetWindowController();
    if (kit::Window* window = controller ? controller->GetWindow() : nullptr)
        PenolithPalettePlacement_StoreFrame(foundation::UserDefaults::Standard(), ClassName(), window);
}

void PenolithColorMixerViewController::setPaletteDelegate(kit::ViewController* documentViewController)
{
    // A document controller that does not implement the delegate interface gives null, which also
    // drops the delegate set before.
    delegate_ = dynamic_cast<PenolithColorMixerViewControllerDelegate*>(documentViewController);
}

long PenolithColorMixerViewController::mixPosition() const
{
    return mixColorView_ ? static_cast<long>(mixColorView_->position()) : positionMinimum;
}

void PenolithColorMixerViewController::setMixPosition(long position)
{
    // Without a strip the request is dropped and not remembered. Positions outside the range are
    // moved to the nearest end.
    if (PenolithMixColorView* strip = mixColorView())
        strip->setPosition(std::clamp(position, positionMinimum, positionMaximum));
}

void PenolithColorMixerViewController::dismiss()
{
    // Leaves the closing to the host, which is asked to toggle the mixer; without that service
    // nothing happens.
    if (services.toggleColorMixer)
        services.toggleColorMixer();
}

// Fills the ends from the document and selects end 1. End 0 falls back to black; end 1 falls back
// to the palette's current colour and, failing that, keeps the colour its button already has.
void PenolithColorMixerViewController::documentWasLoaded()
{
    if (!GetView())
        return;
    notifyTouchBar_ = true;
    std::optional<kit::Color> top = services.documentColor0 ? services.documentColor0() : std::nullopt;
    color0Button_->setColor(top ? *top : Black());
    std::optional<kit::Color> bottom = services.documentColor1 ? services.documentColor1() : std::nullopt;
    if (!bottom && services.paletteCurrentColor)
        bottom = services.paletteCurrentColor();
    if (bottom)
        color1Button_->setColor(*bottom);
    mixColorView_->setPosition(PenolithMixColorView::positionMaximum());
    mixColorView_->setColor0(color0Button_->color());
    mixColorView_->setColor1(color1Button_->color());
    // The actions are set here and not in LoadView, so the buttons do nothing until a document is
    // loaded. The blocks hold a bare pointer to this controller, which the destructor relies on
    // clearing.
    color0Button_->setAction([this](PenolithPaletteColorButton*) { color0(); });
    color1Button_->setAction([this](PenolithPaletteColorButton*) { color1(); });
    color0Button_->setLongPressAction([this](PenolithPaletteColorButton*) { color0LongPress(); });
    color1Button_->setLongPressAction([this](PenolithPaletteColorButton*) { color1LongPress(); });
    color0Button_->setRemoveMode(false);
    color1Button_->setRemoveMode(false);
    // Matches the strip's position, which was put at its maximum above.
    color1Button_->SetState(kit::ControlState::On);
}

// Only asks the picker to close. The references to it are dropped in colorPickerWillDismiss, so
// colorPickerWindowController_ stays set until the picker reports back.
void PenolithColorMixerViewController::closePicker()
{
    if (!colorPickerWindowController_)
        return;
    if (auto* picker =
            foundation::As<PenolithColorPickerViewController>(colorPickerWindowController_->ContentViewController()))
        picker->close();
}

// The first click moves the strip to this end; a click when it is already there opens the picker
// for the end's colour. With the strip halfway, it therefore takes two clicks to edit the colour.
void PenolithColorMixerViewController::color0()
{
    if (!GetView())
        return;
    closePicker();
    // Opening works only if the close above has already led to colorPickerWillDismiss, because
    // showColorPickerForButton refuses while a picker is still held.
    if (mixColorView_->position() == PenolithMixColorView::positionMinimum())
        color0LongPress();
    else
        mixColorView_->setPosition(PenolithMixColorView::positionMinimum());
}

// The mirror of color0 for the strip's maximum end.
void PenolithColorMixerViewController::color1()
{
    if (!GetView())
        return;
    closePicker();
    if (mixColorView_->position() == PenolithMixColorView::positionMaximum())
        color1LongPress();
    else
        mixColorView_->setPosition(PenolithMixColorView::positionMaximum());
}

void PenolithColorMixerViewController::color0LongPress() { showColorPickerForButton(color0Button()); }

void PenolithColorMixerViewController::color1LongPress() { showColorPickerForButton(color1Button()); }

void PenolithColorMixerViewController::showColorPickerForButton(PenolithPaletteColorButton* button)
{
    // One picker at a time: a second one would overwrite colorPickerSender_ and send the first
    // one's updates to the wrong end.
    if (!button || colorPickerWindowController_)
        return;
    colorPickerWindowController_ = PenolithColorPickerViewController::instantiateControllerWithIdentifier(
        PenolithColorPickerViewController::ReplaceIdentifier());
    if (!colorPickerWindowController_)
        return;
    // Set before the picker gets its delegate, so that an update sent during setup already finds
    // the right end.
    colorPickerSender_ = button;
    kit::Window* pickerWindow = colorPickerWindowController_->GetWindow();
    kit::Window* buttonWindow = button->GetWindow();
    // The picker opens on the button's own screen, and the placement screen serves only when the
    // button has none.
    foundation::Ref<kit::Screen> screen = buttonWindow ? buttonWindow->GetScreen() : nullptr;
    if (!screen)
        screen = screenForPlacement();
    if (pickerWindow && screen) {
        // The picker's window takes the whole screen; the picker itself is placed by the rectangle
        // passed to presentFromRect below.
        pickerWindow->SetFrame(screen->Frame());
        if (kit::View* content = pickerWindow->ContentView())
            content->Display();
    }
    auto* picker =
        foundation::As<PenolithColorPickerViewController>(colorPickerWindowController_->ContentViewController());
    if (!picker)
        return;
    picker->setDelegate(this);
    picker->setupWithColor(button->color());
    // Converts in two steps, from button to window and then from window to screen. Only the origin
    // needs the second step, since the size does not change. Without a window the first result is
    // used as it is.
    kit::Rect inWindow = button->ConvertRectToView(button->Bounds(), nullptr);
    kit::Rect onScreen = inWindow;
    if (buttonWindow)
        onScreen.origin = buttonWindow->ConvertPointToScreen(inWindow.origin);
    picker->presentFromRect(onScreen);
    colorPickerWindowController_->ShowWindow();
}

// Ends the picker's session. Clearing the window controller is what lets showColorPickerForButton
// open another picker.
void PenolithColorMixerViewController::colorPickerWillDismiss(PenolithColorPickerViewController*)
{
    colorPickerSender_ = nullptr;
    colorPickerWindowController_ = nullptr;
}

void PenolithColorMixerViewController::colorPickerUpdatedWithColor(PenolithColorPickerViewController*,
                                                                   kit::Color color)
{
    // While the mix is being shown in the picker, its updates are echoes of this controller's own
    // call and must not change an end.
    if (!GetView() || showingMixInPicker)
        return;
    // Any sender other than the first button, null included, counts as end 1.
    if (colorPickerSender_ == color0Button_.Get())
        mixColorView_->setColor0(color);
    else
        mixColorView_->setColor1(color);
}

void PenolithColorMixerViewController::colorPickerAcceptedWithColor(PenolithColorPickerViewController* picker,
                                                                    kit::Color color)
{
    // Accepting needs no step of its own: the end has followed each update, and the final colour
    // takes the same path.
    colorPickerUpdatedWithColor(picker, color);
}

void PenolithColorMixerViewController::mixColorViewInterpolatedColorChanged(PenolithMixColorView* strip,
                                                                            int64_t)
{
    // The mix is optional; without one there is nothing to pass on, and all the receivers keep
    // their colours.
    if (!strip || !strip->interpolatedColor())
        return;
    kit::Color c = *strip->interpolatedColor();
    // An end that has no colour yet takes the mix, so the buttons, the document and the gradient
    // still get a definite value.
    kit::Color end0 = strip->color0().value_or(c);
    kit::Color end1 = strip->color1().value_or(c);
    // 1. The open picker follows. Its update for this colour is no choice
    // of the person's: taken as one it would make the edited end colour the
    // mix itself, again and again.
    if (colorPickerWindowController_) {
        if (auto* picker = foundation::As<PenolithColorPickerViewController>(
                colorPickerWindowController_->ContentViewController())) {
            // Restores the earlier value instead of false, so that a nested call does not lift the
            // guard while the outer one still needs it.
            bool wasShowing = showingMixInPicker;
            showingMixInPicker = true;
            picker->setColor(c);
            showingMixInPicker = wasShowing;
        }
    }
    // 2. The overlay.
    if (PenolithColorMixerOverlayView* overlay = PenolithColorMixerOverlayView::currentView()) {
        // Outside a gesture both halves get the same colour. During one the left half keeps the
        // colour from before it, for comparison.
        if (!editing)
            overlay->setPreviousColor(c);
        overlay->setNextColor(c);
        overlay->SetNeedsDisplay(true);
    }
    // 3. The buttons show the strip's end colours.
    if (color0Button_)
        color0Button_->setColor(end0);
    if (color1Button_)
        color1Button_->setColor(end1);
    // 4. The document keeps them.
    if (services.setDocumentColor0)
        services.setDocumentColor0(end0);
    if (services.setDocumentColor1)
        services.setDocumentColor1(end1);
    // 5. The HSL palette, unless it is the source.
    if (notifyTouchBar_ && services.setTouchBarColor)
        services.setTouchBarColor(c);
    // 6-8. The canvas, the colour palette, the document window's controller.
    if (services.setCanvasColor)
        services.setCanvasColor(c);
    if (services.setPaletteCurrentColor)
        services.setPaletteCurrentColor(c);
    // Comes after the canvas and palette calls, so a listener that reads those finds the new
    // colour. This method sets the gradient and brush colours only afterwards.
    if (services.notifyColorChange)
        services.notifyColorChange();
    // 9. The gradient colours.
    if (PenolithEngineWrapper* engineWrapper = wrapper()) {
        engineWrapper->setGradientStartColor(end0);
        engineWrapper->setGradientEndColor(end1);
        engineWrapper->setGradientColor(c);
    }
    // 10. The brush colour, each component a multiple of 1/255.
    PESetBrushColor(RoundedTo255(c.red), RoundedTo255(c.green), RoundedTo255(c.blue));
}

// A button is On only when the strip stands exactly at its end; anywhere between, both are Off.
void PenolithColorMixerViewController::mixColorViewPositionChanged(PenolithMixColorView*, int64_t position)
{
    if (color0Button_)
        color0Button_->SetState(position == PenolithMixColorView::positionMinimum() ? kit::ControlState::On
                                                                                    : kit::ControlState::Off);
    if (color1Button_)
        color1Button_->SetState(position == PenolithMixColorView::positionMaximum() ? kit::ControlState::On
                                                                                    : kit::ControlState::Off);
}

void PenolithColorMixerViewController::mixColorViewUserDidBeginSettingPosition(PenolithMixColorView*)
{
    // A drag on the strip closes an open picker, so that the two do not change the mix at the same
    // time.
    beginEditingLook(true);
}

void PenolithColorMixerViewController::mixColorViewUserDidFinishSettingPosition(PenolithMixColorView*)
{
    finishEditingLook();
}

// Moves the current overlay's alpha to the target in a straight line over time. A new fade starts
// from the alpha reached so far, and a fade it replaces never runs its completion. With no overlay
// at the start, the completion is not run either.
void PenolithColorMixerViewController::fadeOverlay(double target, double duration, std::function<void()> completion)
{
    if (fadeTimer) {
        fadeTimer->Invalidate();
        fadeTimer = nullptr;
    }
    PenolithColorMixerOverlayView* overlay = PenolithColorMixerOverlayView::currentView();
    if (!overlay)
        return;
    double start = overlay->overlayAlpha();
    double began = kit::Clock_Now();
    // The block keeps the controller alive while the controller keeps the timer. Invalidating the
    // timer is what ends this, so each way out of a fade has to do it.
    foundation::Ref<PenolithColorMixerViewController> keep = foundation::RetainRef(this);
    // Steps of 1/60 s towards the target; the last one lands on it and
    // completes (the timer holds the controller until then).
    fadeTimer = kit::Timer::Schedule(
        std::min(FadeStep, duration), true,
        [keep, target, duration, start, began, completion](kit::Timer* timer) {
            // Fetched again at each tick, because the overlay may have been freed or replaced
            // since the fade began.
            PenolithColorMixerOverlayView* current = PenolithColorMixerOverlayView::currentView();
            // Progress comes from the clock and not from counting ticks, so late ticks do not
            // lengthen the fade. A zero duration counts as done and avoids the division.
            double done = duration > 0.0 ? (kit::Clock_Now() - began) / duration : 1.0;
            if (done >= 1.0 || !current) {
                timer->Invalidate();
                keep->fadeTimer = nullptr;
                if (current)
                    current->setOverlayAlpha(target);
                // Runs after fadeTimer is cleared, so a completion that starts another fade does
                // not have its timer lost.
                if (completion)
                    completion();
                return;
            }
            // Fading from 1 to 0 over 0.2 seconds, a tick at 0.05 gives 1 + (0 - 1) * 0.25 = 0.75.
            current->setOverlayAlpha(start + (target - start) * done);
        },
        kit::RunLoopCommonModes);
}

// Starts the gesture state shared by the strip and the touch bar. From here on, new mixes leave
// the overlay's earlier colour alone until finishEditingLook.
void PenolithColorMixerViewController::beginEditingLook(bool closeOpenPicker)
{
    editing = true;
    if (PenolithColorMixerOverlayView* overlay = PenolithColorMixerOverlayView::currentView()) {
        // Shown before the fade, which changes only the alpha and would run unseen on a hidden
        // view.
        overlay->SetHidden(false);
        fadeOverlay(1.0, FadeInDuration, nullptr);
    }
    if (closeOpenPicker)
        closePicker();
}

void PenolithColorMixerViewController::finishEditingLook()
{
    // Cleared before anything else, even without an overlay, so that later mixes update the
    // earlier colour again.
    editing = false;
    PenolithColorMixerOverlayView* overlay = PenolithColorMixerOverlayView::currentView();
    if (!overlay)
        return;
    // Makes the final mix the starting colour for the next gesture. The fade's alpha changes bring
    // the redraw.
    if (mixColorView_ && mixColorView_->interpolatedColor())
        overlay->setPreviousColor(*mixColorView_->interpolatedColor());
    fadeOverlay(0.0, FadeOutDuration, [this] {
        // A gesture that has begun again by now needs the overlay visible. Using this controller
        // here is sound because the timer's block holds it until the completion has run.
        if (editing)
            return;
        if (PenolithColorMixerOverlayView* current = PenolithColorMixerOverlayView::currentView())
            current->SetHidden(true);
    });
}

// Puts an outside colour on the selected end. With the strip at its minimum that is end 0; from
// anywhere else it is end 1, and the strip moves to its maximum so that the mix is the given
// colour and not a blend. Callers must make sure the view is loaded, since the strip is used
// without a test.
void PenolithColorMixerViewController::setStripColorFromElsewhere(kit::Color color)
{
    if (mixColorView_->position() == PenolithMixColorView::positionMinimum()) {
        mixColorView_->setColor0(color);
    } else {
        mixColorView_->setColor1(color);
        mixColorView_->setPosition(PenolithMixColorView::positionMaximum());
    }
}

// Takes a colour from the touch bar. The first change of a drag opens the overlay, later ones find
// editing already true, and a change outside a drag goes straight to the closing fade.
void PenolithColorMixerViewController::touchBarColorDidChange(kit::Color color)
{
    if (!GetView())
        return;
    bool tracking = services.touchBarIsTracking && services.touchBarIsTracking();
    // An open picker is left open here, unlike for a drag on the strip.
    if (tracking && !editing)
        beginEditingLook(false);
    // Holds only around the strip update, so that the mix reaches the other receivers but is not
    // sent back to the touch bar it came from.
    notifyTouchBar_ = false;
    setStripColorFromElsewhere(color);
    notifyTouchBar_ = true;
    // Asked afresh instead of using the earlier answer, because tracking may have ended while the
    // colour was passed on.
    if (!(services.touchBarIsTracking && services.touchBarIsTracking()))
        finishEditingLook();
}
