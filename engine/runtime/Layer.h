// Layer: the engine's paint surface.
//
// A layer is one GL texture with a framebuffer attached, plus everything that
// compositing it onto another layer or the screen needs: the layer below it
// (its superlayer), a compositing mode, an optional alpha layer with an alpha
// mode, an optional auxiliary layer, an optional mask layer, up to three
// grain textures, a background colour or tiled background image, a tint, an
// opacity, GL blend factors and flags. Document layers, the paper, the render
// layer of the live stroke, work layers, stickers and masks are all layers.
//
// Layer.cpp holds the record, its creation, links and settings; LayerRender.cpp
// draws into layers and composites them (one quad, one program chosen from
// the links and modes, every input on a texture unit of its own).
//
// Ownership: a layer owns its surface texture (registered in the texture cache
// as "texture#%u"), its framebuffer, one reference to its compositing program,
// its background and grain image references, its animation record and, when
// `maskOwned` is set, its mask layer. Superlayer, alpha layer and auxiliary
// layer are borrowed: their owners keep them alive while they are linked.
// A layer made from an image file holds a copy of the image, never the shared
// cached texture, so drawing into it leaves the asset untouched.
//
// Background and grain tiles and auxiliary layers are placed with the
// engine's `contentScaleFactor` (renderer/DrawingRendererState.h); grain
// names ending in "xml" are image descriptors (brushes/ImageXMLParserDelegate.h).
//
// Engine thread only, under the engine lock, with the GL context current.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "runtime/Geometry.h"

struct Shader;
struct Layer;

// Compositing modes that have preset words or special meaning; the other
// numbers (7 to 23) are stored and handed to the programs unchanged.
enum {
    CompositingMode_Normal = 0,
    CompositingMode_Multiply = 1,
    CompositingMode_Screen = 2,
    CompositingMode_Lighten = 3,
    CompositingMode_Darken = 4,
    CompositingMode_Auto = 5,  // painted as Multiply
    CompositingMode_None = 26,  // no auxiliary layer, in a program key
};

// Pixel format of new layers (GL_RGBA).
extern const GLenum Layer_DefaultLayerFormat;

// An animation another module allocates (malloc) and the layer owns while it
// plays. The layer relies on these leading fields only; the creator may put
// its own after them.
struct LayerAnimation {
    int32_t limit;  // step count
    int32_t elapsed;
    float values[2];  // the animation's own
    Shader* shader;  // replaces the layer's program while attached; the creator's
    // Sets the animation's uniforms through the context from colour unit 1 on;
    // answers how many colour units it used.
    int (*apply)(LayerAnimation* animation, Layer* layer);
};

struct GrainSlot {
    char* fileName;  // owned; the image's asset name
    GLuint texture;  // repeating; 0 when none
    GLenum format;
    float factor;  // active when texture != 0 and factor > 0
    float gamma;
    float angle;  // radians
    float offset[4];  // origin and tile size in layer pixels
    int32_t mode;  // GrainMode
};

struct Layer {
    Layer* alphaLayer;  // borrowed
    Layer* superlayer;  // borrowed
    int32_t compositingMode;
    int32_t alphaMode;
    float alphaModeLevel;
    float alphaModeWetOpacity;
    bool wet;
    Shader* shader;  // one reference
    float backgroundColor[4];
    float width;
    float height;
    char* backgroundFileName;  // owned
    GLuint backgroundTexture;
    float backgroundRect[4];
    float maskColor[4];  // alpha -1: no mask colour sampled
    char* maskFileName;  // owned
    bool maskEnabled;
    bool maskOwned;
    Layer* maskLayer;  // owned when maskOwned
    GLuint texture;
    GLuint framebuffer;
    GrainSlot grains[3];
    float grainPower;
    GLenum blendSrcFactor;
    GLenum blendDstFactor;
    GLenum format;
    float color[3];  // tint; `opacity` follows it directly
    float opacity;
    float bounds[4];
    float frame[4];
    bool hidden;
    bool empty;
    bool needsEraser;
    bool alphaLocked;
    bool alphaLockedOnRender;
    LayerAnimation* animation;  // owned
    Layer* auxiliaryLayer;  // borrowed
    int32_t auxiliaryLayerBlendMode;
    float auxiliaryLayerOffset[2];  // points
    // Changes with every operation that may write the pixels or hand the
    // texture out for writing (see Layer_GetWriteStamp).
    uint64_t writeStamp;
    // Given at creation and never given again in the process: the host's
    // name for the layer (an address comes back for a later layer).
    uint64_t identifier;
    // A layer standing in for a box of a larger surface (Layer_SetWindow):
    // the box's corner (pixels from the bottom left) and the surface's size;
    // a width of 0 when the layer is its own surface.
    int32_t window[4];
    // The texture keeps half-float channels (Layer_SetFineChannels).
    bool fineChannels;
};

// Enumeration words of presets (exact, case-sensitive; others give 0).
int32_t CompositingModeFromString(const char* text);
int32_t AlphaModeFromString(const char* text);
int32_t GrainModeFromString(const char* text);
int32_t WetFromString(const char* text);

// Creation and release. Both answer null when the record cannot be allocated;
// an incomplete framebuffer is logged and the layer answered all the same.
// Pixels (borrowed, may be null) are rows of the given format.
Layer* Layer_Create(GLenum format, const float backgroundColor[4], const void* pixels, float width, float height);
// A layer holding a copy of the image asset (loaded at the ratio height/width).
// A missing image gives a layer of size 0.
Layer* Layer_CreateWithFileName(const char* assetName, float ratio);
void Layer_Free(Layer* layer);  // null does nothing

void Layer_Use(Layer* layer);  // binds its framebuffer, viewport, back-face culling
// Makes the layer stand in for the box at (x, y) (pixels from the bottom
// left) of a surface of width x height pixels: Layer_Use then sets the
// viewport of the whole surface, shifted so that the box lands on the
// layer's corner, and a draw meant for the surface fills the layer with its
// box. A width of 0 makes the layer its own surface again.
void Layer_SetWindow(Layer* layer, int32_t x, int32_t y, int32_t width, int32_t height);
void Layer_BindTexture(Layer* layer);  // texture on unit 0, no shader
void Layer_SetData(Layer* layer, const void* pixels);  // re-specifies level 0
// Gives the texture half-float channels (fine) or back those of the layer's
// format, keeping its pixels. Many faint dabs piled in one place lose their
// fall-off in 8-bit channels, each rounding its little paint away or to a
// whole step. Where the GL cannot draw into half floats the layer keeps
// its format. Answers whether the layer has fine channels now.
bool Layer_SetFineChannels(Layer* layer, bool fine);
void Layer_UseAlphalayer(Layer* layer);
// A process-wide increasing stamp, renewed whenever the layer's pixels may
// have changed: binding its framebuffer (its own or its alpha layer's),
// binding or handing out its texture or framebuffer name, re-specifying,
// erasing or filling it. A new layer starts with a stamp no other layer had,
// so two reads that answer the same stamp saw the same pixels. Reads renew it
// too (a false change, never a missed one).
uint64_t Layer_GetWriteStamp(Layer* layer);
void Layer_MarkWritten(Layer* layer);

// Links (none takes ownership except the mask).
void Layer_SetSuperlayer(Layer* layer, Layer* superlayer);
void Layer_SetAlphaMode(Layer* layer, int32_t mode, Layer* alphaLayer);
void Layer_SetAlphaLayer(Layer* layer, Layer* alphaLayer);
void Layer_SetAuxiliaryLayer(Layer* layer, Layer* auxiliaryLayer, int32_t blendMode);
void Layer_SetMaskLayer(Layer* layer, Layer* maskLayer, bool owned);  // owned: the layer frees it
void Layer_SetMaskFileName(Layer* layer, const char* assetName);  // copied; null drops
void Layer_SetMaskEnabled(Layer* layer, bool enabled);
void Layer_SetMaskColorAtPixel(Layer* layer, uint32_t x, uint32_t y);
void Layer_SetBackgroundFileName(Layer* layer, const char* assetName);  // copied
void Layer_SetGrainFileName(Layer* layer, int slot, const char* assetName);  // copied
void Layer_SetGrain0FileName(Layer* layer, const char* assetName);
void Layer_SetGrain1FileName(Layer* layer, const char* assetName);
void Layer_SetGrain2FileName(Layer* layer, const char* assetName);

// Animation (takes ownership; frees the previous record).
void Layer_SetAnimation(Layer* layer, LayerAnimation* animation);
void Layer_StartPlayingAnimation(Layer* layer);
void Layer_UpdateAnimation(Layer* layer, int32_t steps);
bool Layer_IsAnimationFinished(Layer* layer);

// Links.
Layer* Layer_GetSuperlayer(Layer* layer);
Layer* Layer_GetAlphalayer(Layer* layer);
GLuint Layer_GetAlphaTextureID(Layer* layer);
Layer* Layer_GetAuxiliaryLayer(Layer* layer);
const float* Layer_GetAuxiliaryLayerOffset(Layer* layer);
void Layer_SetAuxiliaryLayerOffset(Layer* layer, Point offset);
Layer* Layer_GetMaskLayer(Layer* layer);
const char* Layer_GetMaskFileName(Layer* layer);
const float* Layer_GetMaskColor(Layer* layer);
bool Layer_IsMaskEnabled(Layer* layer);

// Modes.
void Layer_SetCompositingMode(Layer* layer, int32_t mode);
int32_t Layer_GetCompositingMode(Layer* layer);
int32_t Layer_AlphaMode(Layer* layer);
float Layer_AlphaModeLevel(Layer* layer);
void Layer_SetAlphaModeLevel(Layer* layer, float level);
float Layer_AlphaModeWetOpacity(Layer* layer);
void Layer_SetAlphaModeWetOpacity(Layer* layer, float opacity);
bool Layer_IsWet(Layer* layer);
void Layer_SetWet(Layer* layer, bool wet);

// Surface.
float Layer_GetWidth(Layer* layer);
float Layer_GetHeight(Layer* layer);
GLenum Layer_GetFormat(Layer* layer);
GLuint Layer_GetTextureID(Layer* layer);
GLuint Layer_GetTextureFrameBuffer(Layer* layer);
// For callers that only read the layer (exports, thumbnails): the same
// names, without renewing the write stamp, so the kept composite stays.
GLuint Layer_PeekTextureID(const Layer* layer);
void Layer_UseForReading(const Layer* layer);
const float* Layer_GetBounds(Layer* layer);
const float* Layer_GetFrame(Layer* layer);
void Layer_SetFrame(Layer* layer, const float frame[4]);

// Look.
const float* Layer_GetColor(Layer* layer);  // tint red, green, blue, then opacity
float Layer_GetOpacity(Layer* layer);
void Layer_SetOpacity(Layer* layer, float opacity);
GLenum Layer_GetBlendSrcFactor(Layer* layer);
void Layer_SetBlendSrcFactor(Layer* layer, GLenum factor);
GLenum Layer_GetBlendDstFactor(Layer* layer);
void Layer_SetBlendDstFactor(Layer* layer, GLenum factor);
const float* Layer_GetBackgroundColor(Layer* layer);
const char* Layer_GetBackgroundFileName(Layer* layer);
GLuint Layer_GetBackgroundName(Layer* layer);
const float* Layer_GetBackgroundOffset(Layer* layer);

// Flags.
bool Layer_IsHidden(Layer* layer);
void Layer_SetHidden(Layer* layer, bool hidden);
bool Layer_IsEmpty(Layer* layer);
void Layer_SetEmpty(Layer* layer, bool empty);
bool Layer_IsAlphaLocked(Layer* layer);
void Layer_SetAlphaLocked(Layer* layer, bool locked);
bool Layer_IsAlphaLockedOnRender(Layer* layer);
void Layer_SetAlphaLockedOnRender(Layer* layer, bool locked);
void Layer_SetNeedsEraser(Layer* layer, bool needsEraser);

// Grains, slot-indexed (0 to 2; another slot is ignored and answers 0) and
// per slot.
const char* Layer_GetGrainFileName(Layer* layer, int slot);
void Layer_SetGrainFactor(Layer* layer, int slot, float factor);
float Layer_GetGrainFactor(Layer* layer, int slot);
void Layer_SetGrainGamma(Layer* layer, int slot, float gamma);
float Layer_GetGrainGamma(Layer* layer, int slot);
void Layer_SetGrainAngle(Layer* layer, int slot, float angle);
float Layer_GetGrainAngle(Layer* layer, int slot);
void Layer_SetGrainOffset(Layer* layer, int slot, const float offset[4]);
const float* Layer_GetGrainOffset(Layer* layer, int slot);
void Layer_SetGrainMode(Layer* layer, int slot, int32_t mode);
int32_t Layer_GetGrainMode(Layer* layer, int slot);
void Layer_SetGrainPower(Layer* layer, float power);
float Layer_GetGrainPower(Layer* layer);
#define LAYER_GRAIN_SLOT_ACCESSORS(n)                                                  \
    const char* Layer_GetGrain##n##FileName(Layer* layer);                             \
    void Layer_SetGrain##n##Factor(Layer* layer, float factor);                        \
    float Layer_GetGrain##n##Factor(Layer* layer);                                     \
    void Layer_SetGrain##n##Gamma(Layer* layer, float gamma);                          \
    float Layer_GetGrain##n##Gamma(Layer* layer);                                      \
    void Layer_SetGrain##n##Angle(Layer* layer, float angle);                          \
    float Layer_GetGrain##n##Angle(Layer* layer);                                      \
    void Layer_SetGrain##n##Offset(Layer* layer, const float offset[4]);               \
    const float* Layer_GetGrain##n##Offset(Layer* layer);                              \
    void Layer_SetGrain##n##Mode(Layer* layer, int32_t mode);                          \
    int32_t Layer_GetGrain##n##Mode(Layer* layer);
LAYER_GRAIN_SLOT_ACCESSORS(0)
LAYER_GRAIN_SLOT_ACCESSORS(1)
LAYER_GRAIN_SLOT_ACCESSORS(2)

// Compositing program choice (LayerRender.cpp).
// Re-selects the layer's program from its links and modes; answers it.
Shader* Layer_SetupShader(Layer* layer);
// A new reference to the layer program `baseName` keyed "%s:%d,%d,%d" by the
// mode (5 becomes 1) and the two auxiliary modes (26: none), with the modes
// as "#define" lines in front of the fragment source.
Shader* Layer_CreateShaderForCompositingMode(const char* baseName, int32_t mode, int32_t auxiliaryMode,
                                             int32_t alphaAuxiliaryMode);
bool Layer_IsGrainNeeded(Layer* layer);
bool Layer_IsAlphaBlended(Layer* layer);

// Drawing (LayerRender.cpp). Rectangles are x, y, width, height.
// Composites the layer onto the framebuffer bound now. Texture units: 0 the
// layer, 1 the superlayer, 2 the alpha layer (when attached), then the three
// grain slots (grain programs), the mask, the auxiliary layer and the alpha
// layer's auxiliary layer; colour units: 0 the tint, 1 the superlayer's tint
// (or an animation's values), then (0, level, 0, wet opacity) or the grain
// factors and inverse gammas, then the mask colour, whose alpha is -2 when
// no mask layer is bound (the programs then find the auxiliary layers one
// unit lower).
void Layer_Render(Layer* layer, bool linear, const float view[4], const float draw[4]);
// The same as if the layer had no alpha layer.
void Layer_RenderColor(Layer* layer, bool linear, const float view[4], const float draw[4]);
// Draws a texture tiled over the rectangle (0: the flat colour) into the layer.
void Layer_RenderTexture(Layer* layer, GLuint texture, const float color[4], const float rect[4]);
void Layer_RenderRotatedTexture(Layer* layer, GLuint texture, const float color[4], int orientation,
                                const float rect[4]);
void Layer_Erase(Layer* layer, bool withAlphaLayer);
void Layer_EraseAll(Layer* layer);
// Recolours the layer's pixels keeping their alpha.
void Layer_FillWithColor(Layer* layer, const float color[4]);
void Layer_EraseWithMaskTexture(Layer* layer, GLuint maskTexture, GLenum sourceFactor, bool flipMask);
// A new layer (the caller's) holding the layer's pixels masked.
Layer* Layer_CreateWithMask(Layer* layer, GLuint maskTexture);
// Mean premultiplied colour of the 3 x 3 block around the pixel (clamped to
// the layer), tinted by the layer's colour.
void Layer_GetColorAtPixel(Layer* layer, float out[4], uint32_t x, uint32_t y);
