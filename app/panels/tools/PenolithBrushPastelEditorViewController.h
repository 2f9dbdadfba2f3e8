// PenolithBrushPastelEditorViewController: the pastel brush editor, the small
// floating window the brush picker opens beside itself for editable tools
// (names containing "pastel"). It shows the brush's name and a preview
// stroke and edits seven settings of the current brush.
//
// Values, in percent where they are fractions elsewhere (0 .. 100):
//   value            engine call                       label        preview
//   opacity v        PESetStrokeOpacity(v / 100)       "%d %%" of   opacity v / 100
//                                                      int(v x 0.99 + 1)
//   size v           PESetBrushWidth(v / 100), tips    "%d px" of   size PEGetBrushWidth
//                    not regenerated                   int(PEGetBrushWidth)
//   textureEnabled   PESetBrushTextureEnabled          -            -
//   texture v        PESetBrushTextureRatio(1 - v/100) "%d %%" int(v) texture v / 100
//   contrast v       PESetDualBrushAlphaModeLevel(v/100) "%d %%" int(v) contrast v / 100
//   compositingMode  PESetBrushCompositingMode 5 (on) or 0; kept as 5 or 0,
//                    read as 1 or 0 (a check box)
//   colorMixEnabled  PESetColorMixEnabled
// Each setter stores its value, applies it, refreshes its control, label and
// the preview, then runs storeCurrentToolParameters:
//   1. the brush parameter dictionary of the current tool and size (the
//      store of the document window's controller, the shared store without
//      one); none: stop, the editor never creates one;
//   2. a new dictionary of the seven values as fractions (compositing 0 or
//      5), the defaults copied from the old one, stored for the tool and size;
//   3. the document window's controller (the application delegate's current
//      view controller) gets them in this order: setBrushOpacity,
//      setBrushSize, setBrushTextureEnabled, setBrushTextureHeight,
//      setBrushContrast, setBrushCompositingMode, setBrushColorBlending;
//   4. the picker's multiply button follows the controller's compositing
//      mode (configureCompositingMode).
// The size slider applies the width while it moves without having the engine
// rebuild the brush's dabs; its action notifySize sends the width once more
// with the rebuild when the current event is a left mouse-up.
//
// The title: the bold system font of 22 points, one point smaller while the
// name is wider than 200 points and the size above 11 (setBrushNameString).
//
// close: sends the picker edit: with the sender (the picker closes the
// editor). draggableViewDidUpdateWindow: stores the window frame for its
// screen under windowFrameKey ("PenolithBrushPastelEditorViewController.
// windowFrame"), synchronized; the picker places the editor from it.
//
// The storyboard "PenolithBrushPickerWindowController", identifier "Brush
// Pastel Editor Window Controller", makes a borderless panel window of 260 x
// 529 points holding a new editor (registerStoryboard).
//
// Ownership: the window controller owns the window, the window this
// controller, the controller its views. The picker is borrowed: it owns the
// editor's window controller and releases it when it closes the editor.
// Main thread only.
#pragma once

#include "canvas/PenolithBrushPreviewView.h"
#include "panels/tools/PenolithBrushPastelEditorContent.h"
#include "panels/tools/PenolithDraggableView.h"
#include "panels/tools/PenolithDraggableViewDelegate.h"

#include "foundation/Dictionary.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Font.h"
#include "kit/Slider.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

#include <functional>
#include <string>

class PenolithBrushParametersStore;
class PenolithViewController;

class PenolithBrushPastelEditorViewController final : public kit::ViewController,
                                                      public PenolithDraggableViewDelegate,
                                                      public PenolithBrushPastelEditorContent {
    FOUNDATION_CLASS(PenolithBrushPastelEditorViewController)

    static constexpr double WindowWidth = 260.0;
    static constexpr double WindowHeight = 529.0;
    static constexpr double TitleFontSize = 22.0;
    static constexpr double SmallestTitleFontSize = 11.0;
    static constexpr double TitleWidth = 200.0;
    // The compositing mode of a checked box: automatic, painted as multiply.
    static constexpr int AutomaticCompositingMode = 5;

    static const char* ClassName();
    static const char* StoryboardName();
    static const char* WindowControllerIdentifier();
    static void registerStoryboard();
    // "PenolithBrushPastelEditorViewController.windowFrame".
    static std::string windowFrameKey();

    // Null when memory runs out.
    static foundation::Ref<PenolithBrushPastelEditorViewController> make();

    // The document window's controller whose brush settings the editor
    // mirrors; empty: the application delegate's current view controller.
    static void setCurrentViewControllerProvider(std::function<PenolithViewController*()> provider);

    // The title's point size for `text`, measured by `widthAt` (points at a
    // size): 22, one smaller while wider than 200 and above 11.
    static double fittedTitleFontSize(const std::string& text, const std::function<double(double size)>& widthAt);
    static std::string percentText(int value);
    static std::string pixelText(int value);

    // The picker that opened the editor (borrowed; it answers edit: and
    // configureCompositingMode).
    kit::ViewController* pickerViewController() const { return pickerViewController_; }
    void setPickerViewController(kit::ViewController* picker) { pickerViewController_ = picker; }

    const std::string& brushNameString() const { return brushNameString_; }
    void setBrushNameString(const std::string& name);
    const kit::Font& font() const { return font_; }

    float opacity() const { return opacity_; }
    float size() const { return size_; }
    bool textureEnabled() const { return textureEnabled_; }
    float texture() const { return texture_; }
    float contrast() const { return contrast_; }
    // 1 for the automatic mode (stored as 5), else 0.
    int compositingMode() const { return compositingMode_ != 0 ? 1 : 0; }
    // As stored: 5 or 0.
    int storedCompositingMode() const { return compositingMode_; }
    bool colorMixEnabled() const { return colorMixEnabled_; }
    void setOpacity(double value) override;
    void setSize(float value);
    void setTextureEnabled(bool value) override;
    void setTexture(double value) override;
    void setContrast(double value) override;
    void setCompositingMode(int value) override;
    void setColorMixEnabled(bool value);

    // What the brush picker sets while the editor is open.
    void setPicker(PenolithBrushPickerViewController* picker) override;
    void setBrushName(const std::string& name) override { setBrushNameString(name); }
    void setRelativeSize(double percent) override { setSize(static_cast<float>(percent)); }
    void setColorBlending(bool blending) override { setColorMixEnabled(blending); }

    const std::string& opacityString() const { return opacityString_; }
    const std::string& sizeString() const { return sizeString_; }
    const std::string& textureString() const { return textureString_; }
    const std::string& contrastString() const { return contrastString_; }

    // The seven values of a brush parameter dictionary, applied through the
    // setters in the picker's order (fractions times 100): opacity, size,
    // texture enabled, texture, contrast, compositing mode, color blending.
    void applyBrushParameters(const foundation::Dictionary* parameters);

    void notifySize(foundation::Object* sender);
    void close(foundation::Object* sender);
    void storeCurrentToolParameters();
    void draggableViewDidUpdateWindow(PenolithDraggableView* view) override;

    // Outlets (null before the view is loaded).
    PenolithBrushPreviewView* previewView() { return GetView() ? previewView_.Get() : nullptr; }
    kit::TextField* titleLabel() { return GetView() ? titleLabel_.Get() : nullptr; }
    kit::Slider* opacitySlider() { return GetView() ? opacitySlider_.Get() : nullptr; }
    kit::Slider* sizeSlider() { return GetView() ? sizeSlider_.Get() : nullptr; }
    kit::Slider* textureSlider() { return GetView() ? textureSlider_.Get() : nullptr; }
    kit::Slider* contrastSlider() { return GetView() ? contrastSlider_.Get() : nullptr; }
    kit::Button* textureEnabledBox() { return GetView() ? textureEnabledBox_.Get() : nullptr; }
    kit::Button* compositingModeBox() { return GetView() ? compositingModeBox_.Get() : nullptr; }
    kit::Button* colorMixBox() { return GetView() ? colorMixBox_.Get() : nullptr; }
    kit::Button* closeButton() { return GetView() ? closeButton_.Get() : nullptr; }
    kit::TextField* opacityLabel() { return GetView() ? opacityLabel_.Get() : nullptr; }
    kit::TextField* sizeLabel() { return GetView() ? sizeLabel_.Get() : nullptr; }
    kit::TextField* textureLabel() { return GetView() ? textureLabel_.Get() : nullptr; }
    kit::TextField* contrastLabel() { return GetView() ? contrastLabel_.Get() : nullptr; }

    void LoadView() override;
    void ViewDidLoad() override;
    void ViewWillAppear() override;

private:
    void addPaletteBackground();
    PenolithBrushPastelEditorViewController() = default;
    void performNotifySize(foundation::Object* sender) { notifySize(sender); }
    void performClose(foundation::Object* sender) { close(sender); }
    void performStore(foundation::Object*) { storeCurrentToolParameters(); }
    void showValues();
    void refreshPreview();
    static PenolithViewController* currentViewController();

    kit::ViewController* pickerViewController_ = nullptr;
    std::string brushNameString_;
    kit::Font font_ = kit::Font_BoldSystem(TitleFontSize);
    float opacity_ = 0.0f;
    float size_ = 0.0f;
    bool textureEnabled_ = false;
    float texture_ = 0.0f;
    float contrast_ = 0.0f;
    int compositingMode_ = 0;
    bool colorMixEnabled_ = false;
    std::string opacityString_;
    std::string sizeString_;
    std::string textureString_;
    std::string contrastString_;
    float previewSize_ = 0.0f;

    foundation::Ref<PenolithDraggableView> draggableView_;
    foundation::Ref<kit::TextField> titleLabel_;
    foundation::Ref<PenolithBrushPreviewView> previewView_;
    foundation::Ref<kit::Slider> opacitySlider_;
    foundation::Ref<kit::Slider> sizeSlider_;
    foundation::Ref<kit::Slider> textureSlider_;
    foundation::Ref<kit::Slider> contrastSlider_;
    foundation::Ref<kit::TextField> opacityLabel_;
    foundation::Ref<kit::TextField> sizeLabel_;
    foundation::Ref<kit::TextField> textureLabel_;
    foundation::Ref<kit::TextField> contrastLabel_;
    foundation::Ref<kit::Button> textureEnabledBox_;
    foundation::Ref<kit::Button> compositingModeBox_;
    foundation::Ref<kit::Button> colorMixBox_;
    foundation::Ref<kit::Button> closeButton_;
};
