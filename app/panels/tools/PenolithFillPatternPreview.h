// PenolithFillPatternPreview: the pictures on the fill pattern picker's
// buttons, in the colours the patterns would paint with.
//
//   PlainColor      the plain column's swatch colour for a row: the colour
//                   with alpha row × 4 / 25 + 0.2 (0.2 .. 0.84); the swatch
//                   is then tinted, so it shows the brush colour at that
//                   coverage.
//   DrawGradient    the preview of gradient kind 0..4 over (0, 0, W, H) of a
//                   context (W, H: the size truncated), drawn with the fill
//                   tool's own gradient renderer (PenolithGradientRenderer):
//                     0  linear, opaque white at the right edge to clear
//                        white at the left (a mask, tinted afterwards)
//                     1  radial, opaque white at the centre to clear white at
//                        radius W/2 and in the corners (a mask)
//                     2  linear, the mixer's color0 at the right edge to its
//                        color1 at the left
//                     3  radial, color0 at the centre to color1 at the corners
//                     4  halftone: dots 6 apart (screen at the centre, angle
//                        0, sharpness 0.95) over a black-to-white ramp from
//                        the left edge to the right: opaque white dots, clear
//                        gaps (a mask)
//                   The rectangle is cleared first; any other index, or 2 and
//                   3 while the mixer has no colours yet, leaves it clear.
//   GradientImage   a new size-point image holding DrawGradient's preview.
//   ImageFromPattern the colour painted through a pattern image's grey
//                   levels, stretched over a new image of `size`: full colour
//                   where the pattern is white, none where it is black or
//                   transparent (transparent parts read as black).
//   TintedImage     a copy of an image whose every visible pixel takes the
//                   colour, its alpha kept (the colour filled over it,
//                   source atop).
// Images are made at one pixel per point. A size that is not positive, or
// more than 16384 a side, makes no image. Each call owns what it returns;
// nothing is cached. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Geometry.h"
#include "kit/GraphicsContext.h"
#include "kit/Image.h"

#include <cstdint>
#include <optional>

// The colour mixer's two end colours (none while the mixer has none).
struct PenolithFillPatternMixerColors {
    std::optional<kit::Color> color0;
    std::optional<kit::Color> color1;
};

kit::Color PenolithFillPatternPreview_PlainColor(kit::Color color, uint64_t row);

// Nothing without a context.
void PenolithFillPatternPreview_DrawGradient(kit::GraphicsContext* context, int64_t index, kit::Size size,
                                             const PenolithFillPatternMixerColors& mixer);
foundation::Ref<kit::Image> PenolithFillPatternPreview_GradientImage(int64_t index, kit::Size size,
                                                                     const PenolithFillPatternMixerColors& mixer);

// Null for a null pattern or a bad size.
foundation::Ref<kit::Image> PenolithFillPatternPreview_ImageFromPattern(const kit::Image* pattern, kit::Size size,
                                                                        kit::Color color);
// Null for a null image.
foundation::Ref<kit::Image> PenolithFillPatternPreview_TintedImage(const kit::Image* image, kit::Color color);
