// BrushPositionHandler: the engine's stamp-position handler, which asks
// the host's brush handler where to stamp.
//
// Installed for brushes (Brush_SetHandler) while a brush handler is
// registered (PESetBrushHandler). For each stamp position (current layer
// points) it sends "onRenderAtPoint" ("([F)V") with the position in screen
// points; the host answers inside the call with PEBrushHandlerReturn, a
// float pair per position in screen points. The answer replaces the
// stamp's own position (a host that wants it too includes it); without an
// answer, or with an empty one, the stamp stays where it was. A trailing
// partial pair is ignored.
//
// Points cross between the current layer and the screen through the
// drawing renderer's conversions (unchanged while there is no main layer).
//
// Ownership: the answered list and its points belong to this module and
// stay valid until the next call. GL thread, under the engine lock (the
// host callback runs inside it); open an autorelease pool around calls.
#pragma once

#include "runtime/Geometry.h"

struct Array;

Array* DrawingRenderer_BrushSetPosition(Point* position);
