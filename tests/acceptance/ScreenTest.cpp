// The document window and its menu bar lie within the screen's available
// area, whatever the screen's size (ctest runs these on a 1280 x 1024 screen
// and again on a 1920 x 1080 one), and the Open panel opens a saved drawing
// (a package) as one document.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/CanvasStrokes.h"

#include <QGuiApplication>
#include <QScreen>

#include <filesystem>
#include <string>

using namespace acceptance;

namespace {

// Set to true once the kit places windows within the screen's available
// area (the window is taller than the screen and starts above it until
// then) and its file panels treat document packages as files.
constexpr bool kitPlacesWindowsOnScreen = true;
constexpr bool kitPanelsOpenPackages = true;

} // namespace

using Screen = AcceptanceTest;

TEST_F(Screen, TheDocumentWindowAndItsMenuBarLieWithinTheScreen)
{
    if (!kitPlacesWindowsOnScreen)
        GTEST_SKIP() << "waits for the kit's window placement (the window is placed above the screen's top)";
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        QRect available;
        QRect bar;
        user.OnProgram([&] {
            available = QGuiApplication::primaryScreen()->availableGeometry();
            bar = user.MenuBarGeometryNow();
        });
        ASSERT_FALSE(bar.isEmpty()) << "the document window shows no menu bar";
        EXPECT_TRUE(available.contains(bar)) << "menu bar " << bar.x() << "," << bar.y() << " " << bar.width() << "x"
                                             << bar.height();
        for (const WindowSeen& window : user.Windows()) {
            if (window.kind != "document")
                continue;
            EXPECT_TRUE(available.contains(window.frame))
                << "window " << window.frame.x() << "," << window.frame.y() << " " << window.frame.width() << "x"
                << window.frame.height() << " on a screen of " << available.width() << "x" << available.height();
        }
    });
}

TEST_F(Screen, TheOpenPanelOpensASavedDrawingAsOneDocument)
{
    if (!kitPanelsOpenPackages)
        GTEST_SKIP() << "waits for the kit's file panels to treat document packages as files";
    const std::string saved = Acceptance_Folder() + "/drawing.pnt";
    Acceptance_Run({}, [&](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        QImage paper = user.SettledCanvasImage();
        QImage drawn = Acceptance_DrawStroke(user, paper, Acceptance_Line(0.3, 0.4, 0.7, 0.4), "the stroke");
        ASSERT_FALSE(drawn.isNull());
        ASSERT_TRUE(user.ChooseMenuItem("File/Save..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(saved)));
        ASSERT_TRUE(user.WaitUntil([&] { return user.DocumentWindowTitleNow() == "drawing.pnt"; }, "the save"));
        ASSERT_TRUE(std::filesystem::is_directory(saved));

        // A fresh document, then the saved drawing through the Open panel.
        ASSERT_TRUE(user.ChooseMenuItem("File/New"));
        ASSERT_TRUE(user.AcceptNewDocumentSheet());
        ASSERT_TRUE(user.WaitForCanvasEqual(paper, "the new document's blank paper"));
        ASSERT_TRUE(user.ChooseMenuItem("File/Open..."));
        ASSERT_TRUE(user.AnswerFilePanel(QString::fromStdString(saved)));
        ASSERT_TRUE(user.WaitUntil([&] { return !user.FilePanelShownNow(); }, "the Open panel to close"));
        ASSERT_TRUE(user.WaitUntil([&] { return user.DocumentWindowTitleNow() == "drawing.pnt"; }, "the opened drawing"));
        EXPECT_TRUE(user.WaitForCanvasEqual(drawn, "the saved drawing on screen"));
    });
}
