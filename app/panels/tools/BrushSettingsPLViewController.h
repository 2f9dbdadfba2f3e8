// BrushSettingsPLViewController: the developer's brush tuning panel. It shows
// the current brush's size, opacity, texture height, contrast and eraser flag
// and changes them directly, and holds the straight-line tuning values the
// canvas's draw handler reads.
//
// Each panel made becomes the process's current one (currentViewController);
// a panel going away stops being current, so nobody reaches a freed panel.
// No operation of the application makes one: the document keeps no window
// for it, so in normal use none exists and the draw handler uses its own
// values, equal to the panel's initial ones.
//
// Values (initial): brushSize, brushOpacity, brushTextureHeight,
// brushContrast 0; toolAsEraser NO; brushLineTimeThreshold 1 s (a stroke that
// rests that long turns into a straight line), brushLineMoveDistanceThreshold
// 1 (how far the pointer may move and still rest), brushLineSpeed 1400,
// tesselationSimplificationParameter and ...ExpParameter 0 (kept for the
// controls, read by nobody else). drawLine is the canvas's straight-line
// flag, read and written through the document window's controller.
//
//   reloadData        brushSize and brushOpacity from the controller;
//                     brushTextureHeight = 1 - PEGetBrushTextureRatio, then
//                     the ratio 1 - height sent back (PESetBrushTextureRatio:
//                     the engine re-derives its texture settings); the
//                     controller's brushContrast; toolAsEraser from
//                     PEGetBrushAsEraser. Each value is announced in that
//                     order (the observer gets its name, the controls follow)
//   setBrushSize, setBrushOpacity, setBrushContrast
//                     store and pass the value to the controller's setter of
//                     the same name (which reloads this panel)
//   setBrushTextureHeight h   stores h, PESetBrushTextureRatio(1 - h)
//   setToolAsEraser   dries the wet layer first (the controller's engine
//                     wrapper, else the process's), then PESetBrushAsEraser,
//                     then stores the flag
//
// The window: makeWindowController makes a titled floating panel holding a
// new panel (registered as the storyboard "BrushSettingsPLViewController",
// identifier "Brush Settings Window Controller").
//
// Ownership: the controller (setPenolithViewController) is retained; the
// window holds this panel. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Slider.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

#include <functional>
#include <string>

class PenolithViewController;

class BrushSettingsPLViewController final : public kit::ViewController {
    FOUNDATION_CLASS(BrushSettingsPLViewController)

    static const char* StoryboardName();
    static const char* WindowControllerIdentifier();
    static void registerStoryboard();
    // A window controller whose window holds a new panel; null when memory
    // runs out.
    static foundation::Ref<kit::WindowController> makeWindowController();

    // Null when memory runs out. The new panel becomes the current one.
    static foundation::Ref<BrushSettingsPLViewController> make();
    // The current panel (borrowed), or null.
    static BrushSettingsPLViewController* currentViewController();

    ~BrushSettingsPLViewController() override;

    PenolithViewController* penolithViewController() const { return penolithViewController_.Get(); }
    void setPenolithViewController(PenolithViewController* controller);

    void reloadData();

    double brushSize() const { return brushSize_; }
    void setBrushSize(double value);
    double brushOpacity() const { return brushOpacity_; }
    void setBrushOpacity(double value);
    double brushTextureHeight() const { return brushTextureHeight_; }
    void setBrushTextureHeight(double value);
    double brushContrast() const { return brushContrast_; }
    void setBrushContrast(double value);
    bool toolAsEraser() const { return toolAsEraser_; }
    void setToolAsEraser(bool value);
    bool drawLine() const;
    void setDrawLine(bool value);

    double brushLineTimeThreshold() const { return brushLineTimeThreshold_; }
    void setBrushLineTimeThreshold(double value) { brushLineTimeThreshold_ = value; }
    double brushLineMoveDistanceThreshold() const { return brushLineMoveDistanceThreshold_; }
    void setBrushLineMoveDistanceThreshold(double value) { brushLineMoveDistanceThreshold_ = value; }
    double brushLineSpeed() const { return brushLineSpeed_; }
    void setBrushLineSpeed(double value) { brushLineSpeed_ = value; }
    double tesselationSimplificationParameter() const { return tesselationSimplificationParameter_; }
    void setTesselationSimplificationParameter(double value) { tesselationSimplificationParameter_ = value; }
    double tesselationSimplificationExpParameter() const { return tesselationSimplificationExpParameter_; }
    void setTesselationSimplificationExpParameter(double value) { tesselationSimplificationExpParameter_ = value; }

    // Told each announced property's name, after the controls show it.
    void setObserver(std::function<void(const std::string& key)> observer) { observer_ = std::move(observer); }

    // The controls (null before the view is loaded).
    kit::Slider* sizeSlider() { return GetView() ? sizeSlider_.Get() : nullptr; }
    kit::Slider* opacitySlider() { return GetView() ? opacitySlider_.Get() : nullptr; }
    kit::Slider* textureHeightSlider() { return GetView() ? textureHeightSlider_.Get() : nullptr; }
    kit::Slider* contrastSlider() { return GetView() ? contrastSlider_.Get() : nullptr; }
    kit::Button* eraserBox() { return GetView() ? eraserBox_.Get() : nullptr; }
    kit::Button* drawLineBox() { return GetView() ? drawLineBox_.Get() : nullptr; }
    kit::TextField* lineTimeField() { return GetView() ? lineTimeField_.Get() : nullptr; }
    kit::TextField* lineDistanceField() { return GetView() ? lineDistanceField_.Get() : nullptr; }

    void LoadView() override;

private:
    BrushSettingsPLViewController();
    void performReloadData(foundation::Object*) { reloadData(); }
    void announce(const std::string& key);
    void passOn(double* field, double value, void (PenolithViewController::*setter)(double));

    foundation::Ref<PenolithViewController> penolithViewController_;
    double brushSize_ = 0.0;
    double brushOpacity_ = 0.0;
    double brushTextureHeight_ = 0.0;
    double brushContrast_ = 0.0;
    bool toolAsEraser_ = false;
    double brushLineTimeThreshold_ = 1.0;
    double brushLineMoveDistanceThreshold_ = 1.0;
    double brushLineSpeed_ = 1400.0;
    double tesselationSimplificationParameter_ = 0.0;
    double tesselationSimplificationExpParameter_ = 0.0;
    std::function<void(const std::string&)> observer_;

    foundation::Ref<kit::Slider> sizeSlider_;
    foundation::Ref<kit::Slider> opacitySlider_;
    foundation::Ref<kit::Slider> textureHeightSlider_;
    foundation::Ref<kit::Slider> contrastSlider_;
    foundation::Ref<kit::Button> eraserBox_;
    foundation::Ref<kit::Button> drawLineBox_;
    foundation::Ref<kit::TextField> lineTimeField_;
    foundation::Ref<kit::TextField> lineDistanceField_;
};
