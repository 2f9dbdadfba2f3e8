/*
 * Loads brush presets: parses a preset's XML and turns it into the engine's live filter, renderer,
 * animator, layer settings and shaders. DrawingRenderer_LoadPreset runs the steps in the order
 * they depend on: wetness, settings, the new objects, the value lists read from the animator, and
 * at the end the taper-out layers and shader variants derived from these. The globals at the top
 * keep the preset's values after its reader is freed. The host's entry point queues the load,
 * while DrawingRenderer_LoadPresetNow runs the same event function at once.
 */
#include "renderer/PresetLoading.h"

#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "api/HostProtocols.h"
#include "brushes/AlphaBrush.h"
#include "brushes/Animator.h"
#include "brushes/Brush.h"
#include "brushes/ColorMap.h"
#include "brushes/CompositeAnimator.h"
#include "brushes/DualBrush.h"
#include "brushes/Eraser.h"
#include "brushes/Smudge.h"
#include "brushes/Speed.h"
#include "brushes/XMLParserDelegate.h"
#include "renderer/BrushValueSetting.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererState.h"
#include "renderer/EngineLock.h"
#include "renderer/Layers.h"
#include "renderer/RenderLayerSetup.h"
#include "renderer/RendererKind.h"
#include "renderer/WetPaint.h"
#include "runtime/Array.h"
#include "runtime/AssetManager.h"
#include "runtime/Dictionary.h"
#include "runtime/Layer.h"
#include "runtime/Log.h"
#include "runtime/Shader.h"
#include "runtime/String.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// DecideWetness leaves this above 0 only for a preset of wet mode 3 that brings a timer.
float dryAutoTimer = 0.0f;
// Set when a preset of wet mode 2 meets wet paint. The live opacity, compositing mode, slot 1
// grain and darkened edges are then left alone, and the preset's own opacity and mode wait in
// dryOpacity and dryCompositingMode.
bool useDrySettings = false;
float dryOpacity = 1.0f;
int32_t dryCompositingMode = 0;
bool toolAsEraser = false;
// The dual brush's alpha mode and the wet flag as its preset gave them, noted before a locked
// layer overrides them.
int32_t currentAlphaMode = 0;
bool currentWet = false;

// Owned name lists, replaced whole by a loaded preset; names picked from them point into the list.
Array* brushTextures = nullptr;
Array* paperTextures = nullptr;
float paperAngle = 0.0f;
float grainPower = 1.0f;
// Owned strings, taken over from paper changes and swapped with their undo records.
char* paperAlphaGrain = nullptr;
char* paperColorGrain = nullptr;

int32_t darkenEdgesMode = 1;
float darkenEdgesSize = 1.0f;
float darkenEdgesBlurSize = 0.0f;
int32_t darkenEdgesBlurMultiplier = 1;
float darkenEdgesNoise = 0.0f;
float darkenEdgesOpacity = 1.0f;
char* darkenEdgesNoiseFile = nullptr;
bool needsDarkenEdges1 = false;
int32_t darkenEdgesMode1 = 1;
float darkenEdgesSize1 = 1.0f;
float darkenEdgesBlurSize1 = 0.0f;
int32_t darkenEdgesBlurMultiplier1 = 1;
float darkenEdgesNoise1 = 0.0f;
float darkenEdgesOpacity1 = 1.0f;
char* darkenEdgesNoiseFile1 = nullptr;

bool needsFilling = false;
float minBrushWidth = 0.65f;
float maxBrushWidth = 1.75f;
float minBrushAlpha = 0.1f;
float maxBrushAlpha = 0.9f;
float minOpacity = 0.01f;
float maxOpacity = 1.0f;
float speedTextureRatio = 1.0f;
float speedHeightMin = 0.0f;
float speedHeightMax = 1.0f;
float speedMinimumHeightMin = 0.0f;
float speedMinimumHeightMax = 1.0f;
float pressureHeightMin = 0.0f;
float pressureHeightMax = 1.0f;
float pressureMinimumHeightMin = 0.0f;
float pressureMinimumHeightMax = 1.0f;
float currentAnimatorMaxSpeed = 1400.0f;
float magicLineSpeedCoef = 0.5f;
int32_t alphaDynamicSetting = 1;

// Largest end distance among the preset's brush width Speeds; 0 means no taper-out layers.
float taperOutDistance = 0.0f;
// Owned here and lent to renderLayer and alphaLayer as auxiliary layers; null when the preset
// needs none or creation failed.
Layer* brushTaperOutLayer = nullptr;
Layer* alphaBrushTaperOutLayer = nullptr;

namespace {

// One load to run. FreeRequest drops the path but not the handler, which the event must release
// itself.
struct LoadPresetRequest {
    char* path;        // owned
    HostObject handler; // one reference, or null
};

// Blend equation GL_MAX: the taper-out layer then keeps the stroke's maximum.
constexpr int32_t BlendEquationMax = 0x8008;
constexpr int32_t AuxiliaryMax = 25;
constexpr int32_t AuxiliaryBlend = 0;
constexpr float MixRateEpsilon = 1e-5f;

const char* const BrushShaderPrograms[] = {"layersShader", "layersGrainShader", "layersGrainAlphaShader",
                                           "layersAlphaShader"};

void FreeRequest(LoadPresetRequest* request)
{
    String_Free(request->path);
    std::free(request);
}

// The old text is freed before the copy is made, so `text` must not be the slot's own string.
void ReplaceText(char** slot, const char* text)
{
    String_Free(*slot);
    *slot = text ? String_Copy(text) : nullptr;
}

void Answer(JNIEnv* env, HostObject handler, const PresetLoadedAnswer& answer)
{
    if (!handler)
        return;
    HostMethod method = HostProtocolMethod_Find(env, handler, HostProtocolMethods::OnPresetLoaded);
    if (!method)
        return;
    CallMethod(env, handler, method, static_cast<int>(answer.loaded), static_cast<double>(answer.brushAlpha),
               static_cast<double>(answer.strokeOpacity), static_cast<double>(answer.brushWidth),
               static_cast<int>(answer.compositingMode), static_cast<int>(answer.dried));
}

// One of the names picked with the C library's generator; null for none.
const char* PickName(Array* names)
{
    // With 5 names a random 17 picks index 2. The answer belongs to the list and dies with it.
    uint32_t count = names ? Array_Length(names) : 0;
    if (count == 0)
        return nullptr;
    return static_cast<const char*>(Array_Get(names, static_cast<uint32_t>(std::rand()) % count));
}

Array* SplitNames(const char* text)
{
    return text ? String_ArrayOfStringsSeperatedByCharacter(text, ':') : nullptr;
}

// Step: whether the paint must dry and whether there was any. Answers the
// render layer's new wet flag.
bool DecideWetness(XMLParserDelegate* reader, const char* path, bool* dried)
{
    useDrySettings = false;
    wetMode = XMLParserDelegate_GetActiveLayerWet(reader);
    dryAutoTimer = XMLParserDelegate_GetActiveLayerDryAutoTimer(reader);
    // Mode 3 with a timer of 2 becomes mode 1 and keeps the 2. In the other cases the timer is
    // dropped, so a preset that says mode 1 with a timer ends with 0.
    if (wetMode == 3 && dryAutoTimer > 0.0f)
        wetMode = 1;
    else
        dryAutoTimer = 0.0f;

    bool wet = false;
    // Modes 1 and 3 are wet whatever lies on the layer; mode 2 is wet only when there is wet paint
    // already, and any other mode is dry.
    if (wetMode == 1 || wetMode == 3)
        wet = true;
    else if (wetMode == 2)
        wet = useDrySettings = DrawingRenderer_IsWetAndNotEmpty();

    // `loadedPreset` is still the previous preset here. `dried` is read before drying, which ends
    // the state it asks about.
    if (PresetLoading_MustDry(wet, DrawingRenderer_IsMainLayerWet(), loadedPreset, path)) {
        *dried = DrawingRenderer_IsWetAndNotEmpty();
        DrawingRenderer_DryIfWet();
    }
    return wet;
}

void ApplyGrains(XMLParserDelegate* reader, bool wet)
{
    // ApplyLayerSettings has just split the new names, so this picks from the new preset's list.
    Layer_SetGrain0FileName(renderLayer, PickName(brushTextures));
    Layer_SetGrainFactor(renderLayer, 0, XMLParserDelegate_GetActiveLayerGrainFactor(reader));
    Layer_SetGrainGamma(renderLayer, 0, XMLParserDelegate_GetActiveLayerGrainGamma(reader));
    Layer_SetGrainMode(renderLayer, 0, XMLParserDelegate_GetActiveLayerGrainMode(reader));

    // Under useDrySettings slot 1 keeps its present grain, angle and power.
    if (!useDrySettings) {
        const char* paper = wet ? nullptr : PickName(paperTextures);
        Layer_SetGrain1FileName(renderLayer, paper);
        Layer_SetGrainAngle(renderLayer, 1, paperAngle);
        Layer_SetGrainFactor(renderLayer, 1, XMLParserDelegate_GetActiveLayerGrain1Factor(reader));
        Layer_SetGrainGamma(renderLayer, 1, XMLParserDelegate_GetActiveLayerGrain1Gamma(reader));
        Layer_SetGrainMode(renderLayer, 1, XMLParserDelegate_GetActiveLayerGrain1Mode(reader));
        grainPower = XMLParserDelegate_GetActiveLayerGrainPower(reader);
        // Without a paper name the layer gets power 1, while grainPower still remembers the
        // preset's value.
        Layer_SetGrainPower(renderLayer, paper ? grainPower : 1.0f);
    }

    Layer_SetGrainFactor(renderLayer, 2, XMLParserDelegate_GetActiveLayerGrain2Factor(reader));
    Layer_SetGrainGamma(renderLayer, 2, XMLParserDelegate_GetActiveLayerGrain2Gamma(reader));
    Layer_SetGrainMode(renderLayer, 2, XMLParserDelegate_GetActiveLayerGrain2Mode(reader));
    // Same choice as DrawingRenderer_FollowPaperGrain, which repeats it when the paper changes;
    // keep both in step.
    int32_t mode = Layer_GetGrainMode(renderLayer, 2);
    if (mode == 0)
        Layer_SetGrain2FileName(renderLayer, paperAlphaGrain);
    else if (mode >= 1 && mode <= 3)
        Layer_SetGrain2FileName(renderLayer, paperColorGrain);
}

void CopyDarkenEdges(XMLParserDelegate* reader)
{
    darkenEdgesMode = XMLParserDelegate_GetActiveLayerDarkenEdgesMode(reader);
    darkenEdgesSize = XMLParserDelegate_GetActiveLayerDarkenEdgesSize(reader);
    darkenEdgesBlurSize = XMLParserDelegate_GetActiveLayerDarkenEdgesBlurSize(reader);
    darkenEdgesBlurMultiplier = XMLParserDelegate_GetActiveLayerDarkenEdgesBlurMultiplier(reader);
    darkenEdgesNoise = XMLParserDelegate_GetActiveLayerDarkenEdgesNoise(reader);
    darkenEdgesOpacity = XMLParserDelegate_GetActiveLayerDarkenEdgesOpacity(reader);
    ReplaceText(&darkenEdgesNoiseFile, XMLParserDelegate_GetActiveLayerDarkenEdgesNoiseFile(reader));
    needsDarkenEdges1 = XMLParserDelegate_GetActiveLayerNeedsDarkenEdges1(reader);
    darkenEdgesMode1 = XMLParserDelegate_GetActiveLayerDarkenEdgesMode1(reader);
    darkenEdgesSize1 = XMLParserDelegate_GetActiveLayerDarkenEdgesSize1(reader);
    darkenEdgesBlurSize1 = XMLParserDelegate_GetActiveLayerDarkenEdgesBlurSize1(reader);
    darkenEdgesBlurMultiplier1 = XMLParserDelegate_GetActiveLayerDarkenEdgesBlurMultiplier1(reader);
    darkenEdgesNoise1 = XMLParserDelegate_GetActiveLayerDarkenEdgesNoise1(reader);
    darkenEdgesOpacity1 = XMLParserDelegate_GetActiveLayerDarkenEdgesOpacity1(reader);
    ReplaceText(&darkenEdgesNoiseFile1, XMLParserDelegate_GetActiveLayerDarkenEdgesNoiseFile1(reader));
}

void CopyStrokeSettings(XMLParserDelegate* reader)
{
    needsFilling = XMLParserDelegate_GetActiveLayerNeedsFilling(reader);
    minBrushWidth = XMLParserDelegate_GetActiveLayerMinBrushWidth(reader);
    maxBrushWidth = XMLParserDelegate_GetActiveLayerMaxBrushWidth(reader);
    minBrushAlpha = XMLParserDelegate_GetActiveLayerMinBrushAlpha(reader);
    maxBrushAlpha = XMLParserDelegate_GetActiveLayerMaxBrushAlpha(reader);
    minOpacity = XMLParserDelegate_GetActiveLayerMinOpacity(reader);
    maxOpacity = XMLParserDelegate_GetActiveLayerMaxOpacity(reader);
    speedTextureRatio = XMLParserDelegate_GetActiveLayerSpeedTextureRatio(reader);
    speedHeightMin = XMLParserDelegate_GetActiveLayerSpeedHeightMin(reader);
    speedHeightMax = XMLParserDelegate_GetActiveLayerSpeedHeightMax(reader);
    speedMinimumHeightMin = XMLParserDelegate_GetActiveLayerSpeedMinimumHeightMin(reader);
    speedMinimumHeightMax = XMLParserDelegate_GetActiveLayerSpeedMinimumHeightMax(reader);
    pressureHeightMin = XMLParserDelegate_GetActiveLayerPressureHeightMin(reader);
    pressureHeightMax = XMLParserDelegate_GetActiveLayerPressureHeightMax(reader);
    pressureMinimumHeightMin = XMLParserDelegate_GetActiveLayerPressureMinimumHeightMin(reader);
    pressureMinimumHeightMax = XMLParserDelegate_GetActiveLayerPressureMinimumHeightMax(reader);
    currentAnimatorMaxSpeed = XMLParserDelegate_GetActiveLayerMaxSpeed(reader);
    magicLineSpeedCoef = XMLParserDelegate_GetActiveLayerMagicLineSpeedCoef(reader);
    alphaDynamicSetting = XMLParserDelegate_GetActiveAlphaDynamicSetting(reader);
}

// Settles compositingMode before Install hands it to the render layer. Without a render layer it
// still sets the globals.
void ApplyLayerSettings(XMLParserDelegate* reader, bool wet)
{
    dryCompositingMode = XMLParserDelegate_GetActiveLayerCompositingMode(reader);
    if (!useDrySettings)
        compositingMode = dryCompositingMode;
    toolAsEraser = false;

    String_FreeArray(brushTextures);
    String_FreeArray(paperTextures);
    brushTextures = SplitNames(XMLParserDelegate_GetActiveLayerGrain(reader));
    paperTextures = SplitNames(XMLParserDelegate_GetActiveLayerGrain1(reader));
    paperAngle = 0.0f;

    dryOpacity = XMLParserDelegate_GetActiveLayerOpacity(reader);
    if (renderLayer) {
        if (!useDrySettings)
            Layer_SetOpacity(renderLayer, dryOpacity);
        Layer_SetWet(renderLayer, wet);
        ApplyGrains(reader, wet);
    }
    if (!useDrySettings)
        CopyDarkenEdges(reader);
    CopyStrokeSettings(reader);
}

// Frees the object in a slot with its own deallocator, then stores the new pair. Deallocators
// double as type tags, which RecordValueSettings compares, so an empty slot must have none.
template <class T>
void Replace(T** slot, ObjectDeallocator* deallocator, void* object, ObjectDeallocator newDeallocator)
{
    if (*slot && *deallocator)
        (*deallocator)(*slot);
    *slot = static_cast<T*>(object);
    *deallocator = object ? newDeallocator : nullptr;
}

// Swaps in the preset's objects. Each CopyActive call hands over an object and the function that
// frees it, and the slots own both from then on; `deallocator` is cleared in between so no object
// inherits the previous one's.
void Install(XMLParserDelegate* reader)
{
    ObjectDeallocator deallocator = nullptr;
    void* filter = XMLParserDelegate_CopyActiveFilter(reader, &deallocator);
    Replace(&currentFilter, &filterDeallocator, filter, deallocator);
    deallocator = nullptr;
    void* renderer = XMLParserDelegate_CopyActiveRenderer(reader, &deallocator);
    Replace(&currentRenderer, &rendererDeallocator, renderer, deallocator);
    // The lists borrow the old animator's Speeds: forget them before it goes.
    BrushValueSetting_ClearAll();
    // The slot is emptied before the new animator is fetched, so the compositing mode step below
    // runs with no animator set.
    Replace(&currentAnimator, &animatorDeallocator, nullptr, nullptr);
    DrawingRenderer_SetRenderLayerCompositingMode(compositingMode);
    deallocator = nullptr;
    void* animator = XMLParserDelegate_CopyActiveAnimator(reader, &deallocator);
    Replace(&currentAnimator, &animatorDeallocator, animator, deallocator);
}

// A Speed the lists may record: one that drives a Brush (its setter tells).
bool DrivesBrush(const Speed* speed)
{
    return speed && speed->object && speed->objectSetter == Brush_SetValue;
}

struct ListFill {
    int32_t width = 0;
    int32_t alpha = 0;
};

// Width and alpha entries are rescaled as a Brush's values, so only Speeds
// that drive a Brush are recorded there; the taper-out distance and the
// texture entry take any Speed of their key.
void RecordSpeed(Speed* speed, ListFill* fill)
{
    const char* key = Speed_GetKey(speed);
    if (!key)
        return;
    if (std::strcmp(key, "textureBlendFactor") == 0) {
        DrawingRenderer_ConfigureBrushValueSettings(brushTextureSettings, 0, speed);
    } else if (std::strcmp(key, "brushWidth") == 0) {
        // A Speed beyond BrushValueSetting_MaxSettings is left out of the list, but its end
        // distance still counts below.
        if (DrivesBrush(speed) && fill->width < BrushValueSetting_MaxSettings)
            DrawingRenderer_ConfigureBrushValueSettings(brushWidthSettings, fill->width++, speed);
        // End distances of 40 and 25 leave 40, whichever comes first.
        if (Speed_GetEndDistance(speed) > 0.0f)
            taperOutDistance = std::max(taperOutDistance, Speed_GetEndDistance(speed));
    } else if (std::strcmp(key, "color.a") == 0) {
        if (DrivesBrush(speed) && fill->alpha < BrushValueSetting_MaxSettings)
            DrawingRenderer_ConfigureBrushValueSettings(brushAlphaSettings, fill->alpha++, speed);
    }
}

// The animator's type is known only by its deallocator: a composite is walked for its Speeds, a
// lone Speed is recorded directly, and any other animator leaves the lists empty.
void RecordValueSettings()
{
    BrushValueSetting_ClearAll();
    ListFill fill;
    if (animatorDeallocator == CompositeAnimator_Free && currentAnimator) {
        auto* composite = static_cast<CompositeAnimator*>(static_cast<void*>(currentAnimator));
        for (ArrayIterator i = CompositeAnimator_GetAnimatorIterator(composite); ArrayIterator_Continue(i);
             i = ArrayIterator_Next(i)) {
            if (CompositeAnimatorIterator_GetDeallocator(i) != Speed_Free)
                continue;
            RecordSpeed(static_cast<Speed*>(static_cast<void*>(CompositeAnimatorIterator_GetAnimator(i))), &fill);
        }
    } else if (animatorDeallocator == Speed_Free && currentAnimator) {
        RecordSpeed(static_cast<Speed*>(static_cast<void*>(currentAnimator)), &fill);
    }
    BrushValueSetting_EndList(brushWidthSettings, fill.width);
    BrushValueSetting_EndList(brushAlphaSettings, fill.alpha);
}

// A smudge's width is not driven through "brushWidth": its preset width is
// the base of the width range instead.
void RecordSmudgeWidth()
{
    // Has to run after RecordValueSettings, which clears the lists.
    if (RendererKind_Current() != RendererKind::Smudge)
        return;
    brushWidthSettings[0].fromValue = Smudge_GetWidth(RendererKind_CurrentSmudge());
}

// Having no painting brush also resets the map; a mix-in rate beyond MixRateEpsilon, of either
// sign, keeps it.
void ResetColorMapIfNeeded()
{
    Brush* brush = RendererKind_CurrentPaintingBrush();
    if (brush && std::fabs(Brush_GetMixRateIn(brush)) > MixRateEpsilon)
        return; // the brush picks up wet colours: keep them
    ColorMap_Init(documentSize, ColorMap_DefaultScale);
}

// A dual brush remembers its preset's alpha mode and wetness, which the
// alpha lock and the eraser switch put back; over a layer locked on render
// it paints plainly, dry.
void NoteDualBrush()
{
    DualBrush* dual = RendererKind_CurrentDualBrush();
    currentRendererIsDual = dual != nullptr;
    if (!dual)
        return;
    // Noted before the lock below changes them, otherwise the overridden values would be the ones
    // put back later.
    currentAlphaMode = DualBrush_GetAlphaMode(dual);
    currentWet = renderLayer && Layer_IsWet(renderLayer);
    Layer* main = layers ? DrawingRenderer_GetMainLayer() : nullptr;
    if (main && Layer_IsAlphaLockedOnRender(main)) {
        DualBrush_SetAlphaMode(dual, 0);
        if (renderLayer)
            Layer_SetWet(renderLayer, false);
    }
}

// A new RGBA layer with the source's size, background and pixels.
Layer* CopyLayer(Layer* source)
{
    if (!source)
        return nullptr;
    int32_t width = static_cast<int32_t>(Layer_GetWidth(source));
    int32_t height = static_cast<int32_t>(Layer_GetHeight(source));
    // Four bytes a pixel: 100 by 50 takes 20000. A size of zero or less leaves the buffer empty,
    // and the layer is then made without pixels.
    std::vector<uint8_t> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    if (!pixels.empty()) {
        Layer_Use(source);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    return Layer_Create(GL_RGBA, Layer_GetBackgroundColor(source), pixels.empty() ? nullptr : pixels.data(),
                        static_cast<float>(width), static_cast<float>(height));
}

// Keeps copies of alphaLayer and superLayer for a wet render layer that can use the super layer,
// and frees them in the other cases.
void BindLayers()
{
    bool wanted = renderLayer && Layer_IsWet(renderLayer) && DrawingRenderer_CanUseSuperLayer();
    if (!wanted) {
        DrawingRenderer_FreeBoundLayers();
        return;
    }
    if (!boundLayers)
        boundLayers = Dictionary_CreateWithStringKeys();
    // The alpha copy marks the set as made. If it could not be made, the next load comes past here
    // and tries again.
    if (Dictionary_Contains(boundLayers, "alphaLayer"))
        return;
    // Erased before copying, so the copies hold the erased pixels.
    if (superLayer)
        Layer_Erase(superLayer, false);
    if (alphaLayer)
        Layer_Erase(alphaLayer, false);
    Array* copies = Array_Alloc();
    // Collects leftovers, such as a super copy without its alpha copy, so they can be freed.
    Dictionary_RemoveAll(boundLayers, copies);
    for (ArrayIterator i = Array_Iterator(copies); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        Layer_Free(static_cast<Layer*>(ArrayIterator_GetData(i)));
    Array_Free(copies);
    if (Layer* copy = CopyLayer(alphaLayer))
        Dictionary_Set(boundLayers, "alphaLayer", copy);
    if (Layer* copy = CopyLayer(superLayer))
        Dictionary_Set(boundLayers, "superLayer", copy);
}

float LargestWidth()
{
    // With maxBrushWidth 1.75 and entries whose toValue is 12 and 20 the answer is 35; no entries
    // give 0.
    float largest = 0.0f;
    for (int32_t i = 0; i < BrushValueSetting_Count(brushWidthSettings); ++i)
        largest = std::max(largest, maxBrushWidth * brushWidthSettings[i].toValue);
    return largest;
}

// CompositingMode_None stands for no auxiliary layer; `alpha` is set just for a dual brush with a
// taper-out.
struct AuxiliaryModes {
    int32_t stroke = CompositingMode_None;
    int32_t alpha = CompositingMode_None;
};

// Sets up the taper-out layers; answers the auxiliary modes the shader
// variants are built with.
AuxiliaryModes PrepareTaperOut()
{
    // With a render layer, each path below then gives renderLayer and alphaLayer a new auxiliary
    // layer or null, so neither keeps the freed one.
    Layer_Free(brushTaperOutLayer);
    brushTaperOutLayer = nullptr;
    Layer_Free(alphaBrushTaperOutLayer);
    alphaBrushTaperOutLayer = nullptr;
    AuxiliaryModes modes;
    if (!renderLayer)
        return modes;
    if (taperOutDistance <= 0.0f) {
        Layer_SetAuxiliaryLayer(renderLayer, nullptr, 0);
        if (alphaLayer)
            Layer_SetAuxiliaryLayer(alphaLayer, nullptr, 0);
        return modes;
    }
    float scale = std::max(contentScaleFactor.x, contentScaleFactor.y);
    // Room for the taper, the widest stroke and 2 points more, in pixels: (40 + 35 + 2) at scale 2
    // is 154. The next lines cap it at the render layer's size.
    auto side = static_cast<int32_t>((taperOutDistance + LargestWidth() + 2.0f) * scale);
    float width = std::min(static_cast<float>(side), Layer_GetWidth(renderLayer));
    float height = std::min(static_cast<float>(side), Layer_GetHeight(renderLayer));
    const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    brushTaperOutLayer = Layer_Create(GL_RGBA, transparent, nullptr, width, height);

    auto modeOf = [](Brush* brush) {
        return brush && Brush_GetBlendFunc(brush) == BlendEquationMax ? AuxiliaryMax : AuxiliaryBlend;
    };
    if (DualBrush* dual = RendererKind_CurrentDualBrush()) {
        modes.alpha = modeOf(DualBrush_GetAlphaBrush(dual));
        // In alpha modes up to 1 the stroke follows the alpha brush. From 2 on it follows the
        // dual's other brush, and an existing alphaLayer gets a taper-out layer of its own.
        modes.stroke = Renderer_AlphaMode(currentRenderer, false) <= 1 ? modes.alpha
                                                                       : modeOf(DualBrush_GetBrush(dual));
    } else if (Eraser* eraser = RendererKind_CurrentEraser()) {
        modes.stroke = modeOf(Eraser_GetBrush(eraser));
    } else if (AlphaBrush* alphaBrush = RendererKind_CurrentAlphaBrush()) {
        modes.stroke = modeOf(AlphaBrush_GetBrush(alphaBrush));
    } else {
        // A Smudge or Pixelator has no blend equation to follow.
        modes.stroke = modeOf(RendererKind_CurrentBrush());
    }

    if (alphaLayer) {
        if (Renderer_AlphaMode(currentRenderer, false) < 2) {
            Layer_SetAuxiliaryLayer(alphaLayer, nullptr, 0);
        } else {
            alphaBrushTaperOutLayer = Layer_Create(GL_RGBA, transparent, nullptr, width, height);
            if (alphaBrushTaperOutLayer)
                Layer_Erase(alphaBrushTaperOutLayer, false);
            Layer_SetAuxiliaryLayer(alphaLayer, alphaBrushTaperOutLayer, modes.alpha);
        }
    }
    Layer_SetAuxiliaryLayer(renderLayer, brushTaperOutLayer, modes.stroke);
    if (brushTaperOutLayer)
        Layer_Erase(brushTaperOutLayer, false);
    return modes;
}

void KeepShader(Array* list, Shader* shader)
{
    if (shader)
        Array_AddLast(list, shader);
}

// Replaces brushShaders with variants for the current auxiliary modes: four programs in three
// modes make 12, and a dual brush with a taper-out adds 4 built without the alpha mode, less those
// that could not be made.
void BuildShaderVariants(AuxiliaryModes modes)
{
    Array* built = Array_Alloc();
    for (const char* program : BrushShaderPrograms) {
        for (int32_t mode = 0; mode <= 2; ++mode)
            KeepShader(built, Layer_CreateShaderForCompositingMode(program, mode, modes.stroke, modes.alpha));
    }
    if (modes.alpha != CompositingMode_None) {
        for (const char* program : {"layersShader", "layersGrainShader"}) {
            for (int32_t mode = 0; mode <= 1; ++mode)
                KeepShader(built, Layer_CreateShaderForCompositingMode(program, mode, modes.stroke,
                                                                       CompositingMode_None));
        }
    }
    if (brushShaders) {
        for (ArrayIterator i = Array_Iterator(brushShaders); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
            Shader_Free(static_cast<Shader*>(ArrayIterator_GetData(i)));
        Array_Free(brushShaders);
    }
    brushShaders = built;
}

// Parses the file into a reader; null (logged) when it cannot be read.
XMLParserDelegate* ReadPreset(const char* path)
{
    AssetData asset = AssetManager_GetAssetData(path);
    // An asset without bytes gets no reader, and the null then stops the parse.
    XMLParserDelegate* reader = asset.length > 0 ? XMLParserDelegate_Alloc() : nullptr;
    bool parsed = reader && XMLParserDelegate_ParseDocument(reader, asset.bytes, static_cast<size_t>(asset.length));
    AssetManager_ReleaseAssetData(&asset);
    if (!parsed) {
        XMLParserDelegate_Free(reader);
        Log(0, DrawingRendererTag, "Preset XML loading failed.\n");
        return nullptr;
    }
    return reader;
}

} // namespace

// Takes the text after the last slash up to its first dot: "presets/ink.wet.xml" gives "ink". A
// null path gives an empty name.
std::string PresetLoading_BaseName(const char* path)
{
    if (!path)
        return {};
    const char* slash = std::strrchr(path, '/');
    std::string last = slash ? slash + 1 : path;
    return last.substr(0, last.find('.'));
}

// A dry preset always asks for drying. A wet one leaves a dry layer alone, and keeps wet paint
// only if the previous preset has the same base name, so "a/ink.xml" after "b/ink.xml" does not
// dry.
bool PresetLoading_MustDry(bool newWet, bool renderLayerWet, const char* previous, const char* path)
{
    if (!newWet)
        return true;
    if (!renderLayerWet)
        return false;
    if (!previous)
        return true;
    return PresetLoading_BaseName(previous) != PresetLoading_BaseName(path);
}

float PresetLoading_SettingForValue(float value, float min, float max)
{
    float range = max - min;
    if (!(std::fabs(range) > 0.0f))
        return 0.0f;
    float setting = (value - min) / range;
    return std::isfinite(setting) ? setting : 0.0f;
}

// Reports slider positions for the preset now installed, so the value lists and the render layer's
// opacity must be set already.
PresetLoadedAnswer PresetLoading_Answer(bool dried)
{
    PresetLoadedAnswer answer{};
    answer.loaded = true;
    answer.dried = dried;
    // Under useDrySettings compositingMode still holds the earlier mode, so the preset's own one
    // is reported.
    answer.compositingMode = useDrySettings ? dryCompositingMode : compositingMode;
    if (Smudge* smudge = RendererKind_CurrentSmudge()) {
        // The smudge's sliders are its own opacity and rate.
        answer.brushAlpha = answer.strokeOpacity = Smudge_GetOpacity(smudge);
        answer.brushWidth = Smudge_GetRate(smudge);
        return answer;
    }

    Brush* brush = RendererKind_CurrentBrushOfInterest();
    if (DualBrush* dual = RendererKind_CurrentDualBrush(); dual && alphaDynamicSetting == 3)
        brush = DualBrush_GetBrush(dual);
    float alpha = 0.0f;
    // The first alpha entry that drives this brush decides; without one the alpha is 0.
    for (int32_t i = 0; brush && i < BrushValueSetting_Count(brushAlphaSettings); ++i) {
        if (Speed_GetObject(brushAlphaSettings[i].animator) == brush) {
            alpha = PresetLoading_SettingForValue(brushAlphaSettings[i].toValue, minBrushAlpha, maxBrushAlpha);
            break;
        }
    }
    answer.brushAlpha = std::clamp(alpha, 0.0f, 1.0f);
    float opacity = renderLayer ? Layer_GetOpacity(renderLayer) : 1.0f;
    answer.strokeOpacity = std::max(minOpacity, std::min(opacity, maxOpacity));
    // A width factor of 1 expressed as a slider position: between 0.65 and 1.75 that is 0.35 /
    // 1.1, about 0.32.
    answer.brushWidth = PresetLoading_SettingForValue(1.0f, minBrushWidth, maxBrushWidth);
    // Setting 1 reports the opacity for both values, 2 and 3 report the alpha for both; other
    // settings keep them apart.
    if (alphaDynamicSetting == 1)
        answer.brushAlpha = answer.strokeOpacity;
    else if (alphaDynamicSetting == 2 || alphaDynamicSetting == 3)
        answer.strokeOpacity = answer.brushAlpha;
    return answer;
}

// The pointers are nulled because a later PrepareTaperOut starts by freeing them.
void PresetLoading_TearDown()
{
    BrushValueSetting_ClearAll();
    Layer_Free(brushTaperOutLayer);
    brushTaperOutLayer = nullptr;
    Layer_Free(alphaBrushTaperOutLayer);
    alphaBrushTaperOutLayer = nullptr;
    taperOutDistance = 0.0f;
}

void DrawingRenderer_LoadPreset(DrawingRendererEvent* event)
{
    auto* request = static_cast<LoadPresetRequest*>(event->arguments);
    JNIEnv* env = event->environment;
    Log(LogLevel_Debug, DrawingRendererTag, "New event: %s\n", "LoadPreset");

    // Asking for the path already in loadedPreset changes nothing and answers with `loaded` false.
    if (loadedPreset && std::strcmp(loadedPreset, request->path) == 0) {
        Answer(env, request->handler, PresetLoadedAnswer{});
        Release(env, request->handler);
        FreeRequest(request);
        return;
    }

    // RecordSpeed only ever raises this, so each load starts it from 0.
    taperOutDistance = 0.0f;
    bool dried = false;
    XMLParserDelegate* reader = ReadPreset(request->path);
    PresetLoadedAnswer answer{};
    // Each step uses what earlier ones left: Install the compositing mode, RecordValueSettings the
    // new animator, NoteDualBrush the renderer and the wet flag, and the answer the lists and
    // settings.
    if (reader) {
        bool wet = DecideWetness(reader, request->path, &dried);
        ApplyLayerSettings(reader, wet);
        Install(reader);
        RecordValueSettings();
        RecordSmudgeWidth();
        ResetColorMapIfNeeded();
        NoteDualBrush();
        answer = PresetLoading_Answer(dried);
    }
    BindLayers();
    // The taper-out layers come first, since the variants are built for the modes they answer.
    BuildShaderVariants(PrepareTaperOut());

    // Replaced only now because DecideWetness compares the new path with the old one. The string
    // moves over, and nulling it keeps FreeRequest from freeing it.
    String_Free(loadedPreset);
    loadedPreset = request->path;
    request->path = nullptr;
    XMLParserDelegate_Free(reader);

    Answer(env, request->handler, answer);
    Release(env, request->handler);
    FreeRequest(request);
}

void DrawingRenderer_LoadPresetNow(JNIEnv* env, const char* path)
{
    // On the heap because the event function frees its request; the null handler means no answer
    // is sent.
    auto* request = static_cast<LoadPresetRequest*>(std::malloc(sizeof(LoadPresetRequest)));
    char* copy = path ? String_Copy(path) : nullptr;
    if (!request || !copy) {
        std::free(request);
        String_Free(copy);
        Log(0, DrawingRendererTag, "LoadPreset: out of memory, not loaded\n");
        return;
    }
    *request = LoadPresetRequest{copy, nullptr};
    DrawingRendererEvent event{env, DrawingRenderer_LoadPreset, request};
    DrawingRenderer_LoadPreset(&event);
}

void PE_ENTRY(LoadPreset)(JNIEnv* env, JClass, HostObject path, HostObject handler)
{
    EngineLockScope locked;
    const char* text = GetUTF8String(env, path);
    if (!text) {
        Log(0, DrawingRendererTag, "LoadPreset: refused a path that is no string\n");
        return;
    }
    auto* request = static_cast<LoadPresetRequest*>(std::malloc(sizeof(LoadPresetRequest)));
    // The event runs later, so it needs its own path and, below, its own reference to the handler.
    char* copy = String_Copy(text);
    if (!request || !copy) {
        std::free(request);
        String_Free(copy);
        Log(0, DrawingRendererTag, "LoadPreset: out of memory, not queued\n");
        return;
    }
    *request = LoadPresetRequest{copy, Retain(env, handler)};
    DrawingRenderer_AddInEventQueue(DrawingRenderer_LoadPreset, request);
}
