// PenolithTouchBarViewController: the HSL palette: hue, saturation and
// luminosity (brightness) strips, each with its value text, in a floating
// palette window, and a second, identical set meant for a Touch Bar. Both
// sets always show the same values. Moving any strip makes a colour of the
// three values, handed to the delegate (the colour mixer); the mixer sends
// every new mixed colour back with setColor, which sets all six strips and
// texts without echoing.
//
// This platform has no Touch Bar: the second set lives in `touchBar`, a row
// view that is the Touch Bar's content for whoever hosts one (the document
// window's controller hands it out), kept in step but shown on no screen.
// The palette window shows the first set.
//
// Texts: hue "%d°" of round(hue x 360) (so 0.999 shows 360), saturation and
// luminosity "%d%%" of round(value x 100). The hue strips paint fully
// saturated, fully bright hues; the saturation strip paints the current hue
// at the current brightness, the luminosity strip the current hue at the
// current saturation.
//
// The window controller is registered under the storyboard
// "PenolithTouchBarViewController", identifier "Touch Bar Window
// Controller". Placement: the rule of PenolithPalettePlacement under
// "PenolithTouchBarViewController.windowFrame", default origin 160 points
// right of the reference screen's left edge, top edge 60 below its top. The
// close button runs the application delegate's "hsl:" toggle.
//
// The delegate: set by whoever connects the mixer; when none is set, the
// document's colour mixer is taken when the document becomes the
// represented object (it is made before this palette) and adopts the
// delegate protocol. fillMixerServices gives a mixer the way back.
//
// Ownership: the controller owns both sets and its views; the delegate is
// borrowed (weak). Main thread only.
#pragma once

#include "panels/color-layers/PenolithTouchBarHueSelector.h"
#include "panels/color-layers/PenolithTouchBarLuminositySelector.h"
#include "panels/color-layers/PenolithTouchBarSaturationSelector.h"
#include "panels/tools/PenolithDraggableView.h"

#include "documents/document/PenolithPaletteContent.h"

#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Color.h"
#include "kit/Control.h"
#include "kit/ImageView.h"
#include "kit/Screen.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"

#include <functional>
#include <string>

class PenolithTouchBarViewController;
struct PenolithColorMixerServices;

class PenolithTouchBarViewControllerDelegate {
public:
    virtual ~PenolithTouchBarViewControllerDelegate() = default;
    // touchBar:colorDidChange:
    virtual void touchBarColorDidChange(PenolithTouchBarViewController* touchBar, kit::Color color) = 0;
};

// The storyboard views' background: fills what it draws with white.
class PenolithTouchBarBackgroundView final : public kit::Control {
    FOUNDATION_CLASS(PenolithTouchBarBackgroundView)

    static foundation::Ref<PenolithTouchBarBackgroundView> make(kit::Rect frame = kit::Rect{});
    void DrawRect(kit::Rect dirtyRect) override;

private:
    explicit PenolithTouchBarBackgroundView(kit::Rect frame) : kit::Control(frame) {}
};

struct PenolithTouchBarServices {
    // The application delegate's HSL palette toggle (the close button).
    std::function<void()> togglePalette;
    // The screen of the document's canvas window (placement).
    std::function<foundation::Ref<kit::Screen>()> currentScreen;
};

class PenolithTouchBarViewController final : public kit::ViewController,
                                             public PenolithPaletteContent,
                                             public PenolithTouchBarHueSelectorDelegate,
                                             public PenolithTouchBarSaturationSelectorDelegate,
                                             public PenolithTouchBarLuminositySelectorDelegate,
                                             public PenolithDraggableViewDelegate {
    FOUNDATION_CLASS(PenolithTouchBarViewController)

    static const char* ClassName();                  // "PenolithTouchBarViewController" (the storyboard's name)
    static const char* WindowControllerIdentifier(); // "Touch Bar Window Controller"
    static void registerStoryboard(PenolithTouchBarServices services = {});
    // A mixer's way back to the HSL palette `current` answers (null: none):
    // its setTouchBarColor and touchBarIsTracking entries.
    static void fillMixerServices(PenolithColorMixerServices* services,
                                  std::function<PenolithTouchBarViewController*()> current);

    static std::string hueText(double hue);
    static std::string percentText(double value);

    // Null when memory runs out.
    static foundation::Ref<PenolithTouchBarViewController> make(PenolithTouchBarServices services = {});
    ~PenolithTouchBarViewController() override;

    bool notify() const { return notify_; }
    void setNotify(bool value) { notify_ = value; }
    PenolithTouchBarViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithTouchBarViewControllerDelegate* delegate)
    {
        delegate_ = delegate;
        delegateFromDocument = false;
    }
    // Whether any of the six strips is tracking a gesture.
    bool isTracking() const;

    // Both sets are made with the view (null before).
    PenolithTouchBarHueSelector* hueSelector() { return GetView() ? hueSelector_.Get() : nullptr; }
    PenolithTouchBarSaturationSelector* saturationSelector() { return GetView() ? saturationSelector_.Get() : nullptr; }
    PenolithTouchBarLuminositySelector* luminositySelector() { return GetView() ? luminositySelector_.Get() : nullptr; }
    PenolithTouchBarHueSelector* touchBarHueSelector() { return GetView() ? touchBarHueSelector_.Get() : nullptr; }
    PenolithTouchBarSaturationSelector* touchBarSaturationSelector()
    {
        return GetView() ? touchBarSaturationSelector_.Get() : nullptr;
    }
    PenolithTouchBarLuminositySelector* touchBarLuminositySelector()
    {
        return GetView() ? touchBarLuminositySelector_.Get() : nullptr;
    }
    kit::TextField* hueTextField() { return GetView() ? hueTextField_.Get() : nullptr; }
    kit::TextField* saturationTextField() { return GetView() ? saturationTextField_.Get() : nullptr; }
    kit::TextField* luminosityTextField() { return GetView() ? luminosityTextField_.Get() : nullptr; }
    kit::TextField* touchBarHueTextField() { return GetView() ? touchBarHueTextField_.Get() : nullptr; }
    kit::TextField* touchBarSaturationTextField() { return GetView() ? touchBarSaturationTextField_.Get() : nullptr; }
    kit::TextField* touchBarLuminosityTextField() { return GetView() ? touchBarLuminosityTextField_.Get() : nullptr; }
    kit::ImageView* handleImageView() { return GetView() ? handleImageView_.Get() : nullptr; }
    kit::Button* closeButton() { return GetView() ? closeButton_.Get() : nullptr; }
    // The Touch Bar's content: the second set in a row.
    kit::View* touchBar() { return GetView() ? touchBarView_.Get() : nullptr; }

    void setColor(kit::Color color);
    void dismiss(foundation::Object* sender);

    // PenolithPaletteContent.
    void addPaletteInCurrentScreen() override;
    void resetPalettePosition() override;

    void selectorHueDidChange(PenolithTouchBarHueSelector* selector) override;
    void selectorSaturationDidChange(PenolithTouchBarSaturationSelector* selector) override;
    void selectorLuminosityDidChange(PenolithTouchBarLuminositySelector* selector) override;
    void draggableViewDidUpdateWindow(PenolithDraggableView* view) override;

    void SetRepresentedObject(foundation::Object* object) override;
    void LoadView() override;
    void ViewDidLoad() override;
    void ViewWillAppear() override;

private:
    explicit PenolithTouchBarViewController(PenolithTouchBarServices services) : services(std::move(services)) {}
    kit::Window* paletteWindow() const;
    static kit::Point defaultOffset(kit::Window* window, kit::Screen* screen);
    void sendColor();

    PenolithTouchBarServices services;
    bool notify_ = false;
    PenolithTouchBarViewControllerDelegate* delegate_ = nullptr;
    bool delegateFromDocument = false;
    foundation::Ref<PenolithTouchBarHueSelector> hueSelector_;
    foundation::Ref<PenolithTouchBarSaturationSelector> saturationSelector_;
    foundation::Ref<PenolithTouchBarLuminositySelector> luminositySelector_;
    foundation::Ref<PenolithTouchBarHueSelector> touchBarHueSelector_;
    foundation::Ref<PenolithTouchBarSaturationSelector> touchBarSaturationSelector_;
    foundation::Ref<PenolithTouchBarLuminositySelector> touchBarLuminositySelector_;
    foundation::Ref<kit::TextField> hueTextField_;
    foundation::Ref<kit::TextField> saturationTextField_;
    foundation::Ref<kit::TextField> luminosityTextField_;
    foundation::Ref<kit::TextField> touchBarHueTextField_;
    foundation::Ref<kit::TextField> touchBarSaturationTextField_;
    foundation::Ref<kit::TextField> touchBarLuminosityTextField_;
    foundation::Ref<kit::ImageView> handleImageView_;
    foundation::Ref<kit::Button> closeButton_;
    foundation::Ref<PenolithDraggableView> draggableView_;
    foundation::Ref<PenolithTouchBarBackgroundView> touchBarView_;
};
