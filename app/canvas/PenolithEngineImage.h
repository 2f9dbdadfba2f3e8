// PenolithEngineImage: an image (kit/Image.h) over the pixels the engine
// hands out (layer and preview reads): width x height pixels, 4 bytes each
// in the order R, G, B, A, 8 bits per component, colour premultiplied by
// alpha, rows without padding, the first row at the top. That is the kit's
// own pixel format, so the image shares the delivered bytes, without a copy
// or any conversion; its size in points is its size in pixels.
//
// The bytes come from outside this module, so they are checked: null (and a
// logged line naming `what`) when the object is no data object, the size is
// not positive or wider than PenolithEngineImageMaximumSide, or the data does
// not hold exactly width x height x 4 bytes.
//
// Ownership: the image retains the data object for as long as it (or any
// copy of its pixels) lives; the caller owns the answered image.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Image.h"

#include <cstdint>

constexpr int64_t PenolithEngineImageMaximumSide = 16384;

// Whether a read of width x height pixels can be asked for.
bool PenolithEngineImage_IsValidSize(int64_t width, int64_t height);

foundation::Ref<kit::Image> PenolithEngineImage_Make(foundation::Object* data, int64_t width, int64_t height,
                                                     const char* what);
