/*
 * Creates, configures and frees a Brush, and holds the table through which it acts as a renderer.
 * Settings arrive by direct setters, by generated accessors, or by key through Brush_SetValue, the
 * form that value animators use. Widths pass through the setting limits when set, are scaled to
 * layer pixels on request, and are cached as half sizes by Brush_UpdateWidthAndAlpha. Saving and
 * restoring state lets a stretch of stamping be tried and then rolled back. Apart from Brush_Free
 * and Brush_SetValue, the functions taking a brush expect it not to be null.
 */
#include "brushes/Brush.h"

#include "brushes/BrushEnvironment.h"
#include "brushes/BrushSpeed.h"
#include "brushes/BrushStamping.h"
#include "brushes/SettingLimits.h"
#include "runtime/Array.h"
#include "runtime/Shader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace {

// One switch for the whole process, separate from each brush's own hasColorMix flag.
bool colorMixEnabled = true;

// Filled by position, so the nulls must stay nine in number: they cover slots 10 to 18, from
// AlphaMode to CanRelyOnScissor, and put SaveState and RestoreState in slots 19 and 20.
const RendererOperations brushOperations = {
    Brush_BeginCurve,
    Brush_RenderLine,
    Brush_Flush,
    Brush_RenderTap,
    Brush_EndCurve,
    Brush_SetShader,
    Brush_GetShader,
    Brush_SetState,
    Brush_GetState,
    Brush_GetDependencies,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    Brush_SaveState,
    Brush_RestoreState,
};

void SetColor(float* color, float r, float g, float b, float a)
{
    color[0] = r;
    color[1] = g;
    color[2] = b;
    color[3] = a;
}

// Angles are in radians and kept as a cosine and sine pair.
void SetAngle(float* rotation, float angle)
{
    rotation[0] = std::cos(angle);
    rotation[1] = std::sin(angle);
}

// Clamping keeps a cosine that rounding pushed just past 1 from turning into NaN. The sign of the
// sine picks the half turn, so angles come back between -pi and pi: one set as 4.0 reads as about
// -2.28.
float AngleOf(const float* rotation)
{
    float cosine = std::clamp(rotation[0], -1.0f, 1.0f);
    return rotation[1] > 0 ? std::acos(cosine) : -std::acos(cosine);
}

// Runs on a freshly value-initialised Brush, so it lists the settings that need a particular
// start. The tap fields repeat the stroke's starting values but are separate settings from then
// on.
void SetDefaults(Brush* b)
{
    b->renderer.operations = &brushOperations;
    SetColor(b->color, 0, 0, 0, 0.05f);
    // All three widths start equal, so there is no width change to ramp through at first.
    b->width = b->widthStart = b->widthTarget = 16.0f;
    b->dabScale = 1.0f;
    b->flow = 0.05f;
    b->squash = 1.0f;
    SetAngle(b->rotation, 0.0f);
    b->period = 10.0f;
    b->textureScaleU = b->textureScaleV = 1.0f;
    b->textureScale = 1.0f;
    b->textureMode = BrushTextureModeDarken;
    b->textureSpace = BrushTextureSpaceCanvas;
    b->textureModeLevelGamma = 1.0f;
    b->textureGamma = 1.0f;
    b->textureModeFactor = 1.0f;
    b->blendFunc = 32774; // GL_FUNC_ADD
    // Source factor one with one minus source alpha is the usual blend for colours already
    // multiplied by their alpha.
    b->blendSrcFactor = 1; // GL_ONE
    b->blendDstFactor = 771; // GL_ONE_MINUS_SRC_ALPHA
    SetAngle(b->pencilRotation, 0.0f);
    b->colorJitterMode = BrushColorJitterModeTriangle;

    BrushColorMixing& m = b->mixing;
    // This flag alone does not turn mixing on: Brush_HasColorMix also wants a positive mixRateIn,
    // which is not set here.
    m.hasColorMix = true;
    m.writeColorMap = true;
    SetColor(m.mixedColor, 0, 0, 0, 0.05f);
    m.mixPeriod = 5;
    m.mixWriteDelay = 10;
    m.mixStampScale = 0.8f;

    SetColor(b->tapColor, 0, 0, 0, 0.05f);
    b->tapWidth = 16.0f;
    b->tapDabScale = 1.0f;
    b->tapSquash = 1.0f;
    SetAngle(b->tapRotation, 0.0f);
    b->tapBlendSrcFactor = 1;
    b->tapBlendDstFactor = 771;
    b->tapColorJitterMode = BrushColorJitterModeTriangle;
}

// Uses the smaller axis of the layer scale and never goes below half a pixel, so the thinnest
// brush still has a size. A width of 16 at scale (2, 1.5) gives 24, and a width of 0.2 at scale 1
// gives 0.5.
float RenderSize(float width)
{
    Point scale = BrushEnvironment_GetLayerScale();
    return std::max(width * std::min(scale.x, scale.y), 0.5f);
}

} // namespace

Brush* Brush_Alloc()
{
    Brush* brush = new (std::nothrow) Brush{};
    if (!brush)
        return nullptr;
    SetDefaults(brush);
    brush->tipTextures = Array_Alloc();
    brush->tapTipTextures = Array_Alloc();
    // Reseeds the generator of the whole process, not one of this brush's own, so each new brush
    // also restarts the sequence that AlphaBrush draws its offsets and tints from.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return brush;
}

void* Brush_Create()
{
    return Brush_Alloc();
}

void Brush_Free(void* object)
{
    Brush* brush = static_cast<Brush*>(object);
    if (!brush)
        return;
    // The releases work on the brush itself, so they run while its arrays and names still exist.
    // Turning the paper texture off and setting a null texture name serve here as the way to let
    // go of those textures.
    Brush_ReleaseBrushTextures(brush);
    Brush_ReleaseTapBrushTextures(brush);
    Brush_SetUsePaperTexture(brush, false);
    Brush_SetTextureName(brush, nullptr);
    Shader_Free(brush->shader);
    Shader_Free(brush->tapShader);
    Array_Free(brush->tipTextures);
    Array_Free(brush->tapTipTextures);
    Array_Free(brush->stateList);
    Array_Free(brush->dependencyList);
    delete brush;
}

// The state is a single item, the random seed, stored directly in the pointer-sized slot. An empty
// array leaves the current seed alone.
void Brush_SetState(const RendererStateArguments* arguments)
{
    Brush* brush = reinterpret_cast<Brush*>(arguments->renderer);
    if (Array_Length(arguments->state) == 0)
        return;
    brush->seed = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Array_First(arguments->state)));
}

// The brush owns the returned array and refills it on each call, so a caller must read or copy it
// before asking again and must not free it. The 32-bit seed survives the trip through a pointer
// unchanged, and Brush_SetState reads it back.
Array* Brush_GetState(Renderer* renderer)
{
    Brush* brush = reinterpret_cast<Brush*>(renderer);
    if (!brush->stateList)
        brush->stateList = Array_Alloc();
    Array_RemoveAll(brush->stateList);
    Array_AddLast(brush->stateList, reinterpret_cast<void*>(static_cast<uintptr_t>(brush->seed)));
    return brush->stateList;
}

// A plain brush depends on itself alone, so the list is built once and reused; it stays owned by
// the brush.
Array* Brush_GetDependencies(Renderer* renderer)
{
    Brush* brush = reinterpret_cast<Brush*>(renderer);
    if (!brush->dependencyList) {
        brush->dependencyList = Array_Alloc();
        Array_AddLast(brush->dependencyList, brush);
    }
    return brush->dependencyList;
}

// There is room for one saved state, not a stack: a second save before a restore overwrites the
// first. A field that stamping changes has to be added both here and in Brush_RestoreState, or
// provisional stamps will leak into the real stroke.
void Brush_SaveState(Renderer* renderer)
{
    Brush* b = reinterpret_cast<Brush*>(renderer);
    BrushSavedState& s = b->saved;
    s.curveBegun = b->curveBegun;
    s.position = b->position;
    s.remainder = b->remainder;
    s.width = b->width;
    s.widthStart = b->widthStart;
    s.widthTarget = b->widthTarget;
    s.seed = b->seed;
    s.stampCredit = b->stampCredit;
    s.stampsHalfSize = b->stampsHalfSize;
    s.halfSize = b->halfSize;
    s.currentAlpha = b->currentAlpha;
    s.jitter = b->jitter;
    s.jittersFlow = b->jittersFlow;
    s.jittersFlowVariance = b->jittersFlowVariance;
    s.tilt = b->tilt;
    s.altitude = b->altitude;
    // Copied before the flag below is cleared, so the snapshot holds the mixing state as it was.
    s.mixing = b->mixing;
    // Provisional stamping must lay no wet paint.
    b->mixing.writeColorMap = false;
}

void Brush_RestoreState(Renderer* renderer)
{
    Brush* b = reinterpret_cast<Brush*>(renderer);
    const BrushSavedState& s = b->saved;
    b->curveBegun = s.curveBegun;
    b->position = s.position;
    b->remainder = s.remainder;
    b->width = s.width;
    b->widthStart = s.widthStart;
    b->widthTarget = s.widthTarget;
    b->seed = s.seed;
    b->stampCredit = s.stampCredit;
    b->stampsHalfSize = s.stampsHalfSize;
    b->halfSize = s.halfSize;
    b->currentAlpha = s.currentAlpha;
    b->jitter = s.jitter;
    b->jittersFlow = s.jittersFlow;
    b->jittersFlowVariance = s.jittersFlowVariance;
    b->tilt = s.tilt;
    b->altitude = s.altitude;
    b->mixing = s.mixing;
    // Set outright after the copy, so wet paint is written again after a restore whatever value
    // the snapshot carried.
    b->mixing.writeColorMap = true;
}

namespace {

// Takes a reference to the named shader, then drops the previous one (the
// same program may be both).
void ReplaceShader(Shader*& slot, const char* name)
{
    // A null name creates nothing, so the slot ends up empty once the old shader is freed.
    Shader* shader = name ? Shader_Create(name) : nullptr;
    Shader_Free(slot);
    slot = shader;
}

} // namespace

void Brush_SetShader(const RendererShaderArguments* arguments)
{
    ReplaceShader(reinterpret_cast<Brush*>(arguments->renderer)->shader, arguments->name);
}

void Brush_SetTapShader(Brush* brush, const char* name)
{
    ReplaceShader(brush->tapShader, name);
}

Shader* Brush_GetShader(Renderer* renderer)
{
    return reinterpret_cast<Brush*>(renderer)->shader;
}

Shader* Brush_GetTapShader(Brush* brush)
{
    return brush->tapShader;
}

namespace {

// An empty string stands for no name. The pointer belongs to the brush's string, so it lasts only
// until that name changes or the brush is freed.
const char* NameOrNull(const std::string& name)
{
    return name.empty() ? nullptr : name.c_str();
}

} // namespace

const char* Brush_GetBrushName(Brush* brush)
{
    return NameOrNull(brush->brushName);
}

const char* Brush_GetTapBrushName(Brush* brush)
{
    return NameOrNull(brush->tapBrushName);
}

const char* Brush_GetTextureName(Brush* brush)
{
    return NameOrNull(brush->textureName);
}

float Brush_GetTextureScale(Brush* brush)
{
    return brush->textureScale;
}

bool Brush_GetUsePaperTexture(Brush* brush)
{
    return brush->usePaperTexture;
}

// Unknown keys are ignored without a report. Colour components and the blend factor are stored as
// given, while brushWidth goes through its own function because it has to be limited and ramped.
void Brush_SetValue(const ObjectSetterArguments* arguments)
{
    Brush* brush = static_cast<Brush*>(arguments->object);
    const char* key = arguments->key;
    if (!brush || !key)
        return;
    float value = FloatFromPtr(arguments->value);
    if (std::strcmp(key, "brushWidth") == 0)
        Brush_SetBrushWidthValue(brush, value);
    else if (std::strcmp(key, "color.r") == 0)
        brush->color[0] = value;
    else if (std::strcmp(key, "color.g") == 0)
        brush->color[1] = value;
    else if (std::strcmp(key, "color.b") == 0)
        brush->color[2] = value;
    else if (std::strcmp(key, "color.a") == 0)
        brush->color[3] = value;
    else if (std::strcmp(key, "textureBlendFactor") == 0)
        brush->textureBlendFactor = value;
}

// During a curve the old target becomes the new start, so the width moves on without a jump: after
// targets of 16 and 20, setting 30 ramps from 20 to 30. Before a curve begins, just the target
// changes. The current width is left alone in both cases.
void Brush_SetBrushWidthValue(Brush* brush, float width)
{
    if (brush->curveBegun)
        brush->widthStart = brush->widthTarget;
    brush->widthTarget = SettingLimits_BrushWidth(width);
}

float* Brush_GetColor(Brush* brush)
{
    return brush->color;
}

float* Brush_GetTapColor(Brush* brush)
{
    return brush->tapColor;
}

float Brush_GetAlpha(Brush* brush)
{
    return brush->color[3];
}

// Sets current, start and target together, so the new width applies at once, with no ramp. Use
// Brush_SetBrushWidthValue for changes within a stroke.
void Brush_SetBrushWidth(Brush* brush, float width)
{
    brush->width = brush->widthStart = brush->widthTarget = SettingLimits_BrushWidth(width);
}

float Brush_GetBrushWidth(Brush* brush)
{
    return brush->width;
}

// stampsWidth counts only when it is positive; otherwise the stroke's own width is used even if
// the caller asked for the stamps' width.
float Brush_GetRenderSize(Brush* brush, bool useStampsWidth)
{
    float width = useStampsWidth && brush->stampsWidth > 0 ? brush->stampsWidth : brush->width;
    return RenderSize(width);
}

float Brush_GetTapRenderSize(Brush* brush)
{
    return RenderSize(brush->tapWidth);
}

// Refreshes cached values, so it has to run again after a change of width, layer scale or alpha. A
// width of 16 at scale 1 gives a half size of 8, and the half pixel minimum makes 0.25 the
// smallest.
void Brush_UpdateWidthAndAlpha(Brush* brush)
{
    brush->stampsHalfSize = Brush_GetRenderSize(brush, true) / 2.0f;
    brush->halfSize = Brush_GetRenderSize(brush, false) / 2.0f;
    brush->currentAlpha = Brush_GetAlpha(brush);
}

void Brush_SetRotation(Brush* brush, float angle)
{
    SetAngle(brush->rotation, angle);
}

float Brush_GetRotation(Brush* brush)
{
    return AngleOf(brush->rotation);
}

void Brush_SetPencilRotation(Brush* brush, float angle)
{
    SetAngle(brush->pencilRotation, angle);
}

float Brush_GetPencilRotation(Brush* brush)
{
    return AngleOf(brush->pencilRotation);
}

void Brush_SetTapRotation(Brush* brush, float angle)
{
    SetAngle(brush->tapRotation, angle);
}

float Brush_GetTapRotation(Brush* brush)
{
    return AngleOf(brush->tapRotation);
}

// Without a loaded texture the level reads as 0, but the stored level is kept and shows again once
// textureId is set.
float Brush_GetTextureStrokeAlphaModeLevel(Brush* brush)
{
    return brush->textureId != 0 ? brush->textureStrokeAlphaModeLevel : 0.0f;
}

void Brush_SetTextureStrokeAlphaModeLevel(Brush* brush, float level)
{
    brush->textureStrokeAlphaModeLevel = level;
}

// Looks at this brush alone; the process-wide switch has to be asked separately through
// Brush_IsColorMixEnabled.
bool Brush_HasColorMix(Brush* brush)
{
    return brush->mixing.hasColorMix && brush->mixing.mixRateIn > 0;
}

bool Brush_IsSmudgeActive(Brush* brush)
{
    return brush->smudgeRate > 0;
}

// A tap counts as active as soon as it has one tip texture of its own.
bool Brush_IsTapActive(Brush* brush)
{
    return Array_Length(brush->tapTipTextures) > 0;
}

void Brush_SetMixWithTransparency(Brush* brush, bool flag)
{
    brush->mixing.mixWithTransparency = flag;
}

bool Brush_IsMixingWithTransparency(Brush* brush)
{
    return brush->mixing.mixWithTransparency;
}

void Brush_SetMixStartDistance(Brush* brush, float distance)
{
    brush->mixing.mixStartDistance = distance;
}

float Brush_GetStartDistance(Brush* brush)
{
    return brush->mixing.mixStartDistance;
}

void Brush_SetHasColorMix(Brush* brush, bool flag)
{
    brush->mixing.hasColorMix = flag;
}

// The speed is a single shared value, not a field of a brush, so setting it affects all brushes.
void Brush_SetSpeed(float speed)
{
    Brush_Speed = speed;
}

float Brush_GetSpeed()
{
    return Brush_Speed;
}

void Brush_SetColorMixEnabled(bool flag)
{
    colorMixEnabled = flag;
}

// The argument is ignored, so the answer is the same for every brush.
bool Brush_IsColorMixEnabled(Brush*)
{
    return colorMixEnabled;
}

// Generates a setter and getter that store and return the value with no limits. A setting that
// needs clamping or a side effect, as the width does, has to be written by hand instead.
#define PENOLITH_DEFINE_ACCESSOR(type, Name, field)                             \
    void Brush_Set##Name(Brush* brush, type value) { brush->field = value; }    \
    type Brush_Get##Name(Brush* brush) { return brush->field; }
// The same pair for fields inside mixing, which Brush_SaveState and Brush_RestoreState copy as a
// block: a value set between the two is lost on restore.
#define PENOLITH_DEFINE_MIXING_ACCESSOR(type, Name, field)                      \
    void Brush_Set##Name(Brush* brush, type value) { brush->mixing.field = value; } \
    type Brush_Get##Name(Brush* brush) { return brush->mixing.field; }
// Flags differ in the reader's name, which begins with Is instead of Get.
#define PENOLITH_DEFINE_FLAG(Name, field)                                       \
    void Brush_Set##Name(Brush* brush, bool value) { brush->field = value; }    \
    bool Brush_Is##Name(Brush* brush) { return brush->field; }
// Each list macro applies the given definer to its entries, so a new entry in a list gains both
// functions here without further code.
PENOLITH_BRUSH_ACCESSORS(PENOLITH_DEFINE_ACCESSOR)
PENOLITH_BRUSH_MIXING_ACCESSORS(PENOLITH_DEFINE_MIXING_ACCESSOR)
PENOLITH_BRUSH_FLAGS(PENOLITH_DEFINE_FLAG)
