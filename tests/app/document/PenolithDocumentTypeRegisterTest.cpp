// The document types the application registers: the path a file is opened
// from chooses its type, and every type makes a PenolithDocument.
#include "PenolithDocumentTestSupport.h"

#include "documents/document/PenolithDocumentType.h"

#include "kit/DocumentController.h"
#include "kit/Image.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class PenolithDocumentTypeRegisterTest : public PenolithDocumentTest {};

TEST_F(PenolithDocumentTypeRegisterTest, EachExtensionOpensAsItsTypeAndMakesADocument)
{
    // A controller of the test's own, so the types registered here do not end up on the shared
    // one.
    foundation::Ref<kit::DocumentController> controller = foundation::MakeRef<kit::DocumentController>();
    PenolithDocumentType_Register(controller.Get());
    // Untitled documents are packages.
    EXPECT_EQ(controller->DefaultType(), "com.morvane.penolith");
    EXPECT_EQ(controller->FileExtensionForType("com.morvane.penolith"), "pnt");

    struct Case {
        const char* path;
        const char* type;
    };
    // The upper-case PNG and BMP show that case does not matter, and the paired spellings of JPEG
    // and TIFF share a type. An extension that no type claims gives an empty name, not an error.
    const Case cases[] = {
        {"/tmp/Harbour.pnt", "com.morvane.penolith"},
        {"/tmp/Harbour.pntz", "com.morvane.penolithzip"},
        {"/tmp/Harbour.psd", "com.adobe.photoshop-image"},
        {"/tmp/Harbour.PNG", "public.png"},
        {"/tmp/Harbour.jpg", "public.jpeg"},
        {"/tmp/Harbour.jpeg", "public.jpeg"},
        {"/tmp/Harbour.tif", "public.tiff"},
        {"/tmp/Harbour.tiff", "public.tiff"},
        {"/tmp/Harbour.gif", "com.compuserve.gif"},
        {"/tmp/Harbour.BMP", "com.microsoft.bmp"},
        {"/tmp/Harbour.webp", "org.webmproject.webp"},
        {"/tmp/Harbour.txt", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controller->TypeForPath(c.path), c.type) << c.path;

    // The open panel offers every format the toolkit reads.
    std::vector<std::string> offered;
    for (const kit::DocumentType& type : controller->DocumentTypes())
        offered.insert(offered.end(), type.extensions.begin(), type.extensions.end());
    // The list comes from the toolkit, so a format it learns to read fails here until a registered
    // type claims its extension and that type is read as an image import.
    for (const std::string& extension : kit::Image::ReadableExtensions()) {
        EXPECT_NE(std::find(offered.begin(), offered.end(), extension), offered.end()) << extension;
        EXPECT_EQ(PenolithDocumentType_ReadWay(controller->TypeForPath("/tmp/a." + extension)),
                  PenolithDocumentReadWay::ImageImport)
            << extension;
    }

    for (const kit::DocumentType& type : controller->DocumentTypes()) {
        kit::Error error;
        foundation::Ref<kit::Document> document = controller->MakeDocumentOfType(type.name, &error);
        // The cast gives null for a document of another class and also when none was made, so one
        // check covers both failures.
        EXPECT_NE(foundation::As<PenolithDocument>(document.Get()), nullptr) << type.name;
    }
    // Registering on a null controller has to return quietly; there is no result to check beyond
    // getting past the call.
    PenolithDocumentType_Register(nullptr);
}

} // namespace
