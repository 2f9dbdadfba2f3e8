// PenolithViewControllerHooks: what the document window's controller
// (PenolithViewController) asks of the modules around it: its document, the
// document controller, the application delegate, the brush picker, the help
// panel, the developer brush panel, the fill pattern picker and the
// interface texts.
//
// Whoever makes the controller fills what exists (the document side fills
// its group when it makes its window; tests fill what they watch). An empty
// entry is a module that is not there: a message to it does nothing and
// answers zero, NO or none, except where said:
//   configureBrushTipPalette      the smaller of the number of sizes and the
//                                 default size (no remembered size); the
//                                 engine wrapper's largest size index still
//                                 becomes the number of sizes
//   brushProperties               read from the current tool's preset file
//                                 for that size (PenolithBrushTipProperties)
//   showHelp                      no help is shown: the completion runs at
//                                 once
//   localizedString               the key itself
//   bundleShortVersionString      "" (every launch counts for one version)
//   liftCurrentLayer              the canvas adapter refuses to lift the layer
//                                 (logged), so Layer > Transform does nothing
//   runAlert                      the kit's modal alert (PenolithViewController_
//                                 RunAlert), with its suppression check box
// Main thread only.
#pragma once

#include "foundation/Dictionary.h"
#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PenolithMixColorView;
class PenolithView;
class PenolithPaletteToolButton;
class PenolithViewController;

struct PenolithViewControllerHooks {
    // --- The document (the controller's represented object) -------------
    std::function<bool()> isNewDocument;
    std::function<bool()> isLoaded;
    std::function<bool()> arePalettesVisible;
    std::function<void(bool show)> showPalettes;
    std::function<void()> togglePalettes;
    std::function<void()> resetPalettes;
    std::function<void()> addPalettesInCurrentScreen;
    std::function<void()> notifyColorsCreation;
    std::function<void()> loadDocumentImages;
    std::function<void(PenolithView* canvas)> setPenolithView;
    std::function<void()> refreshLayerPaletteThumbnails;
    std::function<bool()> refreshThumbnailForCurrentLayer;
    std::function<void()> selectFirstLayer;
    // The canvas's lifting of the current layer into a floating sticker,
    // which the engine wrapper asks for (Layer > Transform).
    std::function<void(PenolithView* canvas)> liftCurrentLayer;
    // The size index the brush picker settles on for the tool.
    std::function<uint64_t(const std::string& tool, uint64_t numberOfSizes, uint64_t defaultSize)>
        configureBrushTipPalette;
    std::function<void(int compositingMode)> configureBrushTipPaletteWithCompositingMode;
    std::function<void()> reloadBrushTipEditorData;
    std::function<void(uint64_t size)> markBrushButtonAsSelectedForSize;
    std::function<void(const std::string& tool, bool devPalette, uint64_t size)> setSelectedBrushTipSizeForTool;
    // setWet: (the brush picker shows its dry button while wet).
    std::function<void(bool wet)> setWet;
    // The color palette's displayCurrentColor.
    std::function<void()> displayCurrentColor;
    // The brush orientation editor's updateAngle.
    std::function<void()> updateBrushOrientationAngle;
    // The symmetry palette: shown or ordered out (showSymmetryPalette:), on
    // screen now, and its choice marked for an axes number.
    std::function<void(bool show)> showSymmetryPalette;
    std::function<bool()> isSymmetryPaletteShown;
    std::function<void(int axes)> selectSymmetryWithAxesNumber;
    // The brush picker's properties entry of a size of the current tool.
    std::function<foundation::Ref<foundation::Dictionary>(uint64_t size)> brushProperties;

    // --- The document controller -------------------------------------------
    std::function<kit::Size()> documentUserSelectedSize;
    std::function<std::optional<std::string>()> documentUserSelectedPaperName;
    // The paper colour chosen with it; none paints the paper white.
    std::function<std::optional<kit::Color>()> documentUserSelectedPaperColor;
    // updateChangeCount: of the current document with a change kind; answers
    // the document's edited flag afterwards.
    std::function<bool(int kind)> updateCurrentDocumentChangeCount;

    // --- The application delegate ------------------------------------------
    std::function<void(bool present)> setViewControllerIsPresent;
    std::function<void(const std::string& tool)> markMenuItemAsSelectedForToolName;
    std::function<void(uint64_t size)> markMenuItemAsSelectedForBrushSizeIndex;
    std::function<void()> updateMenuTitles;
    std::function<void(const std::string& title)> setTogglePalettesMenuItemTitle;
    std::function<void()> activateIgnoringOtherApps;

    // --- The help panel ------------------------------------------------------
    std::function<void(const std::string& helpType, int firstPage, std::function<void()> completion, bool contextual)>
        showHelp;

    // --- The developer brush panel, when open --------------------------------
    std::function<void(PenolithViewController* controller)> reloadDeveloperBrushPanel;

    // --- The fill pattern picker ---------------------------------------------
    std::function<bool()> isFillPatternPickerOnScreen;
    std::function<void(PenolithPaletteToolButton* nextTo)> showFillPatternPicker;
    std::function<void()> closeFillPatternPicker;
    // Its pattern mode: 0 fill, 1 drawing with a pattern, 2 area.
    std::function<long()> fillPatternMode;

    // --- The text editor's colour and font (the colour mixer, the font
    // picker); empty: the editor keeps its own (PenolithTextEditorPresenter)
    std::function<kit::Color()> textColor;
    std::function<std::pair<std::string, std::string>()> selectedFont;

    // --- The colour relay: the document's colour mixer strip (its ends and
    // mixed colour), colour palette, HSL palette; the fill pattern picker's
    // previews, which show the colour
    std::function<PenolithMixColorView*()> mixColorView;
    std::function<void()> resetColorPalette;
    std::function<void()> swapLastColor;
    std::function<foundation::Object*()> touchBar;
    std::function<void()> setFillPatternPickerNeedsRefresh;

    // --- The interface ---------------------------------------------------------
    // The pointer on the screens (points, y up); empty: the application's
    // (kit::Application_MouseLocation).
    std::function<kit::Point()> mouseLocation;
    std::function<std::string(const std::string& key)> localizedString;
    std::function<std::string()> bundleShortVersionString;
    // The information property list's "App Store Deep Link" (the store's
    // page of the application), and the workspace's opening of an address.
    std::function<std::string()> appStoreDeepLink;
    std::function<bool(const std::string& url)> openURL;
    // A warning alert: the message, the buttons in order, the suppression
    // check box's title. Answers the index of the button chosen (0 first)
    // and whether the check box was on.
    std::function<long(const std::string& message, const std::vector<std::string>& buttons,
                       const std::string& suppressionTitle, bool* suppressed)>
        runAlert;
};
