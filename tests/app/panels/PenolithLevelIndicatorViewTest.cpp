// The level indicator: its defaults, refused bounds and values, the level
// bar's size, the logged diagnostics and what the drawing shows.
#include "support/ConsoleLogCapture.h"

#include "panels/tools/PenolithLevelIndicatorView.h"

#include "kit/BitmapContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using foundation::Ref;

namespace {

// Checks the indicator through its getters, the console log and pixels read back from a bitmap.
// Each test makes its own view here, so no value or redraw flag carries over to the next. Tests of
// redrawing clear the flag with SetNeedsDisplay(false) first, and tests of logging start their
// capture after the setup calls, so what they see comes from the step under test. Draw turns a
// view into pixels by calling DrawRect directly, with the bitmap's context pushed around the call.
Ref<PenolithLevelIndicatorView> MakeIndicator(double width = 200, double height = 2)
{
    return PenolithLevelIndicatorView::make(kit::RectMake(0, 0, width, height));
}

// Draws the whole view into a bitmap of its size.
std::unique_ptr<kit::BitmapContext> Draw(PenolithLevelIndicatorView* view)
{
    kit::Size size = view->Bounds().size;
    std::unique_ptr<kit::BitmapContext> bitmap =
        kit::BitmapContext::Make(static_cast<int>(size.width), static_cast<int>(size.height));
    // Callers must test the result before reading pixels; without a bitmap there is no context to
    // push.
    if (!bitmap)
        return nullptr;
    // The push needs its matching pop before returning, or later drawing would still go to this
    // bitmap.
    kit::GraphicsContext_Push(bitmap->Context());
    view->DrawRect(view->Bounds());
    kit::GraphicsContext_Pop();
    return bitmap;
}

TEST(PenolithLevelIndicatorView, ANewIndicatorRunsFromZeroToOneAtZeroAndShowsOnlyItsBackground)
{
    Ref<PenolithLevelIndicatorView> view = MakeIndicator();
    EXPECT_EQ(view->orientation(), 0);
    EXPECT_EQ(view->minValue(), 0.0);
    EXPECT_EQ(view->maxValue(), 1.0);
    EXPECT_EQ(view->value(), 0.0);
    EXPECT_TRUE(kit::Color_Equal(view->foregroundColor(), kit::Color_MakeSRGB(0.89, 0.24, 0.14)));
    std::unique_ptr<kit::BitmapContext> bitmap = Draw(view.Get());
    ASSERT_TRUE(bitmap);
    // At value 0 the bar has no width, so both ends and the middle stay grey. A stray bar would
    // lift red to 0.89 and drop green to 0.24.
    for (int x : {0, 100, 199}) {
        kit::Color pixel = bitmap->PixelAt(x, 0);
        EXPECT_NEAR(pixel.red, 0.5, 0.01) << x;
        EXPECT_NEAR(pixel.green, 0.5, 0.01) << x;
    }
}

TEST(PenolithLevelIndicatorView, BoundsThatWouldMeetOrCrossAreRefused)
{
    Ref<PenolithLevelIndicatorView> view = MakeIndicator();
    // Equal bounds are refused too: a minimum of 1.0 would meet the maximum of 1.0 and leave a
    // range of zero.
    view->setMinValue(1.0);
    EXPECT_EQ(view->minValue(), 0.0);
    view->setMaxValue(0.0);
    EXPECT_EQ(view->maxValue(), 1.0);
    // The maximum goes up first, because a minimum of 2 would be refused against the old maximum
    // of 1. The share is then (3 - 2) / (4 - 2) = 0.5.
    view->setMaxValue(4.0);
    view->setMinValue(2.0);
    view->setValue(3.0);
    EXPECT_DOUBLE_EQ(view->normalizedValue(), 0.5);
}

TEST(PenolithLevelIndicatorView, AValueOutsideTheBoundsIsIgnoredButLogged)
{
    Ref<PenolithLevelIndicatorView> view = MakeIndicator();
    view->setValue(0.25);
    view->SetNeedsDisplay(false);
    ConsoleLogCapture log;
    view->setValue(1.5);
    // NaN compares false with both bounds, so a check for "below minimum or above maximum" alone
    // would let it in.
    view->setValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(view->value(), 0.25);
    EXPECT_FALSE(view->NeedsDisplay());
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[0], "-[PenolithLevelIndicatorView setValue:] : value = 1.500000");
    // The upper bound itself is a valid value, and an accepted value asks for a redraw.
    view->setValue(1.0);
    EXPECT_TRUE(view->NeedsDisplay());
    EXPECT_EQ(view->value(), 1.0);
}

TEST(PenolithLevelIndicatorView, ReadingTheNormalizedValueLogsIt)
{
    Ref<PenolithLevelIndicatorView> view = MakeIndicator();
    view->setValue(0.5);
    ConsoleLogCapture log;
    // Read just once, since a second read would log again and break the count of 1.
    EXPECT_DOUBLE_EQ(view->normalizedValue(), 0.5);
    EXPECT_EQ(log.Count("-[PenolithLevelIndicatorView normalizedValue] : res = 0.500000"), 1);
}

struct LevelCase {
    long orientation;
    double value;
    kit::Size expected;
};

class PenolithLevelIndicatorLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(PenolithLevelIndicatorLevelTest, TheLevelBarIsTheValuesShareOfTheLength)
{
    Ref<PenolithLevelIndicatorView> view = MakeIndicator(200, 200);
    view->setOrientation(GetParam().orientation);
    view->setValue(GetParam().value);
    kit::Size size = view->progressRectSize();
    EXPECT_DOUBLE_EQ(size.width, GetParam().expected.width);
    EXPECT_DOUBLE_EQ(size.height, GetParam().expected.height);
}

// The length is value times 200, but a bar above zero is at least 1 long: 0.001 gives 0.2 and
// becomes 1, while 0.0 stays 0. The thickness is 2 even in this 200 by 200 view. Orientation 7
// behaves like 1, so a nonzero number other than 1 also gives a vertical bar.
INSTANTIATE_TEST_SUITE_P(Levels, PenolithLevelIndicatorLevelTest,
                         ::testing::Values(LevelCase{0, 0.5, {100, 2}}, LevelCase{0, 0.001, {1, 2}},
                                           LevelCase{0, 0.0, {0, 2}}, LevelCase{0, 1.0, {200, 2}},
                                           LevelCase{1, 0.25, {2, 50}}, LevelCase{1, 0.002, {2, 1}},
                                           LevelCase{7, 0.5, {2, 100}}));

TEST(PenolithLevelIndicatorView, TheOrientationChangesTheIntrinsicSizeWithoutRedrawing)
{
    Ref<PenolithLevelIndicatorView> view = MakeIndicator();
    EXPECT_EQ(view->intrinsicContentSize().height, 2.0);
    EXPECT_LT(view->intrinsicContentSize().width, 0.0);
    view->SetNeedsDisplay(false);
    // Compared as a difference, because building the view may already have counted some
    // invalidations.
    int before = view->intrinsicContentSizeInvalidations();
    view->setOrientation(1);
    EXPECT_EQ(view->intrinsicContentSize().width, 2.0);
    EXPECT_LT(view->intrinsicContentSize().height, 0.0);
    EXPECT_EQ(view->intrinsicContentSizeInvalidations(), before + 1);
    EXPECT_FALSE(view->NeedsDisplay());
}

TEST(PenolithLevelIndicatorView, AVerticalLevelIsDrawnUpwardsFromTheBottom)
{
    Ref<PenolithLevelIndicatorView> view = MakeIndicator(2, 100);
    view->setOrientation(1);
    view->setValue(0.3);
    std::unique_ptr<kit::BitmapContext> bitmap = Draw(view.Get());
    ASSERT_TRUE(bitmap);
    EXPECT_NEAR(bitmap->PixelAt(1, 5).red, 0.89, 0.01);
    EXPECT_NEAR(bitmap->PixelAt(1, 5).green, 0.24, 0.01);
    // A value of 0.3 fills 0.3 * 100 = 30 rows counted from the bottom, so rows 29 and 31 lie on
    // either side of the edge.
    EXPECT_NEAR(bitmap->PixelAt(1, 29).green, 0.24, 0.01);
    EXPECT_NEAR(bitmap->PixelAt(1, 31).green, 0.5, 0.01);
}

} // namespace
