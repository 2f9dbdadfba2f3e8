// PSDComposite: the merged image of the PSD writer, composited on the CPU.
//
// The blend operations are the separable and non-separable blend modes of
// PDF (the ones Core Graphics offers): the colour of a pixel is
// (1 - ab) cs + (1 - as) cb + as ab B(Cb, Cs) on premultiplied values, alpha
// as + ab - as ab. `PSDComposite_DrawBitmap` draws a whole premultiplied RGBA
// bitmap with its top-left corner at (x, y) onto a premultiplied RGBA canvas,
// with `opacity` as global alpha; the canvas edges clip it. Results are
// rounded to the nearest byte. Nothing here keeps the caller's memory.
#pragma once

#include <cstddef>
#include <cstdint>

enum PSDBlendOperation : int {
    PSDBlendNormal,
    PSDBlendMultiply,
    PSDBlendScreen,
    PSDBlendOverlay,
    PSDBlendDarken,
    PSDBlendLighten,
    PSDBlendColorDodge,
    PSDBlendColorBurn,
    PSDBlendSoftLight,
    PSDBlendHardLight,
    PSDBlendDifference,
    PSDBlendExclusion,
    PSDBlendHue,
    PSDBlendSaturation,
    PSDBlendColor,
    PSDBlendLuminosity,
};

// A borrowed view of 8-bit RGBA pixels, premultiplied, rows top first.
struct PSDBitmap {
    const uint8_t* pixels = nullptr;
    int64_t width = 0;
    int64_t height = 0;
    size_t stride = 0;  // bytes from one row to the next
};

// B(Cb, Cs) for straight colours in 0-1.
void PSDComposite_Blend(PSDBlendOperation operation, const float backdrop[3], const float source[3],
                        float result[3]);

void PSDComposite_DrawBitmap(uint8_t* canvas, int64_t canvas_width, int64_t canvas_height, const PSDBitmap& bitmap,
                             int64_t x, int64_t y, float opacity, PSDBlendOperation operation);
