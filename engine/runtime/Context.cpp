/*
 * Edits one process-wide state record and mirrors it into GL. Blend, colour, pointer, texture and
 * switch calls write their part of currentContext and issue the matching GL call at once, while
 * matrix calls change only the record and reach the program at the next draw given a shader. A
 * matrix must be selected with a begin call before it can be edited, and the end call drops the
 * selection. Context_LoadContext replays a saved record through these same calls, which keeps
 * record and GL in step. Uniform uploads go to the program in use, so the shader passed along has
 * to be that program.
 */
#include "runtime/Context.h"

#include "runtime/Log.h"
#include "runtime/Shader.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const char* const kTag = "CONTEXT";

// Being constexpr, it lets currentContext be initialised at compile time, before other static
// initialisers run. The step of 5 visits elements 0, 5, 10 and 15, the diagonal of a 4x4 matrix;
// the other fields start at zero.
constexpr Context DefaultContext()
{
    Context context{};
    for (int i = 0; i < 16; i += 5) {
        context.projection[i] = 1.0f;
        context.modelView[i] = 1.0f;
    }
    context.blendSrc = GL_ONE;
    context.blendDst = GL_ZERO;
    context.blendSrcAlpha = -1;
    context.blendDstAlpha = -1;
    return context;
}

// Points into currentContext at the matrix being edited, or is null between an end call and the
// next begin.
float* currentMatrix = nullptr;

// "base" for unit 0, "base%d" otherwise. Unit numbers are below
// Context_UnitCount, so the buffer always holds the name.
struct UnitName {
    char text[48];
    // Callers build a temporary and pass its text straight to a lookup. The array lives until the
    // end of that statement, so the pointer must not be stored.
    UnitName(const char* base, int unit)
    {
        if (unit == 0)
            std::snprintf(text, sizeof text, "%s", base);
        else
            std::snprintf(text, sizeof text, "%s%d", base, unit);
    }
};

bool IsRecordUnit(int unit, const char* what)
{
    if (unit >= 0 && unit < Context_UnitCount)
        return true;
    Log(0, kTag, "%s unit %d is outside the %d units the context holds; skipped.\n", what, unit, Context_UnitCount);
    return false;
}

// Checks the record's size first and then the GL's own limit. With 16 record units and a GL
// offering 8, units 0 to 7 pass and unit 8 is logged and refused. The query needs a current GL
// context.
bool IsUsableTextureUnit(int unit)
{
    if (!IsRecordUnit(unit, "Texture"))
        return false;
    GLint available = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &available);
    if (unit < available)
        return true;
    Log(0, kTag, "Texture unit %d is beyond the %d units of this GL; skipped.\n", unit, available);
    return false;
}

// Shared guard of the matrix operations: a null answer has already been logged, so callers just
// return.
float* SelectedMatrix(const char* operation)
{
    if (!currentMatrix)
        Log(0, kTag, "%s without a selected matrix; skipped.\n", operation);
    return currentMatrix;
}

void SetIdentity(float* m)
{
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Enables the named 2- or 4-component float attribute at the pointer, or
// disables it for a null pointer.
void PointAttribute(Shader* shader, const char* name, GLint components, const void* pointer, int stride)
{
    // A missing attribute has to be caught here, because glEnableVertexAttribArray reports an
    // error for index -1, whereas the glUniform calls silently ignore location -1.
    GLint index = Shader_AttributeIndex(shader, name);
    if (index < 0)
        return;
    if (pointer) {
        glEnableVertexAttribArray(index);
        // GL keeps the pointer and reads the floats at draw time, so client memory must stay valid
        // until then. The stride is in bytes, and 0 means tightly packed.
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride, pointer);
    } else {
        glDisableVertexAttribArray(index);
    }
}

void UploadMatrices(Shader* shader)
{
    // No transpose is asked for, because the record already holds the columns one after another as
    // GL expects.
    glUniformMatrix4fv(Shader_UniformIndex(shader, "projection"), 1, GL_FALSE, currentContext.projection);
    glUniformMatrix4fv(Shader_UniformIndex(shader, "modelView"), 1, GL_FALSE, currentContext.modelView);
}

}  // namespace

constinit Context currentContext = DefaultContext();
GLint defaultFBO = -1;
bool initalized = false;

// Gives deleters a way to skip GL calls once no context is there to receive them; the log line
// uses the caller's tag to show which object was kept back.
bool Context_MayDeleteGLObject(const char* tag)
{
    if (!initalized)
        Log(0, tag, "Not initialized: prevent from deleting GL object.\n");
    return initalized;
}

void Context_Init(Context* context)
{
    *context = DefaultContext();
}

void Context_SaveContext(Context* context)
{
    *context = currentContext;
}

void Context_LoadContext(const Context* source)
{
    // Copy first: the source may be currentContext itself.
    const Context src = *source;

    // The matrices go through the selection mechanism, so a selection made before this call is
    // lost and none is left afterwards.
    Context_GlBeginProjection();
    Context_GlLoadMatrix(src.projection);
    Context_GlEndProjection();
    Context_GlBeginModelView();
    Context_GlLoadMatrix(src.modelView);
    Context_GlEndModelView();

    // -1 in either alpha factor marks a blend set without separate alpha, so it is replayed with
    // the two-factor call. That call also restores the disabled state for ONE, ZERO.
    if (src.blendSrcAlpha == -1 || src.blendDstAlpha == -1)
        Context_GlBlendFunc(src.blendSrc, src.blendDst);
    else
        Context_GlBlendFuncSeparate(src.blendSrc, src.blendDst, src.blendSrcAlpha, src.blendDstAlpha);

    // The pointers, colours and textures that follow use a null shader as the mark of an unset
    // entry. For those just the mark is copied: the rest of the live entry and the GL state stay
    // as they were.
    if (src.colorPointer.shader)
        Context_GlColorPointer(src.colorPointer.pointer, src.colorPointer.stride, src.colorPointer.shader);
    else
        currentContext.colorPointer.shader = nullptr;
    if (src.vertexPointer.shader)
        Context_GlVertexPointer(src.vertexPointer.pointer, src.vertexPointer.stride, src.vertexPointer.shader);
    else
        currentContext.vertexPointer.shader = nullptr;

    if (src.configShader) {
        Context_GlConfig(src.compositingMode, src.alphaMode, src.grainModes, src.grainFormats, src.alphaLocked,
                         src.wet, src.configShader);
    } else {
        // Nothing to upload to: take the values over so that the record
        // still says what the next configuration starts from.
        currentContext.configShader = nullptr;
        currentContext.compositingMode = src.compositingMode;
        currentContext.alphaMode = src.alphaMode;
        std::memcpy(currentContext.grainModes, src.grainModes, sizeof src.grainModes);
        std::memcpy(currentContext.grainFormats, src.grainFormats, sizeof src.grainFormats);
        currentContext.alphaLocked = src.alphaLocked;
        currentContext.wet = src.wet;
    }

    for (int unit = 0; unit < Context_UnitCount; unit++) {
        const ContextColorUnit& color = src.colorUnits[unit];
        if (color.shader)
            Context_GlColorUnit(color.rgba, unit, color.shader);
        else
            currentContext.colorUnits[unit].shader = nullptr;

        const ContextTextureUnit& texture = src.textureUnits[unit];
        if (texture.texCoordShader)
            Context_GlTexCoordPointerUnit(texture.texCoordPointer, GL_TEXTURE0 + unit, texture.texCoordStride,
                                          texture.texCoordShader);
        else
            currentContext.textureUnits[unit].texCoordShader = nullptr;
        // Replaying a texture makes its unit the active one, so after the loop the active unit is
        // the last one bound here.
        if (texture.textureShader)
            Context_GlBindTextureUnit(texture.textureId, GL_TEXTURE0 + unit, texture.textureShader);
        else
            currentContext.textureUnits[unit].textureShader = nullptr;
    }
}

void Context_GlBeginProjection()
{
    currentMatrix = currentContext.projection;
}

void Context_GlEndProjection()
{
    currentMatrix = nullptr;
}

void Context_GlBeginModelView()
{
    currentMatrix = currentContext.modelView;
}

void Context_GlEndModelView()
{
    currentMatrix = nullptr;
}

// memmove permits the source to be the selected matrix itself or to overlap it.
void Context_GlLoadMatrix(const float matrix[16])
{
    if (float* m = SelectedMatrix("Context_GlLoadMatrix"))
        std::memmove(m, matrix, 16 * sizeof(float));
}

void Context_GlGetMatrix(float matrix[16])
{
    if (float* m = SelectedMatrix("Context_GlGetMatrix"))
        std::memmove(matrix, m, 16 * sizeof(float));
}

void Context_GlLoadIdentity()
{
    if (float* m = SelectedMatrix("Context_GlLoadIdentity"))
        SetIdentity(m);
}

// Overwrites the selected matrix instead of multiplying into it, so it comes first in a chain of
// operations. Opposite bounds must differ, as their differences are divisors. With left 0 and
// right 200, m[0] is 0.01 and m[12] is -1, so x = 0 maps to -1 and x = 200 to 1.
void Context_GlOrtho(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    float* m = SelectedMatrix("Context_GlOrtho");
    if (!m)
        return;
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = 2.0f / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[10] = -2.0f / (farZ - nearZ);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(farZ + nearZ) / (farZ - nearZ);
    m[15] = 1.0f;
}

void Context_GlTranslate(float x, float y, float z)
{
    float* m = SelectedMatrix("Context_GlTranslate");
    if (!m)
        return;
    // Multiplying by a translation on the right changes only the last column, which gains x, y and
    // z times the first three. The shift is therefore measured in already transformed units: after
    // a scale by 2, translating an identity matrix by x = 5 leaves 10 in m[12].
    for (int row = 0; row < 4; row++)
        m[12 + row] = x * m[row] + y * m[4 + row] + z * m[8 + row] + m[12 + row];
}

void Context_GlScale(float x, float y, float z)
{
    float* m = SelectedMatrix("Context_GlScale");
    if (!m)
        return;
    // Each factor multiplies a whole column. The last column stays, so an earlier translation is
    // not scaled.
    for (int row = 0; row < 4; row++) {
        m[row] *= x;
        m[4 + row] *= y;
        m[8 + row] *= z;
    }
}

// Builds the axis-angle rotation in double precision and multiplies it in on the right. The axis
// must have length 1 for a pure rotation. About (0, 0, 1) by a quarter turn, r[0] becomes (0, 1,
// 0), so the x axis turns onto the y axis.
void Context_GlRotate(float x, float y, float z, float angle)
{
    float* m = SelectedMatrix("Context_GlRotate");
    if (!m)
        return;
    double c = std::cos(static_cast<double>(angle));
    double s = std::sin(static_cast<double>(angle));
    double t = 1.0 - c;
    double ax = x, ay = y, az = z;
    // r[j][i]: row i of column j of the rotation.
    const double r[3][3] = {
        {ax * ax * t + c, ax * ay * t + az * s, ax * az * t - ay * s},
        {ax * ay * t - az * s, ay * ay * t + c, ay * az * t + ax * s},
        {ax * az * t + ay * s, ay * az * t - ax * s, az * az * t + c},
    };
    // Each new column mixes the three old ones, so they are copied before the first is
    // overwritten. The fourth column holds the translation, which a rotation on the right leaves
    // alone.
    float old[12];
    std::memcpy(old, m, sizeof old);
    for (int column = 0; column < 3; column++)
        for (int row = 0; row < 4; row++) {
            double sum = 0.0;
            for (int i = 0; i < 3; i++)
                sum += r[column][i] * old[4 * i + row];
            m[4 * column + row] = static_cast<float>(sum);
        }
}

void Context_GlBlendFunc(GLenum src, GLenum dst)
{
    currentContext.blendSrc = static_cast<int32_t>(src);
    currentContext.blendDst = static_cast<int32_t>(dst);
    currentContext.blendSrcAlpha = -1;
    currentContext.blendDstAlpha = -1;
    // ONE, ZERO keeps the source and drops the destination, which is what drawing without blending
    // gives. The factors in GL go stale here, but both blend functions set them again whenever
    // they enable blending.
    if (src == GL_ONE && dst == GL_ZERO) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(src, dst);
}

void Context_GlBlendFuncSeparate(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha)
{
    currentContext.blendSrc = static_cast<int32_t>(src);
    currentContext.blendDst = static_cast<int32_t>(dst);
    currentContext.blendSrcAlpha = static_cast<int32_t>(srcAlpha);
    currentContext.blendDstAlpha = static_cast<int32_t>(dstAlpha);
    // Unlike Context_GlBlendFunc, ONE, ZERO is no reason to disable blending here, since the alpha
    // factors may still need the destination.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
}

void Context_GlColorUnit(const float rgba[4], int unit, Shader* shader)
{
    if (!IsRecordUnit(unit, "Colour"))
        return;
    ContextColorUnit& entry = currentContext.colorUnits[unit];
    entry.shader = shader;
    // memmove lets a caller pass the entry's own array. The upload then reads the recorded copy,
    // so record and uniform agree.
    std::memmove(entry.rgba, rgba, sizeof entry.rgba);
    glUniform4fv(Shader_UniformIndex(shader, UnitName("color", unit).text), 1, entry.rgba);
}

void Context_GlColor(const float rgba[4], Shader* shader)
{
    Context_GlColorUnit(rgba, 0, shader);
}

void Context_GlColorPointerUnit(const void* pointer, int unit, int stride, Shader* shader)
{
    if (!IsRecordUnit(unit, "Colour pointer"))
        return;
    // The units share one record entry, which holds the pointer set last; the unit number survives
    // only in the attribute name.
    currentContext.colorPointer = ContextPointer{shader, pointer, stride};
    PointAttribute(shader, UnitName("colorPointer", unit).text, 4, pointer, stride);
}

void Context_GlColorPointer(const void* pointer, int stride, Shader* shader)
{
    Context_GlColorPointerUnit(pointer, 0, stride, shader);
}

void Context_GlVertexPointer(const void* pointer, int stride, Shader* shader)
{
    currentContext.vertexPointer = ContextPointer{shader, pointer, stride};
    PointAttribute(shader, "position", 2, pointer, stride);
}

void Context_GlTexCoordPointerUnit(const void* pointer, GLenum textureUnit, int stride, Shader* shader)
{
    // Turns the enumerator into an index: GL_TEXTURE0 + 3 gives 3. A value below GL_TEXTURE0 turns
    // negative and is rejected by the range check.
    int unit = static_cast<int>(textureUnit) - GL_TEXTURE0;
    if (!IsRecordUnit(unit, "Texture coordinate"))
        return;
    ContextTextureUnit& entry = currentContext.textureUnits[unit];
    entry.texCoordShader = shader;
    entry.texCoordPointer = pointer;
    entry.texCoordStride = stride;
    PointAttribute(shader, UnitName("texCoord", unit).text, 2, pointer, stride);
}

void Context_GlTexCoordPointer(const void* pointer, int stride, Shader* shader)
{
    Context_GlTexCoordPointerUnit(pointer, GL_TEXTURE0, stride, shader);
}

void Context_GlBindTextureUnit(GLuint texture, GLenum textureUnit, Shader* shader)
{
    int unit = static_cast<int>(textureUnit) - GL_TEXTURE0;
    if (!IsUsableTextureUnit(unit))
        return;
    ContextTextureUnit& entry = currentContext.textureUnits[unit];
    entry.textureShader = shader;
    entry.textureId = texture;
    // glBindTexture acts on the active unit, so the unit has to be selected first.
    glActiveTexture(textureUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A sampler uniform takes the unit number, neither the enumerator nor the texture name.
    // Without a shader the texture is still bound, but its entry counts as unset when a saved
    // record is replayed.
    if (shader)
        glUniform1i(Shader_UniformIndex(shader, UnitName("inputImageTexture", unit).text), unit);
}

void Context_GlBindTexture(GLuint texture, Shader* shader)
{
    Context_GlBindTextureUnit(texture, GL_TEXTURE0, shader);
}

void Context_GlConfig(int compositingMode, int alphaMode, const int grainModes[3], const int grainFormats[3],
                      int alphaLocked, int wet, Shader* shader)
{
    Context& c = currentContext;
    c.configShader = shader;
    c.compositingMode = compositingMode;
    c.alphaMode = alphaMode;
    // The arrays may be the record's own, hence memmove. The record is filled before the shader
    // test, so a call without a shader still stores the switches for later.
    std::memmove(c.grainModes, grainModes, sizeof c.grainModes);
    std::memmove(c.grainFormats, grainFormats, sizeof c.grainFormats);
    c.alphaLocked = alphaLocked;
    c.wet = wet;
    if (!shader)
        return;
    const GLint modes[3] = {c.grainModes[0], c.grainModes[1], c.grainModes[2]};
    const GLint formats[3] = {c.grainFormats[0], c.grainFormats[1], c.grainFormats[2]};
    glUniform1i(Shader_UniformIndex(shader, "compositingMode"), compositingMode);
    glUniform1i(Shader_UniformIndex(shader, "alphaMode"), alphaMode);
    glUniform3iv(Shader_UniformIndex(shader, "grainModes"), 1, modes);
    glUniform3iv(Shader_UniformIndex(shader, "grainFormats"), 1, formats);
    glUniform1i(Shader_UniformIndex(shader, "alphaLocked"), alphaLocked);
    glUniform1i(Shader_UniformIndex(shader, "wet"), wet);
}

void Context_GlDrawArrays(GLenum mode, GLint first, GLsizei count, Shader* shader)
{
    // Matrix edits never touch GL themselves, so this upload is what makes them visible to the
    // program.
    if (shader)
        UploadMatrices(shader);
    glDrawArrays(mode, first, count);
}

void Context_GlDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices, Shader* shader)
{
    if (shader)
        UploadMatrices(shader);
    glDrawElements(mode, count, type, indices);
}

// Call it while the host's framebuffer is bound. The host may draw into a framebuffer other than
// 0, so the name is asked from GL, and since 0 is a valid name, -1 stands for not recorded.
void InitDefaultFramebuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    defaultFBO = bound;
}

void BindDefaultFramebuffer()
{
    // Before InitDefaultFramebuffer there is no view framebuffer to bind.
    if (defaultFBO < 0) {
        Log(0, kTag, "No default framebuffer recorded yet; nothing bound.\n");
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(defaultFBO));
}

void FlushDefaultFramebuffer()
{
    glFlush();
}

bool GenerateTexture(int width, int height, GLenum format, const void* pixels, int flag, GLuint* texture)
{
    if (!texture)
        return false;
    // The name exists even though the answer is false, so the caller owns it and must delete it.
    // It becomes a texture object when first bound.
    glGenTextures(1, texture);
    return false;
}

// GL ignores the name 0, so an unset texture may be passed. The check with
// Context_MayDeleteGLObject is left to the caller.
void DeleteTexture(GLuint texture)
{
    glDeleteTextures(1, &texture);
}

bool CopyPixels(GLuint texture, void* destination, int flag)
{
    return false;
}

bool DrawPixels(GLuint texture, const void* pixels, int x, int y, int width, int height)
{
    return false;
}
