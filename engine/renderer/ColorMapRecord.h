// ColorMapRecord: the wet colour map's undo record "colormap#<redoable>".
//
// Stacking snapshots the cells over `curveArea` (one cell of margin,
// clipped; rows from the top) from the map's stack copy, that is the map as
// it was when the previous colour-map record was stacked, and then refreshes
// the stack copy from the live map. Undo writes the cells back (a redoable
// record first keeps the current cells for redo) and refreshes the copy.
// Each cell is four floats (bytesPerPixel 16). The snapshot goes through
// the same writer and temporary files as layer snapshots.
//
// Called inside the frame with the engine lock held; nothing while
// `disableUndoStack` is set.
#pragma once

#include "renderer/UndoRecords.h"

// Region of a colour-map snapshot for `area` (points) on a map of `width` x
// `height` cells of `cellScale` pixels at `scale` pixels per point.
UndoRegion DrawingRenderer_ColorMapSnapshotRegion(Rect area, int32_t width, int32_t height, Point scale,
                                                  float cellScale);

void DrawingRenderer_StackColorMap(bool redoable);

// Whether a finished stroke must also stack a redoable colour-map record:
// the current brush renderer mixes colour in (rate at least 0.00001 away
// from 0) while colour mixing is enabled. False for any other renderer.
bool DrawingRenderer_NeedStackColorMap();
