// The programs of resources/assets/shaders/ drawn for real: each draws a known
// input into a view and the pixels read back are what its formula says.
#include "runtime/Context.h"
#include "runtime/Shader.h"
#include "support/EngineGLTest.h"
#include "support/GLTestView.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace {

// The quad of an engine drawing pass over a w x h target (top edge y = 0)
// and the coordinates Layer_Render gives texture sets: (0, 0) at the bottom
// left, so a texture's first row lands on the picture's bottom row.
struct Quad {
    // Bottom left, bottom right, top left, top right: the order a triangle strip needs for two
    // triangles that fill the target. The coordinates follow the same order, so the corner (0, h)
    // gets (0, 0).
    float vertices[8];
    float coordinates[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    Quad(float w, float h) : vertices{0, h, w, h, 0, 0, w, 0} {}
};

// Fixture that remembers the shaders made through Use and the textures made through Texture, so a
// test can stop at a failed assertion without releasing them itself. TearDown frees them before
// handing over to the base class.
class ProgramsGL : public EngineGLTest {
protected:
    void TearDown() override
    {
        if (!textures.empty())
            glDeleteTextures(GLsizei(textures.size()), textures.data());
        for (Shader* shader : shaders)
            Shader_Free(shader);
        EngineGLTest::TearDown();
    }

    // Creates a program, records it for TearDown and makes it current. A fatal assertion is not
    // possible in a function that returns a value, so failure is reported here and answered as
    // null, and the tests assert on the result before drawing.
    Shader* Use(const char* name)
    {
        Shader* shader = Shader_Create(name);
        EXPECT_NE(shader, nullptr) << name;
        if (!shader)
            return nullptr;
        shaders.push_back(shader);
        Shader_Use(shader);
        return shader;
    }

    GLuint Texture(int width, int height, GLenum format, const std::vector<uint8_t>& pixels)
    {
        textures.push_back(GLTest_MakeTexture(width, height, format, pixels));
        return textures.back();
    }

    // One pass over the whole view: projection and model-view as the engine
    // sets them, blending off, the quad's coordinates on the given sets.
    void Draw(Shader* shader, const GLTestView& view, std::initializer_list<int> coordinateSets)
    {
        Quad quad(float(view.Width()), float(view.Height()));
        view.Bind();
        Context_GlBeginProjection();
        // Bottom is the height and top is 0, so y grows downwards as in the quad. The depth range
        // starts at 1, and the quad has no depth of its own, which is why the model-view below
        // moves it to -1; left at 0 it would be clipped.
        Context_GlOrtho(0, float(view.Width()), float(view.Height()), 0, 1, 100);
        Context_GlEndProjection();
        Context_GlBeginModelView();
        Context_GlLoadIdentity();
        Context_GlTranslate(0, 0, -1);
        Context_GlEndModelView();
        // One and zero replace the target's content, so the pixels read back are the program's own
        // output and not a mix with an earlier pass.
        Context_GlBlendFunc(GL_ONE, GL_ZERO);
        Context_GlVertexPointer(quad.vertices, 0, shader);
        for (int set : coordinateSets)
            Context_GlTexCoordPointerUnit(quad.coordinates, GL_TEXTURE0 + set, 0, shader);
        Context_GlDrawArrays(GL_TRIANGLE_STRIP, 0, 4, shader);
        // The arrays belong to the local quad, so the pointers are taken back before it goes out
        // of scope.
        Context_GlVertexPointer(nullptr, 0, shader);
        for (int set : coordinateSets)
            Context_GlTexCoordPointerUnit(nullptr, GL_TEXTURE0 + set, 0, shader);
    }

    std::vector<Shader*> shaders;
    std::vector<GLuint> textures;
};

void ExpectNear(RGBA8 actual, RGBA8 expected, int tolerance, const char* what)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

}  // namespace

TEST_F(ProgramsGL, ColorFillsWithTheColourUnit)
{
    GLTestView view(3, 2);
    Shader* color = Use("colorShader");
    ASSERT_NE(color, nullptr);
    // The channels are whole 8-bit steps divided by 255, so they come back as the same bytes and
    // can be compared exactly.
    const float paint[4] = {51 / 255.0f, 102 / 255.0f, 204 / 255.0f, 153 / 255.0f};
    Context_GlColor(paint, color);
    Draw(color, view, {});
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(view.Pixel(x, y), (RGBA8{51, 102, 204, 153}));
}

TEST_F(ProgramsGL, ColorBlendsPremultipliedOverTheView)
{
    // Neither the clear nor the pass below binds the view, so this test counts on it being the
    // current target since its construction.
    GLTestView view(2, 2);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Shader* color = Use("colorShader");
    ASSERT_NE(color, nullptr);
    const float paint[4] = {0.2f, 0, 0, 0.2f};  // 20 % red, premultiplied
    Context_GlColor(paint, color);
    // The pass is spelled out because Draw would set the blend function to replace, and blending
    // is what is being measured.
    Quad quad(2, 2);
    Context_GlBeginProjection();
    Context_GlOrtho(0, 2, 2, 0, 1, 100);
    Context_GlEndProjection();
    Context_GlBeginModelView();
    Context_GlLoadIdentity();
    Context_GlTranslate(0, 0, -1);
    Context_GlEndModelView();
    Context_GlBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Context_GlVertexPointer(quad.vertices, 0, color);
    Context_GlDrawArrays(GL_TRIANGLE_STRIP, 0, 4, color);
    Context_GlVertexPointer(nullptr, 0, color);
    Context_GlBlendFunc(GL_ONE, GL_ZERO);
    // 0.2 + 0 * 0.8 red, 1 * 0.8 blue, 0.2 + 0.8 alpha.
    EXPECT_EQ(view.Pixel(1, 1), (RGBA8{51, 0, 204, 255}));
}

TEST_F(ProgramsGL, BasicTintsTheTextureAndKeepsItsRowOrder)
{
    GLTestView view(2, 2);
    Shader* basic = Use("basicShader");
    ASSERT_NE(basic, nullptr);
    // First row uploaded: red, green; second: blue, white at half alpha.
    GLuint texture = Texture(2, 2, GL_RGBA, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 128, 128, 128, 128});
    Context_GlBindTexture(texture, basic);
    // A white colour multiplies the texels by 1, so this first pass shows the texture alone and
    // where its rows land.
    const float white[4] = {1, 1, 1, 1};
    Context_GlColor(white, basic);
    Draw(basic, view, {0});
    EXPECT_EQ(view.Pixel(0, 1), (RGBA8{255, 0, 0, 255}));  // first row at the bottom
    EXPECT_EQ(view.Pixel(1, 1), (RGBA8{0, 255, 0, 255}));
    EXPECT_EQ(view.Pixel(0, 0), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(view.Pixel(1, 0), (RGBA8{128, 128, 128, 128}));

    const float tint[4] = {0.2f, 0.2f, 0.2f, 0.2f};  // white at 20 %, premultiplied
    Context_GlColor(tint, basic);
    // Texture and program stay bound from the first pass; just the colour differs. Red becomes 255
    // * 0.2 = 51, and so does its alpha, because the tint is premultiplied.
    Draw(basic, view, {0});
    EXPECT_EQ(view.Pixel(0, 1), (RGBA8{51, 0, 0, 51}));
    EXPECT_EQ(view.Pixel(0, 0), (RGBA8{0, 0, 51, 51}));
}

TEST_F(ProgramsGL, PremultipliedAlphaOnlyKeepsCoverageAndReplacesColour)
{
    GLTestView view(4, 1);
    Shader* shader = Use("basicPremultipliedAlphaOnlyShader");
    ASSERT_NE(shader, nullptr);
    // The texels have alphas 0, 51, 102 and 255. Their colours, such as 10, 20, 30, are there to
    // show that they do not reach the result, which is the paint multiplied by the alpha.
    GLuint texture = Texture(4, 1, GL_RGBA, {0, 0, 0, 0, 10, 20, 30, 51, 40, 40, 40, 102, 255, 255, 255, 255});
    Context_GlBindTexture(texture, shader);
    const float paint[4] = {1, 0.6f, 0, 1};  // 153 / 255 green
    Context_GlColor(paint, shader);
    Draw(shader, view, {0});
    EXPECT_EQ(view.Pixel(0, 0), (RGBA8{0, 0, 0, 0}));
    EXPECT_EQ(view.Pixel(1, 0), (RGBA8{51, 31, 0, 51}));  // 153 * 51 / 255 = 30.6
    EXPECT_EQ(view.Pixel(2, 0), (RGBA8{102, 61, 0, 102}));  // 61.2
    EXPECT_EQ(view.Pixel(3, 0), (RGBA8{255, 153, 0, 255}));
}

TEST_F(ProgramsGL, MaskCutsTheSourceByTheMaskAlpha)
{
    GLTestView view(2, 1);
    Shader* mask = Use("maskShader");
    ASSERT_NE(mask, nullptr);
    GLuint source = Texture(2, 1, GL_RGBA, {200, 100, 50, 255, 100, 100, 100, 100});
    // The mask's alphas are 255 and 51, so the left pixel is kept whole and the right one is
    // scaled by 0.2: 100 becomes 20 in each channel, alpha included.
    GLuint cut = Texture(2, 1, GL_RGBA, {0, 0, 0, 255, 0, 0, 0, 51});
    Context_GlBindTextureUnit(source, GL_TEXTURE0, mask);
    Context_GlBindTextureUnit(cut, GL_TEXTURE1, mask);

    // With a texture (colour alpha 1): the texture tinted by the colour, cut.
    const float withTexture[4] = {1, 1, 1, 1};
    Context_GlColor(withTexture, mask);
    Draw(mask, view, {0, 1});
    EXPECT_EQ(view.Pixel(0, 0), (RGBA8{200, 100, 50, 255}));
    EXPECT_EQ(view.Pixel(1, 0), (RGBA8{20, 20, 20, 20}));

    // Without one (colour alpha 0): the colour, opaque, cut.
    const float backgroundOnly[4] = {1, 0.2f, 0, 0};
    Context_GlColor(backgroundOnly, mask);
    Draw(mask, view, {0, 1});
    EXPECT_EQ(view.Pixel(0, 0), (RGBA8{255, 51, 0, 255}));
    EXPECT_EQ(view.Pixel(1, 0), (RGBA8{51, 10, 0, 51}));
}

TEST_F(ProgramsGL, DownscaleAveragesEachFourByFourBlock)
{
    uint32_t seed = TestSeed_Get();
    // The same seed gives the same pixels from rand, so a run can be repeated.
    std::srand(seed);
    const int size = 8;
    std::vector<uint8_t> pixels(size * size * 4);
    for (uint8_t& byte : pixels)
        byte = uint8_t(std::rand() % 256);
    GLuint source = Texture(size, size, GL_RGBA, pixels);

    // Two pixels a side for eight texels a side makes one output pixel stand for a block of four
    // by four.
    GLTestView view(2, 2);
    Shader* downscale = Use("downscaleShader");
    ASSERT_NE(downscale, nullptr);
    Context_GlBindTexture(source, downscale);
    // The colour slot carries the size of one texel in texture coordinates, 1/8 each way, and not
    // a paint.
    const float texel[4] = {1.0f / size, 1.0f / size, 0, 0};
    Context_GlColor(texel, downscale);
    Draw(downscale, view, {0});
    for (int blockY = 0; blockY < 2; blockY++)
        for (int blockX = 0; blockX < 2; blockX++) {
            // Sums per channel, at most 16 * 255 = 4080. For block (0, 1), y = 2 and x = 3, the
            // texel is in row 6, column 3, so its bytes start at (6 * 8 + 3) * 4 = 204.
            int sum[4] = {};
            for (int y = 0; y < 4; y++)
                for (int x = 0; x < 4; x++)
                    for (int c = 0; c < 4; c++)
                        sum[c] += pixels[((blockY * 4 + y) * size + blockX * 4 + x) * 4 + c];
            // Texture row 0 is the picture's bottom row.
            RGBA8 got = view.Pixel(blockX, 1 - blockY);
            // Sixteen 8-bit samples summed in float and rounded once: within 1.
            ExpectNear(got,
                       RGBA8{uint8_t(std::lround(sum[0] / 16.0)), uint8_t(std::lround(sum[1] / 16.0)),
                             uint8_t(std::lround(sum[2] / 16.0)), uint8_t(std::lround(sum[3] / 16.0))},
                       1, "block mean");
        }
}

// Runs one program through several grain settings on two pixels. The left one has partial alpha
// grain and shows the effect of the strength; the right one has full alpha grain and stays
// unchanged in those cases.
TEST_F(ProgramsGL, BasicGrainScalesCoverageAndBlendsColourGrains)
{
    GLTestView view(2, 1);
    Shader* grain = Use("basicGrainShader");
    ASSERT_NE(grain, nullptr);
    GLuint layer = Texture(2, 1, GL_RGBA, {200, 100, 50, 255, 100, 50, 0, 128});
    GLuint alphaGrain = Texture(2, 1, GL_ALPHA, {51, 255});
    GLuint colourGrain = Texture(2, 1, GL_RGBA, {128, 255, 0, 255, 0, 64, 128, 255});
    const float tint[4] = {1, 1, 1, 1};
    const float inverseGammas[4] = {1, 1, 1, 0};
    const int formats[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};

    struct Case {
        const char* what;
        GLuint grainTexture;
        int mode;
        int format;
        float factor;
        RGBA8 left, right;
    };
    // Alpha grain scales all four channels by 1 - factor * (1 - grain). On the left the grain is
    // 51 / 255 = 0.2: full strength gives 200 * 0.2 = 40, half strength gives a scale of 0.6 and
    // so 120. In the multiply case the right pixel's green is 50 * 64 / 255 = 12.5, expected as
    // 13.
    const Case cases[] = {
        {"alpha grain, full strength", alphaGrain, 0, 0, 1.0f, {40, 20, 10, 51}, {100, 50, 0, 128}},
        {"alpha grain, half strength", alphaGrain, 0, 0, 0.5f, {120, 60, 30, 153}, {100, 50, 0, 128}},
        {"no strength", alphaGrain, 0, 0, 0.0f, {200, 100, 50, 255}, {100, 50, 0, 128}},
        // Multiply: un-premultiplied paint times grain colour, paint's alpha kept.
        {"colour grain, multiply", colourGrain, 5, 1, 1.0f, {100, 100, 0, 255}, {0, 13, 0, 128}},
    };
    for (const Case& c : cases) {
        Context_GlBindTextureUnit(layer, GL_TEXTURE0, grain);
        Context_GlBindTextureUnit(c.grainTexture, GL_TEXTURE1, grain);
        // Empty slots 1 and 2 sample unit 0 with strength 0.
        Context_GlBindTextureUnit(layer, GL_TEXTURE2, grain);
        Context_GlBindTextureUnit(layer, GL_TEXTURE3, grain);
        // The first value is the strength of the slot under test; the zeros after it switch off
        // the other two slots.
        const float factors[4] = {c.factor, 0, 0, 0.5f};
        const int modes[3] = {c.mode, 0, 0};
        // The program takes its parameters through three colour units: the tint in 0, the
        // strengths in 1 and the inverse gammas in 2.
        Context_GlColorUnit(tint, 0, grain);
        Context_GlColorUnit(factors, 1, grain);
        Context_GlColorUnit(inverseGammas, 2, grain);
        Context_GlConfig(0, 0, modes, formats[c.format], 0, 0, grain);
        Draw(grain, view, {0, 1, 2, 3});
        // Rounded per operation in 8-bit and float: within 1.
        ExpectNear(view.Pixel(0, 0), c.left, 1, c.what);
        ExpectNear(view.Pixel(1, 0), c.right, 1, c.what);
    }
    // The bindings above went to several units, so unit 0 is made active again for plain texture
    // calls that follow.
    glActiveTexture(GL_TEXTURE0);
}

// The same engine calls on an OpenGL ES 2 host (GLSL ES 1.00 programs, ES 2
// entry points) draw the same pixels.
TEST_F(ProgramsGL, ColorAndBasicDrawTheSamePixelsOnGLES2)
{
    std::string error;
    ASSERT_TRUE(GLTestContext_MakeES2Current(&error)) << error;
    // Declared outside the block because it is read inside, while the ES 2 context is current, and
    // checked after the desktop context is back.
    GLenum glError = GL_NO_ERROR;
    {
        // The block ends the view's life before the context changes, as its GL objects belong to
        // the ES 2 context.
        GLTestView view(2, 2);
        ASSERT_TRUE(view.IsComplete());
        // Made directly and not through Use, because TearDown runs after the switch back to the
        // desktop context, too late for objects of this one. The texture below is made directly
        // for the same reason.
        Shader* color = Shader_Create("colorShader");
        Shader* basic = Shader_Create("basicShader");
        ASSERT_TRUE(color && basic);

        Shader_Use(color);
        const float paint[4] = {51 / 255.0f, 102 / 255.0f, 204 / 255.0f, 1};
        Context_GlColor(paint, color);
        Draw(color, view, {});
        EXPECT_EQ(view.Pixel(1, 0), (RGBA8{51, 102, 204, 255}));

        GLuint texture =
            GLTest_MakeTexture(2, 2, GL_RGBA, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0});
        Shader_Use(basic);
        Context_GlBindTexture(texture, basic);
        const float tint[4] = {0.2f, 0.2f, 0.2f, 0.2f};
        Context_GlColor(tint, basic);
        Draw(basic, view, {0});
        EXPECT_EQ(view.Pixel(0, 1), (RGBA8{51, 0, 0, 51}));
        EXPECT_EQ(view.Pixel(1, 1), (RGBA8{0, 51, 0, 51}));
        EXPECT_EQ(view.Pixel(0, 0), (RGBA8{0, 0, 51, 51}));
        EXPECT_EQ(view.Pixel(1, 0), (RGBA8{0, 0, 0, 0}));

        glDeleteTextures(1, &texture);
        // GL puts off deleting a program that is still current, so it is released before the
        // frees.
        glUseProgram(0);
        Shader_Free(color);
        Shader_Free(basic);
        glError = GLTestContext_DrainErrors();
    }
    ASSERT_TRUE(GLTestContext_MakeCurrent(&error)) << error;
    EXPECT_EQ(glError, GLenum(GL_NO_ERROR));
}
