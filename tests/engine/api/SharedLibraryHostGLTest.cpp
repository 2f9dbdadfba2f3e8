// A host driving the real libPenolithEngine.so through nothing but the
// public functions: it loads the library, creates and sizes the surface,
// draws frames of an empty document onto its framebuffer, queues a layer
// request and receives the undo report by method name.
#include "api/PenolithEngine.h"

#include "support/GLTestContext.h"
#include "support/GLTestView.h"
#include "support/RecordingHandler.h"

#include "foundation/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace {

// The engine is loaded at run time as a shared library and driven by symbol name, which tests the
// exported functions themselves. The library is looked for in the lib folder beside the folder of
// the running test program, SetUp binds the functions, and the test then goes through surface
// set-up, a layer request and one frame. The request takes effect when the frame is drawn, so
// layer count, undo report and pixels are checked after it.
std::string LibraryPath()
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    // readlink writes no terminator, so the string is built from the returned length.
    std::string executable(path, static_cast<size_t>(length));
    std::string folder = executable.substr(0, executable.rfind('/'));
    // Two path parts are cut off: /build/bin/tests gives /build/bin, then /build, and so
    // /build/lib/libPenolithEngine.so.
    return folder.substr(0, folder.rfind('/')) + "/lib/libPenolithEngine.so";
}

// The public functions this host uses, bound from the loaded library.
struct EngineLibrary {
    void* handle = nullptr;
    // The types come from the public header, so a changed signature carries over, and decltype
    // alone does not make the test link against the function.
    decltype(&PEOnSurfaceCreated) onSurfaceCreated = nullptr;
    decltype(&PEOnSurfaceChanged) onSurfaceChanged = nullptr;
    decltype(&PESetScreenSize) setScreenSize = nullptr;
    decltype(&PESetDrawingFrame) setDrawingFrame = nullptr;
    decltype(&PESetBackgroundColor) setBackgroundColor = nullptr;
    decltype(&PEOnDrawFrame) onDrawFrame = nullptr;
    decltype(&PESetUndoStackHandler) setUndoStackHandler = nullptr;
    decltype(&PEAddLayerWH) addLayerWH = nullptr;
    decltype(&PEGetLayerCount) getLayerCount = nullptr;

    template <class F>
    bool Bind(F* function, const char* name)
    {
        *function = reinterpret_cast<F>(dlsym(handle, name));
        return *function != nullptr;
    }

    bool Load()
    {
        // RTLD_NOW makes an unresolved function fail here instead of at its first call.
        handle = dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        // The handle is tested first because dlsym with a null handle may search the whole program
        // instead of this library.
        return handle && Bind(&onSurfaceCreated, "PEOnSurfaceCreated") &&
               Bind(&onSurfaceChanged, "PEOnSurfaceChanged") && Bind(&setScreenSize, "PESetScreenSize") &&
               Bind(&setDrawingFrame, "PESetDrawingFrame") && Bind(&setBackgroundColor, "PESetBackgroundColor") &&
               Bind(&onDrawFrame, "PEOnDrawFrame") && Bind(&setUndoStackHandler, "PESetUndoStackHandler") &&
               Bind(&addLayerWH, "PEAddLayerWH") && Bind(&getLayerCount, "PEGetLayerCount");
    }
};

class SharedLibraryHost : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so it has to be asked for
        // here.
        if (HasFatalFailure())
            return;
        // The library finds its shaders on its own, in the resources folder.
        ASSERT_TRUE(engine.Load()) << dlerror();
    }
    void TearDown() override
    {
        if (engine.handle) {
            // The handler goes first, so the surface creation that follows cannot report to it.
            engine.setUndoStackHandler(nullptr);
            engine.onSurfaceCreated();
        }
        glUseProgram(0);
        GLTest::TearDown();
    }

    foundation::AutoreleasePool pool;
    EngineLibrary engine;
};

TEST_F(SharedLibraryHost, CreatesTheSurfaceDrawsFramesAndHearsItsLayerRequest)
{
    GLTestView view(64, 48);
    view.Bind();
    engine.onSurfaceCreated();
    engine.onSurfaceChanged(64, 48, 1.0f, 1.0f);
    engine.setScreenSize(64, 48, 1.0f, 1.0f);
    // The frame covers x 16 to 48 and y 12 to 36 of the 64 x 48 view.
    engine.setDrawingFrame(16, 12, 32, 24);
    engine.setBackgroundColor(0.0f, 0.0f, 1.0f);
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    engine.setUndoStackHandler(handler.Get());
    EXPECT_EQ(engine.getLayerCount(), 2);

    // Zero width and height stand for the surface's own size, hence 64#48 in the report below.
    engine.addLayerWH(0, 0, true);
    view.Bind();
    engine.onDrawFrame();

    EXPECT_EQ(engine.getLayerCount(), 3);
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"onUndoStackStackEvent text(addLayer#64#48)"}));
    // (2, 2) lies outside the drawing frame and shows the blue background; (30, 20) lies inside
    // and shows the white document.
    EXPECT_EQ(view.Pixel(2, 2), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(view.Pixel(30, 20), (RGBA8{255, 255, 255, 255}));
}

} // namespace
