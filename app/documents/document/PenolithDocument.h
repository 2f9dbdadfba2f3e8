// PenolithDocument: the document of one drawing: what its files hold (the
// metadata that becomes Properties.plist, the image files read, the layers
// changed since the last save, the color palette and the mixer's two end
// colors), the format it was read from, and its windows: the document window
// and seven floating palettes with their shown or hidden state.
//
// The layers live in the engine behind the process-wide canvas and engine
// wrapper; the document reaches them only through the wrapper and through
// its `penolithView`.
//
// Making (`make`, the init): empty containers; `isNewDocument` from the
// process-wide flag (PenolithNewDocumentChoices.h: new exactly when
// `nextDocumentNotNew` is clear, which the making then sets); the wrapper
// made not ready; the palette flags restored from the user defaults. It
// also points the wrapper's modified-layers provider at the current
// document of the shared document controller.
//
// Windows (`MakeWindowControllers`, once per document): the document window
// from the storyboard "DocumentWindowController" ("Document Window
// Controller"), closing the document when it closes, its controller's
// document group of hooks filled from this document
// (fillViewControllerHooks, PenolithDocumentWindowHooks.cpp), then the seven
// palettes, each from its storyboard (table in PenolithDocument.cpp) without
// cascading, with the document as its content controller's represented
// object. A storyboard entry that is not registered leaves that window
// absent: every operation on an absent palette does nothing and every
// question about it answers as for a hidden one (logged once, when made).
// The palette content controllers are reached through the contracts of
// PenolithPaletteContent.h and its siblings; one that does not take a
// contract is sent nothing of it.
//
// Palettes (PenolithDocumentPalettes.cpp): a group flag `palettesVisible`
// and one hidden flag per palette, kept under "PenolithPalettesState" in the
// standard user defaults (the symmetry picker's and the brush orientation
// editor's flags are YES after every restore; the editor is never shown).
// Showing the group shows the palettes whose flag is NO; hiding it hides
// all; while visible, a palette's setter shows or hides that palette.
// `showPalettes:` is the temporary form (not written), `togglePalettes` the
// stored one.
//
// `documentSize`: the stored size; while it is zero, reading it first takes
// the document controller's `documentUserSelectedSize` and keeps
// it, so the first read fixes it.
//
// Ownership: the containers, file wrappers, palette content controllers and
// window controllers are retained (the window controllers by the base
// document too; the references here outlive a window controller leaving the
// document, so they never dangle). `penolithView` and the engine wrapper are
// borrowed (process-wide). Close lets go of the palettes and clears their
// represented objects. Main thread only.
#pragma once

#include "documents/document/PenolithDocumentSheetHost.h"
#include "documents/document/PenolithLayerThumbnails.h"

#include "documents/document/PenolithDocumentFiles.h"

#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Document.h"
#include "kit/FileWrapper.h"
#include "kit/Geometry.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PenolithDocumentReadOutcome;
class PenolithBrushPickerContent;
class PenolithColorMixerContent;
class PenolithColorPaletteContent;
class PenolithEngineWrapper;
class PenolithLayerPanelContent;
class PenolithPaletteContent;
class PenolithView;
struct PenolithViewControllerHooks;

// The seven palettes, in the order their windows are made.
enum class PenolithDocumentPalette {
    ColorPalette = 0,
    ColorMixer,
    SymmetryPicker,
    BrushTips,
    BrushOrientationEditor,
    LayerPanel,
    TouchBar,
};
constexpr size_t PenolithDocumentPaletteCount = 7;

// The user-defaults key of the palette flags.
extern const char* const PenolithPalettesStateKey; // "PenolithPalettesState"

class PenolithDocument : public kit::Document {
    FOUNDATION_CLASS(PenolithDocument)

    // `wrapper` null: PenolithEngineWrapper::sharedInstance(). Null when
    // memory runs out.
    static foundation::Ref<PenolithDocument> make(PenolithEngineWrapper* wrapper = nullptr);
    ~PenolithDocument() override;

    PenolithEngineWrapper* engineWrapper() const { return wrapper_; }

    // Drawing content (plain accessors: setters store and do nothing else).
    foundation::Dictionary* metaDataDict() const { return metaDataDict_.Get(); }
    void setMetaDataDict(foundation::Dictionary* value) { metaDataDict_ = foundation::RetainRef(value); }
    foundation::Dictionary* imageNamesDict() const { return imageNamesDict_.Get(); }
    void setImageNamesDict(foundation::Dictionary* value) { imageNamesDict_ = foundation::RetainRef(value); }
    kit::FileWrapper* documentFileWrapper() const { return documentFileWrapper_.Get(); }
    void setDocumentFileWrapper(kit::FileWrapper* value) { documentFileWrapper_ = foundation::RetainRef(value); }
    std::vector<foundation::Ref<kit::FileWrapper>>& imageFileWrappers() { return imageFileWrappers_; }
    void setImageFileWrappers(std::vector<foundation::Ref<kit::FileWrapper>> value) { imageFileWrappers_ = std::move(value); }
    kit::FileWrapper* quickLookFileWrapper() const { return quickLookFileWrapper_.Get(); }
    void setQuickLookFileWrapper(kit::FileWrapper* value) { quickLookFileWrapper_ = foundation::RetainRef(value); }
    foundation::Array* modifiedLayers() const { return modifiedLayers_.Get(); }
    void setModifiedLayers(foundation::Array* value) { modifiedLayers_ = foundation::RetainRef(value); }
    // [red, green, blue] arrays of integer numbers 0..255; null when none.
    foundation::Array* colors() const { return colors_.Get(); }
    void setColors(foundation::Array* value) { colors_ = foundation::RetainRef(value); }
    std::optional<kit::Color> color0() const { return color0_; }
    void setColor0(std::optional<kit::Color> value) { color0_ = value; }
    std::optional<kit::Color> color1() const { return color1_; }
    void setColor1(std::optional<kit::Color> value) { color1_ = value; }
    kit::Size documentSize();
    void setDocumentSize(kit::Size size) { documentSize_ = size; }
    // 0 package or zipped form, 1 image read as two layers, 2 JPEG as one
    // layer, 3 PSD.
    int32_t loadedFormat() const { return loadedFormat_; }
    void setLoadedFormat(int32_t value) { loadedFormat_ = value; }
    // The paper chosen for a new document in the new-document sheet, taken
    // when it is made; none for an opened document, which keeps the paper it
    // was read with.
    const std::optional<std::string>& paperName() const { return paperName_; }
    std::optional<kit::Color> paperColor() const { return paperColor_; }
    void setPaper(std::optional<std::string> name, std::optional<kit::Color> color)
    {
        paperName_ = std::move(name);
        paperColor_ = color;
    }
    bool isNewDocument() const { return isNewDocument_; }
    void setNewDocument(bool value) { isNewDocument_ = value; }
    bool loaded() const { return loaded_; }
    void setLoaded(bool value) { loaded_ = value; }
    bool isWet() const { return wet_; }
    // Stores the flag; the brush tips palette's dry button is shown exactly
    // while the layer is wet.
    void setWet(bool value);

    // Windows and views.
    PenolithView* penolithView() const { return penolithView_; }
    void setPenolithView(PenolithView* view) { penolithView_ = view; }
    kit::WindowController* mainWindowController() const { return mainWindowController_.Get(); }
    void setMainWindowController(kit::WindowController* value) { mainWindowController_ = foundation::RetainRef(value); }
    // The document window's content controller (PenolithViewController).
    kit::ViewController* mainViewController() const { return mainViewController_.Get(); }
    void setMainViewController(kit::ViewController* value) { mainViewController_ = foundation::RetainRef(value); }

    kit::WindowController* paletteWindowController(PenolithDocumentPalette palette) const;
    void setPaletteWindowController(PenolithDocumentPalette palette, kit::WindowController* controller);
    kit::ViewController* paletteViewController(PenolithDocumentPalette palette) const;
    void setPaletteViewController(PenolithDocumentPalette palette, kit::ViewController* controller);

    kit::WindowController* colorPaletteWindowController() const { return paletteWindowController(PenolithDocumentPalette::ColorPalette); }
    kit::WindowController* colorMixerWindowController() const { return paletteWindowController(PenolithDocumentPalette::ColorMixer); }
    kit::WindowController* symmetryPickerWindowController() const { return paletteWindowController(PenolithDocumentPalette::SymmetryPicker); }
    kit::WindowController* brushTipsWindowController() const { return paletteWindowController(PenolithDocumentPalette::BrushTips); }
    kit::WindowController* brushOrientationEditorWindowController() const { return paletteWindowController(PenolithDocumentPalette::BrushOrientationEditor); }
    kit::WindowController* layerPanelWindowController() const { return paletteWindowController(PenolithDocumentPalette::LayerPanel); }
    kit::WindowController* touchBarWindowController() const { return paletteWindowController(PenolithDocumentPalette::TouchBar); }
    kit::ViewController* colorPaletteViewController() const { return paletteViewController(PenolithDocumentPalette::ColorPalette); }
    kit::ViewController* colorMixerViewController() const { return paletteViewController(PenolithDocumentPalette::ColorMixer); }
    kit::ViewController* symmetryPickerViewController() const { return paletteViewController(PenolithDocumentPalette::SymmetryPicker); }
    kit::ViewController* brushPickerViewController() const { return paletteViewController(PenolithDocumentPalette::BrushTips); }
    kit::ViewController* brushOrientationEditorViewController() const { return paletteViewController(PenolithDocumentPalette::BrushOrientationEditor); }
    kit::ViewController* layerPanelViewController() const { return paletteViewController(PenolithDocumentPalette::LayerPanel); }
    kit::ViewController* touchBarViewController() const { return paletteViewController(PenolithDocumentPalette::TouchBar); }

    // The palettes' contracts; null when the palette is absent or does not
    // take the contract.
    PenolithPaletteContent* paletteContent(PenolithDocumentPalette palette) const;
    PenolithBrushPickerContent* brushPicker() const;
    PenolithColorPaletteContent* colorPalette() const;
    PenolithColorMixerContent* colorMixer() const;
    PenolithLayerPanelContent* layerPanel() const;

    // Developer windows: never made by the application; empty, they make
    // their operations act on nothing.
    kit::WindowController* brushTipsDevWindowController() const { return brushTipsDevWindowController_.Get(); }
    void setBrushTipsDevWindowController(kit::WindowController* value) { brushTipsDevWindowController_ = foundation::RetainRef(value); }
    kit::ViewController* brushPickerDevViewController() const { return brushPickerDevViewController_.Get(); }
    void setBrushPickerDevViewController(kit::ViewController* value) { brushPickerDevViewController_ = foundation::RetainRef(value); }
    kit::WindowController* brushDebugSettingsPLWindowController() const { return brushDebugSettingsPLWindowController_.Get(); }
    void setBrushDebugSettingsPLWindowController(kit::WindowController* value) { brushDebugSettingsPLWindowController_ = foundation::RetainRef(value); }
    kit::WindowController* textureDebugViewController() const { return textureDebugViewController_.Get(); }
    void setTextureDebugViewController(kit::WindowController* value) { textureDebugViewController_ = foundation::RetainRef(value); }

    // The platform's document operations.
    void MakeWindowControllers() override;
    // Fills the document group of a document window controller's hooks
    // (PenolithViewControllerHooks.h) with this document's answers. The
    // entries borrow the document: the controller lives in the document's
    // window, which the document outlives. Null does nothing.
    void fillViewControllerHooks(PenolithViewControllerHooks* hooks);
    void ShowWindows() override;
    void Close() override;

    // Save, close, page layout and print (PenolithDocumentSheets.cpp).
    // A drawing read from a flat image or a PSD that no longer fits that
    // form saves through the save panel, as the native package type: after
    // a PNG (or other image) gained a third layer, after a JPEG gained a
    // second, and always after a PSD. Every sheet of the four operations
    // below is bracketed: the palettes are hidden while it is up (when they
    // were visible) and come back when it ends, except after a close that
    // went ahead; a sheet opened while another bracketed one is pending (the
    // save panel of the question before closing) runs unbracketed.
    std::string FileType() const override;
    bool SaveNeedsPanel() const override;
    std::vector<std::string> WritableTypes() const override;
    void ConfirmSaveToType(const std::string& typeName, const std::string& path, kit::SaveOperation operation,
                           std::function<void(bool proceed)> continuation) override;
    void RunModalSavePanelForSaveOperation(kit::SaveOperation operation, Completion completion) override;
    void CanCloseDocument(Completion completion) override;
    void RunModalPageLayoutWithPrintInfo(kit::PrintInfo* info, Completion completion) override;
    void RunModalPrintOperation(kit::PrintOperation* operation, Completion completion) override;
    // The flattened drawing at the document size in an image view, printed
    // without margins, centred and scaled to fit the page. Never fails.
    foundation::Ref<kit::PrintOperation> PrintOperationWithSettings(const foundation::Dictionary* settings,
                                                                     kit::Error* error) override;
    bool modalPalettesWereVisible() const { return modalPalettesWereVisible_; }
    // Whether a bracketed sheet is pending.
    bool isModalSheetPending() const { return modalPending_; }

    // Palettes (PenolithDocumentPalettes.cpp).
    void restorePalettesState();
    void synchronizePalettesState();
    bool arePalettesVisible() const { return palettesVisible_; }
    void setPalettesVisible(bool visible);
    bool areBrushTipsHidden() const { return hidden_[Index(PenolithDocumentPalette::BrushTips)]; }
    bool isColorMixerHidden() const { return hidden_[Index(PenolithDocumentPalette::ColorMixer)]; }
    bool isColorPaletteHidden() const { return hidden_[Index(PenolithDocumentPalette::ColorPalette)]; }
    bool isSymmetryPaletteHidden() const { return hidden_[Index(PenolithDocumentPalette::SymmetryPicker)]; }
    bool isLayerPanelHidden() const { return hidden_[Index(PenolithDocumentPalette::LayerPanel)]; }
    bool isTouchBarHidden() const { return hidden_[Index(PenolithDocumentPalette::TouchBar)]; }
    bool isBrushOrientationEditorHidden() const { return hidden_[Index(PenolithDocumentPalette::BrushOrientationEditor)]; }
    void setBrushTipsHidden(bool hidden) { setPaletteHidden(PenolithDocumentPalette::BrushTips, hidden); }
    void setColorMixerHidden(bool hidden) { setPaletteHidden(PenolithDocumentPalette::ColorMixer, hidden); }
    void setColorPaletteHidden(bool hidden) { setPaletteHidden(PenolithDocumentPalette::ColorPalette, hidden); }
    void setSymmetryPaletteHidden(bool hidden) { setPaletteHidden(PenolithDocumentPalette::SymmetryPicker, hidden); }
    void setLayerPanelHidden(bool hidden) { setPaletteHidden(PenolithDocumentPalette::LayerPanel, hidden); }
    void setTouchBarHidden(bool hidden) { setPaletteHidden(PenolithDocumentPalette::TouchBar, hidden); }
    // Leaves the flag YES and does nothing else.
    void setBrushOrientationEditorHidden(bool hidden);
    bool isBrushDebugSettingsEditorHidden() const;
    bool isTextureDebugViewControllerHidden() const;
    void setBrushDebugSettingsEditorHidden(bool hidden);
    void setTextureDebugViewControllerHidden(bool hidden);
    void showPalettes(bool show) { showPalettes(show, false); }
    void showPalettes(bool show, bool synchronize);
    void togglePalettes();
    void addPalettesInCurrentScreen();
    void resetPalettes();
    void showSymmetryPalette(bool show);

    // Layer panel and layer pixels (PenolithDocumentLayerPanel.cpp, over
    // PenolithLayerThumbnails.h).
    void loadLayerPaletteIfNeeded();
    void refreshLayerPaletteIfNeeded();
    void refreshLayerPaletteThumbnails();
    bool refreshThumbnailForCurrentLayer();
    // The erase-layer command; `sender` is not used.
    void eraseLayer(foundation::Object* sender);
    // Raw reads answered to `handler`'s onLayerRawDataReady: inside a forced
    // frame of `penolithView` (none without a canvas).
    void layerRawDataThumbnailsAtSize(kit::Size size, foundation::Object* handler);
    void layerRawDataThumbnailForLayerIndex(int64_t index, kit::Size size, foundation::Object* handler, bool wet);
    // The panel as the refresh rules reach it; each entry looks the panel up
    // when called.
    PenolithLayerPanelHooks layerPanelHooks();
    // The document as its sheet-running commands (exports, palette files)
    // see it: its window, display name and palettes. Keeps the document
    // alive while copies of it live.
    PenolithDocumentSheetHost sheetHost();

    // Brush tips palette and document colors (PenolithDocumentBrushTips.cpp).
    uint64_t configureBrushTipPaletteWithToolName(const std::string& toolName, uint64_t numberOfSizes,
                                                  uint64_t defaultSelectedSize);
    uint64_t selectedBrushTipSizeForTool(const std::string& toolName) const;
    // `palette` is not used.
    void setSelectedBrushTipSizeForTool(const std::string& toolName, foundation::Object* palette, uint64_t tipIndex);
    void markBrushButtonAsSelectedForSize(uint64_t size);
    void configureBrushTipPaletteWithCompositingMode(int32_t mode);
    void reloadBrushTipEditorData();
    void swapLastColor();
    // documentWasLoaded to the color palette, then to the color mixer.
    void notifyColorsCreation();

    // The document's file containers, as the reading, loading and saving
    // steps take them (borrowed).
    PenolithDocumentFiles documentFiles() const;

    // Opening (PenolithDocumentOpening.cpp): by type, behind the activity
    // indicator (PenolithDocumentReader.h); the engine is not touched.
    bool ReadFromPath(const std::string& path, const std::string& typeName, kit::Error* error) override;
    bool runReadFromURL(const std::string& path, const std::string& typeName, kit::Error* error);
    bool ReadFromFileWrapper(kit::FileWrapper* wrapper, const std::string& typeName, kit::Error* error) override;
    bool runReadFromFileWrapper(kit::FileWrapper* wrapper, const std::string& typeName, kit::Error* error);

    // Loading into the engine (PenolithDocumentLoading.cpp,
    // PenolithDocumentLoader.h): once, when the window's canvas is up.
    void loadDocumentImages();
    // PESetLayerBasePNGHandler.
    void onLayerBasePNGSet(foundation::Object* arguments);

    // Saving (PenolithDocumentSaving.cpp, PenolithPackageSave.h): the save
    // prepares the package's parts, then the platform's save writes the
    // file wrapper atomically.
    bool SaveToPath(const std::string& path, const std::string& typeName, kit::SaveOperation operation,
                    kit::Error* error) override;
    foundation::Ref<kit::FileWrapper> FileWrapperOfType(const std::string& typeName, kit::Error* error) override;
    foundation::Ref<kit::FileWrapper> runFileWrapperOfType(const std::string& typeName, kit::Error* error);
    void clearImageFileWrappers();
    void clearQuickLookFileWrapper();

    // The single-file data step (PenolithDocumentSaving.cpp,
    // PenolithDocumentData.h), behind the activity indicator (at once while
    // it shows): "com.morvane.penolithzip" the zipped package (fails with
    // code 2 without a stored thumbnail), "com.adobe.photoshop-image" the
    // layered PSD (none without an error when the writer gives nothing), the
    // package types the base's answer (they are folders), any other type a
    // flat image (PNG, JPEG, else TIFF; may lower `loadedFormat` to 0).
    foundation::Ref<foundation::Data> DataOfType(const std::string& typeName, kit::Error* error) override;
    foundation::Ref<foundation::Data> runDataOfType(const std::string& typeName, kit::Error* error);

    // The document commands of the menus, found through the responder chain
    // (the sender is not used): the palette files (PenolithPaletteFileCommands.h)
    // and the exports (PenolithExportCommands.h).
    void savePalette(foundation::Object* sender);
    void loadPalette(foundation::Object* sender);
    void resetPalette(foundation::Object* sender);
    void newPalette(foundation::Object* sender);
    void exportToJPG(foundation::Object* sender);
    void exportToPNG(foundation::Object* sender);
    void exportToPSD(foundation::Object* sender);
    void exportLayers(foundation::Object* sender);
    void exportDocument(foundation::Object* sender);
    void runPageLayout(foundation::Object* sender);
    void printDocument(foundation::Object* sender);

protected:
    explicit PenolithDocument(PenolithEngineWrapper* wrapper);

private:
    static size_t Index(PenolithDocumentPalette palette) { return static_cast<size_t>(palette); }
    void setPaletteHidden(PenolithDocumentPalette palette, bool hidden);
    void showPalette(PenolithDocumentPalette palette);
    void hidePalette(PenolithDocumentPalette palette);
    bool isPaletteWindowController(const kit::WindowController* controller) const;
    bool outgrewLoadedFormat() const;
    void takeReadOutcome(const PenolithDocumentReadOutcome& outcome);
    bool prepareSave(kit::Error* error);
    void beginModalBracket(Completion completion);
    void endModalBracket(kit::Document* document, bool flag, bool isClose);

    PenolithEngineWrapper* wrapper_;
    foundation::Ref<foundation::Dictionary> metaDataDict_;
    foundation::Ref<foundation::Dictionary> imageNamesDict_;
    foundation::Ref<kit::FileWrapper> documentFileWrapper_;
    std::vector<foundation::Ref<kit::FileWrapper>> imageFileWrappers_;
    foundation::Ref<kit::FileWrapper> quickLookFileWrapper_;
    foundation::Ref<foundation::Array> modifiedLayers_;
    foundation::Ref<foundation::Array> colors_;
    std::optional<kit::Color> color0_;
    std::optional<kit::Color> color1_;
    kit::Size documentSize_{0, 0};
    int32_t loadedFormat_ = 0;
    bool isNewDocument_ = false;
    std::optional<std::string> paperName_;
    std::optional<kit::Color> paperColor_;
    bool loaded_ = false;
    bool wet_ = false;

    bool palettesVisible_ = true;
    std::array<bool, PenolithDocumentPaletteCount> hidden_{};

    // The pending bracketed sheet: the caller's completion (its delegate,
    // selector and context in one) and the palettes' state before it.
    bool modalPalettesWereVisible_ = false;
    bool modalPending_ = false;
    Completion modalCompletion_;

    PenolithView* penolithView_ = nullptr;
    foundation::Ref<kit::WindowController> mainWindowController_;
    foundation::Ref<kit::ViewController> mainViewController_;
    std::array<foundation::Ref<kit::WindowController>, PenolithDocumentPaletteCount> paletteWindowControllers_;
    std::array<foundation::Ref<kit::ViewController>, PenolithDocumentPaletteCount> paletteViewControllers_;
    foundation::Ref<kit::WindowController> brushTipsDevWindowController_;
    foundation::Ref<kit::ViewController> brushPickerDevViewController_;
    foundation::Ref<kit::WindowController> brushDebugSettingsPLWindowController_;
    foundation::Ref<kit::WindowController> textureDebugViewController_;
};
