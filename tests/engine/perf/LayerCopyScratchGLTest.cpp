// Rendering a layer onto its superlayer through a lent scratch layer gives
// the same pixels as through a scratch made for the box, whatever the lent
// scratch held; a scratch that cannot serve (too small, or a layer the
// rendered layer samples) is passed over for a made one.
#include "../layers/LayersTestSupport.h"

#include "renderer/LayerCopy.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace layers_test;

using LayerCopyScratch = LayersTest;

Pixels Pattern(int seed)
{
    Pixels pixels(static_cast<size_t>(Width) * Height * 4);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * Width + x) * 4];
            int a = (x * 5 + y * 9 + seed * 37) % 256;
            p[0] = static_cast<uint8_t>((x * 3 + seed * 7) % (a + 1));
            p[1] = static_cast<uint8_t>((y * 17 + seed * 3) % (a + 1));
            p[2] = static_cast<uint8_t>(((x * y) + seed) % (a + 1));
            p[3] = static_cast<uint8_t>(a);
        }
    }
    return pixels;
}

Layer* MakeLayer(const Pixels& pixels, int width = Width, int height = Height)
{
    const float clear[4] = {0, 0, 0, 0};
    return Layer_Create(Layer_DefaultLayerFormat, clear, pixels.data(), static_cast<float>(width),
                        static_cast<float>(height));
}

struct Box {
    int x, y, width, height;
};

// The target after rendering the layer (blending "over" its superlayer,
// the target) inside the box, through `scratch` (null: one made).
Pixels RenderThrough(Box box, Layer* scratch)
{
    Layer* target = MakeLayer(Pattern(1));
    Layer* layer = MakeLayer(Pattern(2));
    Layer_SetSuperlayer(layer, target);
    Layer_SetBlendSrcFactor(layer, GL_ONE);
    Layer_SetBlendDstFactor(layer, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
    LayerCopy_RenderOntoThrough(target, layer, scratch, false);
    glDisable(GL_SCISSOR_TEST);
    Pixels result = EngineDocumentTest::Read(target);
    Layer_Free(layer);
    Layer_Free(target);
    return result;
}

TEST_F(LayerCopyScratch, ALentScratchGivesTheSamePixelsAsAMadeOne)
{
    const Box boxes[] = {{10, 7, 20, 15}, {0, 0, Width, Height}, {50, 40, 30, 30}, {-6, -4, 12, 10}};
    struct Lent {
        const char* name;
        int width, height;
    };
    const Lent lents[] = {
        {"the target's size", Width, Height},
        {"larger than the target", Width + 16, Height + 8},
        {"smaller than the target: the box at its corner, or passed over when too small", Width / 2, Height},
        {"smaller than most boxes: passed over", 8, 8},
    };
    for (const Box& box : boxes) {
        Pixels reference = RenderThrough(box, nullptr);
        ASSERT_NE(reference, Pattern(1));
        for (const Lent& lent : lents) {
            SCOPED_TRACE(std::string(lent.name) + " at " + std::to_string(box.x) + "," + std::to_string(box.y));
            Pixels garbage(static_cast<size_t>(lent.width) * lent.height * 4, 0);
            for (size_t i = 0; i < garbage.size(); ++i)
                garbage[i] = static_cast<uint8_t>(i * 31 % 251);
            Layer* scratch = MakeLayer(garbage, lent.width, lent.height);
            EXPECT_EQ(RenderThrough(box, scratch), reference);
            Layer_Free(scratch);
        }
    }
}

TEST_F(LayerCopyScratch, TheLayersOwnSuperlayerIsNeverTheScratch)
{
    // The layer samples its superlayer while it is drawn: lent as the
    // scratch, it would be read and written in one draw.
    Layer* target = MakeLayer(Pattern(1));
    Layer* layer = MakeLayer(Pattern(2));
    Layer* under = MakeLayer(Pattern(3));
    Layer_SetSuperlayer(layer, under);
    Layer_SetBlendSrcFactor(layer, GL_ONE);
    Layer_SetBlendDstFactor(layer, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
    LayerCopy_RenderOntoThrough(target, layer, nullptr, false);
    Pixels reference = EngineDocumentTest::Read(target);
    Layer_Free(target);
    target = MakeLayer(Pattern(1));
    LayerCopy_RenderOntoThrough(target, layer, under, false);
    EXPECT_EQ(EngineDocumentTest::Read(target), reference);
    EXPECT_EQ(EngineDocumentTest::Read(under), Pattern(3));
    Layer_Free(under);
    Layer_Free(layer);
    Layer_Free(target);
}

// Erasing a box through a scratch leaves what Layer_Erase leaves: the box
// cleared to the layer's background colour, the rest untouched, whatever
// the scratch held; a layer with an alpha layer (erased with it) or a
// scratch smaller than the box takes the plain path.
TEST_F(LayerCopyScratch, ErasingABoxThroughAScratchLeavesWhatAnEraseLeaves)
{
    const Box boxes[] = {{10, 7, 20, 15}, {0, 0, Width, Height}, {50, 40, 30, 30}, {-6, -4, 12, 10}};
    const float colours[][4] = {{0, 0, 0, 0}, {0.2f, 0.4f, 0.6f, 0.8f}};
    for (const Box& box : boxes) {
        for (const float* colour : colours) {
            for (bool withAlpha : {false, true}) {
                SCOPED_TRACE(std::to_string(box.x) + "," + std::to_string(box.y) + " colour " +
                             std::to_string(colour[3]) + (withAlpha ? " with an alpha layer" : ""));
                auto erased = [&](bool throughScratch) {
                    Layer* layer = MakeLayer(Pattern(1));
                    Layer* alpha = MakeLayer(Pattern(3));
                    Layer* under = MakeLayer(Pattern(4));
                    for (int i = 0; i < 4; ++i)
                        layer->backgroundColor[i] = colour[i];
                    if (withAlpha) {
                        Layer_SetSuperlayer(layer, under);
                        Layer_SetAlphaLayer(layer, alpha);
                    }
                    Pixels garbage(static_cast<size_t>(Width) * Height * 4, 0);
                    for (size_t i = 0; i < garbage.size(); ++i)
                        garbage[i] = static_cast<uint8_t>(i * 31 % 251);
                    Layer* scratch = MakeLayer(garbage, Width, Height);
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(box.x, box.y, box.width, box.height);
                    if (throughScratch)
                        LayerCopy_EraseThrough(layer, true, scratch);
                    else
                        Layer_Erase(layer, true);
                    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
                    glDisable(GL_SCISSOR_TEST);
                    EXPECT_TRUE(Layer_IsEmpty(layer));
                    Pixels result = EngineDocumentTest::Read(layer);
                    Pixels alphaResult = EngineDocumentTest::Read(alpha);
                    Layer_Free(scratch);
                    Layer_Free(layer);
                    Layer_Free(alpha);
                    Layer_Free(under);
                    return std::make_pair(result, alphaResult);
                };
                auto reference = erased(false);
                ASSERT_NE(reference.first, Pattern(1));
                EXPECT_EQ(erased(true), reference);
            }
        }
    }
}

} // namespace
