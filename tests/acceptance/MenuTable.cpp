/*
 * Holds the menu's items as plain data and says which rows still wait for a scenario. The menu bar
 * test walks it in both directions: each shown item must match a row, and each row must match a
 * shown item, so a menu title changed in the program has to change here too. The same test hands
 * the rows and the pending check to the step that confirms the named scenarios exist. Rows are
 * found by comparing paths, so their order serves the reader and not the test.
 */
#include "acceptance/MenuTable.h"

#include <cstring>

namespace acceptance {

// Every item the menu bar shows over a new document, in the menu's order.
// An item whose title changes with the state lists its titles as "A|B".
// To add a scenario, put its "Suite.Test" name in place of "pending: ...".
const std::vector<MenuTableEntry>& MenuTable()
{
    // The test splits a path at its last slash: the part before must open the shown path exactly,
    // and only the part after is split at "|". "Window/Hide palettes|Show palettes" thus accepts
    // "Window/Show palettes", while a "|" in a submenu's name would be taken literally. Capitals,
    // spaces and the three dots count. A parameterised scenario is written as GoogleTest names it,
    // instance/Suite.Test/parameter, and such a parameter name can hold no space, hence "Ink Pen"
    // in the path but "InkPen" in the scenario. One scenario may stand in several rows, as for
    // Cut, Copy and Paste.
    static const std::vector<MenuTableEntry> table = {
        {"File/New", "Prompt/EveryAnswer.NewOverAnEditedDocument/DontSave"},
        {"File/Open...", "Prompt/EveryAnswer.OpenOverAnEditedDocument/DontSave"},
        {"File/Close", "Prompt/EveryAnswer.CloseAnEditedDocument/Save"},
        {"File/Save...", "FileScenarios.SaveOfAnOpenedPictureAsksForANativePackage"},
        {"File/Save As...", "Type/SaveAs.TheTypedNameChoosesTheType/PNG"},
        {"File/Revert to Saved", "FileMenu.RevertToSavedAsksAndBringsBackTheSavedPixels"},
        {"File/Export...", "Item/EveryExport.WritesAFileAnotherProgramOpens/ExportTIFF"},
        {"File/Export As/JPEG Image...", "Item/EveryExport.WritesAFileAnotherProgramOpens/JPEG"},
        {"File/Export As/PNG Image...", "Item/EveryExport.WritesAFileAnotherProgramOpens/PNG"},
        {"File/Export As/Photoshop Document...", "Item/EveryExport.WritesAFileAnotherProgramOpens/PSD"},
        {"File/Export As/Layers as Images...", "Item/EveryExport.WritesAFileAnotherProgramOpens/Layers"},
        {"File/Import Photo...", "FileMenu.ImportPhotoPlacesThePicturesPixelsOnTheCanvas"},
        {"File/Page Setup...", "FileScenarios.PageSetupOpensThePageSetUpDialog"},
        {"File/Print...", "FileScenarios.PrintingToAPDFFilePlacesTheDrawingCentredAndFitted"},
        {"File/Quit Penolith", "Prompt/EveryAnswer.QuitWithAnEditedDocument/Save"},

        {"Edit/Undo", "Through/UndoAndRedo.RestoreTheExactPixelsOfEachStroke/Menu"},
        {"Edit/Redo", "Through/UndoAndRedo.RestoreTheExactPixelsOfEachStroke/Menu"},
        {"Edit/Cut", "EditMenuItems.CopyCutAndPasteCarryTheLassoedInk"},
        {"Edit/Copy", "EditMenuItems.CopyCutAndPasteCarryTheLassoedInk"},
        {"Edit/Paste", "EditMenuItems.CopyCutAndPasteCarryTheLassoedInk"},

        {"Layer/Duplicate Layer", "LayerMenuItems.DuplicateLayerAddsARowHoldingTheSamePixels"},
        {"Layer/Delete Layer", "LayerMenu.MergeDownKeepsThePictureThenHideShowAndDeleteActOnTheMergedLayer"},
        {"Layer/Hide|Show", "LayerMenu.MergeDownKeepsThePictureThenHideShowAndDeleteActOnTheMergedLayer"},
        {"Layer/Erase Layer", "LayerMenuItems.EraseLayerClearsTheCurrentLayerAndUndoBringsItBack"},
        {"Layer/Transform Layer", "ToolScenario.CopySelectionToNewLayerKeepsThePixelsOfTheFloatingLayer"},
        {"Layer/Merge Down", "LayerMenu.MergeDownKeepsThePictureThenHideShowAndDeleteActOnTheMergedLayer"},
        {"Layer/Lock transparency", "LayerMenuItems.LockTransparencyKeepsNewPaintToTheInkAlreadyThere"},
        {"Layer/Flip Horizontal", "Each/LayerFlips.MirrorTheLayerAboutTheDrawingsCentreAndTwiceGiveItBack/Horizontal"},
        {"Layer/Flip Vertical", "Each/LayerFlips.MirrorTheLayerAboutTheDrawingsCentreAndTwiceGiveItBack/Vertical"},
        {"Layer/Blend Mode/Normal", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/Normal"},
        {"Layer/Blend Mode/Multiply", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/Multiply"},
        {"Layer/Blend Mode/Screen", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/Screen"},
        {"Layer/Blend Mode/Lighten", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/Lighten"},
        {"Layer/Blend Mode/Darken", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/Darken"},
        {"Layer/Blend Mode/ColorBurn", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/ColorBurn"},
        {"Layer/Blend Mode/LinearBurn", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/LinearBurn"},
        {"Layer/Blend Mode/ColorDodge", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/ColorDodge"},
        {"Layer/Blend Mode/LinearDodge", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/LinearDodge"},
        {"Layer/Blend Mode/Overlay", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/Overlay"},
        {"Layer/Blend Mode/SoftLight", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/SoftLight"},
        {"Layer/Blend Mode/HardLight", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/HardLight"},
        {"Layer/Blend Mode/VividLight", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/VividLight"},
        {"Layer/Blend Mode/LinearLight", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/LinearLight"},
        {"Layer/Blend Mode/PinLight", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/PinLight"},
        {"Layer/Blend Mode/Hardmix", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/Hardmix"},
        {"Layer/Blend Mode/Difference", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/Difference"},
        {"Layer/Blend Mode/Exclusion", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/Exclusion"},
        {"Layer/Blend Mode/Hue", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/Hue"},
        {"Layer/Blend Mode/Saturation", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/Saturation"},
        {"Layer/Blend Mode/Color", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/Color"},
        {"Layer/Blend Mode/Luminosity", "Modes/LayerBlendModes.TheCompositeIsTheModesFormulaOfTheTwoLayers/Luminosity"},
        {"Layer/Dry Layer", "LayerMenuItems.DryLayerDriesTheWetWatercolorWithItsDarkenedEdges"},
        {"Layer/Cut Selection to New Layer", "LayerMenuItems.CutSelectionToNewLayerMovesTheLassoedInkToALayerOfItsOwn"},
        {"Layer/Copy Selection to New Layer", "ToolScenario.CopySelectionToNewLayerKeepsThePixelsOfTheFloatingLayer"},
        {"Layer/Fill Layer with Color", "LayerMenuItems.FillLayerWithColorPaintsTheLayersInkInTheCurrentColour"},

        {"Tools/Pencil", "ToolsMenu/ToolMenuScenarios.TheToolChosenInTheToolsMenuDraws/Pencil"},
        {"Tools/Ink Pen", "ToolsMenu/ToolMenuScenarios.TheToolChosenInTheToolsMenuDraws/InkPen"},
        {"Tools/Marker", "ToolsMenu/ToolMenuScenarios.TheToolChosenInTheToolsMenuDraws/Marker"},
        {"Tools/Watercolor", "Each/ToolsMenuItem.SelectsItsPaletteButtonAndTheNextStrokeWorksInItsMedium/Watercolor"},
        {"Tools/Pastel", "Each/ToolsMenuItem.SelectsItsPaletteButtonAndTheNextStrokeWorksInItsMedium/Pastel"},
        {"Tools/Smudge", "Each/ToolsMenuItem.SelectsItsPaletteButtonAndTheNextStrokeWorksInItsMedium/Smudge"},
        {"Tools/Eraser", "Each/ToolsMenuItem.SelectsItsPaletteButtonAndTheNextStrokeWorksInItsMedium/Eraser"},
        {"Tools/Fill", "Each/ToolsMenuItem.SelectsItsPaletteButtonAndTheNextStrokeWorksInItsMedium/Fill"},
        {"Tools/Cutter", "Each/ToolsMenuItem.SelectsItsPaletteButtonAndTheNextStrokeWorksInItsMedium/Cutter"},
        {"Tools/Previous Tool", "ToolsMenu.PreviousToolGoesBackToTheToolChosenBeforeAndThenForthAgain"},

        {"Brush/Size 1", "BrushMenu.EachSizeItemGivesTheNextStrokeThatTipOfTheCurrentTool"},
        {"Brush/Size 2", "BrushMenu.EachSizeItemGivesTheNextStrokeThatTipOfTheCurrentTool"},
        {"Brush/Size 3", "BrushMenu.EachSizeItemGivesTheNextStrokeThatTipOfTheCurrentTool"},
        {"Brush/Size 4", "BrushMenu.EachSizeItemGivesTheNextStrokeThatTipOfTheCurrentTool"},
        {"Brush/Size 5", "BrushMenu.EachSizeItemGivesTheNextStrokeThatTipOfTheCurrentTool"},
        {"Brush/Reset Tools", "BrushMenu.ResetToolsGivesTheToolsBackTheirPresetsSettingsAndForgetsTheRememberedAdvice"},
        {"Brush/Enable Color Mix|Disable Color Mix", "BrushMenu.ColorMixDecidesWhetherTheWatercolorCarriesThePaintItCrossesAlong"},
        {"Brush/Disable Stroke Pressure|Enable Stroke Pressure", "BrushMenu.StrokePressureDecidesWhetherAPenStrokeWidensAsItPressesHarder"},
        {"Brush/Stylus Preferences...", "BrushMenu.StylusPreferencesOpensItsPanelWhichItsCloseButtonOrTheItemAgainCloses"},

        {"Color/Color Picker", "ColorMenu.ColorPickerShowsThePickerAndTheColourChosenInItColoursTheNextStroke"},
        {"Color/Mix Color Up", "ColorControls.MixColorUpTakesTheNextStrokeTowardsTheMixersTopColour"},
        {"Color/Mix Color Down", "ColorControls.MixColorUpTakesTheNextStrokeTowardsTheMixersTopColour"},
        {"Color/New Palette", "ColorControls.NewPaletteLeavesTwoColoursAndThePaletteCommandsAreOffered"},
        {"Color/Load Palette...", "ColorMenu.LoadPaletteShowsTheFilesColoursAndOneOfThemColoursTheNextStroke"},
        {"Color/Save Palette...", "ColorMenu.SavePaletteWritesTheSwatchesAsAnExchangeFile"},
        {"Color/Reset Palette", "ColorMenu.ResetPaletteSavesTheCurrentOneWhenAskedAndBringsBackTheFactorySwatches"},

        {"View/Zoom In", "ViewMenu.ZoomInAndZoomOutScaleTheDrawingByAQuarterAndBackAboutTheViewsCentre"},
        {"View/Zoom Out", "ViewMenu.ZoomInAndZoomOutScaleTheDrawingByAQuarterAndBackAboutTheViewsCentre"},
        {"View/Zoom to Fit", "ViewMenu.ZoomToFitShowsTheWholeDrawingAndActualSizeShowsItAtItsOwnPixels"},
        {"View/Actual Size", "ViewMenu.ZoomToFitShowsTheWholeDrawingAndActualSizeShowsItAtItsOwnPixels"},
        {"View/Reset Position", "ViewMenu.ResetPositionBringsAPannedDrawingBackToTheCentre"},
        {"View/Zoom to Rectangle", "ViewMenu.ZoomToRectangleFillsTheViewWithTheDraggedRectangle"},
        {"View/Move Mode", "ViewMenu.InMoveModeADragPansTheDrawingAndDrawsNothing"},

        {"Window/Hide palettes|Show palettes", "WindowMenu.HidePalettesTakesEveryPaletteAwayAndShowPalettesBringsEachBack"},
        {"Window/HSL Palette", "Each/WindowMenuPalettes.ItsItemHidesAndShowsItsPaletteWithTheCheckMark/HSLPalette"},
        {"Window/Brush Tips", "Each/WindowMenuPalettes.ItsItemHidesAndShowsItsPaletteWithTheCheckMark/BrushTips"},
        {"Window/Color Palette", "Each/WindowMenuPalettes.ItsItemHidesAndShowsItsPaletteWithTheCheckMark/ColorPalette"},
        {"Window/Color Mixer", "Each/WindowMenuPalettes.ItsItemHidesAndShowsItsPaletteWithTheCheckMark/ColorMixer"},
        {"Window/Layers", "Each/WindowMenuPalettes.ItsItemHidesAndShowsItsPaletteWithTheCheckMark/Layers"},
        {"Window/Reset Palettes", "WindowMenu.ResetPalettesPutsMovedPalettesBackAtTheirPlaces"},

        {"Help/Penolith Help", "HelpMenu.PenolithHelpShowsTheHelpCardsWithTheirPicturesAndTexts"},
        {"Help/Online Help", "ToolScenario.TheOutsidePagesOfTheHelpMenuAreOfferedOnlyWithAnAddress"},
        {"Help/About the Tools", "ToolScenario.TheOutsidePagesOfTheHelpMenuAreOfferedOnlyWithAnAddress"},
        {"Help/Contact Us", "ToolScenario.TheOutsidePagesOfTheHelpMenuAreOfferedOnlyWithAnAddress"},
    };
    // The caller gets a reference to the one table, not a copy. It is built at the first call,
    // which C++ does once even when two threads arrive together, and so it is also ready for code
    // that runs during static initialisation. The rows hold pointers to string literals, which
    // last as long as the program, so a caller may keep a row's address or its path without
    // copying the text. The table is const: a row is added or changed in the list above and
    // nowhere else.
    return table;
}

// Compares just the first eight characters, the length of "pending:" with its colon, so whatever
// area follows makes no difference: "pending: layers" answers true, "LayerMenu.MergeDown..."
// answers false at its first letter. Capitals count, and the marker must open the text, so
// "Pending:" or a leading space would make the row read as the name of a real scenario. A text
// shorter than eight characters is fine, since strncmp stops at its end, but the pointer must not
// be null.
bool MenuTable_IsPending(const MenuTableEntry& entry) { return std::strncmp(entry.scenario, "pending:", 8) == 0; }

} // namespace acceptance
