// BrushDab: the procedural round tip, an anti-aliased disc blurred by a
// Gaussian, drawn into an alpha image.
//
// `BrushDab_Geometry` computes every size of one dab from the brush width,
// the content scale and the softness: the whole diameter d, the pixel size
// p = d x k, the blur half-width c, the work grid n x n, the power-of-two
// texture side L, where the grid sits in it, and the dab scale L / p by
// which stamping enlarges the quad so that the disc keeps the brush's size.
// `BrushDab_Render` draws the image for a diameter and a softness in pixels.
// Registering the image as a texture is the brush's job (Brush.h); this
// module touches no GL.
//
// Widths below 1 point and scale factors below 1 count as 1, so the pixel
// size is never 0 and the dab scale always finite. A dab whose grid would
// exceed BrushDabMaximumGridSize (a hostile width or softness from a preset
// file) is refused: its geometry says so and nothing is drawn.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t BrushDabMaximumGridSize = 4096;

struct BrushDabGeometry {
    int32_t diameter;      // d, whole points
    int32_t scale;         // k, whole content scale
    int32_t pixelSize;     // p = d x k
    float softnessPixels;  // k x softness
    int32_t blur;          // c = ceil(2 x softness pixels); the kernel has 2c + 1 weights
    int32_t gridSize;      // n
    int32_t side;          // L, the texture side
    int32_t offset;        // (L - n) / 2, where the grid starts in the image
    float dabScale;        // L / p
    bool valid;            // false when the grid would be too large
};

// width: the brush width in points; tap true truncates it instead of
// rounding up (the tap tip's rule). contentScale: the larger component of
// the content scale factor. softness: the number after "brushDab:".
BrushDabGeometry BrushDab_Geometry(float width, bool tap, float contentScale, float softness);

// The texture key of a dab: "brushDab:%d:%f" with the whole diameter and the
// softness.
std::string BrushDab_Key(int32_t diameter, float softness);

// Whether a tip name names a procedural dab (begins with "brushDab:").
bool BrushDab_IsKey(const char* name);

// The softness of "brushDab:%f" (1.0 when no number follows).
float BrushDab_SoftnessOfName(const char* name);
// The softness of a key "brushDab:%d:%f" (1.0 when it is missing).
float BrushDab_SoftnessOfKey(const char* key);

// Draws the dab of diameter a and Gaussian deviation s (both in pixels) into
// a new side x side alpha image, row after row, one byte per pixel; the
// caller owns it and frees it with BrushDab_FreeImage. Null when the grid
// would be too large or memory runs out.
uint8_t* BrushDab_Render(float diameter, float softnessPixels, int32_t* side);
void BrushDab_FreeImage(uint8_t* image);
