// Layer record and the operations that draw into a layer, on the headless
// context: creation, links, masks, backgrounds, grains, animation, erasing,
// fills, mask cuts and colour sampling.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LayerTestSupport.h"
#include "TestFolder.h"
#include "renderer/DrawingRendererState.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Shader.h"
#include "runtime/TextureAssets.h"
#include "runtime/Textures.h"
#include "support/EngineGLTest.h"
#include "support/LogCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Shared fixture for the tests that need GL. Layers handed to Keep or built by Make belong to it
// and are freed after the test body, so a test must not free them itself or pass them on as an
// owned mask.
class LayerGL : public EngineGLTest {
protected:
    // The layers go before the base class tears down, because Layer_Free deletes its GL objects
    // only while the engine counts as initialized. The scale factor is a global that some tests
    // raise to 2, so it is set back here for the next test.
    void TearDown() override
    {
        for (Layer* layer : layers)
            Layer_Free(layer);
        layers.clear();
        contentScaleFactor = PointMake(1.0f, 1.0f);
        EngineGLTest::TearDown();
    }

    // Hands the layer to the fixture and returns it, so creation can be wrapped in place. A null
    // layer is reported but does not stop the test; it is returned as it came and stays out of the
    // list.
    Layer* Keep(Layer* layer)
    {
        EXPECT_NE(layer, nullptr);
        if (layer)
            layers.push_back(layer);
        return layer;
    }

    // Pixels are four bytes each, GL row 0 first. Without pixels the layer starts with its empty
    // flag set, which the SetData test relies on.
    Layer* Make(int width, int height, const Bytes& pixels = {})
    {
        return Keep(LayerTest_Make(width, height, pixels));
    }

    // Freed in the order of creation, so a layer usually goes before the mask or alpha layer made
    // after it.
    std::vector<Layer*> layers;
};

// Repeats a byte pattern, not necessarily one pixel: Fill(16, {r, g, b, a}) gives the 64 bytes of
// a 4 x 4 layer, and the tiling test passes two pixels at once to get one row per repeat.
Bytes Fill(int count, Bytes pixel)
{
    Bytes out;
    for (int i = 0; i < count; i++)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

// Enumerations ---------------------------------------------------------------

TEST(LayerWords, PresetWordsParseExactly)
{
    struct Row {
        int32_t (*parse)(const char*);
        const char* text;
        int32_t value;
    };
    // Matching is case sensitive, so "Multiply" and "softLight" count as unknown words. The
    // fallback differs by parser: unknown or null gives 0 for the compositing and alpha modes, but
    // 1 for wet, where "no" therefore reads the same as "true" and just "false" gives 0.
    const Row rows[] = {
        {CompositingModeFromString, "auto", 5},       {CompositingModeFromString, "multiply", 1},
        {CompositingModeFromString, "screen", 2},     {CompositingModeFromString, "lighten", 3},
        {CompositingModeFromString, "darken", 4},     {CompositingModeFromString, "Multiply", 0},
        {CompositingModeFromString, nullptr, 0},      {AlphaModeFromString, "nonehardmix", 1},
        {AlphaModeFromString, "multiply", 2},         {AlphaModeFromString, "hardmix", 3},
        {AlphaModeFromString, "overlay", 4},          {AlphaModeFromString, "colorburn", 5},
        {AlphaModeFromString, "vividlight", 6},       {AlphaModeFromString, "wet", 7},
        {AlphaModeFromString, "wetInverse", 8},       {AlphaModeFromString, "wetPL", 9},
        {AlphaModeFromString, "blendmultiply", 10},   {AlphaModeFromString, "blendmultiplyalphalocked", 11},
        {AlphaModeFromString, "none", 0},             {AlphaModeFromString, nullptr, 0},
        {GrainModeFromString, "color", 1},            {GrainModeFromString, "overlay", 1},
        {GrainModeFromString, "hardlight", 2},        {GrainModeFromString, "softlight", 3},
        {GrainModeFromString, "softlightLegacy", 4},  {GrainModeFromString, "multiply", 5},
        {GrainModeFromString, "softLight", 0},        {WetFromString, "auto", 2},
        {WetFromString, "dryauto", 3},                {WetFromString, "false", 0},
        {WetFromString, "true", 1},                   {WetFromString, "no", 1},
        {WetFromString, nullptr, 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.parse(row.text), row.value) << (row.text ? row.text : "(null)");
}

// Creation and settings ------------------------------------------------------

TEST_F(LayerGL, CreationSetsTheDefaults)
{
    const float background[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    Layer* layer = Keep(Layer_Create(GL_RGBA, background, nullptr, 8.0f, 6.0f));
    EXPECT_STREQ(Shader_GetName(layer->shader), "basicShader");
    EXPECT_NE(layer->texture, 0u);
    // The surface is registered with the texture cache under a name made from its GL id, for
    // example "texture#5", so its size can be looked up like that of a loaded image.
    EXPECT_EQ(Textures_GetTextureWidth(("texture#" + std::to_string(layer->texture)).c_str()), 8);
    // Binds the framebuffer of the layer, which the status check on the next line then examines.
    Layer_Use(layer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(layer->alphaModeWetOpacity, 0.5f);
    // A negative alpha marks that no mask colour has been sampled. Zero would not do, since it is
    // a valid transparent colour.
    EXPECT_EQ(layer->maskColor[3], -1.0f);
    EXPECT_TRUE(layer->maskEnabled);
    EXPECT_TRUE(layer->empty);
    // ONE and ZERO make a draw replace what is below it instead of blending with it.
    EXPECT_EQ(layer->blendSrcFactor, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(layer->blendDstFactor, static_cast<GLenum>(GL_ZERO));
    EXPECT_EQ(layer->grainPower, 1.0f);
    EXPECT_EQ(layer->grains[2].gamma, 1.0f);
    EXPECT_EQ(Layer_GetColor(layer)[3], 1.0f);  // the opacity follows the tint
    EXPECT_EQ(layer->frame[2], 8.0f);
    EXPECT_EQ(layer->bounds[3], 6.0f);
    EXPECT_EQ(Layer_DefaultLayerFormat, static_cast<GLenum>(GL_RGBA));
}

TEST_F(LayerGL, FreeingReleasesTheSurfaceTexture)
{
    // Built without the fixture because the test frees the layer itself; a kept layer would be
    // freed a second time in TearDown.
    Layer* layer = LayerTest_Make(4, 4, {});
    // The name is built beforehand, since the layer cannot be read once it is freed. A width of 0
    // afterwards means that the cache no longer knows the name.
    std::string name = "texture#" + std::to_string(layer->texture);
    ASSERT_EQ(Textures_GetTextureWidth(name.c_str()), 4);
    Layer_Free(layer);
    EXPECT_EQ(Textures_GetTextureWidth(name.c_str()), 0);
}

TEST_F(LayerGL, FreeingWithoutTheGLContextLeavesTheFramebuffer)
{
    Layer* layer = LayerTest_Make(2, 2, {});
    GLuint framebuffer = layer->framebuffer;
    LogCapture log;
    // Just the flag is lowered; the real context stays current, so the framebuffer can still be
    // queried below. It is raised again straight after the call because the teardown depends on
    // it.
    initalized = false;
    Layer_Free(layer);
    initalized = true;
    EXPECT_EQ(log.MessagesTagged("LAYER").size(), 1u);
    EXPECT_TRUE(log.Contains("Not initialized: prevent from deleting GL object.\n"));
    EXPECT_TRUE(glIsFramebuffer(framebuffer));
    // Layer_Free left this object behind, so the test deletes it using the id saved earlier.
    glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(LayerGL, SetDataReplacesThePixelsAndClearsEmpty)
{
    Layer* layer = Make(2, 1);
    ASSERT_TRUE(layer->empty);
    // The temporary vector dies at the end of this statement, so the pixels have to be taken over
    // within the call. Two RGBA pixels need exactly these eight bytes.
    Layer_SetData(layer, Bytes{1, 2, 3, 4, 5, 6, 7, 8}.data());
    EXPECT_FALSE(layer->empty);
    EXPECT_EQ(LayerTest_Read(layer), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(LayerGL, AlphaModeNeedsASuperlayerAndKeepsTheFirstAlphaLayer)
{
    Layer* layer = Make(4, 4);
    Layer* a = Make(4, 4, Fill(16, {9, 9, 9, 9}));
    Layer* b = Make(4, 4);
    // With no superlayer the whole call is ignored: neither the mode nor the alpha layer is
    // stored.
    Layer_SetAlphaMode(layer, 7, a);
    EXPECT_EQ(layer->alphaMode, 0);
    EXPECT_EQ(layer->alphaLayer, nullptr);

    Layer* super = Make(4, 4);
    Layer_SetSuperlayer(layer, super);
    // Now that a superlayer is set, the call stores the mode, attaches and clears the alpha layer,
    // and switches to the program variant that reads an alpha layer.
    Layer_SetAlphaMode(layer, 3, a);
    EXPECT_EQ(layer->alphaLayer, a);
    EXPECT_EQ(LayerTest_Pixel(a, 1, 1), (Bytes{0, 0, 0, 0}));  // erased when attached
    EXPECT_STREQ(Shader_GetName(layer->shader), "layersAlphaShader:0,26,26");
    // An attached alpha layer is not replaced by another one; b is ignored and just the mode
    // changes.
    Layer_SetAlphaMode(layer, 7, b);
    EXPECT_EQ(layer->alphaLayer, a);
    EXPECT_EQ(layer->alphaMode, 7);
    // Passing null is what detaches the alpha layer, and the program goes back to the variant
    // without one.
    Layer_SetAlphaMode(layer, 1, nullptr);
    EXPECT_EQ(layer->alphaLayer, nullptr);
    EXPECT_EQ(layer->alphaMode, 1);
    EXPECT_STREQ(Shader_GetName(layer->shader), "layersShader:0,26,26");
}

TEST_F(LayerGL, AnimationCountsItsSteps)
{
    Layer* layer = Make(2, 2);
    // A layer with no animation reports itself as finished, and updating it is harmless.
    EXPECT_TRUE(Layer_IsAnimationFinished(layer));
    Layer_UpdateAnimation(layer, 3);  // nothing to update
    // The layer takes ownership of the record and frees it, so it has to come from the C heap.
    // Zeroing leaves the fields that the test does not set, such as the callback, null.
    auto* animation = static_cast<LayerAnimation*>(calloc(1, sizeof(LayerAnimation)));
    animation->limit = 3;
    // Starts beyond the limit on purpose: starting playback has to reset the count. From 0, a step
    // of 2 gives 2 of 3, still running, and one more reaches 3, which is finished.
    animation->elapsed = 7;
    Layer_SetAnimation(layer, animation);
    Layer_StartPlayingAnimation(layer);
    EXPECT_FALSE(Layer_IsAnimationFinished(layer));
    Layer_UpdateAnimation(layer, 2);
    EXPECT_FALSE(Layer_IsAnimationFinished(layer));
    Layer_UpdateAnimation(layer, 1);
    EXPECT_TRUE(Layer_IsAnimationFinished(layer));
    // Replacing frees the previous record (the sanitizer run checks it).
    Layer_SetAnimation(layer, static_cast<LayerAnimation*>(calloc(1, sizeof(LayerAnimation))));
}

TEST_F(LayerGL, GrainAccessorsAndGammaClampGoThroughTheSlots)
{
    Layer* layer = Make(2, 2);
    const float offset[4] = {1, 2, 3, 4};
    // Values are written through the accessors with the slot in their name and read back through
    // the indexed ones, which shows that both reach the same slot.
    Layer_SetGrain1Offset(layer, offset);
    Layer_SetGrain2Mode(layer, 4);
    Layer_SetGrain0Angle(layer, 0.5f);
    // A write to a slot that does not exist is dropped. Reading one gives 0 for a number and null
    // for the offset, so callers of the offset getter must check the result.
    Layer_SetGrainGamma(layer, 7, 3.0f);  // no such slot
    EXPECT_EQ(Layer_GetGrainOffset(layer, 1)[3], 4.0f);
    EXPECT_EQ(Layer_GetGrain2Mode(layer), 4);
    EXPECT_EQ(Layer_GetGrainAngle(layer, 0), 0.5f);
    EXPECT_EQ(Layer_GetGrainGamma(layer, 7), 0.0f);
    EXPECT_EQ(Layer_GetGrainOffset(layer, -1), nullptr);
}

TEST_F(LayerGL, SameBackgroundNameLoadsOnceAndNullReleasesIt)
{
    LayerTestAssets assets;
    // Taller than wide: the texture cache keeps it as it is (flatter images
    // are padded to square).
    std::string path = assets.WriteRGBA("paper.png", 4, 8, Fill(32, {255, 0, 0, 255}));
    // The rectangle is still expected to be 4 x 8 at this scale: it holds the pixel size of the
    // image, not that size divided by the scale.
    contentScaleFactor = PointMake(2.0f, 2.0f);
    Layer* layer = Make(4, 4);
    Layer_SetBackgroundFileName(layer, path.c_str());
    GLuint texture = layer->backgroundTexture;
    ASSERT_NE(texture, 0u);
    // Setting the name it already has must not take a second reference. If it did, the single
    // release at the end would leave the texture registered and the last check would fail.
    Layer_SetBackgroundFileName(layer, path.c_str());
    EXPECT_EQ(layer->backgroundTexture, texture);
    // One reference only: a retain and a release leave it registered...
    EXPECT_EQ(Textures_RetainTexture(path.c_str()), texture);
    Textures_ReleaseTexture(path.c_str());
    EXPECT_EQ(layer->backgroundRect[2], 4.0f);
    EXPECT_EQ(layer->backgroundRect[3], 8.0f);
    // ... and dropping the name releases the last one.
    Layer_SetBackgroundFileName(layer, nullptr);
    EXPECT_EQ(layer->backgroundTexture, 0u);
    EXPECT_EQ(Textures_GetTextureWidth(path.c_str()), 0);
}

TEST_F(LayerGL, GrainDescriptorGivesTheImageAndItsSize)
{
    TestFolder folder;
    LayerTestAssets assets;
    std::string image = assets.WriteGrey("grain.png", 4, 4, Bytes(16, 100));
    std::string descriptor = folder.At("paper.xml");
    // The declared size of 256 differs from the 4 x 4 image, so the test can tell which of the two
    // ends up in the slot.
    ASSERT_TRUE(TestFolder::WriteFile(descriptor, "<Image file=\"" + image + "\" width=\"256\" height=\"256\"/>"));
    contentScaleFactor = PointMake(2.0f, 2.0f);
    Layer* layer = Make(4, 4);
    Layer_SetGrainFileName(layer, 0, descriptor.c_str());
    // The slot stores the name of the image found in the descriptor, not the name of the
    // descriptor that was passed in. That is also the name under which the texture is cached and
    // later released.
    EXPECT_EQ(Layer_GetGrainFileName(layer, 0), image);
    ASSERT_NE(layer->grains[0].texture, 0u);
    EXPECT_EQ(layer->grains[0].format, static_cast<GLenum>(GL_ALPHA));
    // Origin first, then width and height as written in the descriptor, not scaled by the content
    // scale of 2.
    const float expected[4] = {0.0f, 0.0f, 256.0f, 256.0f};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(layer->grains[0].offset[i], expected[i]);
    Layer_SetGrainFileName(layer, 0, nullptr);
    EXPECT_EQ(Textures_GetTextureWidth(image.c_str()), 0);

    // A descriptor that does not parse leaves its own name in the slot.
    std::string broken = folder.At("broken.xml");
    ASSERT_TRUE(TestFolder::WriteFile(broken, "<Image file="));
    LogCapture log;
    Layer_SetGrainFileName(layer, 1, broken.c_str());
    EXPECT_EQ(Layer_GetGrainFileName(layer, 1), broken);
    EXPECT_EQ(layer->grains[1].texture, 0u);
}

// Masks ----------------------------------------------------------------------

TEST_F(LayerGL, DisablingTheMaskForgetsItsColourAndEnablingKeepsIt)
{
    Layer* layer = Make(4, 4);
    Layer* mask = Make(4, 4, Fill(16, {0, 51, 102, 255}));
    // The false means that the layer borrows the mask. The fixture still frees it, so the mask is
    // detached again at the end of the test.
    Layer_SetMaskLayer(layer, mask, false);
    // The sampled byte is divided by 255: green 51 becomes 0.2 and alpha 255 becomes 1.
    Layer_SetMaskColorAtPixel(layer, 1, 1);
    EXPECT_FLOAT_EQ(layer->maskColor[1], 0.2f);
    EXPECT_FLOAT_EQ(layer->maskColor[3], 1.0f);
    Layer_SetMaskEnabled(layer, false);
    EXPECT_EQ(layer->maskColor[3], -1.0f);
    // Set by hand so that a change would show: enabling must neither clear this value nor sample a
    // new one.
    layer->maskColor[3] = 0.5f;
    Layer_SetMaskEnabled(layer, true);
    EXPECT_EQ(layer->maskColor[3], 0.5f);
    // Outside the layer: a transparent colour, not "no colour".
    Layer_SetMaskColorAtPixel(layer, 4, 0);
    EXPECT_EQ(layer->maskColor[3], 0.0f);
    Layer_SetMaskLayer(layer, nullptr, false);
}

TEST_F(LayerGL, MaskSampleMapsLayerPixelsOntoTheMaskFlipped)
{
    // An 8 x 8 layer over a 4 x 4 mask: layer pixel (x, y), y from the top,
    // reads mask column x / 2 and GL row 3 - y / 2, truncated.
    Bytes pixels;
    // Red encodes the row and green the column in steps of 60, so the sampled colour tells which
    // mask texel was read.
    for (int row = 0; row < 4; row++)
        for (int x = 0; x < 4; x++)
            pixels.insert(pixels.end(), {static_cast<uint8_t>(row * 60), static_cast<uint8_t>(x * 60), 0, 255});
    Layer* layer = Make(8, 8);
    Layer* mask = Make(4, 4, pixels);
    Layer_SetMaskLayer(layer, mask, false);
    // Red 120 is row 2 and green 180 is column 3. Rounding the row up would have given red 180.
    Layer_SetMaskColorAtPixel(layer, 6, 1);  // column 3, row 2.5 -> 2
    EXPECT_FLOAT_EQ(layer->maskColor[0], 120.0f / 255.0f);
    EXPECT_FLOAT_EQ(layer->maskColor[1], 180.0f / 255.0f);
    // The row works out as 3 - 3.5 = -0.5. Truncation toward zero makes that row 0, which is
    // inside the mask; rounding down would give -1, which is not.
    Layer_SetMaskColorAtPixel(layer, 0, 7);
    EXPECT_FLOAT_EQ(layer->maskColor[0], 0.0f);
    Layer_SetMaskLayer(layer, nullptr, false);
}

TEST_F(LayerGL, MaskWithoutPixelsIsNoMask)
{
    // A missing mask image gives a mask layer of size 0; an alpha-only mask
    // has no readable framebuffer. Neither may leave a colour behind.
    Layer* layer = Make(4, 4);
    // A leftover colour is planted first, so the test fails if sampling returns early without
    // resetting it.
    layer->maskColor[0] = 0.7f;
    layer->maskColor[3] = 0.9f;
    // A file that cannot be loaded still yields a mask layer, but one of size 0, so a non-null
    // maskLayer does not mean that there are pixels to sample.
    Layer_SetMaskFileName(layer, "/nonexistent/mask.png");
    ASSERT_NE(layer->maskLayer, nullptr);
    EXPECT_EQ(layer->maskLayer->width, 0.0f);
    Layer_SetMaskColorAtPixel(layer, 1, 1);
    EXPECT_EQ(layer->maskColor[3], -1.0f);

    // A mask whose framebuffer lost its attachment cannot be read.
    Layer* broken = LayerTest_Make(4, 4, Fill(16, {1, 2, 3, 255}));
    glBindFramebuffer(GL_FRAMEBUFFER, broken->framebuffer);
    // Without an attachment the framebuffer is incomplete, so reading pixels fails and leaves the
    // destination buffer as it was. The sampler has to notice this instead of using what the
    // buffer held.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    Layer_SetMaskLayer(layer, broken, true);
    layer->maskColor[3] = 0.9f;
    Layer_SetMaskColorAtPixel(layer, 1, 1);
    EXPECT_EQ(layer->maskColor[3], -1.0f);
}

TEST_F(LayerGL, HandingOverTheOwnedMaskAgainKeepsIt)
{
    Layer* layer = Make(4, 4);
    Layer* mask = LayerTest_Make(4, 4, Fill(16, {1, 2, 3, 255}));
    Layer_SetMaskLayer(layer, mask, true);
    // Replacing an owned mask normally frees the old one. Here old and new are the same layer, so
    // freeing first would leave a dangling pointer.
    Layer_SetMaskLayer(layer, mask, true);
    ASSERT_EQ(layer->maskLayer, mask);
    EXPECT_TRUE(layer->maskOwned);
    // Still alive (the sanitizer run would see a use after free).
    EXPECT_EQ(LayerTest_Pixel(mask, 0, 0), (Bytes{1, 2, 3, 255}));
    // Taking the ownership back leaves it to the caller.
    Layer_SetMaskLayer(layer, mask, false);
    EXPECT_FALSE(layer->maskOwned);
    // Detached before it is freed, so that the layer does not keep a pointer to a dead mask when
    // the fixture frees it later.
    Layer_SetMaskLayer(layer, nullptr, false);
    Layer_Free(mask);
}

TEST_F(LayerGL, MaskFileNameMakesAnOwnedMaskOnce)
{
    LayerTestAssets assets;
    std::string path = assets.WriteRGBA("mask.png", 4, 4, Fill(16, {0, 0, 255, 255}));
    Layer* layer = Make(4, 4);
    Layer_SetMaskFileName(layer, path.c_str());
    Layer* mask = layer->maskLayer;
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(layer->maskOwned);
    EXPECT_EQ(mask->width, 4.0f);
    // The same name keeps the existing mask layer, pointer included, instead of loading the file
    // again. Null drops both the mask and the stored name, after which the local pointer must not
    // be used.
    Layer_SetMaskFileName(layer, path.c_str());
    EXPECT_EQ(layer->maskLayer, mask);
    Layer_SetMaskFileName(layer, nullptr);
    EXPECT_EQ(layer->maskLayer, nullptr);
    EXPECT_EQ(layer->maskFileName, nullptr);
}

// Layers from files ----------------------------------------------------------

TEST_F(LayerGL, LayerFromAFileDrawsIntoItsOwnCopy)
{
    LayerTestAssets assets;
    std::string path = assets.WriteRGBA("image.png", 2, 2, Fill(4, {255, 0, 0, 255}));
    // The test takes its own reference so that the image is already cached when the layers are
    // made. Drawing into the cached texture itself would then show up in the second layer.
    GLuint asset = Textures_LoadPNGAssetIntoTexture(path.c_str(), 0, GL_RGBA);
    ASSERT_NE(asset, 0u);
    Layer* layer = Keep(Layer_CreateWithFileName(path.c_str(), 1.0f));
    EXPECT_NE(layer->texture, asset);
    EXPECT_EQ(layer->width, 2.0f);
    EXPECT_EQ(LayerTest_Pixel(layer, 1, 1), (Bytes{255, 0, 0, 255}));
    const float blue[4] = {0, 0, 1, 1};
    Layer_RenderTexture(layer, 0, blue, layer->bounds);
    EXPECT_EQ(LayerTest_Pixel(layer, 1, 1), (Bytes{0, 0, 255, 255}));
    // The cached image is untouched, and still held only by this test.
    Layer* again = Keep(Layer_CreateWithFileName(path.c_str(), 1.0f));
    EXPECT_EQ(LayerTest_Pixel(again, 0, 0), (Bytes{255, 0, 0, 255}));
    // One release is enough to remove the image from the cache, which proves that neither layer
    // kept a reference to it.
    Textures_ReleaseTexture(path.c_str());
    EXPECT_EQ(Textures_GetTextureWidth(path.c_str()), 0);
}

TEST_F(LayerGL, LayerFromAGreyFileCopiesItsCoverage)
{
    // Grey images are alpha-only textures, which a framebuffer may not take;
    // the copy still holds every texel.
    LayerTestAssets assets;
    std::string path = assets.WriteGrey("coverage.png", 2, 2, Bytes{0, 85, 170, 255});
    Layer* layer = Keep(Layer_CreateWithFileName(path.c_str(), 1.0f));
    ASSERT_EQ(layer->format, static_cast<GLenum>(GL_ALPHA));
    // One byte per texel, prefilled with 9, a value the image does not contain, so a read that
    // fails cannot pass for a good one.
    Bytes texels(4, 9);
    glBindTexture(GL_TEXTURE_2D, layer->texture);
    // With the default alignment of 4, each two-byte row would be padded to four bytes and the
    // read would run past the end of the vector. The default is restored afterwards, as this is
    // global GL state.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    EXPECT_EQ(texels, (Bytes{0, 85, 170, 255}));
}

TEST_F(LayerGL, LayerFromAFileTakesTheRequestedRatio)
{
    LayerTestAssets assets;
    std::string path = assets.WriteRGBA("wide.png", 4, 2, Fill(8, {0, 255, 0, 255}));
    // The second argument is the wanted ratio of width to height. For 1 the 4 x 2 image becomes 4
    // x 4: it is extended, not stretched.
    Layer* layer = Keep(Layer_CreateWithFileName(path.c_str(), 1.0f));
    EXPECT_EQ(layer->width, 4.0f);
    EXPECT_EQ(layer->height, 4.0f);  // padded with transparent rows
    EXPECT_EQ(layer->backgroundColor[0], 1.0f);
    EXPECT_EQ(Textures_GetTextureWidth(path.c_str()), 0);  // the asset reference went
}

// Drawing into layers --------------------------------------------------------

TEST_F(LayerGL, EraseClearsToTheBackgroundColourExactly)
{
    // Chosen to give whole bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, so the
    // comparison can be exact.
    const float background[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    Layer* layer = Keep(Layer_Create(GL_RGBA, background, Fill(4, {9, 9, 9, 9}).data(), 2.0f, 2.0f));
    Layer* alpha = Make(2, 2, Fill(4, {7, 7, 7, 7}));
    Layer_SetAlphaLayer(layer, alpha);
    // Forced to false so that the erase itself has to set the flag.
    layer->empty = false;
    // With false, the attached alpha layer keeps its pixels; Layer_EraseAll below clears that one
    // too, to transparent.
    Layer_Erase(layer, false);
    EXPECT_TRUE(layer->empty);
    EXPECT_EQ(LayerTest_Read(layer), Fill(4, {51, 102, 153, 255}));
    EXPECT_EQ(LayerTest_Pixel(alpha, 0, 0), (Bytes{7, 7, 7, 7}));
    Layer_EraseAll(layer);
    EXPECT_EQ(LayerTest_Pixel(alpha, 0, 0), (Bytes{0, 0, 0, 0}));
}

TEST_F(LayerGL, EraseWithABackgroundImageTilesItTinted)
{
    // A 2 x 2 image, red then green in each row, tiled at its pixel size
    // (scale 2) and tinted by a half-grey background colour.
    LayerTestAssets assets;
    std::string path = assets.WriteRGBA("tile.png", 2, 2, Fill(2, {255, 0, 0, 255, 0, 255, 0, 255}));
    contentScaleFactor = PointMake(2.0f, 2.0f);
    const float background[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    Layer* layer = Keep(Layer_Create(GL_RGBA, background, nullptr, 4.0f, 2.0f));
    Layer_SetBackgroundFileName(layer, path.c_str());
    Layer_Erase(layer, false);
    Bytes got = LayerTest_Read(layer);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++) {
            // Four bytes per pixel and four pixels per row: pixel (1, 1) starts at byte 20.
            const uint8_t* p = &got[(y * 4 + x) * 4];
            // Half of 255 is 127.5, which may round either way, hence the tolerance of 1. Even
            // columns show the red texel and odd ones the green, so the two-pixel tile appears
            // twice across the layer.
            EXPECT_NEAR(p[0], x % 2 == 0 ? 128 : 0, 1) << x << "," << y;
            EXPECT_NEAR(p[1], x % 2 == 1 ? 128 : 0, 1) << x << "," << y;
        }
}

TEST_F(LayerGL, RenderTextureWithoutTextureFillsWithTheColour)
{
    Layer* layer = Make(3, 2, Fill(6, {1, 2, 3, 4}));
    const float colour[4] = {0.0f, 0.5f, 0.0f, 0.5f};
    // Texture 0 means a plain fill here. It replaces the old pixels: red was 1 before and must be
    // exactly 0 afterwards.
    Layer_RenderTexture(layer, 0, colour, layer->bounds);
    Bytes got = LayerTest_Read(layer);
    for (int i = 0; i < 6; i++) {
        EXPECT_NEAR(got[i * 4 + 1], 128, 1);
        EXPECT_NEAR(got[i * 4 + 3], 128, 1);
        EXPECT_EQ(got[i * 4 + 0], 0);
    }
}

TEST_F(LayerGL, RotatedTextureTurnsByQuarterTurns)
{
    // Texels (column, GL row): (0,0) red, (1,0) green, (0,1) blue, (1,1) white.
    const Bytes texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Layer* image = Make(2, 2, texels);
    // Tiling coordinates run below 0: the texture repeats, as tiles do.
    glBindTexture(GL_TEXTURE_2D, image->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Column and GL row to the four bytes of that texel: texel(1, 0) starts at byte 4 and is
    // green.
    auto texel = [&](int column, int row) {
        return Bytes(texels.begin() + (row * 2 + column) * 4, texels.begin() + (row * 2 + column) * 4 + 4);
    };
    const float white[4] = {1, 1, 1, 1};
    struct Case {
        int orientation;
        bool transposed;  // pixel (x, y) shows texel (y, x)
        bool flipped;  // pixel (x, y) shows texel (x, 1 - y)
    };
    // Orientation 0 turns the image upside down, so pixel (0, 0) shows texel (0, 1), blue.
    // Orientation 2 swaps the axes, so pixel (1, 0) shows that same blue texel. The value 9 is
    // drawn like 0.
    for (const Case& c : {Case{0, false, true}, Case{2, true, false}, Case{9, false, true}}) {
        Layer* layer = Make(2, 2);
        Layer_RenderRotatedTexture(layer, image->texture, white, c.orientation, layer->bounds);
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 2; x++) {
                Bytes expected = c.transposed ? texel(y, x) : (c.flipped ? texel(x, 1 - y) : texel(x, y));
                EXPECT_EQ(LayerTest_Pixel(layer, x, y), expected)
                    << "orientation " << c.orientation << " at " << x << "," << y;
            }
    }
}

TEST_F(LayerGL, AttachedAnimationDrawsWithItsOwnProgramAndValues)
{
    // The base record must stay the first member: the callback casts the base pointer back to the
    // whole record, and the layer frees the memory through that same address.
    struct Recorded {
        LayerAnimation base;
        Layer* seen;
    };
    // It captures nothing, so it converts to the plain function pointer of the record. What it
    // needs to remember goes into the record instead.
    auto apply = [](LayerAnimation* animation, Layer* layer) {
        reinterpret_cast<Recorded*>(animation)->seen = layer;
        // Its own value on colour unit 1: the superlayer's tint, here half.
        const float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
        Context_GlColorUnit(half, 1, animation->shader);
        return 1;
    };
    Layer* backdrop = Make(1, 1, {200, 100, 0, 255});
    Layer* layer = Make(1, 1, {0, 0, 0, 0});
    Layer_SetSuperlayer(layer, backdrop);
    Layer_SetNeedsEraser(layer, true);  // its own program would erase
    auto* recorded = static_cast<Recorded*>(calloc(1, sizeof(Recorded)));
    recorded->base.shader = Layer_CreateShaderForCompositingMode("layersShader", 0, 26, 26);
    recorded->base.apply = apply;
    recorded->base.limit = 2;
    // Saved because the layer frees the record when the animation is detached, but not the
    // program, which the test has to free afterwards.
    Shader* animationShader = recorded->base.shader;
    Layer_SetAnimation(layer, &recorded->base);
    Layer* target = Make(1, 1);
    // Makes the target the destination of the render call that follows.
    Layer_Use(target);
    const float view[4] = {0, 0, 1, 1};
    Layer_Render(layer, false, view, view);
    EXPECT_EQ(recorded->seen, layer);
    // The layer itself is transparent, so the result is the backdrop times the half tint: 200
    // becomes 100, 100 becomes 50 and alpha 255 becomes 128. A full tint or the eraser program
    // would give other values.
    EXPECT_EQ(LayerTest_Pixel(target, 0, 0), (Bytes{100, 50, 0, 128}));
    Layer_SetAnimation(layer, nullptr);
    Shader_Free(animationShader);
}

TEST_F(LayerGL, FillWithColorKeepsEachPixelsAlpha)
{
    Bytes pixels;
    // Alpha runs from 0 to 255 in steps of 17, which covers fully transparent, fully opaque and
    // what lies between.
    for (int i = 0; i < 16; i++)
        pixels.insert(pixels.end(), {0, 0, 0, static_cast<uint8_t>(i * 17)});
    Layer* layer = Make(4, 4, pixels);
    const float colour[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    Layer_FillWithColor(layer, colour);
    Bytes got = LayerTest_Read(layer);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(got[i * 4 + 3], i * 17) << i;
        // The fill colour is stored multiplied by the alpha that was there: pixel 3 has alpha 51,
        // so red 1.0 is written as 51, and a transparent pixel stays black.
        EXPECT_EQ(got[i * 4 + 0], i * 17) << i;
    }
}

TEST_F(LayerGL, EraseWithMaskTextureZeroDrawsNothing)
{
    Layer* layer = Make(2, 2, Fill(4, {10, 20, 30, 40}));
    // Texture 0 means no mask here and the call does nothing, unlike Layer_RenderTexture, where it
    // means a plain fill.
    Layer_EraseWithMaskTexture(layer, 0, GL_ONE, false);
    EXPECT_EQ(LayerTest_Read(layer), Fill(4, {10, 20, 30, 40}));
}

// A mask texture whose GL row 0 is opaque and row 1 transparent.
GLuint TwoRowMask(Layer** keep)
{
    *keep = LayerTest_Make(2, 2, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0});
    // The texture belongs to the layer returned through the parameter, so the caller has to keep
    // that layer alive while the texture is in use and free it afterwards.
    return (*keep)->texture;
}

TEST_F(LayerGL, MaskCutRestoresTheBackgroundAndFlipsOnRequest)
{
    const float background[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Layer* mask = nullptr;
    GLuint maskTexture = TwoRowMask(&mask);
    Keep(mask);
    for (bool flip : {false, true}) {
        // Each pass starts from a fresh red layer, since the cut changes its pixels. Blue
        // therefore shows where the background came back.
        Layer* layer = Keep(Layer_Create(GL_RGBA, background, Fill(4, {255, 0, 0, 255}).data(), 2.0f, 2.0f));
        Layer_EraseWithMaskTexture(layer, maskTexture, GL_ONE, flip);
        // Unflipped, the mask's rows land upside down on the layer; flipped,
        // in place. Where the mask covers, the background colour returns.
        for (int y = 0; y < 2; y++) {
            bool covered = flip ? y == 0 : y == 1;
            EXPECT_EQ(LayerTest_Pixel(layer, 0, y), covered ? (Bytes{0, 0, 255, 255}) : (Bytes{255, 0, 0, 255}))
                << "flip " << flip << " row " << y;
        }
    }
}

TEST_F(LayerGL, MaskedCopyHoldsThePixelsUnderTheMask)
{
    // GL row 0 is red and row 1 green, so the colour of a copied pixel tells which source row it
    // came from.
    Bytes pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    Layer* source = Make(2, 2, pixels);
    Layer* mask = nullptr;
    GLuint maskTexture = TwoRowMask(&mask);
    Keep(mask);
    Layer* copy = Keep(Layer_CreateWithMask(source, maskTexture));
    // The copy is the source turned upside down, the mask not: GL row 0 of
    // the copy holds source row 1 (green), kept by the opaque mask row 0.
    EXPECT_EQ(LayerTest_Pixel(copy, 0, 0), (Bytes{0, 255, 0, 255}));
    // This pixel lies under the transparent mask row, so its colour is removed along with its
    // alpha.
    EXPECT_EQ(LayerTest_Pixel(copy, 1, 1), (Bytes{0, 0, 0, 0}));
}

// Colour sampling ------------------------------------------------------------

TEST_F(LayerGL, ColourAtPixelAveragesTheBlockInsideTheLayer)
{
    // Pixel value = 10 * x + y in red on a 5 x 4 layer, alpha 255.
    Bytes pixels;
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 5; x++)
            pixels.insert(pixels.end(), {static_cast<uint8_t>(10 * x + y), 0, 0, 255});
    Layer* layer = Make(5, 4, pixels);
    // The sampled mean is multiplied by the tint of the layer, so the expected red values are
    // halved below.
    layer->color[0] = 0.5f;
    struct Row {
        uint32_t x, y;
        float meanRed;  // of the 3 x 3 block the point is clamped to
    };
    // The block starts one pixel before the point and is then pushed back inside the layer. For
    // (2, 2) it covers columns 1 to 3 and rows 1 to 3: 10 * 2 + 2 = 22. For (4, 0) it moves to
    // columns 2 to 4 and rows 0 to 2: 10 * 3 + 1 = 31. The coordinates are unsigned, so at 0 the
    // step back must not wrap around.
    const Row rows[] = {
        {0, 0, 11.0f},      // block at (0, 0)
        {5, 4, 32.0f},      // at (width, height): block ending at (4, 3)
        {4, 0, 31.0f},
        {2, 2, 22.0f},
        {1000, 1000, 32.0f},
    };
    for (const Row& row : rows) {
        float out[4];
        // The y here counts GL rows without a flip, unlike the mask sampling above, where y runs
        // from the top.
        Layer_GetColorAtPixel(layer, out, row.x, row.y);
        EXPECT_NEAR(out[0], row.meanRed / 255.0f * 0.5f, 1e-5f) << row.x << "," << row.y;
        EXPECT_NEAR(out[3], 1.0f, 1e-6f);
    }
}

TEST_F(LayerGL, ColourAtPixelOnTinyLayersReadsOnlyTheirPixels)
{
    float out[4];
    Layer* one = Make(1, 1, {51, 102, 153, 255});
    // The block shrinks to the single pixel and the mean is divided by the pixels actually read,
    // so 51 comes back as 0.2 and not as a ninth of it.
    Layer_GetColorAtPixel(one, out, 0, 0);
    EXPECT_NEAR(out[0], 0.2f, 1e-6f);
    EXPECT_NEAR(out[2], 0.6f, 1e-6f);
    EXPECT_NEAR(out[3], 1.0f, 1e-6f);
    Layer_GetColorAtPixel(one, out, 5, 9);
    EXPECT_NEAR(out[1], 0.4f, 1e-6f);

    Layer* two = Make(2, 2, {255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0});
    // Four pixels are read: one of them is red, giving 1 / 4, and three are opaque, giving 3 / 4.
    Layer_GetColorAtPixel(two, out, 1, 1);
    EXPECT_NEAR(out[0], 0.25f, 1e-6f);
    EXPECT_NEAR(out[3], 0.75f, 1e-6f);

    Layer* empty = Make(0, 0);
    // Planted so that the check proves the output is written even for a layer with no pixels,
    // where dividing by the count would be a division by zero.
    out[0] = 9.0f;
    Layer_GetColorAtPixel(empty, out, 0, 0);
    EXPECT_EQ(out[0], 0.0f);
}

}  // namespace
