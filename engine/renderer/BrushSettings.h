// BrushSettings: the host's adjustments of the loaded brush between preset
// loads.
//
// The width, alpha and stroke opacity sliders give settings from 0 to 1;
// they never overwrite what the preset gave its Speeds but rescale the
// values recorded in the value-setting lists (BrushValueSetting.h) over the
// preset's ranges (PresetLoading.h): a width setting w gives the factor
// f(w) = minBrushWidth + w (maxBrushWidth - minBrushWidth), an alpha
// setting a the target alpha t(a) = minBrushAlpha + a (maxBrushAlpha -
// minBrushAlpha). `alphaDynamicSetting` ties the alpha and opacity sliders:
// 1 makes the alpha slider set the stroke opacity, 2 and 3 make the opacity
// slider set the brush alpha, 0 keeps them apart.
//
// The entry points (EntryPoints.h) that change several values take the
// engine lock; plain getters and single-value setters take none and rely on
// the host calling them on the frame's thread.
#pragma once

#include "renderer/DrawingRendererEvent.h"

#include <cstdint>

extern float currentBrushWidth;    // [1] the last width setting
extern float currentBrushAlpha;    // [1] the last alpha setting
extern float currentOpacity;       // [1] the last stroke opacity setting
extern bool filterEnabled;         // [true] false: the pipeline passes points around the filter
extern float speedZoomExponent;    // [0.5] exponent of the zoom factor given to the animators
extern bool alphaBrushNeedsRandom; // [true]

// A dual brush paints plainly and dry (alpha mode 0, render layer dry) while
// plain is set: when the tool erases, or the main layer is alpha-locked;
// otherwise its preset's alpha mode and wetness (recorded at load) come
// back. Nothing for another renderer. Under the engine lock; layer
// selection and alpha lock call it too.
void DrawingRenderer_SetDualBrushPlain(bool plain);

// Whether the alpha brush moves its pattern by a random offset per stroke.
bool DrawingRenderer_AlphaBrushNeedsRandom();

// f(w) and t(a) over the loaded preset's ranges.
float BrushSettings_WidthFactor(float widthSetting);
float BrushSettings_TargetAlpha(float alphaSetting);

// The queued event behind a notified width change: regenerates the dabs of
// each brush of its argument (an Array of Brush*, owned by the event) in
// the frame, where the GL context is current, then frees the array. Brushes
// no longer installed by then (a load or a new surface ran first) are
// skipped, never touched.
void DrawingRenderer_NotifyBrushWidthDidChange(DrawingRendererEvent* event);
