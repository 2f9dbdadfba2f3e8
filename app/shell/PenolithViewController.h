// PenolithViewController: the controller of the document window's content,
// the hub of the window. It inserts the one shared canvas (PenolithView) in
// its view, owns the window's undo manager and the tool palette, keeps the
// current brush values, selects tools and loads their brush presets, and is
// the delegate of the canvas, its draw handler, the zoom marquee and the
// brush editor pad. The engine sends it `onPresetLoaded:`.
//
// Life (the window's interface file stands in as `make`, which builds the
// view, the tool palette with its buttons, the zoom marquee and the brush
// editor pad):
//   viewDidLoad      counts the launch; inserts the canvas as the first
//                    subview, filling the view; sets up the tool palette, the
//                    undo manager (redrawing the canvas) and the delegates;
//                    hides the marquee; collects the tool buttons; prepares
//                    the "NEW!" arrow beside the pastel button (tag 27)
//                    while "PenolithHelpNewPastel" is at most 2, raising it
//   viewWillAppear   tells the application delegate it is present, gives the
//                    wrapper and the document the canvas, fills the window's
//                    screen, hides the tool palette and the document's
//                    palettes (remembering whether they were visible); no
//                    palette toggling until `showPalettes`
//   viewDidAppear    sends the sticker handle picture "Import.Resize" to the
//                    engine; a new document gets the chosen drawable size and
//                    announces its colours, an opened one loads its layer
//                    images; zooms to 100 %; selects the default tool (its
//                    preset is queued behind the layer images); clamps the
//                    current layer index; offers the review banner after 3 s
//                    on the 4th and 8th launch of a version; shows the
//                    palettes after 0.5 s
//   first frame      the canvas asks `isDocumentSetup` (YES for a new
//                    document, else the document's loaded flag) and sends
//                    `engineReady` once: the wrapper becomes ready (undo
//                    handler), a new document gets its chosen paper, the
//                    document refreshes its layer thumbnails
// Tools (PenolithViewControllerTools.cpp): `selectToolFromPalette` is the
// one central selection; the store (PenolithBrushParametersStore) records
// tool, size and alpha mapping; the wrapper loads the preset; its answer
// `onPresetLoaded` restores or creates the tool's stored parameters, pushes
// them to the engine and draws and undoes a warm-up stroke above the canvas.
// A second eraser selection within 0.25 s erases the current layer (one
// undo step) and returns to the last drawing tool.
// Brush values (PenolithViewControllerBrush.cpp): the setters push each
// value to the engine (or to the wrapper's fill settings for the fill tool).
// Edit commands and colours (PenolithViewControllerStickers.cpp): copy and
// cut of the floating sticker or the canvas selection, an image import, and
// the relay of colour choices to the mixer's end and the canvas.
// Text (PenolithViewControllerText.cpp): the text editor over the canvas,
// with the font of the fill pattern picker's font tab.
//
// The modules around it are reached through PenolithViewControllerHooks;
// the canvas, the engine wrapper and the brush parameter store are the
// process's own unless a test gives others.
//
// Ownership: the controller owns its view tree, the undo manager, the tool
// palette controller and the text editor presenter; it holds a reference to
// the canvas (the shared one), the engine wrapper and the store, and clears
// itself from the canvas, the wrapper's links and the undo manager when it
// goes. Main thread only.
#pragma once

#include "shell/PenolithViewControllerHooks.h"

#include "canvas/PenolithArrowView.h"
#include "canvas/PenolithBrushEditorView.h"
#include "canvas/PenolithBrushEditorViewDelegate.h"
#include "canvas/PenolithSymmetryPickerViewController.h"
#include "canvas/PenolithDrawHandlerServices.h"
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithTextEditorPresenter.h"
#include "canvas/PenolithUndoManager.h"
#include "canvas/PenolithView.h"
#include "canvas/PenolithViewEnvironment.h"
#include "canvas/PenolithViewDelegate.h"
#include "canvas/PenolithViewEventHandlerDrawDelegate.h"
#include "canvas/PenolithViewWrapperCanvas.h"
#include "canvas/PenolithZoomMarqueeView.h"
#include "canvas/PenolithZoomMarqueeViewDelegate.h"
#include "panels/tools/PenolithBrushEditorSampleView.h"
#include "panels/color-layers/PenolithColorMixerViewController.h"
#include "panels/color-layers/PenolithColorPaletteViewController.h"
#include "panels/color-layers/PenolithColorPickerViewController.h"
#include "panels/tools/PenolithBrushParametersStore.h"
#include "panels/tools/PenolithBrushPickerViewControllerDelegate.h"
#include "panels/tools/PenolithFillPatternPickerViewController.h"
#include "panels/tools/PenolithLevelIndicatorView.h"
#include "panels/tools/PenolithPaletteToolButton.h"
#include "panels/tools/PenolithRulerPatternPickerViewController.h"
#include "panels/tools/PenolithToolPaletteController.h"

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/RunLoop.h"
#include "kit/View.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern const char* const PenolithHelpNewPastelKey;              // "PenolithHelpNewPastel"
extern const char* const PenolithLaunchAppVersionKey;           // "launchAppVersion"
extern const char* const PenolithLaunchCountKey;                // "PenolithViewController.launchCount"
extern const char* const PenolithWaterColorNormalLayerBehaviourKey; // "waterColorNormalLayerBehaviour"

// The rows of the on-canvas brush editor, each showing one value.
enum class PenolithBrushEditorRow {
    Opacity = 0,    // brushOpacity, vertical; mode 0
    Size,           // brushSize, horizontal; mode 0, tools other than fill, text, smudge
    FillScale,      // brushSize, horizontal; mode 0, fill and text
    SmudgeRate,     // brushSize, horizontal; mode 0, smudge
    TextureHeight,  // brushTextureHeight, horizontal; mode 1
    Contrast,       // brushContrast, vertical; mode 1
};
constexpr int PenolithBrushEditorRowCount = 6;

// Where the controller's collaborators come from; null members are the
// process's own (the shared canvas, wrapper and store).
struct PenolithViewControllerParts {
    PenolithView* canvas = nullptr;
    PenolithEngineWrapper* wrapper = nullptr;
    PenolithBrushParametersStore* store = nullptr;
    // The tool palette's buttons, top first; empty: the window's own set
    // (PenolithViewController_StandardToolButtons).
    std::vector<PenolithPaletteToolButtonSettings> toolButtons;
    // The tool selected when the window comes on screen; empty: "pencil".
    std::string defaultToolName;
};

// The document window's storyboard: "DocumentWindowController", identifier
// "Document Window Controller": a window controller whose window shows a new
// PenolithViewController with the default hooks (the document fills its own
// group once it has the controller). Registered by the application at
// start-up; registering again replaces the factory.
extern const char* const PenolithDocumentWindowStoryboard;       // "DocumentWindowController"
extern const char* const PenolithDocumentWindowControllerIdentifier; // "Document Window Controller"
void PenolithViewController_RegisterStoryboard();
// The hooks every storyboard-made controller starts with (the application
// delegate's, the help panel's, the interface texts).
void PenolithViewController_SetDefaultHooks(PenolithViewControllerHooks hooks);
const PenolithViewControllerHooks& PenolithViewController_DefaultHooks();
// The controller shown by a window controller, or null.
PenolithViewController* PenolithViewController_OfWindowController(kit::WindowController* windowController);

// The controller whose window is shown (from its ViewWillAppear until its
// ViewDidDisappear or its end); null when none. Borrowed.
PenolithViewController* PenolithViewController_Current();

// Fills the entries of the canvas's hooks that the document window's
// controller answers, leaving the others as they are: the selected tool's
// name (the brush parameter store's), the drawing size chosen for a new
// document, the current preset path, the gradient state and the drying of
// the engine wrapper, and the text editor opened at a canvas point. Each
// entry asks the current controller (PenolithViewController_Current) and,
// without one, answers as the empty entry would. Called once at start-up by
// whoever installs the canvas's hooks.
void PenolithViewController_FillCanvasHooks(PenolithViewEnvironment* environment,
                                            PenolithDrawHandlerServices* services);

// A modal warning alert with the buttons in order; answers the index of
// the button chosen (0 first), or -1. With a suppression title the alert
// carries that check box, unchecked, and `suppressed` tells whether it was
// left checked; without one `suppressed` is set to NO.
long PenolithViewController_RunAlert(const std::string& message, const std::vector<std::string>& buttons,
                                     const std::string& suppressionTitle, bool* suppressed);

// The tool palette of the document window, top first: each button's tool,
// tag (its row in the palette) and brush sizes.
std::vector<PenolithPaletteToolButtonSettings> PenolithViewController_StandardToolButtons();

class PenolithViewController : public kit::ViewController,
                               public PenolithViewEventHandlerDrawDelegate,
                               public PenolithViewDelegate,
                               public PenolithZoomMarqueeViewDelegate,
                               public PenolithBrushEditorViewDelegate,
                               public PenolithBrushPickerViewControllerDelegate,
                               public PenolithFillPatternPickerViewControllerDelegate,
                               public PenolithColorPickerViewControllerDelegate,
                               public PenolithColorMixerViewControllerDelegate,
                               public PenolithColorPaletteViewControllerDelegate,
                               public PenolithSymmetryPickerViewControllerDelegate,
                               public PenolithRulerPatternPickerViewControllerDelegate {
    FOUNDATION_CLASS(PenolithViewController)

    // The controller as the window's interface file makes it; its view
    // tree is built on first use (GetView), then ViewDidLoad runs. Null when
    // memory runs out.
    static foundation::Ref<PenolithViewController> make(PenolithViewControllerHooks hooks = {},
                                                        PenolithViewControllerParts parts = {});

    // Hooks can be replaced while the controller lives (the document fills
    // its group once it has made the window).
    PenolithViewControllerHooks& hooks() { return hooks_; }

    // --- Life cycle (the kit's view controller calls) -----------------------
    // The view, loaded on first use.
    kit::View* view() { return GetView(); }
    void LoadView() override;
    void ViewDidLoad() override;
    void ViewWillAppear() override;
    void ViewDidAppear() override;
    void ViewDidDisappear() override;
    // Window delegate.
    PenolithUndoManager* windowWillReturnUndoManager() { return undoManager_.get(); }
    void windowDidChangeScreen();
    void windowDidBecomeKey();
    void windowDidResignKey();

    // --- Outlets and parts -----------------------------------------------
    PenolithView* penolithView() const { return penolithView_; }
    PenolithUndoManager* undoManager() const { return undoManager_.get(); }
    PenolithEngineWrapper* wrapper() const { return wrapper_; }
    PenolithBrushParametersStore* store() const { return store_; }
    PenolithZoomMarqueeView* zoomMarqueeView() const { return zoomMarqueeView_.Get(); }
    PenolithBrushEditorView* brushEditorView() const { return brushEditorView_.Get(); }
    // A row of the brush editor overlay (a subview of the drag pad), and
    // the level indicator in it that shows the row's value.
    kit::View* brushEditorRow(PenolithBrushEditorRow row) const { return brushEditorRows[static_cast<int>(row)].Get(); }
    PenolithLevelIndicatorView* brushEditorIndicator(PenolithBrushEditorRow row) const
    {
        return brushEditorIndicators[static_cast<int>(row)].Get();
    }
    // The brush sample disc in the middle of the overlay: the brush's size
    // on screen (scaledBrushSizeInPixels) at the brush opacity.
    PenolithBrushEditorSampleView* brushSampleView() const { return brushSampleView_.Get(); }
    PenolithToolPaletteController* toolsPaletteController() const { return toolsPaletteController_.Get(); }
    kit::View* toolPalette() const { return toolPalette_.Get(); }
    // The column of tool buttons in the palette, one button wide: a selected
    // row and the "NEW!" arrow show beyond it.
    kit::View* toolColumn() const { return toolColumn_.Get(); }
    const std::vector<foundation::Ref<PenolithPaletteToolButton>>& paletteToolButtons() const { return paletteToolButtons_; }
    PenolithPaletteToolButton* defaultToolButton() const { return defaultToolButton_; }
    PenolithPaletteToolButton* selectedToolButton() const { return selectedToolButton_; }
    PenolithPaletteToolButton* lastSelectedTool() const { return lastSelectedTool_; }
    PenolithArrowView* newPastelView() const { return newPastelView_.Get(); }
    PenolithTextEditorPresenter* textEditorPresenter();
    // The first tool button whose tool is `name`; null when none.
    PenolithPaletteToolButton* paletteButtonWithName(const std::string& name) const;

    // --- Canvas delegate ----------------------------------------------------
    bool isDocumentSetup() override;
    void engineReady() override;
    void dryWasEnabled() override;
    void dryWasDisabled() override;
    void layerWasEdited() override;
    void documentWasEdited() override;
    void currentFrameWasEdited() override;
    bool isBrushEditorHidden() override;
    void showBrushEditor(int kind) override;
    void hideBrushEditor() override;
    bool isColorPickerHidden() override;
    void showColorPicker() override;
    void hideColorPicker() override;
    kit::Rect cursorRect() override;
    void shiftRuler(bool shiftDown) override;
    void togglePalette() override;

    // --- Draw handler delegate -------------------------------------------
    bool canDrawOnLayer() override;
    void drawingDidBeginAt(kit::Point location) override;
    void drawingDidUpdateAt(kit::Point location) override;
    void drawingDidEndAt(kit::Point location) override;

    // --- Zoom marquee delegate -------------------------------------------
    bool marqueeCancelledWithEvent(kit::Event* event) override;
    bool marqueeRectDrawn(kit::Rect rect) override;

    // --- Zoom and view commands (each the canvas's own) -----------------------
    bool canZoomIn() const;
    bool canZoomOut() const;
    void zoomIn();
    void zoomOut();
    void zoom100Percent();
    void zoomToFit();
    void resetDrawFrame();
    void toggleMoveMode();
    void needDocViewRefresh();
    void startZoomMarqueeMode();
    void stopZoomMarqueeMode();

    // --- Palettes, help, launches, the arrow and the banner ----------------
    void togglePaletteAction();
    void resetPalettes();
    void help();
    void showPalettes();
    bool canToggle() const { return canToggle_; }
    void computeLaunchCount();
    long launchCount() const;
    void showNewPastelTool();
    void hideNewPastelTool();
    // The review banner slides in at the top of the view (its top constraint
    // 64) and out again (-1); while shown the arrow cursor covers it.
    void showRateThisApp();
    void hideRateThisApp();
    void closeRateThisApp() { hideRateThisApp(); }
    // Opens the store's review page (the deep link with "?action=write-review"
    // when that makes an address), then hides the banner.
    void clickRateThisApp();
    bool isRateThisAppShown() const { return rateThisAppShown; }
    kit::View* rateThisAppView() const { return rateThisAppView_.Get(); }
    PenolithLayoutConstraint* rateThisAppTopConstraint() const { return rateThisAppTopConstraint_.Get(); }

    // --- Rulers, symmetry and the canvas colour picker
    // (PenolithViewControllerRulers.cpp) --------------------------------------
    // The ruler button (the tool palette's last row, tag 26) and its panel.
    PenolithPaletteToolButton* rulerButton() const { return rulerButton_.Get(); }
    PenolithRulerPatternPickerViewController* rulerPatternViewController() const
    {
        return rulerPatternViewController_.Get();
    }
    void selectRulerFromPalette(PenolithPaletteToolButton* button);
    bool isRulerSelected() const;
    bool isRulerPaletteDisplayed() const;
    void revealRulerPalette(PenolithPaletteToolButton* button);
    void hideRulerPalette();
    void hideSymmetryPicker();
    void pickerSetting(PenolithRulerPatternPickerViewController* picker, RulerChoice* setting) override;
    void pickerSymmetry(PenolithSymmetryPickerViewController* picker, SymmetryChoice* choice) override;
    void selectSymmetryAxesInSymmetryPicked();
    void displayRulersHelpForType(const std::string& helpType);
    void enableDirectionLocked();
    void disableDirectionLocked();
    // The canvas colour picker's window while it is open, else null.
    kit::WindowController* colorPickerWindowController() const { return colorPickerWindowController_.Get(); }

    // --- Tools (PenolithViewControllerTools.cpp) ---------------------------
    void selectToolFromPalette(PenolithPaletteToolButton* button);
    // A tool menu item whose data is a tool name.
    void selectToolFromMenu(const std::string& toolName);
    // "selectToolFromToolbar:": an item of the window's toolbar
    // (PenolithDocumentToolbar.h) chooses its tool as the tool's palette
    // button does.
    void selectToolFromToolbar(foundation::Object* sender);
    void selectPreviousTool();
    void reloadTool();
    void fillPatternPickerDidSelectTool(const std::string& toolName);
    void selectBrushSizeFromMenu(uint64_t sizeIndex);
    // The brush picker's choice (`devPalette`: the development picker).
    void pickerBrushPicked(const std::string& toolName, uint64_t sizeIndex, bool devPalette);
    void pickerCompositingModeChanged(const std::string& toolName, int mode);
    void pickerDidRequestDry();
    // The same, as the brush picker's delegate.
    void pickerBrushPicked(PenolithBrushPickerViewController* picker, const std::string& toolName,
                           uint64_t size) override;
    void pickerCompositingModeChanged(PenolithBrushPickerViewController* picker, const std::string& toolName,
                                      int mode) override;
    void pickerDidRequestDry(PenolithBrushPickerViewController* picker) override;
    void lowPreset() { preset_ = -1; }
    void normalPreset() { preset_ = 0; }
    void highPreset() { preset_ = 1; }
    long preset() const { return preset_; }
    // PELoadPresetHandler: [loaded, alpha, opacity, width, mode, dried].
    void onPresetLoaded(foundation::Object* arguments);
    void storeCurrentToolParameters();
    void setCurrentToolDefaults();
    void resetTools();
    void checkLayerModeForWaterColor();
    const std::string& currentSelectedToolName() const { return currentSelectedToolName_; }
    const std::string& previousSelectedToolName() const { return previousSelectedToolName_; }
    bool hasPreviousToolSelected() const { return !previousSelectedToolName_.empty(); }
    bool isToolSelectedByUser() const { return toolSelectedByUser; }

    // --- Brush values (PenolithViewControllerBrush.cpp) --------------------
    void setBrushSize(double size, bool notify);
    void setBrushSize(double size);
    void setBrushOpacity(double opacity);
    void setBrushTextureEnabled(bool enabled);
    void setBrushTextureHeight(double height);
    void setBrushContrast(double contrast);
    void setBrushCompositingMode(int mode);
    void setBrushColorBlending(bool blending);
    double brushSize() const { return brushSize_; }
    double brushOpacity() const { return brushOpacity_; }
    // 1 - the engine's texture ratio.
    double brushTextureHeight() const;
    double brushContrast() const { return brushContrast_; }
    bool brushTextureEnabled() const { return brushTextureEnabled_; }
    bool brushColorBlending() const { return brushColorBlending_; }
    int brushCompositingMode() const { return brushCompositingMode_; }
    double brushSizeInPixels() const { return brushSizeInPixels_; }
    double scaledBrushSizeInPixels() const { return scaledBrushSizeInPixels_; }
    double calibratedFillScale() const { return calibratedFillScale_; }
    double smudgeRate() const { return smudgeRate_; }
    const std::string& brushTextureHeightString() const { return brushTextureHeightString_; }
    const std::string& brushContrastString() const { return brushContrastString_; }
    // The canvas's zoom: its frame's whole-number width over the drawing's
    // width (1 when the drawing has no size yet).
    double canvasZoomFactor() const;

    // --- Brush editor pad delegate (PenolithViewControllerBrush.cpp) -------
    void brushEditorHorizontalDelta(double delta) override;
    void brushEditorVerticalDelta(double delta) override;
    void brushEditorEditBreak() override;
    int currentBrushEditorMode() const { return currentBrushEditorMode_; }

    // --- The fill pattern picker (PenolithViewControllerFillPatterns.cpp) --
    // Made on first use, with the controller as its delegate; slides out
    // from under the tool palette beside the selected button (x = 128, its
    // height 462) and back. Its hooks entries, when empty, are these.
    PenolithFillPatternPickerViewController* fillPatternViewController();
    PenolithFillPatternPickerViewController* existingFillPatternViewController() const
    {
        return fillPatternViewController_.Get();
    }
    bool isFillPatternPickerVanishing() const { return fillPatternPickerVanishing; }
    bool isFillPatternPickerOnScreen() const;
    void showFillPatternPicker(PenolithPaletteToolButton* button);
    // The picker's mode (0 fill, 1 draw, 2 area); 0 before it is made.
    long fillPatternMode() const;
    void fillPatternPickerDidSelectPattern(PenolithFillPatternPickerViewController* picker,
                                           const std::optional<std::string>& firstTexture) override;
    void fillPatternPickerRequestsToClose(PenolithFillPatternPickerViewController* picker) override;
    void fillPatternPickerDidSelectFont(PenolithFillPatternPickerViewController* picker,
                                        const std::string& fontName) override
    {
        fillPatternPickerDidSelectFont(static_cast<foundation::Object*>(picker), fontName);
    }
    void fillPatternPickerDidSelectTool(PenolithFillPatternPickerViewController* picker,
                                        const std::string& toolName) override;
    // --- Edit commands and colours (PenolithViewControllerStickers.cpp) ----
    // Copy: a floating sticker, else the canvas's selection. Cut: the
    // selection (a sticker is copied and removed).
    bool canCopy() const;
    bool canCut() const;
    // With a sticker: the engine renders it as PNG in the next frame and
    // answers onStickerPNGReady; without one the selection image goes on
    // the general pasteboard at once.
    void copy();
    // copy, then the sticker is removed and the canvas draws at once (the
    // PNG request runs first) and marks the document edited.
    void cut();
    // PEGetStickerPNGHandler: [PNG data or the null marker]. Data that is
    // no PNG, or the marker, leaves the pasteboard as it was.
    void onStickerPNGReady(foundation::Object* arguments);
    // The canvas's own import (the image becomes the sticker).
    void startImportWithImage(kit::Image* image);
    // The colour replaces the mixer's end the slider rests on (a slider
    // between the ends moves to the second end first), then the canvas's
    // colour.
    void setColor(kit::Color color);
    // The colour palette's choice: while the cutter, eraser or smudge is
    // current a floating sticker is applied and the last drawing tool comes
    // back; then setColor and the wrapper's selected colour.
    void paletteColorPicked(foundation::Object* palette, kit::Color color);
    void paletteColorPicked(PenolithColorPaletteViewController* palette, kit::Color color) override
    {
        paletteColorPicked(static_cast<foundation::Object*>(palette), color);
    }
    void colorPickerWillDismiss(PenolithColorPickerViewController* picker) override;
    void colorPickerUpdatedWithColor(PenolithColorPickerViewController* picker, kit::Color color) override;
    void colorPickerAcceptedWithColor(PenolithColorPickerViewController* picker, kit::Color color) override;
    // The mixer's colour changed: the fill pattern picker refreshes its
    // previews; an open text editor takes the mixed colour.
    void notifyColorChange();
    void resetColors();
    void swapLastColor(foundation::Object* sender);
    // The document's HSL palette's Touch Bar; null when none.
    foundation::Object* makeTouchBar();

    // --- Text editor hosting (PenolithViewControllerText.cpp) ---------------
    // Closes the fill pattern picker when it is on screen, then opens the
    // text editor at the point (the view's coordinates, which the canvas
    // shares) with the mixer's colour and the chosen font; an editor already
    // open only takes colour and font.
    void showTextEditorViewControllerAt(kit::Point point);
    // fillPatternPicker:DidSelectFont: an open editor takes the picker's
    // font (`selectedFont`, else the name given); otherwise the editor opens
    // at the centre of the view.
    void fillPatternPickerDidSelectFont(foundation::Object* picker, const std::string& fontName);
    // The editor, once made; null before.
    PenolithTextEditorViewController* textEditorViewController() const;

    ~PenolithViewController() override;

protected:
    PenolithViewController(PenolithViewControllerHooks hooks, PenolithViewControllerParts parts);

private:
    void buildViews();
    void buildRulerButton(double paletteHeight);
    void makeRulerPatternPicker();
    void canvasColorPickerWillDismiss();
    void insertCanvas();
    void prepareNewPastelArrow();
    void sendStickerHandle();
    void clampLayerIndex();
    void markDocumentChanged(const char* method);
    std::string localized(const std::string& key) const;
    long runAlert(const std::string& message, const std::vector<std::string>& buttons,
                  const std::string& suppressionTitle, bool* suppressed);
    // The brush picker's properties entry for the store's current size.
    foundation::Ref<foundation::Dictionary> currentBrushProperties() const;
    void reloadDeveloperPanel();
    // A synchronous draw of the canvas, or a mark when a draw is running.
    void displayCanvas();
    void drawWarmUpStroke();
    // The rows of a mode: texture mode shows texture height and contrast;
    // the other shows opacity and the size-like row of the current tool.
    void showBrushEditorRows(bool textureMode);
    // The size-like rows for a tool (fill and text: fill scale; smudge: its
    // rate; others: the size).
    void showSizeRowForTool(const std::string& tool);
    void placeBrushEditorUnderPointer();
    void takeBrushEditorBases();
    // The indicators show the current values (their bindings).
    void showBrushValuesInEditor();
    void showBrushSample();
    void addMultiplyLayer();
    void setCurrentLayerToMultiply();
    // Messages sent by name: the menus' actions and questions (answers are
    // boolean numbers), and delayed performs.
    foundation::Object* answerBrushColorBlending(foundation::Object*);
    foundation::Object* answerCanZoomIn(foundation::Object*);
    foundation::Object* answerCanZoomOut(foundation::Object*);
    foundation::Object* answerHasPreviousToolSelected(foundation::Object*);
    void performResetTools(foundation::Object*) { resetTools(); }
    void performResetPalettes(foundation::Object*) { resetPalettes(); }
    void performTogglePalette(foundation::Object*) { togglePaletteAction(); }
    void performStoreCurrentToolParameters(foundation::Object*) { storeCurrentToolParameters(); }
    void performSetCurrentToolDefaults(foundation::Object*) { setCurrentToolDefaults(); }
    void performReloadTool(foundation::Object*) { reloadTool(); }
    void performSelectPreviousTool(foundation::Object*) { selectPreviousTool(); }
    void performLowPreset(foundation::Object*) { lowPreset(); }
    void performNormalPreset(foundation::Object*) { normalPreset(); }
    void performHighPreset(foundation::Object*) { highPreset(); }
    void performHelp(foundation::Object*) { help(); }
    void performZoomIn(foundation::Object*) { zoomIn(); }
    void performZoomOut(foundation::Object*) { zoomOut(); }
    void performZoom100Percent(foundation::Object*) { zoom100Percent(); }
    void performZoomToFit(foundation::Object*) { zoomToFit(); }
    void performResetDrawFrame(foundation::Object*) { resetDrawFrame(); }
    void performToggleMoveMode(foundation::Object*) { toggleMoveMode(); }
    void performNeedDocViewRefresh(foundation::Object*) { needDocViewRefresh(); }
    void performStartZoomMarqueeMode(foundation::Object*) { startZoomMarqueeMode(); }
    void performStopZoomMarqueeMode(foundation::Object*) { stopZoomMarqueeMode(); }
    void performPickerDidRequestDry(foundation::Object*) { pickerDidRequestDry(); }
    void performShowPalettes(foundation::Object*);
    void performShowRateThisApp(foundation::Object*);
    void performOnPresetLoaded(foundation::Object* arguments) { onPresetLoaded(arguments); }
    foundation::Object* answerCanCopy(foundation::Object*);
    foundation::Object* answerCanCut(foundation::Object*);
    void performCopy(foundation::Object*) { copy(); }
    void performCut(foundation::Object*) { cut(); }
    void performOnStickerPNGReady(foundation::Object* arguments) { onStickerPNGReady(arguments); }
    void performResetColors(foundation::Object*) { resetColors(); }
    void performSwapLastColor(foundation::Object* sender) { swapLastColor(sender); }
    // The text editor's colour and font when it opens.
    kit::Color textEditorColor() const;
    std::pair<std::string, std::string> textEditorFont() const;

    void installFillPatternPickerHooks();
    void endFillPatternPicker();
    // Moves the picker's view to `frame`, then runs `done`; a running move
    // is dropped.
    void slideFillPatternPicker(kit::Rect frame, std::function<void()> done);

    PenolithViewControllerHooks hooks_;
    // Main-queue work the controller leaves behind (the arrow's timing, the
    // warm-up stroke) holds this token, not the controller: the token is
    // cleared when the controller ends, and the work then does nothing.
    std::shared_ptr<PenolithViewController*> lifeToken = std::make_shared<PenolithViewController*>(this);
    // The canvas, wrapper and store are held, so that the controller can
    // leave them whenever it ends (delayed work may keep it past its
    // window); the process's own live for the process anyway.
    foundation::Ref<PenolithView> heldCanvas;
    foundation::Ref<PenolithEngineWrapper> heldWrapper;
    foundation::Ref<PenolithBrushParametersStore> heldStore;
    PenolithView* requestedCanvas;
    PenolithView* penolithView_ = nullptr;
    PenolithEngineWrapper* wrapper_;
    PenolithBrushParametersStore* store_;
    std::string defaultToolName;
    std::vector<PenolithPaletteToolButtonSettings> toolButtonSettings;
    std::unique_ptr<PenolithUndoManager> undoManager_;
    std::unique_ptr<PenolithViewWrapperCanvas> wrapperCanvas;
    std::unique_ptr<PenolithTextEditorPresenter> textEditorPresenter_;
    // The last font chosen when no picker answers `selectedFont`.
    std::optional<std::pair<std::string, std::string>> chosenFont_;

    foundation::Ref<kit::View> view_;
    foundation::Ref<kit::View> toolPalette_;
    foundation::Ref<kit::View> toolColumn_;
    foundation::Ref<PenolithZoomMarqueeView> zoomMarqueeView_;
    // The canvas is in zoom mode for the marquee of the View menu's command
    // (not for a held Command key).
    bool zoomMarqueeFromMenu_ = false;
    foundation::Ref<PenolithBrushEditorView> brushEditorView_;
    foundation::Ref<kit::View> brushEditorRows[PenolithBrushEditorRowCount];
    foundation::Ref<PenolithLevelIndicatorView> brushEditorIndicators[PenolithBrushEditorRowCount];
    foundation::Ref<PenolithBrushEditorSampleView> brushSampleView_;
    foundation::Ref<PenolithToolPaletteController> toolsPaletteController_;
    foundation::Ref<PenolithPaletteToolButton> rulerButton_;
    foundation::Ref<PenolithRulerPatternPickerViewController> rulerPatternViewController_;
    foundation::Ref<kit::WindowController> colorPickerWindowController_;
    // The canvas colour picker's delegate (PenolithViewControllerRulers.cpp).
    struct CanvasColorPickerRelay;
    std::shared_ptr<CanvasColorPickerRelay> colorPickerRelay;
    std::vector<foundation::Ref<PenolithPaletteToolButton>> paletteToolButtons_;
    PenolithPaletteToolButton* defaultToolButton_ = nullptr;  // one of paletteToolButtons_
    PenolithPaletteToolButton* selectedToolButton_ = nullptr; // one of paletteToolButtons_
    PenolithPaletteToolButton* lastSelectedTool_ = nullptr;   // one of paletteToolButtons_
    foundation::Ref<PenolithFillPatternPickerViewController> fillPatternViewController_;
    foundation::Ref<kit::Timer> fillPatternPickerSlide;
    bool fillPatternPickerVanishing = false;
    foundation::Ref<PenolithArrowView> newPastelView_;
    foundation::Ref<kit::View> rateThisAppView_;
    foundation::Ref<PenolithLayoutConstraint> rateThisAppTopConstraint_;
    kit::Rect rateThisAppCursorRect{};

    bool canToggle_ = false;
    bool needsPalettesVisible = false;
    bool rateThisAppShown = false;
    bool toolSelectedByUser = false;
    bool selectingLastTool = false;
    std::optional<double> eraserSelectedDate;
    std::string currentSelectedToolName_;
    std::string previousSelectedToolName_;
    long preset_ = 0;

    double brushSize_ = -1.0;
    double brushOpacity_ = 0.0;
    double brushContrast_ = 0.0;
    bool brushTextureEnabled_ = false;
    bool brushColorBlending_ = false;
    int brushCompositingMode_ = 0;
    double brushSizeInPixels_ = 0.0;
    double scaledBrushSizeInPixels_ = 0.0;
    double calibratedFillScale_ = 0.0;
    double smudgeRate_ = 0.0;
    std::string brushTextureHeightString_;
    std::string brushContrastString_;

    int currentBrushEditorMode_ = 0;
    double baseBrushSize = 0.0;
    double baseBrushOpacity = 0.0;
    double baseBrushTextureHeight = 0.0;
    double baseBrushContrast = 0.0;
};
