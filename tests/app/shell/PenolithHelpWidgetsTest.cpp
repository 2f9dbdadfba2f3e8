// The help pages' small views: where the page dots sit and what a click on
// them suggests, how the rounded help button and the chevrons look, and
// what the button measures.
#include "shell/PenolithHelpButton.h"
#include "panels/tools/PenolithDotsView.h"

#include "kit/BitmapContext.h"
#include "kit/Event.h"
#include "kit/TextLayout.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using foundation::Ref;

namespace {

// Runs draw with a new bitmap as the current graphics context, so views can be painted without
// showing a window. The push and pop are paired to put the earlier context back before the bitmap
// is returned. Gives null when no bitmap can be made, in which case draw is not run. A fresh
// bitmap per call means nothing from an earlier drawing shows up in the next one.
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

// The most opaque pixel of the 3 x 3 around (x, y).
double AlphaNear(kit::BitmapContext* bitmap, int x, int y)
{
    // Starting from 0 makes the result work both ways: above a threshold means some ink is close
    // by, and exactly 0 means all nine pixels are clear.
    double alpha = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            alpha = std::max(alpha, bitmap->PixelAt(x + dx, y + dy).alpha);
    return alpha;
}

// Keeps the suggested indexes in call order. An empty list means no suggestion was made, and a
// repeated call would show as an extra entry.
struct SuggestionRecorder : PenolithDotsViewDelegate {
    void dotsViewSuggestsToSetCurrentIndex(PenolithDotsView*, long index) override { suggested.push_back(index); }
    std::vector<long> suggested;
};

} // namespace

TEST(PenolithDotsView, TheRowIsCentredAtSixteenPointPitch)
{
    const kit::Rect rect = kit::RectMake(0, 0, 100, 20);
    // Three 8-point dots with 8-point gaps take 3 * 8 + 2 * 8 = 40, so the row starts at (100 -
    // 40) / 2 = 30 and each next dot is 16 further on. Vertically a dot starts at (20 - 8) / 2 =
    // 6.
    const double expected[] = {30, 46, 62};
    for (long i = 0; i < 3; ++i) {
        kit::Rect dot = PenolithDotsView::dotRect(rect, 3, i);
        EXPECT_DOUBLE_EQ(dot.origin.x, expected[i]) << i;
        EXPECT_DOUBLE_EQ(dot.origin.y, 6);
        EXPECT_DOUBLE_EQ(dot.size.width, 8);
    }
    // The row spans 30 to 70, centred on 50.
    EXPECT_DOUBLE_EQ(kit::RectMaxX(PenolithDotsView::dotRect(rect, 3, 2)), 70);
}

TEST(PenolithDotsView, TheCurrentDotIsDrawnInTheSelectedColourTheOthersInTheirs)
{
    Ref<PenolithDotsView> dots = PenolithDotsView::make(kit::RectMake(0, 0, 100, 20));
    dots->setNumberOfDots(3);
    dots->setCurrentIndex(1);
    dots->setSelectedColor(kit::Color_MakeSRGB(1, 0, 0));
    std::unique_ptr<kit::BitmapContext> bitmap = DrawInto(100, 20, [&] { dots->DrawRect(dots->Bounds()); });
    ASSERT_TRUE(bitmap);
    // Dot 1 covers x 46 to 54, so (50, 10) is its centre. In the same way x = 34 below is the
    // centre of dot 0, away from any softened edge.
    kit::Color selected = bitmap->PixelAt(50, 10);
    EXPECT_NEAR(selected.red, 1.0, 0.02);
    EXPECT_NEAR(selected.green, 0.0, 0.02);
    // No colour set: white at alpha 0.2.
    kit::Color other = bitmap->PixelAt(34, 10);
    EXPECT_NEAR(other.alpha, 0.2, 0.03);
    // Red stays near 1 although alpha is 0.2, so the colour is compared without alpha multiplied
    // into it.
    EXPECT_NEAR(other.red, 1.0, 0.05);
    EXPECT_EQ(bitmap->PixelAt(20, 10).alpha, 0.0); // left of the row
    EXPECT_EQ(bitmap->PixelAt(80, 10).alpha, 0.0); // right of the row

    // An index outside the row highlights none; no dots draws nothing.
    dots->setCurrentIndex(5);
    bitmap = DrawInto(100, 20, [&] { dots->DrawRect(dots->Bounds()); });
    // This is the dot that was red above; with index 5 it falls back to the colour of the others.
    EXPECT_NEAR(bitmap->PixelAt(50, 10).alpha, 0.2, 0.03);
    dots->setNumberOfDots(0);
    bitmap = DrawInto(100, 20, [&] { dots->DrawRect(dots->Bounds()); });
    EXPECT_EQ(bitmap->PixelAt(50, 10).alpha, 0.0);
}

TEST(PenolithDotsView, AClickSuggestsTheNeighbourOnItsSideButNotPastTheEnds)
{
    Ref<kit::Window> window = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 200, 100), kit::WindowStyleBorderless);
    Ref<PenolithDotsView> dots = PenolithDotsView::make(kit::RectMake(0, 0, 100, 20));
    // The dots view sits at the content view's origin, so the x given in window coordinates serves
    // as the x within the view, whose middle is 50.
    window->ContentView()->AddSubview(dots.Get());
    dots->setNumberOfDots(3);
    struct Case {
        long current;
        double x;
        std::vector<long> suggested;
    } cases[] = {
        {0, 10, {}},   // left half at the first dot
        {1, 10, {0}},  // left half
        {1, 49.9, {0}},
        {1, 50, {2}},  // exactly at the middle counts as the right half
        {1, 90, {2}},
        {2, 90, {}},   // right half at the last dot
    };
    for (const Case& c : cases) {
        SuggestionRecorder recorder;
        dots->setDelegate(&recorder);
        // The index is set for each case because a click leaves it alone. The recorder is already
        // attached, so a suggestion caused by setting the index would also fail the comparison.
        dots->setCurrentIndex(c.current);
        kit::EventFields fields;
        fields.type = kit::EventType::LeftMouseDown;
        fields.locationInWindow = kit::PointMake(c.x, 10);
        dots->MouseDown(kit::Event::Make(fields, window.Get()).Get());
        EXPECT_EQ(recorder.suggested, c.suggested) << "current " << c.current << " at " << c.x;
        // The view never moves its own index.
        EXPECT_EQ(dots->currentIndex(), c.current);
        // The recorder dies at the end of this pass, so the view must let go of it first. After
        // the last case this also leaves the view without a delegate for the check below.
        dots->setDelegate(nullptr);
    }
    // Without a delegate the click is ignored.
    kit::EventFields fields;
    fields.type = kit::EventType::LeftMouseDown;
    fields.locationInWindow = kit::PointMake(90, 10);
    dots->MouseDown(kit::Event::Make(fields, window.Get()).Get());
    // 2 is the index left by the last case.
    EXPECT_EQ(dots->currentIndex(), 2);
}

TEST(PenolithHelpButton, CornerRadiusAtZeroOrBelowIsFive)
{
    Ref<PenolithHelpButton> button = PenolithHelpButton::make(kit::RectMake(0, 0, 100, 40));
    const std::pair<double, double> cases[] = {{0, 5}, {-3, 5}, {12, 12}};
    for (auto [set, used] : cases) {
        button->setCornerRadius(set);
        EXPECT_EQ(button->appearance().radius, used) << set;
    }
    // The shape is the bounds inset by 2.
    EXPECT_TRUE(kit::RectEqual(button->appearance().shape, kit::RectMake(2, 2, 96, 36)));
}

TEST(PenolithHelpButton, UnborderedIsASolidShapeWithDarkTextHalfTransparentWhilePressed)
{
    Ref<PenolithHelpButton> button = PenolithHelpButton::make(kit::RectMake(0, 0, 100, 40));
    // look is a copy of the state at this moment, so it has to be fetched again after each change
    // to the button.
    PenolithHelpButton::Appearance look = button->appearance();
    EXPECT_TRUE(look.filled);
    EXPECT_TRUE(kit::Color_Equal(look.line, kit::Color_MakeWhite(1.0)));
    EXPECT_TRUE(kit::Color_Equal(look.text, kit::Color_MakeWhite(0.0)));
    button->setHighlighted(true);
    look = button->appearance();
    EXPECT_TRUE(kit::Color_Equal(look.line, kit::Color_MakeWhite(1.0, 0.5)));
    EXPECT_TRUE(kit::Color_Equal(look.text, kit::Color_MakeWhite(0.0, 0.5)));

    // Bordered: an outline with the text in the border colour.
    button->setHighlighted(false);
    button->setBordered(true);
    button->setBorderColor(kit::Color_MakeSRGB(5 / 255.0, 122 / 255.0, 251 / 255.0));
    look = button->appearance();
    EXPECT_FALSE(look.filled);
    EXPECT_TRUE(kit::Color_Equal(look.text, look.line));
    // Equality of text and line alone would also hold for some other shared colour; the blue part
    // shows that it is the one just set.
    EXPECT_NEAR(look.line.blue, 251 / 255.0, 1e-9);

    std::unique_ptr<kit::BitmapContext> bitmap = DrawInto(100, 40, [&] { button->DrawRect(button->Bounds()); });
    ASSERT_TRUE(bitmap);
    EXPECT_GT(bitmap->PixelAt(50, 2).alpha, 0.3);   // the outline's bottom edge
    // x = 8 is 6 points inside the shape's left edge at 2, clear of the outline, and y = 20 is
    // mid-height, away from the rounded corners. The same pixel is read again once the button is
    // filled.
    EXPECT_EQ(bitmap->PixelAt(8, 20).alpha, 0.0);   // inside, left of any text
    button->setBordered(false);
    bitmap = DrawInto(100, 40, [&] { button->DrawRect(button->Bounds()); });
    EXPECT_GT(bitmap->PixelAt(8, 20).alpha, 0.9);   // filled
}

TEST(PenolithHelpButton, TheTextLineIsCentredByTheHeightOfHy)
{
    Ref<PenolithHelpButton> button = PenolithHelpButton::make(kit::RectMake(0, 0, 120, 40));
    button->setStringValue("Close");
    const kit::Font font = kit::Font_System(17);
    EXPECT_TRUE(kit::SizeEqual(button->fittingSize(), kit::TextLayout_NaturalSize("Close", font)));
    // The line height is taken from "hy", which has both a tall letter and a descender, rather
    // than from the title.
    const double g = kit::TextLayout_NaturalSize("hy", font).height;
    kit::Rect text = button->appearance().textRect;
    EXPECT_DOUBLE_EQ(text.size.height, g);
    // 36 is the height of the shape after the inset of 2 on both sides. With g = 20, for example,
    // the text would start at 2 + 8 = 10.
    EXPECT_DOUBLE_EQ(text.origin.y, 2 + (36 - g) / 2);
    EXPECT_DOUBLE_EQ(text.origin.x, 2);
    // The text rectangle spans the full shape width, 120 - 4, whatever the title's own width is.
    EXPECT_DOUBLE_EQ(text.size.width, 116);
    // Another font measures in that font.
    button->setFont(kit::Font_System(30));
    EXPECT_TRUE(kit::SizeEqual(button->fittingSize(), kit::TextLayout_NaturalSize("Close", kit::Font_System(30))));
}

TEST(PenolithArrowButton, ChevronsPointTheirWayAndOtherDirectionsDrawNothing)
{
    // The centre lies halfway between apex and arm ends: 10 to either side along the pointing
    // axis, with the arms spread 20 across it. Direction 0 thus has its apex at x = 20 and its arm
    // ends at x = 40, y = 30 and 70. It is also the centre of the 60 x 100 button drawn below.
    const kit::Point c = kit::PointMake(30, 50);
    struct Case {
        int direction;
        std::vector<kit::Point> points;
    } cases[] = {
        {0, {{40, 30}, {20, 50}, {40, 70}}},
        {1, {{20, 30}, {40, 50}, {20, 70}}},
        {2, {{10, 60}, {30, 40}, {50, 60}}},
        {3, {{10, 40}, {30, 60}, {50, 40}}},
        {4, {}},
        {-1, {}},
    };
    for (const Case& k : cases) {
        std::vector<kit::Point> points = PenolithArrowButton::chevron(k.direction, c);
        // Stops on a differing count, since the loop indexes both lists by the size of one.
        ASSERT_EQ(points.size(), k.points.size()) << k.direction;
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_TRUE(kit::PointEqual(points[i], k.points[i])) << k.direction << " point " << i;
    }

    Ref<PenolithArrowButton> arrow = PenolithArrowButton::make(kit::RectMake(0, 0, 60, 100));
    arrow->setDirection(1);
    std::unique_ptr<kit::BitmapContext> bitmap = DrawInto(60, 100, [&] { arrow->DrawRect(arrow->Bounds()); });
    ASSERT_TRUE(bitmap);
    EXPECT_GT(AlphaNear(bitmap.get(), 40, 50), 0.3); // the apex
    // A chevron of direction 1 has its arm ends at (20, 30) and (20, 70), so the point between
    // them is 20 away from either and must be clear.
    EXPECT_EQ(AlphaNear(bitmap.get(), 20, 50), 0.0); // the open side
    // The view accepts a direction outside 0 to 3 and draws nothing, matching the empty point
    // lists above.
    arrow->setDirection(9);
    bitmap = DrawInto(60, 100, [&] { arrow->DrawRect(arrow->Bounds()); });
    EXPECT_EQ(AlphaNear(bitmap.get(), 40, 50), 0.0);
}
