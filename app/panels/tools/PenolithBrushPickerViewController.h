// PenolithBrushPickerViewController: the floating "brush tips" palette of the
// document window: a row of tip buttons, one per brush size of the current
// tool, then up to five extra buttons (pastel settings, multiply, alpha
// lock, help, dry). Picking a tip selects that size; the extra buttons
// switch the brush compositing mode, dry the wet layer, lock the fill's
// alpha, show the tool's help page and open the pastel brush editor.
//
// Configuring for a tool (configureWithToolName, the document's call at every
// tool choice; reloadData repeats the last one):
//   1 stores tool, number of sizes and selected size; brushProperties empty
//   2 extra buttons, applied in the order settings, multiply, dry, alpha
//     lock, help: settings for an editable tool (its name contains "pastel"),
//     multiply for any tool but ruler, cutter, smudge, pencil, watercolor,
//     eraser; dry while the engine's main layer is wet; alpha lock for fill;
//     help for watercolor, fill, cutter and editable tools
//   3 the automatic help page: "help.pattern" for fill, "help.cutter" for
//     cutter, "help.pastel" for the tool named exactly "pastel"
//   4 the document's color palette shows the canvas's color as current
//   5 cutter: the palette window is ordered out, nothing else changes
//   6 else a window not on screen is shown when the document's palettes are
//     visible and its brush tips palette is not hidden
//   7 one tip button per size (PenolithPaletteBrushTipButton, 50 x 50): the
//     "off" picture, the "on" one as alternate, its preset path, the path
//     types of this palette's kind; the selected size's button is on, with
//     the "pnm20.tip.selected" background
//   8 the buttons replace the row; the window is fitted afterwards (on the
//     main queue)
// A click on a tip other than the selected one reports it to the delegate
// (pickerBrushPicked); a click never deselects; every click then rebuilds
// the palette (reloadData).
//
// The extra buttons' layout constraints (dryButtonConstraintH,
// helpButtonConstraintH) keep the constants of 51 points per visible button
// slot before the dry and help buttons, recomputed from the hidden flags at
// the moment of each call; the buttons themselves are laid out left to right
// after the tips, visible ones only.
//
// Fitting the window (reloadWindowSize): minimum and maximum size both the
// box's width by the view's height; the frame keeps its origin.
//
// Placement (PenolithPalettePlacement, key
// "PenolithBrushPickerViewController.windowFrame", shared by both kinds): on
// the screen of the document's canvas window, with L, T its frame's left and
// top and h the window's height, the default origin (L + 160, T - 110 - h);
// the development palette adds 100 to the y of its default and restored
// frames and resets to (L + 160, T - 110 - 2h - 10). The open pastel editor
// follows every placement; a reset also forgets the editor's stored frame for
// that screen.
//
// The pastel brush editor (edit:): made from the storyboard
// "PenolithBrushPickerWindowController", identifier "Brush Pastel Editor
// Window Controller" (PenolithBrushPastelEditorContent.h), only for an
// editable tool; placed at its stored frame or right of the palette (below
// it when that leaves the screen); loaded with the brush's name and current
// parameters.
//
// Tip drags (PenolithPaletteBrushTipButton.h, PenolithBrushPickerStackView.h):
// the picker is the drop delegate of the row and of each button: a path of
// this palette's own kind dragged over the row answers move, one of the other
// kind copy; a tip of the other kind dropped on a button asks, in an alert
// shown as written, whether to overwrite the button's preset file or create a
// new one. What moving, pasting and replacing do to the preset files is not
// decided yet: those operations take their arguments and do nothing.
//
// Ownership: the window controller owns the window, the window this
// controller, the controller its views and the open editor's window
// controller; the document (represented object) and the delegate are
// borrowed. Main thread only.
#pragma once

#include "documents/document/PenolithBrushPickerContent.h"
#include "panels/tools/PenolithBrushPickerStackView.h"
#include "panels/tools/PenolithBrushPickerViewControllerDelegate.h"
#include "panels/tools/PenolithDraggableView.h"
#include "panels/tools/PenolithDraggableViewDelegate.h"
#include "panels/tools/PenolithLayoutConstraint.h"
#include "panels/tools/PenolithPaletteBrushTipButton.h"

#include "foundation/Dictionary.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Button.h"
#include "kit/Menu.h"
#include "kit/Screen.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct PenolithBrushParameterValues;
#include <vector>

class PenolithBrushParametersStore;
class PenolithDocument;
class PenolithEngineWrapper;

// What the picker asks of the modules around it; empty entries do nothing.
struct PenolithBrushPickerServices {
    // The help panel: the help type, its first page, contextual or not
    // (the automatic pages of a configuration are not contextual). Empty:
    // the shell's help entry (PenolithShellServices).
    std::function<void(const std::string& helpType, long firstPage, bool contextual)> showHelp;
};

class PenolithBrushPickerViewController final : public kit::ViewController,
                                                public PenolithBrushPickerContent,
                                                public PenolithDraggableViewDelegate,
                                                public PenolithBrushPickerStackViewDragDropDelegate,
                                                public PenolithPaletteBrushTipButtonDragDropDelegate {
    FOUNDATION_CLASS(PenolithBrushPickerViewController)

    static constexpr double TipSide = 50.0;
    static constexpr double ButtonSlot = 51.0;
    static constexpr double PaletteHeight = 60.0;

    static const char* ClassName();             // "PenolithBrushPickerViewController"
    static const char* StoryboardName();        // "PenolithBrushPickerWindowController"
    static const char* WindowControllerIdentifier(); // "Brush Picker Window Controller"
    static const char* EditorIdentifier();      // "Brush Pastel Editor Window Controller"
    static void registerStoryboard();

    // Null when memory runs out. `developmentPalette`: the development kind.
    static foundation::Ref<PenolithBrushPickerViewController> make(bool developmentPalette = false);

    static void setServices(PenolithBrushPickerServices services);

    // --- The tool's brushes ---------------------------------------------------
    void configureWithToolName(const std::string& toolName, uint64_t numberOfSizes, uint64_t selectedSize) override;
    void reloadData();
    void configureCompositingMode(int32_t mode) override;
    void markBrushButtonAsSelectedForSize(uint64_t size) override;
    void setSelectedSize(uint64_t size) override { selectedSize_ = size; }
    void setDryButtonHidden(bool hidden) override { setDryButtonHidden(hidden, true); }
    void reloadEditorData() override;
    kit::WindowController* editorWindowController() const override { return editorWindowController_.Get(); }
    bool canBeDisplayed() const { return true; }
    // The application's right click: never a brush context menu here.
    void configureToolIndexForEvent(kit::Event*) { rightClickToolIndex_ = -1; }

    // "pastel" in the name; an empty name tests the store's current tool.
    bool isBrushEditable(const std::optional<std::string>& toolName) const;
    foundation::Ref<foundation::Dictionary> brushPropertiesForToolName(const std::string& toolName, uint64_t size) const;
    static foundation::Ref<kit::Image> tintedImage(const kit::Image* image);

    const std::string& toolName() const { return toolName_; }
    uint64_t nbOfSizes() const { return nbOfSizes_; }
    uint64_t selectedSize() const { return selectedSize_; }
    foundation::Dictionary* brushProperties() const { return brushProperties_.Get(); }
    const std::vector<foundation::Ref<PenolithPaletteBrushTipButton>>& tipButtons() const { return tipButtons_; }
    PenolithPaletteBrushTipButton* currentSelectedButton() const { return currentSelectedButton_; }
    bool isDevPalette() const { return isDevPalette_; }
    void setIsDevPalette(bool value) { isDevPalette_ = value; }
    bool isLocked() const { return isLocked_; }
    void setIsLocked(bool value) { isLocked_ = value; }
    long rightClickToolIndex() const { return rightClickToolIndex_; }
    kit::Menu* rightClickMenu() const { return rightClickMenu_.Get(); }
    PenolithBrushPickerViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PenolithBrushPickerViewControllerDelegate* delegate) { delegate_ = delegate; }
    // Collaborators: the process's own unless set (tests).
    void setEngineWrapper(PenolithEngineWrapper* wrapper) { wrapper_ = wrapper; }
    void setStore(PenolithBrushParametersStore* store) { store_ = store; }

    // --- Outlets (the view is loaded on first use) -------------------------
    PenolithBrushPickerStackView* brushesStackView() { return GetView() ? brushesStackView_.Get() : nullptr; }
    // The row whose separator gives a drop's position: the tips' row.
    PenolithBrushPickerStackView* brushPickerStackView() { return brushesStackView(); }
    PenolithDraggableView* backgroundBox() { return GetView() ? backgroundBox_.Get() : nullptr; }
    kit::TextField* devLabel() { return GetView() ? devLabel_.Get() : nullptr; }
    kit::Button* lockPaletteButton() { return GetView() ? lockPaletteButton_.Get() : nullptr; }
    kit::Button* closeButton() { return GetView() ? closeButton_.Get() : nullptr; }
    kit::Button* brushSettingsButton() { return extraButton(Extra::Settings); }
    kit::Button* brushMultiplyButton() { return extraButton(Extra::Multiply); }
    kit::Button* brushDryButton() { return extraButton(Extra::Dry); }
    kit::Button* brushAlphaLockButton() { return extraButton(Extra::AlphaLock); }
    kit::Button* brushHelpButton() { return extraButton(Extra::Help); }
    kit::View* brushSettingsBackgroundView() { return extraBackground(Extra::Settings); }
    kit::View* brushMultiplyBackgroundView() { return extraBackground(Extra::Multiply); }
    kit::View* brushDryBackgroundView() { return extraBackground(Extra::Dry); }
    kit::View* brushAlphaLockBackgroundView() { return extraBackground(Extra::AlphaLock); }
    kit::View* brushHelpBackgroundView() { return extraBackground(Extra::Help); }
    PenolithLayoutConstraint* brushDryButtonConstraintH() { return GetView() ? dryConstraint_.Get() : nullptr; }
    PenolithLayoutConstraint* brushHelpButtonConstraintH() { return GetView() ? helpConstraint_.Get() : nullptr; }

    // --- Extra buttons ------------------------------------------------------
    void setSettingsButtonHidden(bool hidden, bool reloadWindowSize);
    void setMultiplyButtonHidden(bool hidden, bool reloadWindowSize);
    void setDryButtonHidden(bool hidden, bool reloadWindowSize);
    void setAlphaLockButtonHidden(bool hidden, bool reloadWindowSize);
    void setHelpButtonHidden(bool hidden, bool reloadWindowSize);
    void setSettingsButtonHidden(bool hidden) { setSettingsButtonHidden(hidden, true); }
    void setMultiplyButtonHidden(bool hidden) { setMultiplyButtonHidden(hidden, true); }
    void setAlphaLockButtonHidden(bool hidden) { setAlphaLockButtonHidden(hidden, true); }
    void setHelpButtonHidden(bool hidden) { setHelpButtonHidden(hidden, true); }
    void reloadWindowSize();

    // --- Actions --------------------------------------------------------------
    void brushTipButtonPressed(foundation::Object* sender);
    void multiplyButtonToggled(foundation::Object* sender);
    void dryButtonToggled(foundation::Object* sender);
    void alphaLockButtonToggled(foundation::Object* sender);
    void helpButtonToggled(foundation::Object* sender);
    void edit(foundation::Object* sender);
    void dismiss(foundation::Object* sender);
    // Controls whose work is not decided yet: they do nothing.
    void minusPressed(foundation::Object*) {}
    void plusPressed(foundation::Object*) {}
    void duplicate(foundation::Object*) {}
    void load(foundation::Object*) {}
    void reload(foundation::Object*) {}
    void rename(foundation::Object*) {}
    void backup(foundation::Object*) {}
    void deleteBrush(foundation::Object*) {}
    void toggleLock(foundation::Object*) {}

    // --- Placement ------------------------------------------------------------
    void addPaletteInCurrentScreen() override;
    void resetPalettePosition() override;
    void draggableViewDidUpdateWindow(PenolithDraggableView* view) override;
    bool currentBrushValues(PenolithBrushParameterValues* values) const;
    void setEditorWindowControllerFrame();
    void resetExtendedBrushEditorPosition();
    void setPaletteDelegate(kit::ViewController* documentViewController) override;

    // --- Tip drags --------------------------------------------------------------
    // This palette's path type and the other kind's.
    std::string ownPathType() const;
    std::string otherPathType() const;
    int draggingUpdatedInStackView(PenolithBrushPickerStackView* stackView, const std::string& path,
                                   const std::string& pathType, long index) override;
    void brushTipDidDropWithPath(const std::string& path, const std::string& pathType, long index) override;
    void brushTipDidDropInButton(PenolithPaletteBrushTipButton* button, const std::string& path) override;
    void moveBrushFromIndex(long, long) {}
    void pasteToolWithPath(const std::string& /*path*/, const std::optional<std::string>& /*fromCategory*/,
                           const std::optional<std::string>& /*toCategory*/, long /*index*/) {}
    void replaceToolWithPath(const std::string& /*path*/, const std::optional<std::string>& /*category*/,
                             const std::string& /*byPath*/, const std::optional<std::string>& /*byCategory*/) {}
    // Copies the preset file at `sourcePath` (read with `sourceCategory`'s
    // defaults) over `targetPath` (with `targetCategory`'s), both inside the
    // folder under "PenolithCachesDirectory"; paths that are absolute or
    // climb out of that folder are refused. Answers the write's success.
    bool swapXMLToolWithPath(const std::string& targetPath, const std::optional<std::string>& targetCategory,
                             const std::string& sourcePath, const std::optional<std::string>& sourceCategory);
    void displayLockedAlert();
    // The user-defaults category of this palette's kind: none for the
    // factory palette, "development" for the other.
    std::optional<std::string> userDefaultsCategory(bool ownKind) const;

    void LoadView() override;
    void ViewDidLoad() override;
    void ViewWillAppear() override;
    void ViewDidAppear() override;

private:
    enum class Extra { Settings = 0, Multiply, Dry, AlphaLock, Help };
    static constexpr int ExtraCount = 5;

    explicit PenolithBrushPickerViewController(bool developmentPalette) : isDevPalette_(developmentPalette) {}
    kit::Button* extraButton(Extra extra) { return GetView() ? extraButtons_[static_cast<int>(extra)].Get() : nullptr; }
    kit::View* extraBackground(Extra extra)
    {
        return GetView() ? extraBackgrounds_[static_cast<int>(extra)].Get() : nullptr;
    }
    bool extraHidden(Extra extra);
    void setExtraHidden(Extra extra, bool hidden);
    void queueReloadWindowSize();
    void layoutPalette();
    PenolithDocument* currentDocument() const;
    kit::Window* paletteWindow();
    foundation::Ref<kit::Screen> referenceScreen();
    kit::Point defaultOffset(kit::Screen* screen, bool reset);
    PenolithEngineWrapper* engineWrapper() const;
    PenolithBrushParametersStore* store() const;
    void showHelp(const std::string& helpType, bool contextual) const;

    std::string toolName_;
    uint64_t nbOfSizes_ = 0;
    uint64_t selectedSize_ = 0;
    foundation::Ref<foundation::Dictionary> brushProperties_;
    std::vector<foundation::Ref<PenolithPaletteBrushTipButton>> tipButtons_;
    PenolithPaletteBrushTipButton* currentSelectedButton_ = nullptr;
    foundation::Ref<kit::WindowController> editorWindowController_;
    bool isDevPalette_ = false;
    bool isLocked_ = true;
    long rightClickToolIndex_ = -1;
    foundation::Ref<kit::Menu> rightClickMenu_;
    PenolithBrushPickerViewControllerDelegate* delegate_ = nullptr;
    PenolithEngineWrapper* wrapper_ = nullptr;
    PenolithBrushParametersStore* store_ = nullptr;

    foundation::Ref<PenolithDraggableView> backgroundBox_;
    foundation::Ref<PenolithBrushPickerStackView> brushesStackView_;
    foundation::Ref<kit::TextField> devLabel_;
    foundation::Ref<kit::Button> lockPaletteButton_;
    foundation::Ref<kit::Button> closeButton_;
    foundation::Ref<kit::Button> extraButtons_[ExtraCount];
    foundation::Ref<kit::View> extraBackgrounds_[ExtraCount];
    foundation::Ref<PenolithLayoutConstraint> dryConstraint_;
    foundation::Ref<PenolithLayoutConstraint> helpConstraint_;
};
