// Stamping drawn for real on the headless context: the four stamp programs,
// evenly spaced dots, the GL_MAX two-pass path, seeded jitter replay, taps
// and their batches, and a grain shaping the coverage. Pixels are read back.
#include "brushes/Brush.h"
#include "brushes/BrushStamping.h"
#include "renderer/DrawingRenderer.h"
#include "runtime/Context.h"
#include "runtime/Layer.h"
#include "runtime/Shader.h"
#include "StampingTestSupport.h"

#include "support/EngineGLTest.h"
#include "support/GLTestView.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace stamping_test;

namespace {

// Draws strokes and taps into small off-screen views and compares the pixels read back with values
// worked out by hand from width, flow and blend factors. A typical test makes a view, sets the
// projection over it, builds a brush through the fixture, runs begin, line, flush and end, and
// then reads pixels. The fixture keeps lists of the brushes, shader references and textures it
// hands out and releases them in TearDown, so tests do not free those themselves. Stamp spacing is
// width times flow, which is how the tests choose between one stamp, separate dots and dense
// overlap.
const char* const kStampPrograms[] = {"texturedPremultipliedAlphaOnlyShader", "texturedAlphaOnlyShader",
                                      "coloredPremultipliedAlphaOnlyShader", "coloredAlphaOnlyShader"};

GLuint MakeAlphaTexture(int width, int height, const std::vector<uint8_t>& alpha, GLenum wrap)
{
    // Texture bindings belong to the active unit, so unit 0 is selected first, whichever unit an
    // earlier draw left active.
    glActiveTexture(GL_TEXTURE0);
    return GLTest_MakeTexture(width, height, GL_ALPHA, alpha, wrap);
}

class BrushStampingGL : public EngineGLTest {
protected:
    void TearDown() override
    {
        // Brushes go before the shaders and textures they point to, and the base TearDown runs
        // last because the deletions above it still need GL.
        for (Brush* brush : brushes)
            FreeBrush(brush);
        for (Shader* shader : shaders)
            Shader_Free(shader);
        if (!textures.empty())
            glDeleteTextures(GLsizei(textures.size()), textures.data());
        glActiveTexture(GL_TEXTURE0);
        EngineGLTest::TearDown();
    }

    Shader* Program(const char* name)
    {
        Shader* shader = Shader_Create(name);
        EXPECT_NE(shader, nullptr) << name;
        // Each successful call adds one reference to the list, even for a name asked for before,
        // and TearDown drops them one by one.
        if (shader)
            shaders.push_back(shader);
        return shader;
    }

    // A hard square tip: every texel opaque.
    GLuint HardTip()
    {
        textures.push_back(MakeAlphaTexture(8, 8, std::vector<uint8_t>(64, 255), GL_CLAMP_TO_EDGE));
        return textures.back();
    }

    // A brush drawing `color` (straight RGBA) through the program with a hard tip.
    Brush* MakeDrawingBrush(const char* program, float width, float flow, const float color[4])
    {
        Brush* brush = MakeBrush(width, flow);
        if (!brush)
            return nullptr;
        brushes.push_back(brush);
        // The field is set directly rather than through Renderer_SetShader, so the brush takes no
        // reference of its own; the one from Program stays with the fixture's list.
        brush->shader = Program(program);
        GLuint tip = HardTip();
        // The array holds pointers, so the texture name itself is stored as a pointer-sized
        // integer, not the address of a variable.
        Array_AddLast(brush->tipTextures, reinterpret_cast<void*>(static_cast<uintptr_t>(tip)));
        for (int i = 0; i < 4; i++)
            Brush_GetColor(brush)[i] = color[i];
        return brush;
    }

    // The engine's drawing projection over the view: top edge at y = 0.
    void Project(const GLTestView& view)
    {
        view.Bind();
        Context_GlBeginProjection();
        // One unit is one pixel here, so stroke points and the coordinates given to Pixel can be
        // compared directly.
        Context_GlOrtho(0, float(view.Width()), float(view.Height()), 0, 1, 100);
        Context_GlEndProjection();
    }

    void Stroke(Brush* brush, Point from, Point to)
    {
        // Both flushes pass true, so even a lone stamp is drawn as a stroke. Tests about taps pass
        // false instead and therefore spell out these calls themselves.
        Renderer_BeginCurve(&brush->renderer);
        Renderer_RenderLine(&brush->renderer, from, to, 1.0f, nullptr);
        Renderer_Flush(&brush->renderer, true, nullptr);
        Renderer_EndCurve(&brush->renderer);
        Renderer_Flush(&brush->renderer, true, nullptr);
    }

    std::vector<Brush*> brushes;
    std::vector<Shader*> shaders;
    std::vector<GLuint> textures;
    StampingScope scope;
};

// Every stamp program builds with no word in the log.
void ExpectStampProgramsLink(const char* context)
{
    for (const char* name : kStampPrograms) {
        // A fresh capture per program pins a message to its name. Any message fails the test, even
        // when the link status is good.
        LogCapture log;
        Shader* shader = Shader_BaseCreate(name, nullptr, nullptr);
        ASSERT_NE(shader, nullptr) << name;
        GLint status = GL_FALSE;
        glGetProgramiv(shader->program, GL_LINK_STATUS, &status);
        EXPECT_EQ(status, GL_TRUE) << name << " on " << context;
        for (const std::string& message : log.Messages())
            ADD_FAILURE() << name << " on " << context << ": " << message;
        Shader_Free(shader);
    }
}

TEST_F(BrushStampingGL, EveryStampProgramCompilesAndLinksOnDesktopAndGLES2)
{
    ExpectStampProgramsLink("desktop GL");
    std::string error;
    ASSERT_TRUE(GLTestContext_MakeES2Current(&error)) << error;
    ExpectStampProgramsLink("OpenGL ES 2");
    // GL errors are kept per context, so they are drained while the ES context is still current.
    // The desktop context is then restored before the result is judged, so that TearDown runs on
    // it.
    GLenum glError = GLTestContext_DrainErrors();
    ASSERT_TRUE(GLTestContext_MakeCurrent(&error)) << error;
    EXPECT_EQ(glError, GLenum(GL_NO_ERROR));
}

TEST_F(BrushStampingGL, EachProgramPaintsTheVertexColourUnderTheTip)
{
    struct Case {
        const char* program;
        RGBA8 expected; // colour (1, 0.5, 0, 0.5) written over nothing
    };
    // The premultiplied programs scale colour by alpha: 1 x 0.5 gives 128 and 0.5 x 0.5 gives 64.
    // The other two leave colour straight, so red stays 255 and green 128. Alpha is 128 in all
    // four.
    const Case cases[] = {
        {"coloredPremultipliedAlphaOnlyShader", {128, 64, 0, 128}},
        {"coloredAlphaOnlyShader", {255, 128, 0, 128}},
        {"texturedPremultipliedAlphaOnlyShader", {128, 64, 0, 128}},
        {"texturedAlphaOnlyShader", {255, 128, 0, 128}},
    };
    const float color[4] = {1, 0.5f, 0, 0.5f};
    for (const Case& c : cases) {
        GLTestView view(16, 16);
        Project(view);
        Brush* brush = MakeDrawingBrush(c.program, 8, 10, color);
        ASSERT_NE(brush, nullptr);
        // With factors GL_ONE and GL_ZERO the fragment replaces the target, so the pixel read back
        // is the program's own output.
        Brush_SetBlendSrcFactor(brush, GL_ONE);
        Brush_SetBlendDstFactor(brush, GL_ZERO);
        Brush_SetDebug(brush, true); // exactly one stamp
        Renderer_BeginCurve(&brush->renderer);
        Renderer_RenderLine(&brush->renderer, PointMake(8, 8), PointMake(12, 8), 1.0f, nullptr);
        Renderer_Flush(&brush->renderer, true, nullptr);
        // An 8 px stamp centred on (8, 8) covers 4 to 12 on both axes, so (8, 8) is well inside
        // and (1, 1) outside. The tolerance of 1 allows for rounding 127.5 and 63.75.
        RGBA8 inside = view.Pixel(8, 8);
        EXPECT_NEAR(inside.r, c.expected.r, 1) << c.program;
        EXPECT_NEAR(inside.g, c.expected.g, 1) << c.program;
        EXPECT_NEAR(inside.b, c.expected.b, 1) << c.program;
        EXPECT_NEAR(inside.a, c.expected.a, 1) << c.program;
        EXPECT_EQ(view.Pixel(1, 1), (RGBA8{0, 0, 0, 0})) << c.program << ": outside the 8 px stamp";
    }
}

TEST_F(BrushStampingGL, AHardSmallTipWithWideSpacingGivesCountableEvenDots)
{
    GLTestView view(128, 16);
    Project(view);
    const float color[4] = {0, 0, 1, 1};
    // Width 4, flow 3: a 4 px square every 12 px, from x = 8 to 116.
    Brush* brush = MakeDrawingBrush("coloredPremultipliedAlphaOnlyShader", 4, 3, color);
    ASSERT_NE(brush, nullptr);
    Stroke(brush, PointMake(8, 8), PointMake(120, 8));

    std::vector<std::pair<int, int>> runs; // first column, width
    for (int x = 0; x < view.Width(); x++) {
        bool painted = view.Pixel(x, 8).a > 0;
        // A painted column opens a new run unless it directly follows the last one. After the run
        // {6, 4}, column 10 would extend it, while column 18 starts another.
        if (painted && (runs.empty() || runs.back().first + runs.back().second != x))
            runs.push_back({x, 1});
        else if (painted)
            runs.back().second++;
    }
    // Spacing is 4 x 3 = 12, so the centres are 8, 20 and so on to 116; the next, 128, lies past
    // the end at 120. Each square starts 2 px before its centre, hence 6 + 12i below.
    ASSERT_EQ(runs.size(), 10u);
    for (size_t i = 0; i < runs.size(); i++) {
        EXPECT_EQ(runs[i].second, 4) << "dot " << i;
        EXPECT_EQ(runs[i].first, 6 + 12 * int(i)) << "dot " << i;
    }
    EXPECT_EQ(view.Pixel(8, 8), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(view.Pixel(8, 3), (RGBA8{0, 0, 0, 0})); // above the dots
}

TEST_F(BrushStampingGL, MaxBlendingKeepsOverlappingAlphaAtTheStampAlpha)
{
    const float color[4] = {1, 1, 1, 0.5f};
    auto alphaOfDenseStroke = [&](int32_t blendFunc) {
        GLTestView view(64, 16);
        Project(view);
        Brush* brush = MakeDrawingBrush("coloredPremultipliedAlphaOnlyShader", 8, 0.1f, color);
        // A fatal gtest assertion cannot be used in a lambda that returns a value, so failure is
        // reported as -1, which neither expectation below accepts.
        if (!brush)
            return -1;
        Brush_SetBlendFunc(brush, blendFunc);
        // With both factors GL_ONE, adding two stamps of alpha 128 already reaches 255, whereas
        // the maximum of equal alphas stays at 128.
        Brush_SetBlendSrcFactor(brush, GL_ONE);
        Brush_SetBlendDstFactor(brush, GL_ONE);
        Stroke(brush, PointMake(8, 8), PointMake(56, 8));
        return int(view.Pixel(32, 8).a);
    };
    // Spacing 0.8 px under an 8 px stamp: each pixel lies under ten stamps.
    EXPECT_NEAR(alphaOfDenseStroke(32776), 128, 1); // GL_MAX
    EXPECT_EQ(alphaOfDenseStroke(32774), 255);      // GL_FUNC_ADD: the stamps add up
    // Blend equation and colour mask are global GL state. After the strokes they must be back at
    // adding and fully writable, or later draws would blend wrongly or lose channels.
    GLint equation = 0;
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
    EXPECT_EQ(equation, GL_FUNC_ADD);
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
}

TEST_F(BrushStampingGL, SeededJitterRedrawsTheSamePixelsAfterSetState)
{
    GLTestView view(96, 32);
    Project(view);
    const float color[4] = {0.2f, 0.4f, 0.8f, 0.7f};
    Brush* brush = MakeDrawingBrush("coloredPremultipliedAlphaOnlyShader", 6, 0.8f, color);
    ASSERT_NE(brush, nullptr);
    Brush_SetPositionJitter(brush, 1.5f);
    Brush_SetSizeJitter(brush, 0.6f);
    Brush_SetOpacityJitter(brush, 0.5f);
    Brush_SetColorHueJitter(brush, 0.3f);
    Brush_SetJittersFlow(brush, 3);
    brush->seed = 20261221;
    // The state is taken before the first stroke because every jittered stroke moves the seed on.
    void* saved = Array_First(Renderer_GetState(&brush->renderer));

    auto draw = [&]() {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Stroke(brush, PointMake(10, 16), PointMake(86, 16));
        return view.ReadPixels();
    };
    // Nothing resets the seed between these two strokes, so they must differ. Only the third,
    // drawn after the saved state is put back, must equal the first.
    std::vector<uint8_t> first = draw();
    std::vector<uint8_t> later = draw();
    // Renderer_SetState takes an array, so the saved entry is wrapped in a temporary one.
    Array* state = Array_Alloc();
    Array_AddLast(state, saved);
    Renderer_SetState(&brush->renderer, state);
    Array_Free(state);
    std::vector<uint8_t> replay = draw();

    EXPECT_TRUE(first == replay) << "the saved seed drew different pixels";
    EXPECT_FALSE(first == later) << "jitter changed nothing";
    size_t painted = 0;
    // Starting at 3 and stepping by 4 visits the alpha byte of each RGBA pixel. The count rules
    // out blank images that would match trivially.
    for (size_t i = 3; i < first.size(); i += 4)
        painted += first[i] > 0;
    EXPECT_GT(painted, 100u);
}

TEST_F(BrushStampingGL, AStrokeOfOneStampIsDrawnAsTheTapInTheTapColour)
{
    GLTestView view(32, 32);
    Project(view);
    const float blue[4] = {0, 0, 1, 1};
    Brush* brush = MakeDrawingBrush("coloredPremultipliedAlphaOnlyShader", 4, 0.05f, blue);
    ASSERT_NE(brush, nullptr);
    float* tap = Brush_GetTapColor(brush);
    tap[0] = 1, tap[1] = 0, tap[2] = 0, tap[3] = 1;
    Brush_SetTapBrushWidth(brush, 10);
    Renderer_BeginCurve(&brush->renderer);
    // Spacing is 4 x 0.05 = 0.2 px, so this 0.1 px segment places just the stamp at its start.
    // While the curve is open an unforced flush keeps it back, since a second stamp could still
    // make it a stroke.
    Renderer_RenderLine(&brush->renderer, PointMake(16, 16), PointMake(16.1f, 16), 1.0f, nullptr);
    EXPECT_FALSE(Renderer_Flush(&brush->renderer, false, nullptr));
    EXPECT_EQ(view.Pixel(16, 16), (RGBA8{0, 0, 0, 0})); // held back
    Renderer_EndCurve(&brush->renderer);
    Rect dirty = RectNull;
    EXPECT_TRUE(Renderer_Flush(&brush->renderer, false, &dirty));
    // Red instead of the brush's blue shows that the tap was drawn. Its 10 px square spans 11 to
    // 21, so (12, 12) is covered although a 4 px stamp would end at 14, and the dirty area starts
    // at 16 - 5 = 11.
    EXPECT_EQ(view.Pixel(16, 16), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(view.Pixel(12, 12), (RGBA8{255, 0, 0, 255})); // the tap is 10 px wide
    EXPECT_EQ(view.Pixel(9, 16), (RGBA8{0, 0, 0, 0}));
    EXPECT_NEAR(dirty.origin.x, 11, 1e-4);
    EXPECT_NEAR(dirty.size.width, 10, 1e-4);
}

TEST_F(BrushStampingGL, ATapAtAHundredHandlerPositionsPaintsThemAll)
{
    GLTestView view(64, 64);
    Project(view);
    Brush_SetHandler(AnswerPositions);
    // The grid runs from 3 to 57 in steps of 6. With 2 px squares, the ones at 3 and 9 cover 2 to
    // 4 and 8 to 10, which leaves pixel 6 empty.
    for (int j = 0; j < 10; j++)
        for (int i = 0; i < 10; i++)
            Answers().push_back(PointMake(float(3 + 6 * i), float(3 + 6 * j)));
    const float red[4] = {1, 0, 0, 1};
    Brush* brush = MakeDrawingBrush("coloredPremultipliedAlphaOnlyShader", 4, 0.05f, red);
    ASSERT_NE(brush, nullptr);
    for (int i = 0; i < 4; i++)
        Brush_GetTapColor(brush)[i] = red[i];
    Brush_SetTapBrushWidth(brush, 2);
    Renderer_RenderTap(&brush->renderer, PointMake(0, 0), nullptr);
    int painted = 0;
    for (int j = 0; j < 10; j++)
        for (int i = 0; i < 10; i++)
            painted += view.Pixel(3 + 6 * i, 3 + 6 * j) == RGBA8{255, 0, 0, 255};
    // Quads are batched 64 at a time, so 100 positions need a full batch and one of 36; losing
    // either would lower the count.
    EXPECT_EQ(painted, 100);
    EXPECT_EQ(view.Pixel(6, 6), (RGBA8{0, 0, 0, 0})); // between the squares
}

TEST_F(BrushStampingGL, AGrainShapesStrokeCoverageButNotTaps)
{
    GLTestView view(32, 32);
    Project(view);
    const float color[4] = {0, 0, 0, 1};
    Brush* brush = MakeDrawingBrush("texturedPremultipliedAlphaOnlyShader", 16, 10, color);
    ASSERT_NE(brush, nullptr);
    // Stroke and tap share one program, so a difference between them comes from how the grain is
    // applied and not from the shader.
    brush->tapShader = brush->shader;
    // Stripes: even grain columns empty, odd ones full; one grain texel per pixel.
    std::vector<uint8_t> stripes(64);
    for (int i = 0; i < 64; i++)
        stripes[i] = (i % 8) % 2 ? 255 : 0;
    // The stamp spans pixels 8 to 24 and the grain is only 8 texels wide, so it has to repeat.
    textures.push_back(MakeAlphaTexture(8, 8, stripes, GL_REPEAT));
    brush->textureId = textures.back();
    brush->textureScaleU = brush->textureScaleV = 1.0f / 8;
    Brush_SetTextureMode(brush, BrushTextureModeMultiply);
    Brush_SetTextureBlendFactor(brush, 1);
    Brush_SetBlendSrcFactor(brush, GL_ONE);
    Brush_SetBlendDstFactor(brush, GL_ZERO);
    Brush_SetDebug(brush, true);
    Renderer_BeginCurve(&brush->renderer);
    Renderer_RenderLine(&brush->renderer, PointMake(16, 16), PointMake(20, 16), 1.0f, nullptr);
    Renderer_Flush(&brush->renderer, true, nullptr);
    // Pixel x samples the grain at (x + 0.5) / 8, the centre of texel x % 8, so a column is fully
    // on or off. The range stays 2 px inside the stamp's edges.
    for (int x = 10; x < 22; x++)
        EXPECT_EQ(view.Pixel(x, 16).a, x % 2 ? 255 : 0) << "column " << x;

    // Taps draw without the grain (mode factor 0 for taps).
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < 4; i++)
        Brush_GetTapColor(brush)[i] = color[i];
    // Taps have blend factors of their own; the ones set for the stroke above do not cover them.
    Brush_SetTapBlendSrcFactor(brush, GL_ONE);
    Brush_SetTapBlendDstFactor(brush, GL_ZERO);
    Renderer_RenderTap(&brush->renderer, PointMake(16, 16), nullptr);
    for (int x = 10; x < 22; x++)
        EXPECT_EQ(view.Pixel(x, 16).a, 255) << "tap column " << x;
    // The grain texture is in the fixture's list, so the brush lets go of its id and TearDown does
    // the deleting.
    brush->textureId = 0;
}

} // namespace

namespace {

// A brush set up the way a preset sets it: the procedural dab by name and
// the program by name, both owned by the brush and released with it.
TEST_F(BrushStampingGL, AProceduralDabStampIsRoundSoftAndSymmetric)
{
    GLTestView view(32, 32);
    Project(view);
    // This brush is not in the fixture's list, so the test frees it itself at the end.
    Brush* brush = Brush_Alloc();
    ASSERT_NE(brush, nullptr);
    Brush_SetBrushWidth(brush, 20);
    Renderer_SetShader(&brush->renderer, "coloredPremultipliedAlphaOnlyShader");
    ASSERT_NE(Renderer_GetShader(&brush->renderer), nullptr);
    Brush_SetBrushName(brush, "brushDab:0.5");
    ASSERT_GT(Array_Length(brush->tipTextures), 0u);
    float* color = Brush_GetColor(brush);
    color[0] = 0, color[1] = 0, color[2] = 0, color[3] = 1;
    Brush_SetBlendSrcFactor(brush, GL_ONE);
    Brush_SetBlendDstFactor(brush, GL_ZERO);
    Brush_SetDebug(brush, true);
    Renderer_BeginCurve(&brush->renderer);
    Renderer_RenderLine(&brush->renderer, PointMake(16, 16), PointMake(20, 16), 1.0f, nullptr);
    Renderer_Flush(&brush->renderer, true, nullptr);

    int centre = view.Pixel(16, 16).a;
    EXPECT_GT(centre, 200);
    // One above the centre lets distance 0 pass; from then on each pixel may not be brighter than
    // the one before it.
    int previous = centre + 1;
    for (int d = 0; d < 12; d++) {
        // The dab is centred on the edge between columns 15 and 16, so 16 + d and 15 - d are
        // equally far from it: at d = 0 both pixel centres lie 0.5 px away.
        int right = view.Pixel(16 + d, 16).a, left = view.Pixel(15 - d, 16).a;
        int down = view.Pixel(16, 16 + d).a;
        EXPECT_NEAR(left, right, 2) << "distance " << d;
        EXPECT_NEAR(down, right, 2) << "distance " << d;
        EXPECT_LE(right, previous) << "distance " << d; // falls off outwards
        previous = right;
    }
    EXPECT_LT(view.Pixel(16 + 11, 16).a, centre / 8); // the soft edge of the 20 px dab
    EXPECT_EQ(view.Pixel(1, 1).a, 0);
    Brush_Free(brush);
}

} // namespace

namespace {

TEST_F(BrushStampingGL, AnAlphaPassTapClearsTheTargetToWhiteUnlessTheLayerIsWet)
{
    const float color[4] = {0, 0, 0, 1};
    for (bool wet : {false, true}) {
        GLTestView view(8, 8);
        Project(view);
        Brush* brush = MakeDrawingBrush("coloredPremultipliedAlphaOnlyShader", 4, 0.05f, color);
        ASSERT_NE(brush, nullptr);
        const float clear[4] = {0, 0, 0, 0};
        Layer* layer = Layer_Create(GL_RGBA, clear, nullptr, 4, 4);
        ASSERT_NE(layer, nullptr);
        Layer_SetWet(layer, wet);
        DrawingRenderer_SetCurrentLayer(layer);
        // The view is bound again after the layer calls so that the flush below acts on it and not
        // on a target left bound by them.
        view.Bind();
        Brush_SetUnit(1);
        EXPECT_EQ(Brush_GetUnit(), 1);
        Renderer_BeginCurve(&brush->renderer);
        // Again a single stamp: spacing is 0.2 px and the segment 0.1 px, so the flush after
        // EndCurve takes the tap path.
        Renderer_RenderLine(&brush->renderer, PointMake(4, 4), PointMake(4.1f, 4), 1.0f, nullptr);
        Renderer_EndCurve(&brush->renderer);
        EXPECT_TRUE(Renderer_Flush(&brush->renderer, false, nullptr));
        // Unit and current layer are global. They are reset before the layer is freed, so no
        // pointer to it remains and the next round starts from unit 0.
        Brush_SetUnit(0);
        DrawingRenderer_SetCurrentLayer(nullptr);
        Layer_Free(layer);
        RGBA8 expected = wet ? RGBA8{0, 0, 0, 0} : RGBA8{255, 255, 255, 255};
        EXPECT_EQ(view.Pixel(0, 0), expected) << (wet ? "wet" : "dry");
        // The tap would be centred here, so finding the same value as in the corner shows that
        // only the clear, or on a wet layer nothing, reached the target.
        EXPECT_EQ(view.Pixel(4, 4), expected) << (wet ? "wet" : "dry") << ": no tap is drawn";
    }
}

} // namespace
