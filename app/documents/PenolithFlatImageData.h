// PenolithFlatImageData: the flattened drawing (the visible layers as one
// image) encoded for a document type: "public.jpeg" as JPEG at compression
// factor 0.6, "public.png" as PNG, any other type as TIFF
// (PenolithTIFFData.h). Types are compared as exact strings.
//
// `PenolithFlatImageData_LoadedFormatAfterWrite` is the rule by which
// writing a flat image forgets that a document came from an image: a plain
// image (loaded format 1) with 3 or more layers, or a JPEG (2) with 2 or
// more, becomes a native document (0); every other value stays.
//
// Answers new bytes owned by the caller, or null when there is no image or
// encoding fails. The image is borrowed. Holds no state.
#pragma once

#include "foundation/Data.h"
#include "foundation/Ref.h"
#include "kit/Image.h"

#include <cstdint>
#include <string>

extern const char* const PenolithImageTypeJPEG; // "public.jpeg"
extern const char* const PenolithImageTypePNG;  // "public.png"
extern const char* const PenolithImageTypePSD;  // "com.adobe.photoshop-image"

inline constexpr double PenolithFlatImageJPEGCompressionFactor = 0.6;

foundation::Ref<foundation::Data> PenolithFlatImageData_Encode(const kit::Image* image, const std::string& type);

int32_t PenolithFlatImageData_LoadedFormatAfterWrite(int32_t loadedFormat, uint64_t numberOfLayers);
