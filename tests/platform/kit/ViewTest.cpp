/*
 * Builds small view trees by hand and checks what they answer for coordinates, hits, drawing,
 * ownership, resizing and backing scale. In most tests the trees have no window, so the root
 * view's own space is the outermost one that points are converted to. Drawing is observed through
 * RecordingView, which keeps the rectangles it was asked to draw and can call Display on a second
 * view from inside its own draw. Subviews are stacked in the order they are added, and many
 * expected values depend on that order.
 */
#include "kit/Screen.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

// Records its draws; can ask for a nested synchronous draw while drawing.
class RecordingView : public View {
public:
    using View::View;
    // The rectangle is stored before the nested call, so the outer draw is on record whatever the
    // nested one does.
    void DrawRect(Rect dirty) override
    {
        draws.push_back(dirty);
        if (nested)
            nestedAnswer = nested->Display();
    }
    std::vector<Rect> draws;
    // Borrowed pointer: the test must keep the other view alive for as long as this one may draw.
    View* nested = nullptr;
    // Starts as true so that a false can only come from a nested Display that was really called
    // and refused.
    bool nestedAnswer = true;
};

void ExpectPoint(Point p, double x, double y)
{
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
}

} // namespace

TEST(View, FramesAndBoundsConvertThroughTheTree)
{
    Ref<View> root = MakeRef<View>(RectMake(0, 0, 400, 300));
    Ref<View> child = MakeRef<View>(RectMake(50, 20, 100, 100));
    Ref<View> grandchild = MakeRef<View>(RectMake(10, 5, 30, 30));
    root->AddSubview(child.Get());
    child->AddSubview(grandchild.Get());
    EXPECT_TRUE(RectEqual(child->Bounds(), RectMake(0, 0, 100, 100)));

    // Each step up adds the frame origin: 1 + 10 + 50 = 61 and 2 + 5 + 20 = 27. A null target
    // stands for the space outside the tree, which coincides with root's here because root sits at
    // 0, 0.
    ExpectPoint(grandchild->ConvertPointToView(PointMake(1, 2), nullptr), 61, 27);
    ExpectPoint(grandchild->ConvertPointFromView(PointMake(61, 27), nullptr), 1, 2);
    ExpectPoint(grandchild->ConvertPointToView(PointMake(0, 0), child.Get()), 10, 5);
    // The same conversion as the line before, asked from the receiving side, so both must agree.
    ExpectPoint(child->ConvertPointFromView(PointMake(0, 0), grandchild.Get()), 10, 5);

    // A bounds origin shifts what the subviews' frames mean.
    child->SetBoundsOrigin(PointMake(10, 10));
    // The child's bounds origin is subtracted on the way up: x is 0 + 10 - 10 + 50 = 50 and y is 0
    // + 5 - 10 + 20 = 15.
    ExpectPoint(grandchild->ConvertPointToView(PointMake(0, 0), nullptr), 50, 15);
}

TEST(View, HitTestingFindsTheTopmostVisibleViewWithHalfOpenEdges)
{
    Ref<View> root = MakeRef<View>(RectMake(0, 0, 200, 200));
    Ref<View> below = MakeRef<View>(RectMake(0, 0, 100, 100));
    Ref<View> above = MakeRef<View>(RectMake(50, 50, 100, 100));
    Ref<View> inside = MakeRef<View>(RectMake(0, 0, 10, 10)); // in `above`'s coordinates
    root->AddSubview(below.Get());
    // Added after below, so it lies on top where the two overlap, from 50 to 100 on both axes.
    root->AddSubview(above.Get());
    above->AddSubview(inside.Get());
    struct Case {
        Point point;
        View* expected;
    } cases[] = {
        {PointMake(10, 10), below.Get()},   // only below
        {PointMake(55, 55), inside.Get()},  // inside above's subview
        {PointMake(60, 60), above.Get()},   // inside's max edge is outside it
        {PointMake(75, 75), above.Get()},   // overlap: the later view wins
        {PointMake(100, 20), root.Get()},   // below's max edge is outside it
        {PointMake(200, 0), nullptr},       // root's max edge
        {PointMake(-1, 0), nullptr},
    };
    // All points are in root's coordinates; inside therefore covers 50 to 60 on both axes, its own
    // origin being moved by above's frame.
    for (const Case& c : cases)
        EXPECT_EQ(root->HitTest(c.point), c.expected) << c.point.x << "," << c.point.y;
    // Hiding a view takes its whole subtree out of hit testing, so 75, 75 falls through to below.
    // The hidden flag of inside itself is untouched; it only answers true because of its ancestor.
    above->SetHidden(true);
    EXPECT_EQ(root->HitTest(PointMake(75, 75)), below.Get());
    EXPECT_TRUE(inside->IsHiddenOrHasHiddenAncestor());
}

TEST(View, SynchronousDisplayDrawsAtOnceAndNeverNests)
{
    Ref<RecordingView> outer = MakeRef<RecordingView>(RectMake(0, 0, 64, 32));
    Ref<RecordingView> other = MakeRef<RecordingView>(RectMake(0, 0, 8, 8));
    outer->SetNeedsDisplay(true);
    EXPECT_TRUE(outer->Display());
    ASSERT_EQ(outer->draws.size(), 1u);
    // Display passes the whole bounds as the dirty rectangle, and the draw clears the mark checked
    // next.
    EXPECT_TRUE(RectEqual(outer->draws[0], RectMake(0, 0, 64, 32)));
    EXPECT_FALSE(outer->NeedsDisplay());

    // A synchronous draw asked for during a draw is refused and deferred.
    outer->nested = other.Get();
    // The mark is already clear here, yet Display draws again: unlike DisplayIfNeeded it does not
    // depend on the mark.
    EXPECT_TRUE(outer->Display());
    EXPECT_FALSE(outer->nestedAnswer);
    EXPECT_TRUE(other->draws.empty());
    EXPECT_TRUE(other->NeedsDisplay());
    // The state that refuses nested draws must end with the outer draw, or the deferred draw below
    // could not take place.
    EXPECT_FALSE(View::IsDrawingAnyView());
    other->DisplayIfNeeded();
    EXPECT_EQ(other->draws.size(), 1u);
    other->DisplayIfNeeded(); // nothing left to draw
    EXPECT_EQ(other->draws.size(), 1u);
}

TEST(View, DisplayIfNeededDrawsOnlyMarkedVisibleViews)
{
    Ref<RecordingView> root = MakeRef<RecordingView>(RectMake(0, 0, 10, 10));
    Ref<RecordingView> shown = MakeRef<RecordingView>(RectMake(0, 0, 5, 5));
    Ref<RecordingView> hidden = MakeRef<RecordingView>(RectMake(0, 0, 5, 5));
    root->AddSubview(shown.Get());
    root->AddSubview(hidden.Get());
    hidden->SetHidden(true);
    shown->SetNeedsDisplay(true);
    hidden->SetNeedsDisplay(true);
    root->DisplayIfNeeded();
    // The unmarked root is not drawn itself, but the walk still has to pass through it to reach
    // the marked subview.
    EXPECT_TRUE(root->draws.empty());
    EXPECT_EQ(shown->draws.size(), 1u);
    EXPECT_TRUE(hidden->draws.empty());
}

TEST(View, TreeKeepsSubviewsAliveAndForgetsRemovedOnes)
{
    Ref<View> root = MakeRef<View>(RectMake(0, 0, 10, 10));
    // Deliberately a plain pointer: after the inner scope ends, root holds the only reference to
    // the child.
    View* child;
    {
        Ref<View> made = MakeRef<View>(RectMake(0, 0, 1, 1));
        child = made.Get();
        root->AddSubview(made.Get());
    }
    ASSERT_EQ(root->Subviews().size(), 1u);
    EXPECT_EQ(child->Superview(), root.Get());
    Ref<View> other = MakeRef<View>(RectMake(0, 0, 10, 10));
    // At this moment root's reference is the only one, so the move has to take the new reference
    // before the old one is dropped, or the child would be freed halfway.
    other->AddSubview(child); // moves
    EXPECT_TRUE(root->Subviews().empty());
    EXPECT_EQ(child->Superview(), other.Get());
    child->AddSubview(other.Get()); // a cycle is refused
    EXPECT_TRUE(child->Subviews().empty());
    // Removal drops the superview's reference, which is the last one; without this extra reference
    // the lines below would read a freed view.
    Ref<View> keep = foundation::RetainRef(child);
    child->RemoveFromSuperview();
    EXPECT_EQ(child->Superview(), nullptr);
    // A count of one means that neither former superview still holds a reference.
    EXPECT_EQ(keep->RetainCount(), 1);
}

TEST(View, AutoresizingSharesTheChangeAmongFlexibleParts)
{
    Ref<View> root = MakeRef<View>(RectMake(0, 0, 100, 100));
    Ref<View> filling = MakeRef<View>(RectMake(10, 10, 80, 80));
    filling->SetAutoresizingMask(ViewWidthSizable | ViewHeightSizable);
    Ref<View> centred = MakeRef<View>(RectMake(40, 40, 20, 20));
    centred->SetAutoresizingMask(ViewMinXMargin | ViewMaxXMargin | ViewMinYMargin | ViewMaxYMargin);
    Ref<View> fixed = MakeRef<View>(RectMake(1, 2, 3, 4));
    root->AddSubview(filling.Get());
    root->AddSubview(centred.Get());
    root->AddSubview(fixed.Get());
    // Root grows by 100 in width and 50 in height. The filling view takes all of it in its size:
    // 80 + 100 = 180 and 80 + 50 = 130. The centred view splits it between two margins: 40 + 50 =
    // 90 and 40 + 25 = 65. Without a mask the frame stays as it is.
    root->SetFrameSize(SizeMake(200, 150));
    EXPECT_TRUE(RectEqual(filling->Frame(), RectMake(10, 10, 180, 130)));
    EXPECT_TRUE(RectEqual(centred->Frame(), RectMake(90, 65, 20, 20)));
    EXPECT_TRUE(RectEqual(fixed->Frame(), RectMake(1, 2, 3, 4)));
}

TEST(View, BackingPixelsFollowTheWindowsScreen)
{
    Ref<View> loose = MakeRef<View>(RectMake(0, 0, 10, 10));
    ExpectPoint(loose->ConvertPointToBacking(PointMake(3, 4)), 3, 4); // no window: 1x

    Ref<Screen> retina = Screen::Make(7, RectMake(0, 0, 1440, 900), RectMake(0, 0, 1440, 875), 2.0);
    Ref<Window> window = MakeRef<Window>(RectMake(100, 100, 500, 400), WindowStyleTitled);
    window->SetScreen(retina.Get());
    Ref<View> canvas = MakeRef<View>(RectMake(0, 0, 500, 400));
    window->ContentView()->AddSubview(canvas.Get());
    EXPECT_EQ(canvas->GetWindow(), window.Get());
    EXPECT_DOUBLE_EQ(canvas->BackingScaleFactor(), 2.0);
    // Backing coordinates may be fractional: 10.25 x 2 = 20.5 is not rounded to a whole pixel,
    // which lets the conversion back return exactly 10.25.
    ExpectPoint(canvas->ConvertPointToBacking(PointMake(10.25, 3)), 20.5, 6);
    Size backing = canvas->ConvertSizeToBacking(canvas->Bounds().size);
    EXPECT_DOUBLE_EQ(backing.width, 1000);
    EXPECT_DOUBLE_EQ(backing.height, 800);
    ExpectPoint(canvas->ConvertPointFromBacking(PointMake(20.5, 6)), 10.25, 3);
}

TEST(Geometry, StandardizeIntersectAndContain)
{
    // Negative sizes extend towards the minimum, so the origin moves by them: 10 - 4 = 6 and 10 -
    // 6 = 4.
    Rect r = RectStandardize(RectMake(10, 10, -4, -6));
    EXPECT_TRUE(RectEqual(r, RectMake(6, 4, 4, 6)));
    // On y the second rectangle runs from -5 to 5, which leaves 0 to 5 in common; on x the common
    // part is 5 to 10.
    EXPECT_TRUE(RectEqual(RectIntersection(RectMake(0, 0, 10, 10), RectMake(5, -5, 10, 10)), RectMake(5, 0, 5, 5)));
    // Rectangles that only share an edge, here x = 1, have an empty intersection, in line with the
    // half-open edges of hit testing.
    EXPECT_TRUE(RectIsEmpty(RectIntersection(RectMake(0, 0, 1, 1), RectMake(1, 0, 1, 1))));
    // A rectangle of zero width contains no point, not even its own origin.
    EXPECT_FALSE(RectContainsPoint(RectMake(0, 0, 0, 5), PointMake(0, 0)));
}

TEST(View, AddingBelowASiblingPutsTheViewUnderItForHitsAndDrawing)
{
    Ref<View> root = MakeRef<View>(RectMake(0, 0, 200, 200));
    Ref<View> first = MakeRef<View>(RectMake(0, 0, 100, 100));
    Ref<View> palette = MakeRef<View>(RectMake(0, 0, 100, 100));
    Ref<View> sliding = MakeRef<View>(RectMake(50, 0, 100, 100));
    root->AddSubview(first.Get());
    root->AddSubview(palette.Get());
    // Goes in directly under palette, between it and first, which makes its index 1.
    root->AddSubviewBelow(sliding.Get(), palette.Get());
    ASSERT_EQ(root->Subviews().size(), 3u);
    EXPECT_EQ(root->Subviews()[1].Get(), sliding.Get());
    EXPECT_EQ(sliding->Superview(), root.Get());
    EXPECT_EQ(root->HitTest(PointMake(75, 50)), palette.Get()) << "the sibling stays on top";
    // Palette ends at x = 100 and sliding runs on to 150, so only sliding is left at 125.
    EXPECT_EQ(root->HitTest(PointMake(125, 50)), sliding.Get());

    // Added again below the same sibling: moved, not doubled.
    root->AddSubviewBelow(sliding.Get(), palette.Get());
    EXPECT_EQ(root->Subviews().size(), 3u);
    // A view that is not a subview as the sibling: added at the top.
    Ref<View> stranger = MakeRef<View>(RectMake(0, 0, 10, 10));
    root->AddSubviewBelow(sliding.Get(), stranger.Get());
    EXPECT_EQ(root->Subviews().back().Get(), sliding.Get());
    // Never into itself or its own subview.
    sliding->AddSubviewBelow(root.Get(), nullptr);
    // Root is the superview of sliding, so accepting it as a subview would close a cycle; the call
    // has to leave the tree unchanged.
    EXPECT_EQ(root->Superview(), nullptr);
}
