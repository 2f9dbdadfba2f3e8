// Layer compositing drawn for real: program choice per combination of links,
// every compositing mode against hand-computed pixels and against the CPU
// reference on random pixels, alpha modes, grains, alpha lock, the eraser,
// the mask colour and the auxiliary layers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "LayerBlendReference.h"
#include "LayerTestSupport.h"
#include "renderer/DrawingRendererState.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Shader.h"
#include "runtime/TextureAssets.h"
#include "runtime/Textures.h"
#include "support/EngineGLTest.h"
#include "support/LogCapture.h"
#include "support/TestSeed.h"

namespace {

using LayerBlendReference::Rgba;

// 6 is left out; BlendColor has no case for it either. The mode loops below run over these 23
// numbers.
const int kAllModes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

// Tolerance: the GPU rounds its float result to 8 bits (up to half a step)
// and evaluates the same formulas in a different order, with its own
// division and square root; together they stay below one step of 1/255. The
// modes that jump at some input are also checked against slightly moved
// inputs, where GPU and CPU may fall on either side of the jump.
constexpr float kTolerance = 1.0f + 1e-3f;

// The expected value is clamped but not rounded, so rounding error is not counted twice. For an
// expected 93.5 the bytes 93 and 94 pass, while 92 and 95 are 1.5 away and fail.
bool Near(const uint8_t* got, const Rgba& expected)
{
    for (int i = 0; i < 4; i++) {
        float e = std::min(1.0f, std::max(0.0f, expected[i])) * 255.0f;
        if (std::fabs(static_cast<float>(got[i]) - e) > kTolerance)
            return false;
    }
    return true;
}

// The colour moved a little, its alpha kept (so the jump is crossed without
// moving the rest of the result by more than the tolerance allows).
Rgba Moved(Rgba c, float delta)
{
    // The upper bound is the pixel's own alpha, not 1, because a premultiplied colour may not
    // exceed its alpha. A clear pixel therefore stays as it is.
    for (int i = 0; i < 3; i++)
        c[i] = std::min(c[3], std::max(0.0f, c[i] + delta));
    return c;
}

// Inputs of one pixel: backdrop, source (the layer), alpha layer.
using Reference = std::function<Rgba(const Rgba& backdrop, const Rgba& source, const Rgba& alpha)>;

// Tries the exact inputs first. Only for a mode that jumps does it go on to six more tries, moving
// one of the three inputs down or up at a time, so a wrong result in a smooth mode gets no extra
// slack.
bool MatchesReference(const uint8_t* got, const Rgba& b, const Rgba& s, const Rgba& a, const Reference& reference,
                      bool jumps)
{
    if (Near(got, reference(b, s, a)))
        return true;
    if (!jumps)
        return false;
    // Far below a byte, far above float noise: only a jump can tell.
    const float d = 0.01f / 255.0f;
    for (float delta : {-d, d})
        if (Near(got, reference(Moved(b, delta), s, a)) || Near(got, reference(b, Moved(s, delta), a)) ||
            Near(got, reference(b, s, Moved(a, delta))))
            return true;
    return false;
}

std::string Describe(const uint8_t* p)
{
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
           std::to_string(p[3]) + ")";
}

// Fixture that owns the layers of a test and holds the two ways of drawing them. RenderToTarget
// draws one layer, with whatever is linked to it, and returns the pixels; CheckRandom builds the
// layers from a seed, draws through RenderToTarget and judges each pixel by a reference function.
class LayerCompositeGL : public EngineGLTest {
protected:
    void TearDown() override
    {
        // The layers are freed before the base fixture is torn down, while the setup they were
        // made in still stands.
        for (Layer* layer : layers)
            Layer_Free(layer);
        layers.clear();
        EngineGLTest::TearDown();
    }

    // Each layer made here is freed in TearDown. A test that hands a layer over to another owner
    // has to take it out of the list, or it would be freed twice.
    Layer* Make(int width, int height, const std::vector<uint8_t>& pixels = {})
    {
        Layer* layer = LayerTest_Make(width, height, pixels);
        // Not an ASSERT, since GoogleTest's fatal assertions can only be used in functions that
        // return void.
        EXPECT_NE(layer, nullptr);
        layers.push_back(layer);
        return layer;
    }

    // Renders `layer` into a fresh target of its size; answers the target's pixels.
    std::vector<uint8_t> RenderToTarget(Layer* layer)
    {
        // A new target for each call keeps earlier drawing out of the result. It joins the list as
        // well, so it lives until the end of the test.
        Layer* target = Make(static_cast<int>(layer->width), static_cast<int>(layer->height));
        Layer_Use(target);
        // The same full rectangle is passed twice, so the layer is drawn at its own size and pixel
        // i of the result belongs to pixel i of the inputs. The comparisons by index rely on this.
        const float view[4] = {0.0f, 0.0f, layer->width, layer->height};
        Layer_Render(layer, false, view, view);
        return LayerTest_Read(target);
    }

    // Composites random source pixels over random backdrop pixels (and an
    // alpha layer when asked) and compares every pixel with the reference.
    void CheckRandom(const char* what, uint32_t seed, const std::function<void(Layer* source, Layer* alpha)>& configure,
                     bool withAlphaLayer, const Reference& reference, bool jumps)
    {
        const int w = 64, h = 32;
        std::mt19937 random(seed);
        std::vector<uint8_t> b = LayerTest_RandomPremultiplied(random, w * h);
        std::vector<uint8_t> s = LayerTest_RandomPremultiplied(random, w * h);
        std::vector<uint8_t> a = LayerTest_RandomPremultiplied(random, w * h);
        Layer* backdrop = Make(w, h, b);
        Layer* source = Make(w, h, s);
        Layer* alpha = withAlphaLayer ? Make(w, h, a) : nullptr;
        // Linked before configure runs, so that configure can reach the backdrop as
        // source->superlayer; the tint test does so.
        Layer_SetSuperlayer(source, backdrop);
        configure(source, alpha);
        if (alpha)
            Layer_SetData(alpha, a.data());  // attaching erased it
        std::vector<uint8_t> got = RenderToTarget(source);
        int failures = 0;
        // Stops after five bad pixels. A broken formula would otherwise report up to 64 * 32 =
        // 2048 failures for a single mode.
        for (int i = 0; i < w * h && failures < 5; i++) {
            Rgba bi = LayerBlendReference::FromBytes(&b[i * 4]);
            Rgba si = LayerBlendReference::FromBytes(&s[i * 4]);
            // Opaque white stands in when there is no alpha layer, so every reference can be
            // called with the same three arguments.
            Rgba ai = withAlphaLayer ? LayerBlendReference::FromBytes(&a[i * 4]) : Rgba{1, 1, 1, 1};
            if (!MatchesReference(&got[i * 4], bi, si, ai, reference, jumps)) {
                failures++;
                // The rounded bytes serve the message only; the comparison above used the
                // unrounded floats.
                auto e = LayerBlendReference::ToBytes(reference(bi, si, ai));
                ADD_FAILURE() << what << ": pixel " << i << " backdrop " << Describe(&b[i * 4]) << " source "
                              << Describe(&s[i * 4]) << (withAlphaLayer ? " alpha " + Describe(&a[i * 4]) : "")
                              << " gave " << Describe(&got[i * 4]) << ", expected (" << e[0] << ", " << e[1]
                              << ", " << e[2] << ", " << e[3] << ")";
            }
        }
    }

    // Every layer a test still has to free, in the order of creation. The mask colour test relies
    // on the newest being last.
    std::vector<Layer*> layers;
};

// Program choice -------------------------------------------------------------

TEST_F(LayerCompositeGL, ProgramAndKeyFollowTheLinks)
{
    Layer* layer = Make(4, 4);
    Layer* super = Make(4, 4);
    Layer* alpha = Make(4, 4);
    Layer* auxiliary = Make(2, 2);
    // Without links a layer draws with the basic program, which has no mode numbers in its name.
    ASSERT_STREQ(Shader_GetName(layer->shader), "basicShader");

    Layer_SetSuperlayer(layer, super);
    // Mode 5 blends as mode 1 and shares its program, hence the 1 in the name. The numbers after
    // the colon are the layer's mode, its auxiliary layer's mode and that of the alpha layer's
    // auxiliary layer. 26 stands where no such layer is linked, and then the prefix has no define
    // for it.
    Layer_SetCompositingMode(layer, 5);
    EXPECT_STREQ(Shader_GetName(layer->shader), "layersShader:1,26,26");
    EXPECT_STREQ(layer->shader->fragmentPrefix, "#define layerBlendMode 1\n");
    EXPECT_EQ(layer->shader->vertexPrefix, nullptr);

    Layer_SetCompositingMode(layer, 11);
    Layer_SetAuxiliaryLayer(layer, auxiliary, 2);
    Layer_SetAlphaMode(layer, 2, alpha);
    EXPECT_STREQ(Shader_GetName(layer->shader), "layersAlphaShader:11,2,26");
    EXPECT_STREQ(layer->shader->fragmentPrefix,
                 "#define layerBlendMode 11\n#define auxiliaryLayerBlendMode 2\n");

    // This link is made on alpha, not on layer, so the test selects layer's program again itself
    // with Layer_SetupShader. Only the third number changes.
    Layer_SetAuxiliaryLayer(alpha, auxiliary, 25);
    Layer_SetupShader(layer);
    EXPECT_STREQ(Shader_GetName(layer->shader), "layersAlphaShader:11,2,25");
    EXPECT_STREQ(layer->shader->fragmentPrefix,
                 "#define layerBlendMode 11\n#define auxiliaryLayerBlendMode 2\n"
                 "#define auxiliaryAlphaLayerBlendMode 25\n");
    Layer_SetAuxiliaryLayer(alpha, nullptr, 0);

    // The links are undone first, since an alpha layer would take precedence over the eraser. The
    // eraser program has neither mode numbers nor defines, but the layer still remembers mode 11,
    // which returns once the eraser is off.
    Layer_SetAuxiliaryLayer(layer, nullptr, 0);
    Layer_SetAlphaMode(layer, 0, nullptr);
    Layer_SetNeedsEraser(layer, true);
    EXPECT_STREQ(Shader_GetName(layer->shader), "layersEraserShader");
    EXPECT_EQ(layer->shader->fragmentPrefix, nullptr);
    Layer_SetNeedsEraser(layer, false);
    EXPECT_STREQ(Shader_GetName(layer->shader), "layersShader:11,26,26");
}

TEST_F(LayerCompositeGL, GrainSelectsTheGrainProgramsOnlyWithAFactor)
{
    LayerTestAssets assets;
    std::string grain = assets.WriteGrey("grain.png", 4, 4, std::vector<uint8_t>(16, 128));
    Layer* layer = Make(4, 4);
    Layer_SetGrainFileName(layer, 0, grain.c_str());
    // Checks that the image was loaded. Otherwise the next line would pass for the wrong reason,
    // as a slot without a texture is inactive too.
    ASSERT_NE(layer->grains[0].texture, 0u);
    EXPECT_STREQ(Shader_GetName(layer->shader), "basicShader");  // factor 0: inactive
    Layer_SetGrainFactor(layer, 0, 0.5f);
    EXPECT_STREQ(Shader_GetName(layer->shader), "basicGrainShader");

    Layer* super = Make(4, 4);
    Layer_SetSuperlayer(layer, super);
    EXPECT_STREQ(Shader_GetName(layer->shader), "layersGrainShader:0,26,26");
    Layer* alpha = Make(4, 4);
    // Alpha mode 3 does not show up in the name: an alpha mode only switches to the Alpha program
    // and adds no number of its own.
    Layer_SetAlphaMode(layer, 3, alpha);
    EXPECT_STREQ(Shader_GetName(layer->shader), "layersGrainAlphaShader:0,26,26");
    // Grain wins over the eraser.
    Layer_SetNeedsEraser(layer, true);
    EXPECT_STREQ(Shader_GetName(layer->shader), "layersGrainAlphaShader:0,26,26");
    // The eraser is still on here, yet the alpha layer's program is chosen. The precedence is
    // grain, then alpha layer, then eraser.
    Layer_SetGrainFactor(layer, 0, 0.0f);
    EXPECT_STREQ(Shader_GetName(layer->shader), "layersAlphaShader:0,26,26");
}

TEST_F(LayerCompositeGL, ReselectingKeepsOneReferenceToTheProgram)
{
    Layer* layer = Make(4, 4);
    Layer* super = Make(4, 4);
    Layer_SetSuperlayer(layer, super);
    // Kept to show that setting the mode the layer already has does not exchange the program.
    Shader* before = layer->shader;
    Layer_SetCompositingMode(layer, 0);  // unchanged: nothing happens
    EXPECT_EQ(layer->shader, before);
    Layer_SetCompositingMode(layer, 18);
    EXPECT_EQ(layer->shader->references, 1);
    // Selecting the same program again must give back one reference for each it takes. A leak
    // would make the count 3 here, and a release too many would free a program still in use.
    Layer_SetupShader(layer);
    Layer_SetupShader(layer);
    EXPECT_EQ(layer->shader->references, 1);
    // A second layer with the same links and mode gets the same Shader object, so the count now
    // equals the number of layers that use it.
    Layer* other = Make(4, 4);
    Layer_SetSuperlayer(other, super);
    Layer_SetCompositingMode(other, 18);
    EXPECT_EQ(other->shader, layer->shader);
    EXPECT_EQ(layer->shader->references, 2);
}

TEST_F(LayerCompositeGL, EveryLayerProgramCompilesAndLinks)
{
    const char* names[] = {"layersShader", "layersAlphaShader", "layersGrainShader", "layersGrainAlphaShader"};
    LogCapture log;
    for (const char* name : names)
        for (int mode : kAllModes)
            for (int auxiliary : {26, 0, 25}) {
                // 4 names, 23 modes and 3 auxiliary modes make 276 programs. The auxiliary mode is
                // passed for both auxiliary slots: none, over and maximum.
                Shader* shader = Layer_CreateShaderForCompositingMode(name, mode, auxiliary, auxiliary);
                ASSERT_NE(shader, nullptr);
                GLint linked = GL_FALSE;
                glGetProgramiv(shader->program, GL_LINK_STATUS, &linked);
                EXPECT_EQ(linked, GL_TRUE) << Shader_GetName(shader);
                // Each program is released at once, so the loop does not keep all of them alive
                // together.
                Shader_Free(shader);
            }
    Shader* eraser = Shader_Create("layersEraserShader");
    GLint linked = GL_FALSE;
    glGetProgramiv(eraser->program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    Shader_Free(eraser);
    // The message after << is evaluated only when the check fails, so [0] is not read from an
    // empty list.
    EXPECT_TRUE(log.MessagesTagged("SHADER").empty()) << log.MessagesTagged("SHADER")[0];
}

// The same on an OpenGL ES 2 host (GLSL ES 1.00: precision and stricter
// typing).
TEST_F(LayerCompositeGL, EveryLayerProgramAlsoBuildsAsGLSLES)
{
    std::string error;
    ASSERT_TRUE(GLTestContext_MakeES2Current(&error)) << error;
    const char* names[] = {"layersShader", "layersAlphaShader", "layersGrainShader", "layersGrainAlphaShader"};
    // Failures are collected instead of asserted, because a fatal assertion would leave the test
    // with the ES 2 context still current.
    std::vector<std::string> failed;
    LogCapture log;
    for (const char* name : names)
        for (int mode : kAllModes)
            for (int auxiliary : {26, 0, 25}) {
                Shader* shader = Layer_CreateShaderForCompositingMode(name, mode, auxiliary, auxiliary);
                GLint linked = GL_FALSE;
                // The status stays GL_FALSE when no shader was created, so that case is counted as
                // a failure too and reported by its base name.
                if (shader)
                    glGetProgramiv(shader->program, GL_LINK_STATUS, &linked);
                if (linked != GL_TRUE)
                    failed.push_back(shader ? Shader_GetName(shader) : name);
                Shader_Free(shader);
            }
    Shader* eraser = Shader_Create("layersEraserShader");
    GLint linked = GL_FALSE;
    glGetProgramiv(eraser->program, GL_LINK_STATUS, &linked);
    Shader_Free(eraser);
    // GL errors belong to the current context, so they are drained before switching back. The
    // checks follow after the switch, where an early return does no harm.
    GLenum glError = GLTestContext_DrainErrors();
    ASSERT_TRUE(GLTestContext_MakeCurrent(&error)) << error;
    EXPECT_EQ(glError, static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(linked, GL_TRUE);
    EXPECT_TRUE(failed.empty()) << failed[0];
    EXPECT_TRUE(log.MessagesTagged("SHADER").empty()) << log.MessagesTagged("SHADER")[0];
}

// Compositing modes ----------------------------------------------------------

struct ModeRow {
    int mode;
    // All pixels are premultiplied RGBA bytes, so no colour byte of a new row may exceed its
    // alpha.
    uint8_t backdrop[4];
    uint8_t source[4];
    uint8_t expected[4];
};

// Expected pixels worked out from the usual separable and non-separable blend
// formulas (B(Cb, Cs) on plain colours, then
// co = cs (1 - ab) + cb (1 - as) + as ab B, ao = as + ab - as ab),
// rounded to bytes.
const ModeRow kModeRows[] = {
    {0, {200, 100, 40, 255}, {60, 150, 230, 255}, {60, 150, 230, 255}},
    {1, {200, 100, 40, 255}, {60, 150, 230, 255}, {47, 59, 36, 255}},
    {2, {200, 100, 40, 255}, {60, 150, 230, 255}, {213, 191, 234, 255}},
    {3, {200, 100, 40, 255}, {60, 150, 230, 255}, {200, 150, 230, 255}},
    {4, {200, 100, 40, 255}, {60, 150, 230, 255}, {60, 100, 40, 255}},
    {5, {200, 100, 40, 255}, {60, 150, 230, 255}, {47, 59, 36, 255}},
    {7, {200, 100, 40, 255}, {60, 150, 230, 255}, {21, 0, 17, 255}},
    {8, {200, 100, 40, 255}, {60, 150, 230, 255}, {5, 0, 15, 255}},
    {9, {200, 100, 40, 255}, {60, 150, 230, 255}, {255, 243, 255, 255}},
    {10, {200, 100, 40, 255}, {60, 150, 230, 255}, {255, 250, 255, 255}},
    {11, {200, 100, 40, 255}, {60, 150, 230, 255}, {171, 118, 72, 255}},
    {12, {200, 100, 40, 255}, {60, 150, 230, 255}, {177, 111, 89, 255}},
    {13, {200, 100, 40, 255}, {60, 150, 230, 255}, {94, 127, 213, 255}},
    {14, {200, 100, 40, 255}, {60, 150, 230, 255}, {138, 121, 204, 255}},
    {15, {200, 100, 40, 255}, {60, 150, 230, 255}, {65, 145, 245, 255}},
    {16, {200, 100, 40, 255}, {60, 150, 230, 255}, {120, 100, 205, 255}},
    {17, {200, 100, 40, 255}, {60, 150, 230, 255}, {255, 0, 255, 255}},
    {18, {200, 100, 40, 255}, {60, 150, 230, 255}, {140, 50, 190, 255}},
    {19, {200, 100, 40, 255}, {60, 150, 230, 255}, {166, 132, 198, 255}},
    {20, {200, 100, 40, 255}, {60, 150, 230, 255}, {56, 141, 216, 255}},
    {21, {200, 100, 40, 255}, {60, 150, 230, 255}, {205, 99, 35, 255}},
    {22, {200, 100, 40, 255}, {60, 150, 230, 255}, {52, 142, 222, 255}},
    {23, {200, 100, 40, 255}, {60, 150, 230, 255}, {208, 108, 48, 255}},
    // Translucent pixels exercise the alpha terms.
    {0, {120, 60, 20, 160}, {40, 90, 10, 128}, {100, 120, 20, 208}},
    {1, {120, 60, 20, 160}, {40, 90, 10, 128}, {93, 85, 14, 208}},
    {2, {120, 60, 20, 160}, {40, 90, 10, 128}, {141, 129, 29, 208}},
    {12, {120, 60, 20, 160}, {40, 90, 10, 128}, {129, 101, 16, 208}},
    {20, {120, 60, 20, 160}, {40, 90, 10, 128}, {95, 115, 15, 208}},
};

TEST_F(LayerCompositeGL, EachModeGivesTheFormulaPixel)
{
    for (const ModeRow& row : kModeRows) {
        // Names the mode in each failure, as the checks in the loop only know the component.
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        Layer* backdrop = Make(1, 1, std::vector<uint8_t>(row.backdrop, row.backdrop + 4));
        Layer* source = Make(1, 1, std::vector<uint8_t>(row.source, row.source + 4));
        Layer_SetSuperlayer(source, backdrop);
        Layer_SetCompositingMode(source, row.mode);
        std::vector<uint8_t> got = RenderToTarget(source);
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(got[i], row.expected[i], 1) << "component " << i;
    }
}

TEST_F(LayerCompositeGL, EachModeMatchesTheReferenceOnRandomPixels)
{
    uint32_t seed = TestSeed_Get();
    for (int mode : kAllModes) {
        // Adding the mode gives each mode its own pixels, while the whole run can be repeated from
        // one seed.
        CheckRandom(("mode " + std::to_string(mode)).c_str(), seed + static_cast<uint32_t>(mode),
                    [mode](Layer* source, Layer*) { Layer_SetCompositingMode(source, mode); }, false,
                    [mode](const Rgba& b, const Rgba& s, const Rgba&) {
                        // Mode 5 needs no special case here, because BlendColor treats it like
                        // mode 1.
                        return LayerBlendReference::Composite(mode, b, s, false);
                    },
                    LayerBlendReference::IsDiscontinuous(mode));
    }
}

TEST_F(LayerCompositeGL, TintAndOpacityOfBothLayersScaleTheirPixels)
{
    uint32_t seed = TestSeed_Get();
    CheckRandom("tinted", seed,
                [](Layer* source, Layer*) {
                    Layer_SetCompositingMode(source, 13);
                    // The colour is written straight into the layer, and green is left alone. The
                    // reference accordingly scales green by the opacity only.
                    source->color[0] = 0.5f;
                    source->color[2] = 0.25f;
                    Layer_SetOpacity(source, 0.75f);
                    Layer_SetOpacity(source->superlayer, 0.5f);
                },
                false,
                [](const Rgba& b, const Rgba& s, const Rgba&) {
                    // The tint scales colour but not alpha, the opacity scales both: red takes 0.5
                    // * 0.75 = 0.375, blue 0.1875, green and alpha 0.75. The backdrop has no tint,
                    // so all its components are halved. Both are scaled before the blend, not
                    // after it.
                    Rgba st = {s[0] * 0.5f * 0.75f, s[1] * 0.75f, s[2] * 0.25f * 0.75f, s[3] * 0.75f};
                    Rgba bt = {b[0] * 0.5f, b[1] * 0.5f, b[2] * 0.5f, b[3] * 0.5f};
                    return LayerBlendReference::Composite(13, bt, st, false);
                },
                false);
}

TEST_F(LayerCompositeGL, AlphaLockKeepsTheBackdropAlpha)
{
    uint32_t seed = TestSeed_Get();
    // One mode of each kind: the source unchanged, a formula per channel, and one on the whole
    // colour.
    for (int mode : {0, 1, 22}) {
        CheckRandom(("alpha-locked mode " + std::to_string(mode)).c_str(), seed + static_cast<uint32_t>(mode),
                    [mode](Layer* source, Layer*) {
                        Layer_SetCompositingMode(source, mode);
                        Layer_SetAlphaLocked(source, true);
                    },
                    false,
                    [mode](const Rgba& b, const Rgba& s, const Rgba&) {
                        return LayerBlendReference::Composite(mode, b, s, true);
                    },
                    false);
    }
}

TEST_F(LayerCompositeGL, AlphaModesCombineTheStrokeWithTheAlphaLayer)
{
    uint32_t seed = TestSeed_Get();
    struct Case {
        int mode;
        float level;
        bool wet;
    };
    // Level 0 applies the alpha mode in full; the last case mixes 40 % of the raw stroke back in.
    // Modes 7 to 9 use the wet opacity and so are drawn wet. Mode 7 also runs dry, where the
    // opacity counts as 1 and the stroke must come through unchanged.
    const Case cases[] = {{2, 0.0f, false}, {3, 0.0f, false}, {4, 0.0f, false}, {5, 0.0f, false},
                          {6, 0.0f, false}, {7, 0.0f, true},  {8, 0.0f, true},  {9, 0.0f, true},
                          {7, 0.0f, false}, {10, 0.0f, false}, {11, 0.0f, false}, {2, 0.4f, false}};
    for (const Case& c : cases) {
        std::string what = "alpha mode " + std::to_string(c.mode) + (c.wet ? " wet" : "") + " level " +
                           std::to_string(c.level);
        // Mode 3 is a step at stroke + mask = 1, and modes 5 and 6 are built on colour burn and
        // dodge. A new alpha mode with a threshold has to be added here.
        bool jumps = c.mode == 3 || c.mode == 5 || c.mode == 6;
        // The seed depends on the mode alone, so the two cases of mode 7 see the same pixels, as
        // do the two of mode 2.
        CheckRandom(what.c_str(), seed + static_cast<uint32_t>(c.mode),
                    [c](Layer* source, Layer* alpha) {
                        Layer_SetCompositingMode(source, 1);
                        Layer_SetAlphaMode(source, c.mode, alpha);
                        Layer_SetAlphaModeLevel(source, c.level);
                        // Set in every case, so the dry ones also show that the value is ignored
                        // without the wet flag.
                        Layer_SetAlphaModeWetOpacity(source, 0.3f);
                        Layer_SetWet(source, c.wet);
                    },
                    true,
                    [c](const Rgba& b, const Rgba& s, const Rgba& a) {
                        Rgba stroke = LayerBlendReference::ApplyAlphaMode(s, a, c.mode, c.level, 0.3f, c.wet);
                        return LayerBlendReference::Composite(1, b, stroke, false);
                    },
                    jumps);
    }
}

TEST_F(LayerCompositeGL, HardEdgedModeNeedsNoAlphaLayer)
{
    uint32_t seed = TestSeed_Get();
    // Mode 1 looks only at the stroke's own alpha, with the threshold at 0.5: byte 127 is 0.498
    // and vanishes, byte 128 is 0.502 and becomes opaque.
    CheckRandom("alpha mode 1", seed,
                [](Layer* source, Layer*) { Layer_SetAlphaMode(source, 1, nullptr); }, false,
                [](const Rgba& b, const Rgba& s, const Rgba& a) {
                    Rgba stroke = LayerBlendReference::ApplyAlphaMode(s, a, 1, 0.0f, 0.5f, false);
                    return LayerBlendReference::Composite(0, b, stroke, false);
                },
                true);
}

TEST_F(LayerCompositeGL, RenderColorIgnoresTheAlphaLayerAndKeepsIt)
{
    Layer* backdrop = Make(1, 1, {0, 0, 0, 255});
    Layer* source = Make(1, 1, {200, 0, 0, 200});
    // A fully clear alpha layer makes the two draws differ as much as possible: mode 2 multiplies
    // the stroke by 0.
    Layer* alpha = Make(1, 1, {0, 0, 0, 0});
    Layer_SetSuperlayer(source, backdrop);
    Layer_SetAlphaMode(source, 2, alpha);
    Layer_SetData(alpha, std::vector<uint8_t>{0, 0, 0, 0}.data());  // erased when attached
    // Remembered to show at the end that drawing without the alpha layer leaves the choice of
    // program as it was.
    Shader* program = source->shader;
    Layer* target = Make(1, 1);
    Layer_Use(target);
    const float view[4] = {0, 0, 1, 1};
    Layer_Render(source, false, view, view);
    EXPECT_EQ(LayerTest_Pixel(target, 0, 0), (std::vector<uint8_t>{0, 0, 0, 255}));  // multiplied away
    Layer_Use(target);
    Layer_RenderColor(source, false, view, view);
    // Without the alpha layer the premultiplied 200 goes over opaque black: 200 + 0 * (1 - 200 /
    // 255) = 200, with alpha 255.
    EXPECT_EQ(LayerTest_Pixel(target, 0, 0), (std::vector<uint8_t>{200, 0, 0, 255}));
    EXPECT_EQ(source->alphaLayer, alpha);
    EXPECT_EQ(source->shader, program);
}

// Grains ---------------------------------------------------------------------

TEST_F(LayerCompositeGL, GrainsModulateTheStrokeAsTheReferenceSays)
{
    uint32_t seed = TestSeed_Get();
    // Square images: the texture cache pads flatter ones to square.
    const int w = 32, h = 32;
    std::mt19937 random(seed);
    // Drawn as int and cast later, because the standard does not allow uniform_int_distribution on
    // a character type.
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> grey(w * h), colour(w * h * 4);
    for (auto& v : grey)
        v = static_cast<uint8_t>(byte(random));
    // Every fourth byte is an opaque alpha, so the colour grain has the same values premultiplied
    // or plain and can be compared without a conversion.
    for (size_t i = 0; i < colour.size(); i++)
        colour[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : byte(random));
    LayerTestAssets assets;
    std::string greyPath = assets.WriteGrey("grey.png", w, h, grey);
    std::string colourPath = assets.WriteRGBA("colour.png", w, h, colour);
    // With a scale of 2 a grain tile is as many pixels as its image.
    contentScaleFactor = PointMake(2.0f, 2.0f);
    // Both slots get the same mode, but ApplyGrain ignores it for the grey image, whose format is
    // 0. That slot scales the stroke in every round, and the colour slot is the one that goes
    // through the formulas.
    for (int mode = 0; mode <= 5; mode++) {
        SCOPED_TRACE("grain mode " + std::to_string(mode));
        // The generator runs on from the images, so each grain mode gets new pixels although the
        // grains stay the same.
        std::vector<uint8_t> b = LayerTest_RandomPremultiplied(random, w * h);
        std::vector<uint8_t> s = LayerTest_RandomPremultiplied(random, w * h);
        Layer* backdrop = Make(w, h, b);
        Layer* source = Make(w, h, s);
        Layer_SetSuperlayer(source, backdrop);
        Layer_SetCompositingMode(source, 2);
        Layer_SetGrainFileName(source, 0, greyPath.c_str());
        Layer_SetGrainFileName(source, 1, colourPath.c_str());
        Layer_SetGrainFactor(source, 0, 0.7f);
        // The shader receives the inverse, 1 / 2 = 0.5, which is what the reference is given
        // below.
        Layer_SetGrainGamma(source, 0, 2.0f);
        Layer_SetGrainMode(source, 0, mode);
        Layer_SetGrainFactor(source, 1, 0.6f);
        Layer_SetGrainGamma(source, 1, 0.05f);  // sent as 1 / 0.1
        Layer_SetGrainMode(source, 1, mode);
        // The grain modes are not part of the name; 2 is the compositing mode. One program
        // therefore serves all six rounds.
        ASSERT_STREQ(Shader_GetName(source->shader), "layersGrainShader:2,26,26");
        std::vector<uint8_t> got = RenderToTarget(source);
        int failures = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w && failures < 5; x++) {
                int i = y * w + x;
                // Grain rows run top-first in the image and tile from the
                // layer's top edge: GL row y meets image row h - 1 - y.
                int g = (h - 1 - y) * w + x;
                // The grey image arrives as an alpha-only texture: the value sits in the alpha and
                // the colour reads as 0.
                Rgba greySample = {0.0f, 0.0f, 0.0f, grey[g] / 255.0f};
                Rgba colourSample = LayerBlendReference::FromBytes(&colour[g * 4]);
                auto reference = [&](const Rgba& bi, const Rgba& si, const Rgba&) {
                    // The slots work one after the other, so the colour grain acts on the stroke
                    // already thinned by the grey one. Swapping the two calls would change the
                    // result.
                    Rgba stroke = LayerBlendReference::ApplyGrain(si, greySample, mode, 0, 0.7f, 0.5f);
                    stroke = LayerBlendReference::ApplyGrain(stroke, colourSample, mode, 1, 0.6f, 10.0f);
                    return LayerBlendReference::Composite(2, bi, stroke, false);
                };
                Rgba bi = LayerBlendReference::FromBytes(&b[i * 4]);
                Rgba si = LayerBlendReference::FromBytes(&s[i * 4]);
                if (!MatchesReference(&got[i * 4], bi, si, Rgba{1, 1, 1, 1}, reference, false)) {
                    failures++;
                    auto e = LayerBlendReference::ToBytes(reference(bi, si, {}));
                    ADD_FAILURE() << "pixel " << x << "," << y << " gave " << Describe(&got[i * 4])
                                  << ", expected (" << e[0] << ", " << e[1] << ", " << e[2] << ", " << e[3]
                                  << ")";
                }
            }
    }
    // The scale is a global, so it is put back for the tests that follow.
    contentScaleFactor = PointMake(1.0f, 1.0f);
}

TEST_F(LayerCompositeGL, GrainParametersReachTheirColourUnits)
{
    LayerTestAssets assets;
    std::string grain = assets.WriteGrey("grain.png", 2, 2, std::vector<uint8_t>(4, 255));
    Layer* backdrop = Make(2, 2);
    Layer* source = Make(2, 2);
    Layer_SetSuperlayer(source, backdrop);
    Layer_SetGrainFileName(source, 0, grain.c_str());
    Layer_SetGrainFileName(source, 2, grain.c_str());
    Layer_SetGrainFactor(source, 0, 0.25f);
    Layer_SetGrainFactor(source, 1, 0.5f);  // no texture: sent as 0
    Layer_SetGrainFactor(source, 2, 0.75f);
    Layer_SetGrainGamma(source, 0, 0.05f);
    Layer_SetGrainGamma(source, 2, 20.0f);
    Layer_SetGrainMode(source, 2, 3);
    Layer_SetAlphaModeLevel(source, 0.125f);
    Layer_SetAlphaModeWetOpacity(source, 0.375f);
    // Only the drawing is of interest, as it leaves the parameters in the context; the pixels are
    // not looked at.
    RenderToTarget(source);
    // Each unit carries four numbers: three for the grain slots and, in the fourth, a value of the
    // alpha mode. That is the wet opacity beside the factors and the level beside the inverse
    // gammas.
    const float* factors = currentContext.colorUnits[2].rgba;
    const float* gammas = currentContext.colorUnits[3].rgba;
    EXPECT_EQ(factors[0], 0.25f);
    EXPECT_EQ(factors[1], 0.0f);
    EXPECT_EQ(factors[2], 0.75f);
    EXPECT_EQ(factors[3], 0.375f);
    // The gamma is held between 0.1 and 10 before it is inverted: 0.05 becomes 0.1 and is sent as
    // 10, while 20 becomes 10 and is sent as 0.1. These need the tolerant comparison, whereas
    // values such as 0.25 and 0.375 are exact in binary.
    EXPECT_FLOAT_EQ(gammas[0], 10.0f);
    EXPECT_FLOAT_EQ(gammas[2], 0.1f);
    EXPECT_EQ(gammas[3], 0.125f);
    EXPECT_EQ(currentContext.grainModes[2], 3);
    EXPECT_EQ(currentContext.grainFormats[0], 0);  // alpha-only grain
    // The mask colour follows, "none bound" without a mask layer.
    EXPECT_EQ(currentContext.colorUnits[4].rgba[3], -2.0f);
}

TEST_F(LayerCompositeGL, AlphaBlendedByOpacityAlphaLayerEraserOrGrain)
{
    Layer* layer = Make(2, 2);
    EXPECT_FALSE(Layer_IsAlphaBlended(layer));
    Layer_SetOpacity(layer, 0.99f);
    EXPECT_TRUE(Layer_IsAlphaBlended(layer));
    // Each cause is undone before the next is set, so every check depends on a single one.
    Layer_SetOpacity(layer, 1.0f);
    Layer_SetNeedsEraser(layer, true);
    EXPECT_TRUE(Layer_IsAlphaBlended(layer));
    Layer_SetNeedsEraser(layer, false);
    Layer* alpha = Make(2, 2);
    Layer_SetAlphaLayer(layer, alpha);
    EXPECT_TRUE(Layer_IsAlphaBlended(layer));
}

// Eraser, mask colour, auxiliary layers -------------------------------------

TEST_F(LayerCompositeGL, EraserRemovesTheBackdropByTheStrokeCoverage)
{
    uint32_t seed = TestSeed_Get();
    CheckRandom("eraser", seed,
                [](Layer* source, Layer*) {
                    Layer_SetNeedsEraser(source, true);
                    Layer_SetOpacity(source, 0.8f);
                },
                false,
                [](const Rgba& b, const Rgba& s, const Rgba&) {
                    // Only the stroke's alpha counts, its colour does not. An opaque stroke at
                    // opacity 0.8 keeps 0.2 of the backdrop, so a byte of 255 becomes 51.
                    float keep = 1.0f - s[3] * 0.8f;
                    return Rgba{b[0] * keep, b[1] * keep, b[2] * keep, b[3] * keep};
                },
                false);
}

TEST_F(LayerCompositeGL, MaskColourConfinesTheStrokeToItsRegion)
{
    // A mask of two regions: red on the left half, blue on the right.
    const int w = 4, h = 2;
    std::vector<uint8_t> mask;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255};
            mask.insert(mask.end(), x < 2 ? red : blue, (x < 2 ? red : blue) + 4);
        }
    // A clear backdrop under an opaque white source makes the result's alpha tell directly where
    // the mask let the stroke through.
    Layer* backdrop = Make(w, h, std::vector<uint8_t>(w * h * 4, 0));
    Layer* source = Make(w, h, std::vector<uint8_t>(w * h * 4, 255));
    Layer* maskLayer = Make(w, h, mask);
    // Takes out the mask layer, which works only while it is the last one made. The true passed to
    // Layer_SetMaskLayer below hands it to the source.
    layers.pop_back();  // the source owns it
    Layer_SetSuperlayer(source, backdrop);
    Layer_SetMaskLayer(source, maskLayer, true);

    // Column 3 lies in the right half, so blue becomes the mask colour. Red differs from it by a
    // full 1.0 in two components, far beyond the 2 / 255 that MaskWeight allows.
    Layer_SetMaskColorAtPixel(source, 3, 0);  // in the blue half
    EXPECT_FLOAT_EQ(source->maskColor[2], 1.0f);
    std::vector<uint8_t> got = RenderToTarget(source);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            EXPECT_EQ(got[(y * w + x) * 4 + 3], x < 2 ? 0 : 255) << x << "," << y;

    // Without a sampled colour the mask lets everything through.
    Layer_SetMaskEnabled(source, false);
    got = RenderToTarget(source);
    for (int i = 0; i < w * h; i++)
        EXPECT_EQ(got[i * 4 + 3], 255) << i;
}

TEST_F(LayerCompositeGL, AuxiliaryLayerJoinsTheStrokeAtItsOffset)
{
    // A 2 x 2 opaque auxiliary layer placed at (1, 1) points on a 4 x 4 layer.
    Layer* backdrop = Make(4, 4, std::vector<uint8_t>(64, 0));
    // Backdrop and source are both clear, so any green in the result can only come from the
    // auxiliary layer.
    Layer* source = Make(4, 4, std::vector<uint8_t>(64, 0));
    Layer* auxiliary = Make(2, 2, std::vector<uint8_t>{0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255});
    // The superlayer link is what selects a layers program, which the name checked below confirms.
    Layer_SetSuperlayer(source, backdrop);
    Layer_SetAuxiliaryLayer(source, auxiliary, 0);
    Layer_SetAuxiliaryLayerOffset(source, PointMake(1.0f, 1.0f));
    ASSERT_STREQ(Shader_GetName(source->shader), "layersShader:0,0,26");
    std::vector<uint8_t> got = RenderToTarget(source);
    // Layer points grow downwards, GL rows upwards: on a 4 x 4 layer the
    // square at (1, 1) of size 2 is GL columns and rows 1 and 2 alike.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) {
            bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(got[(y * 4 + x) * 4 + 1], inside ? 255 : 0) << x << "," << y;
            EXPECT_EQ(got[(y * 4 + x) * 4 + 3], inside ? 255 : 0) << x << "," << y;
        }
}

TEST_F(LayerCompositeGL, EverythingAttachedUsesNineUnitsAndEachCounts)
{
    // Layer, superlayer, alpha layer, three grains, mask, auxiliary layer and
    // the alpha layer's auxiliary layer: units 0 to 8. The alpha layer is
    // empty and multiplies the stroke, so the stroke shows only where the
    // alpha layer's auxiliary layer (the last unit) covers it.
    LayerTestAssets assets;
    // White at factor 1 multiplies the stroke by 1, so the grains take up their three units
    // without changing the result.
    std::string grain = assets.WriteGrey("white.png", 2, 2, std::vector<uint8_t>(4, 255));
    const int w = 4, h = 4;
    Layer* backdrop = Make(w, h, std::vector<uint8_t>(w * h * 4, 0));
    Layer* source = Make(w, h, std::vector<uint8_t>(w * h * 4, 255));
    Layer* alpha = Make(w, h);
    // A clear auxiliary layer adds nothing over the stroke; it is there to occupy its unit.
    Layer* auxiliary = Make(2, 2, std::vector<uint8_t>(16, 0));
    Layer* alphaAuxiliary = Make(2, 2, std::vector<uint8_t>(16, 255));
    // One value everywhere, so the colour sampled from it below matches every pixel and the mask
    // hides nothing.
    Layer* maskLayer = Make(w, h, std::vector<uint8_t>(w * h * 4, 77));
    Layer_SetSuperlayer(source, backdrop);
    for (int slot = 0; slot < 3; slot++) {
        Layer_SetGrainFileName(source, slot, grain.c_str());
        Layer_SetGrainFactor(source, slot, 1.0f);
    }
    // The mode is the maximum, so the clear alpha layer becomes opaque where this layer covers it
    // and stays clear elsewhere.
    Layer_SetAuxiliaryLayer(alpha, alphaAuxiliary, 25);
    Layer_SetAlphaMode(source, 2, alpha);
    Layer_SetAuxiliaryLayer(source, auxiliary, 0);
    // The offset is set on the source only, yet the expected square also holds for the alpha
    // layer's auxiliary layer: one offset places both.
    Layer_SetAuxiliaryLayerOffset(source, PointMake(1.0f, 1.0f));
    Layer_SetMaskLayer(source, maskLayer, false);
    Layer_SetMaskColorAtPixel(source, 0, 0);
    ASSERT_STREQ(Shader_GetName(source->shader), "layersGrainAlphaShader:0,0,25");

    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    // OpenGL ES 2 guarantees only 8 units, so the limit is checked before the draw that needs
    // nine.
    ASSERT_GE(units, 9) << "this GL cannot show the ninth unit";
    LogCapture log;
    std::vector<uint8_t> got = RenderToTarget(source);
    EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
    // Drawing leaves the textures bound, so the units can be read afterwards. The pixels alone
    // would not reveal a swap of two textures that have no visible effect.
    EXPECT_EQ(currentContext.textureUnits[8].textureId, alphaAuxiliary->texture);
    EXPECT_EQ(currentContext.textureUnits[6].textureId, maskLayer->texture);
    EXPECT_EQ(currentContext.textureUnits[7].textureId, auxiliary->texture);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(got[(y * w + x) * 4 + 3], inside ? 255 : 0) << x << "," << y;
        }
    // Attached with false, the mask layer still belongs to the fixture. It is unlinked here so
    // that the source holds no pointer to it when TearDown frees the layers.
    Layer_SetMaskLayer(source, nullptr, false);
}

}  // namespace
