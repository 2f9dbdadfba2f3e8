// PenolithPSDData: a layered PSD file of a drawing, one PSD layer per engine
// layer, through the PSD writer (Strataform.h).
//
// Each layer with an image (premultiplied, as the engine hands layers out;
// the writer un-premultiplies) is added bottom first at offset (0, 0), named
// "Layer <i>" with its engine index i, with the blend key of its
// CompositingMode (PSDBlendTable.h; a number without a row writes "norm"),
// opacity round(percent) / 100 and visibility (not hidden). A layer without
// an image is left out of the file, and its index is not reused.
//
// Answers the file, or none when the writer gives no data (no layer with an
// image, a size the writer refuses); the writer's reason is logged
// ("PSD export: %s"), no error object is made. Layer images are borrowed for
// the call. Holds no state.
#pragma once

#include "documents/PenolithLayerImage.h"

#include <cstdint>
#include <optional>
#include <vector>

using PenolithPSDDataLayer = PenolithLayerImage;

std::optional<std::vector<uint8_t>> PenolithPSDData_Make(int64_t width, int64_t height,
                                                         const std::vector<PenolithPSDDataLayer>& layers);

// The opacity the writer gets for a layer of `percent` opacity: the percent
// rounded to a whole number, over 100, in single precision (47.6 gives 0.48).
float PenolithPSDData_Opacity(double percent);
