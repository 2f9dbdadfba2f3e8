// StrokeSettings: the engine-wide settings the stroke pipeline reads, which
// preset loading and the brush settings write.
//
//  - `filterEnabled`: points pass through the current filter chain.
//  - `speedZoomExponent`: the animators see speeds scaled by the zoom
//    (render layer frame width / document width) raised to this power.
//  - `taperOutDistance`: path length in points of a stroke's redrawable
//    tail; 0 draws every segment once, without taper-out.
//  - `needsFilling`: the preset fills lassos; strokes keep `fillingPoints`,
//    are drawn white and tinted by the render layer.
//  - `toolAsEraser`: the brush erases (render layer compositing mode 24).
//  - `brushTaperOutLayer`, `alphaBrushTaperOutLayer`: the scratch layers the
//    tail is redrawn into; made, sized and attached as auxiliary layers of
//    the render and alpha layers by preset loading, which owns them. Null
//    while no preset with a taper-out distance is loaded.
//
// The values are defined by their writers (BrushSettings, PresetLoading);
// this header gathers them for the pipeline.
//
// Plain values on the GL thread, under the engine lock; nothing here locks.
#pragma once

#include "renderer/BrushSettings.h"
#include "renderer/PresetLoading.h"
