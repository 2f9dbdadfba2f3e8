// PenolithBrushOrientationEditorViewController: the brush orientation
// palette: one slider and one label that show and set the rotation of the
// current brush's stamps.
//
// Scale: one slider unit is 0.9 degrees (pi / 200 radians); the engine's
// angle is in radians (PEGetBrushAngle, PESetBrushAngle). The slider runs
// from -200 to 200 (a half turn either way) and sends its action while it
// is dragged. The label shows whole degrees, truncated toward zero, by
// "%d°".
//   updateAngle   reads the engine's angle a: label 180 a / pi, slider
//                 a / (pi / 200) (clamped into the slider's range); the
//                 document window calls it after every preset load
//   setAngle      the slider's action: the engine's angle becomes
//                 v x 0.005 x pi for the slider value v (the tap brush
//                 turns with it); label v x 0.9
//   dismiss       the close control: the application delegate's
//                 brushOrientation: with the main menu's item of that
//                 action as sender (it flips the item and hides the
//                 palette); nothing without a delegate
//
// Placement (PenolithPalettePlacement) under the key
// "PenolithBrushOrientationEditorViewController.windowFrame"; the default
// and reset origin is (L + 160, T - 180 - h), L and T the left and top of
// the full frame of the screen of the document's canvas window (the
// represented object is the document), h the palette's height; without a
// canvas window on a screen, the palette window's screen, else the main
// screen. The palette's background is its drag handle (PenolithDraggableView):
// a drag stores the frame for the screen, synchronized. Before it appears
// the window becomes a floating panel with a clear background and is
// placed.
//
// The storyboard "PenolithBrushOrientationEditorWindowController",
// identifier "Brush Orientation Editor Window Controller", makes a
// borderless panel window controller holding a new editor
// (registerStoryboard).
//
// Ownership: the window controller owns the window, the window this
// controller, the controller its views; the document (represented object)
// is borrowed. Main thread only.
#pragma once

#include "documents/document/PenolithPaletteContent.h"
#include "panels/tools/PenolithDraggableView.h"
#include "panels/tools/PenolithDraggableViewDelegate.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Screen.h"
#include "kit/Slider.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"

#include <string>

class PenolithBrushOrientationEditorViewController final : public kit::ViewController,
                                                           public PenolithPaletteContent,
                                                           public PenolithDraggableViewDelegate {
    FOUNDATION_CLASS(PenolithBrushOrientationEditorViewController)

    static constexpr double SliderLimit = 200.0;

    // "PenolithBrushOrientationEditorViewController": the placement key's stem.
    static const char* ClassName();
    static const char* StoryboardName();
    static const char* WindowControllerIdentifier();
    static void registerStoryboard();

    // Null when memory runs out.
    static foundation::Ref<PenolithBrushOrientationEditorViewController> make();
    // The label's text for `degrees` ("%d°" of the value truncated).
    static std::string angleText(double degrees);

    kit::Slider* angleSlider() { return GetView() ? angleSlider_.Get() : nullptr; }
    kit::TextField* angleLabel() { return GetView() ? angleLabel_.Get() : nullptr; }
    kit::Button* closeButton() { return GetView() ? closeButton_.Get() : nullptr; }
    PenolithDraggableView* draggableView() { return GetView() ? draggableView_.Get() : nullptr; }

    void updateAngle();
    void setAngle(foundation::Object* sender);
    void dismiss(foundation::Object* sender);

    void addPaletteInCurrentScreen() override;
    void resetPalettePosition() override;
    void draggableViewDidUpdateWindow(PenolithDraggableView* view) override;

    void LoadView() override;
    void ViewDidLoad() override;
    void ViewWillAppear() override;

private:
    PenolithBrushOrientationEditorViewController() = default;
    void updateAngleSelector(foundation::Object*) { updateAngle(); }
    kit::Window* paletteWindow();
    foundation::Ref<kit::Screen> screenForPlacement();
    kit::Point defaultOffset(kit::Screen* screen);

    foundation::Ref<PenolithDraggableView> draggableView_;
    foundation::Ref<kit::Slider> angleSlider_;
    foundation::Ref<kit::TextField> angleLabel_;
    foundation::Ref<kit::Button> closeButton_;
};
