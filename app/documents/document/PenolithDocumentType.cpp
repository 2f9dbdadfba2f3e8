/*
 * Decides how a document type identifier is treated: whether two are equal, whether one is an
 * image, which way a file of that type is read, and which types the application opens. All of it
 * rests on the same comparison, which ignores ASCII case, and on a fixed image table. Registration
 * starts from the application's own types and then widens the list with the formats the image
 * readers report, so it has to run after those readers are available.
 */
#include "documents/document/PenolithDocumentType.h"

#include "documents/document/PenolithDocument.h"

#include "documents/PenolithPackage.h"
#include "kit/DocumentController.h"
#include "kit/Image.h"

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
constexpr std::array<std::string_view, 20> ImageTypes = {
    "public.image",
    "public.png",
    "public.jpeg",
    "public.tiff",
    "com.compuserve.gif",
    "com.microsoft.bmp",
    "com.microsoft.ico",
    "com.microsoft.cur",
    "com.apple.icns",
    "public.ppm",
    "public.svg-image",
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

// The sizes are compared first because std::equal is given no end for the second range and would
// read past a shorter one.
bool PenolithDocumentType_Equal(std::string_view a, std::string_view b)
{
    // Type identifiers compare without regard to ASCII case.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for a negative char, which a byte
               // above 127 can be.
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
    // PSD must be tested before the image table, which contains it and would send it to
    // ImageImport. For example, "public.jpeg" falls through to ImageImport, while a package type
    // is no image and stops at FileWrapper.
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
        std::string type;
        std::vector<std::string> extensions;
        std::string description;
    };
    std::vector<Entry> entries = {
        {PenolithPackageType, {"pnt"}, "Penolith drawing"},
        {PenolithPackageZipType, {"pntz"}, "Penolith drawing, single file"},
        {PenolithDocumentPSDType, {"psd"}, "Photoshop document"},
        {PenolithDocumentPNGType, {"png"}, "PNG image"},
        {PenolithDocumentJPEGType, {"jpg", "jpeg"}, "JPEG image"},
        {PenolithDocumentTIFFType, {"tif", "tiff"}, "TIFF image"},
    };
    // Every other image format the toolkit's readers offer opens as a flat
    // image, under its type identifier (extensions of one type together).
    for (const std::string& extension : kit::Image::ReadableExtensions()) {
        // An extension already claimed is skipped, so "jpg" stays with the JPEG entry above
        // whatever type the reader would give it.
        bool taken = std::any_of(entries.begin(), entries.end(), [&extension](const Entry& entry) {
            return std::find(entry.extensions.begin(), entry.extensions.end(), extension) != entry.extensions.end();
        });
        std::string type = kit::Image::TypeForExtension(extension);
        if (taken || type.empty())
            continue;
        // Extensions sharing a type join one entry, so a type is not registered twice; a new type
        // gets an entry with an empty description.
        auto same = std::find_if(entries.begin(), entries.end(), [&type](const Entry& entry) { return entry.type == type; });
        if (same != entries.end())
            same->extensions.push_back(extension);
        else
            entries.push_back(Entry{type, {extension}, ""});
    }
    // Registered in list order, which keeps the native package first and so the default for
    // untitled documents.
    for (const Entry& entry : entries)
        controller->RegisterDocumentType(kit::DocumentType{
            entry.type, entry.extensions, [] { return foundation::Ref<kit::Document>(PenolithDocument::make()); },
            entry.description});
}
