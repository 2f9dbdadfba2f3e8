// PenolithSymmetryPickerImages: the symmetry picker's pictures, drawn here
// rather than shipped: "pn20.symmetry.2", ".4", ".6" and ".8" (a disc cut
// by the mirror lines of 1 to 4 axes, 32 x 32 points) and
// "pnm20.tip.selected" (the selected button's background, a translucent blue
// square, 40 x 40 points). Each is drawn once and kept for the process.
// Null for any other name. Main thread only.
#pragma once

#include "kit/Image.h"

#include <string>

kit::Image* PenolithSymmetryPickerImages_Named(const std::string& name);
