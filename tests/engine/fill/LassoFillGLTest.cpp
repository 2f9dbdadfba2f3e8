// The lasso fill at the end of a lasso stroke: the request to the filling
// handler, the answer's paths filled into the render layer, the erase and
// lock flags, the compositing switch, and the answers it refuses.
#include "FillTestSupport.h"

#include "api/HostAnswers.h"
#include "api/HostHandlers.h"
#include "brushes/Tesselator.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/LassoFill.h"
#include "renderer/StrokePipeline.h"
#include "renderer/TouchInput.h"
#include "runtime/Array.h"
#include "runtime/HostData.h"
#include "support/LogCapture.h"
#include "support/RecordingHandler.h"

#include "foundation/Data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace fill_test {
namespace {

// What the handler sends back for one request. The defaults describe a single opaque path with no
// erase, no lock and no edge stroke.
struct Answer {
    bool willErase = false;
    bool alphaLocked = false;
    int pathCount = 1;
    // Coordinates as x, y pairs, the paths one after another. The infos count in points, so point
    // 4 starts at float 8.
    std::vector<float> points;
    std::vector<int64_t> infos;  // start, count pairs
    // Null sends no preset at all, which is a different case from naming a file that does not
    // exist.
    const char* edgePreset = nullptr;
    float opacity = 1.0f;
};

// Four corners without repeating the first: Square(4, 4, 8) runs (4, 4), (12, 4), (12, 12), (4,
// 12), which is eight floats and an info of {0, 4}.
std::vector<float> Square(float x, float y, float size)
{
    return {x, y, x + size, y, x + size, y + size, x, y + size};
}

class LassoFill : public FillTest {
protected:
    void SetUp() override
    {
        FillTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would run on an engine that was not set up.
        if (HasFatalFailure())
            return;
        handler = RecordingHandler::Make();
        Layer_EraseAll(renderLayer);
        // A grey that differs from the white of the fill, so that a test can tell whether the
        // layer's tint was put back to the brush colour.
        color[0] = color[1] = color[2] = 0.2f;
    }
    void TearDown() override
    {
        // The handler's callback holds a pointer to this fixture, so it is uninstalled before the
        // fixture is destroyed.
        PESetFillingHandler(nullptr);
        HostAnswers_ClearTesselation();
        HostAnswers_ClearFillingNames();
        Array_Free(fillingPoints);
        // The pointer is global and SetLasso frees whatever it finds there, so a stale value would
        // be freed twice by the next test.
        fillingPoints = nullptr;
        FillTest::TearDown();
    }

    // The stroke's points: a closed square lasso.
    static void SetLasso(const std::vector<float>& values)
    {
        // Replaces a lasso that no fill has consumed yet. The values go in one by one, x and y as
        // separate entries, with the float carried in the pointer slot.
        Array_Free(fillingPoints);
        fillingPoints = Array_Alloc();
        for (float value : values)
            Array_AddLast(fillingPoints, PtrFromFloat(value));
    }

    // The handler answers inside the call.
    void AnswerWith(const Answer& answer)
    {
        PESetFillingHandler(handler.Get());
        // The answer is captured by value because the callback runs later, inside Fill. Only the
        // pointer of edgePreset is copied, so its text must outlive the call; the tests pass
        // literals.
        handler->onCall = [answer, this](const std::string& method, foundation::Array* arguments) {
            if (method != "onTesselationNeeded")
                return;
            requests++;
            if (arguments && arguments->Count() == 1)
                sentBytes = GetLength(nullptr, arguments->ObjectAtIndex(0));
            // Lengths are passed in bytes: four points are 8 floats, 32 bytes. An empty vector
            // becomes null instead of a block of length 0.
            HostData points = answer.points.empty()
                                  ? nullptr
                                  : CreateFloatData(nullptr, answer.points.data(),
                                                    static_cast<int32_t>(answer.points.size() * sizeof(float)));
            HostData infos = answer.infos.empty()
                                 ? nullptr
                                 : CreateData(nullptr, answer.infos.data(),
                                              static_cast<int32_t>(answer.infos.size() * sizeof(int64_t)));
            HostObject preset = answer.edgePreset ? CreateStringObject(nullptr, answer.edgePreset,
                                                                       static_cast<int32_t>(strlen(answer.edgePreset)))
                                                  : nullptr;
            // Hands the answer back while the engine is still inside its request, so it is there
            // when the call to the handler returns.
            PETesselationHandlerReturn(answer.willErase, answer.alphaLocked, answer.pathCount, points, infos, preset,
                                       answer.opacity, 0.0f, 1.0f, nullptr, nullptr, nullptr);
            // The objects were created here and are released here, after the answer has been
            // delivered.
            ReleaseData(nullptr, points);
            ReleaseData(nullptr, infos);
            ReleaseData(nullptr, preset);
        };
    }

    Rect Fill()
    {
        // Both rectangles start out null so that they show what this one fill marked, not what an
        // earlier stroke left in the global curveArea.
        Rect frameRect = RectNull;
        curveArea = RectNull;
        DrawingRenderer_FillLasso(nullptr, &frameRect);
        return frameRect;
    }

    static Pixel RenderAt(int x, int y)
    {
        Pixel pixel{};
        Layer_Use(renderLayer);
        // GL counts rows from the bottom: y = 8 from the top is row 16 - 1 - 8 = 7.
        glReadPixels(x, Height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    static void PaintRenderLayer(const Pixel& pixel)
    {
        Layer_Use(renderLayer);
        // The clear colour is GL state and stays set after the helper returns.
        glClearColor(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    foundation::Ref<RecordingHandler> handler;
    int requests = 0;
    int32_t sentBytes = 0;
};

const Pixel Clear = {0, 0, 0, 0};
const Pixel White = {255, 255, 255, 255};
const Pixel Red = {255, 0, 0, 255};

TEST_F(LassoFill, TheAnsweredPathIsFilledWhiteIntoTheRenderLayerAtItsOpacity)
{
    SetLasso(Square(4, 4, 8));
    Answer answer;
    answer.points = Square(4, 4, 8);
    answer.infos = {0, 4};
    answer.opacity = 0.5f;
    AnswerWith(answer);
    Rect dirty = Fill();
    EXPECT_EQ(requests, 1);
    // Four points of two floats make 32 bytes. The check is a lower bound because closing the
    // outline may add points.
    EXPECT_GE(sentBytes, 8 * 4) << "the closed lasso";
    // White at opacity 0.5 is 127.5 in premultiplied form, in the colour channels as well as in
    // alpha; the tolerance absorbs the rounding.
    EXPECT_PRED3(Near, RenderAt(8, 8), (Pixel{128, 128, 128, 128}), 2);
    EXPECT_EQ(RenderAt(2, 8), Clear);
    EXPECT_EQ(RenderAt(14, 14), Clear);
    // Every point's 2 x 2 box is dirty, in the frame and the curve area.
    EXPECT_FLOAT_EQ(dirty.origin.x, 3.0f);
    // The square spans 4 to 12 and its points are widened by 1 on either side, so the dirty range
    // is 3 to 13.
    EXPECT_FLOAT_EQ(dirty.size.width, 10.0f);
    EXPECT_FLOAT_EQ(curveArea.size.height, 10.0f);
    // The answer and the lasso are consumed.
    EXPECT_EQ(tesselationPathsPoints, nullptr);
    EXPECT_EQ(tesselationPathsInfo, nullptr);
    EXPECT_EQ(tesselationPathCount, 0);
    EXPECT_EQ(fillingPoints, nullptr);
    // The render layer is tinted by the brush colour again for the commit.
    EXPECT_FLOAT_EQ(renderLayer->color[0], 0.2f);
    // The 0.5 of the answer is already in the pixels, so the layer's own opacity is expected at 1,
    // not at 0.5.
    EXPECT_FLOAT_EQ(Layer_GetOpacity(renderLayer), 1.0f);
}

TEST_F(LassoFill, EveryPathIsFilledAndAMissingEdgePresetMarksPathZeroOnly)
{
    SetLasso(Square(1, 1, 4));
    Answer answer;
    answer.points = Square(1, 1, 4);
    std::vector<float> second = Square(10, 2, 4);
    std::vector<float> third = Square(16, 8, 5);
    answer.points.insert(answer.points.end(), second.begin(), second.end());
    answer.points.insert(answer.points.end(), third.begin(), third.end());
    answer.pathCount = 3;
    // Start and count for three paths, counted in points: the second begins at point 4, the third
    // at point 8.
    answer.infos = {0, 4, 4, 4, 8, 4};
    for (const char* preset : {static_cast<const char*>(nullptr), "xmls/no-such-edge.xml"}) {
        SCOPED_TRACE(preset ? preset : "no edge preset");
        // Wipes the first round's white, which would otherwise let the second round pass without
        // filling anything.
        Layer_EraseAll(renderLayer);
        // The fill consumes the lasso, so the second round needs a new one.
        SetLasso(Square(1, 1, 4));
        answer.edgePreset = preset;
        AnswerWith(answer);
        Rect dirty = Fill();
        EXPECT_EQ(RenderAt(3, 3), White);
        EXPECT_EQ(RenderAt(12, 4), White);
        EXPECT_EQ(RenderAt(18, 10), White);
        EXPECT_EQ(RenderAt(8, 12), Clear);
        float right = dirty.origin.x + dirty.size.width;
        // Without a preset the third path counts too: 16 + 5 + 1 = 22. With a preset that cannot
        // be found the rectangle ends at path 0: 1 + 4 + 1 = 6.
        EXPECT_FLOAT_EQ(right, preset ? 6.0f : 22.0f);
        EXPECT_EQ(fillingEdgePreset, nullptr);
    }
}

TEST_F(LassoFill, AnEdgePresetStrokesTheOutlineOfPathZeroOnly)
{
    SetLasso(Square(3, 3, 6));
    Answer answer;
    answer.points = Square(3, 3, 6);
    std::vector<float> second = Square(14, 3, 6);
    answer.points.insert(answer.points.end(), second.begin(), second.end());
    answer.pathCount = 2;
    answer.infos = {0, 4, 4, 4};
    answer.edgePreset = "xmls/pencil.01.xml";
    AnswerWith(answer);
    Rect dirty = Fill();
    EXPECT_EQ(RenderAt(6, 6), White);
    EXPECT_EQ(RenderAt(17, 6), White);
    // Just outside path 0's top edge lies the stroke; outside path 1 nothing.
    EXPECT_GT(RenderAt(6, 2)[3], 0);
    EXPECT_EQ(RenderAt(17, 2)[3], 0);
    // 14 is the left edge of path 1, so a stroke along that path would push the rectangle past it.
    EXPECT_LT(dirty.origin.x + dirty.size.width, 14.0f) << "only path 0 was stroked";
    EXPECT_EQ(fillingEdgePreset, nullptr);
}

TEST_F(LassoFill, WillEraseClearsTheStrokeFirstAndTheLockFlagReachesTheRenderLayer)
{
    // Red both inside and outside the path: afterwards white shows the fill, and clear at (1, 1)
    // shows that the erase covered the area around it as well.
    PaintRenderLayer(Red);
    SetLasso(Square(4, 4, 8));
    Answer answer;
    answer.points = Square(4, 4, 8);
    answer.infos = {0, 4};
    answer.willErase = true;
    answer.alphaLocked = true;
    AnswerWith(answer);
    Fill();
    EXPECT_EQ(RenderAt(8, 8), White);
    EXPECT_EQ(RenderAt(1, 1), Clear);
    EXPECT_TRUE(Layer_IsAlphaLocked(renderLayer));
}

TEST_F(LassoFill, ANearWhiteColourOverADryMultiplyRenderLayerScreens)
{
    // In this table a dry layer in mode 1 or 5 ends in mode 2 for grey 0.95. Wet keeps mode 1,
    // grey 0.5 turns mode 5 into 1, and mode 0 stays as it is.
    struct Case {
        int32_t mode;
        float grey;
        bool wet;
        int32_t expected;
    } cases[] = {{1, 0.95f, false, 2}, {5, 0.95f, false, 2}, {1, 0.95f, true, 1}, {5, 0.5f, false, 1}, {0, 0.95f, false, 0}};
    for (const Case& c : cases) {
        // Set anew for each case, since the fill before it may have changed the mode.
        Layer_SetCompositingMode(renderLayer, c.mode);
        Layer_SetWet(renderLayer, c.wet);
        color[0] = color[1] = color[2] = c.grey;
        SetLasso(Square(4, 4, 8));
        Answer answer;
        answer.points = Square(4, 4, 8);
        answer.infos = {0, 4};
        AnswerWith(answer);
        Fill();
        EXPECT_EQ(Layer_GetCompositingMode(renderLayer), c.expected) << c.mode << " " << c.grey << " " << c.wet;
    }
    Layer_SetWet(renderLayer, false);
    Layer_SetCompositingMode(renderLayer, 0);
}

TEST_F(LassoFill, AnswersWhoseNumbersDoNotFitTheirDataAreRefused)
{
    struct Case {
        const char* what;
        int pathCount;
        // The answer holds four points. {2, 4} would end at point 6, and two paths need four
        // numbers where {0, 4} has two. 1 + INT64_MAX does not fit in 64 bits, so a plain test of
        // start + count against the size could not be relied on.
        std::vector<int64_t> infos;
    } cases[] = {
        {"a path past the points", 1, {2, 4}},
        {"a negative start", 1, {-1, 4}},
        {"a negative count", 1, {0, -4}},
        {"more paths than infos", 2, {0, 4}},
        {"a count that overflows", 1, {1, INT64_MAX}},
    };
    for (const Case& c : cases) {
        PaintRenderLayer(Red);
        SetLasso(Square(4, 4, 8));
        Answer answer;
        answer.points = Square(4, 4, 8);
        answer.infos = c.infos;
        answer.pathCount = c.pathCount;
        AnswerWith(answer);
        Fill();
        // The layer was red beforehand, so red here means that nothing was drawn; the second check
        // shows that the refused answer is not kept for a later stroke.
        EXPECT_EQ(RenderAt(8, 8), Red) << c.what;
        EXPECT_EQ(tesselationPathsPoints, nullptr) << c.what;
    }
}

TEST_F(LassoFill, AHandlerThatNeverAnswersOrIsMissingLeavesTheStroke)
{
    LogCapture log;
    PaintRenderLayer(Red);
    SetLasso(Square(4, 4, 8));
    // No handler is installed at this point, so the request finds no method to call.
    Fill();
    EXPECT_TRUE(log.Contains("No method \"onTesselationNeeded\" found...\n"));
    EXPECT_EQ(RenderAt(8, 8), Red);
    // The lasso is consumed even though nothing was filled, so its points cannot leak into the
    // next stroke.
    EXPECT_EQ(fillingPoints, nullptr);

    PESetFillingHandler(handler.Get());
    // Counts the call but sends nothing back, which separates a handler that does not answer from
    // one that is missing.
    handler->onCall = [this](const std::string&, foundation::Array*) { requests++; };
    SetLasso(Square(4, 4, 8));
    Fill();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(log.Contains("No answer to \"onTesselationNeeded\" from the handler: skipped.\n"));
    EXPECT_EQ(RenderAt(8, 8), Red);

    auto silent = SilentHandler::Make();
    PESetFillingHandler(silent.Get());
    SetLasso(Square(4, 4, 8));
    Fill();
    EXPECT_EQ(RenderAt(8, 8), Red);
}

} // namespace
} // namespace fill_test
