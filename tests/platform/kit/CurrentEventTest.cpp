// The event being handled: the application's send makes each event current
// while a view handles it, and none is current between events.
#include "kit/CurrentEvent.h"

#include "kit/Application.h"
#include "kit/Clock.h"
#include "kit/Event.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Notes the current event at the moment a handler runs. It keeps bare pointers, so the test has to
// hold the events for as long as it compares them.
class NotingView : public kit::View {
public:
    using kit::View::View;
    void MouseDown(kit::Event*) override { seen.push_back(kit::Application_CurrentEvent()); }
    void MouseUp(kit::Event*) override { seen.push_back(kit::Application_CurrentEvent()); }
    std::vector<kit::Event*> seen;
};

// The point (10, 10) lies inside the 100 by 100 view, so a sent event reaches it. The window may
// be null for events that are never dispatched.
foundation::Ref<kit::Event> MouseEvent(kit::EventType type, kit::Window* window)
{
    kit::EventFields fields;
    fields.type = type;
    fields.locationInWindow = kit::PointMake(10, 10);
    fields.timestamp = kit::Clock_Now();
    return kit::Event::Make(fields, window);
}

TEST(CurrentEventTest, AnEventIsCurrentWhileItIsHandled)
{
    foundation::Ref<kit::Window> window =
        foundation::MakeRef<kit::Window>(kit::RectMake(0, 0, 100, 100), kit::WindowStyleBorderless);
    foundation::Ref<NotingView> view = foundation::MakeRef<NotingView>(kit::RectMake(0, 0, 100, 100));
    window->SetContentView(view.Get());
    EXPECT_EQ(kit::Application_CurrentEvent(), nullptr);
    foundation::Ref<kit::Event> down = MouseEvent(kit::EventType::LeftMouseDown, window.Get());
    foundation::Ref<kit::Event> up = MouseEvent(kit::EventType::LeftMouseUp, window.Get());
    kit::Application_SendEvent(down.Get());
    // Checked between the two sends as well, since an event left over from the first would
    // otherwise be hidden by the second.
    EXPECT_EQ(kit::Application_CurrentEvent(), nullptr);
    kit::Application_SendEvent(up.Get());
    EXPECT_EQ(view->seen, (std::vector<kit::Event*>{down.Get(), up.Get()}));
    EXPECT_EQ(kit::Application_CurrentEvent(), nullptr);
}

// Uses the scope object directly, with no window or view, to test the nesting on its own.
TEST(CurrentEventTest, NestedHandlingRestoresTheOuterEvent)
{
    foundation::Ref<kit::Event> outer = MouseEvent(kit::EventType::LeftMouseDown, nullptr);
    foundation::Ref<kit::Event> inner = MouseEvent(kit::EventType::LeftMouseUp, nullptr);
    {
        // The current event goes from none to outer, inner, outer and back to none as the blocks
        // open and close. A scope that reset to null on leaving, and did not restore what it
        // found, would fail after the inner block.
        kit::CurrentEventScope first(outer.Get());
        {
            kit::CurrentEventScope second(inner.Get());
            EXPECT_EQ(kit::Application_CurrentEvent(), inner.Get());
        }
        EXPECT_EQ(kit::Application_CurrentEvent(), outer.Get());
    }
    EXPECT_EQ(kit::Application_CurrentEvent(), nullptr);
}

} // namespace
