// The layer stand-in: a filled box with rounded corners, and the picker's
// OK picture drawn with the same corners in the picker's orange.
#include "panels/color-layers/PenolithColorPickerImages.h"
#include "panels/color-layers/PenolithLayerBackedView.h"

#include "kit/BitmapContext.h"
#include "kit/GraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using foundation::Ref;

TEST(PenolithLayerBackedView, FillsItsBoundsWithRoundedCorners)
{
    Ref<PenolithLayerBackedView> box = PenolithLayerBackedView::make(kit::RectMake(0, 0, 60, 40));
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(60, 40);
    ASSERT_TRUE(bitmap);
    // DrawRect takes no context and paints into the current one, so the bitmap has to be pushed
    // first and popped once drawing is done.
    kit::GraphicsContext_Push(bitmap->Context());
    box->DrawRect(box->Bounds()); // clear at first: nothing drawn
    EXPECT_DOUBLE_EQ(bitmap->PixelAt(30, 20).alpha, 0.0);
    box->setLayerBackgroundColor(kit::Color_MakeSRGB(0, 0, 1));
    box->setCornerRadius(8);
    box->DrawRect(box->Bounds());
    kit::GraphicsContext_Pop();
    EXPECT_DOUBLE_EQ(bitmap->PixelAt(30, 20).blue, 1.0);
    EXPECT_DOUBLE_EQ(bitmap->PixelAt(30, 20).alpha, 1.0);
    EXPECT_DOUBLE_EQ(bitmap->PixelAt(30, 0).alpha, 1.0); // edges between the corners
    // The centre of a corner pixel is 7.5 * 1.414 = 10.6 from the centre of its rounding circle,
    // beyond the radius of 8, so it stays fully clear.
    for (int x : {0, 59})
        for (int y : {0, 39})
            EXPECT_DOUBLE_EQ(bitmap->PixelAt(x, y).alpha, 0.0) << x << "," << y;
}

TEST(PenolithColorPickerImages, TheOKPictureIsThePickersOrange)
{
    Ref<kit::Image> ok = PenolithColorPickerImages_OKButton(kit::SizeMake(70, 30), "OK");
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(ok->GetSize().width, 70);
    // Four pixels in at half height is past the edge, away from the rounded corners and left of
    // the centred title.
    QColor edge = ok->Pixels().pixelColor(4, ok->Pixels().height() / 2);
    kit::Color orange = PenolithColorPickerImages_OKColor();
    // Rounded, not cut off: 0.89 * 255 = 226.95 has to become 227.
    EXPECT_EQ(edge.red(), static_cast<int>(std::lround(orange.red * 255)));
    EXPECT_EQ(edge.green(), static_cast<int>(std::lround(orange.green * 255)));
    EXPECT_EQ(edge.alpha(), 255);
    EXPECT_EQ(ok->Pixels().pixelColor(0, 0).alpha(), 0); // a rounded corner
    // The float literal matters: 0.89f widened to double is not equal to 0.89.
    EXPECT_DOUBLE_EQ(orange.red, static_cast<double>(0.89f));
}
