// PenolithLayerImage: one engine layer as the layered writers take it (the
// PSD data and the layer folder): its pixels and the layer settings that
// travel with them.
#pragma once

#include "kit/Image.h"

#include <cstdint>

struct PenolithLayerImage {
    const kit::Image* image = nullptr; // borrowed; null: the engine gave no pixels
    int32_t compositingMode = 0;
    double opacity = 100.0; // percent
    bool hidden = false;
};
