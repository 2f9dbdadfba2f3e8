// The render layer set-up, the stroke's compositing mode, the scissor box
// and the host-driven render layer.
#include "StrokeTestSupport.h"

#include "renderer/RenderLayerScissor.h"
#include "renderer/RenderLayerSetup.h"

#include "support/LogCapture.h"
#include "support/RecordingHandler.h"

#include "foundation/Data.h"

#include <gtest/gtest.h>

namespace {

using namespace stroke_test;

// The box is plain arithmetic on its arguments, so this needs no fixture and no GL context. First
// case: x 10.2 to 15.2 widens to 10 to 16, a point of margin gives 9 to 17, scale 2 gives 18 to
// 34, and a pixel of margin gives 17 to 35, hence x 17 and width 18. Downwards the same steps end
// at 55, and since GL counts y from the bottom the box starts at 200 - 55.
TEST(RenderLayerScissorBox, RectanglesBecomeBoxesRoundedOutwardsWithAMargin)
{
    // The frame is in pixels and is applied after the scale. In the zoomed case x 10 becomes 10 *
    // 2 * 2 + 20 = 60 and 15 becomes 80, so with a pixel each side the box is 59 to 81. Margins
    // are added after clamping, which is why the clamped case may start at -3.
    struct Case {
        bool toScreen;
        Rect rect;
        Rect frame;
        Point scale;
        ScissorBox box;
    } cases[] = {
        // Whole points outwards, one point and one pixel on each side.
        {false, RectMake(10.2f, 20.7f, 5, 5), RectMake(0, 0, 200, 200), PointMake(2, 2), {17, 200 - 55, 18, 18}},
        // On the screen the margin is one pixel, y from the screen's bottom.
        {true, RectMake(10.2f, 20.7f, 5, 5), RectMake(0, 0, 200, 200), PointMake(2, 2), {19, 300 - 53, 14, 14}},
        // Clamped to the layer first.
        {false, RectMake(-10, -10, 30, 30), RectMake(0, 0, 200, 200), PointMake(2, 2), {-3, 200 - 43, 46, 46}},
        // Zoomed in twice and panned: screen corners through the frame.
        {true, RectMake(10, 10, 5, 5), RectMake(20, 40, 400, 400), PointMake(2, 2), {59, 300 - 101, 22, 22}},
        // A frame that stretches the layer twice as much downwards as across.
        {true, RectMake(10, 10, 5, 5), RectMake(0, 0, 200, 400), PointMake(1, 1), {9, 300 - 31, 7, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.origin.x);
        // The last argument is the screen height that y is flipped against when the box is for the
        // screen; layer boxes are flipped against 200 instead.
        ScissorBox box =
            RenderLayerScissor_Box(c.toScreen, c.rect, PointMake(200, 200), c.frame, RectMake(0, 0, 200, 200),
                                   c.scale, 300);
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.width, c.box.width);
        EXPECT_EQ(box.height, c.box.height);
    }
}

class RenderLayerSetup : public StrokeTest {};

// Begin and end must be given the same rectangle: a null one leaves the scissor test as it finds
// it, in both calls.
TEST_F(RenderLayerSetup, TheNullRectangleScissorsNothing)
{
    // Starts from a known state, since the null call is expected to change nothing.
    glDisable(GL_SCISSOR_TEST);
    DrawingRenderer_BeginScissor(false, RectNull);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    DrawingRenderer_BeginScissor(false, RectMake(10.2f, 20.7f, 5, 5));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // At one pixel per point, 10.2 rounds down to 10, then loses a point and a pixel: 8. The lower
    // edge 25.7 goes to 26, then 28.
    EXPECT_EQ(box[0], 8);
    EXPECT_EQ(box[1], ViewHeight - 28);
    DrawingRenderer_EndScissor(RectNull);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    DrawingRenderer_EndScissor(RectMake(10.2f, 20.7f, 5, 5));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

// Mode 5 is resolved at set-up: a dry, nearly white colour gives 2. Lowering blue alone to 0.9, or
// making the layer wet, is enough to give 1.
TEST_F(RenderLayerSetup, TheAutomaticModeResolvesByColourAndWetness)
{
    struct Case {
        float rgb[3];
        bool wet;
        int32_t mode;
    } cases[] = {
        {{0.95f, 0.95f, 0.95f}, false, 2},
        {{0.95f, 0.95f, 0.9f}, false, 1},
        {{0.95f, 0.95f, 0.95f}, true, 1},
        {{0.0f, 0.0f, 0.0f}, false, 1},
    };
    compositingMode = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb[2]);
        SetEngineColour(c.rgb);
        Layer_SetWet(renderLayer, c.wet);
        DrawingRenderer_SetupRenderLayer();
        EXPECT_EQ(Layer_GetCompositingMode(renderLayer), c.mode);
    }
    Layer_SetWet(renderLayer, false);
}

// The mode is worked out afresh at each set-up, so changing the tool shows only after the next
// one, and the preset's own mode comes back once the eraser is off.
TEST_F(RenderLayerSetup, TheEraserToolGivesModeTwentyFourWhateverThePreset)
{
    for (int32_t preset : {0, 1, 5}) {
        compositingMode = preset;
        toolAsEraser = true;
        DrawingRenderer_SetupRenderLayer();
        EXPECT_EQ(Layer_GetCompositingMode(renderLayer), 24);
        toolAsEraser = false;
        DrawingRenderer_SetupRenderLayer();
        // Preset 5 is the automatic mode, which comes out as 1 with the colour in force here.
        EXPECT_EQ(Layer_GetCompositingMode(renderLayer), preset == 5 ? 1 : preset);
    }
}

TEST_F(RenderLayerSetup, ThePreparedRenderLayerTakesTheMainLayersBlendingAndGoesOverIt)
{
    PESetLayerIndex(1);
    const float red[3] = {1, 0, 0};
    InstallBrush(4, red);
    DrawingRenderer_SetupRenderLayer();
    Layer* main = DrawingRenderer_GetMainLayer();
    EXPECT_EQ(currentLayer, renderLayer);
    EXPECT_EQ(Layer_GetSuperlayer(renderLayer), main);
    EXPECT_EQ(Layer_GetBlendSrcFactor(renderLayer), Layer_GetBlendSrcFactor(main));
    EXPECT_EQ(Layer_GetBlendDstFactor(renderLayer), Layer_GetBlendDstFactor(main));
    // Nothing is drawn in this test, yet both layers must count as not empty after set-up, so the
    // flag does not tell whether there is paint.
    EXPECT_FALSE(Layer_IsEmpty(renderLayer));
    EXPECT_FALSE(Layer_IsEmpty(main));
    // The colour reached the brush, stroke and tap alike, alpha untouched.
    auto* brush = reinterpret_cast<Brush*>(currentRenderer);
    DrawingRenderer_SetColor();
    EXPECT_FLOAT_EQ(Brush_GetColor(brush)[0], 1.0f);
    EXPECT_FLOAT_EQ(Brush_GetTapColor(brush)[1], 0.0f);
    EXPECT_FLOAT_EQ(Brush_GetColor(brush)[3], 1.0f);
}

TEST_F(RenderLayerSetup, TheRenderLayerTextureIsAnswered)
{
    EXPECT_EQ(PEGetRenderLayerTextureID(), static_cast<long>(Layer_GetTextureID(renderLayer)));
    // GL reserves texture name 0 for no texture.
    EXPECT_NE(PEGetRenderLayerTextureID(), 0);
}

// With width and height 0 the bytes are taken at the view's size, four per pixel.
TEST_F(RenderLayerSetup, RawDataOfZeroSizeIsADocumentImage)
{
    std::vector<uint8_t> image(static_cast<size_t>(ViewWidth) * ViewHeight * 4, 0);
    for (size_t i = 0; i < image.size(); i += 4) {
        image[i] = 10;
        image[i + 3] = 255;
    }
    auto data = foundation::Data::Make(image.data(), image.size());
    PESetRenderLayerWithRawData(data.Get(), false, nullptr, 0, 0);
    Frame();
    EXPECT_TRUE(usingRenderLayer);
    EXPECT_EQ(currentLayer, renderLayer);
    std::vector<uint8_t> pixels = LayerPixels(renderLayer);
    EXPECT_EQ(pixels[0], 10);
    EXPECT_EQ(pixels[3], 255);
    // The flag is a global that stays set after the frame, so the test clears it itself.
    usingRenderLayer = false;
}

// An 8 x 8 image needs 8 * 8 * 4 = 256 bytes and only 16 are given; the layer must stay
// transparent.
TEST_F(RenderLayerSetup, RawDataShorterThanItsSizeIsRefused)
{
    LogCapture log;
    std::vector<uint8_t> image(16, 255);
    auto data = foundation::Data::Make(image.data(), image.size());
    PESetRenderLayerWithRawData(data.Get(), false, nullptr, 8, 8);
    Frame();
    EXPECT_TRUE(log.Contains("SetRenderLayerWithRawData: refused 16 bytes for a 8 x 8 image\n"));
    EXPECT_EQ(AlphaAt(LayerPixels(renderLayer), ViewWidth, 0, 0), 0);
    usingRenderLayer = false;
}

TEST_F(RenderLayerSetup, ASmallImageIsStretchedOverTheRenderLayer)
{
    std::vector<uint8_t> image(2 * 2 * 4, 255);
    auto data = foundation::Data::Make(image.data(), image.size());
    PESetRenderLayerWithRawData(data.Get(), false, nullptr, 2, 2);
    Frame();
    std::vector<uint8_t> pixels = LayerPixels(renderLayer);
    EXPECT_GT(AlphaAt(pixels, ViewWidth, ViewWidth / 2, ViewHeight / 2), 200);
    // A copy at its own size would cover just 2 x 2 pixels, so paint at both the centre and the
    // far corner shows the stretching.
    EXPECT_GT(AlphaAt(pixels, ViewWidth, ViewWidth - 2, ViewHeight - 2), 200);
    usingRenderLayer = false;
}

// Null data hands the drawing to the host, which gets the render layer's texture and framebuffer
// and the main layer's texture, in that order. A handler lacking the method only causes a log
// line.
TEST_F(RenderLayerSetup, WithoutDataTheHandlerDrawsThroughOnRender)
{
    auto handler = RecordingHandler::Make();
    PESetRenderLayerWithRawData(nullptr, false, handler.Get(), 0, 0);
    Frame();
    ASSERT_EQ(handler->lines.size(), 1u);
    std::string expected = "onRender " + std::to_string(Layer_GetTextureID(renderLayer)) + " " +
                           std::to_string(Layer_GetTextureFrameBuffer(renderLayer)) + " " +
                           std::to_string(Layer_GetTextureID(DrawingRenderer_GetMainLayer()));
    EXPECT_EQ(handler->lines[0], expected);

    LogCapture log;
    auto silent = SilentHandler::Make();
    PESetRenderLayerWithRawData(nullptr, false, silent.Get(), 0, 0);
    Frame();
    EXPECT_TRUE(log.Contains("No method \"onRender\" found...\n"));
    usingRenderLayer = false;
}

TEST_F(RenderLayerSetup, AQueuedSetUpPreparesTheRenderLayerInTheFrame)
{
    // The eraser serves as a marker: mode 24 is absent until the frame runs the queued set-up.
    toolAsEraser = true;
    PESetupRenderLayer();
    EXPECT_NE(Layer_GetCompositingMode(renderLayer), 24);
    Frame();
    EXPECT_EQ(Layer_GetCompositingMode(renderLayer), 24);
}

} // namespace
