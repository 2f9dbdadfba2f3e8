// PresetLoading: loading a brush preset file into the engine, and the
// engine state a preset sets.
//
// `PELoadPreset` only queues the request; the load runs inside a later
// frame (DrawingRenderer_LoadPreset): it decides whether wet paint must dry
// first, reads the file (XMLParserDelegate.h), installs the new filter,
// renderer and animator, sets up the render layer (opacity, wetness, grains,
// compositing mode), copies the preset's drying and stroke settings into the
// state below, records the Speeds the brush settings rescale
// (BrushValueSetting.h), prepares the taper-out layers and the layer shader
// variants, and answers "onPresetLoaded" "(ZFFFIZ)V" on the handler:
// (loaded, brush alpha setting, stroke opacity, brush width setting,
// compositing mode, dried). Asking again for the path loaded last changes
// nothing and answers zeros, also when that load had failed.
//
// A failed read keeps the previous filter, renderer, animator, lists and
// settings; the path is remembered all the same.
//
// Ownership: the state owns the texture name lists, the noise file names,
// the taper-out layers and the remembered path; the request owns its path
// copy and one reference to its handler until the event ends. Engine thread,
// under the engine lock (the frame holds it while the event runs).
#pragma once

#include "renderer/DrawingRendererEvent.h"
#include "runtime/HostBridge.h"

#include <cstdint>
#include <string>

struct Array;
struct Layer;

// Wet and dry (wetMode is DrawingRenderer.h's).
extern float dryAutoTimer;             // [0] seconds; wet mode 3 kept as 1 while it runs
extern bool useDrySettings;            // the preset's layer settings wait until the paint dries
extern float dryOpacity;               // the preset's layer opacity
extern int32_t dryCompositingMode;     // the preset's layer compositing mode
extern bool toolAsEraser;              // [false]
extern int32_t currentAlphaMode;       // a dual brush's alpha mode at load
extern bool currentWet;                // the render layer's wet flag at load (dual brush)

// Grains: preset texture lists (owned arrays of owned names, or null) and
// the paper's grain images, which the paper settings own.
extern Array* brushTextures;
extern Array* paperTextures;
extern float paperAngle;
extern float grainPower;               // [1]
extern char* paperAlphaGrain;          // grain 2 in grain mode 0; owned copy or null
extern char* paperColorGrain;          // grain 2 in grain modes 1 to 3; owned copy or null

// Edge darkening, read when the paint dries (noise files owned copies).
extern int32_t darkenEdgesMode;
extern float darkenEdgesSize;
extern float darkenEdgesBlurSize;
extern int32_t darkenEdgesBlurMultiplier;
extern float darkenEdgesNoise;
extern float darkenEdgesOpacity;
extern char* darkenEdgesNoiseFile;
extern bool needsDarkenEdges1;
extern int32_t darkenEdgesMode1;
extern float darkenEdgesSize1;
extern float darkenEdgesBlurSize1;
extern int32_t darkenEdgesBlurMultiplier1;
extern float darkenEdgesNoise1;
extern float darkenEdgesOpacity1;
extern char* darkenEdgesNoiseFile1;

// Stroke settings and the ranges of the brush settings.
extern bool needsFilling;
extern float minBrushWidth;            // [0.65]
extern float maxBrushWidth;            // [1.75]
extern float minBrushAlpha;            // [0.1]
extern float maxBrushAlpha;            // [0.9]
extern float minOpacity;               // [0.01]
extern float maxOpacity;               // [1.0]
extern float speedTextureRatio;
extern float speedHeightMin;
extern float speedHeightMax;
extern float speedMinimumHeightMin;
extern float speedMinimumHeightMax;
extern float pressureHeightMin;
extern float pressureHeightMax;
extern float pressureMinimumHeightMin;
extern float pressureMinimumHeightMax;
extern float currentAnimatorMaxSpeed;  // [1400]
extern float magicLineSpeedCoef;       // [0.5]
extern int32_t alphaDynamicSetting;    // [1] 0 separate, 1 layer, 2 brush0, 3 brush1

// Taper-out: the stroke pipeline eases the stroke's end over this distance
// (0: none) through the auxiliary layers below (owned, or null).
extern float taperOutDistance;
extern Layer* brushTaperOutLayer;
extern Layer* alphaBrushTaperOutLayer;

// The answer of "onPresetLoaded".
struct PresetLoadedAnswer {
    bool loaded;
    float brushAlpha;
    float strokeOpacity;
    float brushWidth;
    int32_t compositingMode;
    bool dried;
};

// The queued load; its argument is the request record.
void DrawingRenderer_LoadPreset(DrawingRendererEvent* event);
// The same load run at once, with a copy of path and no handler (a
// replayed header loads its preset so). Callers hold the engine lock and
// are not inside a frame's stroke.
void DrawingRenderer_LoadPresetNow(JNIEnv* env, const char* path);

// The base name of a preset path: its last '/'-separated part cut before
// the first '.' ("xmls/watercolor.03.xml" gives "watercolor").
std::string PresetLoading_BaseName(const char* path);
// Whether the wet paint on the canvas must dry before a preset at `path`:
// always when the new render layer is dry; for a wet one only when the
// render layer is still wet from the previous preset and that preset was
// none or had another base name (`previous` may be null).
bool PresetLoading_MustDry(bool newWet, bool renderLayerWet, const char* previous, const char* path);
// The answer of a successful load from the current state; `dried` as found.
PresetLoadedAnswer PresetLoading_Answer(bool dried);
// A setting in 0..1 at which a range [min, max] gives `value`:
// (value - min) / (max - min); 0 for a range of no width or a result that
// is not finite.
float PresetLoading_SettingForValue(float value, float min, float max);

// Frees what a load made for the surface (taper-out layers) and empties the
// value-setting lists, before the surface's animator goes.
void PresetLoading_TearDown();
