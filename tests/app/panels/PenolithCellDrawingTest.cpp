// What the panels' cells draw, read back from a bitmap: the check box's
// place, size and states, the slider's track and filled part, the pop-up
// field, and the blue dot.
#include "panels/tools/DotView.h"
#include "panels/tools/PenolithButtonCell.h"
#include "panels/tools/PenolithPopUpButtonCell.h"
#include "panels/tools/PenolithSliderCell.h"

#include "kit/BitmapContext.h"

#include <gtest/gtest.h>

#include <functional>

using foundation::Ref;

namespace {

// Runs draw with a new bitmap's context pushed as the current one, which is how cells and views
// that are handed no context reach the bitmap. Returns null without calling draw if the bitmap
// can't be made, so callers assert on the result before reading pixels.
std::unique_ptr<kit::BitmapContext> DrawInto(int width, int height, const std::function<void()>& draw)
{
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(width, height);
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext_Push(bitmap->Context());
    draw();
    kit::GraphicsContext_Pop();
    return bitmap;
}

// Coverage of a fifth or less counts as empty, so a faint smoothed edge isn't mistaken for paint.
bool Painted(kit::BitmapContext* bitmap, int x, int y) { return bitmap->PixelAt(x, y).alpha > 0.2; }

// A cell frame and the box expected for it, in coordinates that start at zero whatever the frame's
// origin.
struct BoxCase {
    kit::Rect frame;
    kit::Rect box;
};

class PenolithButtonCellBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(PenolithButtonCellBoxTest, TheBoxSitsAtTheRightMeasuredFromZero)
{
    kit::Rect box = PenolithButtonCell::boxRectForFrame(GetParam().frame);
    EXPECT_TRUE(kit::RectEqual(box, GetParam().box))
        << box.origin.x << ", " << box.origin.y << ", " << box.size.width;
}

// Each box ends one point short of the frame's width and is centred in its height. For 100 by 30
// that gives x = 100 - 1 - 14 = 85 and y = (30 - 14) / 2 = 8. The 10-point frame has no room for
// 14 points, so its box shrinks to 9. The last frame starts at (40, 40), yet its box starts at (1,
// 1): the origin is left out.
INSTANTIATE_TEST_SUITE_P(Frames, PenolithButtonCellBoxTest,
                         ::testing::Values(BoxCase{kit::RectMake(0, 0, 10, 20), kit::RectMake(0, 5.5, 9, 9)},
                                           BoxCase{kit::RectMake(0, 0, 100, 30), kit::RectMake(85, 8, 14, 14)},
                                           BoxCase{kit::RectMake(40, 40, 16, 16), kit::RectMake(1, 1, 14, 14)}));

TEST(PenolithButtonCell, OnIsAFilledBoxWithABlackCheckOffIsAnOutline)
{
    Ref<PenolithButtonCell> cell = PenolithButtonCell::make();
    // x = 40 - 1 - 14 = 25 and y = (20 - 14) / 2 = 3, by the same rule as the cases above.
    const kit::Rect frame = kit::RectMake(0, 0, 40, 20); // box (25, 3, 14, 14)
    cell->setState(kit::ControlState::On);
    std::unique_ptr<kit::BitmapContext> on = DrawInto(40, 20, [&]() { cell->drawImage(nullptr, frame, nullptr); });
    ASSERT_TRUE(on);
    kit::Color fill = on->PixelAt(35, 13); // inside, away from the check
    EXPECT_NEAR(fill.red, 230.0 / 255.0, 0.01);
    EXPECT_NEAR(fill.alpha, 1.0, 0.01);
    kit::Color check = on->PixelAt(25 + 5, 3 + 8); // on the first stroke
    EXPECT_LT(check.red, 0.5);
    EXPECT_FALSE(Painted(on.get(), 10, 10)); // left of the box: nothing

    cell->setState(kit::ControlState::Off);
    // A second bitmap, so nothing of the filled box can show through the outline.
    std::unique_ptr<kit::BitmapContext> off = DrawInto(40, 20, [&]() { cell->drawImage(nullptr, frame, nullptr); });
    ASSERT_TRUE(off);
    // (32, 10) is 7 points in from the box's left and bottom, the centre of its 14 points.
    EXPECT_FALSE(Painted(off.get(), 32, 10)); // the middle is empty
    EXPECT_TRUE(Painted(off.get(), 26, 10));  // the left side of the outline
    EXPECT_LT(off->PixelAt(26, 10).red, 0.5);
}

TEST(PenolithSliderCell, TheFilledPartRunsFromEightPointsToTheWidthLessEight)
{
    Ref<kit::Slider> slider = kit::Slider::Make(kit::RectMake(0, 0, 116, 21));
    ASSERT_TRUE(slider);
    slider->SetMinValue(0);
    slider->SetMaxValue(100);
    slider->SetDoubleValue(100);
    // The length is 8 plus the value's share of the 116 - 16 = 100 points between the margins: 8 +
    // 100 at the maximum, 8 + 0 at the minimum.
    EXPECT_DOUBLE_EQ(PenolithSliderCell::filledLength(slider.Get()), 108.0);
    slider->SetDoubleValue(0);
    EXPECT_DOUBLE_EQ(PenolithSliderCell::filledLength(slider.Get()), 8.0);
    // Minimum and maximum are now both 0, so the value's share would be 0 / 0; the expected length
    // is the 8 points of the minimum.
    slider->SetMaxValue(0); // an empty range counts as the minimum
    EXPECT_DOUBLE_EQ(PenolithSliderCell::filledLength(slider.Get()), 8.0);
}

TEST(PenolithSliderCell, AnEnabledBarIsRedUpToTheValueADisabledOneShowsOnlyTheTrack)
{
    Ref<kit::Slider> slider = kit::Slider::Make(kit::RectMake(0, 0, 116, 10));
    Ref<PenolithSliderCell> cell = PenolithSliderCell::make();
    slider->SetMaxValue(100);
    // 8 + 0.5 * 100 = 58, so the pixel at x = 30 below falls in the red part and the one at x = 80
    // on the bare track.
    slider->SetDoubleValue(50); // 58 points red
    const kit::Rect bar = kit::RectMake(0, 0, 116, 7);
    std::unique_ptr<kit::BitmapContext> enabled =
        DrawInto(116, 10, [&]() { cell->DrawBarInside(slider.Get(), bar, false); });
    ASSERT_TRUE(enabled);
    kit::Color red = enabled->PixelAt(30, 3);
    EXPECT_NEAR(red.red, 239.0 / 255.0, 0.02);
    EXPECT_NEAR(red.green, 31.0 / 255.0, 0.02);
    kit::Color track = enabled->PixelAt(80, 3);
    EXPECT_NEAR(track.alpha, 0.2, 0.02);
    EXPECT_LT(track.red, 0.1);
    EXPECT_FALSE(Painted(enabled.get(), 30, 6)); // above the 3-point track

    // The value stays at 50, so x = 30 would still be red if the cell ignored the disabled state.
    slider->SetEnabled(false);
    std::unique_ptr<kit::BitmapContext> disabled =
        DrawInto(116, 10, [&]() { cell->DrawBarInside(slider.Get(), bar, false); });
    ASSERT_TRUE(disabled);
    EXPECT_NEAR(disabled->PixelAt(30, 3).alpha, 0.2, 0.02);
}

TEST(PenolithSliderCell, TheKnobPictureIsCentredInTheKnobRectangle)
{
    Ref<PenolithSliderCell> cell = PenolithSliderCell::make();
    // The knob is drawn with no slider at all, so its place can come only from the rectangle.
    std::unique_ptr<kit::BitmapContext> bitmap =
        DrawInto(40, 40, [&]() { cell->DrawKnob(nullptr, kit::RectMake(10, 10, 20, 20)); });
    ASSERT_TRUE(bitmap);
    // The 16-point knob: 12 to 28 on each axis.
    EXPECT_TRUE(Painted(bitmap.get(), 20, 20));
    // 10 + (20 - 16) / 2 = 12 is the picture's left edge. x = 14 is therefore on the knob, while x
    // = 11 is inside the rectangle but still beside the picture.
    EXPECT_TRUE(Painted(bitmap.get(), 14, 20));
    EXPECT_FALSE(Painted(bitmap.get(), 11, 20));
    EXPECT_FALSE(Painted(bitmap.get(), 20, 29));
}

TEST(PenolithPopUpButtonCell, TheFieldIs22PointsHighAtTheTopWithChevronsAtTheRight)
{
    Ref<PenolithPopUpButtonCell> cell = PenolithPopUpButtonCell::make();
    // y runs upwards, so a 22-point field at the top of 30 points starts at y = 30 - 22 = 8.
    const kit::Rect frame = kit::RectMake(0, 0, 100, 30);
    std::unique_ptr<kit::BitmapContext> bitmap =
        DrawInto(100, 30, [&]() { cell->DrawBorderAndBackgroundWithFrame(frame, nullptr); });
    ASSERT_TRUE(bitmap);
    EXPECT_FALSE(Painted(bitmap.get(), 50, 4)); // below the field
    kit::Color field = bitmap->PixelAt(50, 18);
    EXPECT_NEAR(field.red, 230.0 / 255.0, 0.01);
    // The chevrons' tips: x = 100 - 14 + 2.5, at 5.5 and 15.5 above the
    // field's bottom (8).
    kit::Color lower = bitmap->PixelAt(88, 8 + 5);
    kit::Color upper = bitmap->PixelAt(88, 8 + 15);
    EXPECT_LT(lower.red, 0.7);
    EXPECT_LT(upper.red, 0.7);
    // y = 18 is halfway between the two tips and must show the plain field colour, which proves
    // two separate marks and not one tall one.
    EXPECT_NEAR(bitmap->PixelAt(88, 8 + 10).red, 230.0 / 255.0, 0.02); // between them
}

TEST(DotView, FillsTheOvalOfTheRedrawnRectangleInBlue)
{
    // The oval has radius 10 around (10, 10). The pixel at (1, 1) is about 12 points from that
    // centre, so it must stay empty.
    Ref<DotView> dot = DotView::make(kit::RectMake(0, 0, 20, 20));
    std::unique_ptr<kit::BitmapContext> bitmap = DrawInto(20, 20, [&]() { dot->DrawRect(dot->Bounds()); });
    ASSERT_TRUE(bitmap);
    EXPECT_NEAR(bitmap->PixelAt(10, 10).blue, 1.0, 0.01);
    EXPECT_NEAR(bitmap->PixelAt(10, 10).red, 0.0, 0.01);
    EXPECT_FALSE(Painted(bitmap.get(), 1, 1)); // the corner lies outside the oval
}

} // namespace
