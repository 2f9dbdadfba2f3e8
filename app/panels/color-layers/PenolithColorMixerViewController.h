// PenolithColorMixerViewController: the colour mixer palette: two end-colour
// buttons (`color0Button` above, `color1Button` below) around the mix strip
// (PenolithMixColorView). The strip's mixed colour is the application's
// drawing colour: whenever it changes the mixer pushes it, in this order, to
// an open colour picker, the editing overlay, the two buttons, the
// document's end colours, the HSL palette (unless it is the source), the
// canvas, the colour palette, the document window's controller, the engine
// wrapper's gradient colours and the engine's brush colour (each component
// rounded to a multiple of 1/255).
//
// A colour chosen elsewhere (the HSL palette here; the palette, the
// eyedropper and the document window's controller through the strip
// itself) replaces the end colour the strip stands at: color0 at position
// 0, otherwise color1 with the strip moved to 120. A press on an end button
// moves the strip to that end, or, when it is there already, opens the
// colour picker for that end colour (a long press opens it at once); the
// picker then changes the end colour live. The open picker is shown each
// new mixed colour, but that showing is not taken back as a change of the
// end colour (it would replace the end colour with the mix itself).
//
// While the person sets the mix the overlay (PenolithColorMixerOverlayView,
// reached through its currentView) shows the colour from before the gesture
// on the left and the new one on the right; it fades in over 0.01 s and out
// over 0.2 s after the gesture, and hides unless a new gesture began.
//
// What the mixer reaches of other modules goes through
// PenolithColorMixerServices; every entry may be empty, and then that step
// does nothing (the module or the document is not there):
//   documentColor0/1, setDocumentColor0/1   the document's end colours
//   paletteCurrentColor, setPaletteCurrentColor
//                                           the colour palette's current
//                                           colour
//   setTouchBarColor, touchBarIsTracking    the HSL palette: show a colour
//                                           without echo (the provider also
//                                           makes this mixer its delegate);
//                                           whether one of its strips is
//                                           tracking
//   setCanvasColor                          the document's canvas
//   notifyColorChange                       the document window's controller
//   toggleColorMixer                        the application delegate's
//                                           colour mixer toggle (dismiss)
//   currentScreen                           the screen of the document's
//                                           canvas window (placement)
//   engineWrapper                           empty: the shared wrapper
//
// The end buttons are colour swatches of the palette strip's kind: a click
// sends color0 / color1, a long press sends that and then color0LongPress /
// color1LongPress, so holding an end opens its picker wherever the strip
// stands.
//
// Ownership: the controller owns its views and the open picker's window
// controller; services are copied; the delegate is borrowed. Main thread
// only.
#pragma once

#include "documents/document/PenolithColorMixerContent.h"
#include "panels/color-layers/PenolithColorMixerOverlayView.h"
#include "panels/color-layers/PenolithColorPickerViewController.h"
#include "panels/color-layers/PenolithMixColorView.h"
#include "panels/color-layers/PenolithPaletteColorButton.h"
#include "panels/color-layers/PenolithTouchBarViewController.h"

#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Color.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

#include <functional>
#include <optional>

class PenolithEngineWrapper;
struct PenolithColorEyedropperServices;

struct PenolithColorMixerServices {
    std::function<std::optional<kit::Color>()> documentColor0;
    std::function<std::optional<kit::Color>()> documentColor1;
    std::function<void(kit::Color)> setDocumentColor0;
    std::function<void(kit::Color)> setDocumentColor1;
    std::function<std::optional<kit::Color>()> paletteCurrentColor;
    std::function<void(kit::Color)> setPaletteCurrentColor;
    std::function<void(kit::Color)> setTouchBarColor;
    std::function<bool()> touchBarIsTracking;
    std::function<void(kit::Color)> setCanvasColor;
    std::function<void()> notifyColorChange;
    std::function<void()> toggleColorMixer;
    std::function<foundation::Ref<kit::Screen>()> currentScreen;
    std::function<PenolithEngineWrapper*()> engineWrapper;
};

// A protocol without methods: nothing is sent to it.
class PenolithColorMixerViewControllerDelegate {
public:
    virtual ~PenolithColorMixerViewControllerDelegate() = default;
};

class PenolithColorMixerViewController final : public kit::ViewController,
                                               public PenolithColorMixerContent,
                                               public PenolithMixColorViewDelegate,
                                               public PenolithColorPickerViewControllerDelegate,
                                               public PenolithTouchBarViewControllerDelegate {
    FOUNDATION_CLASS(PenolithColorMixerViewController)

    // "PenolithColorMixerViewController": the storyboard's name and the
    // stem of the placement key.
    static const char* ClassName();
    // "Color Mixer Window Controller".
    static const char* WindowControllerIdentifier();
    // Registers the storyboard's window controller: a floating panel
    // holding a mixer made with these services.
    static void registerStoryboard(PenolithColorMixerServices services);

    // Null when memory runs out.
    static foundation::Ref<PenolithColorMixerViewController> make(PenolithColorMixerServices services);
    // What the canvas's eyedropper asks of the mixer (position, end colours)
    // goes to the strip of the mixer `currentMixer` answers (the current
    // document's; null: none, and the calls go nowhere). Replaces those
    // entries of `services`.
    static void fillEyedropperServices(PenolithColorEyedropperServices* services,
                                       std::function<PenolithColorMixerViewController*()> currentMixer);
    ~PenolithColorMixerViewController() override;

    PenolithColorMixerViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithColorMixerViewControllerDelegate* delegate) { delegate_ = delegate; }
    bool isEditing() const { return editing; }
    void setEditing(bool value) { editing = value; }
    bool notifyTouchBar() const { return notifyTouchBar_; }

    // Views (made with the view).
    PenolithPaletteColorButton* color0Button() { return GetView() ? color0Button_.Get() : nullptr; }
    PenolithPaletteColorButton* color1Button() { return GetView() ? color1Button_.Get() : nullptr; }
    PenolithMixColorView* mixColorView() { return GetView() ? mixColorView_.Get() : nullptr; }
    kit::WindowController* colorPickerWindowController() const { return colorPickerWindowController_.Get(); }
    kit::Button* colorPickerSender() const { return colorPickerSender_; }

    // PenolithColorMixerContent.
    void documentWasLoaded() override;
    long mixPosition() const override;
    void setMixPosition(long position) override;
    void addPaletteInCurrentScreen() override;
    void resetPalettePosition() override;
    // Takes the document window's controller as its delegate when it
    // declares the mixer's protocol.
    void setPaletteDelegate(kit::ViewController* documentViewController) override;

    void dismiss();
    void draggableViewDidUpdateWindow();

    void color0();
    void color1();
    void color0LongPress();
    void color1LongPress();
    void showColorPickerForButton(PenolithPaletteColorButton* button);

    // The HSL palette's colour (touchBar:colorDidChange:).
    void touchBarColorDidChange(kit::Color color);
    void touchBarColorDidChange(PenolithTouchBarViewController*, kit::Color color) override
    {
        touchBarColorDidChange(color);
    }

    void colorPickerWillDismiss(PenolithColorPickerViewController* picker) override;
    void colorPickerUpdatedWithColor(PenolithColorPickerViewController* picker, kit::Color color) override;
    void colorPickerAcceptedWithColor(PenolithColorPickerViewController* picker, kit::Color color) override;

    void mixColorViewInterpolatedColorChanged(PenolithMixColorView* view, int64_t position) override;
    void mixColorViewPositionChanged(PenolithMixColorView* view, int64_t position) override;
    void mixColorViewUserDidBeginSettingPosition(PenolithMixColorView* view) override;
    void mixColorViewUserDidFinishSettingPosition(PenolithMixColorView* view) override;

    void LoadView() override;
    void ViewWillAppear() override;

private:
    explicit PenolithColorMixerViewController(PenolithColorMixerServices services) : services(std::move(services)) {}
    void beginEditingLook(bool closePicker);
    void finishEditingLook();
    void fadeOverlay(double target, double duration, std::function<void()> completion);
    void closePicker();
    void setStripColorFromElsewhere(kit::Color color);
    foundation::Ref<kit::Screen> screenForPlacement();
    kit::Point defaultOffset(kit::Screen* screen);
    PenolithEngineWrapper* wrapper() const;

    PenolithColorMixerServices services;
    bool notifyTouchBar_ = false;
    bool editing = false;
    // The mixed colour is being shown in the open picker (its echo is ignored).
    bool showingMixInPicker = false;
    PenolithColorMixerViewControllerDelegate* delegate_ = nullptr;
    foundation::Ref<PenolithPaletteColorButton> color0Button_;
    foundation::Ref<PenolithPaletteColorButton> color1Button_;
    foundation::Ref<PenolithMixColorView> mixColorView_;
    foundation::Ref<PenolithColorMixerOverlayView> overlayView_;
    foundation::Ref<kit::WindowController> colorPickerWindowController_;
    kit::Button* colorPickerSender_ = nullptr;
    foundation::Ref<kit::Timer> fadeTimer;
};
