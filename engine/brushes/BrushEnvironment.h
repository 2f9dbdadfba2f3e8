// BrushEnvironment: what brushes need to know of the drawing renderer's
// layers, which it keeps here for them.
//
// The layer scale (main layer size over document size, x and y) sets the
// render size of stamps; the paper's file name (the background file of the
// paper layer, or none) chooses the grain of brushes that follow the paper.
// The drawing renderer writes them when its document or paper changes; until
// then the scale is (1, 1) and there is no paper file. (The content scale
// factor, which sizes procedural dabs, is the drawing renderer's own
// `contentScaleFactor`.) Module state, used on the GL thread only; the paper
// name is copied.
#pragma once

#include "runtime/Geometry.h"

void BrushEnvironment_SetLayerScale(Point scale);
Point BrushEnvironment_GetLayerScale();
// name borrowed; null: no paper file.
void BrushEnvironment_SetPaperFileName(const char* name);
// Null when none; valid until the next set.
const char* BrushEnvironment_GetPaperFileName();
