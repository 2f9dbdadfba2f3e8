// A host that re-creates the surface from inside a callback the engine
// makes while it is still drawing (the brush's dab positions) would free
// the brush and layers the engine goes on using: the engine refuses that
// surface creation with a log line and goes on.
#include "StrokeTestSupport.h"

#include "api/HostHandlers.h"
#include "renderer/Layers.h"

#include "support/LogCapture.h"
#include "support/RecordingHandler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace stroke_test;

const float Green[3] = {0.0f, 1.0f, 0.0f};

class SurfaceDuringCallback : public StrokeTest {
protected:
    void TearDown() override
    {
        PESetBrushHandler(nullptr);
        StrokeTest::TearDown();
    }
};

TEST_F(SurfaceDuringCallback, ANewSurfaceFromInsideADabCallbackIsRefused)
{
    InstallBrush(6.0f, Green);
    Layer* paper = Layers_Get(0);
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    int dabs = 0;
    handler->onCall = [&](const std::string& method, foundation::Array*) {
        if (method != "onRenderAtPoint")
            return;
        ++dabs;
        PEOnSurfaceCreated();
        PEOnSurfaceChanged(ViewWidth, ViewHeight, 1.0f, 1.0f);
    };
    PESetBrushHandler(handler.Get());
    LogCapture log;
    PEOnTouchBegan(10, 20, 1000);
    Frame();
    PEOnTouchMoved(50, 20, 1016);
    Frame();
    PEOnTouchEnded(50, 20, 1032);
    Frame();
    ASSERT_GT(dabs, 0);
    EXPECT_EQ(Layers_Get(0), paper); // the document was kept
    EXPECT_GT(AlphaAt(PaintPixels(), ViewWidth, 30, 20), 0);
    EXPECT_EQ(log.Count("OnSurfaceCreated: refused inside a host callback the engine is drawing for\n"), dabs);
    // Outside the callback the surface is re-created as asked.
    PESetBrushHandler(nullptr);
    PEOnSurfaceCreated();
    EXPECT_EQ(PEGetLayerCount(), 0);
    PEOnSurfaceChanged(ViewWidth, ViewHeight, 1.0f, 1.0f);
}

} // namespace
