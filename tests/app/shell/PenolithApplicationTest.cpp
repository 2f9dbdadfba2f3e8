/*
 * Sends synthetic key and mouse events through the toolkit's application object and compares what
 * a recording view receives with what should reach it. The fixture installs a PenolithApplication
 * and keeps the current canvas, whose drawing flag stands for a stroke in progress. A command
 * shortcut sent during a stroke, or while a mouse button is down, goes into the application's
 * queue and is delivered later from the run loop, so such a test must run the loop before it looks
 * for the key. Other keys and left clicks arrive within the send call itself. Right clicks become
 * requests to the shell services for a menu.
 */
#include "shell/PenolithApplication.h"

#include "canvas/PenolithView.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

using foundation::Ref;
using kit::EventType;

namespace {

constexpr uint32_t Cmd = kit::EventModifierFlagCommand;
constexpr uint32_t Shift = kit::EventModifierFlagShift;

class PenolithApplicationTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because it sets up the recording view that the tests read
        // through view.
        ShellTest::SetUp();
        application = PenolithApplication::make();
        application->install();
        canvas = PenolithView::currentViewAfterCreate(true, false);
        ASSERT_NE(canvas, nullptr);
        // A drawing flag still set would hold back the command keys of a test that expects them at
        // once.
        canvas->setDrawing(false);
    }
    void TearDown() override
    {
        canvas->setDrawing(false);
        // Undoes SetUp in reverse: the application is uninstalled while the base fixture still
        // stands.
        application->uninstall();
        ShellTest::TearDown();
    }

    // rfind with position 0 matches only at the start of the string, so this keeps the entries
    // beginning with "key", in order of arrival, and drops "mouse down" and the like.
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (const std::string& event : view->events)
            if (event.rfind("key", 0) == 0)
                keys.push_back(event);
        return keys;
    }

    Ref<PenolithApplication> application;
    PenolithView* canvas = nullptr;
};

} // namespace

// Calls the decision function directly, without queue or run loop. The key must match as a whole
// and in case, so "S" and "sn" fail, and a button value of 2 holds a key just as 1 does.
TEST_F(PenolithApplicationTest, TheShortcutTestNeedsCommandOneOfThreeLowerCaseKeysAndAStrokeOrButton)
{
    struct Case {
        const char* key;
        uint32_t flags;
        bool drawing;
        uint32_t buttons;
        bool held;
    };
    const Case cases[] = {
        {"s", Cmd, true, 0, true},
        {"e", Cmd, false, 1, true},
        {"n", Cmd | kit::EventModifierFlagOption, false, 2, true}, // other modifiers may be held too
        {"S", Cmd | Shift, true, 0, false},                         // Shift-Command-S passes
        {"s", 0, true, 1, false},
        {"z", Cmd, true, 1, false},
        {"sn", Cmd, true, 1, false},
        {"e", Cmd, false, 0, false}, // no stroke, no button
    };
    for (const Case& c : cases) {
        Ref<kit::Event> event = Key(EventType::KeyDown, c.key, c.flags);
        EXPECT_EQ(PenolithApplication::shouldHoldBack(event.Get(), c.drawing, c.buttons), c.held)
            << c.key << " flags " << c.flags << " drawing " << c.drawing << " buttons " << c.buttons;
    }
    // The stroke and the button are both given here, so the refusal can come only from the event
    // not being a key press.
    Ref<kit::Event> mouse = Mouse(EventType::LeftMouseDown);
    EXPECT_FALSE(PenolithApplication::shouldHoldBack(mouse.Get(), true, 1));
}

TEST_F(PenolithApplicationTest, CommandSWhileTheButtonIsHeldRunsOnceSoonAfterTheRelease)
{
    kit::Application_SendEvent(Mouse(EventType::LeftMouseDown).Get());
    Press("s", Cmd);
    // Two seconds is far beyond the 0.1 allowed after the release below, so the key is waiting for
    // the button and not merely for a timer.
    kit::RunLoop_RunFor(2.0);
    EXPECT_TRUE(Keys().empty());

    // Read before the button-up is sent, so no delivery caused by the release can carry an earlier
    // time.
    double release = kit::Clock_Now();
    kit::Application_SendEvent(Mouse(EventType::LeftMouseUp).Get());
    kit::RunLoop_RunFor(1.0);
    ASSERT_EQ(Keys(), (std::vector<std::string>{"key down s", "key up s"}));
    // times runs parallel to events. The last two entries are the key's down and up, so size - 2
    // is the index of the key down.
    double arrived = view->times[view->events.size() - 2];
    EXPECT_GE(arrived, release);
    // The small addend absorbs floating point rounding when the delivery falls exactly 0.1 seconds
    // after the release.
    EXPECT_LE(arrived, release + 0.1 + 1e-9);
}

TEST_F(PenolithApplicationTest, TwoShortcutsDuringOneStrokeComeAfterItInTheirOrder)
{
    canvas->setDrawing(true);
    Press("s", Cmd);
    Press("n", Cmd);
    kit::RunLoop_RunFor(0.5);
    EXPECT_TRUE(Keys().empty());
    // Two presses make four entries, since the key up of a held shortcut waits too; otherwise a
    // view would see the release before the press.
    EXPECT_EQ(application->eventQueue()->count(), 4u);
    canvas->setDrawing(false);
    kit::RunLoop_RunFor(0.2);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"key down s", "key up s", "key down n", "key up n"}));
    EXPECT_EQ(application->eventQueue()->count(), 0u);
}

// Keys() is read without running the loop, so both presses must have arrived during the send. The
// first passes even in the middle of a stroke, the second because no stroke is left.
TEST_F(PenolithApplicationTest, ShiftCommandSAndCommandEWithoutStrokePassAtOnce)
{
    canvas->setDrawing(true);
    Press("S", Cmd | Shift);
    canvas->setDrawing(false);
    Press("e", Cmd);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"key down S", "key up S", "key down e", "key up e"}));
}

TEST_F(PenolithApplicationTest, AShortcutWaitsAgainWhenAStrokeBeginsBeforeItsTurn)
{
    canvas->setDrawing(true);
    // Only the key down is sent, which is why a lone "key down e" is expected at the end.
    kit::Application_SendEvent(Key(EventType::KeyDown, "e", Cmd).Get());
    canvas->setDrawing(false);
    kit::Application_SendEvent(Mouse(EventType::LeftMouseDown).Get()); // the next stroke, before the poll
    // The condition is tested again when the queued key's turn comes: the first stroke is over,
    // but the button now down keeps the key waiting.
    kit::RunLoop_RunFor(1.0);
    EXPECT_TRUE(Keys().empty());
    kit::Application_SendEvent(Mouse(EventType::LeftMouseUp).Get());
    kit::RunLoop_RunFor(0.2);
    EXPECT_EQ(Keys(), std::vector<std::string>{"key down e"});
}

TEST_F(PenolithApplicationTest, RightClicksNeverReachAViewAndOpenThePanelsMenus)
{
    std::vector<std::string> opened;
    // The presenter stands in for showing a menu and records its title, so opened lists the menus
    // in the order they would have appeared.
    kit::Menu::SetPopUpPresenter([&](kit::Menu* menu, kit::Point) { opened.push_back(menu->Title()); });
    Ref<kit::Menu> layerMenu = kit::Menu::Make("layer menu");
    Ref<kit::Menu> brushMenu = kit::Menu::Make("brush menu");
    bool layerAllows = false;
    long toolIndex = -1;
    std::vector<std::string> asked;
    // The lambdas capture the locals by reference, so changing layerAllows or toolIndex later
    // changes the next answer without setting the services again.
    PenolithShellServices services;
    services.hasCurrentDocument = [] { return true; };
    services.layerPanelConfigureLayerIndexForEvent = [&](kit::Event* e) { asked.push_back("layer index"); };
    services.layerPanelCanDisplayRightClickMenu = [&] { return layerAllows; };
    services.layerPanelRightClickMenu = [&] { return layerMenu.Get(); };
    services.brushPickerConfigureToolIndexForEvent = [&](kit::Event* e) { asked.push_back("tool index"); };
    services.brushPickerRightClickToolIndex = [&] { return toolIndex; };
    services.brushPickerRightClickMenu = [&] { return brushMenu.Get(); };
    PenolithShellServices_Set(services);

    // A full gesture of down, drag and up; the view must see none of the three.
    auto rightClick = [&] {
        kit::Application_SendEvent(Mouse(EventType::RightMouseDown, 1).Get());
        kit::Application_SendEvent(Mouse(EventType::RightMouseDragged, 1).Get());
        kit::Application_SendEvent(Mouse(EventType::RightMouseUp, 1).Get());
    };
    rightClick();
    EXPECT_TRUE(opened.empty());
    // One question to each panel for three events: the drag and the up ask nothing further.
    EXPECT_EQ(asked, (std::vector<std::string>{"layer index", "tool index"}));

    layerAllows = true;
    rightClick();
    EXPECT_EQ(opened, std::vector<std::string>{"layer menu"});

    layerAllows = false;
    // With -1 no brush menu opened; an index of 2 lets it open once the layer panel declines.
    toolIndex = 2;
    rightClick();
    EXPECT_EQ(opened, (std::vector<std::string>{"layer menu", "brush menu"}));
    EXPECT_TRUE(view->events.empty());

    // Without a document nothing is asked and nothing opens.
    PenolithShellServices_Set({});
    asked.clear();
    rightClick();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(view->events.empty());
}

TEST_F(PenolithApplicationTest, OtherEventsPassUntouched)
{
    kit::Application_SendEvent(Mouse(EventType::LeftMouseDown).Get());
    kit::Application_SendEvent(Mouse(EventType::LeftMouseUp).Get());
    Press("x", 0);
    EXPECT_EQ(view->events, (std::vector<std::string>{"mouse down", "mouse up", "key down x", "key up x"}));
    EXPECT_EQ(application->effectiveAppearance(), "NSAppearanceNameAqua");
}
