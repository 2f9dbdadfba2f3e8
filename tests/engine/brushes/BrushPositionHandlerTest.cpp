// The host's say in where stamps go: PESetBrushHandler installs the
// engine's position handler, which sends "onRenderAtPoint" and stamps at
// the positions answered with PEBrushHandlerReturn.
#include "api/BrushPositionHandler.h"
#include "api/HostAnswers.h"
#include "api/PenolithEngine.h"
#include "brushes/Brush.h"
#include "brushes/BrushStamping.h"
#include "runtime/Array.h"
#include "runtime/HostData.h"
#include "StampingTestSupport.h"

#include "support/RecordingHandler.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/Data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using foundation::Ref;

namespace {

// The installed handler and the last answered positions outlive a single test, so both are cleared
// in TearDown; otherwise the next test could start with them.
class BrushPositionHandlerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        PESetBrushHandler(nullptr);
        HostAnswers_ClearBrushPositions();
    }
    // Declared before the pool, so the pool is destroyed first, while the stamping scope still
    // exists.
    stamping_test::StampingScope scope;
    foundation::AutoreleasePool pool;
};

// Answers every "onRenderAtPoint" with the given floats, read as offsets
// from the point asked about when `relative`.
void AnswerWith(RecordingHandler* handler, std::vector<float> floats, bool relative, std::vector<Point>* asked)
{
    // The callback runs after this function has returned. It keeps its own copy of the floats, but
    // `asked` is a bare pointer, so the caller's vector must live as long as the handler can be
    // called.
    handler->onCall = [floats, relative, asked](const std::string& method, foundation::Array* arguments) {
        if (method != "onRenderAtPoint")
            return;
        auto* data = foundation::As<foundation::Data>(arguments->ObjectAtIndex(0));
        // The point arrives as two raw floats. Missing or shorter data leaves (0, 0) instead of
        // reading past the end.
        float point[2] = {0, 0};
        if (data && data->Length() >= sizeof(point))
            std::memcpy(point, data->Bytes(), sizeof(point));
        asked->push_back(PointMake(point[0], point[1]));
        // A fresh copy for each call, so that offsets are added to the original floats and don't
        // pile up from one question to the next.
        std::vector<float> answer = floats;
        // Works in whole pairs; an odd float at the end stays as given.
        for (size_t i = 0; relative && i + 1 < answer.size(); i += 2) {
            answer[i] += point[0];
            answer[i + 1] += point[1];
        }
        // The length is in bytes: six floats make 24.
        HostData positions = CreateFloatData(nullptr, answer.data(), int32_t(answer.size() * sizeof(float)));
        PEBrushHandlerReturn(positions);
        ReleaseData(nullptr, positions);
    };
}

TEST_F(BrushPositionHandlerTest, TheAnsweredPositionsReplaceTheStampPosition)
{
    Ref<RecordingHandler> handler = RecordingHandler::Make();
    std::vector<Point> asked;
    // Offsets from the tap point: asked about (10, 20), the host answers (10, 20), (60, 20) and
    // (10, 50).
    AnswerWith(handler.Get(), {0, 0, 50, 0, 0, 30}, true, &asked);
    PESetBrushHandler(handler.Get());
    EXPECT_EQ(Brush_GetHandler(), &DrawingRenderer_BrushSetPosition);

    Brush* brush = stamping_test::MakeBrush(20, 0.05f);
    ASSERT_NE(brush, nullptr);
    Brush_SetTapBrushWidth(brush, 4);
    Rect dirty = RectNull;
    Renderer_RenderTap(&brush->renderer, PointMake(10, 20), &dirty);
    // One tap asks the host once, although three stamps come of it.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].x, 10);
    EXPECT_EQ(asked[0].y, 20);
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"onRenderAtPoint data(8)"}));
    // Squares of 4 at (10, 20), (60, 20) and (10, 50).
    EXPECT_NEAR(dirty.origin.x, 8, 1e-4);
    // Each square reaches 2 either way from its centre: x runs from 8 to 62 and y from 18 to 52,
    // hence a width of 54 and a height of 34.
    EXPECT_NEAR(dirty.origin.y, 18, 1e-4);
    EXPECT_NEAR(dirty.size.width, 54, 1e-4);
    EXPECT_NEAR(dirty.size.height, 34, 1e-4);
    stamping_test::FreeBrush(brush);
}

TEST_F(BrushPositionHandlerTest, NoAnswerOrAnEmptyOneKeepsTheStampWhereItWas)
{
    // This handler has no onCall, so it takes the message and answers nothing. The position list
    // must then hold just the point passed in.
    Ref<RecordingHandler> silent = RecordingHandler::Make();
    PESetBrushHandler(silent.Get());
    Point p = PointMake(3, 4);
    Array* list = DrawingRenderer_BrushSetPosition(&p);
    ASSERT_EQ(Array_Length(list), 1u);
    const Point* only = static_cast<const Point*>(Array_First(list));
    EXPECT_EQ(only->x, 3);
    EXPECT_EQ(only->y, 4);

    // Twelve bytes: one whole pair, the half pair is dropped.
    Ref<RecordingHandler> handler = RecordingHandler::Make();
    std::vector<Point> asked;
    AnswerWith(handler.Get(), {7, 8, 9}, false, &asked);
    PESetBrushHandler(handler.Get());
    list = DrawingRenderer_BrushSetPosition(&p);
    ASSERT_EQ(Array_Length(list), 1u);
    only = static_cast<const Point*>(Array_First(list));
    EXPECT_EQ(only->x, 7);
    EXPECT_EQ(only->y, 8);

    // An answer from a previous call does not leak into the next one.
    Ref<RecordingHandler> mute = RecordingHandler::Make();
    PESetBrushHandler(mute.Get());
    list = DrawingRenderer_BrushSetPosition(&p);
    ASSERT_EQ(Array_Length(list), 1u);
    EXPECT_EQ(static_cast<const Point*>(Array_First(list))->x, 3);
}

TEST_F(BrushPositionHandlerTest, ClearingTheHandlerRemovesThePositionHandler)
{
    Ref<RecordingHandler> handler = RecordingHandler::Make();
    PESetBrushHandler(handler.Get());
    // Checked first, so that the null below comes from the clearing and not from a handler that
    // was never installed.
    EXPECT_NE(Brush_GetHandler(), nullptr);
    PESetBrushHandler(nullptr);
    EXPECT_EQ(Brush_GetHandler(), nullptr);
}

} // namespace
