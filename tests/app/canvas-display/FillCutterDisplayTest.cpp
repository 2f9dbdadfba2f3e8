// The lasso tools on screen with the real engine (under xvfb-run): mouse
// events on the canvas's widget draw a closed lasso through the draw
// handler; the engine asks the handler for the shapes to fill at the
// stroke's end. With the fill tool the inside of the lasso is filled in the
// canvas's colour and nothing outside changes; with the cutter the inside
// leaves the layer as a floating sticker, which the canvas is given an
// outline for; a cutter tap lifts the whole layer.
// The engine's GL header (libepoxy) must come before any of Qt's.
#include "support/WrapperEngineTest.h"

#include "app/canvas-display/CanvasDisplayTest.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithMarchingAntsView.h"
#include "canvas/PenolithViewEventHandlerDraw.h"

#include "PenolithEngine.h"

#include "support/ConsoleLogCapture.h"

#include "kit/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using foundation::Ref;

namespace {

using namespace CentredDrawing;

// The lasso, in widget pixels: a rectangle walked clockwise and closed.
constexpr int LassoLeft = 100;
constexpr int LassoRight = 200;
constexpr int LassoTop = 70;
constexpr int LassoBottom = 130;

class FillCutterDisplayTest : public CanvasDisplayTest {
protected:
    FillCutterDisplayTest()
        : CanvasDisplayTest(kit::SizeMake(WindowWidth, WindowHeight), kit::SizeMake(DrawingWidth, DrawingHeight))
    {
    }

    void SetUp() override
    {
        CanvasDisplayTest::SetUp();
        if (!canvas || !canvas->isReady())
            return;
        SetUpWrapper();
        wrapper->setFillingOpacity(1.0);
        wrapper->setFillingAngle(0.0);
        wrapper->setFillingScale(1.0);
        canvas->PerformWithContext([] { PEInitUndoManager(); });
        PenolithDrawHandlerServices services;
        services.fillPatternMode = [] { return 2; }; // area: the lasso is filled
        services.fillSettingsWrapper = [this] { return wrapper.Get(); };
        PenolithViewEventHandlerDraw::setServices(services);
        wrapper->selectToolAtPath(std::string(PENOLITH_TEST_FIXTURES_DIR) + "/canvas/lasso.xml", nullptr);
        canvas->performDrawRect();
    }

    void TearDown() override
    {
        PenolithViewEventHandlerDraw::setServices(PenolithDrawHandlerServices{});
        PenolithView::setEnvironment(PenolithViewEnvironment{});
        if (wrapper) {
            canvas->PerformWithContext([] {
                if (PEStickerExists())
                    PERemoveSticker();
            });
            TearDownWrapper();
        }
        CanvasDisplayTest::TearDown();
    }

    // The sticker's outline path: still waiting for a frame, or already
    // shown by the frame's outline step.
    PenolithBezierPath* StickerOutline() const
    {
        if (canvas->marchingAntsPath())
            return canvas->marchingAntsPath();
        return canvas->marchingAnts() ? canvas->marchingAnts()->path() : nullptr;
    }

    void UseTool(const std::string& name)
    {
        PenolithViewEnvironment environment;
        environment.currentToolName = [name] { return name; };
        PenolithView::setEnvironment(environment);
        canvas->setMode(PenolithViewModeDraw);
    }

    // The lasso as a hand draws it: pressed at the top left corner, a move
    // every 4 pixels at the frame rate round the rectangle, released where
    // it began.
    void DrawLasso(int left = LassoLeft, int top = LassoTop, int right = LassoRight, int bottom = LassoBottom)
    {
        const int corners[][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
        CanvasDisplayVirtualClock clock;
        Mouse(QEvent::MouseButtonPress, corners[0][0], corners[0][1], Qt::LeftButton);
        for (int side = 0; side < 4; ++side) {
            int dx = corners[side + 1][0] - corners[side][0];
            int dy = corners[side + 1][1] - corners[side][1];
            int steps = std::max(std::abs(dx), std::abs(dy)) / 4;
            for (int i = 1; i <= steps; ++i) {
                Mouse(QEvent::MouseMove, corners[side][0] + dx * i / steps, corners[side][1] + dy * i / steps,
                      Qt::LeftButton);
                clock.Step();
            }
        }
        Mouse(QEvent::MouseButtonRelease, left, top, Qt::NoButton);
    }

    static int X(int widgetX) { return widgetX - DrawingLeft; }
    static int Y(int widgetY) { return widgetY - DrawingTop; }
};

TEST_F(FillCutterDisplayTest, ALassoOfTheFillToolFillsItsInsideAndNothingElse)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    ASSERT_TRUE(wrapper);
    UseTool("fill");
    canvas->setColor(kit::Color_MakeSRGB(1, 0, 0));
    ConsoleLogCapture log;
    DrawLasso();
    canvas->performDrawRect();
    EXPECT_TRUE(log.Contains("Fill with cutting: 0")) << "the engine asked the draw handler";

    CanvasLayerPixels layer = ReadCurrentLayer();
    ASSERT_EQ(layer.bytes.size(), size_t(DrawingWidth) * DrawingHeight * 4);
    // Inside, away from the trace: filled with the canvas's colour.
    for (int x = LassoLeft + 8; x <= LassoRight - 8; x += 6)
        for (int y = LassoTop + 8; y <= LassoBottom - 8; y += 6) {
            const uint8_t* pixel = layer.At(X(x), Y(y));
            ASSERT_EQ(pixel[3], 255) << "filled at " << x << ", " << y;
            ASSERT_GT(pixel[0], 240) << "red at " << x << ", " << y;
            ASSERT_LT(pixel[1], 15) << "red at " << x << ", " << y;
        }
    // Outside, beyond the trace: untouched.
    for (int x = 0; x < DrawingWidth; x += 4)
        for (int y = 0; y < DrawingHeight; y += 4) {
            int wx = x + DrawingLeft;
            int wy = y + DrawingTop;
            bool nearLasso = wx > LassoLeft - 6 && wx < LassoRight + 6 && wy > LassoTop - 6 && wy < LassoBottom + 6;
            if (!nearLasso)
                ASSERT_EQ(layer.Alpha(x, y), 0) << "untouched at " << wx << ", " << wy;
        }
    EXPECT_FALSE(PEStickerExists());
}

TEST_F(FillCutterDisplayTest, ALassoOfTheCutterLiftsItsInsideIntoAnOutlinedSticker)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    ASSERT_TRUE(wrapper);
    // Green to cut from: a filled lasso larger than the cut.
    UseTool("fill");
    canvas->setColor(kit::Color_MakeSRGB(0, 1, 0));
    DrawLasso(LassoLeft - 40, LassoTop - 24, LassoRight + 40, LassoBottom + 20);
    canvas->performDrawRect();
    CanvasLayerPixels green = ReadCurrentLayer();
    ASSERT_EQ(green.bytes.size(), size_t(DrawingWidth) * DrawingHeight * 4);
    ASSERT_EQ(green.Alpha(X(150), Y(100)), 255);

    UseTool("cutter");
    ConsoleLogCapture log;
    DrawLasso();
    // The cut and the read for the outline run in the frames after the
    // answer.
    canvas->performDrawRect();
    canvas->performDrawRect();
    EXPECT_TRUE(log.Contains("Fill with cutting: 1"));
    bool sticker = false;
    canvas->PerformWithContext([&] { sticker = PEStickerExists(); });
    ASSERT_TRUE(sticker) << "the inside floats as a sticker";

    // The layer lost the inside and kept the rest.
    CanvasLayerPixels layer = ReadCurrentLayer();
    ASSERT_EQ(layer.bytes.size(), size_t(DrawingWidth) * DrawingHeight * 4);
    for (int x = LassoLeft + 8; x <= LassoRight - 8; x += 6)
        for (int y = LassoTop + 8; y <= LassoBottom - 8; y += 6)
            ASSERT_EQ(layer.Alpha(X(x), Y(y)), 0) << "cut at " << x << ", " << y;
    for (int x : {LassoLeft - 30, LassoLeft - 10, LassoRight + 10, LassoRight + 30})
        for (int y = LassoTop - 14; y <= LassoBottom + 10; y += 6)
            ASSERT_EQ(layer.Alpha(X(x), Y(y)), 255) << "kept at " << x << ", " << y;

    // The canvas was handed the sticker's outline: the lasso's rectangle in
    // drawing pixels, give or take the trace.
    ASSERT_NE(StickerOutline(), nullptr);
    kit::Rect outline = StickerOutline()->Bounds();
    EXPECT_NEAR(kit::RectMidX(outline), X((LassoLeft + LassoRight) / 2), 4);
    EXPECT_NEAR(kit::RectMidY(outline), Y((LassoTop + LassoBottom) / 2), 4);
    EXPECT_NEAR(outline.size.width, LassoRight - LassoLeft, 8);
    EXPECT_NEAR(outline.size.height, LassoBottom - LassoTop, 8);
}

TEST_F(FillCutterDisplayTest, AFillTapFillsAroundTheTappedPointOnceTheRingHasPlayed)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    ASSERT_TRUE(wrapper);
    // A red square to fill around.
    UseTool("fill");
    canvas->setColor(kit::Color_MakeSRGB(1, 0, 0));
    DrawLasso();
    canvas->performDrawRect();

    // The bucket: a tap outside the square, in fill mode.
    PenolithDrawHandlerServices services = PenolithViewEventHandlerDraw::services();
    services.fillPatternMode = [] { return 0; };
    PenolithViewEventHandlerDraw::setServices(services);
    canvas->setColor(kit::Color_MakeSRGB(0, 0, 1));
    Mouse(QEvent::MouseButtonPress, 50, 60, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 50, 60, Qt::NoButton);
    CanvasLayerPixels before = ReadCurrentLayer();
    ASSERT_EQ(before.bytes.size(), size_t(DrawingWidth) * DrawingHeight * 4);
    EXPECT_EQ(before.Alpha(X(50), Y(60)), 0) << "nothing filled while the ring plays";

    // The ring takes half a second; the engine then reveals the fill.
    kit::RunLoop_RunFor(0.6);
    bool animating = true;
    for (int frame = 0; frame < 600 && animating; ++frame) {
        kit::RunLoop_RunFor(1.0 / 60.0);
        canvas->performDrawRect();
        canvas->PerformWithContext([&] { animating = PEIsAnimating(); });
    }
    EXPECT_FALSE(animating);
    CanvasLayerPixels after = ReadCurrentLayer();
    ASSERT_EQ(after.bytes.size(), size_t(DrawingWidth) * DrawingHeight * 4);
    for (auto [x, y] : {std::pair{50, 60}, std::pair{40, 40}, std::pair{280, 160}, std::pair{150, 50}}) {
        const uint8_t* pixel = after.At(X(x), Y(y));
        EXPECT_EQ(pixel[3], 255) << "filled at " << x << ", " << y;
        EXPECT_GT(pixel[2], 240) << "blue at " << x << ", " << y;
        EXPECT_LT(pixel[0], 15) << "blue at " << x << ", " << y;
    }
    // The square keeps its red.
    const uint8_t* inside = after.At(X(150), Y(100));
    EXPECT_GT(inside[0], 240);
    EXPECT_LT(inside[2], 15);
}

TEST_F(FillCutterDisplayTest, ACutterTapLiftsTheWholeLayerWithItsVisibleBox)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    ASSERT_TRUE(wrapper);
    // Something to lift: a filled lasso.
    UseTool("fill");
    canvas->setColor(kit::Color_MakeSRGB(0, 0, 1));
    DrawLasso();
    canvas->performDrawRect();
    CanvasLayerPixels drawn = ReadCurrentLayer();
    ASSERT_EQ(drawn.bytes.size(), size_t(DrawingWidth) * DrawingHeight * 4);
    int minX = DrawingWidth, maxX = -1, minY = DrawingHeight, maxY = -1;
    for (int y = 0; y < DrawingHeight; ++y)
        for (int x = 0; x < DrawingWidth; ++x)
            if (drawn.Alpha(x, y) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0);

    UseTool("cutter");
    Mouse(QEvent::MouseButtonPress, 20, 20, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 20, 20, Qt::NoButton);
    canvas->performDrawRect();
    bool sticker = false;
    canvas->PerformWithContext([&] { sticker = PEStickerExists(); });
    EXPECT_TRUE(sticker);
    ASSERT_NE(canvas->selection(), nullptr);
    EXPECT_EQ(canvas->selection()->Pixels().width(), maxX - minX + 1);
    EXPECT_EQ(canvas->selection()->Pixels().height(), maxY - minY + 1);
    ASSERT_NE(StickerOutline(), nullptr);
    EXPECT_TRUE(kit::RectEqual(StickerOutline()->Bounds(),
                               kit::RectMake(minX, minY, maxX - minX + 1, maxY - minY + 1)));
}

} // namespace
