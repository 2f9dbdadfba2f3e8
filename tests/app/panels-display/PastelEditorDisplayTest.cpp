// The pastel brush editor over the real engine (under xvfb-run): the
// document window's controller has loaded its default tool's preset; the
// editor, told of that controller, makes the brush much smaller and fainter.
// The values reach the engine's brush (its width answers the new size),
// are stored for the tool and size and mirrored in the window's brush
// settings, and a stroke drawn afterwards lays far less ink than the same
// stroke before.
// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/WrapperEngineTest.h"

#include "platform/kit-display/DisplayTest.h"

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

// Mesa's shader disk cache off, before any GL context exists (see the
// canvas display tests).
const bool shaderCacheDisabled = setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0;

constexpr int DrawingWidth = 256;
constexpr int DrawingHeight = 128;

class PastelEditorDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!DisplayTest_Ready())
            return;
        defaultsPath = foundation::TemporaryDirectory() + "/pastel-editor-display-defaults.plist";
        std::remove(defaultsPath.c_str());
        foundation::UserDefaults::UseStandardFile(defaultsPath);
        ASSERT_EQ(PenolithView::currentViewAfterCreate(false, false), nullptr);

        wrapper = foundation::RetainRef(PenolithEngineWrapper::sharedInstance());
        store = PenolithBrushParametersStore::make();
        PenolithViewControllerHooks hooks;
        hooks.isNewDocument = [] { return true; };
        hooks.documentUserSelectedSize = [] { return kit::SizeMake(DrawingWidth, DrawingHeight); };
        hooks.documentUserSelectedPaperName = [] { return std::optional<std::string>("Plain"); };
        PenolithViewControllerParts parts;
        parts.store = store.Get();
        controller = PenolithViewController::make(hooks, parts);
        ASSERT_TRUE(controller);
        window = foundation::MakeRef<kit::Window>(kit::RectMake(100, 100, 480, 320),
                                                  kit::WindowStyleTitled | kit::WindowStyleResizable);
        windowController = foundation::MakeRef<kit::WindowController>(window.Get());
        windowController->SetContentViewController(controller.Get());
        canvas = Ref<PenolithView>::Adopt(PenolithView::currentViewAfterCreate(false, false));
        ASSERT_TRUE(canvas);
        window->MakeKeyAndOrderFront();
        DisplayTest_ProcessUntil([&] { return canvas->isReady() && canvas->Context() && presetStored(); });
        DisplayTest_ProcessUntil([&] { return !PEFlushAllEvents(); });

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
        if (!canvas)
            return;
        canvas->PerformWithContext([] { PEInitUndoManager(); });
        canvas->performDrawRect();
        PESetUndoStackHandler(nullptr);
        wrapper->setViewToRefresh(nullptr);
        EXPECT_TRUE(WrapperEngineTest_WaitForUndoWriter());
        canvas->reset();
        window->OrderOut();
        windowController = nullptr;
        window = nullptr;
        controller = nullptr;
        canvas->RemoveFromSuperview();
        canvas = nullptr;
        wrapper = nullptr;
        foundation::UserDefaults::UseStandardFile("");
        std::remove(defaultsPath.c_str());
    }

    bool presetStored() const { return store->brushParametersForTool("pencil", 2) != nullptr; }

    QOpenGLWidget* Widget() const { return static_cast<QOpenGLWidget*>(canvas->Peer()->Widget()); }

    // The current layer's coverage, summed (0 .. 255 per pixel).
    long long CurrentLayerInk()
    {
        std::vector<uint8_t> bytes;
        Ref<RecordingHandler> handler = RecordingHandler::Make();
        handler->onCall = [&](const std::string& method, foundation::Array* arguments) {
            auto* data = arguments ? foundation::As<foundation::Data>(arguments->ObjectAtIndex(1)) : nullptr;
            if (method == "onLayerRawDataReady" && data)
                bytes.assign(data->Bytes(), data->Bytes() + data->Length());
        };
        canvas->PerformWithContext(
            [&] { PEGetLayerCurrentRawData(PEGetLayerIndex(), handler.Get(), DrawingWidth, DrawingHeight, false); });
        canvas->performDrawRect();
        long long ink = 0;
        for (size_t index = 3; index < bytes.size(); index += 4)
            ink += bytes[index];
        return ink;
    }

    void Mouse(QEvent::Type type, double x, double y, Qt::MouseButtons buttons)
    {
        QPointF local(x, y);
        QMouseEvent event(type, local, Widget()->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(Widget(), &event);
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

    foundation::AutoreleasePool pool;
    std::string defaultsPath;
    Ref<PenolithEngineWrapper> wrapper;
    Ref<PenolithBrushParametersStore> store;
    Ref<PenolithViewController> controller;
    Ref<kit::Window> window;
    Ref<kit::WindowController> windowController;
    Ref<PenolithView> canvas;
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
