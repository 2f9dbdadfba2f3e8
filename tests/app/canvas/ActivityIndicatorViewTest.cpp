// The activity indicator's figure: static content from the images or the
// spinner lines, its animations, visibility, the progress guard and the
// path rotation it draws with. Pixels are read from the kit's bitmap.
#include "canvas/ActivityIndicatorView.h"
#include "canvas/ActivityIndicatorWindow.h"
#include "canvas/PenolithBezierPath.h"

#include "kit/BitmapContext.h"
#include "kit/Clock.h"
#include "kit/GraphicsContext.h"
#include "kit/RunLoop.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

using foundation::Ref;

namespace {

// Angles here are floats in radians; a negative one turns clockwise with y pointing up, so -2 * Pi
// is one full clockwise turn.
constexpr float Pi = std::numbers::pi_v<float>;

class ActivityIndicatorViewTest : public ::testing::Test {
protected:
    // The run loop and the clock are shared by the whole process. Starting at virtual time 0 means
    // time moves just when a test advances the clock or runs the loop, which the drawing and timer
    // tests rely on.
    void SetUp() override
    {
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(0.0);
    }
    void TearDown() override
    {
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
    }

    // Frame i is a 4x4 image filled with red = i, so frames differ in content as well as in
    // identity. Keep count at 256 or below, since QColor takes no channel value above 255.
    static std::vector<Ref<kit::Image>> Frames(int count)
    {
        std::vector<Ref<kit::Image>> frames;
        for (int i = 0; i < count; ++i) {
            QImage pixels(4, 4, QImage::Format_RGBA8888_Premultiplied);
            pixels.fill(QColor(i, 0, 0));
            frames.push_back(kit::Image::Make(pixels));
        }
        return frames;
    }
};

TEST_F(ActivityIndicatorViewTest, StartsWithTheDefaultsAndAnimating)
{
    // Later tests compute their numbers from these defaults: 8 lines in 0.6 s give 0.075 s for a
    // step, and a margin of 4 plus a length of 6 puts a line between 4 and 10 units from the
    // centre.
    auto view = foundation::MakeRef<ActivityIndicatorView>(kit::RectMake(0, 0, 40, 40));
    EXPECT_TRUE(view->isIndeterminate());
    EXPECT_TRUE(view->animates());
    EXPECT_TRUE(view->hideWhenStopped());
    EXPECT_EQ(view->numberOfLines(), 8u);
    EXPECT_DOUBLE_EQ(view->lengthOfLine(), 6.0);
    EXPECT_DOUBLE_EQ(view->widthOfLine(), 3.0);
    EXPECT_DOUBLE_EQ(view->innerMargin(), 4.0);
    EXPECT_DOUBLE_EQ(view->animationDuration(), 0.6);
    EXPECT_TRUE(view->steppedAnimation());
    EXPECT_TRUE(view->content());
    ASSERT_TRUE(view->animation());
    EXPECT_FALSE(view->IsHidden());
}

TEST_F(ActivityIndicatorViewTest, ImageContentFollowsTheProgress)
{
    auto view = foundation::MakeRef<ActivityIndicatorView>(kit::RectMake(0, 0, 40, 40));
    std::vector<Ref<kit::Image>> frames = Frames(14);
    view->setImages(frames);
    view->setIndeterminate(false);
    view->setProgress(0.5);
    // The comparison is by pointer, so the content has to be the very image passed in. The frame
    // is progress times the count, rounded down: 0.5 * 14 = 7.
    EXPECT_EQ(view->content(), frames[7].Get());
    // 1.0 * 14 = 14 is one past the last frame and wraps to frame 0 instead of stopping at 13.
    // Just below it, 0.99 * 14 = 13.86 still gives frame 13.
    view->setProgress(1.0);
    EXPECT_EQ(view->content(), frames[0].Get());
    view->setProgress(0.99);
    EXPECT_EQ(view->content(), frames[13].Get());
}

TEST_F(ActivityIndicatorViewTest, SpinnerLinesForEachProgress)
{
    auto view = foundation::MakeRef<ActivityIndicatorView>(kit::RectMake(0, 0, 40, 40));
    // While indeterminate the spinner has its full set of lines, k = 0 to 7, fading in equal
    // steps: 1.0, 0.875 and so on down to 0.125. No line reaches zero alpha.
    std::vector<ActivityIndicatorLine> lines = view->spinnerLines();
    ASSERT_EQ(lines.size(), 8u);
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].k, k);
        EXPECT_DOUBLE_EQ(lines[k].alpha, 1.0 - static_cast<double>(k) / 8.0);
    }
    view->setIndeterminate(false);
    struct Case {
        double progress;
        size_t lines;
    };
    // The count is progress * 8 rounded to the nearest whole, with a half going up: 0.0625 * 8 =
    // 0.5 gives 1 line, while 0.05 * 8 = 0.4 gives none.
    for (Case c : {Case{0.5, 4}, Case{1.0, 8}, Case{0.0, 0}, Case{0.0625, 1}, Case{0.05, 0}}) {
        view->setProgress(c.progress);
        lines = view->spinnerLines();
        EXPECT_EQ(lines.size(), c.lines) << c.progress;
        // Progress 0.0 and 0.05 give an empty list, on which front() would be undefined. Otherwise
        // a determinate list begins at k = 8, not at 0 as the indeterminate one does.
        if (!lines.empty())
            EXPECT_EQ(lines.front().k, 8u);
    }
}

// The drawn spinner: line 0 stands straight above the centre, opaque; the
// line below the centre (k = 4) at half alpha; nothing in the corners.
TEST_F(ActivityIndicatorViewTest, SpinnerImageHasLineZeroAboveTheCentre)
{
    auto view = foundation::MakeRef<ActivityIndicatorView>(kit::RectMake(0, 0, 40, 40));
    Ref<kit::Image> image = view->progressImage();
    ASSERT_TRUE(image);
    const QImage& pixels = image->Pixels();
    // The sample points below assume one pixel per unit, so a different image size must stop the
    // test before they are read.
    ASSERT_EQ(pixels.width(), 40);
    // y up: above the centre is a smaller row number in the QImage.
    auto alphaAt = [&](int x, int yUp) { return pixels.pixelColor(x, pixels.height() - 1 - yUp).alphaF(); };
    EXPECT_GT(alphaAt(20, 20 + 4 + 3), 0.9);
    double below = alphaAt(20, 20 - 4 - 3);
    EXPECT_GT(below, 0.35);
    EXPECT_LT(below, 0.65);
    EXPECT_EQ(alphaAt(1, 1), 0.0);
    // The centre lies inside the inner margin of 4, where no line reaches.
    EXPECT_EQ(alphaAt(20, 20), 0.0);
}

// Drawn into a context the figure stands as in its content image; a quarter
// of the cycle later (two steps of eight) it has turned by a quarter turn
// clockwise, so line 0 points right.
TEST_F(ActivityIndicatorViewTest, DrawingShowsTheContentTurnedByTheAnimation)
{
    auto view = foundation::MakeRef<ActivityIndicatorView>(kit::RectMake(0, 0, 40, 40));
    // Every call draws into a fresh bitmap, so nothing of the earlier picture remains. DrawRect
    // paints into the context on top of the stack, and the pop keeps that stack balanced before
    // the bitmap is handed out.
    auto draw = [&] {
        std::unique_ptr<kit::BitmapContext> bitmap = kit::BitmapContext::Make(40, 40);
        kit::GraphicsContext_Push(bitmap->Context());
        view->DrawRect(view->Bounds());
        kit::GraphicsContext_Pop();
        return bitmap;
    };
    std::unique_ptr<kit::BitmapContext> first = draw();
    EXPECT_GT(first->PixelAt(20, 27).alpha, 0.9);
    EXPECT_LT(first->PixelAt(27, 20).alpha, 0.9);

    // 2.5 steps are 0.1875 s, the middle of the third step (0.15 to 0.225 s). The figure therefore
    // stands at exactly two steps, and rounding at a step boundary can't change the result.
    kit::Clock_Advance(0.6 * 2.5 / 8);
    std::unique_ptr<kit::BitmapContext> turned = draw();
    EXPECT_GT(turned->PixelAt(27, 20).alpha, 0.9);
    EXPECT_LT(turned->PixelAt(20, 27).alpha, 0.9);
}

TEST_F(ActivityIndicatorViewTest, StoppingShowsOrHidesByTheRule)
{
    // hideWhenStopped keeps its default of true throughout. Stopping an indeterminate view hides
    // it and drops its animation; the second stop comes from setIndeterminate(false) alone, and
    // there the same setting must not hide the view, since it still has progress to show.
    auto view = foundation::MakeRef<ActivityIndicatorView>(kit::RectMake(0, 0, 40, 40));
    view->setAnimates(false);
    EXPECT_TRUE(view->IsHidden());
    EXPECT_FALSE(view->animation());
    view->setAnimates(true);
    EXPECT_FALSE(view->IsHidden());
    // Determinate: stops, but stays visible.
    view->setIndeterminate(false);
    EXPECT_FALSE(view->animates());
    EXPECT_FALSE(view->animation());
    EXPECT_FALSE(view->IsHidden());
}

TEST_F(ActivityIndicatorViewTest, ProgressOutsideTheRangeIsRefused)
{
    auto view = foundation::MakeRef<ActivityIndicatorView>(kit::RectMake(0, 0, 40, 40));
    view->setProgress(0.25);
    // NaN is in the list because it compares false with everything: a check for "below 0 or above
    // 1" would let it through.
    for (double bad : {-0.01, 1.5, std::nan("")}) {
        try {
            view->setProgress(bad);
            ADD_FAILURE() << bad << " accepted";
        } catch (const ActivityIndicatorProgressError& error) {
            EXPECT_STREQ(error.what(), "`progress` property needs to be between 0 and 1");
        }
        // A refused value leaves the earlier progress in place, so the range check has to come
        // before the store.
        EXPECT_DOUBLE_EQ(view->progress(), 0.25);
    }
    EXPECT_STREQ(ActivityIndicatorProgressError::Name(), "Invalid `progress` property value");
}

TEST_F(ActivityIndicatorViewTest, ImageCycleShowsEachFrameForItsShareOfTheDuration)
{
    auto view = foundation::MakeRef<ActivityIndicatorView>(kit::RectMake(0, 0, 40, 40));
    view->setImages(Frames(14));
    view->reloadAnimation();
    // Fetched after reloadAnimation, so that the pointer refers to the animation built from the 14
    // images.
    const ActivityIndicatorAnimation* animation = view->animation();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->keyPath, ActivityIndicatorAnimation::KeyPath::Contents);
    EXPECT_EQ(animation->images.size(), 14u);
    EXPECT_TRUE(animation->repeatsForever);
    EXPECT_DOUBLE_EQ(animation->beginTime, 1.0);
    // A frame's share is 0.6 / 14, about 0.0429 s. The times passed below count from the start of
    // the cycle: 0.0 gives frame 0 although beginTime is 1.0.
    double share = 0.6 / 14;
    EXPECT_EQ(ActivityIndicatorAnimation_ImageIndexAt(*animation, 0.0), 0u);
    // 0.99 and 1.01 shares lie on either side of the first change, which avoids testing the
    // boundary itself, where rounding could decide.
    EXPECT_EQ(ActivityIndicatorAnimation_ImageIndexAt(*animation, share * 0.99), 0u);
    EXPECT_EQ(ActivityIndicatorAnimation_ImageIndexAt(*animation, share * 1.01), 1u);
    EXPECT_EQ(ActivityIndicatorAnimation_ImageIndexAt(*animation, 0.6 - share * 0.5), 13u);
    // Half a share past the duration falls in the second cycle and gives frame 0 again.
    EXPECT_EQ(ActivityIndicatorAnimation_ImageIndexAt(*animation, 0.6 + share * 0.5), 0u);
}

TEST_F(ActivityIndicatorViewTest, SpinnerTurnsStepByStepOrSmoothly)
{
    auto view = foundation::MakeRef<ActivityIndicatorView>(kit::RectMake(0, 0, 40, 40));
    ActivityIndicatorAnimation stepped = view->keyFrameAnimationForCurrentPreferences();
    EXPECT_EQ(stepped.keyPath, ActivityIndicatorAnimation::KeyPath::Transform);
    // For 8 lines there are 18 key angles, ending on a full clockwise turn.
    ASSERT_EQ(stepped.angles.size(), 2u * 8 + 2);
    EXPECT_FLOAT_EQ(stepped.angles.back(), -2 * Pi);
    float step = 2 * Pi / 8;
    // Each step angle holds for an eighth of the 0.6 s.
    for (int k = 0; k < 8; ++k) {
        // Sampling early, midway and late in a step shows that the angle holds still and then
        // jumps. For k = 2 and within = 0.5, t is 0.1875 s and the angle -Pi / 2 at all three
        // points of that step.
        for (double within : {0.1, 0.5, 0.9}) {
            double t = (k + within) * 0.6 / 8;
            EXPECT_NEAR(ActivityIndicatorAnimation_AngleAt(stepped, t), -step * k, 1e-5) << k << " " << within;
        }
    }

    // The setter alone must replace the view's animation; no reloadAnimation follows.
    view->setSteppedAnimation(false);
    ActivityIndicatorAnimation smooth = *view->animation();
    EXPECT_EQ(smooth.angles.size(), 5u);
    // Five angles cut the turn into quarters of 0.15 s. At 0.075 s, halfway between two of them,
    // the angle is interpolated to -Pi / 4; 0.9 s wraps to 0.3 s, half a turn.
    EXPECT_NEAR(ActivityIndicatorAnimation_AngleAt(smooth, 0.15), -Pi / 2, 1e-5);
    EXPECT_NEAR(ActivityIndicatorAnimation_AngleAt(smooth, 0.075), -Pi / 4, 1e-5);
    EXPECT_NEAR(ActivityIndicatorAnimation_AngleAt(smooth, 0.6 + 0.3), -Pi, 1e-5);
}

TEST_F(ActivityIndicatorViewTest, ItsTimerRedrawsInEveryModeUntilStopped)
{
    auto view = foundation::MakeRef<ActivityIndicatorView>(kit::RectMake(0, 0, 40, 40));
    // Clearing the flag first means that only something happening during the run can set it again.
    // The 0.1 s is longer than one step of 0.075 s.
    view->SetNeedsDisplay(false);
    kit::RunLoop_RunFor(0.1);
    EXPECT_TRUE(view->NeedsDisplay());
    view->setAnimates(false);
    // Cleared after stopping, since the stop itself may ask for a redraw. The following second is
    // longer than a whole 0.6 s cycle, so a timer still running would show.
    view->SetNeedsDisplay(false);
    kit::RunLoop_RunFor(1.0);
    EXPECT_FALSE(view->NeedsDisplay());
}

TEST(PenolithBezierPathTest, RotationByZeroIsTheSamePathOtherwiseARotatedCopy)
{
    Ref<PenolithBezierPath> path = PenolithBezierPath::MakeRoundedRect(kit::RectMake(10, 0, 2, 4), 1, 1);
    // A zero angle returns the same object, not an equal copy, so the caller then shares the path
    // it passed in.
    EXPECT_EQ(PenolithBezierPath_Rotated(path.Get(), 0.0f, kit::PointMake(0, 0)).Get(), path.Get());
    Ref<PenolithBezierPath> turned = PenolithBezierPath_Rotated(path.Get(), Pi / 2, kit::PointMake(0, 0));
    ASSERT_TRUE(turned);
    EXPECT_NE(turned.Get(), path.Get());
    // A quarter turn counter-clockwise about the origin: x 10..12 becomes y 10..12.
    kit::Rect bounds = turned->Bounds();
    EXPECT_NEAR(bounds.origin.y, 10.0, 1e-6);
    EXPECT_NEAR(bounds.size.height, 2.0, 1e-6);
    // The turn maps (x, y) to (-y, x), so y 0..4 becomes x -4..0.
    EXPECT_NEAR(bounds.origin.x, -4.0, 1e-6);
    // About its own centre a half turn keeps the bounds.
    Ref<PenolithBezierPath> flipped = PenolithBezierPath_Rotated(path.Get(), Pi);
    // Without a point given, the centre of the bounds is used, here (11, 2): the corner (10, 0)
    // lands on (12, 4) and the box covers itself.
    EXPECT_NEAR(flipped->Bounds().origin.x, 10.0, 1e-5);
    EXPECT_NEAR(flipped->Bounds().origin.y, 0.0, 1e-5);

    QTransform transform = PenolithBezierPath_RotationTransform(Pi / 2, kit::PointMake(5, 5));
    // (6, 5) is one unit right of the fixed point (5, 5), so a quarter turn counter-clockwise puts
    // it one unit above, at (5, 6).
    QPointF mapped = transform.map(QPointF(6, 5));
    EXPECT_NEAR(mapped.x(), 5.0, 1e-6);
    EXPECT_NEAR(mapped.y(), 6.0, 1e-6);
}

} // namespace

namespace {

TEST(ActivityIndicatorWindowTest, MadeWithOneIndicatorAndTheFramesThatExist)
{
    // This test has no fixture, so it resets the run loop itself at both ends.
    kit::RunLoop_Reset();
    Ref<kit::Window> window = ActivityIndicatorWindow_Make();
    ASSERT_TRUE(window);
    EXPECT_DOUBLE_EQ(window->Frame().size.width, 200.0);
    EXPECT_DOUBLE_EQ(window->Frame().size.height, 200.0);
    EXPECT_TRUE(ActivityIndicatorWindow_IndicatorView(window.Get()));
    EXPECT_FALSE(ActivityIndicatorWindow_IndicatorView(nullptr));

    std::string folder = ::testing::TempDir() + "activity-frames";
    std::filesystem::create_directories(folder + "/images");
    // The gap between 1 and 13 is deliberate: the loader has to skip missing numbers instead of
    // stopping at the first one. Red carries the frame number, and PNG keeps it exactly, so
    // frames[2] can be recognised as frame 13.
    for (int frame : {0, 1, 13}) {
        QImage pixels(2, 2, QImage::Format_RGBA8888_Premultiplied);
        pixels.fill(QColor(frame, 0, 0));
        char name[64];
        std::snprintf(name, sizeof name, "/images/Bird Cycle 12i 2_%02d.png", frame);
        ASSERT_TRUE(pixels.save(QString::fromStdString(folder + name), "PNG"));
    }
    std::vector<Ref<kit::Image>> frames = ActivityIndicatorWindow_BirdCycleImages(folder);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2]->Pixels().pixelColor(0, 0).red(), 13);
    // A folder that doesn't exist gives an empty list, not an error.
    EXPECT_TRUE(ActivityIndicatorWindow_BirdCycleImages(folder + "/none").empty());
    std::filesystem::remove_all(folder);

    // The window is 200 by 200, so x = 100 + (1000 - 200) / 2 = 500 and y = 100 + (800 - 200) / 2
    // = 400. The area's own origin counts too.
    kit::Point origin = ActivityIndicatorWindow_CentredOrigin(kit::RectMake(100, 100, 1000, 800));
    EXPECT_DOUBLE_EQ(origin.x, 500.0);
    EXPECT_DOUBLE_EQ(origin.y, 400.0);
    // Released by hand, because the local reference would otherwise keep the window past the run
    // loop's reset.
    window.Reset();
    kit::RunLoop_Reset();
}

} // namespace
