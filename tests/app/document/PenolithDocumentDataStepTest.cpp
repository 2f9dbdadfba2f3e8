// The document's single-file data step without a canvas: each type fails
// as its form says, and none of them writes a package.
#include "PenolithDocumentTestSupport.h"

#include <gtest/gtest.h>

TEST_F(PenolithDocumentTest, TheDataStepFailsByTypeWithoutWhatItNeeds)
{
    struct Case {
        const char* type;
        bool expectError;
        const char* domain;
        long code;
    };
    const Case cases[] = {
        // No stored thumbnail: the zipped form stops before assembling the package.
        {"com.morvane.penolithzip", true, "Penolith", 2},
        // The engine gives no flattened image without a canvas.
        {"public.png", true, "Penolith", 2},
        {"public.tiff", true, "Penolith", 2},
        // The PSD writer without layers gives no data, and no error.
        {"com.adobe.photoshop-image", false, "", 0},
    };
    foundation::Ref<PenolithDocument> document = MakeDocument();
    document->setDocumentSize(kit::SizeMake(40, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        kit::Error error;
        EXPECT_FALSE(document->DataOfType(c.type, &error));
        if (c.expectError) {
            EXPECT_EQ(error.domain, c.domain);
            EXPECT_EQ(error.code, c.code);
        } else {
            EXPECT_TRUE(error.domain.empty());
        }
        EXPECT_EQ(document->documentFileWrapper(), nullptr);
    }
}

TEST_F(PenolithDocumentTest, TheDataStepOfAPackageTypeIsNotProduced)
{
    foundation::Ref<PenolithDocument> document = MakeDocument();
    for (const char* type : {"com.morvane.penolith", "com.morvane.glyphanta"}) {
        kit::Error error;
        EXPECT_FALSE(document->DataOfType(type, &error)) << type;
        EXPECT_FALSE(error.domain.empty()) << type;
        EXPECT_EQ(document->documentFileWrapper(), nullptr) << type;
    }
}
