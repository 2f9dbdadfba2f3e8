/*
 * Turns the host's brush sliders into values on the current renderer's objects. For brushes driven
 * by Speeds, the BrushValueSetting lists hold base values next to the Speed that drives each
 * brush; the width and alpha sliders compute the Speed's values from those bases and leave the
 * bases alone, so repeated moves do not add up. Smudge and Pixelator have setters of their own.
 * alphaDynamicSetting decides whether the alpha and opacity sliders reach the Speeds or the render
 * layer. Width changes may also queue an event that renews the brushes' dabs.
 */
#include "renderer/BrushSettings.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "brushes/AlphaBrush.h"
#include "brushes/Animator.h"
#include "brushes/Brush.h"
#include "brushes/DualBrush.h"
#include "brushes/Eraser.h"
#include "brushes/PT1.h"
#include "brushes/Pixelator.h"
#include "brushes/Smudge.h"
#include "brushes/Speed.h"
#include "renderer/BrushValueSetting.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/EngineLock.h"
#include "renderer/PresetLoading.h"
#include "renderer/RenderLayerSetup.h"
#include "renderer/RendererKind.h"
#include "runtime/Array.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"

#include <algorithm>
#include <cmath>

// These keep the sliders as the host last sent them, before they are mapped into the minimum and
// maximum limits.
float currentBrushWidth = 1.0f;
float currentBrushAlpha = 1.0f;
float currentOpacity = 1.0f;
bool filterEnabled = true;
float speedZoomExponent = 0.5f;
bool alphaBrushNeedsRandom = true;

namespace {

float Clamp01(float value)
{
    return std::max(std::min(value, 1.0f), 0.0f);
}

// The cast relies on every Speed in the width and alpha lists driving a Brush.
Brush* SpeedBrush(const BrushValueSetting& entry)
{
    return static_cast<Brush*>(Speed_GetObject(entry.animator));
}

// From and to belong to the animator base, which takes floats packed into pointers; the pressure
// and start values are the Speed's own and are passed as plain floats.
void GiveValues(Speed* speed, float from, float to, float fromPressure, float toPressure, float start)
{
    Animator_SetFromValue(&speed->animator, PtrFromFloat(from));
    Animator_SetToValue(&speed->animator, PtrFromFloat(to));
    Speed_SetFromPressureValue(speed, fromPressure);
    Speed_SetToPressureValue(speed, toPressure);
    Speed_SetStartValue(speed, start);
}


// The entry of `list` at or after `index` whose Speed drives `target`, or
// null. The index comes from the host: outside the list's settings no entry
// is found.
BrushValueSetting* FindFrom(BrushValueSetting* list, int32_t index, const Brush* target)
{
    // A negative index would read before the list. One past the end needs no test, as the loop
    // then does not run.
    if (!target || index < 0)
        return nullptr;
    // The index is where the search starts, not the entry itself: with entries driving A, A and B,
    // index 1 and target B find entry 2.
    for (int32_t i = index; i < BrushValueSetting_Count(list); ++i) {
        if (SpeedBrush(list[i]) == target)
            return &list[i];
    }
    return nullptr;
}

// A preset load or a new surface queued before the notification may have
// freed the brushes it names: only brushes still in use are touched.
bool IsInstalled(const Brush* brush)
{
    // Null has to be refused first, or it would equal the null that RendererKind_CurrentBrush
    // answers when the renderer is no plain brush.
    if (!brush)
        return false;
    // From here on only addresses are compared. The brush is not read, since it may already be
    // freed.
    if (brush == RendererKind_CurrentBrush())
        return true;
    if (DualBrush* dual = RendererKind_CurrentDualBrush()) {
        if (brush == DualBrush_GetAlphaBrush(dual) || brush == DualBrush_GetBrush(dual))
            return true;
    }
    if (brush == Eraser_GetBrush(RendererKind_CurrentEraser()) ||
        brush == AlphaBrush_GetBrush(RendererKind_CurrentAlphaBrush()))
        return true;
    // Last resort for brushes that none of the lookups above names but a width Speed still drives.
    for (int32_t i = 0; brush && i < BrushValueSetting_Count(brushWidthSettings); ++i) {
        if (SpeedBrush(brushWidthSettings[i]) == brush)
            return true;
    }
    return false;
}

void SetBrushAlphaLocked(float alpha)
{
    EngineLockScope locked;
    currentBrushAlpha = alpha;
    if (Smudge* smudge = RendererKind_CurrentSmudge()) {
        Smudge_SetOpacity(smudge, alpha);
        return;
    }
    float target = BrushSettings_TargetAlpha(alpha);
    // The stroke opacity drives one of a dual brush's brushes (setting 2:
    // the alpha brush, 3: the colour brush); the other keeps its alpha.
    Brush* leftAlone = nullptr;
    // Any setting but 2 leaves the alpha brush alone, so the colour brush is the one that is
    // scaled.
    if (DualBrush* dual = RendererKind_CurrentDualBrush())
        leftAlone = alphaDynamicSetting == 2 ? DualBrush_GetBrush(dual) : DualBrush_GetAlphaBrush(dual);
    for (int32_t i = 0; i < BrushValueSetting_Count(brushAlphaSettings); ++i) {
        const BrushValueSetting& entry = brushAlphaSettings[i];
        // Without a dual brush leftAlone is null, so this also skips an entry whose Speed drives
        // nothing before its brush is used below.
        if (SpeedBrush(entry) == leftAlone)
            continue;
        // A zero top value cannot be scaled to the target: the target itself
        // is the value it then takes at every end.
        bool scalable = entry.toValue != 0.0f && std::isfinite(target / entry.toValue);
        // With a top value of 0.8 and a target of 0.4 the scale is 0.5, and a from value of 0.2
        // becomes 0.1. The proportions between the values are kept until one goes over 1 and is
        // clamped. The finite test catches a top value so small that the division overflows.
        float scale = scalable ? target / entry.toValue : 0.0f;
        auto value = [&](float v) { return scalable ? Clamp01(scale * v) : Clamp01(target); };
        float to = value(entry.toValue);
        GiveValues(entry.animator, value(entry.fromValue), to, value(entry.fromPressureValue),
                   value(entry.toPressureValue), value(entry.startValue));
        Brush* brush = SpeedBrush(entry);
        // The stroke and tap colours take the scaled top value as their alpha, in step with the
        // Speed's upper end.
        Brush_GetColor(brush)[3] = to;
        Brush_GetTapColor(brush)[3] = to;
    }
}

void SetStrokeOpacityLocked(float opacity)
{
    EngineLockScope locked;
    if (Smudge* smudge = RendererKind_CurrentSmudge()) {
        Smudge_SetOpacity(smudge, opacity);
        return;
    }
    // The minimum is applied last, so it wins if the two limits ever cross. Without a render layer
    // there is nothing to set.
    if (renderLayer)
        Layer_SetOpacity(renderLayer, std::max(minOpacity, std::min(opacity, maxOpacity)));
}

// The brush whose grain the texture switch and the angle read: a Brush
// renderer, or a dual brush's alpha brush.
Brush* TexturedBrush()
{
    if (DualBrush* dual = RendererKind_CurrentDualBrush())
        return DualBrush_GetAlphaBrush(dual);
    return RendererKind_CurrentBrush();
}

} // namespace

void DrawingRenderer_SetDualBrushPlain(bool plain)
{
    DualBrush* dual = RendererKind_CurrentDualBrush();
    if (!currentRendererIsDual || !dual)
        return;
    // Only the dual brush and the layer are changed. currentAlphaMode and currentWet keep the
    // preset's choice, which is what lets a later call with false bring it back.
    DualBrush_SetAlphaMode(dual, plain ? 0 : currentAlphaMode);
    if (renderLayer)
        Layer_SetWet(renderLayer, plain ? false : currentWet);
}

bool DrawingRenderer_AlphaBrushNeedsRandom()
{
    return alphaBrushNeedsRandom;
}

float BrushSettings_WidthFactor(float widthSetting)
{
    // A linear mapping: with limits of 0.5 and 2.0 a setting of 0.5 gives 1.25. Nothing is
    // clamped, so a setting outside 0 to 1 goes beyond the limits.
    return minBrushWidth + widthSetting * (maxBrushWidth - minBrushWidth);
}

float BrushSettings_TargetAlpha(float alphaSetting)
{
    // The same mapping as for the width. The result is not clamped here; SetBrushAlphaLocked
    // clamps each value it derives from it.
    return minBrushAlpha + alphaSetting * (maxBrushAlpha - minBrushAlpha);
}

// Runs for the brushes SetBrushWidth collected. Their width was already set when the event was
// queued; this brings the dabs up to date.
void DrawingRenderer_NotifyBrushWidthDidChange(DrawingRendererEvent* event)
{
    auto* brushes = static_cast<Array*>(event->arguments);
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "NotifityBrushWidthDidChange");
    for (ArrayIterator i = Array_Iterator(brushes); ArrayIterator_Continue(i); i = ArrayIterator_Next(i)) {
        auto* brush = static_cast<Brush*>(ArrayIterator_GetData(i));
        if (IsInstalled(brush))
            Brush_GenerateDabIfNeeded(brush);
    }
    // Frees the list only: the brushes in it are borrowed.
    Array_Free(brushes);
}

void PE_ENTRY(SetBrushWidth)(JNIEnv*, JClass, float width, bool notify)
{
    EngineLockScope locked;
    currentBrushWidth = width;
    float factor = BrushSettings_WidthFactor(width);
    if (Smudge* smudge = RendererKind_CurrentSmudge()) {
        // The load kept the smudge's preset width in the first entry.
        Smudge_SetWidth(smudge, factor * brushWidthSettings[0].fromValue);
        return;
    }
    if (Pixelator* pixelator = RendererKind_CurrentPixelator()) {
        // The pixelator takes the host's width as it is, not the mapped factor.
        Pixelator_SetWidth(pixelator, width);
        return;
    }
    // Without notify the widths still change, but no event is queued to renew the dabs.
    Array* brushes = notify ? Array_Alloc() : nullptr;
    for (int32_t i = 0; i < BrushValueSetting_Count(brushWidthSettings); ++i) {
        const BrushValueSetting& entry = brushWidthSettings[i];
        // Each value is its base times the factor: a base of 20 and a factor of 1.25 give 25. The
        // entry is const here, so the next slider move starts again from 20.
        GiveValues(entry.animator, entry.fromValue * factor, entry.toValue * factor,
                   entry.fromPressureValue * factor, entry.toPressureValue * factor, entry.startValue * factor);
        Brush* brush = SpeedBrush(entry);
        Brush_SetBrushWidth(brush, entry.toValue * factor);
        // Taps have a base width of their own, scaled by the same factor.
        Brush_SetTapBrushWidth(brush, entry.tapValue * factor);
        if (brushes)
            Array_AddLast(brushes, brush);
    }
    // The array now belongs to the event, which frees it.
    if (brushes)
        DrawingRenderer_AddInEventQueue(DrawingRenderer_NotifyBrushWidthDidChange, brushes);
}

float PE_ENTRY(GetBrushWidth)(JNIEnv*, JClass)
{
    Brush* brush = RendererKind_CurrentBrushOfInterest();
    // Half the position jitter is added as a share of the width: a Speed from 10 to 30 averages
    // 20, and a jitter of 0.5 makes that 20 x 1.25 = 25.
    float jitter = brush ? 1.0f + Brush_GetPositionJitter(brush) / 2.0f : 1.0f;
    if (BrushValueSetting_Count(brushWidthSettings) > 0) {
        Speed* speed = brushWidthSettings[0].animator;
        // The Speed's values already contain the width factor, so it is not applied again.
        return (Speed_GetFromValue(speed) + Speed_GetToValue(speed)) / 2.0f * jitter;
    }
    if (brush)
        return Brush_GetBrushWidth(brush) * jitter;
    if (Pixelator* pixelator = RendererKind_CurrentPixelator())
        return Pixelator_GetWidth(pixelator);
    if (Smudge* smudge = RendererKind_CurrentSmudge())
        return Smudge_GetWidth(smudge);
    return 0.0f;
}

void PE_ENTRY(SetMinBrushWidth)(JNIEnv*, JClass, int32_t index, float ratio, bool)
{
    EngineLockScope locked;
    BrushValueSetting* entry = FindFrom(brushWidthSettings, index, RendererKind_CurrentBrushAtIndex(index));
    if (!entry)
        return;
    // The base and the live value both have to change. With a top base of 20 and a ratio of 0.25
    // the base becomes 5, and a factor of 1.25 gives the Speed 6.25. Without the new base the next
    // SetBrushWidth would bring the old minimum back.
    entry->fromValue = ratio * entry->toValue;
    Animator_SetFromValue(&entry->animator->animator,
                          PtrFromFloat(BrushSettings_WidthFactor(currentBrushWidth) * entry->fromValue));
}

void PE_ENTRY(SetBrushAlpha)(JNIEnv* env, JClass cls, float alpha)
{
    // A smudge's opacity is one value: the two sliders never forward.
    if (alphaDynamicSetting == 1 && RendererKind_Current() != RendererKind::Smudge) {
        // With setting 1 the alpha slider acts as the stroke opacity. SetStrokeOpacity forwards
        // only for settings 2 and 3, so the call cannot come back here.
        PE_ENTRY(SetStrokeOpacity)(env, cls, alpha);
        return;
    }
    SetBrushAlphaLocked(alpha);
}

void PE_ENTRY(SetMinBrushAlpha)(JNIEnv*, JClass, int32_t index, float ratio)
{
    EngineLockScope locked;
    BrushValueSetting* entry = FindFrom(brushAlphaSettings, index, RendererKind_CurrentBrushAtIndex(index));
    if (!entry)
        return;
    entry->fromValue = ratio * entry->toValue;
    Animator_SetFromValue(&entry->animator->animator, PtrFromFloat(entry->fromValue));
}

void PE_ENTRY(SetStrokeOpacity)(JNIEnv*, JClass, float opacity)
{
    currentOpacity = opacity;
    if ((alphaDynamicSetting == 2 || alphaDynamicSetting == 3) && RendererKind_Current() != RendererKind::Smudge) {
        // On this path the opacity is also stored as currentBrushAlpha, and the render layer's
        // opacity is not touched.
        SetBrushAlphaLocked(opacity);
        return;
    }
    SetStrokeOpacityLocked(opacity);
}

void PE_ENTRY(SetBrushTextureRatio)(JNIEnv*, JClass, float ratio)
{
    EngineLockScope locked;
    BrushValueSetting& entry = brushTextureSettings[0];
    // A null animator in the first entry means that no Speed drives the texture, so there is
    // nothing to set.
    if (!entry.animator)
        return;
    // NaN is tested apart because std::clamp would let it through.
    float r = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
    speedTextureRatio = r;
    // The upper value comes first because the lower one below is a share of it. Unlike the width
    // slider, this one overwrites the entry's values as well as the Speed's.
    float toPressure = pressureHeightMin + r * (pressureHeightMax - pressureHeightMin);
    entry.toPressureValue = toPressure;
    Speed_SetToPressureValue(entry.animator, toPressure);
    // The share itself moves with the ratio. With r = 0.5, an upper value of 0.6 and shares from
    // 0.1 to 0.5, this is 0.06 + 0.5 x (0.30 - 0.06) = 0.18, which is 0.3 of 0.6.
    float fromPressure = pressureMinimumHeightMin * toPressure +
                         r * (pressureMinimumHeightMax * toPressure - pressureMinimumHeightMin * toPressure);
    entry.fromPressureValue = fromPressure;
    Speed_SetFromPressureValue(entry.animator, fromPressure);
    // The speed pair follows the same scheme as the pressure pair: the upper value first, then the
    // lower one as a share of it.
    float to = speedHeightMin + r * (speedHeightMax - speedHeightMin);
    entry.toValue = to;
    Animator_SetToValue(&entry.animator->animator, PtrFromFloat(to));
    float from = speedMinimumHeightMin * to + r * (speedMinimumHeightMax * to - speedMinimumHeightMin * to);
    entry.fromValue = from;
    Animator_SetFromValue(&entry.animator->animator, PtrFromFloat(from));
}

float PE_ENTRY(GetBrushTextureRatio)(JNIEnv*, JClass)
{
    EngineLockScope locked;
    if (!brushTextureSettings[0].animator)
        return 0.0f;
    return std::isnan(speedTextureRatio) ? 0.0f : std::clamp(speedTextureRatio, 0.0f, 1.0f);
}

bool PE_ENTRY(IsBrushTextureEnabled)(JNIEnv*, JClass)
{
    Brush* brush = TexturedBrush();
    // Any factor above zero counts as enabled, not just the 1 that SetBrushTextureEnabled writes.
    return brush && Brush_GetTextureModeFactor(brush) > 0.0f;
}

void PE_ENTRY(SetBrushTextureEnabled)(JNIEnv*, JClass, bool enabled)
{
    EngineLockScope locked;
    // Switching off and on again ends at 1, so a fractional factor from before is not restored.
    if (Brush* brush = TexturedBrush())
        Brush_SetTextureModeFactor(brush, enabled ? 1.0f : 0.0f);
}

float PE_ENTRY(GetDualBrushAlphaModeLevel)(JNIEnv*, JClass)
{
    if (DualBrush* dual = RendererKind_CurrentDualBrush())
        return DualBrush_GetAlphaModeLevel(dual);
    Brush* brush = RendererKind_CurrentBrush();
    return brush ? Brush_GetTextureStrokeAlphaModeLevel(brush) : 0.0f;
}

void PE_ENTRY(SetDualBrushAlphaModeLevel)(JNIEnv*, JClass, float level)
{
    if (DualBrush* dual = RendererKind_CurrentDualBrush())
        DualBrush_SetAlphaModeLevel(dual, level);
    else if (Brush* brush = RendererKind_CurrentBrush())
        Brush_SetTextureStrokeAlphaModeLevel(brush, level);
}

float PE_ENTRY(GetBrushAngle)(JNIEnv*, JClass)
{
    Brush* brush = TexturedBrush();
    return brush ? Brush_GetRotation(brush) : 0.0f;
}

void PE_ENTRY(SetBrushAngle)(JNIEnv*, JClass, float angle)
{
    if (DualBrush* dual = RendererKind_CurrentDualBrush()) {
        // The stroke turns with the mask; a tap is painted by the colour brush.
        Brush_SetRotation(DualBrush_GetAlphaBrush(dual), angle);
        Brush_SetTapRotation(DualBrush_GetBrush(dual), angle);
    } else if (Brush* brush = RendererKind_CurrentBrush()) {
        Brush_SetRotation(brush, angle);
        Brush_SetTapRotation(brush, angle);
    }
}

void PE_ENTRY(SetBrushColor)(JNIEnv*, JClass, float red, float green, float blue)
{
    EngineLockScope locked;
    color[0] = red;
    color[1] = green;
    color[2] = blue;
    // Called once all three components are written, so that it does not work with a half-changed
    // colour. The fourth component of color is not written here.
    DrawingRenderer_SetColor();
}

void PE_ENTRY(SetBrushCompositingMode)(JNIEnv*, JClass, int32_t mode)
{
    EngineLockScope locked;
    compositingMode = mode;
}

void PE_ENTRY(SetBrushAsEraser)(JNIEnv*, JClass, bool asEraser)
{
    EngineLockScope locked;
    toolAsEraser = asEraser;
    // Erasing makes a dual brush plain, and switching back restores its mode and wetness. Other
    // renderers are not changed by this call.
    DrawingRenderer_SetDualBrushPlain(asEraser);
}

bool PE_ENTRY(GetBrushAsEraser)(JNIEnv*, JClass)
{
    return toolAsEraser;
}

void PE_ENTRY(SetFilterEnabled)(JNIEnv*, JClass, int32_t enabled)
{
    EngineLockScope locked;
    // Only exactly 1 enables the filter; any other number, such as 2 or -1, disables it.
    filterEnabled = enabled == 1;
}

bool PE_ENTRY(IsFilterEnabled)(JNIEnv*, JClass)
{
    return filterEnabled;
}

void PE_ENTRY(SetDefaultTimeConstant)(JNIEnv*, JClass, float seconds)
{
    PT1_SetDefaultTimeConstant(seconds);
}

void PE_ENTRY(SetZoomSpeedExponent)(JNIEnv*, JClass, float exponent)
{
    speedZoomExponent = exponent;
}

float PE_ENTRY(GetZoomSpeedExponent)(JNIEnv*, JClass)
{
    return speedZoomExponent;
}

void PE_ENTRY(SetAlphaBrushNeedsRandom)(JNIEnv*, JClass, bool needsRandom)
{
    alphaBrushNeedsRandom = needsRandom;
}

void PE_ENTRY(SetBrushSpeed)(JNIEnv*, JClass, float speed)
{
    Brush_SetSpeed(speed);
}

float PE_ENTRY(GetDryAutoTimer)(JNIEnv*, JClass)
{
    return dryAutoTimer;
}

float PE_ENTRY(GetMagicLineSpeed)(JNIEnv*, JClass)
{
    // The stored setting is a coefficient, so the answer moves with currentAnimatorMaxSpeed: 0.5
    // at a maximum speed of 1400 gives 700.
    return magicLineSpeedCoef * currentAnimatorMaxSpeed;
}
