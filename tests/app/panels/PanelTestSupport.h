// PanelTestSupport: what the panel control tests share: a window of their
// own (no display needed), events made at window points and sent through
// the window as the toolkit would, virtual time, and a control that records
// what reaches it.
#pragma once

#include "foundation/Ref.h"
#include "kit/Clock.h"
#include "kit/Control.h"
#include "kit/Event.h"
#include "kit/RunLoop.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline foundation::Ref<kit::Event> PanelTest_Event(kit::EventType type, kit::Point location,
                                                   kit::Window* window = nullptr)
{
    kit::EventFields fields;
    fields.type = type;
    fields.locationInWindow = location;
    fields.timestamp = kit::Clock_Now();
    fields.clickCount = type == kit::EventType::LeftMouseDown ? 1 : 0;
    return kit::Event::Make(fields, window);
}

inline foundation::Ref<kit::Event> PanelTest_Scroll(kit::EventPhase phase, double dx, double dy, bool precise = true,
                                                    kit::EventPhase momentum = kit::EventPhase::None)
{
    kit::EventFields fields;
    fields.type = kit::EventType::ScrollWheel;
    fields.locationInWindow = kit::PointMake(50, 50);
    fields.timestamp = kit::Clock_Now();
    fields.scrollingDeltaX = dx;
    fields.scrollingDeltaY = dy;
    fields.hasPreciseScrollingDeltas = precise;
    fields.phase = phase;
    fields.momentumPhase = momentum;
    return kit::Event::Make(fields);
}

// An enabled control that notes each press, drag and release it gets.
class RecordingControl : public kit::Control {
public:
    using kit::Control::Control;
    void MouseDown(kit::Event*) override { notes.push_back("down"); }
    void MouseDragged(kit::Event*) override { notes.push_back("dragged"); }
    void MouseUp(kit::Event*) override { notes.push_back("up"); }
    std::vector<std::string> notes;
};

// Virtual time from 1000 s, a clean run loop, and a borderless 400 x 300
// window at (100, 100) that sends the events.
class PanelWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::RunLoop_Reset();
        kit::Clock_UseVirtualTime(1000.0);
        window = foundation::MakeRef<kit::Window>(kit::RectMake(100, 100, 400, 300), kit::WindowStyleBorderless);
    }
    void TearDown() override
    {
        window = nullptr;
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
    }

    void Send(kit::EventType type, kit::Point location)
    {
        window->SendEvent(PanelTest_Event(type, location, window.Get()).Get());
    }
    void Press(kit::Point p) { Send(kit::EventType::LeftMouseDown, p); }
    void Drag(kit::Point p) { Send(kit::EventType::LeftMouseDragged, p); }
    void Release(kit::Point p) { Send(kit::EventType::LeftMouseUp, p); }

    foundation::Ref<kit::Window> window;
};
