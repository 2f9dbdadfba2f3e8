// PenolithDocumentType: the document types a file is opened as, and how a
// read chooses its way by the type identifier.
//
//   "com.adobe.photoshop-image"   imported through a temporary package
//   "com.morvane.penolithzip"     unpacked into a temporary package
//   types that are no image       the package types (and anything else the
//                                 platform reads as a file wrapper)
//   any other image type          a flat image: "public.jpeg" one layer,
//                                 every other image two (the image on 1)
//
// Conformance to "public.image" is answered from a fixed table of the image
// types the platform knows (PNG, JPEG, TIFF, GIF, BMP, ...), "public.image"
// itself included. Stateless.
//
// PenolithDocumentType_Register puts the types the application opens on a
// document controller, each making an empty PenolithDocument:
//   "com.morvane.penolith"       "pnt" (the package folder; the default type
//                                of untitled documents, registered first)
//   "com.morvane.penolithzip"    "pntz"
//   "com.adobe.photoshop-image"  "psd"
//   "public.png"                 "png"
//   "public.jpeg"                "jpg", "jpeg"
//   "public.tiff"                "tif", "tiff"
//   then every other image format the toolkit reads (kit::Image::
//   ReadableExtensions), under kit::Image::TypeForExtension: "gif",
//   "bmp", "webp", ... ("public.image" for a format without an identifier)
#pragma once

#include <string_view>

namespace kit {
class DocumentController;
}

extern const char* const PenolithDocumentPSDType;   // "com.adobe.photoshop-image"
extern const char* const PenolithDocumentImageType; // "public.image"
extern const char* const PenolithDocumentJPEGType;  // "public.jpeg"
extern const char* const PenolithDocumentPNGType;   // "public.png"
extern const char* const PenolithDocumentTIFFType;  // "public.tiff"

enum class PenolithDocumentReadWay {
    PSDImport,
    ZippedPackage,
    FileWrapper, // the platform's own read: a package folder
    ImageImport,
};

bool PenolithDocumentType_Equal(std::string_view a, std::string_view b);
bool PenolithDocumentType_ConformsToImage(std::string_view type);
PenolithDocumentReadWay PenolithDocumentType_ReadWay(std::string_view type);
// Null does nothing.
void PenolithDocumentType_Register(kit::DocumentController* controller);
