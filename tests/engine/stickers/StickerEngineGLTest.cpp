// Stickers through the public functions on a real document: lifts, mask and
// lasso cuts, the commit and its cancel, undo around a floating sticker,
// the commit onto a new layer, the PNG export and the screen.
#include "StickerTestSupport.h"

#include "../renderer/StrokeTestSupport.h"

#include "renderer/DrawingRendererState.h"
#include "renderer/Layers.h"
#include "renderer/Sticker.h"
#include "runtime/HostData.h"
#include "runtime/UndoStack.h"

#include "support/RecordingHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace sticker_test;
using stroke_test::LayerPixels;
using stroke_test::ViewHeight;
using stroke_test::ViewWidth;

// W also serves as the row stride, in pixels, for each byte buffer the tests index, so buffers of
// another size must not go through the W-based helpers.
constexpr int W = ViewWidth;
constexpr int H = ViewHeight;

// The cut region of the mask tests: x 10 to 29, y 8 to 23.
constexpr int CutX = 10, CutY = 8, CutW = 20, CutH = 16;

// Both ranges are half open: x 29 is inside and 30 is outside. The bounds are the same ones
// CutWithMask hands to MaskData.
bool InCut(int x, int y)
{
    return x >= CutX && x < CutX + CutW && y >= CutY && y < CutY + CutH;
}

// Rows run top-down with four bytes a pixel, so (7, 5) starts at byte (5 * W + 7) * 4. The pointer
// borrows from the vector and nothing checks the range; with a temporary such as Layer1() it is
// valid only until the end of the full expression.
const uint8_t* PixelAt(const std::vector<uint8_t>& pixels, int x, int y)
{
    return &pixels[(static_cast<size_t>(y) * W + x) * 4];
}

// The tolerance applies to each channel separately, alpha included. The default of 0 asks for
// identical bytes, which suits pixels restored or left alone; tests of redrawn, blended or
// on-screen pixels pass 1 or 2.
bool SamePixel(const uint8_t* a, const uint8_t* b, int tolerance = 0)
{
    for (int c = 0; c < 4; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > tolerance)
            return false;
    return true;
}

// Puts a known pattern on layer 1 before each test and keeps the same bytes on the CPU side, so
// that a test can cut, move and commit and then compare the layer with what it held. Tests that
// read a layer back after a cut or a commit call Frame() in between.
class StickerEngine : public stroke_test::StrokeTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first, since Layers_Get(1) needs its document. A fatal
        // assertion in there only returns from that function, so the failure has to be checked
        // here or the next lines would run without a layer.
        StrokeTest::SetUp();
        if (HasFatalFailure())
            return;
        original = PatternImage(W, H);
        SetLayerTopDown(Layers_Get(1), original);
    }
    void TearDown() override
    {
        // The sticker and its handle image are state outside the fixture object. Without these two
        // calls a sticker left floating, or the handle set by one test, would carry over into the
        // next one. Both run before the base class takes its own set-up down.
        Sticker_Release();
        Sticker_SetHandleAsset(nullptr, 0, 0.0f, 0.0f);
        StrokeTest::TearDown();
    }

    // Builds a mask of W * H * 4 bytes with 255 in all four channels inside the rectangle and 0
    // outside. `trim` shortens only the length that is declared: with 1, the data is one byte less
    // than a full mask. The caller owns the result and must release it.
    static HostData MaskData(int x0, int y0, int w, int h, size_t trim = 0)
    {
        std::vector<uint8_t> mask(static_cast<size_t>(W) * H * 4, 0);
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                for (int c = 0; c < 4; ++c)
                    mask[(static_cast<size_t>(y) * W + x) * 4 + c] = 255;
        return CreateData(nullptr, mask.data(), static_cast<int32_t>(mask.size() - trim));
    }

    // The mask is released as soon as the call returns, before any Frame(), so the tests also rely
    // on the engine not needing the caller's reference later.
    static void CutWithMask(long layer, size_t trim = 0)
    {
        HostData mask = MaskData(CutX, CutY, CutW, CutH, trim);
        PEEraseLayerWithMask(layer, mask);
        ReleaseData(nullptr, mask);
    }

    // A lasso cut of one square path from (x0, y0) to (x1, y1) in points;
    // `infoStart` and `pointCount` describe the path to the engine.
    static void CutWithSquare(long layer, float x0, float y0, float x1, float y1, int64_t infoStart = 0,
                              int64_t pointCount = 4)
    {
        // The corners go round the square in order and the first is not repeated, so closing the
        // path is left to the engine. The default info {0, 4} covers exactly these four points; a
        // start of 2 with a count of 4 asks for more than there are.
        const float points[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
        const int64_t info[2] = {infoStart, pointCount};
        HostData pointData = CreateFloatData(nullptr, points, sizeof points);
        HostData infoData = CreateData(nullptr, info, sizeof info);
        // The 1 goes with the single start and count pair in `info`. The two data objects carry
        // their lengths in bytes, hence the plain sizeof.
        PEEraseLayerWithPaths(layer, 1, pointData, infoData);
        ReleaseData(nullptr, pointData);
        ReleaseData(nullptr, infoData);
    }

    std::vector<uint8_t> Layer1() { return LayerPixels(Layers_Get(1)); }

    // Counts the differing pixels instead of expecting each one, so a failure gives one message
    // with a number rather than one per pixel. The comparison has no tolerance: a commit that
    // redraws the sticker passes only if it lands on exactly the same bytes.
    void ExpectLayer1IsOriginal(const char* what)
    {
        std::vector<uint8_t> now = Layer1();
        int differing = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                differing += SamePixel(PixelAt(now, x, y), PixelAt(original, x, y)) ? 0 : 1;
        EXPECT_EQ(differing, 0) << what;
    }

    // What layer 1 holds when a test starts. Tests that refill the layer with another image must
    // not call ExpectLayer1IsOriginal, because this copy is not updated.
    std::vector<uint8_t> original;
};

TEST_F(StickerEngine, AMaskCutLiftsThePixelsIntoACancellableStickerOverTheirPlace)
{
    CutWithMask(1);
    Frame();
    ASSERT_TRUE(PEStickerExists());
    EXPECT_TRUE(Sticker_CanCancel());
    PESize size = PEGetStickerSize();
    EXPECT_EQ(size.width, CutW);
    EXPECT_EQ(size.height, CutH);
    // The position is the centre of the sticker, not its corner: 10 + 20 / 2 = 20 and 8 + 16 / 2 =
    // 16.
    PEPoint position = PEGetStickerPosition();
    EXPECT_DOUBLE_EQ(position.x, CutX + CutW / 2.0);
    EXPECT_DOUBLE_EQ(position.y, CutY + CutH / 2.0);
    std::vector<uint8_t> now = Layer1();
    // One pixel inside the cut must be fully transparent, while its neighbour just left of the
    // region, at x 9, must keep its bytes.
    EXPECT_EQ(PixelAt(now, CutX + 3, CutY + 3)[3], 0);
    EXPECT_TRUE(SamePixel(PixelAt(now, CutX - 1, CutY), PixelAt(original, CutX - 1, CutY)));
    // An unmoved cut looks on screen as the uncut layer did.
    EXPECT_TRUE(PECanUndo());
    EXPECT_FALSE(PECanRedo());
}

TEST_F(StickerEngine, CommittingAnUnmovedCutRestoresTheLayerExactly)
{
    CutWithMask(1);
    Frame();
    // The sticker has not been touched, so it can still be cancelled, and the commit takes back
    // the cut's undo record instead of drawing. That is why the exact comparison below is fair.
    PEApplySticker();
    Frame();
    EXPECT_FALSE(PEStickerExists());
    ExpectLayer1IsOriginal("after the cancelling commit");
}

TEST_F(StickerEngine, ADragOfOnePointMakesTheCommitDrawTheStickerThere)
{
    CutWithMask(1);
    Frame();
    // (20, 16) is the centre of the sticker, so the touch takes hold of it rather than starting a
    // stroke. At the default drawing frame one point is one pixel.
    PEOnTouchBegan(20, 16, 100);
    Frame();
    PEOnTouchMoved(21, 16, 116);
    Frame();
    PEOnTouchEnded(21, 16, 132);
    Frame();
    ASSERT_TRUE(PEStickerExists());
    // The move clears the cancel flag, which sends the commit down the drawing path. If it were
    // still set, the commit would put the pixels back where they came from.
    EXPECT_FALSE(Sticker_CanCancel());
    PEApplySticker();
    Frame();
    std::vector<uint8_t> now = Layer1();
    // Pixel exact, one pixel to the right; the vacated column is empty. (The
    // last column lands on uncut pixels, composited over them.)
    for (int y = CutY; y < CutY + CutH; ++y) {
        // Source columns 10 to 28 are looked up at 11 to 29. Source column 29 is left out because
        // it lands on x 30, outside the hole.
        for (int x = CutX; x < CutX + CutW - 1; ++x)
            EXPECT_TRUE(SamePixel(PixelAt(now, x + 1, y), PixelAt(original, x, y), 1)) << x << "," << y;
        EXPECT_EQ(PixelAt(now, CutX, y)[3], 0) << y;
    }
}

// A record stacked while the sticker floats (here a layer addition) first
// commits the sticker, so the commit can never undo that record instead of
// the cut.
TEST_F(StickerEngine, ARecordStackedWhileACutFloatsCommitsItFirst)
{
    CutWithMask(1);
    Frame();
    PEAddLayerWH(0, 0, true);
    Frame();
    EXPECT_FALSE(PEStickerExists());
    // The document starts with two layers, so 3 shows that the addition went through, and that it
    // was not lost when the sticker was committed.
    EXPECT_EQ(PEGetLayerCount(), 3);
    ExpectLayer1IsOriginal("after the addition");
    // There is no sticker left by now, so this commit must do nothing. If it still tried to cancel
    // the cut, it would undo the layer addition on top of the stack.
    PEApplySticker();
    Frame();
    EXPECT_EQ(PEGetLayerCount(), 3);
    // One undo takes back the addition only.
    PEUndo();
    Frame();
    EXPECT_EQ(PEGetLayerCount(), 2);
    ExpectLayer1IsOriginal("after undoing the addition");
}

// Should the cut's record not be on top after all (here the undo stack was
// off while cutting, so there is none), the commit draws the unmoved
// sticker back rather than undoing someone else's record.
TEST_F(StickerEngine, ACancelWithoutItsOwnRecordDrawsInsteadOfUndoingAnother)
{
    PEAddLayerWH(0, 0, true);
    Frame();
    // The addition above is already on the stack, and the cut adds nothing to it. Frame() has to
    // run before the stack is switched on again, so that the whole cut happens while it is off.
    PEDisableUndoStack(true);
    CutWithMask(1);
    Frame();
    PEDisableUndoStack(false);
    ASSERT_TRUE(PEStickerExists());
    // The flag is set although no record backs it, which is the case under test: the flag alone
    // must not decide that an undo is right.
    ASSERT_TRUE(Sticker_CanCancel());
    PEApplySticker();
    Frame();
    // Still three layers, so the addition was not undone in place of the cut. The pixels came back
    // by drawing, hence the tolerance of 1 below.
    EXPECT_EQ(PEGetLayerCount(), 3);
    std::vector<uint8_t> now = Layer1();
    for (int y = CutY; y < CutY + CutH; ++y)
        for (int x = CutX; x < CutX + CutW; ++x)
            EXPECT_TRUE(SamePixel(PixelAt(now, x, y), PixelAt(original, x, y), 1)) << x << "," << y;
}

TEST_F(StickerEngine, UndoWithAFreshCutCancelsTheCutOnly)
{
    // Puts an older record beneath the cut's. The first undo must stop at the cut and leave three
    // layers; the second then reaches the addition and leaves two.
    PEAddLayerWH(0, 0, true);
    Frame();
    ASSERT_EQ(PEGetLayerCount(), 3);
    CutWithMask(1);
    Frame();
    ASSERT_TRUE(PEStickerExists());
    PEUndo();
    Frame();
    EXPECT_FALSE(PEStickerExists());
    ExpectLayer1IsOriginal("after the undo");
    EXPECT_EQ(PEGetLayerCount(), 3);
    PEUndo();
    Frame();
    EXPECT_EQ(PEGetLayerCount(), 2);
}

TEST_F(StickerEngine, UndoAfterACommittedMovedStickerGivesTheLayerBack)
{
    CutWithMask(1);
    Frame();
    PEOnTouchBegan(20, 16, 100);
    // Five points right and three down, so the landed sticker covers part of its own hole and part
    // of the uncut pixels.
    PEOnTouchMoved(25, 19, 116);
    PEOnTouchEnded(25, 19, 132);
    Frame();
    Frame();
    PEApplySticker();
    Frame();
    // A single undo has to take back both the landing and the cut. If they were two steps, the
    // hole would still be there.
    PEUndo();
    Frame();
    ExpectLayer1IsOriginal("after undoing the moved sticker");
}

TEST_F(StickerEngine, ALassoCutPaintsThePaperBackAndLeavesOtherLayersTransparent)
{
    struct Case {
        long layer;
        uint8_t inside[4];
    } cases[] = {{0, {255, 255, 255, 255}}, {1, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        Layer* layer = Layers_Get(static_cast<int32_t>(c.layer));
        SetLayerTopDown(layer, SolidImage(W, H, 200, 0, 0, 255));
        CutWithSquare(c.layer, 10, 10, 30, 30);
        Frame();
        ASSERT_TRUE(PEStickerExists()) << c.layer;
        std::vector<uint8_t> now = LayerPixels(layer);
        EXPECT_TRUE(SamePixel(PixelAt(now, 20, 20), c.inside, 1)) << c.layer;
        const uint8_t red[4] = {200, 0, 0, 255};
        // (40, 20) lies outside the square from 10 to 30 and must keep its red exactly.
        EXPECT_TRUE(SamePixel(PixelAt(now, 40, 20), red)) << c.layer;
        PEGetStickerPNG(nullptr); // a request without a handler does nothing
        // Clears the sticker so that the second case starts without one and its existence check
        // means something.
        PERemoveSticker();
        Frame();
        EXPECT_FALSE(PEStickerExists());
    }
}

TEST_F(StickerEngine, RefusedCutsChangeNoLayerAndStackNothing)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and the cut
        // helpers they call are static.
        void (*cut)();
        const char* logged;
    } cases[] = {
        {"a path running past its points", [] { CutWithSquare(1, 10, 10, 30, 30, 2, 4); }, "EraseLayerWithPaths"},
        {"a negative point count", [] { CutWithSquare(1, 10, 10, 30, 30, 0, -4); }, "EraseLayerWithPaths"},
        {"a mask one byte short", [] { CutWithMask(1, 1); }, "refused a mask"},
        {"a layer that is not there", [] { CutWithMask(7); }, "refused layer index"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message logged by an earlier one cannot satisfy the
        // check below.
        LogCapture log;
        c.cut();
        Frame();
        EXPECT_FALSE(PEStickerExists()) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        // The undo stack is empty when the test starts and no case may add to it, so this holds on
        // each round.
        EXPECT_FALSE(UndoStack_CanUndo(undoStack)) << c.name;
        ExpectLayer1IsOriginal(c.name);
    }
}

TEST_F(StickerEngine, LiftingALayerWithOnePixelMakesNoStickerAndKeepsThePixel)
{
    std::vector<uint8_t> single(static_cast<size_t>(W) * H * 4, 0);
    // One opaque red pixel at (7, 5); the rest of the layer is transparent.
    single[(5 * W + 7) * 4 + 0] = 255;
    single[(5 * W + 7) * 4 + 3] = 255;
    SetLayerTopDown(Layers_Get(1), single);
    PECreateStickerFromLayer(1);
    Frame();
    EXPECT_FALSE(PEStickerExists());
    EXPECT_EQ(PixelAt(Layer1(), 7, 5)[3], 255);
}

TEST_F(StickerEngine, LiftingALayerTakesItsContentAndACancelPutsItBack)
{
    PECreateStickerFromLayer(1);
    Frame();
    ASSERT_TRUE(PEStickerExists());
    // The pattern reaches both side edges of the layer, so the lifted content is as wide as the
    // document.
    EXPECT_EQ(PEGetStickerSize().width, W);
    std::vector<uint8_t> now = Layer1();
    EXPECT_EQ(PixelAt(now, 40, 30)[3], 0);
    PEApplySticker();
    Frame();
    ExpectLayer1IsOriginal("after cancelling the lift");
}

TEST_F(StickerEngine, ApplyingOnANewLayerWithUndoFirstKeepsTheSourceAndMovesTheSelection)
{
    CutWithMask(1);
    Frame();
    // Without this the untouched cut would count as cancellable, and the commit could put it back
    // instead of drawing it.
    PESetStickerCanCancel(false);
    // With `true` the cut is undone first, so the source layer gets its pixels back and the
    // sticker lands as a copy on the added layer, which takes index 2 and becomes the selected
    // one.
    PEApplyStickerOnNewLayer(true);
    Frame();
    EXPECT_FALSE(PEStickerExists());
    ASSERT_EQ(PEGetLayerCount(), 3);
    EXPECT_EQ(PEGetLayerIndex(), 2);
    ExpectLayer1IsOriginal("the source layer");
    std::vector<uint8_t> added = LayerPixels(Layers_Get(2));
    // Looks at one pixel in nine. The steps of 3 still reach into the cut, at x 12 to 27 and y 9
    // to 21, and cover the empty area around it.
    for (int y = 0; y < H; y += 3)
        for (int x = 0; x < W; x += 3) {
            if (InCut(x, y))
                EXPECT_TRUE(SamePixel(PixelAt(added, x, y), PixelAt(original, x, y), 1)) << x << "," << y;
            else
                EXPECT_EQ(PixelAt(added, x, y)[3], 0) << x << "," << y;
        }
}

TEST_F(StickerEngine, ThePNGOfATurnedAndScaledStickerIsTheImageAtItsOwnSize)
{
    std::vector<uint8_t> image = PatternImage(8, 6);
    std::vector<uint8_t> png = EncodePNG(image, 8, 6);
    HostData data = CreateData(nullptr, png.data(), static_cast<int32_t>(png.size()));
    PECreateSticker(data);
    ReleaseData(nullptr, data);
    Frame();
    ASSERT_TRUE(PEStickerExists());
    EXPECT_FALSE(Sticker_CanCancel());
    // An eighth of a full turn, together with a scale of 2. An export that applied the transform
    // would not come back as 8 by 6.
    Sticker_SetRotation(0.785398163f);
    Sticker_SetScale(PointMake(2.0f, 2.0f));
    // Marks the sticker as transformed, in step with the turn and scale set just above.
    currentSticker->pixelExact = false;

    auto handler = RecordingHandler::Make();
    std::vector<uint8_t> answered;
    handler->onCall = [&](const std::string& method, foundation::Array* arguments) {
        if (method == "onStickerPNGReady" && arguments && arguments->Count() == 1) {
            const uint8_t* bytes = GetBytes(nullptr, arguments->ObjectAtIndex(0));
            // The bytes are copied during the callback, so the test does not depend on how long
            // the argument lives afterwards.
            answered.assign(bytes, bytes + GetLength(nullptr, arguments->ObjectAtIndex(0)));
        }
    };
    PEGetStickerPNG(handler.Get());
    Frame();
    ASSERT_FALSE(answered.empty());
    // This only points into `answered`, which must stay unchanged until the decoding is done.
    PNGData answer = {static_cast<int32_t>(answered.size()), answered.data()};
    RawImageData decoded = Textures_GetRawImageDataFromPNG(&answer, GL_RGBA);
    ASSERT_EQ(decoded.width, 8u);
    ASSERT_EQ(decoded.height, 6u);
    int differing = 0;
    for (size_t i = 0; i < image.size(); ++i)
        differing += std::abs(int(decoded.pixels[i]) - int(image[i])) > 2 ? 1 : 0;
    EXPECT_EQ(differing, 0);
    Textures_ReleaseRawImageData(&decoded);
    // The sticker keeps its transform.
    EXPECT_NEAR(PEGetStickerRotation(), 0.785398163f, 1e-6f);
    EXPECT_DOUBLE_EQ(PEGetStickerScale().width, 2.0);
}

TEST_F(StickerEngine, ThePNGRequestAnswersNullWithoutAStickerAndLogsAMissingMethod)
{
    auto handler = RecordingHandler::Make();
    PEGetStickerPNG(handler.Get());
    Frame();
    // Without a sticker the handler is still called once, with null, so a caller waiting for an
    // answer gets one.
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"onStickerPNGReady null"}));
    LogCapture log;
    // This handler lacks the callback method; the request must end in a log line.
    auto silent = SilentHandler::Make();
    PEGetStickerPNG(silent.Get());
    Frame();
    EXPECT_TRUE(log.Contains("No method \"onStickerPNGReady\" found...\n"));
}

TEST_F(StickerEngine, AnUnmovedCutLooksOnScreenAsTheUncutLayerDid)
{
    Frame();
    std::vector<uint8_t> before = view->ReadPixels();
    CutWithMask(1);
    Frame();
    Frame();
    std::vector<uint8_t> after = view->ReadPixels();
    // The marching ants run along the outline; compare inside it.
    int differing = 0;
    // Leaves out two pixels on each side, so x runs from 12 to 27 and y from 10 to 21.
    for (int y = CutY + 2; y < CutY + CutH - 2; ++y)
        for (int x = CutX + 2; x < CutX + CutW - 2; ++x)
            differing += SamePixel(&after[(y * W + x) * 4], &before[(y * W + x) * 4], 2) ? 0 : 1;
    EXPECT_EQ(differing, 0);
    // The outline itself is drawn: its top edge is not what the layer shows.
    int outline = 0;
    for (int x = CutX + 2; x < CutX + CutW - 2; ++x)
        outline += SamePixel(&after[(CutY * W + x) * 4], &before[(CutY * W + x) * 4], 2) ? 0 : 1;
    EXPECT_GT(outline, 0);
}

TEST_F(StickerEngine, AHandleImageIsDrawnOnTheCornerInsteadOfTheMarchingAnts)
{
    std::vector<uint8_t> png = EncodePNG(SolidImage(4, 4, 255, 0, 0, 255), 4, 4);
    HostData data = CreateData(nullptr, png.data(), static_cast<int32_t>(png.size()));
    PESetStickerHandleAsset(data, 8.0f, 8.0f);
    ReleaseData(nullptr, data);
    Frame();
    std::vector<uint8_t> before = view->ReadPixels();
    CutWithMask(1);
    Frame();
    std::vector<uint8_t> after = view->ReadPixels();
    const uint8_t red[4] = {255, 0, 0, 255};
    // Two pixels beyond the bottom-right corner, at (32, 26). With a handle of 8 by 8 points this
    // is within the image, and the solid red makes it easy to tell from the pattern.
    EXPECT_TRUE(SamePixel(&after[((CutY + CutH + 2) * W + CutX + CutW + 2) * 4], red, 2));
    int outline = 0;
    for (int x = CutX + 2; x < CutX + CutW - 2; ++x)
        outline += SamePixel(&after[(CutY * W + x) * 4], &before[(CutY * W + x) * 4], 2) ? 0 : 1;
    // The same top edge as in the test above, with the opposite result: setting a handle image
    // turns the outline off.
    EXPECT_EQ(outline, 0);
    // The handle square beyond the bottom-right corner takes the touch.
    EXPECT_TRUE(PEStickerHitTest(CutX + CutW + 3, CutY + CutH + 3));
}

TEST_F(StickerEngine, WithAFloatingStickerUndoIsOfferedAndRedoIsNot)
{
    // The stack is off while the sticker is made, so it holds no record. PECanUndo can then be
    // true only because a sticker floats.
    PEDisableUndoStack(true);
    std::vector<uint8_t> png = EncodePNG(SolidImage(4, 4, 9, 9, 9, 255), 4, 4);
    HostData data = CreateData(nullptr, png.data(), static_cast<int32_t>(png.size()));
    PECreateSticker(data);
    ReleaseData(nullptr, data);
    Frame();
    PEDisableUndoStack(false);
    ASSERT_TRUE(PEStickerExists());
    EXPECT_FALSE(UndoStack_CanUndo(undoStack));
    EXPECT_TRUE(PECanUndo());
    EXPECT_FALSE(PECanRedo());
    // The undo lands the sticker and finds nothing else to undo.
    PEUndo();
    Frame();
    EXPECT_FALSE(PEStickerExists());
    // This sticker was not cut from a layer, so there is nothing to cancel and the undo commits
    // it. Its grey value 9 is found near the middle of the document, where new stickers are
    // placed.
    EXPECT_EQ(PixelAt(Layer1(), 47, 31)[0], 9);
}

TEST_F(StickerEngine, ANewDrawingFrameKeepsTheStickerOverTheSameSpot)
{
    CutWithMask(1);
    Frame();
    PESetDrawingFrame(10, 5, 2 * W, 2 * H);
    // The centre goes from 20 to 10 + 20 * 2 = 50, and y from 16 to 5 + 16 * 2 = 37. The getters
    // show the new values without a Frame().
    EXPECT_DOUBLE_EQ(PEGetStickerPosition().x, 10 + 20 * 2.0);
    EXPECT_DOUBLE_EQ(PEGetStickerPosition().y, 5 + 16 * 2.0);
    EXPECT_DOUBLE_EQ(PEGetStickerScale().width, 2.0);
    // Committing at the zoomed frame lands it where it came from.
    PESetStickerCanCancel(false);
    PEApplySticker();
    Frame();
    // The sticker's scale of 2 and the doubled frame cancel out, so one sticker pixel meets one
    // layer pixel and even the drawn commit is exact.
    ExpectLayer1IsOriginal("after the commit at a zoomed frame");
}

TEST_F(StickerEngine, AFrameOfNoAreaLeavesTheStickerItsSize)
{
    CutWithMask(1);
    Frame();
    PESetDrawingFrame(10, 5, 2 * W, 2 * H);
    // No width, no height, a negative width, and nothing at all. Scaling the sticker by such a
    // frame would leave it with no size, and no later ratio could bring that back.
    const float degenerate[][4] = {{10, 5, 0, 2 * H}, {10, 5, 2 * W, 0}, {0, 0, -W, H}, {0, 0, 0, 0}};
    for (const auto& frame : degenerate) {
        PESetDrawingFrame(static_cast<long>(frame[0]), static_cast<long>(frame[1]), static_cast<long>(frame[2]),
                          static_cast<long>(frame[3]));
        EXPECT_DOUBLE_EQ(PEGetStickerScale().width, 2.0);
        EXPECT_DOUBLE_EQ(PEGetStickerPosition().x, 10 + 20 * 2.0);
    }
    // The next real frame still scales it, from the last frame of area.
    PESetDrawingFrame(0, 0, W, H);
    // The ratio is taken against the 2 * W frame, not the empty ones after it: 2 * W / (2 * W) =
    // 1, and the centre goes back from 50 to (50 - 10) / 2 = 20.
    EXPECT_DOUBLE_EQ(PEGetStickerScale().width, 1.0);
    EXPECT_DOUBLE_EQ(PEGetStickerPosition().x, 20.0);
    PESetStickerCanCancel(false);
    PEApplySticker();
    Frame();
    ExpectLayer1IsOriginal("after the frames of no area");
}

TEST_F(StickerEngine, ACutAtAZoomedAndPannedFrameSitsOverThePixelsItCameFrom)
{
    PESetDrawingFrame(10, 5, 2 * W, 2 * H);
    // The mask is in document pixels whatever the frame, while the position and the hit test are
    // in screen points.
    CutWithMask(1);
    Frame();
    ASSERT_TRUE(PEStickerExists());
    // Screen points at twice the document's size, moved by the frame.
    EXPECT_DOUBLE_EQ(PEGetStickerPosition().x, 10 + (CutX + CutW / 2.0) * 2.0);
    EXPECT_DOUBLE_EQ(PEGetStickerPosition().y, 5 + (CutY + CutH / 2.0) * 2.0);
    EXPECT_DOUBLE_EQ(PEGetStickerScale().width, 2.0);
    // On screen the sticker's top-left corner is at (30, 21). The point (31, 22) is just inside,
    // and (28, 22) is two points left of the edge.
    EXPECT_TRUE(PEStickerHitTest(10 + CutX * 2 + 1, 5 + CutY * 2 + 1));
    EXPECT_FALSE(PEStickerHitTest(10 + CutX * 2 - 2, 5 + CutY * 2 + 1));
    PESetStickerCanCancel(false);
    PEApplySticker();
    Frame();
    ExpectLayer1IsOriginal("after drawing it back at the zoomed frame");
}

TEST_F(StickerEngine, DrawingAStickerStampsACopyAndKeepsItFloating)
{
    CutWithMask(1);
    Frame();
    PEOnTouchBegan(20, 16, 100);
    // The drag has no move event: the end point alone carries the sticker 24 points down, from y
    // 16 to 40.
    PEOnTouchEnded(20, 40, 116);
    Frame();
    Frame();
    PEDrawSticker();
    Frame();
    ASSERT_TRUE(PEStickerExists());
    std::vector<uint8_t> now = Layer1();
    // The copy lies composited normally over what was there.
    const uint8_t* source = PixelAt(original, CutX + 2, CutY + 2);
    const uint8_t* under = PixelAt(original, CutX + 2, CutY + 24 + 2);
    uint8_t over[4];
    // Source-over with premultiplied colours: the source is added to what lies under it, weakened
    // by the source's alpha. For a source of 100 with alpha 128 over 200 this gives 100 + 200 *
    // 127 / 255, which rounds to 200.
    for (int c = 0; c < 4; ++c)
        over[c] = static_cast<uint8_t>(std::lround(source[c] + under[c] * (255 - source[3]) / 255.0));
    EXPECT_TRUE(SamePixel(PixelAt(now, CutX + 2, CutY + 24 + 2), over, 2));
    // The stamp went to y 34, clear of the cut, so the hole it came from stays empty.
    EXPECT_EQ(PixelAt(now, CutX + 2, CutY + 2)[3], 0);
    // The stamp is its own undo step; the sticker lands on the next commit.
    PEUndo();
    Frame();
    EXPECT_FALSE(PEStickerExists());
    now = Layer1();
    // The cut itself survives this undo: its hole is still empty, while the pixel under the stamp
    // has its old alpha again.
    EXPECT_EQ(PixelAt(now, CutX + 2, CutY + 2)[3], 0);
    EXPECT_EQ(PixelAt(now, CutX + 2, CutY + 24 + 2)[3], PixelAt(original, CutX + 2, CutY + 24 + 2)[3]);
}

TEST_F(StickerEngine, ASecondFingerPinchesTheStickerTheFirstHolds)
{
    CutWithMask(1);
    Frame();
    PEOnTouchBegan(15, 16, 100);
    PEOnOtherTouchBegan(25, 16, 100);
    // The fingers go from 10 points apart (15 to 25) to 20 apart (15 to 35), which doubles the
    // scale. Both start on the sticker, and the check runs before any Frame().
    PEOnOtherTouchMoved(35, 16, 116);
    EXPECT_NEAR(PEGetStickerScale().width, 2.0, 1e-5);
    PEOnOtherTouchEnded(35, 16, 132);
    PEOnTouchEnded(15, 16, 132);
    Frame();
    Frame();
    // A pinch counts as a change just as a drag does, so the cut can no longer be cancelled. The
    // touch flag must be clear once both fingers are up.
    EXPECT_FALSE(Sticker_CanCancel());
    EXPECT_FALSE(stickerTouched);
}

TEST_F(StickerEngine, AHiddenMainLayerStillShowsItsFloatingSticker)
{
    const uint8_t blue[4] = {0, 0, 255, 255};
    SetLayerTopDown(Layers_Get(1), SolidImage(W, H, 0, 0, 255, 255));
    CutWithMask(1);
    Frame();
    Layer_SetHidden(Layers_Get(1), true);
    Frame();
    std::vector<uint8_t> screen = view->ReadPixels();
    EXPECT_TRUE(SamePixel(&screen[((CutY + 5) * W + CutX + 5) * 4], blue, 2));
    // (35, 13) was blue on the layer but lies outside the cut. It must not show, which proves that
    // the layer really is hidden and the blue above comes from the sticker.
    EXPECT_FALSE(SamePixel(&screen[((CutY + 5) * W + CutX + 25) * 4], blue, 2));
    Layer_SetHidden(Layers_Get(1), false);
}

// A sticker never scaled or turned lands unresampled; a scaled one is
// sampled linearly, so the edge between its black and white halves blends.
TEST_F(StickerEngine, OnlyATransformedStickerIsResampledByTheCommit)
{
    std::vector<uint8_t> image = SolidImage(4, 1, 0, 0, 0, 255);
    for (int x = 2; x < 4; ++x)
        image[x * 4] = image[x * 4 + 1] = image[x * 4 + 2] = 255;
    std::vector<uint8_t> png = EncodePNG(image, 4, 1);
    for (bool scaled : {false, true}) {
        // Empties the layer so that the sticker landed by the first round cannot colour the
        // readings of the second.
        SetLayerTopDown(Layers_Get(1), SolidImage(W, H, 0, 0, 0, 0));
        HostData data = CreateData(nullptr, png.data(), static_cast<int32_t>(png.size()));
        PECreateSticker(data);
        ReleaseData(nullptr, data);
        Frame();
        ASSERT_TRUE(PEStickerExists());
        if (scaled) {
            Sticker_SetScale(PointMake(2.0f, 2.0f));
            currentSticker->pixelExact = false;
        }
        PEApplySticker();
        Frame();
        std::vector<uint8_t> now = Layer1();
        int row = scaled ? 31 : 32;
        int between = 0;
        // The window holds the sticker at both sizes: x 46 to 49 as it is, and 44 to 51 at twice
        // the width.
        for (int x = 40; x < 56; ++x) {
            uint8_t red = PixelAt(now, x, row)[0];
            // Counts greys between near black and near white. The empty layer around the sticker
            // reads 0 and so does not count.
            between += red > 8 && red < 247 ? 1 : 0;
        }
        if (scaled)
            EXPECT_GT(between, 0);
        else {
            EXPECT_EQ(between, 0);
            EXPECT_EQ(PixelAt(now, 47, 32)[0], 0);
            EXPECT_EQ(PixelAt(now, 48, 32)[0], 255);
            EXPECT_EQ(PixelAt(now, 48, 32)[3], 255);
        }
    }
}

// This platform has no text back end: every text function answers that no
// text object exists and changes no pixel.
TEST_F(StickerEngine, TheTextFunctionsAnswerThatNoTextObjectExists)
{
    HostObject text = CreateStringObject(nullptr, "Hello", 5);
    HostObject font = CreateStringObject(nullptr, "Serif", 5);
    // From here to PEApplyText each setter runs with no text object behind it and has to return
    // without making one.
    PECreateText(text, font);
    Frame();
    PESetTextFontName(font);
    PESetTextFontSize(24.0f);
    PESetTextSize(100, 40);
    PESetTextRotation(0.5f);
    PESetTextColor(1.0f, 0.0f, 0.0f);
    PESetTextString(text);
    std::vector<uint8_t> png = EncodePNG(SolidImage(4, 4, 255, 0, 0, 255), 4, 4);
    HostData data = CreateData(nullptr, png.data(), static_cast<int32_t>(png.size()));
    PESetTextHandleAsset(data, 8.0f, 8.0f);
    ReleaseData(nullptr, data);
    PEApplyText();
    Frame();
    EXPECT_FALSE(PETextExists());
    EXPECT_FALSE(PETextHitTest(10, 10));
    EXPECT_EQ(PEGetTextWidth(), 0);
    EXPECT_EQ(PEGetTextHeight(), 0);
    PEOnTouchBegan(30, 30, 100);
    // A touch must not be claimed for text when there is none to hit.
    EXPECT_FALSE(textTouched);
    PEOnTouchEnded(30, 30, 116);
    Frame();
    ReleaseData(nullptr, text);
    ReleaseData(nullptr, font);
    EXPECT_FALSE(PEStickerExists());
}

TEST_F(StickerEngine, AStrokeCommitsAFloatingStickerFirst)
{
    CutWithMask(1);
    Frame();
    // (80, 50) is well outside the sticker, so this starts a stroke. The sticker must be gone
    // after the first frame, before the finger lifts.
    PEOnTouchBegan(80, 50, 100);
    Frame();
    EXPECT_FALSE(PEStickerExists());
    PEOnTouchEnded(82, 50, 116);
    Frame();
    std::vector<uint8_t> now = Layer1();
    // The untouched cut goes back by cancelling, and the stroke stays far from (13, 11), so the
    // bytes must match exactly.
    EXPECT_TRUE(SamePixel(PixelAt(now, CutX + 3, CutY + 3), PixelAt(original, CutX + 3, CutY + 3)));
}

} // namespace

namespace {

// A sticker is placed over the document at one sticker pixel per drawing
// pixel: an image with a side above the document's larger side is refused
// from its header, before decoding, and no sticker is made.
TEST_F(StickerEngine, AnImageLargerThanTheDocumentMakesNoSticker)
{
    // Both sides of an image are held to this one limit. The third case is refused for its height
    // although its width is only 2.
    const int side = std::max(W, H);
    struct Case {
        const char* what;
        int width, height;
        bool made;
    } cases[] = {
        {"the document's larger side", side, 2, true},
        {"one pixel more", side + 1, 2, false},
        {"taller than the document is wide", 2, side + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves a sticker floating, and without this it would still exist when the
        // next one expects none.
        PERemoveSticker();
        Frame();
        std::vector<uint8_t> png = EncodePNG(SolidImage(c.width, c.height, 0, 0, 255, 255), c.width, c.height);
        LogCapture log;
        HostData data = CreateData(nullptr, png.data(), static_cast<int32_t>(png.size()));
        PECreateSticker(data);
        ReleaseData(nullptr, data);
        Frame();
        EXPECT_EQ(PEStickerExists(), c.made);
        if (!c.made) {
            // The message has to name the limit itself, so a refusal for some other reason does
            // not pass.
            EXPECT_TRUE(log.Contains("refused: its target takes no side above " + std::to_string(side)));
        }
    }
    PERemoveSticker();
    Frame();
}

} // namespace
