// BrushScale: the two sizes brushes need from the drawing renderer.
//
// The content scale factor (backing pixels per point, x and y) sets the
// pixel size of procedural dabs; the layer scale (main layer size over
// document size, x and y) sets the render size of stamps. The drawing
// renderer writes both whenever its surface or document changes; until then
// both are (1, 1). Module state, used on the GL thread only.
#pragma once

#include "runtime/Geometry.h"

void BrushScale_SetContentScaleFactor(Point scale);
Point BrushScale_GetContentScaleFactor();
void BrushScale_SetLayerScale(Point scale);
Point BrushScale_GetLayerScale();
