// The symmetry overlay against the fake engine: the stamp positions it hands
// back for each number of axes, the mirrored lasso paths, the angles it
// keeps, its lines, and how the canvas shows, hides and registers it.
#include "CanvasViewTestSupport.h"

#include "canvas/PenolithSymmetryAxesView.h"

#include "foundation/Array.h"
#include "foundation/Data.h"
#include "foundation/Number.h"
#include "kit/BitmapContext.h"

#include <cmath>
#include <cstring>

using foundation::Ref;

namespace {

// A 1000 x 800 view on a 1x screen showing a 200 x 100 drawing at 100 %:
// the drawing's centre on screen is (500, 400), the drawing's own centre
// (100, 50). The canvas is the shared one (the overlay looks it up); the
// test holds the process's reference and lets it go at the end, so no
// shared canvas outlives the test.
class PenolithSymmetryAxesViewTest : public CanvasViewTest {
protected:
    // The base fixture makes a canvas of its own, which is taken out of the view tree and released
    // before the shared one takes its place. The window gets its size and the canvas its parent
    // before MakeReady supplies the drawing, so the drawing is centred in the final 1000 x 800
    // view.
    void SetUp() override
    {
        CanvasViewTest::SetUp();
        canvas->RemoveFromSuperview();
        canvas = nullptr;
        // Asking without creating must give null: a shared canvas left over from an earlier test
        // would bring its symmetry state and overlay into this one.
        ASSERT_EQ(PenolithView::currentViewAfterCreate(false, false), nullptr);
        canvas = Ref<PenolithView>::Adopt(PenolithView::currentViewAfterCreate(true, false));
        ASSERT_TRUE(canvas);
        // With both sizes flexible the canvas follows the window's content view, which the tests
        // on a 2x screen rely on when they shrink the window to 500 x 400 points.
        canvas->SetAutoresizingMask(kit::ViewWidthSizable | kit::ViewHeightSizable);
        window->SetFrame(kit::RectMake(100, 100, 1000, 800));
        window->ContentView()->AddSubview(canvas.Get());
        MakeReady(kit::SizeMake(200, 100));
        // (1000 - 200) / 2 = 400 and (800 - 100) / 2 = 350. The expected positions in the tests
        // below are worked out from this frame, so a different layout stops the setup here instead
        // of failing later as wrong mirror images.
        ASSERT_TRUE(kit::RectEqual(canvas->currentFrame(), kit::RectMake(400, 350, 200, 100)));
    }

    // Symmetry on with `axes`, one draw: the overlay exists and is the
    // engine's brush handler.
    PenolithSymmetryAxesView* DrawSymmetric(int axes)
    {
        // The number and the switch only change the canvas's state; the overlay is made by the
        // draw that follows. On later calls within a test the same overlay is updated, so a loop
        // may call this once for each number of axes.
        canvas->setSymmetryAxesNumber(axes);
        canvas->setSymmetry(true);
        canvas->performDrawRect();
        // Emptying the log here keeps the registrations made while switching symmetry on out of
        // what a test reads from it afterwards.
        log.Take();
        return canvas->symmetryAxes();
    }

    // What the overlay answers the engine for one stamp.
    std::vector<kit::Point> Answer(float x, float y)
    {
        // The fake engine passes the stamp to whatever brush handler is registered and keeps what
        // that handler returns, so a test must have an overlay registered first, through
        // DrawSymmetric or by hand.
        FakePE_SendRenderAtPoint(x, y);
        auto* data = foundation::As<foundation::Data>(FakePE_BrushHandlerAnswer());
        std::vector<kit::Point> points;
        // An answer that is missing or not data becomes an empty list, which then fails the count
        // check in ExpectPoints.
        if (!data)
            return points;
        // The answer is a flat run of floats, x then y, so a position takes 8 bytes: two axes give
        // four positions in 32 bytes. The division drops an incomplete pair at the end.
        size_t count = data->Length() / (2 * sizeof(float));
        for (size_t i = 0; i < count; ++i) {
            float pair[2];
            // Copying the bytes out reads the floats without assuming how the buffer is aligned.
            std::memcpy(pair, data->Bytes() + i * sizeof pair, sizeof pair);
            points.push_back(kit::PointMake(pair[0], pair[1]));
        }
        return points;
    }
};

void ExpectPoints(const std::vector<kit::Point>& actual, const std::vector<kit::Point>& expected, double tolerance,
                  const std::string& what)
{
    // A wrong count leaves this helper before the loop could index past the shorter list. It ends
    // only the helper; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << what << " position " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << what << " position " << i;
    }
}

// Twice the signed area: positive counter-clockwise (y up).
double SignedArea(const PenolithPath& path)
{
    // The shoelace sum over each edge, with the modulo closing the path from the last point to the
    // first. For (130, 60), (140, 62), (133, 70) the terms are -340, 1554 and -1120, which add up
    // to 94. An empty path gives 0.
    double sum = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        kit::Point a = path[i];
        kit::Point b = path[(i + 1) % path.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Within what the single-precision angles leave.
bool SamePath(const PenolithPath& a, const PenolithPath& b)
{
    // Points are compared index by index, so the same figure started at another point or listed
    // backwards counts as different. Callers that accept another starting point rotate the path
    // first.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].x - b[i].x) > 1e-3 || std::abs(a[i].y - b[i].y) > 1e-3)
            return false;
    return true;
}

// The expected order is the stamp, its image in the vertical axis, then for each further axis the
// images of those two. With three axes the offset (100, 50) mirrored in the 150 degree axis
// becomes (6.699, -111.603), hence (506.699, 288.397) as the third position.
TEST_F(PenolithSymmetryAxesViewTest, EachStampIsAnsweredWithItsMirrorImagesInOrder)
{
    struct Case {
        int axes;
        std::vector<kit::Point> expected;
    } cases[] = {
        {1, {{600, 450}, {400, 450}}},
        {2, {{600, 450}, {400, 450}, {600, 350}, {400, 350}}},
        {3,
         {{600, 450}, {400, 450}, {506.699, 288.397}, {406.699, 461.603}, {593.301, 461.603}, {493.301, 288.397}}},
        {4, {{600, 450}, {400, 450}, {600, 350}, {400, 350}, {550, 500}, {550, 300}, {450, 300}, {450, 500}}},
    };
    for (const Case& c : cases) {
        PenolithSymmetryAxesView* axes = DrawSymmetric(c.axes);
        ASSERT_NE(axes, nullptr);
        ASSERT_EQ(FakePE_BrushHandler(), axes);
        // The three-axis positions are written with three decimals and the angles are single
        // precision, so the tolerance is wider than in the tests with whole-number results.
        ExpectPoints(Answer(600, 450), c.expected, 2e-3, std::to_string(c.axes) + " axes");
        // Two positions per axis at 8 bytes each make 16 bytes per axis, so three axes return 48.
        // Comparing the whole list also proves that one stamp gets exactly one answer.
        EXPECT_EQ(log.TakeStartingWith({"PEBrushHandlerReturn"}),
                  std::vector<std::string>{"PEBrushHandlerReturn(data(" + std::to_string(16 * c.axes) + "))"});
    }
}

// The centre lies on every axis, so each reflection maps it to itself. Equal positions are not
// merged: four axes still answer with eight.
TEST_F(PenolithSymmetryAxesViewTest, AStampOnTheCentreIsAnsweredTwicePerAxisAtTheSamePlace)
{
    for (int axes = 1; axes <= 4; ++axes) {
        DrawSymmetric(axes);
        ExpectPoints(Answer(500, 400), std::vector<kit::Point>(2 * axes, kit::PointMake(500, 400)), 1e-3,
                     std::to_string(axes) + " axes");
    }
}

TEST_F(PenolithSymmetryAxesViewTest, TheAnglesAreSinglePrecisionAndAnOtherNumberKeepsThem)
{
    PenolithSymmetryAxesView* axes = DrawSymmetric(3);
    // The angles are held as doubles but must carry the value rounded to float. The comparison is
    // exact, so an angle computed in double precision all the way would fail here.
    const std::vector<double> three = {static_cast<float>(M_PI / 2), static_cast<float>(5 * M_PI / 6),
                                       static_cast<float>(-5 * M_PI / 6)};
    EXPECT_EQ(axes->angles(), three);
    // The valid range is 1 to 4, so these lie just below it, just above it and at a negative
    // value. updateAxes is called after each to show that a rebuild still works from the three
    // angles already held.
    for (int other : {0, 5, -1}) {
        axes->setAxes(other);
        axes->updateAxes();
        EXPECT_EQ(axes->angles(), three) << other;
        EXPECT_EQ(axes->matrices().size(), 3u) << other;
        EXPECT_EQ(axes->fillMatrices().size(), 3u) << other;
    }
    // Each transform is a reflection: its linear part cos 2t, sin 2t, sin 2t, -cos 2t.
    const PenolithAffineTransform& m = axes->matrices()[1];
    EXPECT_DOUBLE_EQ(m.a, std::cos(2 * three[1]));
    EXPECT_DOUBLE_EQ(m.b, std::sin(2 * three[1]));
    EXPECT_DOUBLE_EQ(m.c, std::sin(2 * three[1]));
    EXPECT_DOUBLE_EQ(m.d, -std::cos(2 * three[1]));
}

TEST_F(PenolithSymmetryAxesViewTest, ANewOverlayWithAnInvalidNumberHasNothingAndAnswersThePositionAlone)
{
    // Unlike an overlay the canvas has already drawn with, a fresh one has no earlier angles to
    // fall back on, so an invalid number leaves it empty.
    Ref<PenolithSymmetryAxesView> axes = PenolithSymmetryAxesView::make(kit::RectMake(0, 0, 100, 100));
    axes->setAxes(5);
    axes->updateAxes();
    EXPECT_TRUE(axes->angles().empty());
    EXPECT_TRUE(axes->matrices().empty());
    EXPECT_TRUE(axes->fillMatrices().empty());
    // This overlay was not made by the canvas, so it has to be registered by hand for Answer to
    // reach it.
    PESetBrushHandler(axes.Get());
    ExpectPoints(Answer(600, 450), {{600, 450}}, 0, "no axes");
    PenolithPath lasso = {{0, 0}, {10, 0}, {10, 10}};
    std::vector<PenolithPath> paths = axes->modifyFillPathPoints(lasso);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(SamePath(paths[0], lasso));

    // Nothing is drawn.
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(100, 100);
    // DrawRect paints into the current graphics context, so the bitmap is pushed before the call
    // and popped straight after to leave the context stack as it was.
    kit::GraphicsContext_Push(bitmap->Context());
    axes->DrawRect(axes->Bounds());
    kit::GraphicsContext_Pop();
    // Lines through the centre would cross this diagonal near (50, 50), so reading it alone is
    // enough to catch a stray axis.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(bitmap->PixelAt(i, i).alpha, 0.0) << i;
    // The handler is cleared while the local reference still holds the overlay, so the engine is
    // not left with a handler that is about to go away.
    PESetBrushHandler(nullptr);
}

TEST_F(PenolithSymmetryAxesViewTest, ArgumentsWithoutAPositionAreRefusedAndLogged)
{
    // Valid axes are in place, so a refusal can only come from the arguments. These are null, an
    // empty array, 4 bytes where a position needs 8, and an object that is not data.
    PenolithSymmetryAxesView* axes = DrawSymmetric(2);
    Ref<foundation::Array> empty = foundation::Array::Make();
    Ref<foundation::Array> shortData = foundation::Array::Make();
    float one = 3.0f;
    shortData->AddObject(foundation::Data::Make(&one, sizeof one).Get());
    Ref<foundation::Array> notData = foundation::Array::Make();
    notData->AddObject(foundation::Number::MakeInt(3).Get());
    for (foundation::Object* arguments :
         {static_cast<foundation::Object*>(nullptr), static_cast<foundation::Object*>(empty.Get()),
          static_cast<foundation::Object*>(shortData.Get()), static_cast<foundation::Object*>(notData.Get())})
        axes->onRenderAtPoint(arguments);
    EXPECT_TRUE(log.TakeStartingWith({"PEBrushHandlerReturn"}).empty());
    EXPECT_EQ(console.Count("PenolithSymmetryAxesView::onRenderAtPoint : no stamp position in the engine's arguments"),
              4);
}

TEST_F(PenolithSymmetryAxesViewTest, ALassoPathIsMirroredAboutTheDrawingsCentreKeepingItsWinding)
{
    // A small counter-clockwise triangle off every axis, around the
    // drawing's own centre (100, 50).
    const PenolithPath lasso = {{130, 60}, {140, 62}, {133, 70}};
    const double area = SignedArea(lasso);
    // The winding check below compares signs, so it means something only if the starting area is
    // clearly not zero.
    ASSERT_GT(area, 0);
    struct Case {
        int axes;
        size_t paths;
        size_t distinct;
    } cases[] = {{1, 2, 2}, {2, 4, 4}, {3, 8, 6}, {4, 16, 8}};
    for (const Case& c : cases) {
        PenolithSymmetryAxesView* axes = DrawSymmetric(c.axes);
        std::vector<PenolithPath> paths = axes->modifyFillPathPoints(lasso);
        ASSERT_EQ(paths.size(), c.paths) << c.axes;
        EXPECT_TRUE(SamePath(paths[0], lasso)) << c.axes;
        size_t distinct = 0;
        for (size_t i = 0; i < paths.size(); ++i) {
            // A reflection alone would turn the area from 94 to -94. It keeps its sign only
            // because the points of a mirrored path are listed in reverse.
            EXPECT_NEAR(SignedArea(paths[i]), area, 1e-3) << c.axes << " axes, path " << i;
            bool seen = false;
            // A path counts as new unless one of its rotations equals an earlier path. Reversed
            // order is not tried, since the check above has already fixed the winding.
            for (size_t j = 0; j < i && !seen; ++j) {
                // The same figure may start at another point.
                for (size_t shift = 0; shift < lasso.size() && !seen; ++shift) {
                    PenolithPath rotated = paths[i];
                    std::rotate(rotated.begin(), rotated.begin() + shift, rotated.end());
                    seen = SamePath(rotated, paths[j]);
                }
            }
            distinct += seen ? 0 : 1;
        }
        EXPECT_EQ(distinct, c.distinct) << c.axes;
    }
    // One axis: the vertical mirror through x = 100, points listed backwards.
    std::vector<PenolithPath> mirrored = DrawSymmetric(1)->modifyFillPathPoints(lasso);
    EXPECT_TRUE(SamePath(mirrored[1], PenolithPath{{67, 70}, {60, 62}, {70, 60}}));
}

TEST_F(PenolithSymmetryAxesViewTest, TheFillPathsForACanvasFollowItsSymmetry)
{
    const PenolithPath lasso = {{130, 60}, {140, 62}, {133, 70}};
    // No canvas and a canvas without symmetry both give back the lasso as a single path, so a
    // caller can fill whatever it receives without asking about symmetry first.
    EXPECT_EQ(PenolithSymmetryAxesView_FillPathsForCanvas(nullptr, lasso).size(), 1u);
    EXPECT_EQ(PenolithSymmetryAxesView_FillPathsForCanvas(canvas.Get(), lasso).size(), 1u);
    DrawSymmetric(4);
    EXPECT_EQ(PenolithSymmetryAxesView_FillPathsForCanvas(canvas.Get(), lasso).size(), 16u);
    // Switching off counts at once, without a draw in between, although the overlay still exists
    // and still holds its four axes.
    canvas->setSymmetry(false);
    EXPECT_EQ(PenolithSymmetryAxesView_FillPathsForCanvas(canvas.Get(), lasso).size(), 1u);
}

TEST_F(PenolithSymmetryAxesViewTest, TheCanvasMakesTheOverlayAtTheFirstSymmetricDrawAndRegistersItThen)
{
    canvas->setSymmetry(true);
    // There is no overlay yet, so switching on has only null to register; the real handler follows
    // with the first draw.
    EXPECT_EQ(log.TakeStartingWith({"PESetBrushHandler"}), std::vector<std::string>{"PESetBrushHandler(null)"});
    EXPECT_EQ(canvas->symmetryAxes(), nullptr);

    canvas->performDrawRect();
    PenolithSymmetryAxesView* axes = canvas->symmetryAxes();
    ASSERT_NE(axes, nullptr);
    EXPECT_EQ(log.TakeStartingWith({"PESetBrushHandler"}),
              std::vector<std::string>{"PESetBrushHandler(<PenolithSymmetryAxesView>)"});
    EXPECT_EQ(axes->Superview(), canvas.Get());
    EXPECT_EQ(canvas->symmetryBrushHandler(), axes);
    EXPECT_EQ(axes->axes(), 1);
    EXPECT_FALSE(axes->IsHidden());
    // The drawing's frame, turned upwards: 800 - 100 - 350 = 350.
    EXPECT_TRUE(kit::RectEqual(axes->Frame(), kit::RectMake(400, 350, 200, 100)));

    // Later draws update the same overlay; the number reaches it.
    canvas->setSymmetryAxesNumber(3);
    // While symmetry is on, changing the number registers the handler again at once, whereas the
    // draw after it registers nothing more.
    EXPECT_EQ(log.TakeStartingWith({"PESetBrushHandler"}),
              std::vector<std::string>{"PESetBrushHandler(<PenolithSymmetryAxesView>)"});
    canvas->performDrawRect();
    EXPECT_EQ(canvas->symmetryAxes(), axes);
    EXPECT_EQ(axes->axes(), 3);
    EXPECT_TRUE(log.TakeStartingWith({"PESetBrushHandler"}).empty());

    // During a stroke it hides, and shows again once the stroke is over.
    canvas->setDrawing(true);
    canvas->performDrawRect();
    EXPECT_TRUE(axes->IsHidden());
    canvas->setDrawing(false);
    canvas->performDrawRect();
    EXPECT_FALSE(axes->IsHidden());

    // Off: no handler, the overlay hidden; on again: the same overlay.
    canvas->setSymmetry(false);
    EXPECT_EQ(log.TakeStartingWith({"PESetBrushHandler"}), std::vector<std::string>{"PESetBrushHandler(null)"});
    EXPECT_EQ(FakePE_BrushHandler(), nullptr);
    canvas->performDrawRect();
    EXPECT_TRUE(axes->IsHidden());
    canvas->setSymmetry(true);
    // The overlay survived being switched off, so this time it is registered immediately, before
    // any draw.
    EXPECT_EQ(FakePE_BrushHandler(), axes);
    canvas->performDrawRect();
    EXPECT_FALSE(axes->IsHidden());
    EXPECT_EQ(canvas->symmetryAxes(), axes);
}

TEST_F(PenolithSymmetryAxesViewTest, PanningMovesTheMirrorCentreWithTheDrawingEvenWhileHidden)
{
    PenolithSymmetryAxesView* axes = DrawSymmetric(1);
    // The frame moves 100 to the left, so its centre goes from x 500 to x 300 + 200 / 2 = 400.
    canvas->setCurrentFrame(kit::RectMake(300, 350, 200, 100)); // centre x 400
    canvas->setDrawing(true);
    canvas->performDrawRect();
    ASSERT_TRUE(axes->IsHidden());
    // The stamp lies 50 to the right of the new centre, so its image is at 350. A centre left at
    // 500 would have put it at 550, which would break a stroke begun after panning.
    ExpectPoints(Answer(450, 400), {{450, 400}, {350, 400}}, 1e-3, "hidden");
    canvas->setDrawing(false);
    canvas->performDrawRect();
    EXPECT_TRUE(kit::RectEqual(axes->Frame(), kit::RectMake(300, 350, 200, 100)));
}

TEST_F(PenolithSymmetryAxesViewTest, AScreenWithoutAScaleLeavesTheCentresFinite)
{
    PenolithSymmetryAxesView* axes = DrawSymmetric(2);
    // Screen frames are turned into points by the screen's scale; dividing by a scale of 0 would
    // fill the translations with infinities or NaN.
    kit::Screen::SetScreens({kit::Screen::Make(7, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 0.0)});
    axes->updateAxes();
    for (const PenolithAffineTransform& m : axes->matrices()) {
        EXPECT_TRUE(std::isfinite(m.tx) && std::isfinite(m.ty));
    }
    for (const PenolithAffineTransform& m : axes->fillMatrices()) {
        EXPECT_TRUE(std::isfinite(m.tx) && std::isfinite(m.ty));
    }
    // The answer equals the one on a 1x screen: 2 * 500 - 600 = 400 and 2 * 400 - 450 = 350.
    ExpectPoints(Answer(600, 450), {{600, 450}, {400, 450}, {600, 350}, {400, 350}}, 1e-3, "scale 0");
}

TEST_F(PenolithSymmetryAxesViewTest, OnARetinaScreenTheOverlayAndTheCentresAreInPoints)
{
    // The same 1000 x 800 backing pixels on a 2x screen: a 500 x 400 point
    // view, the drawing's centre at (250, 200) points, its own centre at
    // (50, 25).
    Ref<kit::Screen> retina =
        kit::Screen::Make(2, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 2.0);
    kit::Screen::SetScreens({retina});
    window->SetScreen(retina.Get());
    window->SetFrame(kit::RectMake(100, 100, 500, 400));
    PenolithSymmetryAxesView* axes = DrawSymmetric(1);
    ASSERT_TRUE(kit::RectEqual(canvas->currentFrame(), kit::RectMake(400, 350, 200, 100)));
    // The canvas frame stays in backing pixels while the overlay's is in points, so every value is
    // halved: 400, 350, 200, 100 become 200, 175, 100, 50.
    EXPECT_TRUE(kit::RectEqual(axes->Frame(), kit::RectMake(200, 175, 100, 50)));
    ExpectPoints(Answer(300, 225), {{300, 225}, {200, 225}}, 1e-3, "2x");
    std::vector<PenolithPath> paths = axes->modifyFillPathPoints({{60, 30}, {70, 30}, {65, 40}});
    ASSERT_EQ(paths.size(), 2u);
    // The drawing's own centre is at x = 50 points, so x becomes 100 - x: 65, 70 and 60 turn into
    // 35, 30 and 40, listed from the last point.
    EXPECT_TRUE(SamePath(paths[1], PenolithPath{{35, 40}, {30, 30}, {40, 30}}));
}

TEST_F(PenolithSymmetryAxesViewTest, ClicksPassThroughTheOverlayToTheCanvas)
{
    PenolithSymmetryAxesView* axes = DrawSymmetric(1);
    kit::Point middle = kit::PointMake(500, 400);
    // The overlay covers the drawing, so if it answered the hit test it would take the mouse away
    // from the canvas beneath it.
    EXPECT_EQ(axes->HitTest(kit::PointMake(500, 400)), nullptr);
    EXPECT_EQ(canvas->HitTest(middle), canvas.Get());
}

TEST_F(PenolithSymmetryAxesViewTest, TheAxesAreDrawnAsTranslucentLinesThroughTheCentre)
{
    // Odd sizes put the centre in the middle of a pixel: x = 50.5 falls inside column 50. With an
    // even width the line would straddle two columns and each would show only part of the alpha.
    Ref<PenolithSymmetryAxesView> axes = PenolithSymmetryAxesView::make(kit::RectMake(0, 0, 101, 61));
    axes->setAxes(2);
    std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(101, 61);
    kit::GraphicsContext_Push(bitmap->Context());
    axes->DrawRect(axes->Bounds());
    kit::GraphicsContext_Pop();
    // The vertical line x = 50.5 and the horizontal one y = 30.5 cross the
    // whole view, black at alpha 0.3; elsewhere nothing.
    for (int y : {0, 10, 60}) {
        kit::Color on = bitmap->PixelAt(50, y);
        EXPECT_NEAR(on.alpha, 0.3, 0.02) << y;
        EXPECT_LT(on.red, 0.05);
    }
    for (int x : {0, 20, 100})
        EXPECT_NEAR(bitmap->PixelAt(x, 30).alpha, 0.3, 0.02) << x;
    EXPECT_EQ(bitmap->PixelAt(20, 10).alpha, 0.0);
    EXPECT_EQ(bitmap->PixelAt(80, 50).alpha, 0.0);
}

} // namespace

TEST_F(PenolithSymmetryAxesViewTest, OnASecondScreenOfAnotherScaleTheCentresFollowTheCanvasScreen)
{
    // The main screen is 1x; the canvas window stands on a 2x screen beside
    // it: its mirror centres are in that screen's points.
    Ref<kit::Screen> main = kit::Screen::Make(1, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 1.0);
    Ref<kit::Screen> retina =
        kit::Screen::Make(2, kit::RectMake(1280, 0, 1280, 1024), kit::RectMake(1280, 0, 1280, 1000), 2.0);
    kit::Screen::SetScreens({main, retina});
    window->SetScreen(retina.Get());
    window->SetFrame(kit::RectMake(1380, 100, 500, 400));
    PenolithSymmetryAxesView* axes = DrawSymmetric(1);
    ASSERT_TRUE(kit::RectEqual(canvas->currentFrame(), kit::RectMake(400, 350, 200, 100)));
    // The 2x scale puts the centre at x = 250, and 500 - 300 = 200. Taking the main screen's scale
    // of 1 would put it at 500 and the image at 700.
    ExpectPoints(Answer(300, 225), {{300, 225}, {200, 225}}, 1e-3, "canvas on the 2x screen");
    std::vector<PenolithPath> paths = axes->modifyFillPathPoints({{60, 30}, {70, 30}, {65, 40}});
    ASSERT_EQ(paths.size(), 2u);
    // Lasso paths depend on the same choice of screen: with the main screen's scale the own centre
    // would be x = 100 and the point at 65 would land on 135 instead of 35.
    EXPECT_TRUE(SamePath(paths[1], PenolithPath{{35, 40}, {30, 30}, {40, 30}}));
}
