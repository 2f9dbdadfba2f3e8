// The arrow callout: its size around its label and what it paints.
#include "canvas/PenolithArrowView.h"

#include "kit/BitmapContext.h"

#include <gtest/gtest.h>

using foundation::Ref;

namespace {

TEST(PenolithArrowView, TheCalloutWrapsItsLabelWithTheCornerOnTheLeft)
{
    // The fitted size is asked of the label itself, so the test does not depend on font metrics.
    // The margins are 40 points left, 20 right, and 15 above and below: a label of 50 by 19 would
    // give a frame of 110 by 49.
    for (const char* text : {"NEW!", "", "a longer hint"}) {
        Ref<PenolithArrowView> arrow = PenolithArrowView::arrowViewWithText(text);
        ASSERT_TRUE(arrow) << text;
        kit::Label* label = arrow->label();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Superview(), arrow.Get());
        EXPECT_EQ(label->Text(), text);
        EXPECT_DOUBLE_EQ(label->PointSize(), 16.0);
        EXPECT_TRUE(kit::Color_Equal(label->TextColor(), kit::Color_MakeWhite(1.0)));
        kit::Size fitted = label->FittingSize();
        EXPECT_TRUE(kit::SizeEqual(label->Frame().size, fitted)) << text;
        EXPECT_TRUE(kit::PointEqual(label->Frame().origin, kit::PointMake(40, 15))) << text;
        EXPECT_TRUE(kit::RectEqual(arrow->Frame(), kit::RectMake(0, 0, fitted.width + 60, fitted.height + 30))) << text;
        EXPECT_GE(arrow->Frame().size.width, 60.0);
        EXPECT_GE(arrow->Frame().size.height, 30.0);
    }
}

TEST(PenolithArrowView, ItPaintsTheBlueBodyAndThePointedCornerOnly)
{
    Ref<PenolithArrowView> arrow = PenolithArrowView::arrowViewWithText("NEW!");
    // A fixed size replaces the fitted one, so the sample points below hold whatever the font
    // measures.
    arrow->SetFrameSize(kit::SizeMake(90, 49));
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(90, 49);
    // DrawRect takes no context argument, so the bitmap's context is made current around the call
    // and removed again before the pixels are read.
    kit::GraphicsContext_Push(bitmap->Context());
    arrow->DrawRect(arrow->Bounds());
    kit::GraphicsContext_Pop();
    const kit::Color blue = PenolithArrowView_Color();
    struct Case {
        int x;
        int yFromBottom;
        // Rows count from the bottom, so in this picture of 49 rows, 46 and 47 lie near the top.
        // Column 18 is sampled twice: painted at row 46, clear at row 20.
        bool painted;
    } cases[] = {
        {25, 2, true},   // body, bottom left
        {88, 47, true},  // body, top right
        {18, 46, true},  // corner, near its top edge
        {5, 46, true},   // corner tip region
        {10, 30, false}, // below the corner's slope
        {5, 5, false},   // left of the body
        {18, 20, false},
    };
    for (const Case& c : cases) {
        kit::Color pixel = bitmap->PixelAt(c.x, c.yFromBottom);
        if (c.painted) {
            EXPECT_NEAR(pixel.alpha, 1.0, 0.01) << c.x << ", " << c.yFromBottom;
            EXPECT_NEAR(pixel.red, blue.red, 0.01);
            EXPECT_NEAR(pixel.green, blue.green, 0.01);
            EXPECT_NEAR(pixel.blue, blue.blue, 0.01);
        } else {
            // Clear pixels must be exactly transparent, so even faint spill from an edge fails
            // here, while painted ones have a tolerance of 0.01.
            EXPECT_EQ(pixel.alpha, 0.0) << c.x << ", " << c.yFromBottom;
        }
    }
}

} // namespace
