/*
 * Checks that a picture name becomes a PNG path under images with its dots kept, and that unknown
 * or empty names give no image.
 */
#include "panels/tools/PenolithImageResource.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageResource, NamesAreImagesOfTheAssets)
{
    EXPECT_EQ("images/tip.02.on.png", PenolithImageResource_AssetPath("tip.02.on"));
    foundation::Ref<kit::Image> handle = PenolithImageResource_Named("Import.Resize");
    ASSERT_TRUE(handle);
    EXPECT_DOUBLE_EQ(32.0, handle->GetSize().width);
    EXPECT_FALSE(PenolithImageResource_Named("no such picture"));
    EXPECT_FALSE(PenolithImageResource_Named(""));
}

} // namespace
