// PenolithLayerPixels: a layer's pixels as the engine reads them back (RGBA,
// 4 bytes a pixel, premultiplied, row after row), and the box of its
// visible pixels.
//
// A pixel is visible when its alpha (fourth byte) is not 0. The record
// borrows its bytes; `valid` is false when they are fewer than width ×
// height × 4 (or the size is not positive), and then nothing is visible.
#pragma once

#include "foundation/Ref.h"
#include "kit/Geometry.h"
#include "kit/Image.h"

#include <cstddef>
#include <cstdint>

struct PenolithLayerPixels {
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    long width = 0;
    long height = 0;
};

bool PenolithLayerPixels_IsValid(const PenolithLayerPixels& pixels);

// The smallest box (column, row, width, height; rows from the first row of
// the data) holding every visible pixel; false when none is.
bool PenolithLayerPixels_VisibleBox(const PenolithLayerPixels& pixels, kit::Rect* box);

// The box's pixels as an image (sRGB, 8 bits, premultiplied alpha last,
// rows in data order, one point a pixel); null for a box outside the pixels
// or when memory runs out.
foundation::Ref<kit::Image> PenolithLayerPixels_ImageOfBox(const PenolithLayerPixels& pixels, kit::Rect box);
