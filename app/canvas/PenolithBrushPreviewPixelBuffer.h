// PenolithBrushPreviewPixelBuffer: the grain picture behind the pastel brush
// preview (PenolithBrushPreviewView) and the sum that turns it into the
// preview's grain for a texture, contrast and opacity.
//
// The buffer holds one decoded copy of the grey picture "PastelPreview"
// (bytes R, G, B, A, alpha premultiplied and last, 4 × width bytes a row)
// and four parameters that are rewritten before every draw. A grain pixel
// is black with an alpha from the picture's red byte v, scaled by the
// opacity (v × (1 − (1 − opacity)^5)): transparent below the low threshold,
// opaque above the high one, a ramp between. Higher texture raises both
// thresholds (more of the picture transparent); higher contrast narrows the
// ramp (contrast 1: a hard edge). Parameters outside 0..1 are taken as the
// nearest end, so the ramp never inverts or divides by zero.
//
// `PenolithBrushPreviewPixelBuffer_Shared` is made once per process from the
// asset "images/PastelPreview.png" (found as PenolithAssetLookup finds
// assets) and never freed; when the picture
// cannot be read the buffer is empty (the preview then shows the plain
// stroke) and the failure is logged once. Main thread only.
#pragma once

#include "foundation/Ref.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {
class Image;
}

struct PenolithBrushPreviewPixelBuffer {
    std::vector<uint8_t> pixels; // the picture, R G B A per pixel
    int width = 0;
    int height = 0;
    size_t bytesPerRow = 0;
    size_t byteCount = 0;
    // Rewritten before every draw.
    float texture = 0.0f;
    float contrast = 0.0f;
    float exponentParameter = 0.2f;
    float adjustedOpacity = 1.0f; // opacity × 0.99 + 0.01
};

struct PenolithBrushPreviewThresholds {
    int low = 0;
    int high = 0;
};

extern const char* const PenolithBrushPreviewImageName; // "PastelPreview"

// The buffer of a picture drawn at its own pixel size (an empty buffer for a
// null picture or one larger than 4096 pixels a side).
PenolithBrushPreviewPixelBuffer PenolithBrushPreviewPixelBuffer_MakeFromImage(const QImage& picture);
// The process's buffer (see the manual). Borrowed, lives for the process.
PenolithBrushPreviewPixelBuffer* PenolithBrushPreviewPixelBuffer_Shared();

void PenolithBrushPreviewPixelBuffer_SetParameters(PenolithBrushPreviewPixelBuffer* buffer, float texture,
                                                   float contrast, float opacity);
PenolithBrushPreviewThresholds PenolithBrushPreviewPixelBuffer_Thresholds(float texture, float contrast);
// The opacity scale of the picture's values: 1 − (1 − adjusted)^(1/exponent).
double PenolithBrushPreviewPixelBuffer_OpacityScale(const PenolithBrushPreviewPixelBuffer* buffer);
// The grain alpha of a picture value after scaling.
uint8_t PenolithBrushPreviewPixelBuffer_GrainAlpha(int scaledValue, PenolithBrushPreviewThresholds thresholds);
// Fills `count` bytes of the grain image from byte `position` on (whole
// pixels or parts of them), as a direct data provider asks; answers the
// bytes written (fewer at the end of the buffer).
size_t PenolithBrushPreviewPixelBuffer_GetBytes(const PenolithBrushPreviewPixelBuffer* buffer, uint8_t* out,
                                                size_t position, size_t count);
// The whole grain image for the current parameters; null for an empty
// buffer or when memory runs out.
foundation::Ref<kit::Image> PenolithBrushPreviewPixelBuffer_GrainImage(const PenolithBrushPreviewPixelBuffer* buffer);
