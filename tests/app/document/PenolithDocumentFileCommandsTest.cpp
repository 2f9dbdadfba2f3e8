// The export and palette commands over a real document: its sheet window,
// palettes and palette colours as the commands see them.
#include "documents/document/PenolithDocumentFileCommands.h"

#include "PenolithDocumentTestSupport.h"

#include "documents/PenolithPaletteFile.h"

#include <gtest/gtest.h>

TEST_F(PenolithDocumentTest, TheNewPaletteCommandReplacesTheDocumentsColoursAndBringsThePalettesBack)
{
    foundation::Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->showPalettes(true);
    document->setColors(PenolithPaletteFile_ArrayFromColors({{1, 2, 3}}).Get());
    // Set from inside the alert's responder, the only moment when the question is open; checking
    // after the command would see the palettes already back.
    bool palettesHiddenDuringQuestion = false;
    kit::Alert_SetResponder([&](kit::Alert*) {
        palettesHiddenDuringQuestion = !Visible(document.Get(), PenolithDocumentPalette::ColorPalette);
        // The third button is the answer that replaces {1, 2, 3} with white and black.
        return kit::AlertThirdButtonReturn;
    });
    PenolithPaletteFileCommands_NewPalette(PenolithDocumentFileCommands_PaletteDocument(document.Get()));
    // The run loop has to turn before the outcome is checked, as the command does not finish
    // within the call.
    kit::RunLoop_RunFor(0.2);
    EXPECT_TRUE(palettesHiddenDuringQuestion);
    EXPECT_EQ(PenolithPaletteFile_ColorsFromArray(document->colors()),
              (std::vector<PaletteColor>{{255, 255, 255}, {0, 0, 0}}));
    EXPECT_TRUE(Visible(document.Get(), PenolithDocumentPalette::ColorPalette));
}

TEST_F(PenolithDocumentTest, AnExportWithoutACanvasWritesNothingAndBringsThePalettesBack)
{
    foundation::Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->showPalettes(true);
    std::string path = folder + "/out.png";
    std::vector<std::string> proposed;
    // The responder accepts with a real path, so the file's absence comes from the missing canvas
    // and not from a cancelled panel.
    kit::SavePanel_SetResponder([&](kit::SavePanel* panel) {
        proposed.push_back(panel->NameFieldStringValue());
        return path;
    });
    PenolithExportCommands_ExportToPNG(PenolithDocumentFileCommands_ExportDocument(document.Get()));
    RunPending();
    EXPECT_EQ(proposed, (std::vector<std::string>{"Untitled.png"}));
    EXPECT_FALSE(std::filesystem::exists(path));
    // The palettes must return after a failed export too.
    EXPECT_TRUE(Visible(document.Get(), PenolithDocumentPalette::ColorPalette));
}
