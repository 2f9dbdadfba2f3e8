// The brush orientation editor: the 0.9-degree slider scale both ways, its
// truncated degree label, its place on the screen and the stored frame, and
// the close control's message to the application delegate.
#include "panels/tools/PenolithBrushOrientationEditorViewController.h"

#include "PanelTestSupport.h"
#include "ToolPanelsPrivateDefaults.h"

#include "canvas/PenolithPalettePlacement.h"
#include "support/fakepe/FakePE.h"

#include "PenolithEngine.h"

#include "foundation/Dictionary.h"
#include "foundation/Object.h"
#include "kit/Application.h"
#include "kit/Menu.h"
#include "kit/MenuItem.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Storyboard.h"
#include "kit/WindowController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

// Stands for the application delegate: notes each brushOrientation: sender.
class OrientationDelegate final : public foundation::Object {
    FOUNDATION_CLASS(OrientationDelegate)

public:
    // Keeps plain pointers without holding the senders; the test compares them while the senders
    // still live.
    void brushOrientation(foundation::Object* sender) { senders.push_back(sender); }
    std::vector<foundation::Object*> senders;
};

const foundation::Class* OrientationDelegate::StaticClass()
{
    // Ties the action name to the C++ method, so that a message sent by name reaches
    // brushOrientation. Being a function static, there is one class object for the whole run.
    static const foundation::Class type("OrientationDelegate", foundation::Object::StaticClass(),
                                        {foundation::Method("brushOrientation:", &OrientationDelegate::brushOrientation)});
    return &type;
}

// The line the fake engine records for an angle, made the same way.
std::string AngleLine(float radians)
{
    // Clears the engine's record, so a test must take its own calls before it asks for an expected
    // line, or they are lost.
    FakePE_Reset();
    PESetBrushAngle(radians);
    std::vector<std::string> calls = FakePE_TakeCalls();
    return calls.empty() ? std::string() : calls[0];
}

class BrushOrientationEditorTest : public ToolPanelsPrivateDefaults {
protected:
    void SetUp() override
    {
        // The base goes first, so that the private defaults are in place before the controller is
        // made and can read a stored frame.
        ToolPanelsPrivateDefaults::SetUp();
        kit::RunLoop_Reset();
        FakePE_Reset();
        // The visible frame is 24 points shorter than the full one, so a placement measured from
        // the wrong frame would show in the expected y.
        screen = kit::Screen::Make(7, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 1.0);
        kit::Screen::SetScreens({screen});
        // The storyboard must be registered before a controller can be made from it by name.
        PenolithBrushOrientationEditorViewController::registerStoryboard();
        controller = kit::Storyboard_InstantiateWindowController(
            "PenolithBrushOrientationEditorWindowController", "Brush Orientation Editor Window Controller");
        ASSERT_TRUE(controller);
        // A plain pointer to the view controller that the window controller holds; it must not be
        // used once controller is released.
        editor = foundation::As<PenolithBrushOrientationEditorViewController>(controller->ContentViewController());
        ASSERT_TRUE(editor);
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp fails, so the controller may be null here.
        if (controller && controller->GetWindow())
            controller->GetWindow()->OrderOut();
        controller = nullptr;
        // The delegate, menu, storyboards and screens belong to the whole process. Clearing them
        // keeps one test's objects, some of them already gone, from reaching the next test.
        kit::Application_SetDelegate(nullptr);
        kit::Application_SetMainMenu(nullptr);
        kit::Storyboard::UnregisterAll();
        kit::Screen::SetScreens({});
        kit::RunLoop_Reset();
        ToolPanelsPrivateDefaults::TearDown();
    }

    kit::Window* Window() { return controller->GetWindow(); }

    Ref<kit::Screen> screen;
    Ref<kit::WindowController> controller;
    PenolithBrushOrientationEditorViewController* editor = nullptr;
};

struct EngineAngleCase {
    double radians;
    const char* label;
    double slider;
};

TEST_F(BrushOrientationEditorTest, TheEngineAngleIsShownInWholeDegreesAndSliderUnits)
{
    // One slider unit is pi / 200 radians, or 0.9 degrees, so pi / 2 stands at 100. -0.5 radians
    // is about -28.65 degrees; the label cuts toward zero and shows -28, while the slider keeps
    // the fraction, about -31.83.
    const EngineAngleCase cases[] = {
        {std::numbers::pi / 2, "90\xC2\xB0", 100.0},
        {-0.5, "-28\xC2\xB0", -0.5 / (std::numbers::pi / 200)},
        {0.0, "0\xC2\xB0", 0.0},
        {std::numbers::pi, "180\xC2\xB0", 200.0},
    };
    for (const EngineAngleCase& c : cases) {
        SCOPED_TRACE(c.radians);
        FakePE_SetAnswer("PEGetBrushAngle", {c.radians});
        editor->updateAngle();
        EXPECT_EQ(editor->angleLabel()->StringValue(), c.label);
        EXPECT_NEAR(editor->angleSlider()->DoubleValue(), c.slider, 1e-4);
    }
}

struct SliderCase {
    double value;
    // The angle is worked out in double and then narrowed, because the recorded lines are compared
    // as exact text.
    float radians;
    const char* label;
};

TEST_F(BrushOrientationEditorTest, TheSliderSetsTheEngineAngleInStepsOfNineTenthsOfADegree)
{
    // 1 is 0.9 degrees and reads 0; -3 is -2.7 degrees and reads -2. Rounding would give 1 and -3.
    const SliderCase cases[] = {
        {200.0, static_cast<float>(200.0 * 0.005 * std::numbers::pi), "180\xC2\xB0"},
        {1.0, static_cast<float>(0.005 * std::numbers::pi), "0\xC2\xB0"},
        {-100.0, static_cast<float>(-100.0 * 0.005 * std::numbers::pi), "-90\xC2\xB0"},
        {-3.0, static_cast<float>(-3.0 * 0.005 * std::numbers::pi), "-2\xC2\xB0"},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.value);
        // Made before the slider acts, since AngleLine clears the record and would wipe the call
        // under test.
        std::string expected = AngleLine(c.radians);
        editor->angleSlider()->SetDoubleValue(c.value);
        // Stands for the user's move: the action runs the controller's handler, which must make
        // exactly one engine call.
        editor->angleSlider()->SendAction();
        EXPECT_EQ(FakePE_TakeCalls(), (std::vector<std::string>{expected}));
        EXPECT_EQ(editor->angleLabel()->StringValue(), c.label);
    }
}

TEST_F(BrushOrientationEditorTest, DraggingTheKnobTurnsTheBrushWhileItMoves)
{
    Window()->SetFrame(kit::RectMake(100, 100, Window()->Frame().size.width, Window()->Frame().size.height));
    kit::Slider* slider = editor->angleSlider();
    kit::Rect frame = slider->Frame();
    // The slider's frame is used directly as window coordinates, which holds only while its parent
    // view starts at the window's origin.
    double y = frame.origin.y + frame.size.height / 2;
    auto send = [&](kit::EventType type, double x) {
        Window()->SendEvent(PanelTest_Event(type, kit::PointMake(x, y), Window()).Get());
    };
    FakePE_Reset();
    send(kit::EventType::LeftMouseDown, frame.origin.x + frame.size.width / 2); // the middle: 0
    send(kit::EventType::LeftMouseDragged, frame.origin.x + frame.size.width - 8); // the right end: 200
    // Taken before the release, so the two calls prove that both the press and the drag reach the
    // engine while the button is still down. It also has to come before AngleLine clears the
    // record.
    std::vector<std::string> calls = FakePE_TakeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], AngleLine(0.0f));
    EXPECT_EQ(calls[1], AngleLine(static_cast<float>(std::numbers::pi)));
    send(kit::EventType::LeftMouseUp, frame.origin.x + frame.size.width - 8);
    EXPECT_EQ(editor->angleLabel()->StringValue(), "180\xC2\xB0");
}

TEST_F(BrushOrientationEditorTest, ThePaletteAppearsFloatingBelowTheTopLeftOfItsScreen)
{
    kit::Window* window = Window();
    window->OrderFront();
    double h = window->Frame().size.height;
    EXPECT_TRUE(window->IsFloatingPanel());
    EXPECT_EQ(window->Frame().origin.x, 160);
    // y runs upward and the origin is the window's lower edge. The palette's top is 180 below the
    // screen's top, so its own height h is taken off as well.
    EXPECT_EQ(window->Frame().origin.y, 1024 - 180 - h);
    EXPECT_EQ(editor->angleLabel()->TextColor().red, 0.0);

    // On a screen whose frame does not start at zero.
    Ref<kit::Screen> second =
        kit::Screen::Make(9, kit::RectMake(1280, 100, 1920, 1080), kit::RectMake(1280, 100, 1920, 1050), 1.0);
    kit::Screen::SetScreens({screen, second});
    window->SetScreen(second.Get());
    // The corner is worked out again from the window's present screen: x is 1440, and y is 1180 -
    // 180 - h, with 1180 the top of the full frame and not the visible top of 1150.
    editor->resetPalettePosition();
    EXPECT_EQ(window->Frame().origin.x, 1280 + 160);
    EXPECT_EQ(window->Frame().origin.y, 100 + 1080 - 180 - h);
}

TEST_F(BrushOrientationEditorTest, ADragStoresTheFrameForTheScreenAndAResetForgetsIt)
{
    kit::Window* window = Window();
    window->OrderFront();
    const std::string key = "PenolithBrushOrientationEditorViewController.windowFrame";
    auto send = [&](kit::EventType type, kit::Point p) { window->SendEvent(PanelTest_Event(type, p, window).Get()); };
    // The handle is the palette's background: a press beside the controls.
    send(kit::EventType::LeftMouseDown, kit::PointMake(100, 40));
    // Stands for the window's movement during the drag. The frame in force at the release is the
    // one that gets stored.
    window->SetFrame(kit::RectMake(400, 300, window->Frame().size.width, window->Frame().size.height));
    send(kit::EventType::LeftMouseUp, kit::PointMake(100, 40));
    Ref<foundation::Dictionary> stored = Defaults()->DictionaryForKey(key);
    ASSERT_TRUE(stored);
    // Reopening the defaults shows that the frame was really written, not just kept in memory, so
    // the dictionary is fetched again.
    ReopenDefaults();
    stored = Defaults()->DictionaryForKey(key);
    ASSERT_TRUE(stored);
    // The dictionary maps a screen's key to a rectangle written as text, so each screen can have
    // its own place.
    auto* text = foundation::As<foundation::String>(stored->ObjectForKey(PenolithPalettePlacement_ScreenKey(screen.Get())));
    ASSERT_TRUE(text);
    std::optional<kit::Rect> frame = PenolithPalettePlacement_RectFromString(std::string(text->View()));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->origin.x, 400);
    EXPECT_EQ(frame->origin.y, 300);

    // The next showing restores it; a reset goes back to the default corner.
    window->SetFrame(kit::RectMake(0, 0, window->Frame().size.width, window->Frame().size.height));
    editor->addPaletteInCurrentScreen();
    EXPECT_EQ(window->Frame().origin.x, 400);
    editor->resetPalettePosition();
    EXPECT_EQ(window->Frame().origin.x, 160);
    Ref<foundation::Dictionary> after = Defaults()->DictionaryForKey(key);
    // A reset may remove the whole dictionary or just this screen's entry; either counts as
    // forgotten.
    EXPECT_TRUE(!after || !after->ObjectForKey(PenolithPalettePlacement_ScreenKey(screen.Get())));
}

TEST_F(BrushOrientationEditorTest, TheCloseControlSendsTheMenuItemOfTheToggleToTheDelegate)
{
    Ref<OrientationDelegate> delegate = foundation::MakeRef<OrientationDelegate>();
    // Without a delegate nothing happens.
    editor->closeButton()->PerformClick();

    kit::Application_SetDelegate(delegate.Get());
    // The message is still sent when no item can be found, with null as its sender, so a delegate
    // must accept that.
    editor->closeButton()->PerformClick(); // no main menu: no item
    ASSERT_EQ(delegate->senders.size(), 1u);
    EXPECT_EQ(delegate->senders[0], nullptr);

    Ref<kit::Menu> menu = kit::Menu::Make("Main");
    Ref<kit::Menu> windowMenu = kit::Menu::Make("Window");
    Ref<kit::MenuItem> top = kit::MenuItem::Make("Window");
    Ref<kit::MenuItem> other = kit::MenuItem::Make("Layers");
    Ref<kit::MenuItem> orientation = kit::MenuItem::Make("Brush Orientation");
    ASSERT_TRUE(menu && windowMenu && top && other && orientation);
    // This item comes first in the menu and has another action, so the right one can't be found by
    // position alone.
    other->SetAction("layers:");
    orientation->SetAction("brushOrientation:");
    windowMenu->AddItem(other.Get());
    windowMenu->AddItem(orientation.Get());
    // The item sits one level down, so the search has to go into submenus.
    top->SetSubmenu(windowMenu.Get());
    menu->AddItem(top.Get());
    kit::Application_SetMainMenu(menu.Get());
    editor->closeButton()->PerformClick();
    ASSERT_EQ(delegate->senders.size(), 2u);
    // The same object is expected, not merely an item with the same action.
    EXPECT_EQ(delegate->senders[1], orientation.Get());
}

} // namespace
