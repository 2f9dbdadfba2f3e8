// PenolithBrushCursor: the canvas's cursor in the draw modes, and the tip
// measure it scales by.
//
// The cursor (PenolithBrushCursor_ForCanvas):
//   - while a sticker floats: the drag-copy cursor with Option held (the
//     modifier flags now), else the arrow; never cached;
//   - for the tools "cutter", "fill" and "text": the arrow;
//   - otherwise an outline of the brush at its size on screen: two circles
//     of diameter d points, white at half alpha 1.4 points wide under grey
//     0.25 0.7 points wide, with 1 point of margin, drawn at the canvas
//     screen's backing scale s, hot spot at the centre. d = brush width ×
//     (frame width ÷ drawable width) ÷ s × the brush multiplier: the brush's
//     backing pixels on screen, in points. d is at most the smaller side of
//     the canvas's bounds; below 3 points the cursor is
//     "Cursor.Penolith.small" (hot spot (16, 16)).
//   The outline is cached for the process under its key: the preset path,
//   the whole-number frame width and height, the brush width rounded to a
//   whole number, and s. A request with the same key answers the same
//   cursor, so the tip image is measured once per change of preset, zoom,
//   brush width or screen.
//
// The brush multiplier (PenolithBrushCursor_Multiplier): how much of the tip
// image the ink spans, 0..1; 1 for a procedural tip ("brushDab:..."). Of a
// tip made of several images ("a.png:b.png") the first is measured. A tip
// that cannot be found or read measures 0 (logged), so its cursor is the
// small one.
//
// Borrowed cursors live for the process. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Cursor.h"

#include <optional>
#include <string>

namespace kit {
class BitmapImageRep;
} // namespace kit
class PenolithView;

// The ink extent of a tip image: the larger of the ink rows' span ÷ height
// and the ink columns' span ÷ width, a pixel being ink when its first sample
// is 6 or more; 0 without ink.
double PenolithBrushCursor_InkExtent(const kit::BitmapImageRep& tip);
double PenolithBrushCursor_Multiplier(const std::optional<std::string>& brushName);

// An outline cursor of diameter `diameter` points drawn at `scale` (not
// cached); the small cursor below 3 points or when the picture cannot be
// made. Null only when memory runs out.
foundation::Ref<kit::Cursor> PenolithBrushCursor_Outline(double diameter, double scale);

// The draw modes' cursor for the canvas (borrowed).
kit::Cursor* PenolithBrushCursor_ForCanvas(PenolithView* view);
