// PenolithColorPickerViewController: the application's own colour chooser:
// a small rounded panel with an endless hue strip, a saturation-by-
// brightness square, a before swatch (the colour the picker started with),
// an after swatch (the colour chosen so far), an OK button and reset and
// close buttons. It reports every change to its delegate (a live preview),
// the chosen colour on OK, and its closing first of all.
//
// One picker at a time, process-wide: instantiateControllerWithIdentifier
// makes the window controller from the storyboard
// "PenolithColorPickerViewController" and makes it the current picker; while
// one is current it answers null, whoever asks. The picker stops being
// current when its view has disappeared (its window ordered out or closed,
// or the modal run that showed it ended), so the next request succeeds.
// The storyboard has two window controllers:
//   "Color Picker Window Controller"          an ordinary floating panel
//                                             window holding the panel
//   "Replace Color Picker Window Controller"  a borderless transparent
//                                             window, which the caller sizes
//                                             to cover a screen; presented
//                                             from a rectangle (a control or
//                                             the pointer) the panel sits
//                                             beside it, 25 points away,
//                                             with an arrow pointing at it
//
// Appearing: the window becomes a floating panel, the panel a rounded
// (radius 8) box in the window background colour, which follows the
// application's appearance while the picker is shown; the OK button is the
// picker's orange with a white title; the swatches start black; then the
// base colour is shown and, when presented, the panel is laid out beside
// the presented rectangle.
//
// Colours are sRGB (the kit's only space), so "converted to sRGB" leaves
// them as they are. Ownership: the current picker's window controller is
// held by the process-wide slot until its view disappears, and by whoever
// else keeps it; the window controller owns the window and this controller;
// this controller owns its views; the delegate is borrowed (weak). Main
// thread only.
#pragma once

#include "panels/color-layers/PenolithColorPickerBackgroundButton.h"
#include "panels/color-layers/PenolithColorPickerHueSelector.h"
#include "panels/color-layers/PenolithColorPickerSelector.h"
#include "panels/color-layers/PenolithColorPickerViewControllerPopUpArrow.h"
#include "panels/color-layers/PenolithLayerBackedView.h"

#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Color.h"
#include "kit/Geometry.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class PenolithColorPickerViewController;
struct PenolithColorEyedropperServices;
struct PenolithViewEnvironment;

class PenolithColorPickerViewControllerDelegate {
public:
    virtual ~PenolithColorPickerViewControllerDelegate() = default;
    virtual void colorPickerWillDismiss(PenolithColorPickerViewController* picker) = 0;
    // colorPicker:updatedWithColor:
    virtual void colorPickerUpdatedWithColor(PenolithColorPickerViewController* picker, kit::Color color) = 0;
    // colorPicker:acceptedWithColor:
    virtual void colorPickerAcceptedWithColor(PenolithColorPickerViewController* picker, kit::Color color) = 0;
};

class PenolithColorPickerViewController final : public kit::ViewController,
                                                public PenolithColorPickerHueSelectorDelegate,
                                                public PenolithColorPickerSelectorDelegate {
    FOUNDATION_CLASS(PenolithColorPickerViewController)

    static const char* StoryboardName();           // "PenolithColorPickerViewController"
    static const char* PanelIdentifier();          // "Color Picker Window Controller"
    static const char* ReplaceIdentifier();        // "Replace Color Picker Window Controller"

    // Registers the storyboard's two window controllers (done by
    // instantiateControllerWithIdentifier when they are missing).
    static void registerStoryboard();
    // Null while a picker is current, or when the identifier is unknown.
    static foundation::Ref<kit::WindowController> instantiateControllerWithIdentifier(const std::string& identifier);
    // The current picker's content controller; null when none.
    static PenolithColorPickerViewController* currentColorPicker();
    // What the canvas asks of the picker: is one open, accept it, close it
    // (PenolithViewEnvironment), and the eyedropper's preview
    // (PenolithColorEyedropperServices). Entries already set are replaced.
    static void fillCanvasEnvironment(PenolithViewEnvironment* environment);
    static void fillEyedropperServices(PenolithColorEyedropperServices* services);

    // Opens the ordinary panel picker seeded with `color`; its OK calls
    // `accepted` with the chosen colour (updates and dismissal go nowhere).
    // Answers the picker's window controller, shown; null while another
    // picker is current. For callers without a delegate object of their own
    // (the new-document sheet).
    static foundation::Ref<kit::WindowController> showPanelPicker(kit::Color color,
                                                                  std::function<void(kit::Color)> accepted);

    ~PenolithColorPickerViewController() override;

    PenolithColorPickerViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithColorPickerViewControllerDelegate* delegate) { delegate_ = delegate; }

    // Outlets (views owned by this controller's view; null before loading).
    PenolithColorPickerBackgroundButton* backgroundButton() const { return backgroundButton_.Get(); }
    kit::View* backgroundView() const { return backgroundView_.Get(); }
    PenolithColorPickerViewControllerPopUpArrow* arrowView() const { return arrowView_.Get(); }
    PenolithColorPickerHueSelector* hueSelector() const { return hueSelector_.Get(); }
    PenolithColorPickerSelector* selector() const { return selector_.Get(); }
    PenolithLayerBackedView* beforeView() const { return beforeView_.Get(); }
    PenolithLayerBackedView* afterView() const { return afterView_.Get(); }
    kit::Button* okButton() const { return okButton_.Get(); }
    kit::Button* resetButton() const { return resetButton_.Get(); }
    kit::Button* closeButton() const { return closeButton_.Get(); }

    kit::Color baseColor() const { return baseColor_; }
    bool isPresented() const { return presented; }
    bool isPresentedModally() const { return presentedModally; }
    kit::Rect presentedRect() const { return presentedRect_; }

    void setupWithColor(kit::Color color);
    // `rect` in screen coordinates.
    void presentFromRect(kit::Rect rect) { presentFromRectModally(rect, false); }
    void presentFromRectModally(kit::Rect rect, bool modally);
    void setColor(kit::Color color);
    void accept();
    void close();
    void resetColor();

    void selectorHueDidChange(PenolithColorPickerHueSelector* selector) override;
    void selectorLuminosityAndSaturationDidChange(PenolithColorPickerSelector* selector) override;

    void LoadView() override;
    void ViewWillAppear() override;
    void ViewDidDisappear() override;

private:
    enum class Layout { Panel, Replace };
    explicit PenolithColorPickerViewController(Layout layout) : layout(layout) {}
    static foundation::Ref<kit::WindowController> makeWindowController(Layout layout);
    void buildPanel(kit::View* panel);
    void recolorBackground();
    void layoutPresentation();
    void fitWindowToPanel(kit::Window* window);

    const Layout layout;
    PenolithColorPickerViewControllerDelegate* delegate_ = nullptr;
    foundation::Ref<PenolithColorPickerBackgroundButton> backgroundButton_;
    foundation::Ref<PenolithLayerBackedView> backgroundView_;
    foundation::Ref<PenolithLayerBackedView> materialView_;
    foundation::Ref<PenolithColorPickerViewControllerPopUpArrow> arrowView_;
    foundation::Ref<PenolithColorPickerHueSelector> hueSelector_;
    foundation::Ref<PenolithColorPickerSelector> selector_;
    foundation::Ref<PenolithLayerBackedView> beforeView_;
    foundation::Ref<PenolithLayerBackedView> afterView_;
    foundation::Ref<kit::Button> okButton_;
    foundation::Ref<kit::Button> resetButton_;
    foundation::Ref<kit::Button> closeButton_;
    kit::Color baseColor_ = kit::Color_MakeWhite(0.0);
    bool presented = false;
    bool presentedModally = false;
    kit::Rect presentedRect_{};
    // The presented window shrunk to the panel and its arrow; the frame its
    // presenter gave it.
    bool fittedToPanel = false;
    kit::Rect coveredFrame{};
    uint64_t appearanceToken = 0;
    // A delegate this controller owns (showPanelPicker's).
    std::unique_ptr<PenolithColorPickerViewControllerDelegate> ownedDelegate;
};
