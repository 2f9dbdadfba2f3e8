#include "documents/document/PenolithDocumentType.h"

#include "documents/document/PenolithDocument.h"

#include "documents/PenolithPackage.h"
#include "kit/DocumentController.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

const char* const PenolithDocumentPSDType = "com.adobe.photoshop-image";
const char* const PenolithDocumentImageType = "public.image";
const char* const PenolithDocumentJPEGType = "public.jpeg";
const char* const PenolithDocumentPNGType = "public.png";
const char* const PenolithDocumentTIFFType = "public.tiff";

namespace {

// The image types the platform knows; each conforms to "public.image".
constexpr std::array<std::string_view, 16> ImageTypes = {
    "public.image",
    "public.png",
    "public.jpeg",
    "public.tiff",
    "com.compuserve.gif",
    "com.microsoft.bmp",
    "com.microsoft.ico",
    "public.heic",
    "public.heif",
    "org.webmproject.webp",
    "public.jpeg-2000",
    "com.truevision.tga-image",
    "public.xbitmap-image",
    "public.pbm",
    "public.pgm",
    "com.adobe.photoshop-image",
};

} // namespace

bool PenolithDocumentType_Equal(std::string_view a, std::string_view b)
{
    // Type identifiers compare without regard to ASCII case.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool PenolithDocumentType_ConformsToImage(std::string_view type)
{
    return std::any_of(ImageTypes.begin(), ImageTypes.end(),
                       [type](std::string_view image) { return PenolithDocumentType_Equal(type, image); });
}

PenolithDocumentReadWay PenolithDocumentType_ReadWay(std::string_view type)
{
    if (PenolithDocumentType_Equal(type, PenolithDocumentPSDType))
        return PenolithDocumentReadWay::PSDImport;
    if (PenolithDocumentType_Equal(type, PenolithPackageZipType))
        return PenolithDocumentReadWay::ZippedPackage;
    if (!PenolithDocumentType_ConformsToImage(type))
        return PenolithDocumentReadWay::FileWrapper;
    return PenolithDocumentReadWay::ImageImport;
}

void PenolithDocumentType_Register(kit::DocumentController* controller)
{
    if (!controller)
        return;
    struct Entry {
        const char* type;
        std::vector<std::string> extensions;
        const char* description;
    };
    const Entry entries[] = {
        {PenolithPackageType, {"pnt"}, "Penolith drawing"},
        {PenolithPackageZipType, {"pntz"}, "Penolith drawing, single file"},
        {PenolithDocumentPSDType, {"psd"}, "Photoshop document"},
        {PenolithDocumentPNGType, {"png"}, "PNG image"},
        {PenolithDocumentJPEGType, {"jpg", "jpeg"}, "JPEG image"},
        {PenolithDocumentTIFFType, {"tif", "tiff"}, "TIFF image"},
    };
    for (const Entry& entry : entries)
        controller->RegisterDocumentType(kit::DocumentType{
            entry.type, entry.extensions, [] { return foundation::Ref<kit::Document>(PenolithDocument::make()); },
            entry.description});
}
