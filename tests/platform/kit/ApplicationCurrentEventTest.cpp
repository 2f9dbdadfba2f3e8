// The application's current event: the event being sent, while the views
// handle it, and none outside a send.
#include "kit/Application.h"
#include "kit/Event.h"
#include "kit/View.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

class CurrentEventView : public View {
public:
    using View::View;
    void MouseDown(Event*) override
    {
        seen.push_back(Application_CurrentEvent());
        // A nested send sees its own event, and the outer one comes back.
        if (nested)
            Application_SendEvent(nested.Get());
        seen.push_back(Application_CurrentEvent());
    }
    void MouseUp(Event*) override { seen.push_back(Application_CurrentEvent()); }
    std::vector<Event*> seen;
    Ref<Event> nested;
};

Ref<Event> MouseEvent(EventType type, Window* window)
{
    EventFields fields;
    fields.type = type;
    fields.locationInWindow = PointMake(10, 10);
    return Event::Make(fields, window);
}

TEST(ApplicationCurrentEvent, IsTheEventBeingSentAndNoneOutside)
{
    auto window = MakeRef<Window>(RectMake(0, 0, 100, 100), WindowStyleBorderless);
    auto view = MakeRef<CurrentEventView>(RectMake(0, 0, 100, 100));
    window->ContentView()->AddSubview(view.Get());
    Ref<Event> down = MouseEvent(EventType::LeftMouseDown, window.Get());
    Ref<Event> up = MouseEvent(EventType::LeftMouseUp, window.Get());
    view->nested = up;
    EXPECT_EQ(Application_CurrentEvent(), nullptr);
    Application_SendEvent(down.Get());
    EXPECT_EQ(view->seen, (std::vector<Event*>{down.Get(), up.Get(), down.Get()}));
    EXPECT_EQ(Application_CurrentEvent(), nullptr);
    // A window's own dispatch is no application send.
    view->seen.clear();
    window->SendEvent(up.Get());
    EXPECT_EQ(view->seen, (std::vector<Event*>{nullptr}));
}

} // namespace
