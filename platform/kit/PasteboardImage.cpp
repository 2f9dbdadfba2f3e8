/*
 * Reads images from bytes or files under size limits, and wraps PNG bytes as pasteboard items.
 * Both readers run their cheap checks first and ask for the announced pixel size before decoding,
 * since a small file can announce a picture that needs a great deal of memory. The first failed
 * check supplies the reason and ends the read.
 */
#include "kit/PasteboardImage.h"

#include <sys/stat.h>

#include <cstring>

namespace kit {

namespace {

void Refuse(std::string* refusal, const std::string& why)
{
    // Called only on failure: a successful read leaves the caller's string as it was, so the
    // returned image, not the string, tells success.
    if (refusal)
        *refusal = why;
}

bool SizeIsAllowed(int width, int height, const PasteboardImageLimits& limits)
{
    // Both limits must hold. With the defaults, 16384 x 4096 has exactly the permitted 67108864
    // pixels and passes, 16384 x 4097 fails on pixels, and 16385 x 1 fails on its side. The
    // product is taken in double because two large sides can overflow an int.
    return width >= 1 && height >= 1 && width <= limits.maximumSide && height <= limits.maximumSide &&
           static_cast<double>(width) * static_cast<double>(height) <= limits.maximumPixels;
}

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

} // namespace

foundation::Ref<Image> Pasteboard_ReadImageData(const foundation::Data* data, const PasteboardImageLimits& limits,
                                                std::string* refusal)
{
    if (!data || data->Length() == 0) {
        Refuse(refusal, "no image data");
        return nullptr;
    }
    int width = 0, height = 0;
    if (!Image::PixelSizeOfData(data->Bytes(), data->Length(), &width, &height)) {
        Refuse(refusal, "the data (" + std::to_string(data->Length()) + " bytes) is no image that can be read");
        return nullptr;
    }
    if (!SizeIsAllowed(width, height, limits)) {
        Refuse(refusal, "the image is too large (" + SizeText(width, height) + ")");
        return nullptr;
    }
    // An acceptable announced size does not prove that the rest of the data is intact, so decoding
    // can still fail.
    foundation::Ref<Image> image = Image::MakeFromData(data->Bytes(), data->Length());
    if (!image)
        Refuse(refusal, "the image data does not decode");
    return image;
}

foundation::Ref<Image> Pasteboard_ReadImageFile(const std::string& path, const PasteboardImageLimits& limits,
                                                std::string* refusal)
{
    struct stat info;
    // stat follows symbolic links, so a link to a regular file passes. Directories and pipes are
    // refused before an attempt to read them, which for a pipe could block.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        Refuse(refusal, "\"" + path + "\" is no readable file");
        return nullptr;
    }
    if (static_cast<long long>(info.st_size) > limits.maximumFileBytes) {
        Refuse(refusal, "\"" + path + "\" is too large (" + std::to_string(info.st_size) + " bytes)");
        return nullptr;
    }
    int width = 0, height = 0;
    if (!Image::PixelSizeOfFile(path, &width, &height)) {
        Refuse(refusal, "\"" + path + "\" is no image that can be read");
        return nullptr;
    }
    if (!SizeIsAllowed(width, height, limits)) {
        Refuse(refusal, "\"" + path + "\" is too large (" + SizeText(width, height) + ")");
        return nullptr;
    }
    foundation::Ref<Image> image = Image::MakeFromFile(path);
    if (!image)
        Refuse(refusal, "\"" + path + "\" does not decode");
    return image;
}

foundation::Ref<PasteboardItem> PasteboardItem_MakeWithPNG(foundation::Data* png)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested before memcmp so that short data is not read past its end. Only the
    // signature is checked; the picture itself is not decoded.
    if (!png || png->Length() < sizeof signature || std::memcmp(png->Bytes(), signature, sizeof signature) != 0)
        return nullptr;
    foundation::Ref<PasteboardItem> item = PasteboardItem::Make();
    // The item retains the caller's data object instead of copying the bytes.
    if (item)
        item->SetDataForType(png, PasteboardTypePNG);
    return item;
}

foundation::Ref<PasteboardItem> PasteboardItem_MakeWithImage(const Image* image)
{
    // A null image or a failed encoding both arrive as null data, which PasteboardItem_MakeWithPNG
    // answers with null.
    foundation::Ref<foundation::Data> png = image ? image->EncodedData("png") : nullptr;
    return PasteboardItem_MakeWithPNG(png.Get());
}

} // namespace kit
