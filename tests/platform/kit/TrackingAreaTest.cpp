// Tracking areas through the window: entering and leaving at moves and
// drags, areas assumed inside, hidden views, nested views, and leaving the
// window; scroll phases through the event translator.
#include "kit/Event.h"
#include "kit/EventTranslator.h"
#include "kit/TrackingArea.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

// A view that records the mouse messages it gets, in order. Entered and exited lines carry the
// pointer's window position, which shows the event that caused them.
class AreaOwner : public View {
public:
    using View::View;
    void MouseEntered(Event* e) override { notes.push_back("entered " + Where(e)); }
    void MouseExited(Event* e) override { notes.push_back("exited " + Where(e)); }
    void MouseDown(Event*) override { notes.push_back("down"); }
    void MouseDragged(Event*) override { notes.push_back("dragged"); }
    static std::string Where(Event* e)
    {
        // The cast drops any fraction; the tests use whole coordinates, so the text is exact.
        return std::to_string(static_cast<int>(e->LocationInWindow().x)) + "," +
               std::to_string(static_cast<int>(e->LocationInWindow().y));
    }
    std::vector<std::string> notes;
};

class TrackingAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = MakeRef<Window>(RectMake(0, 0, 300, 200), WindowStyleBorderless);
        holder = MakeRef<View>(RectMake(100, 50, 150, 100));
        // The holder's corner (100, 50) plus this offset of (10, 10) gives the window position.
        // The views are nested so that a test can hide the ancestor alone.
        owner = MakeRef<AreaOwner>(RectMake(10, 10, 50, 40)); // window (110, 60) to (160, 100)
        holder->AddSubview(owner.Get());
        window->ContentView()->AddSubview(holder.Get());
    }
    void Send(EventType type, double x, double y)
    {
        EventFields fields;
        fields.type = type;
        fields.locationInWindow = PointMake(x, y);
        // Goes through the window, since it is the window's dispatch that compares the pointer
        // with the areas and sends entered and exited.
        window->SendEvent(Event::Make(fields, window.Get()).Get());
    }
    Ref<TrackingArea> AddArea(uint32_t options)
    {
        // The rectangle is the owner's bounds at the time of this call, in the owner's
        // coordinates. The owner is both the view that holds the area and the object that hears
        // from it.
        Ref<TrackingArea> area = TrackingArea::Make(owner->Bounds(), options, owner.Get());
        owner->AddTrackingArea(area.Get());
        return area;
    }
    Ref<Window> window;
    Ref<View> holder;
    Ref<AreaOwner> owner;
};

TEST_F(TrackingAreaTest, MovesInAndOutAreReportedOnceEachAtThePointer)
{
    AddArea(TrackingMouseEnteredAndExited | TrackingActiveAlways);
    // The first point is outside and reports nothing. 120,70 enters, 130,80 stays inside and is
    // silent, and x = 160 is 110 + 50, the first position past the area.
    Send(EventType::MouseMoved, 20, 20);
    Send(EventType::MouseMoved, 120, 70);
    Send(EventType::MouseMoved, 130, 80);
    Send(EventType::MouseMoved, 160, 80); // the maximum edge is outside
    EXPECT_EQ(owner->notes, (std::vector<std::string>{"entered 120,70", "exited 160,80"}));
}

TEST_F(TrackingAreaTest, AnAreaAssumedInsideReportsTheDragThatLeavesIt)
{
    // No move comes first, so the area starts out as entered: the press adds no "entered" line,
    // and the drag to 200 counts as leaving. The owner took the press, so it still gets the drag
    // outside its own frame.
    AddArea(TrackingMouseEnteredAndExited | TrackingAssumeInside);
    Send(EventType::LeftMouseDown, 120, 70);
    Send(EventType::LeftMouseDragged, 200, 70);
    // The exit comes before the drag itself.
    EXPECT_EQ(owner->notes, (std::vector<std::string>{"down", "exited 200,70", "dragged"}));
}

TEST_F(TrackingAreaTest, RemovedAreasAndAreasWithoutTheEnteredOptionReportNothing)
{
    Ref<TrackingArea> area = AddArea(TrackingMouseEnteredAndExited);
    // This area covers the pointer but did not ask for entering and leaving, so it stays silent;
    // it is also the one left in the count after the removal.
    AddArea(TrackingMouseMoved);
    owner->RemoveTrackingArea(area.Get());
    Send(EventType::MouseMoved, 120, 70);
    EXPECT_TRUE(owner->notes.empty());
    EXPECT_EQ(owner->TrackingAreas().size(), 1u);
}

TEST_F(TrackingAreaTest, HidingAnAncestorCountsAsLeaving)
{
    AddArea(TrackingMouseEnteredAndExited);
    Send(EventType::MouseMoved, 120, 70);
    // Hiding reports nothing by itself. The exit comes with the next move and carries its
    // position, 121,70, even though that point is still within the area's rectangle.
    holder->SetHidden(true);
    Send(EventType::MouseMoved, 121, 70);
    EXPECT_EQ(owner->notes, (std::vector<std::string>{"entered 120,70", "exited 121,70"}));
}

TEST_F(TrackingAreaTest, LeavingTheWindowLeavesEveryArea)
{
    AddArea(TrackingMouseEnteredAndExited);
    Send(EventType::MouseMoved, 120, 70);
    // y = 250 is beyond the window's height of 200. The window's own exit event closes the area
    // that was entered, without a further move.
    Send(EventType::MouseExited, 120, 250);
    ASSERT_EQ(owner->notes.size(), 2u);
    EXPECT_EQ(owner->notes[1], "exited 120,250");
}

TEST_F(TrackingAreaTest, AViewKeepsAnAreaOnce)
{
    Ref<TrackingArea> area = AddArea(TrackingMouseEnteredAndExited);
    // AddArea has already added this one, so the second call must not make a second entry, which
    // would report each crossing twice.
    owner->AddTrackingArea(area.Get());
    EXPECT_EQ(owner->TrackingAreas().size(), 1u);
}

TEST(EventTranslatorScroll, GestureAndMomentumPhasesPassThrough)
{
    EventTranslator translator;
    RawScroll raw;
    raw.hasPixelDelta = true;
    raw.pixelDeltaY = 4;
    raw.phase = EventPhase::Began;
    Ref<Event> began = translator.TranslateScroll(raw, nullptr);
    ASSERT_TRUE(began);
    EXPECT_EQ(began->Phase(), EventPhase::Began);
    EXPECT_EQ(began->MomentumPhase(), EventPhase::None);
    // Reuses the same raw scroll for the momentum that follows a gesture: the gesture phase goes
    // back to None and only the momentum phase is set. Each has to arrive in its own field of the
    // event, without one standing in for the other.
    raw.phase = EventPhase::None;
    raw.momentumPhase = EventPhase::Changed;
    Ref<Event> momentum = translator.TranslateScroll(raw, nullptr);
    EXPECT_EQ(momentum->Phase(), EventPhase::None);
    EXPECT_EQ(momentum->MomentumPhase(), EventPhase::Changed);
}

} // namespace
