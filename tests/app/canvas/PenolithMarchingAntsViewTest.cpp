// The selection outline: its enlarged frame, the mapping of its path into
// the view, the dash animation in virtual time, and what its drawing covers
// (dashes, phase, the turned clip), read back from a bitmap.
#include "canvas/PenolithMarchingAntsView.h"
#include "canvas/PenolithView.h"

#include "kit/BitmapContext.h"
#include "kit/Clock.h"
#include "kit/GraphicsContext.h"
#include "kit/RunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using foundation::Ref;

namespace {

void ExpectRectNear(kit::Rect actual, kit::Rect expected, double tolerance)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

Ref<PenolithBezierPath> Line(double x0, double y0, double x1, double y1)
{
    QPainterPath path;
    path.moveTo(x0, y0);
    path.lineTo(x1, y1);
    return PenolithBezierPath::Make(path);
}

// An outline of a logical frame whose path space is the frame's own size.
Ref<PenolithMarchingAntsView> Outline(kit::Rect frame, PenolithBezierPath* path)
{
    Ref<PenolithMarchingAntsView> view = PenolithMarchingAntsView::make(frame);
    view->setPathBounds(kit::RectMake(0, 0, frame.size.width, frame.size.height));
    view->setAnchorPoint(kit::PointMake(0.5, 0.5));
    view->setPath(path);
    return view;
}

// The view drawn into a bitmap of its real size (y up, as the view draws).
std::unique_ptr<kit::BitmapContext> Draw(PenolithMarchingAntsView* view)
{
    kit::Rect bounds = view->Bounds();
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(
        static_cast<int>(std::ceil(bounds.size.width)), static_cast<int>(std::ceil(bounds.size.height)));
    if (!bitmap)
        return nullptr;
    kit::GraphicsContext_Push(bitmap->Context());
    view->DrawRect(bounds);
    kit::GraphicsContext_Pop();
    return bitmap;
}

// The ink of column x over the rows y - 2 .. y + 2, and of row y over the
// columns x - 2 .. x + 2 (a 1-point line covers about 1 there).
double ColumnInk(kit::BitmapContext* bitmap, double x, double y)
{
    double ink = 0;
    for (int row = static_cast<int>(std::floor(y)) - 2; row <= static_cast<int>(std::floor(y)) + 2; ++row)
        ink += bitmap->PixelAt(static_cast<int>(std::floor(x)), row).alpha;
    return ink;
}

double RowInk(kit::BitmapContext* bitmap, double x, double y)
{
    double ink = 0;
    for (int column = static_cast<int>(std::floor(x)) - 2; column <= static_cast<int>(std::floor(x)) + 2; ++column)
        ink += bitmap->PixelAt(column, static_cast<int>(std::floor(y))).alpha;
    return ink;
}

class MarchingAntsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::Clock_UseVirtualTime(100.0);
        kit::RunLoop_Reset();
    }
    void TearDown() override
    {
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
    }
};

TEST_F(MarchingAntsTest, TheRealFrameIsRootTwoLargerAboutTheSameCentreAndFrameAnswersTheLogicalOne)
{
    Ref<PenolithMarchingAntsView> view = PenolithMarchingAntsView::make(kit::RectMake(10, 20, 100, 50));
    ExpectRectNear(view->Frame(), kit::RectMake(-10.7107, 9.6447, 141.4214, 70.7107), 1e-3);
    ExpectRectNear(view->frame(), kit::RectMake(10, 20, 100, 50), 1e-9);
    view->setFrame(kit::RectMake(-5, 7, 30, 300));
    ExpectRectNear(view->frame(), kit::RectMake(-5, 7, 30, 300), 1e-9);
    EXPECT_NEAR(kit::RectMidX(view->Frame()), 10, 1e-9);
    EXPECT_NEAR(kit::RectMidY(view->Frame()), 157, 1e-9);
    // A rectangle this size turned by any angle about its centre fits.
    EXPECT_NEAR(view->Frame().size.width, std::sqrt(2.0) * 30, 1e-9);
}

TEST_F(MarchingAntsTest, PathPointsAreFlippedScaledAndTurnedAboutTheAnchor)
{
    const kit::Rect frame = kit::RectMake(10, 20, 100, 50);
    const double dx = 100 * (std::sqrt(2.0) - 1) / 2; // the inset of the logical frame
    const double dy = 50 * (std::sqrt(2.0) - 1) / 2;
    struct Case {
        const char* what;
        kit::Size pathSize;
        kit::Point anchor;
        double rotation;
        kit::Point point;    // in path space
        kit::Point expected; // in the view's bounds
    } cases[] = {
        // The path's origin is the frame's top-left corner, one point down.
        {"origin", {100, 50}, {0.5, 0.5}, 0, {0, 0}, {dx, dy + 49}},
        {"bottom right", {100, 50}, {0.5, 0.5}, 0, {100, 50}, {dx + 100, dy - 1}},
        // A path space twice the frame's size is drawn at half size.
        {"scaled", {200, 100}, {0.5, 0.5}, 0, {200, 100}, {dx + 100, dy - 1}},
        // A quarter turn about the centre: (u, v) becomes (v, -u).
        {"turned", {100, 50}, {0.5, 0.5}, M_PI / 2, {0, 0}, {dx + 50 + 24, dy + 25 + 50}},
        // About the bottom-left corner, the anchor stays put.
        {"corner anchor", {100, 50}, {0, 0}, M_PI, {0, 49}, {dx, dy}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PenolithMarchingAntsView> view = PenolithMarchingAntsView::make(frame);
        view->setPathBounds(kit::RectMake(123, 456, c.pathSize.width, c.pathSize.height)); // origin unused
        view->setAnchorPoint(c.anchor);
        view->setRotation(c.rotation);
        view->setPath(Line(c.point.x, c.point.y, c.point.x + 1, c.point.y).Get());
        Ref<PenolithBezierPath> mapped = view->currentPath();
        ASSERT_EQ(mapped->Outline().elementCount(), 2);
        EXPECT_NEAR(mapped->Outline().elementAt(0).x, c.expected.x, 1e-9);
        EXPECT_NEAR(mapped->Outline().elementAt(0).y, c.expected.y, 1e-9);
    }
}

TEST_F(MarchingAntsTest, EveryElementKeepsItsKindAndCurvesMapTheirControlPoints)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    path.cubicTo(20, 0, 20, 10, 10, 10);
    path.closeSubpath();
    Ref<PenolithMarchingAntsView> view = Outline(kit::RectMake(0, 0, 40, 20), PenolithBezierPath::Make(path).Get());
    Ref<PenolithBezierPath> mapped = view->currentPath();
    ASSERT_EQ(mapped->Outline().elementCount(), path.elementCount());
    const double dx = 40 * (std::sqrt(2.0) - 1) / 2;
    const double dy = 20 * (std::sqrt(2.0) - 1) / 2;
    for (int i = 0; i < path.elementCount(); ++i) {
        SCOPED_TRACE(i);
        QPainterPath::Element from = path.elementAt(i);
        QPainterPath::Element to = mapped->Outline().elementAt(i);
        EXPECT_EQ(to.type, from.type);
        EXPECT_NEAR(to.x, dx + from.x, 1e-9);
        EXPECT_NEAR(to.y, dy + 19 - from.y, 1e-9);
    }
    // Nothing to map: an empty outline, also for a path space without extent.
    view->setPath(nullptr);
    EXPECT_TRUE(view->currentPath()->Outline().isEmpty());
    view->setPath(PenolithBezierPath::Make(path).Get());
    view->setPathBounds(kit::RectMake(0, 0, 0, 20));
    EXPECT_TRUE(view->currentPath()->Outline().isEmpty());
}

TEST_F(MarchingAntsTest, TheAntsMoveOnePointEveryQuarterSecondAndComeBackAfterTwoSeconds)
{
    Ref<PenolithMarchingAntsView> view = Outline(kit::RectMake(0, 0, 40, 20), Line(0, 0, 40, 0).Get());
    view->startAnimating();
    ASSERT_NE(view->animationTimer(), nullptr);
    EXPECT_FALSE(view->NeedsDisplay());
    kit::RunLoop_RunFor(0.24);
    EXPECT_EQ(view->phase(), 0);
    kit::RunLoop_RunFor(0.02);
    EXPECT_EQ(view->phase(), 1);
    EXPECT_TRUE(view->NeedsDisplay());
    std::vector<double> phases;
    for (int tick = 0; tick < 7; ++tick) {
        kit::RunLoop_RunFor(0.25);
        phases.push_back(view->phase());
    }
    EXPECT_EQ(phases, (std::vector<double>{2, 3, 4, 5, 6, 7, 0}));
    kit::Timer* timer = view->animationTimer();
    Ref<kit::Timer> kept = foundation::RetainRef(timer);
    view->stopAnimating();
    EXPECT_EQ(view->animationTimer(), nullptr);
    EXPECT_FALSE(kept->IsValid());
    kit::RunLoop_RunFor(1.0);
    EXPECT_EQ(view->phase(), 0);
}

TEST_F(MarchingAntsTest, TheOutlineIsDashedFourOnFourOffFromThePhase)
{
    // A line along the top of the frame, in path space from the left.
    const kit::Rect frame = kit::RectMake(0, 0, 60, 30);
    Ref<PenolithMarchingAntsView> view = Outline(frame, Line(0, 10, 60, 10).Get());
    const double dx = 60 * (std::sqrt(2.0) - 1) / 2;
    const double dy = 30 * (std::sqrt(2.0) - 1) / 2;
    const double y = dy + 29 - 10;
    std::unique_ptr<kit::BitmapContext> still = Draw(view.Get());
    ASSERT_TRUE(still);
    for (double start = 0; start < 56; start += 8) {
        EXPECT_GT(ColumnInk(still.get(), dx + start + 2, y), 0.7) << "a dash at " << start;
        EXPECT_LT(ColumnInk(still.get(), dx + start + 6, y), 0.05) << "a gap at " << start + 4;
    }
    // Half a cycle later the dashes stand where the gaps were.
    view->startAnimating();
    kit::RunLoop_RunFor(1.1);
    view->stopAnimating();
    ASSERT_EQ(view->phase(), 4);
    std::unique_ptr<kit::BitmapContext> moved = Draw(view.Get());
    for (double start = 0; start < 56; start += 8) {
        EXPECT_LT(ColumnInk(moved.get(), dx + start + 2, y), 0.05) << "a gap at " << start;
        EXPECT_GT(ColumnInk(moved.get(), dx + start + 6, y), 0.7) << "a dash at " << start + 4;
    }
}

TEST_F(MarchingAntsTest, APathLeavingTheTurnedFrameRectangleIsClippedThere)
{
    // A line through the middle, reaching 30 points beyond each side. The
    // phase is chosen so that dashes lie just inside both ends of the frame.
    const kit::Rect frame = kit::RectMake(0, 0, 40, 40);
    Ref<PenolithMarchingAntsView> view = Outline(frame, Line(-30, 20, 70, 20).Get());
    const double d = 40 * (std::sqrt(2.0) - 1) / 2;
    const double y = d + 39 - 20;
    std::unique_ptr<kit::BitmapContext> flat = Draw(view.Get());
    ASSERT_TRUE(flat);
    double inside = 0;
    for (double x = d + 1; x < d + 39; x += 1)
        inside += ColumnInk(flat.get(), x, y);
    EXPECT_GT(inside, 10) << "dashes inside the frame";
    for (double x = 0.5; x < d - 1; x += 1)
        EXPECT_LT(ColumnInk(flat.get(), x, y), 0.01) << "nothing left of the frame at " << x;
    for (double x = d + 41; x < flat->Width(); x += 1)
        EXPECT_LT(ColumnInk(flat.get(), x, y), 0.01) << "nothing right of the frame at " << x;

    // A quarter turn about the centre: the line stands upright one point
    // left of the centre, and the clip turned with it.
    view->setRotation(M_PI / 2);
    std::unique_ptr<kit::BitmapContext> turned = Draw(view.Get());
    const double x = d + 20 - 1;
    double upright = 0;
    for (double row = d + 1; row < d + 39; row += 1)
        upright += RowInk(turned.get(), x, row);
    EXPECT_GT(upright, 10);
    for (double row = 0.5; row < d - 1; row += 1)
        EXPECT_LT(RowInk(turned.get(), x, row), 0.01) << "nothing below the frame at " << row;
    for (double row = d + 41; row < turned->Height(); row += 1)
        EXPECT_LT(RowInk(turned.get(), x, row), 0.01) << "nothing above the frame at " << row;
    EXPECT_LT(ColumnInk(turned.get(), d + 30, y), 0.01) << "the horizontal line is gone";
}

TEST_F(MarchingAntsTest, ClicksPassThroughTheOutline)
{
    Ref<PenolithMarchingAntsView> view = Outline(kit::RectMake(0, 0, 40, 20), Line(0, 0, 40, 0).Get());
    EXPECT_EQ(view->HitTest(kit::PointMake(10, 10)), nullptr);
}

TEST_F(MarchingAntsTest, TheCanvasKeepsAWaitingOutlineOnlyWhileNoOutlineIsShown)
{
    Ref<PenolithView> canvas = PenolithView::make(kit::RectMake(0, 0, 200, 100));
    Ref<PenolithBezierPath> first = PenolithBezierPath::MakeRect(kit::RectMake(1, 2, 3, 4));
    Ref<PenolithBezierPath> second = PenolithBezierPath::MakeRect(kit::RectMake(5, 6, 7, 8));
    canvas->addMarchingAntsWithPath(first.Get());
    EXPECT_EQ(canvas->marchingAntsPath(), first.Get());
    canvas->addMarchingAntsWithPath(second.Get());
    EXPECT_EQ(canvas->marchingAntsPath(), second.Get());
    Ref<PenolithMarchingAntsView> shown = Outline(kit::RectMake(0, 0, 200, 100), first.Get());
    canvas->setMarchingAntsPath(nullptr);
    canvas->setMarchingAnts(shown.Get());
    canvas->addMarchingAntsWithPath(second.Get());
    EXPECT_EQ(canvas->marchingAntsPath(), nullptr);
    // The canvas going away stops the outline's timer, which holds the view.
    shown->startAnimating();
    Ref<kit::Timer> timer = foundation::RetainRef(shown->animationTimer());
    canvas = nullptr;
    EXPECT_FALSE(timer->IsValid());
}

} // namespace
