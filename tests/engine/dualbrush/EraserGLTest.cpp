// The eraser: what it reports to the stroke pipeline on the paper and on a
// drawing layer, dry and with wet paint waiting; the clearing brush it
// becomes over wet paint and the preset brush it gives back bit for bit;
// and strokes through the public functions that take paint off a drawing
// layer and bring the paper back.
#include "WrappedBrushTest.h"

#include "brushes/Eraser.h"
#include "renderer/RendererKind.h"
#include "renderer/StrokePipeline.h"
#include "runtime/Context.h"

#include <cstring>

namespace {

using namespace wrapped_test;

class EraserGL : public WrappedBrushTest {
protected:
    Eraser* eraser = nullptr;

    void SetUp() override
    {
        WrappedBrushTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Load("eraser.xml"));
        eraser = RendererKind_CurrentEraser();
        ASSERT_NE(eraser, nullptr);
    }

    void TearDown() override
    {
        if (renderLayer) {
            Layer_SetWet(renderLayer, false);
            Layer_EraseAll(renderLayer);
        }
        WrappedBrushTest::TearDown();
    }

    // Wet paint waits in the render layer.
    static void WetPaintWaits(bool waits)
    {
        Layer_SetWet(renderLayer, waits);
        Layer_SetEmpty(renderLayer, !waits);
    }
};

TEST_F(EraserGL, WhatItReportsOnPaperAndOnADrawingLayer)
{
    struct Case {
        int32_t layer;
        bool wet;
        uint8_t alphaMode;
        bool eraserNeeded;
        bool linesDrawn;
    };
    // While wet paint waits the flag keeps the value of the last dry set-up,
    // so each wet row follows a dry set-up on the same layer.
    const Case cases[] = {
        {0, false, 2, false, false},
        {0, true, 2, false, false},
        {1, false, 0, true, true},
        {1, true, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << (c.wet ? " wet" : " dry"));
        PESetLayerIndex(c.layer);
        WetPaintWaits(false);
        Eraser_Setup(eraser);
        WetPaintWaits(c.wet);
        Renderer_BeginCurve(&eraser->renderer);
        EXPECT_EQ(Renderer_AlphaMode(&eraser->renderer, false), c.alphaMode);
        EXPECT_EQ(Renderer_AlphaMode(&eraser->renderer, true), c.alphaMode);
        EXPECT_EQ(Renderer_IsEraserNeeded(&eraser->renderer), c.eraserNeeded);
        EXPECT_EQ(Renderer_CanRelyOnScissor(&eraser->renderer), c.eraserNeeded);
        EXPECT_FLOAT_EQ(Renderer_AlphaModeLevel(&eraser->renderer, false), 0.0f);

        Layer_Use(renderLayer);
        Context_GlBeginProjection();
        Context_GlOrtho(0, ViewWidth, ViewHeight, 0, 1, 100);
        Context_GlEndProjection();
        Rect line = RectNull;
        Renderer_RenderLine(&eraser->renderer, PointMake(20, 20), PointMake(60, 20), 1.0f, &line);
        Rect flush = RectNull;
        bool flushed = Renderer_Flush(&eraser->renderer, true, &flush);
        EXPECT_TRUE(flushed);
        StrokePipeline_AddRect(&line, flush);
        EXPECT_EQ(!RectEqualToRect(line, RectNull), c.linesDrawn);
        Renderer_EndCurve(&eraser->renderer);
        WetPaintWaits(false);
    }
}

TEST_F(EraserGL, OverWetPaintTheBrushClearsAndTheNextDryStrokeGetsThePresetBack)
{
    Brush* brush = Eraser_GetBrush(eraser);
    // Values whose bits would show any rounding on the way back.
    const float colour[4] = {0.1f, 1.0f / 3.0f, 0.7000001f, 0.9f};
    const float tapColour[4] = {0.3f, 0.6f, 0.2f, 0.8f};
    std::memcpy(Brush_GetColor(brush), colour, sizeof colour);
    std::memcpy(Brush_GetTapColor(brush), tapColour, sizeof tapColour);
    Brush_SetBlendSrcFactor(brush, GL_SRC_ALPHA);
    Brush_SetBlendDstFactor(brush, GL_ONE_MINUS_SRC_ALPHA);
    Brush_SetTapBlendSrcFactor(brush, GL_ONE);
    Brush_SetTapBlendDstFactor(brush, GL_ONE_MINUS_SRC_COLOR);

    WetPaintWaits(true);
    Eraser_Setup(eraser);
    Eraser_Setup(eraser); // a second stroke over the wet paint saves nothing again
    EXPECT_TRUE(eraser->wetPaintMode);
    for (float* c : {Brush_GetColor(brush), Brush_GetTapColor(brush)}) {
        EXPECT_EQ(c[0], 1.0f);
        EXPECT_EQ(c[1], 1.0f);
        EXPECT_EQ(c[2], 1.0f);
    }
    EXPECT_EQ(Brush_GetColor(brush)[3], colour[3]) << "alpha untouched";
    EXPECT_EQ(Brush_GetTapColor(brush)[3], tapColour[3]);
    EXPECT_EQ(Brush_GetBlendSrcFactor(brush), GL_ZERO);
    EXPECT_EQ(Brush_GetBlendDstFactor(brush), GL_ONE_MINUS_SRC_COLOR);
    EXPECT_EQ(Brush_GetTapBlendSrcFactor(brush), GL_ZERO);
    EXPECT_EQ(Brush_GetTapBlendDstFactor(brush), GL_ONE_MINUS_SRC_COLOR);

    WetPaintWaits(false);
    Eraser_Setup(eraser);
    EXPECT_FALSE(eraser->wetPaintMode);
    EXPECT_EQ(std::memcmp(Brush_GetColor(brush), colour, sizeof colour), 0);
    EXPECT_EQ(std::memcmp(Brush_GetTapColor(brush), tapColour, sizeof tapColour), 0);
    EXPECT_EQ(Brush_GetBlendSrcFactor(brush), GL_SRC_ALPHA);
    EXPECT_EQ(Brush_GetBlendDstFactor(brush), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(Brush_GetTapBlendSrcFactor(brush), GL_ONE);
    EXPECT_EQ(Brush_GetTapBlendDstFactor(brush), GL_ONE_MINUS_SRC_COLOR);
}

TEST_F(EraserGL, AStrokeTakesPaintOffADrawingLayerAndNothingElse)
{
    ASSERT_TRUE(Load("pen.xml"));
    Colour(0.1f, 0.2f, 0.9f);
    Stroke(10, 86, 32);
    Layer* main = DrawingRenderer_GetMainLayer();
    std::vector<uint8_t> painted = LayerPixels(main);
    ASSERT_EQ(PixelAt(painted, 48, 32).a, 255);
    ASSERT_EQ(PixelAt(painted, 20, 32).a, 255);

    ASSERT_TRUE(Load("eraser.xml"));
    Stroke(40, 56, 32, 5000); // across the middle of the line only
    std::vector<uint8_t> erased = LayerPixels(main);
    EXPECT_EQ(PixelAt(erased, 48, 32).a, 0);
    EXPECT_EQ(PixelAt(erased, 44, 30).a, 0);
    // Outside the eraser's reach the paint is as it was.
    for (int x : {12, 20, 28, 68, 76, 84}) {
        RGBA before = PixelAt(painted, x, 32);
        RGBA after = PixelAt(erased, x, 32);
        EXPECT_EQ(after.a, before.a) << x;
        EXPECT_EQ(after.b, before.b) << x;
    }
    // The render layer is clear again for the next stroke.
    EXPECT_EQ(PixelAt(LayerPixels(renderLayer), 48, 32).a, 0);
}

TEST_F(EraserGL, OnThePaperAStrokeBringsThePaperBack)
{
    PESetLayerIndex(0);
    Frame();
    Layer* paper = DrawingRenderer_GetMainLayer();
    ASSERT_EQ(DrawingRenderer_GetMainLayerIndex(), 0);
    RGBA blank = PixelAt(LayerPixels(paper), 48, 10);
    ASSERT_EQ(blank.a, 255);

    ASSERT_TRUE(Load("pen.xml"));
    Colour(0.0f, 0.0f, 0.0f);
    Stroke(10, 86, 32);
    std::vector<uint8_t> painted = LayerPixels(paper);
    ASSERT_LT(PixelAt(painted, 48, 32).r, 20) << "the pen painted the paper black";

    ASSERT_TRUE(Load("eraser.xml"));
    Stroke(40, 56, 32, 5000);
    std::vector<uint8_t> erased = LayerPixels(paper);
    RGBA back = PixelAt(erased, 48, 32);
    EXPECT_NEAR(back.r, blank.r, 2);
    EXPECT_NEAR(back.g, blank.g, 2);
    EXPECT_NEAR(back.b, blank.b, 2);
    EXPECT_EQ(back.a, 255);
    for (int x : {12, 20, 28, 68, 76, 84})
        EXPECT_LT(PixelAt(erased, x, 32).r, 20) << x;
}

// A tap begins no stroke: the eraser must still erase the layer it is on,
// also right after the layer changed.
TEST_F(EraserGL, ATapAfterALayerSwitchErasesTheLayerItIsOn)
{
    Layer* drawing = DrawingRenderer_GetLayer(1);
    Layer* paper = DrawingRenderer_GetLayer(0);
    ASSERT_TRUE(Load("pen.xml"));
    Colour(0.0f, 0.0f, 0.0f);
    Stroke(10, 86, 20);           // paint on the drawing layer
    PESetLayerIndex(0);
    Frame();
    Stroke(10, 86, 44, 3000);     // and on the paper
    RGBA paperBlank = PixelAt(LayerPixels(paper), 48, 5);

    ASSERT_TRUE(Load("eraser.xml"));
    PESetLayerIndex(1);
    Frame();
    Stroke(60, 70, 20, 6000);      // an eraser stroke on the drawing layer
    PESetLayerIndex(0);
    Frame();
    PETap(30, 44);                // then a tap on the paper
    Frame();
    RGBA tapped = PixelAt(LayerPixels(paper), 30, 44);
    EXPECT_EQ(tapped.a, 255) << "the paper keeps its opacity";
    EXPECT_NEAR(tapped.r, paperBlank.r, 2) << "the paper comes back";
    EXPECT_LT(PixelAt(LayerPixels(paper), 60, 44).r, 20);

    PESetLayerIndex(1);
    Frame();
    PETap(30, 20);                // and back on the drawing layer
    Frame();
    EXPECT_EQ(PixelAt(LayerPixels(drawing), 30, 20).a, 0) << "erased, not painted over";
    EXPECT_EQ(PixelAt(LayerPixels(drawing), 40, 20).a, 255);
}

TEST_F(EraserGL, TheShippedEraserPresetsErase)
{
    for (const char* preset : {"xmls/eraser.01.xml", "xmls/eraser.02.xml"}) {
        SCOPED_TRACE(preset);
        ASSERT_TRUE(Load("pen.xml"));
        Colour(0.5f, 0.1f, 0.1f);
        Stroke(10, 86, 32);
        Layer* main = DrawingRenderer_GetMainLayer();
        ASSERT_EQ(PixelAt(LayerPixels(main), 48, 32).a, 255);
        ASSERT_TRUE(LoadPath(preset));
        ASSERT_NE(RendererKind_CurrentEraser(), nullptr);
        Stroke(40, 56, 32, 5000);
        std::vector<uint8_t> erased = LayerPixels(main);
        EXPECT_EQ(PixelAt(erased, 48, 32).a, 0);
        EXPECT_EQ(PixelAt(erased, 12, 32).a, 255);
        Layer_EraseAll(main);
    }
}

TEST_F(EraserGL, TheWidthSlidersReachTheInnerBrush)
{
    Brush* brush = Eraser_GetBrush(eraser);
    EXPECT_FLOAT_EQ(PEGetBrushWidth(), Brush_GetBrushWidth(brush) * (1.0f + Brush_GetPositionJitter(brush) / 2.0f));
    PESetBrushColor(0.9f, 0.9f, 0.9f);
    EXPECT_FLOAT_EQ(Brush_GetColor(brush)[0], 0.2f) << "the eraser's colour is its own";
}

} // namespace
