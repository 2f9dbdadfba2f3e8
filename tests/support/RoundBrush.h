// RoundBrush: a plain round hard brush installed straight into the engine as
// its renderer, for tests that draw real strokes without loading presets.
// Header-only, for programs that link the engine core.
#pragma once

#include "brushes/Brush.h"
#include "brushes/Renderer.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/StrokeSettings.h"

// A round hard brush of the given width in opaque colour, installed as the
// engine's renderer (the engine frees it with the surface).
inline Brush* RoundBrush_Install(float width, const float rgb[3])
{
    Brush* brush = Brush_Alloc();
    Brush_SetBrushWidth(brush, width);
    Brush_SetTapBrushWidth(brush, width);
    Brush_SetFlow(brush, 0.1f);
    Renderer_SetShader(&brush->renderer, "coloredPremultipliedAlphaOnlyShader");
    Brush_SetTapShader(brush, "coloredPremultipliedAlphaOnlyShader");
    Brush_SetBrushDab(brush, 0.0f);
    Brush_SetTapBrushDab(brush, 0.0f);
    Brush_GenerateDabIfNeeded(brush);
    Brush_GetColor(brush)[3] = 1.0f;
    Brush_GetTapColor(brush)[3] = 1.0f;
    currentRenderer = &brush->renderer;
    rendererDeallocator = Brush_Free;
    color[0] = rgb[0];
    color[1] = rgb[1];
    color[2] = rgb[2];
    return brush;
}

