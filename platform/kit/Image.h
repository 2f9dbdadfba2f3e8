// Image: a picture with a size in points, over a QImage of its pixels.
//
// The pixels are kept in sRGB, 8 bits per component with premultiplied alpha
// (QImage::Format_RGBA8888_Premultiplied), top row first as the toolkit
// keeps them. The size in points may differ from the pixel size (a 2x
// picture of 16 x 16 points has 32 x 32 pixels). Immutable once made.
#pragma once

#include "foundation/Data.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/Geometry.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class Image final : public foundation::Object {
    FOUNDATION_CLASS(Image)

    // Null for a null picture or a size that is not positive, or when memory
    // runs out. A zero `size` takes the pixel size.
    static foundation::Ref<Image> Make(const QImage& pixels, Size size = Size{});
    // Reads a PNG (or another format the toolkit reads); null when it cannot.
    static foundation::Ref<Image> MakeFromFile(const std::string& path, Size size = Size{});
    // Decodes encoded bytes (PNG, JPEG, ...); null when they are no image.
    // `format` (an extension such as "tga"; null: guessed from the bytes)
    // names formats the bytes do not announce themselves.
    static foundation::Ref<Image> MakeFromData(const uint8_t* bytes, size_t length, Size size = Size{},
                                               const char* format = nullptr);

    Size GetSize() const { return size; }
    const QImage& Pixels() const { return pixels; }

    // Whether a file with this path's extension is an image the toolkit
    // reads (the extension's type conforms to public image).
    static bool PathExtensionIsImage(const std::string& path);
    // The file-name extensions of every image format the toolkit's readers
    // (its plug-ins included) offer, lower case, sorted, without duplicates.
    static std::vector<std::string> ReadableExtensions();
    // The type identifier of an image file-name extension (any case):
    // "public.png", "com.compuserve.gif", "org.webmproject.webp", ... for
    // the formats with a known identifier, "public.image" for any other the
    // toolkit reads, and empty for an extension it does not read.
    static std::string TypeForExtension(std::string_view extension);
    // The first extension of a type identifier TypeForExtension answers
    // ("tga" for "com.truevision.tga-image"); empty for "public.image" and
    // types it does not know.
    static std::string ExtensionForType(std::string_view type);
    // The pixel size that encoded bytes or a file announce, read from their
    // header without decoding the pixels; false when they are no image the
    // toolkit reads.
    static bool PixelSizeOfData(const uint8_t* bytes, size_t length, int* width, int* height,
                                const char* format = nullptr);
    static bool PixelSizeOfFile(const std::string& path, int* width, int* height);

    // The picture encoded in a format the toolkit writes ("png", "jpeg"),
    // at a quality of 0-100 (-1: the format's default); null when it cannot
    // be encoded.
    foundation::Ref<foundation::Data> EncodedData(const char* format, int quality = -1) const;

private:
    Image(QImage pixels, Size size) : pixels(std::move(pixels)), size(size) {}
    const QImage pixels;
    const Size size;
};

} // namespace kit
