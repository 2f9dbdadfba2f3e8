// PenolithCursors: the canvas's named cursors ("Cursor.Penolith.move",
// "Cursor.Penolith.Magnifier", "Cursor.Penolith.Magnifier+",
// "Cursor.Penolith.Magnifier-", and "Cursor.Penolith.small", the draw modes'
// cursor for a brush too small to outline: a ring of 4 points about the
// picture's centre with a dot in it), each made once for the process.
//
// The pictures are drawn here (32 x 32 points, dark strokes with a light
// rim so they show on any paper), so no image file has to ship with them.
// Asking again for a name answers the same cursor, whatever hot spot is
// passed the second time. A name without a picture answers null.
// Main thread only.
#pragma once

#include "kit/Geometry.h"

#include <string>

namespace kit {
class Cursor;
}

extern const char* const PenolithCursorMove;          // "Cursor.Penolith.move"
extern const char* const PenolithCursorMagnifier;     // "Cursor.Penolith.Magnifier"
extern const char* const PenolithCursorMagnifierPlus; // "Cursor.Penolith.Magnifier+"
extern const char* const PenolithCursorMagnifierMinus; // "Cursor.Penolith.Magnifier-"
extern const char* const PenolithCursorSmall;          // "Cursor.Penolith.small"

// Borrowed: the cursor lives for the process. `hotSpot` in points from the
// picture's top-left corner.
kit::Cursor* PenolithCursors_Named(const std::string& name, kit::Point hotSpot);
