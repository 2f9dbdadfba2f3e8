// The document types the application registers: the path a file is opened
// from chooses its type, and every type makes a PenolithDocument.
#include "PenolithDocumentTestSupport.h"

#include "documents/document/PenolithDocumentType.h"

#include "kit/DocumentController.h"

#include <gtest/gtest.h>

namespace {

class PenolithDocumentTypeRegisterTest : public PenolithDocumentTest {};

TEST_F(PenolithDocumentTypeRegisterTest, EachExtensionOpensAsItsTypeAndMakesADocument)
{
    foundation::Ref<kit::DocumentController> controller = foundation::MakeRef<kit::DocumentController>();
    PenolithDocumentType_Register(controller.Get());
    // Untitled documents are packages.
    EXPECT_EQ(controller->DefaultType(), "com.morvane.penolith");
    EXPECT_EQ(controller->FileExtensionForType("com.morvane.penolith"), "pnt");

    struct Case {
        const char* path;
        const char* type;
    };
    const Case cases[] = {
        {"/tmp/Harbour.pnt", "com.morvane.penolith"},
        {"/tmp/Harbour.pntz", "com.morvane.penolithzip"},
        {"/tmp/Harbour.psd", "com.adobe.photoshop-image"},
        {"/tmp/Harbour.PNG", "public.png"},
        {"/tmp/Harbour.jpg", "public.jpeg"},
        {"/tmp/Harbour.jpeg", "public.jpeg"},
        {"/tmp/Harbour.tif", "public.tiff"},
        {"/tmp/Harbour.tiff", "public.tiff"},
        {"/tmp/Harbour.txt", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controller->TypeForPath(c.path), c.type) << c.path;

    for (const kit::DocumentType& type : controller->DocumentTypes()) {
        kit::Error error;
        foundation::Ref<kit::Document> document = controller->MakeDocumentOfType(type.name, &error);
        EXPECT_NE(foundation::As<PenolithDocument>(document.Get()), nullptr) << type.name;
    }
    PenolithDocumentType_Register(nullptr);
}

} // namespace
