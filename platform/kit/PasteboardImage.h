// PasteboardImage: images on the general pasteboard, read as outside input.
//
// Whatever another program put on the pasteboard is untrusted: before any
// pixel is decoded the bytes (or the file a link names) must announce a
// picture the toolkit reads, no side above `maximumSide` and no more than
// `maximumPixels` pixels; a file must be a regular file of at most
// `maximumFileBytes`. A refusal answers null and says why in `refusal`
// (may be null).
//
// Writing: an image goes on the pasteboard as one item holding its PNG
// encoding (PasteboardTypePNG), which every image reader of the desktop
// takes. Main thread only.
#pragma once

#include "kit/Image.h"
#include "kit/Pasteboard.h"

#include "foundation/Data.h"
#include "foundation/Ref.h"

#include <string>

namespace kit {

struct PasteboardImageLimits {
    int maximumSide = 16384;
    double maximumPixels = 8192.0 * 8192.0;
    long long maximumFileBytes = 512LL * 1024 * 1024;
};

foundation::Ref<Image> Pasteboard_ReadImageData(const foundation::Data* data, const PasteboardImageLimits& limits,
                                                std::string* refusal);
foundation::Ref<Image> Pasteboard_ReadImageFile(const std::string& path, const PasteboardImageLimits& limits,
                                                std::string* refusal);
// An item offering the PNG bytes; null for no data or bytes without the PNG
// signature, or when memory runs out.
foundation::Ref<PasteboardItem> PasteboardItem_MakeWithPNG(foundation::Data* png);
// An item offering the image's PNG encoding; null when it cannot be encoded.
foundation::Ref<PasteboardItem> PasteboardItem_MakeWithImage(const Image* image);

} // namespace kit
