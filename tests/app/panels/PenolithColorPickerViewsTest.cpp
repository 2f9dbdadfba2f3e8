// The colour picker's own views: the hue strip's band under the pointer,
// the square's saturation and brightness from the pointer, the arrow's
// side, and the backdrop that answers only clicks on itself.
#include "panels/color-layers/PenolithColorPickerBackgroundButton.h"
#include "panels/color-layers/PenolithColorPickerHueSelector.h"
#include "panels/color-layers/PenolithColorPickerSelector.h"
#include "panels/color-layers/PenolithColorPickerViewControllerPopUpArrow.h"

#include "kit/BitmapContext.h"
#include "kit/Event.h"
#include "kit/GraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using foundation::Ref;

namespace {

// The tests place their views at the origin and in no window, so the window location doubles as a
// point in the view. The delta is given separately and need not match the change in location.
Ref<kit::Event> Mouse(kit::EventType type, kit::Point location, double deltaX = 0)
{
    kit::EventFields fields;
    fields.type = type;
    fields.locationInWindow = location;
    fields.deltaX = deltaX;
    return kit::Event::Make(fields);
}

// Calls DrawRect directly with a bitmap of one pixel per point as the current context. Push and
// pop must stay paired, or later drawing would land in this bitmap. Without a bitmap the result is
// null, which the callers assert on.
std::unique_ptr<kit::BitmapContext> Draw(kit::View* view)
{
    kit::Size size = view->Bounds().size;
    std::unique_ptr<kit::BitmapContext> bitmap =
        kit::BitmapContext::Make(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!bitmap)
        return bitmap;
    kit::GraphicsContext_Push(bitmap->Context());
    view->DrawRect(view->Bounds());
    kit::GraphicsContext_Pop();
    return bitmap;
}

// Rounds to the nearest 8-bit value, so small errors in the drawn components do not upset exact
// comparisons.
int Byte(double component) { return static_cast<int>(std::lround(component * 255.0)); }

struct CountingHueDelegate : PenolithColorPickerHueSelectorDelegate {
    void selectorHueDidChange(PenolithColorPickerHueSelector*) override { calls++; }
    int calls = 0;
};

struct CountingSquareDelegate : PenolithColorPickerSelectorDelegate {
    void selectorLuminosityAndSaturationDidChange(PenolithColorPickerSelector*) override { calls++; }
    int calls = 0;
};

} // namespace

TEST(PenolithColorPickerHueSelector, TheBandFollowsThePointerAndComesBackAfterATurn)
{
    Ref<PenolithColorPickerHueSelector> strip = PenolithColorPickerHueSelector::make(kit::RectMake(0, 0, 300, 20));
    CountingHueDelegate delegate;
    strip->setDelegate(&delegate);
    strip->setHue(0.95);
    strip->MouseDown(Mouse(kit::EventType::LeftMouseDown, kit::PointMake(200, 5), 0).Get());
    // A full turn is 900 points, three times the strip's width. Dragging 90 points left adds 0.1
    // to the hue: 0.95 + 0.1 = 1.05, which wraps to 0.05.
    strip->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, kit::PointMake(110, 5), -90).Get());
    EXPECT_NEAR(strip->hue(), 0.05, 1e-12);
    // The location moves by only 110 points while the delta is 810, so this also pins down that
    // the band follows the delta: 0.05 + 0.9 = 0.95.
    strip->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, kit::PointMake(0, 5), -810).Get());
    strip->MouseUp(Mouse(kit::EventType::LeftMouseUp, kit::PointMake(0, 5), 0).Get());
    EXPECT_NEAR(strip->hue(), 0.95, 1e-12); // 900 points in all: a whole turn
    // The count matches the four mouse events sent, although the press and the release have a
    // delta of 0.
    EXPECT_EQ(delegate.calls, 4);
    EXPECT_TRUE(strip->NeedsDisplay());

    kit::EventFields wheel;
    wheel.type = kit::EventType::ScrollWheel;
    wheel.scrollingDeltaX = -1; // one line: the strip's own width
    strip->setHue(0.5);
    strip->ScrollWheel(kit::Event::Make(wheel).Get());
    // One line to the left counts as 300 points, a third of a turn, and adds to the hue just as a
    // drag to the left does.
    EXPECT_NEAR(strip->hue(), 0.5 + 300.0 / 900.0, 1e-12);
}

TEST(PenolithColorPickerHueSelector, DrawsFullHuesAroundTheCentreLine)
{
    Ref<PenolithColorPickerHueSelector> strip = PenolithColorPickerHueSelector::make(kit::RectMake(0, 0, 300, 4));
    strip->setHue(1.0 / 3.0); // green under the line
    std::unique_ptr<kit::BitmapContext> bitmap = Draw(strip.Get());
    ASSERT_TRUE(bitmap);
    // Green has neither red nor blue in it, so full red and blue at the centre column can only
    // come from the line drawn over the hues.
    kit::Color line = bitmap->PixelAt(150, 2);
    EXPECT_EQ(Byte(line.red), 255);
    EXPECT_EQ(Byte(line.blue), 255);
    kit::Color beside = bitmap->PixelAt(151, 2);
    // One point to the right is only 1/900 of a turn further, so the hue is still practically
    // green and the line is shown to be narrow.
    EXPECT_EQ(Byte(beside.green), 255);
    EXPECT_LT(beside.red, 0.02);
    // 150 points to the left is a sixth of a turn less: yellow.
    kit::Color leftEnd = bitmap->PixelAt(0, 2);
    // The centre is 1/3 and the left end lies 150 / 900 = 1/6 below it, which leaves 1/6 of a
    // turn: full red and green, no blue.
    EXPECT_EQ(Byte(leftEnd.red), 255);
    EXPECT_EQ(Byte(leftEnd.green), 255);
    EXPECT_EQ(Byte(leftEnd.blue), 0);
}

TEST(PenolithColorPickerSelector, ThePointerSetsSaturationAndBrightnessWithinTheSquare)
{
    Ref<PenolithColorPickerSelector> square = PenolithColorPickerSelector::make(kit::RectMake(0, 0, 200, 100));
    CountingSquareDelegate delegate;
    square->setDelegate(&delegate);
    struct Case {
        kit::Point at;
        double saturation, brightness;
    };
    // Saturation is x / 200 and brightness y / 100, each held between 0 and 1. The point (-30, 50)
    // gives -0.15, held at 0, and 0.5; (50, 150) gives 0.25 and 1.5, held at 1.
    for (Case c : {Case{{200, 100}, 1, 1}, Case{{-30, 50}, 0, 0.5}, Case{{50, 150}, 0.25, 1}, Case{{100, -1}, 0.5, 0}}) {
        // No press comes before the drag: the position of each event alone sets the value, with
        // nothing carried over from an earlier one.
        square->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, c.at).Get());
        EXPECT_DOUBLE_EQ(square->luminositySaturation().x, c.saturation) << c.at.x << "," << c.at.y;
        EXPECT_DOUBLE_EQ(square->luminositySaturation().y, c.brightness) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(delegate.calls, 4);
}

TEST(PenolithColorPickerSelector, DrawsWhiteToHueAcrossAndBlackAtTheBottomWithTheKnob)
{
    Ref<PenolithColorPickerSelector> square = PenolithColorPickerSelector::make(kit::RectMake(0, 0, 100, 100));
    square->setHue(0.0);
    // In this corner the knob stays clear of the three pixels sampled for the gradients.
    square->setLuminositySaturation(kit::PointMake(0.0, 0.0)); // knob in the bottom-left corner
    std::unique_ptr<kit::BitmapContext> bitmap = Draw(square.Get());
    ASSERT_TRUE(bitmap);
    kit::Color topLeft = bitmap->PixelAt(1, 99);
    kit::Color topRight = bitmap->PixelAt(98, 99);
    // Rows count upwards from the bottom, so row 99 is the top. The pixels lie slightly inside the
    // edges, which is why the limits fall a little short of 255 and 0.
    EXPECT_GT(Byte(topLeft.green), 240); // nearly white
    EXPECT_GT(Byte(topRight.red), 245);
    EXPECT_LT(Byte(topRight.green), 10); // nearly pure red
    kit::Color bottomRight = bitmap->PixelAt(98, 20);
    EXPECT_NEAR(bottomRight.red, 0.2, 0.02); // brightness 20 %
    // The knob: its white ring crosses (12.5, 0); its inside is black.
    EXPECT_LT(bitmap->PixelAt(3, 3).red, 0.02);
    // At row 1 the square itself is almost black, so this much red has to come from the ring.
    EXPECT_GT(bitmap->PixelAt(12, 1).red, 0.3);
}

TEST(PenolithColorPickerPopUpArrow, PointsToTheSideItIsTold)
{
    Ref<PenolithColorPickerViewControllerPopUpArrow> arrow =
        PenolithColorPickerViewControllerPopUpArrow::make(kit::RectMake(0, 0, 20, 40));
    // The same arrow is turned and drawn again, so the side must be read at drawing time and not
    // fixed when the arrow is made.
    for (bool left : {true, false}) {
        arrow->setLeft(left);
        std::unique_ptr<kit::BitmapContext> bitmap = Draw(arrow.Get());
        ASSERT_TRUE(bitmap);
        // Columns 1 and 18 mirror each other in a width of 20. Near the tip the triangle covers
        // only the middle rows, so row 20 is opaque and row 2 clear; near the base row 2 is
        // covered too.
        int tipSide = left ? 1 : 18;
        int baseSide = left ? 18 : 1;
        EXPECT_DOUBLE_EQ(bitmap->PixelAt(tipSide, 20).alpha, 1.0) << left;
        EXPECT_DOUBLE_EQ(bitmap->PixelAt(tipSide, 2).alpha, 0.0) << left;
        EXPECT_DOUBLE_EQ(bitmap->PixelAt(baseSide, 2).alpha, 1.0) << left;
        EXPECT_EQ(Byte(bitmap->PixelAt(baseSide, 20).red), 168);
    }
}

TEST(PenolithColorPickerBackgroundButton, ActsOnlyForClicksOnItselfAndKeepsItsLastState)
{
    Ref<kit::View> root = foundation::AdoptRef(new kit::View(kit::RectMake(0, 0, 300, 300)));
    Ref<PenolithColorPickerBackgroundButton> backdrop =
        PenolithColorPickerBackgroundButton::make(kit::RectMake(0, 0, 300, 300));
    Ref<kit::View> panel = foundation::AdoptRef(new kit::View(kit::RectMake(100, 100, 100, 100)));
    root->AddSubview(backdrop.Get());
    // Added after the backdrop, so the panel lies in front and a point inside both, such as (150,
    // 150), belongs to the panel.
    root->AddSubview(panel.Get());
    int actions = 0;
    backdrop->setAction([&actions] { actions++; });

    // Pressed on the panel: never down, no action.
    backdrop->MouseDown(Mouse(kit::EventType::LeftMouseDown, kit::PointMake(150, 150)).Get());
    EXPECT_FALSE(backdrop->isDown());
    backdrop->MouseUp(Mouse(kit::EventType::LeftMouseUp, kit::PointMake(150, 150)).Get());
    EXPECT_EQ(actions, 0);
    // Pressed beside it, released beside it: the action, and down stays.
    backdrop->MouseDown(Mouse(kit::EventType::LeftMouseDown, kit::PointMake(20, 20)).Get());
    EXPECT_TRUE(backdrop->isDown());
    // The release is 10 points away from the press: it has to be on the backdrop, but not on the
    // same spot.
    backdrop->MouseUp(Mouse(kit::EventType::LeftMouseUp, kit::PointMake(30, 20)).Get());
    EXPECT_EQ(actions, 1);
    // The state outlives the click, and the drawing check below relies on it to get the shade of a
    // pressed backdrop.
    EXPECT_TRUE(backdrop->isDown());

    std::unique_ptr<kit::BitmapContext> bitmap = Draw(backdrop.Get());
    ASSERT_TRUE(bitmap);
    kit::Color shade = bitmap->PixelAt(5, 5);
    // An alpha of 0.05 is 12.75 in 8 bits and cannot be stored exactly, hence the tolerance of one
    // step.
    EXPECT_NEAR(shade.alpha, 0.05, 1.0 / 255.0);
    // The component is read back unscaled by alpha; scaled, it would be about 0.025. The wide
    // tolerance allows for the coarse steps left at so low an alpha.
    EXPECT_NEAR(shade.red, 0.5, 0.1); // grey while down
}
