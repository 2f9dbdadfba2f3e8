// The pan recognizer: its states through a press, drags and a release, the
// translation in a view's coordinates and its reset, and the velocity over
// the last tenth of a second.
#include "kit/Event.h"
#include "kit/PanGestureRecognizer.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <vector>

using foundation::Ref;

namespace {

// Timestamps are given by hand, so the velocities below do not depend on how fast the test runs.
Ref<kit::Event> Mouse(kit::EventType type, double x, double y, double time)
{
    kit::EventFields fields;
    fields.type = type;
    fields.locationInWindow = kit::PointMake(x, y);
    fields.timestamp = time;
    return kit::Event::Make(fields);
}

} // namespace

TEST(PanGestureRecognizer, BeginsAtTheFirstMoveAndEndsAtTheRelease)
{
    std::vector<kit::GestureRecognizerState> states;
    // The action notes the state at each call. States reached without an action, such as Possible
    // and Failed, therefore never appear in the list.
    Ref<kit::PanGestureRecognizer> pan =
        kit::PanGestureRecognizer::Make([&](kit::PanGestureRecognizer* r) { states.push_back(r->State()); });
    pan->MouseDown(Mouse(kit::EventType::LeftMouseDown, 10, 10, 1.0).Get());
    pan->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 10, 10, 1.01).Get()); // no motion yet
    EXPECT_EQ(pan->State(), kit::GestureRecognizerState::Possible);
    pan->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 14, 13, 1.02).Get());
    pan->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 20, 13, 1.03).Get());
    pan->MouseUp(Mouse(kit::EventType::LeftMouseUp, 20, 13, 1.04).Get());
    using S = kit::GestureRecognizerState;
    // The drag to (14, 13) begins the gesture, the one to (20, 13) changes it and the release ends
    // it; the first drag, without motion, adds nothing.
    EXPECT_EQ(states, (std::vector<S>{S::Began, S::Changed, S::Ended}));
    // Counted from the press: 20 - 10 = 10 and 13 - 10 = 3. The value can still be read after the
    // gesture has ended.
    EXPECT_TRUE(kit::PointEqual(pan->TranslationInView(nullptr), kit::PointMake(10, 3)));

    // A click without motion fails, without an action.
    states.clear();
    // A new press starts over after an ended or failed gesture, with no reset call in between.
    pan->MouseDown(Mouse(kit::EventType::LeftMouseDown, 10, 10, 2.0).Get());
    pan->MouseUp(Mouse(kit::EventType::LeftMouseUp, 10, 10, 2.1).Get());
    EXPECT_EQ(pan->State(), S::Failed);
    EXPECT_TRUE(states.empty());

    // Cancelled during a gesture.
    pan->MouseDown(Mouse(kit::EventType::LeftMouseDown, 10, 10, 3.0).Get());
    pan->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 12, 10, 3.1).Get());
    pan->Cancel();
    EXPECT_EQ(states, (std::vector<S>{S::Began, S::Cancelled}));
}

TEST(PanGestureRecognizer, TranslationCountsFromTheLastResetInTheViewsCoordinates)
{
    Ref<kit::Window> window = foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 400, 300), kit::WindowStyleBorderless);
    Ref<kit::View> view = foundation::MakeRef<kit::View>(kit::RectMake(50, 50, 100, 100));
    window->ContentView()->AddSubview(view.Get());
    view->SetBoundsOrigin(kit::PointMake(-20, 0)); // vectors are unchanged by the shift
    Ref<kit::PanGestureRecognizer> pan = kit::PanGestureRecognizer::Make(nullptr);
    pan->MouseDown(Mouse(kit::EventType::LeftMouseDown, 60, 60, 1.0).Get());
    pan->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 70, 55, 1.1).Get());
    // From the press at (60, 60) to (70, 55) is (10, -5). The view's frame origin of (50, 50)
    // plays no part either, since a difference of two points is converted.
    EXPECT_TRUE(kit::PointEqual(pan->TranslationInView(view.Get()), kit::PointMake(10, -5)));
    pan->SetTranslation(kit::PointMake(0, 0), view.Get());
    pan->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 73, 55, 1.2).Get());
    // The reset came at x = 70, so the move to 73 counts 3 and not the 13 since the press.
    EXPECT_TRUE(kit::PointEqual(pan->TranslationInView(view.Get()), kit::PointMake(3, 0)));
}

TEST(PanGestureRecognizer, VelocityLooksAtTheLastTenthOfASecond)
{
    Ref<kit::PanGestureRecognizer> pan = kit::PanGestureRecognizer::Make(nullptr);
    pan->MouseDown(Mouse(kit::EventType::LeftMouseDown, 0, 0, 1.0).Get());
    pan->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 100, 0, 1.5).Get()); // slow, long ago
    pan->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 110, 0, 1.55).Get());
    // Between 1.5 and 1.6 the pointer goes from 100 to 120. The steps are even, so the last one
    // alone gives 10 / 0.05 = 200 as well, and the result does not hinge on whether a sample
    // exactly a tenth of a second old counts.
    pan->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 120, 0, 1.6).Get());
    pan->MouseUp(Mouse(kit::EventType::LeftMouseUp, 120, 0, 1.6).Get());
    EXPECT_NEAR(pan->VelocityInView(nullptr).x, 200, 1e-6); // 20 points in 0.1 s
    EXPECT_NEAR(pan->VelocityInView(nullptr).y, 0, 1e-6);

    // Resting before the release: no velocity left.
    pan->MouseDown(Mouse(kit::EventType::LeftMouseDown, 0, 0, 2.0).Get());
    pan->MouseDragged(Mouse(kit::EventType::LeftMouseDragged, 50, 0, 2.05).Get());
    // The last motion was at 2.05, 0.45 s before the release and outside the tenth of a second, so
    // its 50 points drop out entirely.
    pan->MouseUp(Mouse(kit::EventType::LeftMouseUp, 50, 0, 2.5).Get());
    EXPECT_EQ(pan->VelocityInView(nullptr).x, 0);
}
