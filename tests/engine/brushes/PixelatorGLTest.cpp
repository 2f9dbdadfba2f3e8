// The pixelator drawn for real on the headless context: whole cells in the
// exact colour with untouched neighbours, the end cell painted at the end of
// the stroke, taps, auto colour against the CPU average of the sampled cell,
// and a zero width drawing nothing.
#include "brushes/Pixelator.h"
#include "brushes/PresetRendererKinds.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/Layers.h"
#include "renderer/RendererKind.h"
#include "runtime/Array.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"

#include "support/EngineGLTest.h"
#include "support/GLTestView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const RGBA8 kClear{0, 0, 0, 0};
const RGBA8 kRed{255, 0, 0, 255};

// Each test gets its own empty layer list and a pixelator that paints opaque red. The global list
// and index are swapped in SetUp and put back in TearDown, so layers added by one test do not
// reach the next.
class PixelatorGL : public EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before anything else is built on the context.
        if (HasFatalFailure())
            return;
        savedLayers = layers;
        layers = Array_Alloc();
        savedIndex = layerIndex;
        pixelator = Pixelator_Alloc();
        ASSERT_NE(pixelator, nullptr);
        Renderer_SetShader(&pixelator->renderer, "colorShader");
        ASSERT_NE(Pixelator_GetShader(&pixelator->renderer), nullptr);
        // The pointer leads into the pixelator, so these writes change the colour it draws with.
        // The default alpha is 0.05; it has to become 1 for the cells to match kRed exactly.
        float* color = Pixelator_GetColor(pixelator);
        color[0] = 1;
        color[1] = 0;
        color[2] = 0;
        color[3] = 1;
    }
    void TearDown() override
    {
        Pixelator_Free(pixelator);
        // Works on the current global list, so it must run before that array is freed and the
        // saved one is put back. The tests add layers and leave their removal to this call.
        Layers_RemoveAll();
        Array_Free(layers);
        layers = savedLayers;
        layerIndex = savedIndex;
        EngineGLTest::TearDown();
    }

    // The engine's drawing projection over the view: top edge at y = 0.
    void Project(const GLTestView& view)
    {
        view.Bind();
        Context_GlBeginProjection();
        // Height as bottom and 0 as top make y grow downwards, so cell (0, 0) is at the top left
        // and the point (17, 30) falls in row 2 of 12-pixel cells.
        Context_GlOrtho(0, float(view.Width()), float(view.Height()), 0, 1, 100);
        Context_GlEndProjection();
    }

    // Every pixel of the cell (i, j) of side `side` equals `expected`.
    static void ExpectCell(const GLTestView& view, int i, int j, int side, RGBA8 expected)
    {
        // Mismatches are counted and reported once; a wrong cell of side 12 would otherwise give
        // 144 failures.
        int wrong = 0;
        for (int y = j * side; y < (j + 1) * side; y++) {
            for (int x = i * side; x < (i + 1) * side; x++)
                wrong += view.Pixel(x, y) == expected ? 0 : 1;
        }
        EXPECT_EQ(wrong, 0) << "cell (" << i << ", " << j << ") expected " << int(expected.r) << ","
                            << int(expected.g) << "," << int(expected.b) << "," << int(expected.a);
    }

    // The engine's own list, held from SetUp until TearDown puts it back.
    Array* savedLayers = nullptr;
    int32_t savedIndex = 0;
    Pixelator* pixelator = nullptr;
};

TEST_F(PixelatorGL, ASegmentFillsWholeCellsAndLeavesItsEndCellToTheNext)
{
    // Five by two cells at the default width of 12.
    GLTestView view(60, 24);
    Project(view);
    Renderer_BeginCurve(&pixelator->renderer);
    // Filled with arbitrary values so that the width of -1 checked below can only come from the
    // call.
    Rect dirty = RectMake(1, 2, 3, 4);
    Renderer_RenderLine(&pixelator->renderer, PointMake(0, 5), PointMake(30, 5), 1.0f, &dirty);
    EXPECT_EQ(dirty.size.width, -1.0f);
    ExpectCell(view, 0, 0, 12, kRed);
    ExpectCell(view, 1, 0, 12, kRed);
    ExpectCell(view, 2, 0, 12, kClear); // (24, 5) lies within one cell of the end
    ExpectCell(view, 0, 1, 12, kClear);
    // The next segment starts in cell 2: it is drawn once, then cell 3.
    Renderer_RenderLine(&pixelator->renderer, PointMake(30, 5), PointMake(50, 5), 1.0f, nullptr);
    ExpectCell(view, 2, 0, 12, kRed);
    ExpectCell(view, 3, 0, 12, kClear);
    // Flush reports false although the stroke has just drawn.
    EXPECT_FALSE(Renderer_Flush(&pixelator->renderer, true, nullptr));
}

TEST_F(PixelatorGL, EndCurvePaintsTheCellUnderTheLastPointOnce)
{
    GLTestView view(60, 24);
    Project(view);
    // Half-transparent squares show a second draw of the same cell.
    Pixelator_GetColor(pixelator)[3] = 0.5f;
    // The blend is GL_ONE, GL_ONE_MINUS_SRC_ALPHA, so the colour is premultiplied and red is
    // halved along with alpha. One draw gives 0.5, a second would give 0.5 + 0.5 * 0.5 = 0.75,
    // which the exact comparison catches.
    Pixelator_GetColor(pixelator)[0] = 0.5f;
    Renderer_BeginCurve(&pixelator->renderer);
    Renderer_RenderLine(&pixelator->renderer, PointMake(0, 5), PointMake(30, 5), 1.0f, nullptr);
    // Read back instead of computed, because 0.5 * 255 is 127.5 and may round either way.
    RGBA8 once = view.Pixel(3, 3);
    ASSERT_NE(once, kClear);
    Renderer_EndCurve(&pixelator->renderer);
    // The last point, x = 30, lies in cell 2 (24 to 35), which the segment left undrawn until
    // EndCurve.
    ExpectCell(view, 2, 0, 12, once);
    ExpectCell(view, 1, 0, 12, once);
    ExpectCell(view, 3, 0, 12, kClear);
    // A second EndCurve, or one after a segment ending in the drawn cell, adds nothing.
    Renderer_EndCurve(&pixelator->renderer);
    ExpectCell(view, 2, 0, 12, once);
    Renderer_BeginCurve(&pixelator->renderer);
    // Both ends lie in cell (3, 1), as 40 / 12 is 3 and 20 / 12 is 1. The segment paints it and
    // EndCurve must see that it is already done.
    Renderer_RenderLine(&pixelator->renderer, PointMake(40, 20), PointMake(41, 20), 1.0f, nullptr);
    Renderer_EndCurve(&pixelator->renderer);
    ExpectCell(view, 3, 1, 12, once);
}

TEST_F(PixelatorGL, ATapDrawsExactlyTheCellUnderThePoint)
{
    GLTestView view(36, 36);
    Project(view);
    // 17 / 12 is 1 and 30 / 12 is 2, so only cell (1, 2) may change. A tap needs no BeginCurve
    // before it.
    Renderer_RenderTap(&pixelator->renderer, PointMake(17, 30), nullptr);
    for (int j = 0; j < 3; j++) {
        for (int i = 0; i < 3; i++)
            ExpectCell(view, i, j, 12, i == 1 && j == 2 ? kRed : kClear);
    }
}

TEST_F(PixelatorGL, ANonPositiveWidthDrawsNothingAndReturns)
{
    GLTestView view(24, 24);
    Project(view);
    // Neither width gives a cell. Segment, tap and end of curve are all tried, and the test ends
    // only if every call returns.
    const float widths[] = {0.0f, -4.0f};
    for (float width : widths) {
        Pixelator_SetWidth(pixelator, width);
        Renderer_BeginCurve(&pixelator->renderer);
        Renderer_RenderLine(&pixelator->renderer, PointMake(0, 5), PointMake(20, 5), 1.0f, nullptr);
        Renderer_RenderTap(&pixelator->renderer, PointMake(5, 5), nullptr);
        Renderer_EndCurve(&pixelator->renderer);
        // A side of 24 checks the whole view as one cell.
        ExpectCell(view, 0, 0, 24, kClear);
    }
}

// A layer of `width` x `height` pixels, rows bottom first, pixel (x, y) from
// the function.
template <typename F>
Layer* MakeLayer(int width, int height, F pixel)
{
    // Widened to size_t first, so the product is not computed in int.
    std::vector<uint8_t> bytes(size_t(width) * height * 4);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            RGBA8 p = pixel(x, y);
            uint8_t* out = &bytes[(size_t(y) * width + x) * 4];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
            out[3] = p.a;
        }
    }
    const float none[4] = {0, 0, 0, 0};
    return Layer_Create(GL_RGBA, none, bytes.data(), float(width), float(height));
}

TEST_F(PixelatorGL, AutoColourIsTheAverageOfTheSampledCell)
{
    const int side = 24;
    // Paper: premultiplied stripes in the top-left cell (bottom-first rows
    // 12..23), half of them transparent; main layer: flat blue.
    Layer* paper = MakeLayer(side, side, [](int x, int y) {
        // Everything outside the sampled cell is opaque green. The expected green is 0, so reading
        // even a little beyond the cell shows up.
        if (y < 12 || x >= 12)
            return RGBA8{0, 255, 0, 255};
        if (x % 2 == 1)
            return RGBA8{0, 0, 0, 0};
        // Half-transparent premultiplied red, 128 of 128, is full red once divided by its alpha.
        // Columns 0, 4 and 8 are red, 2, 6 and 10 blue.
        return x % 4 == 0 ? RGBA8{128, 0, 0, 128} : RGBA8{0, 0, 255, 255};
    });
    Layer* main = MakeLayer(side, side, [](int, int) { return RGBA8{0, 0, 255, 255}; });
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(main, nullptr);
    Layers_AddLast(paper);
    Layers_AddLast(main);
    // Index 1 is the blue layer added last. Mode 2 samples this layer, while mode 1 samples the
    // paper at the front of the list.
    layerIndex = 1;

    // The CPU average of the opaque pixels' straight colours.
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int x = 0; x < 12; x += 2) {
        if (x % 4 == 0) {
            // Dividing by alpha gives 1: a half-transparent pixel counts as much as an opaque one.
            sum[0] += (128 / 255.0) / (128 / 255.0);
        } else {
            sum[2] += 1;
        }
        count++;
    }
    // The loop covered one row with 6 visible pixels; 12 rows make 72. The sums are scaled by 12
    // in the same way, so red and blue each come to 3 * 12 / 72 = 0.5, or 128 after rounding.
    count *= 12;
    for (double& s : sum)
        s = s * 12 / count;

    struct Case {
        int32_t mode;
        RGBA8 expected;
    };
    const Case cases[] = {
        {1, RGBA8{uint8_t(std::lround(sum[0] * 255)), 0, uint8_t(std::lround(sum[2] * 255)), 255}},
        {2, RGBA8{0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        // A new view for each mode, so that the square of the first cannot pass for that of the
        // second.
        GLTestView view(side, side);
        Project(view);
        Pixelator_SetAutoColorMode(pixelator, c.mode);
        Renderer_BeginCurve(&pixelator->renderer);
        Renderer_RenderLine(&pixelator->renderer, PointMake(2, 2), PointMake(3, 3), 1.0f, nullptr);
        RGBA8 got = view.Pixel(5, 5);
        // Red and blue are averages and may differ by one step from the CPU rounding. Green and
        // alpha are exactly 0 and 255 and get no tolerance.
        EXPECT_NEAR(got.r, c.expected.r, 1) << "mode " << c.mode;
        EXPECT_EQ(got.g, c.expected.g) << "mode " << c.mode;
        EXPECT_NEAR(got.b, c.expected.b, 1) << "mode " << c.mode;
        EXPECT_EQ(got.a, c.expected.a) << "mode " << c.mode;
        ExpectCell(view, 1, 0, 12, kClear);
        // The target stays bound: the square landed in the view, not the sample layer.
        EXPECT_EQ(Pixelator_GetColor(pixelator)[0], 1.0f) << "the stored colour is not changed";
    }
}

TEST_F(PixelatorGL, AutoColourOverATransparentCellDrawsNothingVisible)
{
    // With no visible pixel in the cell there is nothing to average, and the stored opaque red
    // must not be used instead.
    Layer* paper = MakeLayer(24, 24, [](int, int) { return RGBA8{0, 0, 0, 0}; });
    ASSERT_NE(paper, nullptr);
    Layers_AddLast(paper);
    GLTestView view(24, 24);
    Project(view);
    Pixelator_SetAutoColorMode(pixelator, 1);
    Renderer_RenderTap(&pixelator->renderer, PointMake(5, 5), nullptr);
    ExpectCell(view, 0, 0, 12, kClear);
}

// Runs without the GL fixture: it only reads and sets values and draws nothing.
TEST(Pixelator, WordsSettersAndPresetKind)
{
    EXPECT_EQ(AutoColorModeFromString("paper"), 1);
    EXPECT_EQ(AutoColorModeFromString("true"), 1);
    EXPECT_EQ(AutoColorModeFromString("main"), 2);
    // Matching is case-sensitive, and an unknown word or null gives 0, the same as no auto colour.
    EXPECT_EQ(AutoColorModeFromString("Main"), 0);
    EXPECT_EQ(AutoColorModeFromString(nullptr), 0);

    Pixelator* p = Pixelator_Alloc();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Pixelator_GetBlendSrcFactor(p), uint32_t(GL_ONE));
    EXPECT_EQ(Pixelator_GetBlendDstFactor(p), uint32_t(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_FLOAT_EQ(Pixelator_GetWidth(p), 12);
    EXPECT_FLOAT_EQ(Pixelator_GetColor(p)[3], 0.05f);
    const char* keys[] = {"width", "color.r", "color.g", "color.b", "color.a", "brushWidth"};
    // "brushWidth" is not a key of this kind. Its 99 is sent last, so a width still at 30 shows
    // that it was ignored.
    float values[] = {30, 0.1f, 0.2f, 0.3f, 0.4f, 99};
    for (int i = 0; i < 6; i++) {
        // The setter takes its values as pointers that carry the float itself, hence PtrFromFloat.
        ObjectSetterArguments a{p, keys[i], PtrFromFloat(values[i]), PtrFromFloat(0)};
        Pixelator_SetValue(&a);
    }
    EXPECT_FLOAT_EQ(Pixelator_GetWidth(p), 30);
    for (int i = 0; i < 4; i++)
        EXPECT_FLOAT_EQ(Pixelator_GetColor(p)[i], values[i + 1]);
    EXPECT_EQ(Renderer_GetState(&p->renderer), nullptr);
    Array* dependencies = Renderer_GetDependencies(&p->renderer);
    ASSERT_NE(dependencies, nullptr);
    // The pixelator lists itself as its first dependency.
    EXPECT_EQ(Array_Get(dependencies, 0), p);
    EXPECT_EQ(RendererKind_Of(p, Pixelator_Free), RendererKind::Pixelator);

    const PresetRendererKind* kind = PresetRendererKind_ForElement("Pixelator");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->deallocate, Pixelator_Free);
    EXPECT_EQ(kind->setter, Pixelator_SetValue);
    EXPECT_TRUE(kind->applyAttribute(p, "autocolor", "main"));
    EXPECT_TRUE(kind->applyAttribute(p, "blendDstFactor", "0"));
    EXPECT_TRUE(kind->applyAttribute(p, "color.g", "0.75"));
    // The result tells whether the attribute is known to this kind; the reader's other brushes use
    // "brushWidth", this one "width".
    EXPECT_FALSE(kind->applyAttribute(p, "brushWidth", "3"));
    EXPECT_EQ(Pixelator_AutoColorMode(p), 2);
    EXPECT_EQ(Pixelator_GetBlendDstFactor(p), 0u);
    EXPECT_FLOAT_EQ(Pixelator_GetColor(p)[1], 0.75f);
    Pixelator_Free(p);
}

} // namespace
