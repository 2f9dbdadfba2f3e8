// BrushEnvironment: what brushes need to know of the drawing renderer.
//
// The content scale factor (backing pixels per point, x and y) sets the
// pixel size of procedural dabs; the layer scale (main layer size over
// document size, x and y) sets the render size of stamps; the paper's file
// name (the background file of the paper layer, or none) chooses the grain
// of brushes that follow the paper. The drawing renderer writes them when
// its surface, document or paper changes; until then the scales are (1, 1)
// and there is no paper file. Module state, used on the GL thread only; the
// paper name is copied.
#pragma once

#include "runtime/Geometry.h"

void BrushEnvironment_SetContentScaleFactor(Point scale);
Point BrushEnvironment_GetContentScaleFactor();
void BrushEnvironment_SetLayerScale(Point scale);
Point BrushEnvironment_GetLayerScale();
// name borrowed; null: no paper file.
void BrushEnvironment_SetPaperFileName(const char* name);
// Null when none; valid until the next set.
const char* BrushEnvironment_GetPaperFileName();
