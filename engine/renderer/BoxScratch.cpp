/*
 * Keeps one layer for box-sized drawing and replaces it when a request does not fit. A returned
 * pointer is good only until a later request has to grow the layer, or until teardown, so callers
 * should ask again for each use.
 */
#include "renderer/BoxScratch.h"

#include "runtime/Layer.h"

#include <algorithm>

bool boxScratchDisabled = false;

namespace {

Layer* scratch = nullptr;

} // namespace

Layer* BoxScratch_Get(int32_t width, int32_t height)
{
    if (boxScratchDisabled || width <= 0 || height <= 0 || int64_t{width} * height > BoxScratch_MaximumPixels)
        return nullptr;
    int32_t haveWidth = scratch ? static_cast<int32_t>(Layer_GetWidth(scratch)) : 0;
    int32_t haveHeight = scratch ? static_cast<int32_t>(Layer_GetHeight(scratch)) : 0;
    if (width <= haveWidth && height <= haveHeight)
        return scratch;
    // Grown along both sides at once, so that boxes of other shapes that
    // came before still fit; never beyond the limit.
    int32_t newWidth = std::max(width, haveWidth);
    int32_t newHeight = std::max(height, haveHeight);
    // With 4096 x 100 kept, a request for 100 x 4096 would grow to 16777216 pixels, above the
    // limit of 4194304. Only the asked box is made then, which passed the limit check above.
    if (int64_t{newWidth} * newHeight > BoxScratch_MaximumPixels) {
        newWidth = width;
        newHeight = height;
    }
    Layer_Free(scratch);
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    scratch = Layer_Create(Layer_DefaultLayerFormat, clear, nullptr, static_cast<float>(newWidth),
                           static_cast<float>(newHeight));
    // A layer without a texture cannot be drawn into. Dropping it lets the next call try again.
    if (scratch && !Layer_GetTextureID(scratch)) {
        Layer_Free(scratch);
        scratch = nullptr;
    }
    return scratch;
}

void BoxScratch_TearDown()
{
    Layer_Free(scratch);
    scratch = nullptr;
}
