// PenolithRulerPatternImages: the ruler picker's pictures, drawn here rather
// than shipped: the icons "pn20.symmetry" (a disc cut by a mirror line),
// "pn20.straight.line" (a slanted line between two end dots), "pn20.grid"
// (a square grid of three by three cells) and "pn20.help" (a ringed question
// mark), each 32 x 32 points in dark grey, and "pnm20.background.selected"
// (the highlight behind the chosen row, a translucent blue rounded band,
// 200 x 50 points, scaled to the row by its image view). Each is drawn once
// and kept for the process. Null for any other name. Main thread only.
#pragma once

#include "kit/Image.h"

#include <string>

kit::Image* PenolithRulerPatternImages_Named(const std::string& name);
