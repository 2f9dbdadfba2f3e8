// The alpha brush: its pattern placed with one tile centred on the
// touch-down point, a raw pattern refused (and the old one kept) unless its
// sizes are positive and its bytes hold them, the same asset name not
// reloaded, the events leaving other renderers alone, and strokes through
// the public functions that reveal the pattern under the stroke only and
// leave earlier strokes as they were.
#include "WrappedBrushTest.h"

#include "brushes/AlphaBrush.h"
#include "renderer/AlphaBrushTexture.h"
#include "renderer/RenderLayerSetup.h"
#include "renderer/RendererKind.h"
#include "renderer/StrokePipeline.h"
#include "renderer/TouchInput.h"
#include "runtime/HostData.h"
#include "runtime/PNGCodec.h"
#include "runtime/Textures.h"
#include "support/LogCapture.h"

#include <cstdio>
#include <filesystem>

namespace {

using namespace wrapped_test;

constexpr RGBA Red = {255, 0, 0, 255};
constexpr RGBA Blue = {0, 0, 255, 255};

bool Same(RGBA a, RGBA b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// An n x n pattern: a 2 x 2 red block at the first two rows' first two
// columns, blue elsewhere.
std::vector<uint8_t> MarkedPattern(int n)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            RGBA c = x < 2 && y < 2 ? Red : Blue;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
        }
    return pixels;
}

std::vector<uint8_t> Flat(int n, RGBA c)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(n) * n * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = uint8_t(c.r), pixels[i + 1] = uint8_t(c.g), pixels[i + 2] = uint8_t(c.b), pixels[i + 3] = uint8_t(c.a);
    return pixels;
}

class AlphaBrushGL : public WrappedBrushTest {
protected:
    AlphaBrush* alphaBrush = nullptr;

    void SetUp() override
    {
        WrappedBrushTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Load("alpha-brush.xml"));
        alphaBrush = RendererKind_CurrentAlphaBrush();
        ASSERT_NE(alphaBrush, nullptr);
        PESetAlphaBrushNeedsRandom(false);
    }

    // Hands a pattern in through the public function and runs the frame
    // that applies it; the byte count may differ from the sizes.
    void SetPattern(const std::vector<uint8_t>& pixels, size_t bytes, long width, long height, long tileWidth,
                    long tileHeight)
    {
        HostData data = bytes ? CreateData(nullptr, pixels.data(), static_cast<int32_t>(bytes)) : nullptr;
        PESetAlphaBrushTexture(data, width, height, tileWidth, tileHeight);
        ReleaseData(nullptr, data);
        Frame();
    }

    // The pattern fill of a stroke that began at the screen point.
    std::vector<uint8_t> FillFrom(Point touchDown)
    {
        stickerStartPoint = touchDown;
        Layer_EraseAll(renderLayer);
        Renderer_WillRenderOnLayer(&alphaBrush->renderer, renderLayer);
        return LayerPixels(renderLayer);
    }
};

TEST_F(AlphaBrushGL, ThePresetElementSetsItsFlags)
{
    EXPECT_FALSE(AlphaBrush_IsNoisy(alphaBrush));
    EXPECT_TRUE(AlphaBrush_IsTilable(alphaBrush));
    EXPECT_EQ(AlphaBrush_GetTexturehName(alphaBrush), nullptr);
    EXPECT_EQ(Renderer_AlphaMode(&alphaBrush->renderer, false), 2);
    EXPECT_EQ(Renderer_AlphaMode(&alphaBrush->renderer, true), 2);
    EXPECT_FALSE(Renderer_IsEraserNeeded(&alphaBrush->renderer));
    EXPECT_FALSE(Renderer_CanRelyOnScissor(&alphaBrush->renderer));
    EXPECT_FLOAT_EQ(Brush_GetBrushWidth(AlphaBrush_GetBrush(alphaBrush)), 10.0f);
}

TEST_F(AlphaBrushGL, OneTileIsCentredOnTheTouchDownPoint)
{
    SetPattern(MarkedPattern(8), 8 * 8 * 4, 8, 8, 8, 8);
    ASSERT_NE(alphaBrush->texture, 0u);
    for (Point touchDown : {PointMake(20, 20), PointMake(23, 29)}) {
        SCOPED_TRACE(testing::Message() << "touch-down " << touchDown.x << ", " << touchDown.y);
        std::vector<uint8_t> filled = FillFrom(touchDown);
        // The tile's corner: 4 pixels up and left of the touch-down point.
        int cornerX = static_cast<int>(touchDown.x) - 4;
        int cornerY = static_cast<int>(touchDown.y) - 4;
        for (int y = 0; y < ViewHeight; ++y)
            for (int x = 0; x < ViewWidth; ++x) {
                int u = ((x - cornerX) % 8 + 8) % 8;
                int v = ((y - cornerY) % 8 + 8) % 8;
                RGBA expected = u < 2 && v < 2 ? Red : Blue;
                ASSERT_TRUE(Same(PixelAt(filled, x, y), expected)) << x << ", " << y;
            }
    }
}

TEST_F(AlphaBrushGL, ATileSizeApartFromThePixelSizeScalesThePattern)
{
    SetPattern(MarkedPattern(4), 4 * 4 * 4, 4, 4, 8, 8); // each texel covers 2 x 2 pixels
    std::vector<uint8_t> filled = FillFrom(PointMake(20, 20));
    // The pattern repeats every tile, 8 pixels, not every 4.
    for (int y = 0; y + 8 < ViewHeight; ++y)
        for (int x = 0; x + 8 < ViewWidth; ++x) {
            ASSERT_TRUE(Same(PixelAt(filled, x, y), PixelAt(filled, x + 8, y))) << x << ", " << y;
            ASSERT_TRUE(Same(PixelAt(filled, x, y), PixelAt(filled, x, y + 8))) << x << ", " << y;
        }
    // Between the red texels' centres, 1 to 3 pixels into the tile, it is
    // red; between the blue ones, blue (linear filtering in between).
    EXPECT_TRUE(Same(PixelAt(filled, 17, 17), Red));
    EXPECT_TRUE(Same(PixelAt(filled, 21, 21), Blue));
    EXPECT_TRUE(Same(PixelAt(filled, 17, 21), Blue));
    EXPECT_TRUE(Same(PixelAt(filled, 25, 25), Red));
}

TEST_F(AlphaBrushGL, ARawPatternIsRefusedUnlessItsBytesHoldItsPositiveSizes)
{
    const std::vector<uint8_t> good = MarkedPattern(8);
    SetPattern(good, good.size(), 8, 8, 8, 8);
    const uint32_t texture = alphaBrush->texture;
    ASSERT_NE(texture, 0u);
    ASSERT_STREQ(AlphaBrush_GetTexturehName(alphaBrush), AlphaBrush_GeneratedTextureName);
    const std::vector<uint8_t> before = FillFrom(PointMake(20, 20));

    struct Case {
        const char* what;
        size_t bytes;
        long width, height, tileWidth, tileHeight;
    };
    const std::vector<uint8_t> other = Flat(16, Red);
    const Case cases[] = {
        {"zero width", other.size(), 0, 16, 8, 8},
        {"negative height", other.size(), 16, -16, 8, 8},
        {"zero tile width", other.size(), 16, 16, 0, 8},
        {"negative tile height", other.size(), 16, 16, 8, -8},
        {"one byte short", other.size() - 1, 16, 16, 8, 8},
        {"sizes far beyond the bytes", other.size(), 40000, 40000, 8, 8},
        {"no bytes", 0, 16, 16, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        SetPattern(other, c.bytes, c.width, c.height, c.tileWidth, c.tileHeight);
        EXPECT_TRUE(log.Contains("SetAlphaBrushTexture: refused"));
        EXPECT_EQ(alphaBrush->texture, texture);
        EXPECT_EQ(alphaBrush->textureWidth, 8);
        EXPECT_EQ(alphaBrush->textureHeight, 8);
        std::vector<uint8_t> after = FillFrom(PointMake(20, 20));
        EXPECT_EQ(after, before) << "the old pattern is still drawn";
    }

    // A side no texture may have: GL refused the upload, left an error and
    // the brush with an empty pattern in place of the old one.
    const std::vector<uint8_t> tall(4u * 20000u, 255);
    {
        LogCapture log;
        SetPattern(tall, tall.size(), 1, 20000, 1, 1);
        EXPECT_TRUE(log.Contains("SetAlphaBrushTexture: refused"));
        EXPECT_EQ(alphaBrush->texture, texture);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(FillFrom(PointMake(20, 20)), before) << "the old pattern is still drawn";
    }

    // Sound bytes replace the pattern; more bytes than needed are fine.
    LogCapture log;
    SetPattern(other, other.size(), 16, 8, 4, 4);
    EXPECT_FALSE(log.Contains("refused"));
    EXPECT_EQ(alphaBrush->textureWidth, 4);
    EXPECT_EQ(alphaBrush->textureHeight, 4);
    EXPECT_TRUE(Same(PixelAt(FillFrom(PointMake(20, 20)), 10, 10), Red));
}

TEST_F(AlphaBrushGL, UsabilityOfRawPatterns)
{
    EXPECT_TRUE(AlphaBrushTexture_IsUsable(64, 4, 4, 1, 1));
    EXPECT_TRUE(AlphaBrushTexture_IsUsable(65, 4, 4, 9, 2));
    EXPECT_FALSE(AlphaBrushTexture_IsUsable(63, 4, 4, 1, 1));
    EXPECT_FALSE(AlphaBrushTexture_IsUsable(1u << 20, INT32_MAX, INT32_MAX, 1, 1));
    EXPECT_FALSE(AlphaBrushTexture_IsUsable(64, 4, 4, 1, 0));
    EXPECT_TRUE(AlphaBrushTexture_IsUsable(4u * 16384u, 1, 16384, 1, 1));
    EXPECT_FALSE(AlphaBrushTexture_IsUsable(4u * 16385u, 16385, 1, 1, 1));
}

TEST_F(AlphaBrushGL, TheSameAssetNameIsNotLoadedAgain)
{
    const std::vector<uint8_t> pixels = MarkedPattern(8);
    RawImageData image = {8, 8, static_cast<int32_t>(pixels.size()), GL_RGBA, const_cast<uint8_t*>(pixels.data())};
    PNGData png = Textures_GetPNGDataFromRawImage(&image);
    ASSERT_GT(png.length, 0);
    std::string path = testing::TempDir() + "penolith-alpha-brush-pattern.png";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(png.bytes, 1, static_cast<size_t>(png.length), file);
    std::fclose(file);
    Textures_ReleasePNGData(&png);

    foundation::Ref<foundation::String> name = foundation::String::Make(path);
    PESetAlphaBrushTextureFileName(name.Get());
    Frame();
    const uint32_t texture = alphaBrush->texture;
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(alphaBrush->textureWidth, 8);
    EXPECT_STREQ(AlphaBrush_GetTexturehName(alphaBrush), path.c_str());
    // Gone from the disk: a reload would find nothing, keeping it finds no file.
    std::filesystem::remove(path);
    PESetAlphaBrushTextureFileName(name.Get());
    Frame();
    EXPECT_EQ(alphaBrush->texture, texture);
    EXPECT_TRUE(Textures_HasTexture(path.c_str()));
    EXPECT_TRUE(Same(PixelAt(FillFrom(PointMake(20, 20)), 16, 16), Red));
}

TEST_F(AlphaBrushGL, TheEventsLeaveAnotherRendererAlone)
{
    ASSERT_TRUE(Load("pen.xml"));
    ASSERT_EQ(RendererKind_Current(), RendererKind::Brush);
    LogCapture log;
    const std::vector<uint8_t> pixels = Flat(4, Red);
    SetPattern(pixels, pixels.size(), 4, 4, 4, 4);
    PESetAlphaBrushTextureFileName(foundation::String::Make("patterns/none.png").Get());
    Frame();
    EXPECT_TRUE(log.Contains("New event: SetAlphaBrushTexture\n"));
    EXPECT_TRUE(log.Contains("New event: SetAlphaBrushTextureFileName\n"));
    EXPECT_FALSE(Textures_HasTexture(AlphaBrush_GeneratedTextureName));
}

TEST_F(AlphaBrushGL, StrokesRevealThePatternUnderThemAndLeaveEarlierStrokesAlone)
{
    constexpr RGBA Green = {0, 255, 0, 255};
    std::vector<uint8_t> green = Flat(4, Green);
    SetPattern(green, green.size(), 4, 4, 4, 4);
    Stroke(10, 86, 20);
    std::vector<uint8_t> first = LayerPixels(DrawingRenderer_GetMainLayer());
    EXPECT_TRUE(Same(PixelAt(first, 48, 20), Green));
    EXPECT_EQ(PixelAt(first, 48, 30).a, 0) << "nothing beyond the stroke";
    EXPECT_EQ(PixelAt(LayerPixels(alphaLayer), 48, 20).a, 0) << "the mask went with the commit";

    std::vector<uint8_t> red = Flat(4, Red);
    SetPattern(red, red.size(), 4, 4, 4, 4);
    Stroke(10, 86, 44, 5000);
    std::vector<uint8_t> second = LayerPixels(DrawingRenderer_GetMainLayer());
    EXPECT_TRUE(Same(PixelAt(second, 48, 44), Red));
    EXPECT_TRUE(Same(PixelAt(second, 48, 20), Green)) << "the first stroke is not repainted";
    EXPECT_EQ(PixelAt(second, 48, 32).a, 0);
}

// The region under a tap becomes the mask: the layer is split by a
// horizontal line, and a tap above it fills the part above.
TEST_F(AlphaBrushGL, ATapFloodFillsTheRegionIntoTheMask)
{
    ASSERT_TRUE(Load("pen.xml"));
    Colour(0.0f, 0.0f, 0.0f);
    Stroke(-20, 116, 32); // across the whole layer
    ASSERT_TRUE(Load("alpha-brush.xml"));
    alphaBrush = RendererKind_CurrentAlphaBrush();
    ASSERT_NE(alphaBrush, nullptr);

    tap = true;
    tapPoint = PointMake(48, 10);
    DrawingRenderer_SetupRenderLayer();
    ASSERT_EQ(Layer_GetAlphalayer(renderLayer), alphaLayer);
    Layer_UseAlphalayer(renderLayer);
    Rect rect = RectNull;
    Renderer_AlphaRenderTap(&alphaBrush->renderer, tapPoint, &rect);
    tap = false;
    EXPECT_TRUE(RectEqualToRect(rect, RectMake(0, 0, ViewWidth, ViewHeight)));
    std::vector<uint8_t> mask = LayerPixels(alphaLayer);
    for (int x : {2, 48, 93}) {
        EXPECT_EQ(PixelAt(mask, x, 5).a, 255) << x;
        EXPECT_EQ(PixelAt(mask, x, 20).a, 255) << x;
        EXPECT_EQ(PixelAt(mask, x, 32).a, 0) << "the line is not the tapped region";
        EXPECT_EQ(PixelAt(mask, x, 50).a, 0) << "below the line";
    }
}

// A mask layer of another size is flood-filled at its own size and drawn
// over the whole alpha layer.
TEST_F(AlphaBrushGL, ATapOnAMaskLayerOfAnotherSizeIsStretchedOverTheAlphaLayer)
{
    const int w = ViewWidth / 2, h = ViewHeight / 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[(static_cast<size_t>(y) * w + x) * 4] = 255, pixels[(static_cast<size_t>(y) * w + x) * 4 + 3] = 255;
    const float clear[4] = {0, 0, 0, 0};
    Layer* maskLayer = Layer_Create(GL_RGBA, clear, pixels.data(), float(w), float(h));
    ASSERT_NE(maskLayer, nullptr);
    Layer_SetMaskLayer(renderLayer, maskLayer, true);

    tap = true;
    tapPoint = PointMake(10, 30);
    DrawingRenderer_SetupRenderLayer();
    Layer_UseAlphalayer(renderLayer);
    Rect rect = RectNull;
    Renderer_AlphaRenderTap(&alphaBrush->renderer, tapPoint, &rect);
    tap = false;
    EXPECT_TRUE(RectEqualToRect(rect, RectMake(0, 0, float(w), float(h))));
    std::vector<uint8_t> mask = LayerPixels(alphaLayer);
    Layer_SetMaskLayer(renderLayer, nullptr, false);
    for (int y : {4, 30, 60}) {
        EXPECT_EQ(PixelAt(mask, 10, y).a, 255) << y;
        EXPECT_EQ(PixelAt(mask, 28, y).a, 255) << y;
        EXPECT_EQ(PixelAt(mask, 40, y).a, 0) << y;
        EXPECT_EQ(PixelAt(mask, 90, y).a, 0) << y;
    }
}

TEST_F(AlphaBrushGL, ATapThroughThePublicFunctionsFillsTheRegionWithThePattern)
{
    ASSERT_TRUE(Load("pen.xml"));
    Colour(0.0f, 0.0f, 0.0f);
    Stroke(-20, 116, 32);
    ASSERT_TRUE(Load("alpha-brush.xml"));
    alphaBrush = RendererKind_CurrentAlphaBrush();
    ASSERT_NE(alphaBrush, nullptr);
    constexpr RGBA Green = {0, 255, 0, 255};
    std::vector<uint8_t> green = Flat(4, Green);
    SetPattern(green, green.size(), 4, 4, 4, 4);
    PETap(48, 50);
    Frame();
    std::vector<uint8_t> main = LayerPixels(DrawingRenderer_GetMainLayer());
    EXPECT_TRUE(Same(PixelAt(main, 5, 60), Green));
    EXPECT_TRUE(Same(PixelAt(main, 90, 45), Green));
    EXPECT_LT(PixelAt(main, 48, 32).g, 40) << "the line keeps its colour";
    EXPECT_EQ(PixelAt(main, 48, 10).a, 0) << "the region above the line is not filled";
}

} // namespace
