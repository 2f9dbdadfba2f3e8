// The smudge on the headless context: the CPU copy of a real layer, the step
// walk, the dirty-rectangle upload, alpha lock, dulling at the layer's edge
// and the non-advancing widths and flows. The document size stays (1, 1), so
// every layer here is larger than the buffers made at creation.
#include "brushes/PresetRendererKinds.h"
#include "brushes/Smudge.h"
#include "renderer/RendererKind.h"
#include "runtime/Array.h"
#include "runtime/AssetManager.h"
#include "runtime/Layer.h"
#include "runtime/PNGCodec.h"
#include "support/LogCapture.h"

#include "support/EngineGLTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Both coordinates times 3 stay at or below 237 for this side, so the colour bytes of Pattern do
// not wrap.
const int kSide = 80;

// Premultiplied RGBA, rows bottom first; a pattern that differs pixel to pixel.
std::vector<uint8_t> Pattern(bool transparentLeftHalf)
{
    std::vector<uint8_t> bytes(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; y++) {
        for (int x = 0; x < kSide; x++) {
            uint8_t* p = &bytes[(size_t(y) * kSide + x) * 4];
            if (transparentLeftHalf && x < kSide / 2) {
                std::memset(p, 0, 4);
                continue;
            }
            // Pixel (50, 10) gives 150, 30 and (350 + 130) % 200 = 80. Neighbours differ by 3 in
            // red or green, so a block shifted by one pixel shows up in a comparison.
            p[0] = uint8_t(x * 3);
            p[1] = uint8_t(y * 3);
            p[2] = uint8_t((x * 7 + y * 13) % 200);
            p[3] = 255;
        }
    }
    return bytes;
}

// Owns one brush and one layer for each test. A test calls MakeLayer first, binds the brush with
// Renderer_WillRenderOnLayer, draws lines, which change the brush's CPU copy, and flushes before
// ReadLayer can see the result.
class SmudgeGL : public EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        smudge = Smudge_Alloc();
        ASSERT_NE(smudge, nullptr);
    }
    void TearDown() override
    {
        Smudge_Free(smudge);
        Layer_Free(layer);
        EngineGLTest::TearDown();
    }

    void MakeLayer(const std::vector<uint8_t>& pixels)
    {
        const float none[4] = {0, 0, 0, 0};
        layer = Layer_Create(GL_RGBA, none, pixels.data(), kSide, kSide);
        ASSERT_NE(layer, nullptr);
    }

    // Reads the texture through the layer's framebuffer, so it shows what has been flushed and not
    // the CPU copy. glReadPixels starts at the bottom row, the same order as Pattern, so the two
    // vectors compare byte for byte. The framebuffer stays bound afterwards.
    std::vector<uint8_t> ReadLayer()
    {
        std::vector<uint8_t> bytes(size_t(kSide) * kSide * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, Layer_GetTextureFrameBuffer(layer));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        return bytes;
    }

    Smudge* smudge = nullptr;
    Layer* layer = nullptr;
};

TEST_F(SmudgeGL, ANinePixelSegmentAtWidthFortyStampsEveryTwoPixels)
{
    MakeLayer(Pattern(false));
    Smudge_SetWidth(smudge, 40);
    // The step is width x flow: 40 x 0.05 = 2 px.
    Smudge_SetFlow(smudge, 0.05f);
    Renderer_WillRenderOnLayer(&smudge->renderer, layer);
    Rect dirty = RectMake(1, 1, 1, 1);
    Renderer_RenderLine(&smudge->renderer, PointMake(30, 40), PointMake(39, 40), 1.0f, &dirty);
    EXPECT_EQ(dirty.size.width, -1.0f) << "nothing reaches the GPU before the flush";
    // Stamps at 0, 2, 4, 6 and 8 px: the blocks (side 40, left edge cursor - 20)
    // span x 10 .. 57; a stamp at 10 px would reach 59.
    EXPECT_FLOAT_EQ(smudge->cursor.x, 38.0f);
    EXPECT_EQ(smudge->dirtyX, 10);
    // The first block covers 10 .. 49 and the last, at cursor 38, covers 18 .. 57; together they
    // span 48 columns. The stroke is level, so the height stays one block.
    EXPECT_EQ(smudge->dirtyWidth, 48);
    EXPECT_EQ(smudge->dirtyHeight, 40);
}

TEST_F(SmudgeGL, TheFirstStampOnlyPicksUpColour)
{
    std::vector<uint8_t> original = Pattern(false);
    MakeLayer(original);
    // With the default flow of 0.05 the step is 20 x 0.05 = 1 px, and the half-pixel segment has
    // room for the stamp at its start alone.
    Smudge_SetWidth(smudge, 20);
    Renderer_WillRenderOnLayer(&smudge->renderer, layer);
    Renderer_RenderLine(&smudge->renderer, PointMake(40, 40), PointMake(40.5f, 40), 1.0f, nullptr);
    EXPECT_TRUE(smudge->started);
    EXPECT_TRUE(Renderer_Flush(&smudge->renderer, true, nullptr));
    EXPECT_EQ(ReadLayer(), original);
}

TEST_F(SmudgeGL, TheFlushChangesNothingOutsideTheDirtyRectangle)
{
    std::vector<uint8_t> original = Pattern(false);
    MakeLayer(original);
    Smudge_SetWidth(smudge, 16);
    Smudge_SetOpacity(smudge, 0.6f);
    Renderer_WillRenderOnLayer(&smudge->renderer, layer);
    Renderer_RenderLine(&smudge->renderer, PointMake(20, 30), PointMake(50, 34), 1.0f, nullptr);
    // The flush resets the dirty rectangle, so its bounds have to be saved first. The upper bounds
    // x1 and y1 are exclusive.
    int32_t x0 = smudge->dirtyX, y0 = smudge->dirtyY;
    int32_t x1 = x0 + smudge->dirtyWidth, y1 = y0 + smudge->dirtyHeight;
    std::vector<uint8_t> copy(smudge->layerPixels.begin(), smudge->layerPixels.begin() + original.size());
    ASSERT_TRUE(Renderer_Flush(&smudge->renderer, true, nullptr));
    std::vector<uint8_t> after = ReadLayer();
    EXPECT_EQ(after, copy) << "the texture holds the CPU copy";
    int changedInside = 0;
    for (int y = 0; y < kSide; y++) {
        for (int x = 0; x < kSide; x++) {
            size_t i = (size_t(y) * kSide + x) * 4;
            bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            bool same = std::memcmp(&after[i], &original[i], 4) == 0;
            if (!inside)
                ASSERT_TRUE(same) << "pixel (" << x << ", " << y << ") outside the dirty rectangle";
            else if (!same)
                changedInside++;
        }
    }
    EXPECT_GT(changedInside, 0);
    // A second flush with nothing new uploads nothing and still reports true.
    EXPECT_TRUE(Renderer_Flush(&smudge->renderer, true, nullptr));
    EXPECT_EQ(smudge->dirtyX, -1);
}

TEST_F(SmudgeGL, AlphaLockKeepsTransparentPixelsEmpty)
{
    std::vector<uint8_t> original = Pattern(true);
    MakeLayer(original);
    layer->alphaLockedOnRender = true;
    Smudge_SetWidth(smudge, 20);
    Renderer_WillRenderOnLayer(&smudge->renderer, layer);
    // From the opaque half into the transparent one.
    Renderer_RenderLine(&smudge->renderer, PointMake(60, 40), PointMake(10, 40), 1.0f, nullptr);
    Renderer_Flush(&smudge->renderer, true, nullptr);
    std::vector<uint8_t> after = ReadLayer();
    for (int y = 0; y < kSide; y++) {
        for (int x = 0; x < kSide / 2; x++) {
            const uint8_t* p = &after[(size_t(y) * kSide + x) * 4];
            // The OR of four bytes is zero just when each of them is, so colour left under zero
            // alpha fails as well.
            ASSERT_EQ(p[0] | p[1] | p[2] | p[3], 0) << "pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_NE(after, original) << "the opaque half was smudged";
}

TEST_F(SmudgeGL, WithoutTheLockPaintIsCarriedIntoTransparentPixels)
{
    MakeLayer(Pattern(true));
    Smudge_SetWidth(smudge, 20);
    Renderer_WillRenderOnLayer(&smudge->renderer, layer);
    Renderer_RenderLine(&smudge->renderer, PointMake(60, 40), PointMake(10, 40), 1.0f, nullptr);
    Renderer_Flush(&smudge->renderer, true, nullptr);
    std::vector<uint8_t> after = ReadLayer();
    // Column 35 lies 5 px inside the half that began empty, and + 3 picks the alpha byte.
    EXPECT_EQ(after[(size_t(40) * kSide + 35) * 4 + 3], 255);
}

TEST_F(SmudgeGL, DullingAtTheCornerReadsTheEdgeAndKeepsAFlatLayerFlat)
{
    // Mixing equal colours must give the same colour back. If samples past the edge counted as
    // transparent, or rounding drifted, some byte would differ.
    std::vector<uint8_t> flat(size_t(kSide) * kSide * 4);
    for (size_t i = 0; i < flat.size(); i += 4) {
        flat[i] = 50;
        flat[i + 1] = 100;
        flat[i + 2] = 150;
        flat[i + 3] = 255;
    }
    MakeLayer(flat);
    Smudge_SetMode(smudge, SmudgeModeFromString("dulling"));
    Smudge_SetWidth(smudge, 40);
    Smudge_SetDullingRadiusFactor(smudge, 100);
    Renderer_WillRenderOnLayer(&smudge->renderer, layer);
    // A block of side 40 centred on the corner lies mostly outside the layer. The second line runs
    // to the opposite corner, so the blocks overrun all four edges in the course of the stroke.
    Renderer_RenderLine(&smudge->renderer, PointMake(0, 0), PointMake(0, 9), 1.0f, nullptr);
    Renderer_RenderLine(&smudge->renderer, PointMake(0, 9), PointMake(79, 79), 1.0f, nullptr);
    Renderer_Flush(&smudge->renderer, true, nullptr);
    EXPECT_EQ(ReadLayer(), flat);
}

TEST_F(SmudgeGL, ZeroWidthOrFlowDrawsNothingAndEnds)
{
    std::vector<uint8_t> original = Pattern(false);
    MakeLayer(original);
    Smudge_SetWidth(smudge, 0);
    EXPECT_EQ(smudge->width, 1) << "widths are at least one pixel";
    EXPECT_EQ(smudge->maskWidth, 1);
    // A flow of 0 makes the step 0 px, and a walk that does not advance would not end. The stroke
    // must stop before its first stamp, which is why started is still false below.
    Smudge_SetFlow(smudge, 0);
    Renderer_WillRenderOnLayer(&smudge->renderer, layer);
    Renderer_RenderLine(&smudge->renderer, PointMake(10, 10), PointMake(60, 10), 1.0f, nullptr);
    Renderer_Flush(&smudge->renderer, true, nullptr);
    EXPECT_EQ(ReadLayer(), original);
    EXPECT_FALSE(smudge->started);
}

// With rotated masks every output pixel reads the carried block at another
// index: the whole block must still be the previous step's colours.
TEST_F(SmudgeGL, ARotatedMaskReadsTheWholeCarriedBlockOfThePreviousStep)
{
    std::vector<uint8_t> original = Pattern(false);
    MakeLayer(original);
    Smudge_SetWidth(smudge, 4);
    Smudge_SetFlow(smudge, 0.5f); // a step every 2 px
    // A non-zero jitter replaces the single mask by 25 variants of side ceil(sqrt(2) x 4) = 6,
    // enough for the diagonal of the brush at any rotation.
    Smudge_SetAngleJitter(smudge, 0.25f);
    ASSERT_EQ(smudge->maskWidth, 6);
    ASSERT_EQ(smudge->maskCount, 25);
    const int n = 6, count = n * n;
    // Full coverage and a mirror map in every variant.
    smudge->masks.assign(size_t(count) * 25, 255);
    smudge->maskIndex.resize(size_t(count) * 25);
    for (int m = 0; m < 25; m++) {
        for (int p = 0; p < count; p++)
            smudge->maskIndex[size_t(m) * count + p] = count - 1 - p;
    }
    Renderer_WillRenderOnLayer(&smudge->renderer, layer);
    // Stamps at x 20 (pick-up only) and 22; blocks at (17, 56) and (19, 56).
    Renderer_RenderLine(&smudge->renderer, PointMake(20, 20), PointMake(23, 20), 1.0f, nullptr);
    // Layer rows count from the bottom while stroke y runs from the top: y 20 of 80 puts the block
    // at rows 56 .. 61.
    ASSERT_FLOAT_EQ(smudge->cursor.x, 22.0f);
    for (int j = 0; j < n; j++) {
        for (int k = 0; k < n; k++) {
            // For j = 0, k = 0 the index is 35, so fx = 17 + 5 = 22 and fy = 56 + 5 = 61: layer
            // pixel (19, 56) must get the original colour of (22, 61). Updating the carried block
            // pixel by pixel while drawing would mix newer colours into entries that are read
            // later.
            int from = count - 1 - (j * n + k);
            int fx = 17 + from % n, fy = 56 + from / n;
            const uint8_t* expected = &original[(size_t(fy) * kSide + fx) * 4];
            const uint8_t* got = &smudge->layerPixels[(size_t(56 + j) * kSide + 19 + k) * 4];
            ASSERT_EQ(std::memcmp(got, expected, 4), 0) << "block pixel " << j * n + k;
        }
    }
}

// A brush image asset in a scratch resources folder, removed with the fixture.
class SmudgeMask : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/smudge-mask-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/assets");
        std::vector<unsigned char> pixels(4 * 4 * 4, 255); // 4 x 4, opaque white
        RawImageData image{4, 4, int32_t(pixels.size()), GL_RGBA, pixels.data()};
        PNGData png = Textures_GetPNGDataFromRawImage(&image);
        ASSERT_GT(png.length, 0);
        FILE* file = std::fopen((root + "/assets/tip.png").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(png.bytes, 1, size_t(png.length), file);
        std::fclose(file);
        Textures_ReleasePNGData(&png);
        // The directory is set for the whole process. root is a member, so the pointer stays valid
        // until TearDown clears it.
        AssetManager_SetResourcesDirectory(root.c_str());
    }
    void TearDown() override
    {
        // Cleared before the folder is removed, so that later tests do not look for assets under a
        // deleted path.
        AssetManager_SetResourcesDirectory(nullptr);
        std::filesystem::remove_all(root);
    }
    std::string root;
};

TEST_F(SmudgeMask, TheImageIsScaledToTheWidthWithBilinearEdges)
{
    Smudge* s = Smudge_Alloc();
    ASSERT_NE(s, nullptr);
    Smudge_SetWidth(s, 8);
    Smudge_SetBrushName(s, "tip.png");
    ASSERT_EQ(s->masks.size(), size_t(64));
    EXPECT_TRUE(s->maskIndex.empty());
    // Corner: halfway past the image's edge on both axes; centre: inside.
    EXPECT_EQ(s->masks[0], 64);
    // Each mask pixel steps half a texel, and the first lies half a texel outside. Coverage halves
    // once per axis: 255 x 0.25 = 63.75 rounds to 64 in the corner, 255 x 0.5 = 127.5 to 128 on an
    // edge, and the second pixel is already fully inside.
    EXPECT_EQ(s->masks[4 * 8 + 4], 255);
    EXPECT_EQ(s->masks[1], 128) << "half a texel out on one axis";
    EXPECT_EQ(s->masks[1 * 8 + 1], 255);
    // Rotated variants: 25 masks of side ceil(sqrt(2) x 8), index maps within the block.
    Smudge_SetAngleJitter(s, 0.25f);
    ASSERT_EQ(s->maskWidth, 12);
    ASSERT_EQ(s->masks.size(), size_t(25 * 144));
    ASSERT_EQ(s->maskIndex.size(), size_t(25 * 144));
    for (int32_t entry : s->maskIndex)
        ASSERT_TRUE(entry >= -1 && entry < 144);
    EXPECT_EQ(s->masks[6 * 12 + 6], 255) << "the centre stays covered under any rotation";
    Smudge_Free(s);
}

TEST_F(SmudgeMask, AMissingImageGivesAllZeroMasks)
{
    LogCapture log;
    Smudge* s = Smudge_Alloc();
    ASSERT_NE(s, nullptr);
    Smudge_SetWidth(s, 6);
    Smudge_SetBrushName(s, "missing.png");
    // The buffer keeps its full 6 x 6 size when loading fails, with zero coverage, so code that
    // indexes it stays in bounds.
    ASSERT_EQ(s->masks.size(), size_t(36));
    for (uint8_t byte : s->masks)
        ASSERT_EQ(byte, 0);
    EXPECT_FALSE(log.Messages().empty());
    Smudge_Free(s);
}

TEST(Smudge, WordsSettersAndPresetKind)
{
    EXPECT_EQ(SmudgeModeFromString("dulling"), 1);
    EXPECT_EQ(SmudgeModeFromString("smudge"), 0);
    EXPECT_EQ(SmudgeModeFromString(nullptr), 0);
    Smudge* s = Smudge_Alloc();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 32);
    EXPECT_FLOAT_EQ(Smudge_GetFlow(s), 0.05f);
    EXPECT_FLOAT_EQ(Smudge_GetRate(s), 0.3f);
    Smudge_SetAngleJitter(s, 0.25f);
    EXPECT_EQ(s->maskCount, 25);
    EXPECT_EQ(s->maskWidth, 46); // ceil(sqrt(2) x 32)
    EXPECT_EQ(s->pickup.size(), size_t(46 * 46 * 4));
    Smudge_SetBrushName(s, "null");
    EXPECT_EQ(Smudge_GetBrushName(s), nullptr);
    EXPECT_TRUE(s->masks.empty());

    // The generic setter takes its key as text and its floats packed into pointers, the same
    // argument form that a Speed passes to the setter it drives.
    ObjectSetterArguments width{s, "width", PtrFromFloat(10), PtrFromFloat(0)};
    Smudge_SetValue(&width);
    EXPECT_EQ(s->width, 10);
    ObjectSetterArguments ignored{s, "brushWidth", PtrFromFloat(3), PtrFromFloat(0)};
    Smudge_SetValue(&ignored);
    EXPECT_EQ(s->width, 10);
    ObjectSetterArguments alpha{s, "color.a", PtrFromFloat(0.25f), PtrFromFloat(0)};
    Smudge_SetValue(&alpha);
    EXPECT_FLOAT_EQ(Smudge_GetOpacity(s), 0.25f);

    EXPECT_EQ(Renderer_GetState(&s->renderer), nullptr);
    Rect dirty{};
    Renderer_RenderTap(&s->renderer, PointMake(1, 1), &dirty); // no slot: nothing
    ASSERT_NE(Renderer_GetDependencies(&s->renderer), nullptr);
    EXPECT_EQ(Array_Get(Renderer_GetDependencies(&s->renderer), 0), s);
    EXPECT_EQ(RendererKind_Of(s, Smudge_Free), RendererKind::Smudge);

    const PresetRendererKind* kind = PresetRendererKind_ForElement("Smudge");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->deallocate, Smudge_Free);
    EXPECT_EQ(kind->setter, Smudge_SetValue);
    // Attributes arrive as text, and the result tells whether the name was accepted; "brushWidth"
    // is not one of the names.
    EXPECT_TRUE(kind->applyAttribute(s, "flow", "0.2"));
    EXPECT_TRUE(kind->applyAttribute(s, "rate", "0.7"));
    EXPECT_FALSE(kind->applyAttribute(s, "brushWidth", "3"));
    EXPECT_FLOAT_EQ(Smudge_GetFlow(s), 0.2f);
    EXPECT_FLOAT_EQ(Smudge_GetRate(s), 0.7f);
    Smudge_Free(s);
}

} // namespace
