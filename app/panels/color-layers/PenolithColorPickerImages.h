// PenolithColorPickerImages: the colour picker's button pictures, drawn
// here rather than shipped: the OK button (`title` in white over the
// picker's orange, sRGB (0.89, 0.24, 0.14) as single-precision values, with
// corners rounded by 3 points), and the close and reset glyphs (dark grey
// strokes, 20 x 20 points). Text is drawn only with a display (the kit's
// text layout draws nothing without one). New images each call, owned by
// the caller; null when memory runs out. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Geometry.h"
#include "kit/Image.h"

#include <string>

// The OK button's background colour.
kit::Color PenolithColorPickerImages_OKColor();
foundation::Ref<kit::Image> PenolithColorPickerImages_OKButton(kit::Size size, const std::string& title);
foundation::Ref<kit::Image> PenolithColorPickerImages_Close();
foundation::Ref<kit::Image> PenolithColorPickerImages_Reset();
