// The fill tool's gradient on screen with the real engine (under xvfb-run):
// mouse drags on the canvas, with the gradient mode on, reach the draw
// handler's gradient tool, whose preview and final pixels the engine lays on
// its render layer and commits into the current layer at the release. The
// layer read back holds the colour ramp along the drag: full at the release
// point, none at the press point, and the same across the drag's axis.
// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/WrapperEngineTest.h"

#include "app/canvas-display/CanvasDisplayTest.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithGradientTool.h"
#include "canvas/PenolithViewEventHandlerDraw.h"

#include "PenolithEngine.h"

#include "kit/Clock.h"
#include "kit/Event.h"
#include "kit/RunLoop.h"

#include <gtest/gtest.h>

#include <string>

using foundation::Ref;

namespace {

using namespace CentredDrawing;

class GradientDisplayTest : public CanvasDisplayTest {
protected:
    GradientDisplayTest()
        : CanvasDisplayTest(kit::SizeMake(WindowWidth, WindowHeight), kit::SizeMake(DrawingWidth, DrawingHeight))
    {
    }

    void SetUp() override
    {
        CanvasDisplayTest::SetUp();
        if (!canvas || !canvas->isReady())
            return;
        SetUpWrapper();
        // The colour mixer's and the pattern picker's choice: an opaque red
        // linear gradient.
        wrapper->setGradientActive(true);
        wrapper->setGradientIndex(0);
        wrapper->setGradientColor(kit::Color_MakeSRGB(1, 0, 0));
        wrapper->setFillingOpacity(1.0);
        wrapper->setFillingScale(1.0);
        PenolithDrawHandlerServices services;
        PenolithGradientTool_InstallServices(&services, wrapper.Get());
        PenolithViewEventHandlerDraw::setServices(services);
        PenolithViewEnvironment environment;
        environment.currentToolName = [] { return std::string("fill"); };
        PenolithView::setEnvironment(environment);
        canvas->setMode(PenolithViewModeDraw);
        canvas->PerformWithContext([] { PEInitUndoManager(); });
        canvas->performDrawRect();
    }

    void TearDown() override
    {
        TearDownWrapper();
        PenolithViewEventHandlerDraw::setServices(PenolithDrawHandlerServices{});
        PenolithView::setEnvironment(PenolithViewEnvironment{});
        CanvasDisplayTest::TearDown();
    }

    // A mouse event at a drawing pixel (from the top left of the drawing).
    Ref<kit::Event> Mouse(kit::EventType type, double x, double y)
    {
        kit::EventFields fields;
        fields.type = type;
        // Window points count upwards from the bottom; a view point (x, y)
        // lands on backing row (height - 1 - y).
        fields.locationInWindow = kit::PointMake(DrawingLeft + x, WindowHeight - 1 - (DrawingTop + y));
        fields.timestamp = kit::Clock_Now();
        return kit::Event::Make(fields, window.Get());
    }

    // A drag in steps from one drawing pixel to another, a tick's time
    // apart, then the release there.
    void Drag(double x0, double y0, double x1, double y1)
    {
        CanvasDisplayVirtualClock clock;
        canvas->MouseDown(Mouse(kit::EventType::LeftMouseDown, x0, y0).Get());
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            double x = x0 + (x1 - x0) * i / steps;
            double y = y0 + (y1 - y0) * i / steps;
            canvas->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, x, y).Get());
            clock.Step();
        }
        canvas->MouseUp(Mouse(kit::EventType::LeftMouseUp, x1, y1).Get());
    }

};

TEST_F(GradientDisplayTest, AHorizontalDragCommitsARampFromThePressToTheRelease)
{
    if (!canvas || !canvas->isReady())
        GTEST_SKIP() << "no display";
    Drag(28, 64, 228, 64);
    CanvasLayerPixels layer = ReadCurrentLayer();
    ASSERT_EQ(layer.bytes.size(), static_cast<size_t>(DrawingWidth) * DrawingHeight * 4);

    // Beyond the release: full red; beyond the press: nothing.
    for (int y : {2, 64, 125}) {
        SCOPED_TRACE(y);
        const uint8_t* release = layer.At(240, y);
        EXPECT_GE(release[3], 250);
        EXPECT_GE(release[0], 250);
        EXPECT_LE(release[1], 3);
        EXPECT_LE(layer.At(10, y)[3], 3);
    }
    // In between, the alpha rises steadily with x and is the same down
    // every column; halfway it is about half.
    int previous = -1;
    for (int x = 28; x <= 228; x += 20) {
        int alpha = layer.At(x, 64)[3];
        EXPECT_GE(alpha, previous) << x;
        EXPECT_NEAR(layer.At(x, 5)[3], alpha, 2) << x;
        EXPECT_NEAR(layer.At(x, 120)[3], alpha, 2) << x;
        previous = alpha;
    }
    EXPECT_NEAR(layer.At(128, 64)[3], 128, 12);
}

TEST_F(GradientDisplayTest, AVerticalDragPutsTheColourWhereTheReleaseWas)
{
    if (!canvas || !canvas->isReady())
        GTEST_SKIP() << "no display";
    // Downwards: the colour lies at the bottom, where the drag ended.
    Drag(128, 14, 128, 114);
    CanvasLayerPixels layer = ReadCurrentLayer();
    ASSERT_EQ(layer.bytes.size(), static_cast<size_t>(DrawingWidth) * DrawingHeight * 4);
    EXPECT_GE(layer.At(128, 122)[3], 250);
    EXPECT_LE(layer.At(128, 6)[3], 3);
    EXPECT_NEAR(layer.At(128, 64)[3], 128, 12);
    EXPECT_NEAR(layer.At(20, 64)[3], layer.At(128, 64)[3], 2);
}

TEST_F(GradientDisplayTest, ARadialDragCentresTheColourOnThePress)
{
    if (!canvas || !canvas->isReady())
        GTEST_SKIP() << "no display";
    wrapper->setGradientIndex(1);
    Drag(128, 64, 178, 64);
    CanvasLayerPixels layer = ReadCurrentLayer();
    ASSERT_EQ(layer.bytes.size(), static_cast<size_t>(DrawingWidth) * DrawingHeight * 4);
    EXPECT_GE(layer.At(128, 64)[3], 245);
    // Half the radius away, in any direction: about half.
    EXPECT_NEAR(layer.At(153, 64)[3], 128, 12);
    EXPECT_NEAR(layer.At(128, 89)[3], 128, 12);
    EXPECT_NEAR(layer.At(103, 64)[3], 128, 12);
    // At and beyond the radius: nothing.
    EXPECT_LE(layer.At(190, 64)[3], 3);
    EXPECT_LE(layer.At(128, 120)[3], 3);
}

} // namespace
