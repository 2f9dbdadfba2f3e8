// The way a read takes for each document type.
#include "documents/document/PenolithDocumentType.h"

#include <gtest/gtest.h>

namespace {

// A wrong way would hand the file to the wrong reader, so the table covers each of the four ways,
// including types that share one.
TEST(PenolithDocumentType, EachTypeIsReadItsOwnWay)
{
    struct Case {
        const char* type;
        PenolithDocumentReadWay way;
    };
    // Packages, plain folders and an empty type name all take the file wrapper way, so a read
    // without a known type still has a way to go. The upper-case rows cover both an image and a
    // PSD, as these two lead to different ways.
    const Case cases[] = {
        {"com.adobe.photoshop-image", PenolithDocumentReadWay::PSDImport},
        {"com.morvane.penolithzip", PenolithDocumentReadWay::ZippedPackage},
        {"com.morvane.penolith", PenolithDocumentReadWay::FileWrapper},
        {"com.morvane.glyphanta", PenolithDocumentReadWay::FileWrapper},
        {"public.folder", PenolithDocumentReadWay::FileWrapper},
        {"public.png", PenolithDocumentReadWay::ImageImport},
        {"public.jpeg", PenolithDocumentReadWay::ImageImport},
        {"public.tiff", PenolithDocumentReadWay::ImageImport},
        {"com.compuserve.gif", PenolithDocumentReadWay::ImageImport},
        {"public.image", PenolithDocumentReadWay::ImageImport},
        // Type identifiers compare without regard to case.
        {"Public.PNG", PenolithDocumentReadWay::ImageImport},
        {"COM.ADOBE.PHOTOSHOP-IMAGE", PenolithDocumentReadWay::PSDImport},
        {"", PenolithDocumentReadWay::FileWrapper},
    };
    // The type is added to the failure message, since the comparison alone would not tell which
    // row failed.
    for (const Case& c : cases)
        EXPECT_EQ(PenolithDocumentType_ReadWay(c.type), c.way) << c.type;
}

} // namespace
