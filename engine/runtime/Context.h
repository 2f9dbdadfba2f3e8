// Context: the engine's emulated fixed-function GL state.
//
// The engine is written against a small fixed-function style interface
// (matrices edited with ortho, translate, scale and rotate; a blend function;
// a constant colour per colour unit; vertex, colour and texture-coordinate
// pointers; bound textures per texture unit; the painting switches) and runs
// on GL 2 level programs. This module keeps that state in one process-wide
// record, `currentContext`, and turns every operation into the GL calls that
// the shader programs (Shader.h) understand: uniforms and vertex attributes
// with fixed names. Every operation records the new value and issues the GL
// call at once, so GL matches the record as long as all state changes go
// through here.
//
// Names (the contract with every program):
//   uniforms   "projection", "modelView" (4x4 floats, uploaded at each draw),
//              "color" / "color%d" (colour unit), "inputImageTexture" /
//              "inputImageTexture%d" (sampler of texture unit n = n),
//              "compositingMode", "alphaMode", "grainModes" (ivec3),
//              "grainFormats" (ivec3), "alphaLocked", "wet" (ints)
//   attributes "position" (2 floats), "texCoord" / "texCoord%d" (2 floats),
//              "colorPointer" / "colorPointer%d" (4 floats)
// A name the program lacks is skipped.
//
// Units: texture units are named by GL enumerators (GL_TEXTURE0 + n), colour
// units by their number. The record holds Context_UnitCount of each; binding
// a texture unit at or beyond that count or beyond the GL's
// GL_MAX_TEXTURE_IMAGE_UNITS, or addressing a colour unit or coordinate set
// beyond the record, is logged under "CONTEXT" and skipped (record and GL are
// left untouched).
//
// The record borrows everything it points to (shaders, vertex arrays); the
// caller keeps them alive while they are set. Engine thread only, with the
// host's GL context current.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

struct Shader;

enum { Context_UnitCount = 16 };

struct ContextColorUnit {
    Shader* shader;  // null: not set
    float rgba[4];
};

struct ContextPointer {
    Shader* shader;  // null: not set
    const void* pointer;  // float data, borrowed
    int32_t stride;
};

struct ContextTextureUnit {
    Shader* texCoordShader;  // null: coordinates not set
    const void* texCoordPointer;  // float pairs, borrowed
    int32_t texCoordStride;
    Shader* textureShader;  // null: texture not set
    uint32_t textureId;
};

struct Context {
    float projection[16];  // column-major: element k is row k % 4 of column k / 4
    float modelView[16];
    int32_t blendSrc;
    int32_t blendDst;
    int32_t blendSrcAlpha;  // -1: no separate alpha factors
    int32_t blendDstAlpha;
    Shader* configShader;
    int32_t compositingMode;
    int32_t alphaMode;
    int32_t grainModes[3];
    int32_t grainFormats[3];
    int32_t alphaLocked;
    int32_t wet;
    ContextColorUnit colorUnits[Context_UnitCount];
    ContextPointer colorPointer;  // one entry for all colour-pointer units
    ContextPointer vertexPointer;
    ContextTextureUnit textureUnits[Context_UnitCount];
};

// The live record; starts with Context_Init's values.
extern Context currentContext;

// Framebuffer name of the host view's drawable, -1 until InitDefaultFramebuffer.
extern GLint defaultFBO;

// The permission to delete GL objects: set by the surface lifecycle while the
// host's GL context lives. Deleters ask Context_MayDeleteGLObject.
extern bool initalized;

// Answers `initalized`; when clear, logs "Not initialized: prevent from
// deleting GL object.\n" under the tag, and the caller only forgets the object.
bool Context_MayDeleteGLObject(const char* tag);

// Record handling.
void Context_Init(Context* context);  // both matrices identity, blend ONE, ZERO, -1, -1, the rest zero
void Context_SaveContext(Context* context);  // copies currentContext out
// Makes the record current by replaying it; entries not set in it are only
// marked unset. A record without configShader takes over its painting
// switches without uploading them.
void Context_LoadContext(const Context* context);

// Matrices: the operations act on the matrix selected by the last begin; with
// none selected they log and do nothing.
void Context_GlBeginProjection();
void Context_GlEndProjection();
void Context_GlBeginModelView();
void Context_GlEndModelView();
void Context_GlLoadMatrix(const float matrix[16]);
void Context_GlGetMatrix(float matrix[16]);
void Context_GlLoadIdentity();
void Context_GlOrtho(float left, float right, float bottom, float top, float nearZ, float farZ);  // replaces
void Context_GlTranslate(float x, float y, float z);  // M = M * T
void Context_GlScale(float x, float y, float z);  // M = M * S
void Context_GlRotate(float x, float y, float z, float angle);  // M = M * R, radians, axis not normalised

// Blending. BlendFunc with ONE, ZERO disables GL_BLEND; any other pair enables it.
void Context_GlBlendFunc(GLenum src, GLenum dst);
void Context_GlBlendFuncSeparate(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha);  // always enables

// Colours and pointers; the shader (required) must be the program in use.
void Context_GlColorUnit(const float rgba[4], int unit, Shader* shader);
void Context_GlColor(const float rgba[4], Shader* shader);
void Context_GlColorPointerUnit(const void* pointer, int unit, int stride, Shader* shader);  // null disables
void Context_GlColorPointer(const void* pointer, int stride, Shader* shader);
void Context_GlVertexPointer(const void* pointer, int stride, Shader* shader);  // null disables
void Context_GlTexCoordPointerUnit(const void* pointer, GLenum textureUnit, int stride, Shader* shader);
void Context_GlTexCoordPointer(const void* pointer, int stride, Shader* shader);
// Binds the texture on the unit (which stays active) and, with a shader, sets
// its sampler to the unit number. The shader may be null.
void Context_GlBindTextureUnit(GLuint texture, GLenum textureUnit, Shader* shader);
void Context_GlBindTexture(GLuint texture, Shader* shader);

// Painting switches: records them and uploads the six uniforms to the shader.
void Context_GlConfig(int compositingMode, int alphaMode, const int grainModes[3], const int grainFormats[3],
                      int alphaLocked, int wet, Shader* shader);

// Drawing: with a shader, uploads both matrices first; a null shader draws
// without uploading them.
void Context_GlDrawArrays(GLenum mode, GLint first, GLsizei count, Shader* shader);
void Context_GlDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices, Shader* shader);

// GL platform helpers.
void InitDefaultFramebuffer();  // defaultFBO = the framebuffer bound now
void BindDefaultFramebuffer();
void FlushDefaultFramebuffer();
// Stores a fresh texture name and answers false: nothing was uploaded, the
// caller uploads the pixels itself.
bool GenerateTexture(int width, int height, GLenum format, const void* pixels, int flag, GLuint* texture);
void DeleteTexture(GLuint texture);
// No fast pixel transfer on this platform: both answer false and the caller
// reads or uploads the pixels itself.
bool CopyPixels(GLuint texture, void* destination, int flag);
bool DrawPixels(GLuint texture, const void* pixels, int x, int y, int width, int height);
