// The pastel brush editor over the real engine (under xvfb-run): the
// document window's controller has loaded its default tool's preset; the
// editor, told of that controller, makes the brush much smaller and fainter.
// The values reach the engine's brush (its width answers the new size),
// are stored for the tool and size and mirrored in the window's brush
// settings, and a stroke drawn afterwards lays far less ink than the same
// stroke before.
// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/DocumentWindowDisplayTest.h"

#include "panels/tools/PenolithBrushPastelEditorViewController.h"
#include "shell/PenolithViewController.h"

#include "PenolithEngine.h"

#include "support/RecordingHandler.h"

#include "foundation/Array.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Data.h"
#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"
#include "kit/Storyboard.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOpenGLWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

class PastelEditorDisplayTest : public DocumentWindowDisplayTest {
protected:
    PastelEditorDisplayTest() : DocumentWindowDisplayTest("pastel-editor-display-defaults.plist") {}

    void SetUp() override
    {
        DocumentWindowDisplayTest::SetUp();
        if (!canvas || HasFatalFailure())
            return;
        PenolithBrushPastelEditorViewController::registerStoryboard();
        editorWindowController = kit::Storyboard_InstantiateWindowController("PenolithBrushPickerWindowController",
                                                                             "Brush Pastel Editor Window Controller");
        ASSERT_TRUE(editorWindowController);
        editor = foundation::As<PenolithBrushPastelEditorViewController>(editorWindowController->ContentViewController());
        ASSERT_TRUE(editor);
        PenolithViewController* current = controller.Get();
        PenolithBrushPastelEditorViewController::setCurrentViewControllerProvider([current] { return current; });
    }

    void TearDown() override
    {
        PenolithBrushPastelEditorViewController::setCurrentViewControllerProvider({});
        if (editorWindowController && editorWindowController->GetWindow())
            editorWindowController->GetWindow()->OrderOut();
        editorWindowController = nullptr;
        kit::Storyboard::Unregister("PenolithBrushPickerWindowController", "Brush Pastel Editor Window Controller");
        DocumentWindowDisplayTest::TearDown();
    }

    // The current layer's coverage, summed (0 .. 255 per pixel).
    long long CurrentLayerInk()
    {
        const std::vector<uint8_t> bytes = ReadCurrentLayer();
        long long ink = 0;
        for (size_t index = 3; index < bytes.size(); index += 4)
            ink += bytes[index];
        return ink;
    }

    // A mouse stroke across the drawing, `offset` backing pixels from the
    // middle of the drawing's height, committed.
    void Stroke(double offset)
    {
        const kit::Rect frame = canvas->currentFrame();
        const double scale = canvas->BackingScaleFactor();
        const double y = (frame.origin.y + frame.size.height / 2 + offset) / scale;
        const double left = (frame.origin.x + 20) / scale;
        const double right = (frame.origin.x + frame.size.width - 20) / scale;
        Mouse(QEvent::MouseButtonPress, left, y, Qt::LeftButton);
        for (double x = left; x <= right; x += 4) {
            Mouse(QEvent::MouseMove, x, y, Qt::LeftButton);
            canvas->performDrawRect();
        }
        Mouse(QEvent::MouseButtonRelease, right, y, Qt::NoButton);
        for (int frame = 0; frame < 4; ++frame)
            canvas->performDrawRect();
    }

    Ref<kit::WindowController> editorWindowController;
    PenolithBrushPastelEditorViewController* editor = nullptr;
};

TEST_F(PastelEditorDisplayTest, ASmallerFainterBrushFromTheEditorPaintsLessInk)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    ASSERT_TRUE(editor);
    const float widthBefore = PEGetBrushWidth();
    ASSERT_GT(widthBefore, 0.0f);

    Stroke(-30);
    const long long firstInk = CurrentLayerInk();
    ASSERT_GT(firstInk, 0);

    // The editor's load, as the picker does it, then a much smaller and
    // fainter brush.
    editor->applyBrushParameters(store->brushParametersForTool("pencil", 2).Get());
    editor->setSize(2);
    editor->setOpacity(15);
    EXPECT_LT(PEGetBrushWidth(), widthBefore);
    EXPECT_EQ(editor->sizeString(), PenolithBrushPastelEditorViewController::pixelText(static_cast<int>(PEGetBrushWidth())));
    PenolithBrushParameterValues stored =
        PenolithBrushParametersStore::valuesOf(store->brushParametersForTool("pencil", 2).Get());
    EXPECT_NEAR(stored.relativeSize, 0.02, 1e-6);
    EXPECT_NEAR(stored.opacity, 0.15, 1e-6);
    EXPECT_NEAR(controller->brushSize(), 0.02, 1e-6);
    EXPECT_NEAR(controller->brushOpacity(), 0.15, 1e-6);

    Stroke(30);
    const long long secondInk = CurrentLayerInk() - firstInk;
    EXPECT_GT(secondInk, 0);
    EXPECT_LT(secondInk * 2, firstInk);
}

} // namespace
