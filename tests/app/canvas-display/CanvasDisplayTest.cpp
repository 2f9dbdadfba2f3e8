// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/WrapperEngineTest.h"

#include "app/canvas-display/CanvasDisplayTest.h"

#include "PenolithEngine.h"

#include "support/RecordingHandler.h"

#include "foundation/Array.h"
#include "foundation/Data.h"
#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <cstdio>
#include <cstdlib>

namespace {

// Mesa's shader disk cache off for this program, before any GL context
// exists: a test must not depend on what earlier runs left in the user's
// cache, and the cache's writer thread, still busy when the program exits,
// makes LeakSanitizer's thread tracer crash.
const bool shaderCacheDisabled = setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0;

} // namespace

// Runs before each test body. The delegate and drawing size are set before the window comes to the
// front, so both are in place while the wait at the end lets the canvas become ready.
void CanvasDisplayTest::SetUp()
{
    // Without a display nothing is built, and the null `canvas` left behind is what TearDown
    // checks for.
    if (!DisplayTest_Ready())
        return;
    defaultsPath = foundation::TemporaryDirectory() + "/canvas-display-defaults.plist";
    // A file left by an interrupted run would otherwise bring its settings into this test.
    std::remove(defaultsPath.c_str());
    foundation::UserDefaults::UseStandardFile(defaultsPath);
    window = foundation::MakeRef<kit::Window>(kit::RectMake(200, 200, windowSize.width, windowSize.height),
                                              kit::WindowStyleTitled | kit::WindowStyleResizable);
    if (useSharedCanvas) {
        // Asked not to create, the call must answer null: a shared canvas still alive from an
        // earlier test would carry its state into this one.
        ASSERT_EQ(PenolithView::currentViewAfterCreate(false, false), nullptr);
        canvas = foundation::Ref<PenolithView>::Adopt(PenolithView::currentViewAfterCreate(true, false));
        ASSERT_TRUE(canvas);
        canvas->SetFrame(kit::RectMake(0, 0, windowSize.width, windowSize.height));
    } else {
        canvas = PenolithView::make(kit::RectMake(0, 0, windowSize.width, windowSize.height));
    }
    canvas->SetAutoresizingMask(kit::ViewWidthSizable | kit::ViewHeightSizable);
    canvas->setDelegate(&delegate);
    canvas->setConfiguredDrawableSize(drawingSize);
    window->ContentView()->AddSubview(canvas.Get());
    window->MakeKeyAndOrderFront();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return canvas->isReady() && canvas->Context(); }))
        << "the canvas did not become ready";
}

// The wrapper goes first because it was given a bare pointer to the adapter, which in turn was
// given one to the canvas.
void CanvasDisplayTest::TearDown()
{
    wrapper.Reset();
    if (!canvas) {
        adapter.reset();
        return;
    }
    // The engine frees this document's GL objects in the canvas's context.
    canvas->reset();
    // The delegate is a member of the fixture, so the canvas must not keep pointing at it.
    canvas->setDelegate(nullptr);
    window->OrderOut();
    canvas->RemoveFromSuperview();
    canvas = nullptr;
    window = nullptr;
    foundation::UserDefaults::UseStandardFile("");
    std::remove(defaultsPath.c_str());
    adapter.reset();
}

void CanvasDisplayTest::Mouse(QEvent::Type type, double x, double y, Qt::MouseButtons buttons)
{
    QPointF local(x, y);
    QMouseEvent event(type, local, Widget()->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack and its effects can
    // be checked straight after.
    QCoreApplication::sendEvent(Widget(), &event);
}

CanvasLayerPixels CanvasDisplayTest::ReadCurrentLayer()
{
    CanvasLayerPixels pixels;
    // The width is the row stride for At(): in a drawing 256 wide, pixel (3, 2) starts at byte (2
    // * 256 + 3) * 4 = 2060.
    pixels.width = static_cast<int>(drawingSize.width);
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    handler->onCall = [&](const std::string& method, foundation::Array* arguments) {
        auto* data = arguments ? foundation::As<foundation::Data>(arguments->ObjectAtIndex(1)) : nullptr;
        if (method == "onLayerRawDataReady" && data)
            pixels.bytes.assign(data->Bytes(), data->Bytes() + data->Length());
    };
    const int width = pixels.width;
    const int height = static_cast<int>(drawingSize.height);
    canvas->PerformWithContext(
        [&] { PEGetLayerCurrentRawData(PEGetLayerIndex(), handler.Get(), width, height, false); });
    // The answer arrives during this frame, while `pixels`, which the handler captures by
    // reference, is still in scope. If no data comes, `bytes` stays empty.
    canvas->performDrawRect();
    return pixels;
}

void CanvasDisplayTest::SetUpWrapper()
{
    adapter = std::make_unique<PenolithViewWrapperCanvas>(canvas.Get());
    wrapper = PenolithEngineWrapper::make();
    // The layer count comes from the engine, so the canvas must be ready before this is called.
    wrapper->configureNumberOfLayers(static_cast<uint64_t>(PEGetLayerCount()));
    wrapper->setViewToRefresh(adapter.get());
    wrapper->setReady(true);
    wrapper->setCurrentLayerIndex(1);
}

// Call this before TearDown, which releases both the wrapper and the canvas used here.
void CanvasDisplayTest::TearDownWrapper()
{
    if (!wrapper)
        return;
    WrapperEngineTest_LetEngineGo(*canvas, *wrapper);
}
