// The palette file commands with the panels and the question answered by
// responders, in the run loop's virtual time.
#include "documents/document/PenolithPaletteFileCommands.h"

#include "documents/PenolithPaletteFile.h"

#include "app/documents/PackageTestFolder.h"

#include "kit/Alert.h"
#include "kit/Clock.h"
#include "kit/OpenPanel.h"
#include "kit/RunLoop.h"
#include "kit/SavePanel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using Lines = std::vector<std::string>;
using Colors = std::vector<PaletteColor>;

// A document whose palette and palettes' visibility are plain values, each
// step written into one list.
struct TestDocument {
    // Two colours that match neither the white and black of a new palette nor the three defaults,
    // so each outcome can be told apart.
    Colors colors = {{10, 20, 30}, {40, 50, 60}};
    bool palettesVisible = true;
    Lines steps;

    // The hooks keep a pointer to this object, and the commands go on using them in the run loop
    // after they have returned, so the object has to live until the loop has settled. Two calls
    // give separate sets of hooks over the same state.
    PenolithPaletteFileDocument Hooks()
    {
        PenolithPaletteFileDocument document;
        document.host.displayName = [] { return std::string("Harbour view.pnt"); };
        document.host.arePalettesVisible = [this] { return palettesVisible; };
        document.host.showPalettes = [this](bool show) {
            palettesVisible = show;
            steps.push_back(show ? "show palettes" : "hide palettes");
        };
        document.colors = [this] { return colors; };
        document.setColors = [this](Colors replaced) {
            colors = std::move(replaced);
            steps.push_back("set colors");
        };
        document.notifyColorsCreation = [this] { steps.push_back("notifyColorsCreation"); };
        document.defaultColors = [] { return Colors{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}; };
        return document;
    }
};

// Tests start a command with the document's hooks, then turn the run loop with Settle(), which
// leads it through question, panel and replacement. The responders take the user's part: they
// return answer, savePath and openPaths as the test has set them, and note what they were shown.
// The palette, the step list and the files on disk are compared afterwards.
class PaletteFileCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(100.0);
        // answer is read when the question comes up, not here, so a test may set it later.
        // questions grows with each alert, buttons holds only the last one's titles.
        kit::Alert_SetResponder([this](kit::Alert* alert) {
            questions.push_back(alert->MessageText() + " | " + alert->InformativeText());
            buttons = alert->ButtonTitles();
            return answer;
        });
        kit::SavePanel_SetResponder([this](kit::SavePanel* panel) {
            proposed.push_back(panel->NameFieldStringValue());
            allowed = panel->AllowedFileTypes();
            extensionShown = panel->CanSelectHiddenExtension() && !panel->IsExtensionHidden();
            // An empty path means that the panel was cancelled; an empty openPaths means the same
            // for the open panel.
            return savePath;
        });
        kit::OpenPanel_SetResponder([this](kit::OpenPanel* panel) {
            ++openPanels;
            EXPECT_TRUE(panel->CanChooseFiles());
            EXPECT_FALSE(panel->CanChooseDirectories());
            EXPECT_FALSE(panel->AllowsMultipleSelection());
            return openPaths;
        });
    }
    void TearDown() override
    {
        // The responders point into this fixture, so they are removed before it is destroyed.
        kit::Alert_SetResponder(nullptr);
        kit::SavePanel_SetResponder(nullptr);
        kit::OpenPanel_SetResponder(nullptr);
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
    }
    // One second of virtual time, well past the 0.05 s wait between the answer and the next step;
    // nothing really waits.
    void Settle() { kit::RunLoop_RunFor(1.0); }

    void WriteSwatches(const std::string& path, const Colors& colors)
    {
        std::vector<uint8_t> data = PenolithPaletteFile_Data(colors);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    }

    PackageTestFolder folder;
    TestDocument document;
    // The third button is Continue without saving, so tests that set nothing go straight on to the
    // replacement. The first is Save and the second Cancel.
    long answer = kit::AlertThirdButtonReturn;
    std::string savePath;
    std::vector<std::string> openPaths;
    Lines questions, proposed;
    std::vector<std::string> buttons, allowed;
    bool extensionShown = false;
    int openPanels = 0;
};

} // namespace

TEST_F(PaletteFileCommands, SavingWritesTheSwatchFileWithThePalettesHiddenMeanwhile)
{
    savePath = folder / "Harbour view.ase";
    PenolithPaletteFileCommands_SavePalette(document.Hooks());
    // Checked before the run loop turns: the palettes are hidden by the call itself.
    EXPECT_FALSE(document.palettesVisible);
    Settle();
    // The proposal is the document's display name with .pnt replaced by .ase.
    EXPECT_EQ(proposed, (Lines{"Harbour view.ase"}));
    EXPECT_EQ(allowed, (std::vector<std::string>{"ase", "ASE"}));
    EXPECT_TRUE(extensionShown);
    EXPECT_EQ(PenolithPaletteFile_ReadFile(savePath), document.colors);
    EXPECT_EQ(document.steps, (Lines{"hide palettes", "show palettes"}));
}

TEST_F(PaletteFileCommands, TheQuestionAndItsButtons)
{
    PenolithPaletteFileCommands_NewPalette(document.Hooks());
    Settle();
    EXPECT_EQ(questions, (Lines{"Do you want to save your current palette before loading a new one? | "
                                "Your current palette might be lost if you don't save it."}));
    EXPECT_EQ(buttons, (std::vector<std::string>{"Save", "Cancel", "Continue without saving"}));
}

TEST_F(PaletteFileCommands, NewAndResetReplaceThePaletteAfterContinueWithoutSaving)
{
    PenolithPaletteFileCommands_NewPalette(document.Hooks());
    Settle();
    EXPECT_EQ(document.colors, (Colors{{255, 255, 255}, {0, 0, 0}}));
    // The new colours are in place before the notification, and the palettes come back last, so
    // they show again only with the finished palette.
    EXPECT_EQ(document.steps, (Lines{"hide palettes", "set colors", "notifyColorsCreation", "show palettes"}));

    PenolithPaletteFileCommands_ResetPalette(document.Hooks());
    Settle();
    EXPECT_EQ(document.colors, (Colors{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
}

TEST_F(PaletteFileCommands, CancelLeavesThePaletteAndBringsThePalettesBack)
{
    answer = kit::AlertSecondButtonReturn;
    Colors before = document.colors;
    PenolithPaletteFileCommands_ResetPalette(document.Hooks());
    Settle();
    EXPECT_EQ(document.colors, before);
    EXPECT_EQ(document.steps, (Lines{"hide palettes", "show palettes"}));
}

// The next step waits 0.05 s after the answer, so the sheet is gone first.
TEST_F(PaletteFileCommands, TheNextStepWaitsAfterTheAnswer)
{
    PenolithPaletteFileCommands_NewPalette(document.Hooks());
    // After 0.01 s the question has been answered but nothing more than hiding was done; another
    // 0.06 s makes 0.07, past the wait.
    kit::RunLoop_RunFor(0.01);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(document.steps, (Lines{"hide palettes"}));
    kit::RunLoop_RunFor(0.06);
    EXPECT_EQ(document.colors, (Colors{{255, 255, 255}, {0, 0, 0}}));
}

TEST_F(PaletteFileCommands, SaveFirstWritesTheOldPaletteThenReplacesIt)
{
    answer = kit::AlertFirstButtonReturn;
    savePath = folder / "old.ase";
    Colors before = document.colors;
    PenolithPaletteFileCommands_NewPalette(document.Hooks());
    Settle();
    // The file holds the old colours, which proves that they were saved before the palette was
    // replaced.
    EXPECT_EQ(PenolithPaletteFile_ReadFile(savePath), before);
    EXPECT_EQ(document.colors, (Colors{{255, 255, 255}, {0, 0, 0}}));
}

// "Save" whose write fails (the chosen place cannot be written) saves
// nothing: the old swatch file stays, the palette is not replaced, and the
// failure is shown.
TEST_F(PaletteFileCommands, ASaveThatFailsAbandonsTheReplacementAndKeepsTheOldFile)
{
    answer = kit::AlertFirstButtonReturn;
    std::string old = folder / "old.ase";
    WriteSwatches(old, Colors{{9, 9, 9}});
    // old.ase is a file, not a folder, so nothing can be created below it and the write fails
    // whatever rights the test runs with.
    savePath = old + "/cannot-be-a-folder.ase";
    Colors before = document.colors;
    PenolithPaletteFileCommands_ResetPalette(document.Hooks());
    Settle();
    EXPECT_EQ(document.colors, before);
    EXPECT_EQ(PenolithPaletteFile_ReadFile(old), (Colors{{9, 9, 9}}));
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1].rfind("The palette could not be saved.", 0), 0u) << questions[1];
    EXPECT_TRUE(document.palettesVisible);
}

TEST_F(PaletteFileCommands, CancellingTheSavePanelReachedThroughSaveAbandonsTheCommand)
{
    answer = kit::AlertFirstButtonReturn;
    savePath = "";
    Colors before = document.colors;
    PenolithPaletteFileCommands_LoadPalette(document.Hooks());
    Settle();
    EXPECT_EQ(proposed.size(), 1u);
    // The open panel comes after the save, so a cancelled save panel has to end the command before
    // it.
    EXPECT_EQ(openPanels, 0);
    EXPECT_EQ(document.colors, before);
    EXPECT_TRUE(document.palettesVisible);
}

TEST_F(PaletteFileCommands, LoadingTakesTheColoursOfTheChosenFile)
{
    WriteSwatches(folder / "sea.ase", {{0, 0, 128}, {0, 128, 255}});
    openPaths = {folder / "sea.ase"};
    PenolithPaletteFileCommands_LoadPalette(document.Hooks());
    Settle();
    EXPECT_EQ(openPanels, 1);
    EXPECT_EQ(document.colors, (Colors{{0, 0, 128}, {0, 128, 255}}));
    EXPECT_EQ(document.steps, (Lines{"hide palettes", "set colors", "notifyColorsCreation", "show palettes"}));
}

TEST_F(PaletteFileCommands, AFileThatIsNoSwatchFileEmptiesThePalette)
{
    std::ofstream(folder / "bad.ase") << "no swatches here";
    openPaths = {folder / "bad.ase"};
    PenolithPaletteFileCommands_LoadPalette(document.Hooks());
    Settle();
    // A file without swatches reads as an empty list, and that list replaces the palette like any
    // other.
    EXPECT_TRUE(document.colors.empty());
}

TEST_F(PaletteFileCommands, CancellingTheOpenPanelLeavesThePaletteAndShowsThePalettes)
{
    Colors before = document.colors;
    PenolithPaletteFileCommands_LoadPalette(document.Hooks());
    Settle();
    EXPECT_EQ(openPanels, 1);
    EXPECT_EQ(document.colors, before);
    EXPECT_EQ(document.steps, (Lines{"hide palettes", "show palettes"}));
}

TEST_F(PaletteFileCommands, PalettesHiddenBeforehandStayHidden)
{
    document.palettesVisible = false;
    savePath = folder / "p.ase";
    // The commands start one after another with no turn of the run loop between them, and none of
    // them may bring back palettes that were hidden when it started.
    PenolithPaletteFileCommands_SavePalette(document.Hooks());
    PenolithPaletteFileCommands_NewPalette(document.Hooks());
    answer = kit::AlertSecondButtonReturn;
    PenolithPaletteFileCommands_ResetPalette(document.Hooks());
    Settle();
    EXPECT_FALSE(document.palettesVisible);
    // The list also catches palettes shown for a moment and hidden again, which the final flag
    // would miss.
    for (const std::string& step : document.steps)
        EXPECT_NE(step, "show palettes");
}
