// The bucket fill, the erase at a position, the whole-layer fill and the blur
// of the main layer, drawn for real through the public functions.
#include "FillTestSupport.h"

#include "api/EntryPoints.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/FillGrains.h"
#include "renderer/LayerCopy.h"
#include "renderer/LayerFill.h"
#include "runtime/HostData.h"
#include "runtime/Shader.h"
#include "runtime/Textures.h"
#include "support/LogCapture.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fill_test {
namespace {

const Pixel Clear = {0, 0, 0, 0};
const Pixel Black = {0, 0, 0, 255};
// Colour is stored premultiplied by alpha: half-covered black stays 0, 0, 0 with alpha 128, while
// the half-covered red in the pictures below is {128, 0, 0, 128}.
const Pixel HalfBlack = {0, 0, 0, 128};
const Pixel Red = {255, 0, 0, 255};
const Pixel Blue = {0, 0, 255, 255};

// A closed outline whose inner edge is half covered (antialiased).
const std::vector<std::string> Ring = {
    "........................", "..##########............", "..#hhhhhhhh#............",
    "..#h......h#............", "..#h......h#............", "..#h......h#............",
    "..#hhhhhhhh#............", "..##########............", "........................",
};

using BucketFill = FillTest;

TEST_F(BucketFill, ATapInsideAnOutlineFillsBehindItAndSlidesUnderItsSoftEdge)
{
    // In row 4 the opaque outline is at columns 2 and 11, the half-covered pixels at 3 and 10, and
    // the transparent inside spans 4 to 9. At column 3 the uncovered share is 255 - 128 = 127,
    // which is the red expected there, and 128 + 127 gives full alpha.
    SetPicture(1, Ring, {{'#', Black}, {'h', HalfBlack}});
    PESetBrushColor(1.0f, 0.0f, 0.0f);
    Tap(6, 4);
    EXPECT_EQ(At(1, 6, 4), Red) << "inside";
    EXPECT_EQ(At(1, 4, 4), Red) << "inside, next to the soft edge";
    // Behind the half-covered edge: its black plus red on the uncovered half.
    EXPECT_TRUE(Near(At(1, 3, 4), (Pixel{127, 0, 0, 255}), 2));
    // One pixel under the outline: invisible behind the opaque part.
    EXPECT_EQ(At(1, 2, 4), Black);
    EXPECT_EQ(At(1, 1, 4), Clear) << "outside the outline";
    EXPECT_EQ(At(1, 20, 12), Clear) << "far outside";
    EXPECT_FALSE(Layer_IsEmpty(Layers_Get(1)));
}

TEST_F(BucketFill, ATapOnPaintRecoloursTheConnectedPaintOnly)
{
    // The tap hits the red block in columns 0 to 3, rows 0 to 3. Four transparent columns part it
    // from the block on the right. Row 4 is transparent in columns 0 to 3 and the blue bar meets
    // the block only at a corner, so the fill does not reach the red of row 5.
    SetPicture(1,
               {"RRRR....RRRR", "RRRR....RRRR", "RrRR....RRRR", "RRRR........", "....BBBB....", "RRRR........"},
               {{'R', Red}, {'r', {128, 0, 0, 128}}, {'B', Blue}});
    PESetBrushColor(0.0f, 1.0f, 0.0f);
    Tap(1, 0);
    const Pixel Green = {0, 255, 0, 255};
    EXPECT_EQ(At(1, 0, 0), Green);
    EXPECT_EQ(At(1, 3, 3), Green);
    // A faint pixel of the seed's hue belongs and keeps its coverage.
    EXPECT_TRUE(Near(At(1, 1, 2), (Pixel{0, 128, 0, 128}), 1));
    EXPECT_EQ(At(1, 8, 0), Red) << "not connected";
    EXPECT_EQ(At(1, 0, 5), Red) << "cut off by the blue bar";
    EXPECT_EQ(At(1, 4, 4), Blue);
    EXPECT_EQ(At(1, 5, 0), Clear) << "transparent pixels stop the fill";
}

TEST_F(BucketFill, MultiplyAndAutomaticModesRecolourThroughTheModeAndKeepAlpha)
{
    // expected is for the opaque P pixels, expectedHalf for the half-covered H, premultiplied.
    // With grey 0.95, 200 becomes 255 * (1 - 55/255 * 0.05) = 252, and at alpha 128 that is stored
    // as 252 * 128 / 255, about 127.
    struct Case {
        int mode;
        float grey;
        Pixel expected;
        Pixel expectedHalf;
    } cases[] = {
        // Multiply by 0.5: (200, 100, 40) halves; alpha stays, and the
        // half-covered pixel is recoloured like the opaque ones.
        {1, 0.5f, {100, 50, 20, 255}, {50, 25, 10, 128}},
        {5, 0.5f, {100, 50, 20, 255}, {50, 25, 10, 128}},
        // A near-white colour screens: 1 - (1 - a)(1 - b).
        {1, 0.95f, {252, 247, 244, 255}, {127, 124, 123, 128}},
    };
    for (const Case& c : cases) {
        // Each case paints the picture anew, because the previous fill changed its colours. The
        // tap lands on an opaque corner, so H at (2, 2) is reached only through the connected
        // region.
        SetPicture(1, {"PPPPP", "PPPPP", "PPHPP", "PPPPP"}, {{'P', {200, 100, 40, 255}}, {'H', {100, 50, 20, 128}}});
        PESetBrushCompositingMode(c.mode);
        PESetBrushColor(c.grey, c.grey, c.grey);
        Tap(0, 0);
        EXPECT_PRED3(Near, At(1, 0, 0), c.expected, 2) << "mode " << c.mode << " grey " << c.grey;
        EXPECT_PRED3(Near, At(1, 2, 2), c.expectedHalf, 2) << "mode " << c.mode << " grey " << c.grey;
        EXPECT_EQ(At(1, 6, 0), Clear) << "mode " << c.mode;
    }
}

TEST_F(BucketFill, OpacityScalesTheFillAndUndoPutsTheLayerBack)
{
    SetPicture(1, Ring, {{'#', Black}, {'h', HalfBlack}});
    // The snapshot covers the whole layer, so the comparison after the undo also catches a change
    // in the soft edge or outside the outline.
    std::vector<uint8_t> before = Read(1);
    PESetBrushColor(0.0f, 0.0f, 1.0f);
    Tap(6, 4, 0.5f);
    // Half opacity over a transparent pixel puts blue and alpha both at 127.5; the tolerance of 1
    // accepts either rounding.
    EXPECT_TRUE(Near(At(1, 6, 4), (Pixel{0, 0, 128, 128}), 1));
    ASSERT_TRUE(PECanUndo());
    PEUndo();
    Frame();
    EXPECT_EQ(Read(1), before);
}

TEST_F(BucketFill, TheEraseAtAPositionMakesTheRegionTransparentOnADrawingLayer)
{
    // Columns 4 and 5 of the upper rows and the whole of row 2 are transparent, so the erase at
    // (1, 1) has no path to the right block or to row 3.
    SetPicture(1, {"RRRR..RRRR", "RRRR..RRRR", "..........", "RRRRRRRRRR"}, {{'R', Red}});
    PEEraseLayerAtPosition(1, 1, 1, 0.0f);
    Frame();
    EXPECT_EQ(At(1, 0, 0), Clear);
    EXPECT_EQ(At(1, 3, 1), Clear);
    EXPECT_EQ(At(1, 6, 1), Red) << "not connected";
    EXPECT_EQ(At(1, 0, 3), Red) << "the rows below are not the region";
    ASSERT_TRUE(PECanUndo());
}

TEST_F(BucketFill, TheEraseAtAPositionPaintsThePaperBackgroundBack)
{
    // The dots are mapped to opaque white here, so the red block sits on paper. Erased paper must
    // end opaque white, where a drawing layer ends at alpha 0.
    SetPicture(0, {"RRRR", "RRRR"}, {{'R', Red}, {'.', {255, 255, 255, 255}}});
    PEEraseLayerAtPosition(0, 1, 1, 0.0f);
    Frame();
    EXPECT_EQ(At(0, 0, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(At(0, 3, 1), (Pixel{255, 255, 255, 255}));
}

TEST_F(BucketFill, WithARenderLayerMaskTheRegionComesFromTheMaskAndTheBlendFromTheTarget)
{
    // The mask holds the outline; the target is red all over.
    SetPicture(0, Ring, {{'#', Black}, {'h', Black}});
    const float clear[4] = {0, 0, 0, 0};
    Layer* mask = Layer_Create(GL_RGBA, clear, nullptr, Width, Height);
    ASSERT_NE(mask, nullptr);
    // Layer 0 serves only as a place to draw the mask. The copy has to come before the next
    // SetPicture on layer 0, which replaces the outline.
    LayerCopy_Pixels(mask, Layers_Get(0));
    Layer_SetMaskLayer(renderLayer, mask, true);
    SetPicture(0, {}, {});
    // With every target pixel red, a region taken from the target would have no boundary and blue
    // would spread over the whole layer. Red left at columns 2 and 20 therefore shows that the
    // mask decided the region.
    std::vector<std::string> red(Height, std::string(Width, 'R'));
    SetPicture(1, red, {{'R', Red}});
    PESetBrushColor(0.0f, 0.0f, 1.0f);
    Tap(6, 4);
    // The target's own pixel is opaque: the fill takes its coverage (over).
    EXPECT_EQ(At(1, 6, 4), Blue);
    EXPECT_EQ(At(1, 3, 4), Blue) << "a transparent seed in the mask widens the region by one";
    EXPECT_EQ(At(1, 2, 4), Red) << "the mask's outline bounds the region";
    EXPECT_EQ(At(1, 20, 12), Red) << "outside the mask's outline";
    // The mask must come off the render layer again, or a later fill would still take its region
    // from it.
    Layer_SetMaskLayer(renderLayer, nullptr, false);
}

TEST_F(BucketFill, AnIndexThatNamesNoLayerIsLoggedAndDropped)
{
    LogCapture log;
    // The indices lie above and below the valid range. The two fills at a position share one
    // message, while the whole-layer fill logs its own.
    PEFillLayerWithColorAtPosition(7, 1, 1, 1, 0, 1, nullptr, nullptr, nullptr);
    PEEraseLayerAtPosition(-1, 1, 1, 0);
    PEFillLayerWithColor(9, 1, 0, 0);
    Frame();
    EXPECT_TRUE(log.Contains("Fill: no layer 7; nothing done.\n"));
    EXPECT_TRUE(log.Contains("Fill: no layer -1; nothing done.\n"));
    EXPECT_TRUE(log.Contains("FillLayerWithColor: no layer 9; nothing done.\n"));
}

TEST_F(BucketFill, GrainListsThatTheFactorsAndModesDoNotCoverAreRefused)
{
    LogCapture log;
    auto name = foundation::String::Make("grains/Plain.grey.png");
    // Two names and the closing null. Two names would need 2 * 4 = 8 bytes of factors, but the
    // single float below gives 4; the modes, with 8 bytes, do match.
    HostObject names[3] = {name.Get(), name.Get(), nullptr};
    HostData nameData = CreateData(nullptr, names, sizeof names);
    const float factors[1] = {1.0f};
    const int32_t modes[2] = {0, 0};
    HostData factorData = CreateData(nullptr, factors, sizeof factors);
    HostData modeData = CreateData(nullptr, modes, sizeof modes);
    // Calling the entry point directly lets the test pass data blocks whose lengths disagree. A
    // refused call must also leave nothing queued for the next frame.
    PE_ENTRY(FillLayerWithColorAtPosition)(nullptr, nullptr, 1, nameData, factorData, modeData, 1, 1, 1, 0, 1);
    EXPECT_TRUE(log.Contains("FillLayerWithColorAtPosition: 2 grain names but 4 factor and 8 mode bytes; refused.\n"));
    EXPECT_FALSE(DrawingRenderer_HasQueuedEvents());
    // Through the public function: names without factors.
    HostObject oneName[2] = {name.Get(), nullptr};
    PEFillLayerWithColorAtPosition(1, 1, 1, 1, 0, 1, oneName, nullptr, modes);
    EXPECT_FALSE(DrawingRenderer_HasQueuedEvents());
    ReleaseData(nullptr, nameData);
    ReleaseData(nullptr, factorData);
    ReleaseData(nullptr, modeData);
}

TEST_F(BucketFill, GrainSlotsPickOneAlternativeInOrderAndScaleTheirTile)
{
    Layer* fill = Layer_Create(GL_RGBA, nullptr, nullptr, 8, 8);
    ASSERT_NE(fill, nullptr);
    // A fixed seed makes a run repeatable, yet the check on the picked name accepts either
    // alternative, so it does not depend on the sequence of one C library.
    std::srand(3);
    // A colon separates the alternatives of a slot. The middle slot has no name and ends the list,
    // so the third is not applied although it has one, and the count returned is 1.
    const FillGrainSlot slots[3] = {{"grains/Plain.grey.png:grains/finegrain.grey.png", 0.5f, 2},
                                    {nullptr, 1.0f, 1},
                                    {"grains/smallgrain.grey.png", 1.0f, 1}};
    // Set to 3 beforehand so that the 0 expected later proves that applying the grains resets the
    // render layer's mode.
    Layer_SetGrainMode(renderLayer, 0, 3);
    EXPECT_EQ(FillGrains_Apply(fill, renderLayer, slots, 0.25f, 2.0f), 1) << "slot 2 needs slot 1";
    std::string picked = Layer_GetGrainFileName(fill, 0);
    EXPECT_TRUE(picked == "grains/Plain.grey.png" || picked == "grains/finegrain.grey.png") << picked;
    EXPECT_EQ(Layer_GetGrainFileName(fill, 2), nullptr);
    EXPECT_EQ(Layer_GetGrainFactor(fill, 0), 0.5f);
    EXPECT_EQ(Layer_GetGrainMode(fill, 0), 2);
    EXPECT_EQ(Layer_GetGrainAngle(fill, 0), 0.25f);
    EXPECT_EQ(Layer_GetGrainMode(renderLayer, 0), 0);
    // The tile is half the image at scale 1; the fill's scale doubles it and
    // the origin lies within one tile.
    const float* offset = Layer_GetGrainOffset(fill, 0);
    // Checked first because a texture that failed to load could make both sides of the next
    // comparison 0. For an image 64 wide the tile is 32 at scale 1, and the scale of 2 makes it 64
    // again.
    ASSERT_GT(offset[2], 0.0f);
    EXPECT_EQ(offset[2], static_cast<float>(Textures_GetTextureWidth(picked.c_str())));
    EXPECT_GE(offset[0], 0.0f);
    EXPECT_LT(offset[0], offset[2]);
    EXPECT_LT(offset[1], offset[3]);
    Layer_Free(fill);
}

using LayerFill = FillTest;

TEST_F(LayerFill, TheWholeLayerFillRecoloursEveryPixelKeepingItsAlpha)
{
    SetPicture(1, {"RR..", "Rr.."}, {{'R', Red}, {'r', {128, 0, 0, 128}}});
    PEFillLayerWithColor(1, 0.0f, 1.0f, 0.0f);
    Frame();
    EXPECT_EQ(At(1, 0, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(1, 1, 1), (Pixel{0, 128, 0, 128}), 1));
    EXPECT_EQ(At(1, 3, 0), Clear);
}

TEST_F(LayerFill, AFloatingStickerLandsBeforeTheFill)
{
    SetPicture(1, {"....", ".RR.", ".RR."}, {{'R', Red}});
    PECreateStickerFromLayer(1);
    Frame();
    ASSERT_TRUE(PEStickerExists());
    EXPECT_EQ(At(1, 1, 1)[3], 0) << "lifted";
    // The order shows in the colour: a fill that ran before the sticker landed would find only
    // transparent pixels, and the sticker would then come back red.
    PEFillLayerWithColor(1, 0.0f, 0.0f, 1.0f);
    Frame();
    EXPECT_FALSE(PEStickerExists());
    EXPECT_EQ(At(1, 1, 1), Blue) << "back in the layer, then recoloured";
    EXPECT_EQ(At(1, 0, 0), Clear);
}

TEST_F(LayerFill, TheBlurSoftensAnEdgeSymmetricallyAndErasesTheRenderLayer)
{
    // White covers columns 0 to 11 in every row, so the edge lies between 11 and 12, and what one
    // side loses the other gains: the two alphas add up to 255. Radius 0 still softens, since its
    // sigma is about 0.30. Columns 0 and 23 are 11 pixels from the edge and must not change.
    for (float radius : {0.0f, 2.0f}) {
        std::vector<std::string> rows(Height, std::string(12, 'W'));
        SetPicture(1, rows, {{'W', {255, 255, 255, 255}}});
        PEBlurMainLayer(radius);
        Frame();
        Pixel inside = At(1, 11, 8);
        Pixel outside = At(1, 12, 8);
        EXPECT_LT(inside[3], 255) << "radius " << radius;
        EXPECT_GT(outside[3], 0) << "radius " << radius;
        EXPECT_NEAR(inside[3] + outside[3], 255, 3) << "radius " << radius;
        EXPECT_EQ(At(1, 0, 8)[3], 255) << "radius " << radius;
        EXPECT_EQ(At(1, 23, 8)[3], 0) << "radius " << radius;
    }
    std::vector<uint8_t> render(static_cast<size_t>(Width) * Height * 4);
    Layer_Use(renderLayer);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, render.data());
    // ASSERT stops at the first byte that is not 0 instead of reporting each one.
    for (uint8_t value : render)
        ASSERT_EQ(value, 0);
    EXPECT_NEAR(LayerFill_BlurSigma(0.0f), 0.30f, 0.01f);
}

TEST_F(LayerFill, TheLowBlurSwitchChoosesTheLowQualitySourcesAndBack)
{
    PEUseLowBlurShader(true);
    EXPECT_TRUE(Shader_LowBlur);
    const char* vertexFile = nullptr;
    const char* fragmentFile = nullptr;
    // The shader is looked up by name; if no entry matches, fragmentFile stays null and the
    // assertion below ends the test.
    for (int i = 0; i < Shader_TableSize; ++i)
        if (std::string(Shader_Table()[i].name) == "horizontalGaussianBlurShader")
            Shader_GetSourceFiles(&Shader_Table()[i], &vertexFile, &fragmentFile);
    ASSERT_NE(fragmentFile, nullptr);
    EXPECT_STREQ(fragmentFile, "gauss-h~low.fsh");
    // The switch is global, so it has to be turned back or later tests would get the low quality
    // sources.
    PEUseLowBlurShader(false);
    EXPECT_FALSE(Shader_LowBlur);
}

} // namespace
} // namespace fill_test
