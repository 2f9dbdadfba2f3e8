#include "app/canvas-display/CanvasDisplayTest.h"

#include "foundation/StandardDirectories.h"
#include "foundation/UserDefaults.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Mesa's shader disk cache off for this program, before any GL context
// exists: a test must not depend on what earlier runs left in the user's
// cache, and the cache's writer thread, still busy when the program exits,
// makes LeakSanitizer's thread tracer crash.
const bool shaderCacheDisabled = setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0;

} // namespace

void CanvasDisplayTest::SetUp()
{
    if (!DisplayTest_Ready())
        return;
    defaultsPath = foundation::TemporaryDirectory() + "/canvas-display-defaults.plist";
    std::remove(defaultsPath.c_str());
    foundation::UserDefaults::UseStandardFile(defaultsPath);
    window = foundation::MakeRef<kit::Window>(kit::RectMake(200, 200, windowSize.width, windowSize.height),
                                              kit::WindowStyleTitled | kit::WindowStyleResizable);
    canvas = PenolithView::make(kit::RectMake(0, 0, windowSize.width, windowSize.height));
    canvas->SetAutoresizingMask(kit::ViewWidthSizable | kit::ViewHeightSizable);
    canvas->setDelegate(&delegate);
    canvas->setConfiguredDrawableSize(drawingSize);
    window->ContentView()->AddSubview(canvas.Get());
    window->MakeKeyAndOrderFront();
    DisplayTest_ProcessUntil([&] { return canvas->isReady() && canvas->Context(); });
}

void CanvasDisplayTest::TearDown()
{
    if (!canvas)
        return;
    // The engine frees this document's GL objects in the canvas's context.
    canvas->reset();
    canvas->setDelegate(nullptr);
    window->OrderOut();
    canvas->RemoveFromSuperview();
    canvas = nullptr;
    window = nullptr;
    foundation::UserDefaults::UseStandardFile("");
    std::remove(defaultsPath.c_str());
}
