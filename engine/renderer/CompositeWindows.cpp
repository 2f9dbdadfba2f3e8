/*
 * Keeps three equally sized layers between calls: a box that fits gets the existing ones, and a
 * larger one has all three freed and made anew.
 */
#include "renderer/CompositeWindows.h"

#include "runtime/Layer.h"

#include <algorithm>

bool compositeWindowsDisabled = false;

namespace {

Layer* windows[3] = {nullptr, nullptr, nullptr};

void FreeAll()
{
    for (Layer*& window : windows) {
        Layer_Free(window);
        window = nullptr;
    }
}

} // namespace

bool CompositeWindows_Get(int32_t width, int32_t height, CompositeWindowSet* set)
{
    // Multiplied in 64 bits, so large sides cannot overflow. The limit is 2,097,152 pixels, which
    // 2048 x 1024 just meets.
    if (compositeWindowsDisabled || width <= 0 || height <= 0 ||
        int64_t{width} * height > CompositeWindows_MaximumPixels)
        return false;
    int32_t haveWidth = windows[0] ? static_cast<int32_t>(Layer_GetWidth(windows[0])) : 0;
    int32_t haveHeight = windows[0] ? static_cast<int32_t>(Layer_GetHeight(windows[0])) : 0;
    if (width > haveWidth || height > haveHeight) {
        int32_t newWidth = std::max(width, haveWidth);
        int32_t newHeight = std::max(height, haveHeight);
        // Growing both sides can pass the limit although each box is within it: 2000 x 500 held
        // and 500 x 2000 asked for would make 2000 x 2000, so the set becomes 500 x 2000 instead.
        if (int64_t{newWidth} * newHeight > CompositeWindows_MaximumPixels) {
            newWidth = width;
            newHeight = height;
        }
        FreeAll();
        const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (Layer*& window : windows) {
            window = Layer_Create(Layer_DefaultLayerFormat, clear, nullptr, static_cast<float>(newWidth),
                                  static_cast<float>(newHeight));
            if (!window || !Layer_GetTextureID(window)) {
                // All or nothing: a partial set is dropped, so the size of windows[0] can speak
                // for all three.
                FreeAll();
                return false;
            }
        }
    }
    set->pair[0] = windows[0];
    set->pair[1] = windows[1];
    set->temp = windows[2];
    return true;
}

void CompositeWindows_TearDown()
{
    FreeAll();
}
