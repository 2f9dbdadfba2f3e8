// Strokes and taps driven through the public touch functions on the
// headless context, read back from the render layer and the view.
#include "StrokeTestSupport.h"

#include "api/HostAnswers.h"
#include "api/HostHandlers.h"
#include "brushes/Chaikin.h"
#include "brushes/CompositeFilter.h"
#include "brushes/Speed.h"
#include "renderer/StrokePipeline.h"
#include "runtime/Array.h"

#include "support/LogCapture.h"
#include "support/RecordingHandler.h"

#include "foundation/Data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace stroke_test;

const float Red[3] = {1.0f, 0.0f, 0.0f};

bool Inside(Rect r, int x, int y)
{
    return x + 1 > r.origin.x && x < r.origin.x + r.size.width && y + 1 > r.origin.y &&
           y < r.origin.y + r.size.height;
}

class Stroke : public StrokeTest {
protected:
    // A horizontal stroke at y from x0 to x1 over several frames.
    void HorizontalStroke(float x0, float x1, float y, int steps)
    {
        PEOnTouchBegan(x0, y, 1000);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            PEOnTouchMoved(x0 + (x1 - x0) * i / steps, y, 1000 + 16 * i);
            Frame();
        }
    }
};

TEST_F(Stroke, AStrokeCoversItsPathAndNothingOutsideItsDirtyRectangle)
{
    InstallBrush(6.0f, Red);
    HorizontalStroke(10, 45, 30, 5);
    PEOnTouchEnded(45, 30, 1200);
    Frame();
    EXPECT_EQ(allPoints, nullptr);

    std::vector<uint8_t> pixels = PaintPixels();
    for (int x = 12; x <= 44; x += 4) {
        SCOPED_TRACE(x);
        EXPECT_GT(AlphaAt(pixels, ViewWidth, x, 30), 200);
    }
    EXPECT_EQ(AlphaAt(pixels, ViewWidth, 30, 5), 0);
    ASSERT_FALSE(RectIsNull(curveArea));
    // The area is the stroke's (its stamp boxes), not the whole document.
    EXPECT_LT(curveArea.origin.x + curveArea.size.width, static_cast<float>(ViewWidth));
    for (int y = 0; y < ViewHeight; ++y) {
        for (int x = 0; x < ViewWidth; ++x) {
            if (!Inside(curveArea, x, y)) {
                ASSERT_EQ(AlphaAt(pixels, ViewWidth, x, y), 0) << x << "," << y;
            }
        }
    }
}

TEST_F(Stroke, TheLiveStrokeIsCompositedOnTheView)
{
    InstallBrush(6.0f, Red);
    HorizontalStroke(10, 80, 30, 4);
    RGBA8 on = view->Pixel(45, 30);
    EXPECT_GT(on.r, 200);
    EXPECT_LT(on.g, 60);
    RGBA8 off = view->Pixel(45, 5);
    EXPECT_GT(off.g, 200); // the white paper
}

TEST_F(Stroke, SamplesWithTheLastTimestampAreNotTakenAsPoints)
{
    InstallBrush(4.0f, Red);
    PEOnTouchBegan(10, 10, 500);
    ASSERT_NE(renderedPoints, nullptr);
    EXPECT_EQ(Array_Length(renderedPoints), 1u);
    PEOnTouchMoved(20, 10, 516);
    PEOnTouchMoved(30, 10, 516);
    EXPECT_EQ(Array_Length(renderedPoints), 2u);
    PEOnTouchEnded(40, 10, 516);
    EXPECT_EQ(Array_Length(renderedPoints), 2u);
    EXPECT_TRUE(touchEnded);
    Frame();
    EXPECT_EQ(allPoints, nullptr);
    EXPECT_FALSE(touchEnded);
    // Nothing reached x = 30: the dropped samples drew nothing.
    std::vector<uint8_t> pixels = PaintPixels();
    EXPECT_GT(AlphaAt(pixels, ViewWidth, 15, 10), 0);
    EXPECT_EQ(AlphaAt(pixels, ViewWidth, 32, 10), 0);
}

TEST_F(Stroke, MisuseIsRefusedWithItsMessage)
{
    InstallBrush(4.0f, Red);
    LogCapture log;
    PEOnTouchMoved(5, 5, 1);
    PEOnTouchEnded(5, 5, 2);
    EXPECT_EQ(log.Count("OnTouchMoved: No existing curve!\n"), 1);
    EXPECT_EQ(log.Count("OnTouchEnded: No existing curve!\n"), 1);
    PEOnTouchBegan(10, 10, 100);
    Array* live = allPoints;
    PEOnTouchBegan(50, 50, 101);
    PEOnStylusTouchBegan(50, 50, 102, 0.5f, false, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(log.Count("OnTouchBegan: A curve has already begun!\n"), 2);
    EXPECT_EQ(allPoints, live);
    PETap(60, 60);
    EXPECT_EQ(log.Count("Tap: A curve has begun, can't use tap!\n"), 1);
    EXPECT_FALSE(tap);
    PEOnTouchEnded(20, 10, 120);
    Frame();
    std::vector<uint8_t> pixels = PaintPixels();
    EXPECT_EQ(AlphaAt(pixels, ViewWidth, 60, 60), 0);
    EXPECT_EQ(AlphaAt(pixels, ViewWidth, 50, 50), 0);
}

TEST_F(Stroke, ACancelledStrokeIsClearedByTheNextAndItsAreaRedrawn)
{
    InstallBrush(6.0f, Red);
    HorizontalStroke(10, 40, 15, 3);
    Rect cancelled = curveArea;
    ASSERT_FALSE(RectIsNull(cancelled));
    PECancelCurrentStroke();
    EXPECT_EQ(allPoints, nullptr);
    EXPECT_TRUE(clearRenderLayerOnTouchBegan);
    EXPECT_TRUE(RectEqualToRect(lineCurveArea, cancelled));
    // What it drew stays until the next stroke's set-up.
    EXPECT_GT(AlphaAt(PaintPixels(), ViewWidth, 25, 15), 0);

    HorizontalStroke(10, 80, 45, 3);
    EXPECT_TRUE(RectIsNull(lineCurveArea));
    EXPECT_FALSE(clearRenderLayerOnTouchBegan);
    std::vector<uint8_t> pixels = PaintPixels();
    EXPECT_EQ(AlphaAt(pixels, ViewWidth, 25, 15), 0);
    EXPECT_GT(AlphaAt(pixels, ViewWidth, 45, 45), 0);
    // The first frame redrew the cancelled area: it is part of the new
    // stroke's dirty area, which otherwise starts empty.
    EXPECT_TRUE(RectEqualToRect(RectUnion(curveArea, cancelled), curveArea));
}

TEST_F(Stroke, AFlushEndsALiveStrokeAtTheNextFrame)
{
    InstallBrush(4.0f, Red);
    EXPECT_FALSE(PEFlushAllEvents());
    PEOnTouchBegan(10, 10, 100);
    PEOnTouchMoved(30, 10, 116);
    EXPECT_TRUE(PEFlushAllEvents());
    Frame();
    EXPECT_EQ(allPoints, nullptr);
    EXPECT_FALSE(flushAllEvents);
    EXPECT_GT(AlphaAt(PaintPixels(), ViewWidth, 20, 10), 0);
}

TEST_F(Stroke, StylusPressureChangesTheWidthAlongTheStroke)
{
    Brush* brush = InstallBrush(2.0f, Red);
    auto* speed = static_cast<Speed*>(Speed_Alloc());
    Animator_SetObject(&speed->animator, brush);
    Animator_SetObjectSetter(&speed->animator, Brush_SetValue);
    Animator_SetKey(&speed->animator, "brushWidth");
    Animator_SetFromValue(&speed->animator, PtrFromFloat(2.0f));
    Animator_SetToValue(&speed->animator, PtrFromFloat(2.0f));
    Speed_SetPressureRatio(speed, 1.0f);
    Speed_SetPressureMode(speed, PressureModeMix);
    Speed_SetFromPressureValue(speed, 2.0f);
    Speed_SetToPressureValue(speed, 20.0f);
    Speed_SetPressureCurveType(speed, SpeedCurveGamma);
    Speed_SetPressureCurveGamma(speed, 1.0f);
    currentAnimator = &speed->animator;
    animatorDeallocator = Speed_Free;

    PEOnStylusTouchBegan(8, 32, 1000, 0.05f, false, 1.57f, 1.0f, 0.0f);
    EXPECT_TRUE(usePressure);
    Frame();
    for (int i = 1; i <= 10; ++i) {
        float p = 0.05f + 0.95f * i / 10.0f;
        PEOnStylusTouchMoved(8.0f + 8.0f * i, 32, 1000 + 16 * i, p, 1.57f, 1.0f, 0.0f);
        Frame();
    }
    PEOnStylusTouchEnded(88, 32, 1200, 1.0f, 1.57f, 1.0f, 0.0f);
    Frame();
    EXPECT_FALSE(usePressure);
    std::vector<uint8_t> pixels = PaintPixels();
    int light = CoveredRows(pixels, ViewWidth, ViewHeight, 20);
    int heavy = CoveredRows(pixels, ViewWidth, ViewHeight, 80);
    EXPECT_GT(light, 0);
    EXPECT_GT(heavy, light + 6) << light << " " << heavy;
}

TEST_F(Stroke, ATapDrawsOneDabAtItsPoint)
{
    InstallBrush(8.0f, Red);
    PETap(40, 20);
    EXPECT_TRUE(tap);
    Frame();
    EXPECT_FALSE(tap);
    std::vector<uint8_t> pixels = PaintPixels();
    EXPECT_GT(AlphaAt(pixels, ViewWidth, 40, 20), 0);
    EXPECT_EQ(AlphaAt(pixels, ViewWidth, 70, 20), 0);
    EXPECT_FALSE(RectIsNull(curveArea));
}

bool HitEverywhere(Point)
{
    return true;
}

TEST_F(Stroke, ATapOnTheStickerIsADragThatEndsInTheNextFrame)
{
    InstallBrush(4.0f, Red);
    TouchInput_SetStickerHitTest(HitEverywhere);
    PETap(40, 20);
    EXPECT_TRUE(stickerTouched);
    EXPECT_TRUE(touchBegan);
    EXPECT_TRUE(touchEnded);
    Frame();
    // Released: the event queue is no longer held back by a drag that
    // never ends.
    EXPECT_FALSE(stickerTouched);
    EXPECT_FALSE(touchBegan);
    EXPECT_FALSE(touchEnded);
    TouchInput_SetStickerHitTest(nullptr);
    // A touch that begins on the sticker makes no stroke and moves only the point.
    TouchInput_SetStickerHitTest(HitEverywhere);
    PEOnTouchBegan(10, 10, 50);
    EXPECT_EQ(allPoints, nullptr);
    PEOnTouchMoved(20, 12, 66);
    EXPECT_FLOAT_EQ(stickerPoint.x, 20.0f);
    PEOnTouchEnded(20, 12, 80);
    Frame();
    EXPECT_FALSE(stickerTouched);
}

TEST_F(Stroke, TaperOutLeavesTheCommittedPartUnchangedWhileThePointerRests)
{
    InstallBrush(6.0f, Red);
    taperOutDistance = 20.0f;
    const float clear[4] = {0, 0, 0, 0};
    brushTaperOutLayer = Layer_Create(Layer_DefaultLayerFormat, clear, nullptr, 40, 40);
    ASSERT_NE(brushTaperOutLayer, nullptr);

    HorizontalStroke(5, 85, 30, 8);
    std::vector<uint8_t> first = PaintPixels();
    // The start lies before the tail and is in the render layer; the tail
    // near the pointer is redrawn in the scratch layer, not here.
    EXPECT_GT(AlphaAt(first, ViewWidth, 20, 30), 0);
    EXPECT_EQ(AlphaAt(first, ViewWidth, 82, 30), 0);
    EXPECT_GE(Array_Length(deferredPoints), 2u);
    std::vector<uint8_t> tail = LayerPixels(brushTaperOutLayer);
    int tailCovered = 0;
    for (size_t i = 3; i < tail.size(); i += 4)
        tailCovered += tail[i] > 0 ? 1 : 0;
    EXPECT_GT(tailCovered, 0);

    // Frames without new samples leave the render layer as it was.
    Frame();
    Frame();
    EXPECT_EQ(PaintPixels(), first);

    PEOnTouchEnded(85, 30, 2000);
    Frame();
    std::vector<uint8_t> ended = PaintPixels();
    EXPECT_GT(AlphaAt(ended, ViewWidth, 80, 30), 0);
    EXPECT_EQ(deferredPoints, nullptr);
}

TEST_F(Stroke, RecordUserDataMustBeAnsweredInsideTheCallback)
{
    InstallBrush(4.0f, Red);
    auto handler = RecordingHandler::Make();
    HostHandlers_Replace(&recordHandler, handler.Get());
    LogCapture log;
    // Never answers: the begin goes on, logged, instead of waiting with the lock held.
    PEOnTouchBegan(10, 10, 100);
    EXPECT_NE(allPoints, nullptr);
    EXPECT_TRUE(log.Contains("No answer to \"onRecordNeeded\" from the handler: skipped.\n"));
    PEOnTouchEnded(10, 10, 110);
    Frame();

    log.Clear();
    handler->onCall = [](const std::string& method, foundation::Array*) {
        if (method == "onRecordNeeded") {
            const char bytes[] = "user";
            auto data = foundation::Data::Make(bytes, sizeof bytes);
            PERecordHandlerReturn(data.Get());
        }
    };
    PEOnTouchBegan(20, 20, 200);
    EXPECT_FALSE(log.Contains("No answer"));
    EXPECT_EQ(recordUserData, nullptr); // taken and released
    PEOnTouchEnded(20, 20, 210);
    Frame();
    HostHandlers_Replace(&recordHandler, nullptr);
}

TEST_F(Stroke, TheFilterChainSmoothsPointsAndCanBeTurnedOff)
{
    Brush* brush = InstallBrush(4.0f, Red);
    auto* chain = static_cast<CompositeFilter*>(CompositeFilter_Alloc());
    CompositeFilter_AddFilter(chain, Chaikin_Alloc, Chaikin_Free);
    currentFilter = &chain->filter;
    filterEnabled = true;
    filterDeallocator = CompositeFilter_Free;

    // The corner cutter yields nothing for a stroke's first point: the
    // stroke starts at the touch point itself.
    PEOnTouchBegan(10, 20, 100);
    Frame();
    ASSERT_EQ(Array_Length(allPoints), 2u);
    EXPECT_FLOAT_EQ(FloatFromPtr(Array_Get(allPoints, 0)), 10.0f);
    EXPECT_FLOAT_EQ(FloatFromPtr(Array_Get(allPoints, 1)), 20.0f);
    PEOnTouchMoved(50, 20, 116);
    Frame();
    // Its output stops 5/8 of the way along the latest segment: x = 35.
    std::vector<uint8_t> pixels = PaintPixels();
    EXPECT_GT(AlphaAt(pixels, ViewWidth, 30, 20), 0);
    EXPECT_EQ(AlphaAt(pixels, ViewWidth, 45, 20), 0);
    PEOnTouchEnded(50, 20, 130);
    Frame();

    // A brush that stamps while resting gets the start point twice, so the
    // stroke's start has segments of length zero to stamp on.
    Brush_SetStampsPerSecond(brush, 30.0f);
    PEOnTouchBegan(10, 40, 200);
    Frame();
    ASSERT_EQ(Array_Length(allPoints), 6u);
    for (uint32_t i = 0; i < 6; i += 2) {
        EXPECT_FLOAT_EQ(FloatFromPtr(Array_Get(allPoints, i)), 10.0f);
        EXPECT_FLOAT_EQ(FloatFromPtr(Array_Get(allPoints, i + 1)), 40.0f);
    }
    PEOnTouchEnded(10, 40, 216);
    Frame();
    Brush_SetStampsPerSecond(brush, 0.0f);

    // Turned off, points go straight to the brush.
    filterEnabled = false;
    PEOnTouchBegan(10, 55, 300);
    Frame();
    EXPECT_EQ(Array_Length(allPoints), 2u);
    PEOnTouchMoved(50, 55, 316);
    Frame();
    EXPECT_GT(AlphaAt(PaintPixels(), ViewWidth, 48, 55), 0);
}

TEST_F(Stroke, ContinuousDrawingFollowsTheBrushsStampRate)
{
    EXPECT_FALSE(PEContinuousDrawing());
    Brush* brush = InstallBrush(4.0f, Red);
    EXPECT_FALSE(PEContinuousDrawing());
    Brush_SetStampsPerSecond(brush, 30.0f);
    EXPECT_TRUE(PEContinuousDrawing());
}

// A frame that takes many points at once draws their stamps in a few large
// batches; the paint must be what a frame per point leaves, stamp for stamp.
// Half-opaque stamps overlap, so a stamp lost, drawn twice or drawn out of
// order changes the pixels.
TEST_F(Stroke, ManyPointsInOneFramePaintWhatAFramePerPointPaints)
{
    Brush* brush = InstallBrush(6.0f, Red);
    Brush_GetColor(brush)[3] = 0.5f;
    ASSERT_TRUE(StrokePipeline_BatchesAcrossPoints());
    const int events = 60;
    auto stroke = [&](float y, bool framePerPoint) {
        PEOnTouchBegan(8, y, 1000);
        Frame();
        for (int i = 1; i <= events; ++i) {
            PEOnTouchMoved(8.0f + static_cast<float>(i), y, 1000 + 8 * i);
            if (framePerPoint)
                Frame();
        }
        PEOnTouchEnded(8.0f + events, y, 1000 + 8 * events + 8);
        Frame();
    };
    stroke(16, true);
    stroke(44, false);
    std::vector<uint8_t> pixels = PaintPixels();
    int painted = 0;
    for (int y = 4; y < 28; ++y) {
        for (int x = 0; x < ViewWidth; ++x) {
            size_t a = (static_cast<size_t>(y) * ViewWidth + x) * 4;
            size_t b = (static_cast<size_t>(y + 28) * ViewWidth + x) * 4;
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(pixels[a + c], pixels[b + c]) << x << "," << y << " channel " << c;
            painted += pixels[a + 3] > 0 ? 1 : 0;
        }
    }
    // Both strokes reach their ends.
    EXPECT_GT(AlphaAt(pixels, ViewWidth, 66, 16), 100);
    EXPECT_GT(AlphaAt(pixels, ViewWidth, 66, 44), 100);
    EXPECT_GT(painted, 5 * events);
}

} // namespace
