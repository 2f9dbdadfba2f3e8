// The brush tips palette on screen with the real engine (under xvfb-run):
// the launched program's first document shows the palette with one tip
// per size of the default tool, reached through the tool's selection and
// the document; a click on a tip's widget, delivered by the toolkit,
// selects that size in the brush parameter store, and the engine loads
// and answers that size's preset.
// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/WrapperEngineTest.h"

#include "platform/kit-display/DisplayTest.h"

#include "app/shell-display/NewDocumentSheetAnswer.h"

#include "documents/document/PenolithDocument.h"
#include "panels/tools/PenolithBrushParametersStore.h"
#include "panels/tools/PenolithBrushPickerViewController.h"
#include "shell/PenolithShell.h"
#include "shell/PenolithViewController.h"

#include "PenolithEngine.h"

#include "foundation/UserDefaults.h"
#include "kit/DocumentController.h"
#include "kit/ViewPeer.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const bool shaderCacheDisabled = setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0;

class BrushPickerDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!DisplayTest_Ready())
            return;
        char pattern[] = "/tmp/penolith-brush-picker-display-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
    }
    void TearDown() override
    {
        if (!DisplayTest_Ready())
            return;
        PenolithShell_Shutdown();
        foundation::UserDefaults::UseStandardFile("");
        std::filesystem::remove_all(folder);
    }

    static void Click(QWidget* widget)
    {
        QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
    }

    std::string folder;
};

} // namespace

TEST_F(BrushPickerDisplayTest, AClickOnATipSelectsItsSizeAndTheEngineLoadsItsPreset)
{
    REQUIRE_DISPLAY();
    foundation::Ref<kit::Timer> answer = NewDocumentSheetAnswer_Schedule(1);
    PenolithShell* shell = PenolithShell_Launch();
    ASSERT_NE(shell, nullptr);
    kit::DocumentController* controller = kit::DocumentController::Shared();
    PenolithDocument* document = nullptr;
    PenolithBrushPickerViewController* picker = nullptr;
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] {
        document = foundation::As<PenolithDocument>(controller->CurrentDocument());
        picker = document ? foundation::As<PenolithBrushPickerViewController>(document->brushPickerViewController())
                          : nullptr;
        return picker != nullptr;
    }));
    PenolithBrushParametersStore* store = PenolithBrushParametersStore::shared();
    PenolithEngineWrapper* wrapper = PenolithEngineWrapper::sharedInstance();

    // The default tool's selection reached the palette through the
    // document: pencil, three sizes, the second selected; the engine
    // answered its preset.
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] {
        return picker->tipButtons().size() == 3 && store->brushParametersForTool("pencil", 2) != nullptr;
    }));
    EXPECT_EQ(picker->toolName(), "pencil");
    EXPECT_EQ(picker->currentSelectedButton(), picker->tipButtons()[1].Get());
    kit::Window* palette = picker->GetWindowController()->GetWindow();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] {
        PenolithPaletteBrushTipButton* third = picker->tipButtons()[2].Get();
        return palette->IsVisible() && third->Peer() && third->Peer()->Widget()->isVisible();
    }));
    EXPECT_TRUE(palette->IsFloatingPanel());
    EXPECT_DOUBLE_EQ(palette->Frame().size.width, picker->backgroundBox()->Frame().size.width);

    // The toolkit's click on the third tip.
    Click(picker->tipButtons()[2]->Peer()->Widget());
    EXPECT_EQ(store->currentBrushSizeIndex(), 3u);
    EXPECT_EQ(wrapper->currentToolPath(), "xmls/pencil.03.xml");
    EXPECT_EQ(picker->selectedSize(), 3u);
    ASSERT_EQ(picker->tipButtons().size(), 3u);
    EXPECT_EQ(picker->currentSelectedButton(), picker->tipButtons()[2].Get());
    EXPECT_EQ(picker->tipButtons()[2]->State(), kit::ControlState::On);
    // The engine loads that preset and answers: its parameters are stored.
    EXPECT_TRUE(DisplayTest_ProcessUntil([&] { return store->brushParametersForTool("pencil", 3) != nullptr; }));
}
