// Brush: the stamp renderer's record, its parameters and their defaults,
// its accessors, its tip and grain textures and its saved stroke state.
//
// A brush draws a stroke as a row of textured quads (stamps) and a tap as a
// group of quads at one point; the stamping itself and the wet colour
// pick-up work on this record from their own modules. A brush begins with
// its `Renderer` (the operation table is one static table shared by every
// brush), so a `Brush*` is a `Renderer*`.
//
// Tips: a name beginning with "brushDab:" selects the procedural round dab
// (BrushDab.h) registered in the texture cache under its key
// "brushDab:%d:%f" (width, softness); any other name is a list of PNG assets
// joined by ':'. Grain: a named PNG, or the paper's grey image
// (use paper texture).
//
// Ownership: the brush owns its name strings, one texture reference per
// entry of its tip lists (released by name), its grain texture reference,
// its two shader references and its state and dependency lists. It does not
// own the layer it draws into. The getters' strings and lists stay the
// brush's. The content scale factor comes from the drawing renderer's state
// (DrawingRendererState.h); the layer scale and the paper file name from
// BrushEnvironment.h.
//
// A brush is used by the GL thread only, under the engine lock.
#pragma once

#include "brushes/BrushWords.h"
#include "brushes/ObjectSetter.h"
#include "brushes/Renderer.h"
#include "runtime/Geometry.h"

#include <cstdint>
#include <string>

struct Array;
struct Shader;

inline constexpr int32_t BrushColorMapRingSize = 100;

// Jitter keys and progress along the stroke (stamping reads and writes it).
struct BrushJitterState {
    bool first;
    float previousX, nextX;
    float previousY, nextY;
    float previousSize, nextSize;
    float previousColor[3]; // hue, saturation, lightness offsets
    float nextColor[3];
    float travelled;     // distance since the last key
    float keyDistance;   // distance between the current keys
};

// Wet colour mixing: parameters, runtime state and the deposit ring.
struct BrushColorMixing {
    bool hasColorMix;
    bool writeColorMap;
    float mixedColor[4];
    float pickedColor[4];
    float mixColor;
    float mixRateIn;
    float mixRateOut;
    int32_t mixPeriod;
    int32_t mixCounter;
    int32_t mixWriteDelay;
    bool mixWithTransparency;
    float mixStartDistance;
    float mixDistance;
    bool firstPick;
    float mixStampScale;
    float ringSizes[BrushColorMapRingSize];
    float ringColors[BrushColorMapRingSize][4];
    Point ringPoints[BrushColorMapRingSize];
    int32_t ringStart;
    int32_t ringCount;
};

// What SaveState keeps so that provisional stamping leaves no trace.
struct BrushSavedState {
    bool curveBegun;
    Point position;
    float remainder;
    float width, widthStart, widthTarget;
    uint32_t seed;
    float stampCredit;
    float stampsHalfSize;
    float halfSize;
    float currentAlpha;
    BrushJitterState jitter;
    float jittersFlow;
    float jittersFlowVariance;
    float tilt;
    float altitude;
    BrushColorMixing mixing;
};

struct Brush {
    Renderer renderer;

    Point position;
    float halfSize;
    float stampsHalfSize;
    float currentAlpha;
    float color[4];
    float width;
    float widthStart, widthTarget;
    float dabScale;
    float flow;
    float squash;
    float rotation[2]; // cos, sin
    bool oriented;
    float angle;
    float period;
    bool curveBegun, inRender, noStampYet, tapPending;
    int32_t stampsDrawn, batchCount, vertexIndex, colorIndex;
    std::string brushName; // empty: none
    Array* tipTextures;    // GL texture ids
    uint32_t seed;

    std::string textureName; // empty: none
    uint32_t textureId;
    float textureScaleU, textureScaleV;
    float textureOffsetU, textureOffsetV;
    float textureScale;
    int32_t textureMode;
    float textureBlendFactor;
    bool textureHasColor;
    int32_t textureSpace;
    bool textureInverted;
    float textureModeLevelClip;
    float textureModeLevelGamma;
    float textureGamma;
    bool usePaperTexture;
    float textureHeightFactor;
    float textureModeFactor;
    float textureStrokeAlphaModeLevel;
    Point textureAnchor;
    bool anchorSet;
    float textureCurveFlowIntensity;

    int32_t blendFunc;
    int32_t blendSrcFactor;
    int32_t blendDstFactor;
    Shader* shader;
    bool debug;
    bool autoOriented;
    float autoOrientCountdown;
    bool pencilOriented;
    float pencilRotation[2];
    float tiltMinimum;
    float tiltScaleX, tiltScaleY;
    float tiltScatterX, tiltScatterY;
    float tiltFlow;
    BrushJitterState jitter;
    float jittersFlow;
    float jittersFlowVariance;
    float tilt;
    float altitude;
    float sizeJitter, positionJitter, angleJitter, opacityJitter;
    float hueJitter, saturationJitter, lightnessJitter;
    int32_t colorJitterMode;
    float remainder;
    BrushColorMixing mixing;

    Shader* tapShader;
    float tapColor[4];
    float tapWidth;
    float tapDabScale;
    float tapSquash;
    float tapRotation[2];
    std::string tapBrushName;
    Array* tapTipTextures;
    int32_t tapBlendSrcFactor, tapBlendDstFactor;
    float tapSizeJitter, tapPositionJitter, tapAngleJitter, tapOpacityJitter;
    float tapHueJitter, tapSaturationJitter, tapLightnessJitter;
    int32_t tapColorJitterMode;

    float smudgeRate;
    float speedThreshold;
    float stampsPerSecond;
    float stampCredit;
    float stampsWidth;
    float stampsOpacity;
    Array* stateList;
    Array* dependencyList;
    BrushSavedState saved;
};

// Lifecycle. Alloc sets every default and seeds the C library's generator
// with the current time in whole seconds; null when memory runs out. Free
// releases everything the brush owns (null does nothing); it is the brush's
// deallocator, and comparing a deallocator with it tells a Brush.
Brush* Brush_Alloc();
void Brush_Free(void* brush);
// The brush's allocation function, in the shape object tables use.
void* Brush_Create();

// Renderer slots.
void Brush_SetState(const RendererStateArguments* arguments);
Array* Brush_GetState(Renderer* brush);
Array* Brush_GetDependencies(Renderer* brush);
void Brush_SaveState(Renderer* brush);
void Brush_RestoreState(Renderer* brush);

// Shaders by name: a new reference to the named program (null for a name
// the shader table lacks), then the previous one dropped.
void Brush_SetShader(const RendererShaderArguments* arguments);
Shader* Brush_GetShader(Renderer* brush);
void Brush_SetTapShader(Brush* brush, const char* name);
Shader* Brush_GetTapShader(Brush* brush);

// Tips. name is borrowed and may be null (none).
void Brush_SetBrushName(Brush* brush, const char* name);
void Brush_SetTapBrushName(Brush* brush, const char* name);
// Procedural dab selection of a softness at the current width.
void Brush_SetBrushDab(Brush* brush, float softness);
void Brush_SetTapBrushDab(Brush* brush, float softness);
// Remakes procedural tips at the current width (after a width change).
void Brush_GenerateDabIfNeeded(Brush* brush);
void Brush_ReleaseBrushTextures(Brush* brush);
void Brush_ReleaseTapBrushTextures(Brush* brush);
// Registers a new dab image under key (a texture reference for the caller)
// and answers its GL id; 0 when it cannot be made.
uint32_t Brush_GenDab(const char* key, float diameter, float softnessPixels);
// The dab key "brushDab:%d:%f".
std::string Brush_GenDabKey(int32_t diameter, float softness);

// Grain.
void Brush_SetTextureName(Brush* brush, const char* name);
void Brush_SetTextureScale(Brush* brush, float scale);
void Brush_SetUsePaperTexture(Brush* brush, bool flag);
void Brush_UpdatePaperTexture(Brush* brush);

// Names (null when none), owned by the brush.
const char* Brush_GetBrushName(Brush* brush);
const char* Brush_GetTapBrushName(Brush* brush);
const char* Brush_GetTextureName(Brush* brush);
float Brush_GetTextureScale(Brush* brush);
bool Brush_GetUsePaperTexture(Brush* brush);

// The brush's ObjectSetter: "brushWidth", "color.r" ... "color.a",
// "textureBlendFactor"; other keys change nothing.
void Brush_SetValue(const ObjectSetterArguments* arguments);
// The animated width: the next segment eases from the width start to it.
void Brush_SetBrushWidthValue(Brush* brush, float width);

// The grain's alpha-mode level: the stored level while a grain texture is
// loaded, else 0.
float Brush_GetTextureStrokeAlphaModeLevel(Brush* brush);
void Brush_SetTextureStrokeAlphaModeLevel(Brush* brush, float level);

// Colours: the four floats, read and written through the pointer.
float* Brush_GetColor(Brush* brush);
float* Brush_GetTapColor(Brush* brush);
float Brush_GetAlpha(Brush* brush);

// Sizes.
void Brush_SetBrushWidth(Brush* brush, float width); // width, start and target
float Brush_GetBrushWidth(Brush* brush);
float Brush_GetRenderSize(Brush* brush, bool useStampsWidth);
float Brush_GetTapRenderSize(Brush* brush);
void Brush_UpdateWidthAndAlpha(Brush* brush);

// Rotations are angles in radians, stored as cosine and sine.
void Brush_SetRotation(Brush* brush, float angle);
float Brush_GetRotation(Brush* brush);
void Brush_SetPencilRotation(Brush* brush, float angle);
float Brush_GetPencilRotation(Brush* brush);
void Brush_SetTapRotation(Brush* brush, float angle);
float Brush_GetTapRotation(Brush* brush);

bool Brush_HasColorMix(Brush* brush);
bool Brush_IsSmudgeActive(Brush* brush);
bool Brush_IsTapActive(Brush* brush);
float Brush_GetStartDistance(Brush* brush);
bool Brush_IsMixingWithTransparency(Brush* brush);

// Module-wide stroke speed and wet mixing switch.
void Brush_SetSpeed(float speed);
float Brush_GetSpeed();
void Brush_SetColorMixEnabled(bool flag);
bool Brush_IsColorMixEnabled(Brush* brush);

// Plain accessors: Set stores, Get/Is/Has answers.
#define PENOLITH_BRUSH_ACCESSORS(X)                                             \
    X(float, Flow, flow)                                                        \
    X(float, Squash, squash)                                                    \
    X(float, Period, period)                                                    \
    X(float, TiltMinimum, tiltMinimum)                                          \
    X(float, TiltScaleX, tiltScaleX)                                            \
    X(float, TiltScaleY, tiltScaleY)                                            \
    X(float, TiltScatterX, tiltScatterX)                                        \
    X(float, TiltScatterY, tiltScatterY)                                        \
    X(float, TiltFlow, tiltFlow)                                                \
    X(int32_t, BlendFunc, blendFunc)                                            \
    X(int32_t, BlendSrcFactor, blendSrcFactor)                                  \
    X(int32_t, BlendDstFactor, blendDstFactor)                                  \
    X(float, JittersFlow, jittersFlow)                                          \
    X(float, JittersFlowVariance, jittersFlowVariance)                          \
    X(float, SizeJitter, sizeJitter)                                            \
    X(float, PositionJitter, positionJitter)                                    \
    X(float, AngleJitter, angleJitter)                                          \
    X(float, OpacityJitter, opacityJitter)                                      \
    X(float, ColorHueJitter, hueJitter)                                         \
    X(float, ColorSaturationJitter, saturationJitter)                           \
    X(float, ColorLuminosityJitter, lightnessJitter)                            \
    X(int32_t, ColorJitterMode, colorJitterMode)                                \
    X(float, TapBrushWidth, tapWidth)                                           \
    X(float, TapSquash, tapSquash)                                              \
    X(int32_t, TapBlendSrcFactor, tapBlendSrcFactor)                            \
    X(int32_t, TapBlendDstFactor, tapBlendDstFactor)                            \
    X(float, TapSizeJitter, tapSizeJitter)                                      \
    X(float, TapPositionJitter, tapPositionJitter)                              \
    X(float, TapAngleJitter, tapAngleJitter)                                    \
    X(float, TapOpacityJitter, tapOpacityJitter)                                \
    X(float, TapColorHueJitter, tapHueJitter)                                   \
    X(float, TapColorSaturationJitter, tapSaturationJitter)                     \
    X(float, TapColorLuminosityJitter, tapLightnessJitter)                      \
    X(int32_t, TapColorJitterMode, tapColorJitterMode)                          \
    X(float, TextureBlendFactor, textureBlendFactor)                            \
    X(int32_t, TextureMode, textureMode)                                        \
    X(int32_t, TextureBrushSpace, textureSpace)                                 \
    X(float, TextureModeLevelClip, textureModeLevelClip)                        \
    X(float, TextureModeLevelGamma, textureModeLevelGamma)                      \
    X(float, TextureGamma, textureGamma)                                        \
    X(float, TextureCurveFlowIntensity, textureCurveFlowIntensity)              \
    X(float, TextureHeightFactor, textureHeightFactor)                          \
    X(float, TextureModeFactor, textureModeFactor)                              \
    X(float, SpeedThreshold, speedThreshold)                                    \
    X(float, StampsPerSecond, stampsPerSecond)                                  \
    X(float, StampsWidth, stampsWidth)                                          \
    X(float, StampsOpacity, stampsOpacity)                                      \
    X(float, SmudgeRate, smudgeRate)

#define PENOLITH_BRUSH_MIXING_ACCESSORS(X)                                      \
    X(float, MixColor, mixColor)                                                \
    X(float, MixRateIn, mixRateIn)                                              \
    X(float, MixRateOut, mixRateOut)                                            \
    X(int32_t, MixPeriod, mixPeriod)                                            \
    X(int32_t, MixWriteDelay, mixWriteDelay)                                    \
    X(float, MixStampScale, mixStampScale)

#define PENOLITH_BRUSH_FLAGS(X)                                                 \
    X(Oriented, oriented)                                                       \
    X(AutoOriented, autoOriented)                                               \
    X(PencilOriented, pencilOriented)                                           \
    X(Debug, debug)                                                             \
    X(TextureInverted, textureInverted)

#define PENOLITH_DECLARE_ACCESSOR(type, Name, field)                            \
    void Brush_Set##Name(Brush* brush, type value);                             \
    type Brush_Get##Name(Brush* brush);
#define PENOLITH_DECLARE_FLAG(Name, field)                                      \
    void Brush_Set##Name(Brush* brush, bool value);                             \
    bool Brush_Is##Name(Brush* brush);
PENOLITH_BRUSH_ACCESSORS(PENOLITH_DECLARE_ACCESSOR)
PENOLITH_BRUSH_MIXING_ACCESSORS(PENOLITH_DECLARE_ACCESSOR)
PENOLITH_BRUSH_FLAGS(PENOLITH_DECLARE_FLAG)
#undef PENOLITH_DECLARE_ACCESSOR
#undef PENOLITH_DECLARE_FLAG

void Brush_SetMixWithTransparency(Brush* brush, bool flag);
void Brush_SetMixStartDistance(Brush* brush, float distance);
void Brush_SetHasColorMix(Brush* brush, bool flag);
