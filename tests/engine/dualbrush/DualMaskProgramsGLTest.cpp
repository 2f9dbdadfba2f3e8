// The mask programs a dual brush's alpha brush may stamp with: coverage
// written as premultiplied white whatever the brush's colour, and, under a
// grain, that coverage shaped by the grain.
#include "engine/brushes/StampingTestSupport.h"

#include "brushes/Brush.h"
#include "brushes/BrushWords.h"
#include "runtime/Context.h"
#include "runtime/Shader.h"
#include "support/EngineGLTest.h"
#include "support/GLTestView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace stamping_test;

// Builds a square texture with one byte per texel, all set to the same value. A GL_ALPHA texture
// samples as black with that alpha, so a program that took its colour from the tip would not give
// white.
GLuint AlphaTexture(int side, uint8_t value, GLenum wrap)
{
    glActiveTexture(GL_TEXTURE0);
    const std::vector<uint8_t> alpha(static_cast<size_t>(side) * side, value);
    return GLTest_MakeTexture(side, side, GL_ALPHA, alpha, wrap);
}

// Each case runs MakeBrush, sets any grain, then calls StampAt and reads the pixels back. The
// brush borrows the shader and the texture names; the fixture owns them.
class DualMaskProgramsGL : public EngineGLTest {
protected:
    void TearDown() override
    {
        // The brush goes before the shader it points to. A case that ran to its end has already
        // nulled both, so this serves the cases an assertion cut short.
        FreeBrush(brush);
        Shader_Free(shader);
        if (!textures.empty())
            glDeleteTextures(GLsizei(textures.size()), textures.data());
        glActiveTexture(GL_TEXTURE0);
        EngineGLTest::TearDown();
    }

    // A red brush with a square tip of the given coverage, stamping through
    // the program, blending off.
    void MakeBrush(const char* program, uint8_t tipCoverage)
    {
        // The qualifier is needed because this member function hides the helper of the same name.
        brush = stamping_test::MakeBrush(12, 10);
        ASSERT_NE(brush, nullptr);
        shader = Shader_Create(program);
        ASSERT_NE(shader, nullptr) << program;
        brush->shader = shader;
        textures.push_back(AlphaTexture(8, tipCoverage, GL_CLAMP_TO_EDGE));
        // The tip array holds the GL texture name itself cast to a pointer, not an address to
        // follow.
        Array_AddLast(brush->tipTextures, reinterpret_cast<void*>(static_cast<uintptr_t>(textures.back())));
        const float red[4] = {1, 0, 0, 1};
        for (int i = 0; i < 4; ++i)
            Brush_GetColor(brush)[i] = red[i];
        // One and zero make the stamp replace what is below it, so the pixel read back is the
        // program's own output.
        Brush_SetBlendSrcFactor(brush, GL_ONE);
        Brush_SetBlendDstFactor(brush, GL_ZERO);
        Brush_SetDebug(brush, true); // one stamp per position
    }

    void StampAt(const GLTestView& view, Point point)
    {
        view.Bind();
        // Cleared to transparent, so a pixel the stamp missed reads alpha 0.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Context_GlBeginProjection();
        // One unit is one pixel, with y growing downwards from the top.
        Context_GlOrtho(0, float(view.Width()), float(view.Height()), 0, 1, 100);
        Context_GlEndProjection();
        Renderer_BeginCurve(&brush->renderer);
        Renderer_RenderLine(&brush->renderer, point, PointMake(point.x + 1, point.y), 1.0f, nullptr);
        // The flush is forced because a lone stamp may otherwise be held back.
        Renderer_Flush(&brush->renderer, true, nullptr);
        Renderer_EndCurve(&brush->renderer);
    }

    Brush* brush = nullptr;
    Shader* shader = nullptr;
    std::vector<GLuint> textures;
    StampingScope scope;
};

TEST_F(DualMaskProgramsGL, TheMaskStampIsCoverageInWhite)
{
    // Half coverage tells the outputs apart: premultiplied white reads 128 in all four channels,
    // where plain white would keep 255 in its colour and the brush's red would leave green at 0.
    for (uint8_t coverage : {uint8_t(255), uint8_t(128)}) {
        SCOPED_TRACE(int(coverage));
        MakeBrush("dualPremultipliedAlphaOnlyShader", coverage);
        GLTestView view(32, 32);
        StampAt(view, PointMake(16, 16));
        RGBA8 centre = view.Pixel(16, 16);
        EXPECT_NEAR(centre.a, coverage, 1);
        EXPECT_EQ(centre.r, centre.a) << "the brush's red plays no part";
        EXPECT_EQ(centre.g, centre.a);
        EXPECT_EQ(centre.b, centre.a);
        EXPECT_EQ(view.Pixel(1, 1).a, 0);
        FreeBrush(brush);
        // Nulled so that TearDown does not free it again; the textures pile up until then.
        brush = nullptr;
        Shader_Free(shader);
        shader = nullptr;
    }
}

TEST_F(DualMaskProgramsGL, UnderAGrainTheCoverageIsShapedByIt)
{
    struct Case {
        float modeFactor;
        int expected; // a full tip under a grain of half coverage, multiplied
    };
    // At factor 1 the full tip times the grain gives 255 * 128 / 255 = 128; at 0 the grain has no
    // effect and the tip's 255 remains.
    const Case cases[] = {{1.0f, 128}, {0.0f, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modeFactor);
        MakeBrush("dualPremultipliedAlphaShader", 255);
        // Every texel is equal, so the wrap and the scale cannot change the expected value.
        textures.push_back(AlphaTexture(8, 128, GL_REPEAT));
        brush->textureId = textures.back();
        brush->textureScaleU = brush->textureScaleV = 1.0f / 8;
        Brush_SetTextureMode(brush, BrushTextureModeMultiply);
        Brush_SetTextureBlendFactor(brush, 1);
        Brush_SetTextureModeFactor(brush, c.modeFactor);
        GLTestView view(32, 32);
        StampAt(view, PointMake(16, 16));
        RGBA8 centre = view.Pixel(16, 16);
        EXPECT_NEAR(centre.a, c.expected, 2);
        EXPECT_EQ(centre.r, centre.a);
        EXPECT_EQ(centre.b, centre.a);
        // The textures list deletes the grain, so the brush drops the name before it is freed.
        brush->textureId = 0;
        FreeBrush(brush);
        brush = nullptr;
        Shader_Free(shader);
        shader = nullptr;
    }
}

} // namespace
