// The emulated GL context on the headless context: matrices, blend state,
// units, pointers, painting switches and drawing, checked in GL state and
// in pixels read back.
#include "runtime/Context.h"
#include "runtime/Shader.h"
#include "support/EngineGLTest.h"
#include "support/GLTestView.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Column-major matrix times (x, y, 0, 1).
std::array<float, 2> Apply(const float* m, float x, float y)
{
    // For the matrices tested here m[3] and m[7] are 0 and m[15] is 1, so w is 1. The third column
    // is left out because z is 0.
    float w = m[3] * x + m[7] * y + m[15];
    return {(m[0] * x + m[4] * y + m[12]) / w, (m[1] * x + m[5] * y + m[13]) / w};
}

// One row: the matrix left by `build` must take the point (x, y) to (expectedX, expectedY).
struct MatrixCase {
    const char* what;
    std::function<void()> build;  // runs with the model-view selected and set to identity
    float x, y;
    float expectedX, expectedY;
};

// A probe program declaring every name of the context's contract, all used
// so that none is optimised away.
const char kProbeVertex[] = R"(
attribute vec2 position;
attribute vec2 texCoord;
attribute vec2 texCoord1;
attribute vec4 colorPointer;
attribute vec4 colorPointer1;
uniform mat4 projection;
uniform mat4 modelView;
varying vec4 mixed;
void main()
{
    gl_Position = projection * modelView * vec4(position, 0.0, 1.0);
    gl_Position.z = 0.0;
    mixed = vec4(texCoord, texCoord1) + colorPointer + colorPointer1;
}
)";

// The sum serves to keep each uniform active, since GL gives no location for an unused one. The
// colour it yields is not checked by any test.
const char kProbeFragment[] = R"(
uniform vec4 color;
uniform vec4 color1;
uniform vec4 color15;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform sampler2D inputImageTexture3;
uniform sampler2D inputImageTexture8;
uniform int compositingMode;
uniform int alphaMode;
uniform int alphaLocked;
uniform int wet;
uniform ivec3 grainModes;
uniform ivec3 grainFormats;
varying vec4 mixed;
void main()
{
    vec4 sampled = texture2D(inputImageTexture, mixed.xy) + texture2D(inputImageTexture2, mixed.xy) +
                   texture2D(inputImageTexture3, mixed.xy) + texture2D(inputImageTexture8, mixed.xy);
    float switches = float(compositingMode + alphaMode + alphaLocked + wet);
    vec3 grains = vec3(grainModes + grainFormats);
    gl_FragColor = color + color1 + color15 + mixed + sampled + vec4(grains, switches);
}
)";

// Gives each test a freshly linked probe program, already in use, whose uniforms and attributes
// can be read back from GL. What a context call uploads is thus checked in GL itself and not just
// in the context's record.
class ContextGL : public EngineGLTest {
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before GL is used.
        if (HasFatalFailure())
            return;
        // The lengths leave out the terminating zero that sizeof counts.
        probe = Shader_CreateWithCodes(kProbeVertex, sizeof kProbeVertex - 1, kProbeFragment,
                                       sizeof kProbeFragment - 1);
        ASSERT_NE(probe, nullptr);
        // Registered before linking, because attribute bindings take effect when a program is
        // linked.
        for (const char* name : {"position", "texCoord", "texCoord1", "colorPointer", "colorPointer1"})
            Shader_AddAttribute(probe, name);
        ASSERT_TRUE(Shader_Link(probe));
        Shader_Use(probe);
    }
    void TearDown() override
    {
        // The program goes before the base TearDown, mirroring the order of SetUp.
        Shader_Free(probe);
        EngineGLTest::TearDown();
    }

    GLint UniformInt(const char* name)
    {
        // A failed query leaves the variable untouched, so an unknown uniform shows up as -12345
        // and is not mistaken for a real 0.
        GLint value = -12345;
        glGetUniformiv(probe->program, Shader_UniformIndex(probe, name), &value);
        return value;
    }

    GLint AttributeEnabled(const char* name)
    {
        // Neither GL_TRUE nor GL_FALSE, so a failed query fails either expectation.
        GLint enabled = -1;
        glGetVertexAttribiv(Shader_AttributeIndex(probe, name), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        return enabled;
    }

    Shader* probe = nullptr;
};

// Sets up a program of the table drawing into the view the way engine
// drawing passes do: top edge at y = 0, near 1, far 100, model-view
// translated to z = -1, then whatever `place` adds.
void SetDrawingPass(float width, float height, const std::function<void()>& place)
{
    Context_GlBeginProjection();
    // Bottom is the height and top is 0, so y grows downwards from the upper edge.
    Context_GlOrtho(0, width, height, 0, 1, 100);
    Context_GlEndProjection();
    Context_GlBeginModelView();
    Context_GlLoadIdentity();
    // With near 1 and far 100 the visible range of z runs from -1 to -100, so geometry left at z =
    // 0 would be clipped away.
    Context_GlTranslate(0, 0, -1);
    // May be empty, in which case the quad keeps its own coordinates. Its transforms multiply on
    // the right and so act on the vertices before the translation above.
    if (place)
        place();
    Context_GlEndModelView();
}

// Corners in triangle-strip order: (0, 1), (1, 1), (0, 0), (1, 0). Four x, y pairs, tightly
// packed.
const float kUnitQuad[8] = {0, 1, 1, 1, 0, 0, 1, 0};

}  // namespace

// Needs no GL fixture, because the matrix calls are checked through the matrix they leave in the
// context.
TEST(ContextRecord, MatrixTable)
{
    const MatrixCase cases[] = {
        {"ortho maps the top-right corner", [] { Context_GlOrtho(0, 200, 0, 100, -1, 1); }, 200, 100, 1, 1},
        {"ortho maps the origin", [] { Context_GlOrtho(0, 200, 0, 100, -1, 1); }, 0, 0, -1, -1},
        {"ortho with the top edge at y = 0", [] { Context_GlOrtho(0, 10, 20, 0, 1, 100); }, 0, 0, -1, 1},
        {"ortho replaces, it does not multiply",
         [] {
             // If the projection were multiplied onto this scale, the corner would land at (7, 7)
             // instead of (1, 1).
             Context_GlScale(7, 7, 7);
             Context_GlOrtho(0, 200, 0, 100, -1, 1);
         },
         200, 100, 1, 1},
        {"translate then scale multiplies on the right",
         [] {
             // The call made last acts on the point first: 1 is doubled to 2, then moved to 12.
             Context_GlTranslate(10, 0, 0);
             Context_GlScale(2, 2, 1);
         },
         1, 0, 12, 0},
        {"scale then translate",
         [] {
             // The other way round, 1 is moved to 11 and then doubled to 22.
             Context_GlScale(2, 2, 1);
             Context_GlTranslate(10, 0, 0);
         },
         1, 0, 22, 0},
        {"rotate a quarter turn about z", [] { Context_GlRotate(0, 0, 1, std::numbers::pi_v<float> / 2); }, 1, 0, 0, 1},
        {"rotate a half turn about z", [] { Context_GlRotate(0, 0, 1, std::numbers::pi_v<float>); }, 1, 2, -1, -2},
        {"translate then rotate",
         [] {
             // The turn takes (1, 0) to (0, 1), and the shift then gives (5, 1).
             Context_GlTranslate(5, 0, 0);
             Context_GlRotate(0, 0, 1, std::numbers::pi_v<float> / 2);
         },
         1, 0, 5, 1},
    };
    for (const MatrixCase& c : cases) {
        Context_GlBeginModelView();
        // The model-view lives in the shared context, so without this each row would start from
        // the previous row's matrix.
        Context_GlLoadIdentity();
        c.build();
        float m[16];
        // Read while the model-view is still selected.
        Context_GlGetMatrix(m);
        Context_GlEndModelView();
        auto p = Apply(m, c.x, c.y);
        // A tolerance is needed because the float value of pi is rounded, so the cosine of a
        // quarter turn is not exactly 0.
        EXPECT_NEAR(p[0], c.expectedX, 1e-5) << c.what;
        EXPECT_NEAR(p[1], c.expectedY, 1e-5) << c.what;
    }
}

TEST(ContextRecord, OrthoElementsAsGiven)
{
    Context_GlBeginProjection();
    Context_GlOrtho(0, 200, 0, 100, -1, 1);
    Context_GlEndProjection();
    const float* m = currentContext.projection;
    // Column-major, so the translation sits in elements 12 to 14. The x scale is 2 / (200 - 0) and
    // the x shift -(200 + 0) / 200 = -1; for z, near -1 and far 1 give -2 / 2 = -1 and a shift of
    // 0.
    const float expected[16] = {2.0f / 200, 0, 0, 0, 0, 2.0f / 100, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    for (int k = 0; k < 16; k++)
        EXPECT_FLOAT_EQ(m[k], expected[k]) << "element " << k;
}

TEST(ContextRecord, MatrixOperationWithoutSelectionIsLoggedAndIgnored)
{
    // Makes sure no matrix is selected, whatever ran before.
    Context_GlEndModelView();
    Context before = currentContext;
    LogCapture log;
    Context_GlScale(3, 3, 3);
    Context_GlLoadIdentity();
    EXPECT_EQ(std::memcmp(before.projection, currentContext.projection, sizeof before.projection), 0);
    EXPECT_EQ(std::memcmp(before.modelView, currentContext.modelView, sizeof before.modelView), 0);
    // One message for each refused call, the scale and the identity.
    EXPECT_EQ(log.MessagesTagged("CONTEXT").size(), 2u);
}

TEST(ContextRecord, InitWritesTheDefaults)
{
    Context context;
    // Fills the record with a non-default pattern first, so a checked field that Context_Init
    // failed to write would not pass by luck.
    std::memset(&context, 0x5a, sizeof context);
    Context_Init(&context);
    for (int k = 0; k < 16; k++) {
        // Multiples of five, 0, 5, 10 and 15, are the diagonal of a 4 by 4 matrix.
        float identity = k % 5 == 0 ? 1.0f : 0.0f;
        EXPECT_EQ(context.projection[k], identity);
        EXPECT_EQ(context.modelView[k], identity);
    }
    EXPECT_EQ(context.blendSrc, GL_ONE);
    EXPECT_EQ(context.blendDst, GL_ZERO);
    // -1 stands for "no separate alpha factors", since 0 is a valid factor (GL_ZERO).
    EXPECT_EQ(context.blendSrcAlpha, -1);
    EXPECT_EQ(context.blendDstAlpha, -1);
    EXPECT_EQ(context.configShader, nullptr);
    for (const ContextTextureUnit& unit : context.textureUnits) {
        EXPECT_EQ(unit.textureShader, nullptr);
        EXPECT_EQ(unit.textureId, 0u);
    }
}

TEST_F(ContextGL, BlendStateRecordAndEnable)
{
    struct BlendCase {
        GLenum src, dst, srcAlpha, dstAlpha;  // srcAlpha 0: Context_GlBlendFunc
        bool separate;
        bool enabled;
    };
    // One and zero through the plain call switch blending off, but the same factors through the
    // separate call leave it on. The last row repeats the first to show that blending goes off
    // again and the recorded alpha factors return to -1 after a separate call.
    const BlendCase cases[] = {
        {GL_ONE, GL_ZERO, 0, 0, false, false},
        {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 0, 0, false, true},
        {GL_ZERO, GL_ONE, 0, 0, false, true},
        {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO, true, true},
        {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, true, true},
        {GL_ONE, GL_ZERO, 0, 0, false, false},
    };
    for (const BlendCase& c : cases) {
        if (c.separate)
            Context_GlBlendFuncSeparate(c.src, c.dst, c.srcAlpha, c.dstAlpha);
        else
            Context_GlBlendFunc(c.src, c.dst);
        SCOPED_TRACE(testing::Message() << "src 0x" << std::hex << c.src << " dst 0x" << c.dst
                                        << (c.separate ? " separate" : ""));
        EXPECT_EQ(currentContext.blendSrc, int32_t(c.src));
        EXPECT_EQ(currentContext.blendDst, int32_t(c.dst));
        EXPECT_EQ(currentContext.blendSrcAlpha, c.separate ? int32_t(c.srcAlpha) : -1);
        EXPECT_EQ(currentContext.blendDstAlpha, c.separate ? int32_t(c.dstAlpha) : -1);
        EXPECT_EQ(glIsEnabled(GL_BLEND), c.enabled ? GL_TRUE : GL_FALSE);
        // With blending off, GL's own factors have no effect and are not compared.
        if (!c.enabled)
            continue;
        GLint srcRGB = 0, dstRGB = 0, srcA = 0, dstA = 0;
        glGetIntegerv(GL_BLEND_SRC_RGB, &srcRGB);
        glGetIntegerv(GL_BLEND_DST_RGB, &dstRGB);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcA);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &dstA);
        EXPECT_EQ(GLenum(srcRGB), c.src);
        EXPECT_EQ(GLenum(dstRGB), c.dst);
        // The plain call uses its two factors for alpha as well as for colour.
        EXPECT_EQ(GLenum(srcA), c.separate ? c.srcAlpha : c.src);
        EXPECT_EQ(GLenum(dstA), c.separate ? c.dstAlpha : c.dst);
    }
}

// Unit 0 feeds the sampler without a number and unit n feeds "inputImageTexture" followed by n.
// The sampler's value is the unit index, not the texture name.
TEST_F(ContextGL, SamplerUniformPerUnit)
{
    GLuint textures[3];
    glGenTextures(3, textures);
    Context_GlBindTextureUnit(textures[0], GL_TEXTURE0 + 2, probe);
    EXPECT_EQ(UniformInt("inputImageTexture2"), 2);
    Context_GlBindTexture(textures[1], probe);
    EXPECT_EQ(UniformInt("inputImageTexture"), 0);

    // Without a shader the texture is bound but no sampler is set.
    EXPECT_EQ(UniformInt("inputImageTexture3"), 0);
    // A sampler that was never set reads 0, so the value would become 3 if this call uploaded
    // anything.
    Context_GlBindTextureUnit(textures[2], GL_TEXTURE0 + 3, nullptr);
    EXPECT_EQ(UniformInt("inputImageTexture3"), 0);

    // The unit stays active, and each unit holds its texture.
    GLint active = 0, bound = 0;
    // Has to be read before the loop below, which changes the active unit itself.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0 + 3);
    for (auto [unit, texture] : {std::pair{0, textures[1]}, {2, textures[0]}, {3, textures[2]}}) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLuint(bound), texture) << "unit " << unit;
        EXPECT_EQ(currentContext.textureUnits[unit].textureId, texture) << "unit " << unit;
    }
    // The record keeps the shader each unit was bound with, including null for unit 3.
    EXPECT_EQ(currentContext.textureUnits[2].textureShader, probe);
    EXPECT_EQ(currentContext.textureUnits[3].textureShader, nullptr);
    // Leaves unit 0 active for whatever runs next.
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(3, textures);
}

// A layer with superlayer, alpha layer, three grains, a mask and both
// auxiliary layers composites with texture unit 8.
TEST_F(ContextGL, TextureUnitEightIsBoundAndUnitsBeyondTheRecordAreSkipped)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    LogCapture log;
    Context_GlBindTextureUnit(texture, GL_TEXTURE0 + 8, probe);
    // Eight must still count as a valid unit, so nothing may be logged yet; the later count of
    // four then belongs to the refused calls alone.
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(UniformInt("inputImageTexture8"), 8);
    EXPECT_EQ(currentContext.textureUnits[8].textureId, texture);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), texture);

    // Snapshot taken after the valid bind, so any later difference comes from a call that should
    // have been skipped.
    Context before = currentContext;
    // Context_UnitCount is the first index past the end of the record. Together with -1 below,
    // both ends of the range are tried.
    Context_GlBindTextureUnit(texture, GL_TEXTURE0 + Context_UnitCount, probe);
    Context_GlTexCoordPointerUnit(kUnitQuad, GL_TEXTURE0 + Context_UnitCount, 0, probe);
    const float red[4] = {1, 0, 0, 1};
    Context_GlColorUnit(red, Context_UnitCount, probe);
    Context_GlColorUnit(red, -1, probe);
    EXPECT_EQ(std::memcmp(&before, &currentContext, sizeof before), 0) << "the record changed";
    EXPECT_EQ(log.MessagesTagged("CONTEXT").size(), 4u);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0 + 8) << "a skipped unit must not become active";
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(1, &texture);
}

// Unit 0 uploads to "color" and unit 15 to "color15".
TEST_F(ContextGL, ColourUnitsUploadTheirUniform)
{
    // Fractions that a float holds exactly, so the values read back can be compared for equality.
    const float a[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const float b[4] = {1, 0, 0.5f, 0};
    Context_GlColor(a, probe);
    Context_GlColorUnit(b, 15, probe);
    float value[4];
    glGetUniformfv(probe->program, Shader_UniformIndex(probe, "color"), value);
    EXPECT_EQ(std::vector<float>(value, value + 4), std::vector<float>(a, a + 4));
    glGetUniformfv(probe->program, Shader_UniformIndex(probe, "color15"), value);
    EXPECT_EQ(std::vector<float>(value, value + 4), std::vector<float>(b, b + 4));
    EXPECT_EQ(currentContext.colorUnits[15].shader, probe);
    EXPECT_EQ(currentContext.colorUnits[15].rgba[2], 0.5f);
}

TEST_F(ContextGL, PointersEnableAndDisableTheirAttributes)
{
    // The contents do not matter: the pointers are recorded and set, but nothing is drawn from
    // them here.
    const float colors[16] = {};
    // A stride of 8 bytes is one pair of floats, the same layout as tightly packed data.
    Context_GlTexCoordPointerUnit(kUnitQuad, GL_TEXTURE1, 8, probe);
    EXPECT_EQ(AttributeEnabled("texCoord1"), GL_TRUE);
    EXPECT_EQ(currentContext.textureUnits[1].texCoordPointer, kUnitQuad);
    EXPECT_EQ(currentContext.textureUnits[1].texCoordStride, 8);
    // A null pointer disables the attribute, yet the record still takes the shader it was disabled
    // for.
    Context_GlTexCoordPointerUnit(nullptr, GL_TEXTURE1, 0, probe);
    EXPECT_EQ(AttributeEnabled("texCoord1"), GL_FALSE);
    EXPECT_EQ(currentContext.textureUnits[1].texCoordPointer, nullptr);
    EXPECT_EQ(currentContext.textureUnits[1].texCoordShader, probe);

    Context_GlColorPointerUnit(colors, 1, 0, probe);
    EXPECT_EQ(AttributeEnabled("colorPointer1"), GL_TRUE);
    // Setting colour unit 1 must leave the attribute of unit 0 alone.
    EXPECT_EQ(AttributeEnabled("colorPointer"), GL_FALSE);
    EXPECT_EQ(currentContext.colorPointer.pointer, colors);
    GLint size = 0;
    glGetVertexAttribiv(Shader_AttributeIndex(probe, "colorPointer1"), GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    // Colours carry four components for each vertex; the positions below carry two.
    EXPECT_EQ(size, 4);
    Context_GlColorPointerUnit(nullptr, 1, 0, probe);
    EXPECT_EQ(AttributeEnabled("colorPointer1"), GL_FALSE);

    Context_GlVertexPointer(kUnitQuad, 0, probe);
    EXPECT_EQ(AttributeEnabled("position"), GL_TRUE);
    glGetVertexAttribiv(Shader_AttributeIndex(probe, "position"), GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    EXPECT_EQ(size, 2);
    Context_GlVertexPointer(nullptr, 0, probe);
    EXPECT_EQ(AttributeEnabled("position"), GL_FALSE);
}

// The mode and format triples go up as whole vectors, and the same call stores the switches and
// their shader in the record, where Context_LoadContext can find them again.
TEST_F(ContextGL, ConfigRecordsAndUploadsThePaintingSwitches)
{
    const int modes[3] = {1, 3, 5};
    const int formats[3] = {0, 1, 1};
    Context_GlConfig(11, 7, modes, formats, 1, 1, probe);
    EXPECT_EQ(UniformInt("compositingMode"), 11);
    EXPECT_EQ(UniformInt("alphaMode"), 7);
    EXPECT_EQ(UniformInt("alphaLocked"), 1);
    EXPECT_EQ(UniformInt("wet"), 1);
    GLint vector[3] = {};
    glGetUniformiv(probe->program, Shader_UniformIndex(probe, "grainModes"), vector);
    EXPECT_EQ(std::vector<GLint>(vector, vector + 3), (std::vector<GLint>{1, 3, 5}));
    glGetUniformiv(probe->program, Shader_UniformIndex(probe, "grainFormats"), vector);
    EXPECT_EQ(std::vector<GLint>(vector, vector + 3), (std::vector<GLint>{0, 1, 1}));
    EXPECT_EQ(currentContext.configShader, probe);
    EXPECT_EQ(currentContext.compositingMode, 11);
    EXPECT_EQ(currentContext.grainModes[2], 5);
}

TEST_F(ContextGL, DrawWithoutShaderUploadsNoMatrix)
{
    GLTestView view(4, 4);
    SetDrawingPass(4, 4, nullptr);
    Context_GlVertexPointer(kUnitQuad, 0, probe);
    // Drawing with a shader is what uploads the matrices, so the uniform must now equal the
    // recorded projection bit for bit.
    Context_GlDrawArrays(GL_TRIANGLE_STRIP, 0, 4, probe);
    float uploaded[16];
    glGetUniformfv(probe->program, Shader_UniformIndex(probe, "projection"), uploaded);
    EXPECT_EQ(std::memcmp(uploaded, currentContext.projection, sizeof uploaded), 0);

    // Changes the recorded projection only; nothing reaches the program until a draw names it.
    Context_GlBeginProjection();
    Context_GlOrtho(0, 100, 100, 0, 1, 100);
    Context_GlEndProjection();
    Context_GlDrawArrays(GL_TRIANGLE_STRIP, 0, 4, nullptr);
    float after[16];
    glGetUniformfv(probe->program, Shader_UniformIndex(probe, "projection"), after);
    EXPECT_EQ(std::memcmp(after, uploaded, sizeof after), 0);
    // Shows that the recorded projection really differs from the uploaded one. Without that, the
    // unchanged uniform would prove nothing.
    EXPECT_NE(std::memcmp(after, currentContext.projection, sizeof after), 0);
    Context_GlVertexPointer(nullptr, 0, probe);
}

TEST_F(ContextGL, DefaultFramebufferIsTheViewBoundAtInit)
{
    GLTestView view(2, 2);
    // -1 means no default framebuffer is known yet. Binding it in that state is expected to log
    // one message.
    defaultFBO = -1;
    {
        LogCapture log;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        BindDefaultFramebuffer();
        EXPECT_EQ(log.MessagesTagged("CONTEXT").size(), 1u);
    }
    // InitDefaultFramebuffer takes whatever framebuffer is bound at that moment, so the view has
    // to be bound first.
    view.Bind();
    InitDefaultFramebuffer();
    EXPECT_EQ(defaultFBO, GLint(view.Framebuffer()));
    // Unbinds the view, so finding it bound afterwards can only be the work of
    // BindDefaultFramebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    BindDefaultFramebuffer();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), view.Framebuffer());
    // The variable is global and the view ends with this test, so its framebuffer must not stay
    // recorded.
    defaultFBO = -1;
}

TEST_F(ContextGL, PixelTransferHelpersLeaveTheWorkToTheCaller)
{
    GLuint texture = 0;
    // False leaves the pixel work to the caller, but a texture name is still generated.
    EXPECT_FALSE(GenerateTexture(4, 4, GL_RGBA, nullptr, 1, &texture));
    EXPECT_NE(texture, 0u);
    uint8_t pixels[4] = {};
    EXPECT_FALSE(CopyPixels(texture, pixels, 0));
    EXPECT_FALSE(DrawPixels(texture, pixels, 0, 0, 1, 1));
    // A generated name becomes a texture object on its first bind, and glIsTexture answers false
    // before that. The bind is therefore needed for the check before deletion to hold.
    glBindTexture(GL_TEXTURE_2D, texture);
    EXPECT_EQ(glIsTexture(texture), GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
    DeleteTexture(texture);
    EXPECT_EQ(glIsTexture(texture), GL_FALSE);
}

// Saves a record, overwrites the state it covers with other values, then loads it and checks that
// GL and the current context are back at the saved state.
TEST_F(ContextGL, LoadContextReplaysASavedRecord)
{
    GLuint textures[2];
    glGenTextures(2, textures);
    const float green[4] = {0, 1, 0, 1};
    Context_GlBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    Context_GlBindTextureUnit(textures[0], GL_TEXTURE2, probe);
    Context_GlColorUnit(green, 1, probe);
    Context_GlBeginModelView();
    // The scale multiplies the current model-view, so the 3 expected at the end relies on its
    // first element being 1 here.
    Context_GlScale(3, 3, 1);
    Context_GlEndModelView();
    Context saved;
    Context_SaveContext(&saved);

    // From here on each setting gets a value different from the saved one, so a setting that the
    // load skipped would show.
    Context_GlBlendFunc(GL_ONE, GL_ZERO);
    Context_GlBindTextureUnit(textures[1], GL_TEXTURE2, probe);
    const float red[4] = {1, 0, 0, 1};
    Context_GlColorUnit(red, 1, probe);
    Context_GlBeginModelView();
    Context_GlLoadIdentity();
    Context_GlEndModelView();

    Context_LoadContext(&saved);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
    GLint dstAlpha = 0;
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    EXPECT_EQ(dstAlpha, GL_ONE);
    // Selects the unit explicitly, because the binding query answers for the active unit.
    glActiveTexture(GL_TEXTURE2);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), textures[0]);
    float value[4];
    glGetUniformfv(probe->program, Shader_UniformIndex(probe, "color1"), value);
    // Green is 1 and red 0 again; the red set after saving would give the reverse.
    EXPECT_EQ(value[1], 1.0f);
    EXPECT_EQ(value[0], 0.0f);
    EXPECT_EQ(currentContext.modelView[0], 3.0f);

    // A record fresh from Context_Init has no configuration shader: its
    // switches are taken over without an upload, and its units are unset.
    Context fresh;
    Context_Init(&fresh);
    // Any value other than the default would do: it shows that the switch is taken over even
    // though there is no shader to upload it to.
    fresh.compositingMode = 4;
    Context_LoadContext(&fresh);
    EXPECT_EQ(currentContext.compositingMode, 4);
    EXPECT_EQ(currentContext.configShader, nullptr);
    EXPECT_EQ(currentContext.textureUnits[2].textureShader, nullptr);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    glActiveTexture(GL_TEXTURE2);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), textures[0]) << "an unset unit's GL state is left alone";
    glActiveTexture(GL_TEXTURE0);
    // Comes last, since the check above still needs the first texture bound to unit 2.
    glDeleteTextures(2, textures);
}

// The whole chain: the pass's projection and model-view place a unit quad
// translated and scaled in layer points (top-left origin), drawn with the
// colour program, and only the covered pixels change, exactly.
TEST_F(ContextGL, TranslatedAndScaledQuadCoversExactlyItsPixels)
{
    Shader* color = Shader_Create("colorShader");
    ASSERT_NE(color, nullptr);
    GLTestView view(8, 8);
    Shader_Use(color);
    SetDrawingPass(8, 8, [] {
        // The scale acts first: the corner (1, 1) becomes (2, 3) and then moves to (4, 6), while
        // (0, 0) moves to (2, 3). The quad covers columns 2 and 3 and rows 3 to 5.
        Context_GlTranslate(2, 3, 0);
        Context_GlScale(2, 3, 1);
    });
    // Whole 255ths, so an 8-bit target stores exactly 51, 102 and 204.
    const float paint[4] = {51 / 255.0f, 102 / 255.0f, 204 / 255.0f, 1};
    // One and zero replace the destination, so the pixels read back are the paint itself with
    // nothing mixed in.
    Context_GlBlendFunc(GL_ONE, GL_ZERO);
    Context_GlColor(paint, color);
    Context_GlVertexPointer(kUnitQuad, 0, color);
    Context_GlDrawArrays(GL_TRIANGLE_STRIP, 0, 4, color);
    Context_GlVertexPointer(nullptr, 0, color);

    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            // The upper bounds are exclusive: the quad ends at x = 4 and y = 6, so pixels 4 and 6
            // have their centres outside.
            bool inside = x >= 2 && x < 4 && y >= 3 && y < 6;
            RGBA8 expected = inside ? RGBA8{51, 102, 204, 255} : RGBA8{0, 0, 0, 0};
            EXPECT_EQ(view.Pixel(x, y), expected) << "at " << x << ", " << y;
        }
    Shader_Free(color);
}

TEST_F(ContextGL, RotatedQuadLandsWhereTheRotationSays)
{
    Shader* color = Shader_Create("colorShader");
    ASSERT_NE(color, nullptr);
    GLTestView view(8, 8);
    Shader_Use(color);
    // A quarter turn about z around the pixel corner (4, 4) turns the quad
    // (4..6, 4..5) into (3..4, 4..6): +x goes to +y (downwards here).
    SetDrawingPass(8, 8, [] {
        // Read from the last call up: the scale makes the quad 2 wide and 1 high, the turn takes
        // (2, 0) to (0, 2) and (0, 1) to (-1, 0), and the shift by (4, 4) puts it at x 3 to 4 and
        // y 4 to 6.
        Context_GlTranslate(4, 4, 0);
        Context_GlRotate(0, 0, 1, std::numbers::pi_v<float> / 2);
        Context_GlScale(2, 1, 1);
    });
    const float white[4] = {1, 1, 1, 1};
    Context_GlBlendFunc(GL_ONE, GL_ZERO);
    Context_GlColor(white, color);
    Context_GlVertexPointer(kUnitQuad, 0, color);
    Context_GlDrawArrays(GL_TRIANGLE_STRIP, 0, 4, color);
    Context_GlVertexPointer(nullptr, 0, color);

    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            bool inside = x == 3 && y >= 4 && y < 6;
            // Alpha alone tells covered from untouched, as the paint is opaque and the background
            // is expected to be 0.
            EXPECT_EQ(view.Pixel(x, y).a, inside ? 255 : 0) << "at " << x << ", " << y;
        }
    Shader_Free(color);
}
