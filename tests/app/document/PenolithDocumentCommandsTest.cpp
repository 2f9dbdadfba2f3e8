// The document's menu commands reach it through the responder chain while
// its window is key, as the menu sends them (no target), and run the
// command behind them.
#include "PenolithDocumentTestSupport.h"

#include "documents/PenolithPaletteFile.h"

#include "kit/Application.h"

#include <gtest/gtest.h>

namespace {

// Action names as the menu sends them. The trailing colon is part of the name, and a command
// missing here is not checked by the test below.
const char* const DocumentCommands[] = {
    "savePalette:", "loadPalette:", "resetPalette:", "newPalette:", "exportToJPG:",
    "exportToPNG:", "exportToPSD:", "exportLayers:", "eraseLayer:",
};

} // namespace

// The target is looked up with no explicit receiver, so the answer depends on the key window
// alone: null before a window is key, the document while one is, and null again once both are
// ordered out.
TEST_F(PenolithDocumentTest, EveryDocumentCommandFindsTheDocumentWhileItsWindowIsKey)
{
    foundation::Ref<PenolithDocument> document = MakeDocumentWithWindows();
    kit::Window* window = document->mainWindowController()->GetWindow();
    for (const char* command : DocumentCommands)
        EXPECT_EQ(kit::Application_TargetForAction(command, nullptr, nullptr), nullptr) << command << " before key";
    window->MakeKeyAndOrderFront();
    for (const char* command : DocumentCommands)
        EXPECT_EQ(kit::Application_TargetForAction(command, nullptr, nullptr), document.Get()) << command;
    // A floating palette is one of the document's windows too.
    kit::Window* palette = document->colorPaletteWindowController()->GetWindow();
    // Making the palette key takes that state from the main window, so the lookup now has to reach
    // the document from the palette.
    palette->MakeKeyAndOrderFront();
    EXPECT_EQ(kit::Application_TargetForAction("exportToPNG:", nullptr, nullptr), document.Get());
    palette->OrderOut();
    window->OrderOut();
    EXPECT_EQ(kit::Application_TargetForAction("newPalette:", nullptr, nullptr), nullptr);
}

TEST_F(PenolithDocumentTest, TheNewPaletteCommandSentThroughTheChainReplacesTheDocumentsColours)
{
    foundation::Ref<PenolithDocument> document = MakeDocumentWithWindows();
    // Starts from a colour that is not in the default palette, so that the replacement can be
    // seen.
    document->setColors(PenolithPaletteFile_ArrayFromColors({{1, 2, 3}}).Get());
    document->mainWindowController()->GetWindow()->MakeKeyAndOrderFront();
    std::vector<std::string> questions;
    kit::Alert_SetResponder([&](kit::Alert* alert) {
        questions.push_back(alert->MessageText());
        // With the third button's answer the command goes on to replace the colours.
        return kit::AlertThirdButtonReturn;
    });
    ASSERT_TRUE(kit::Application_SendAction("newPalette:", nullptr, nullptr));
    // The command finishes on later turns of the run loop, so the results are read only after it
    // has run.
    kit::RunLoop_RunFor(0.2);
    EXPECT_EQ(questions, (std::vector<std::string>{"Do you want to save your current palette before loading a new one?"}));
    EXPECT_EQ(PenolithPaletteFile_ColorsFromArray(document->colors()),
              (std::vector<PaletteColor>{{255, 255, 255}, {0, 0, 0}}));
}

TEST_F(PenolithDocumentTest, TheExportToPSDCommandSentThroughTheChainRunsItsSavePanel)
{
    foundation::Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->mainWindowController()->GetWindow()->MakeKeyAndOrderFront();
    std::vector<std::string> proposed;
    kit::SavePanel_SetResponder([&](kit::SavePanel* panel) {
        proposed.push_back(panel->NameFieldStringValue());
        // An empty path stands for a cancelled panel: the test needs the proposed name, not an
        // exported file.
        return std::string();
    });
    ASSERT_TRUE(kit::Application_SendAction("exportToPSD:", nullptr, nullptr));
    RunPending();
    EXPECT_EQ(proposed, (std::vector<std::string>{"Untitled.psd"}));
}
