// The colour picker: one at a time, what its delegate hears for a change,
// OK, close and reset, how the hue strip and the square make the colour,
// where a presented panel goes, the appearance it follows, and the calls
// the canvas makes on the open picker.
#include "panels/color-layers/ColorSpaceRGBA.h"
#include "panels/color-layers/PenolithColorPickerViewController.h"

#include "canvas/PenolithColorEyedropperServices.h"
#include "canvas/PenolithViewEnvironment.h"

#include "kit/Application.h"
#include "kit/Clock.h"
#include "kit/Event.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

// Alpha is left out of the text. std::lround rounds halves away from zero, so 0.5 (127.5) reads as
// 128 and 0.25 (63.75) as 64; the expected strings in the tests rest on this.
std::string Bytes(kit::Color c)
{
    auto b = [](double v) { return std::to_string(std::lround(v * 255.0)); };
    return b(c.red) + "," + b(c.green) + "," + b(c.blue);
}

// Turns each delegate call into a line of text in the order it arrives, so a test can check order,
// number and colour with one string comparison.
class RecordingPickerDelegate : public PenolithColorPickerViewControllerDelegate {
public:
    void colorPickerWillDismiss(PenolithColorPickerViewController*) override { notes.push_back("dismiss"); }
    void colorPickerUpdatedWithColor(PenolithColorPickerViewController*, kit::Color c) override
    {
        notes.push_back("update " + Bytes(c));
    }
    void colorPickerAcceptedWithColor(PenolithColorPickerViewController*, kit::Color c) override
    {
        notes.push_back("accept " + Bytes(c));
    }
    // Empties the list as it reads it, so every expectation covers only the calls since the last
    // Take. An empty result means the delegate heard nothing.
    std::string Take()
    {
        std::string text;
        for (const std::string& note : notes)
            text += (text.empty() ? "" : "; ") + note;
        notes.clear();
        return text;
    }
    std::vector<std::string> notes;
};

// Gives each test a known screen and leaves no picker open behind it. The controller member holds
// the window that the raw picker pointers depend on, so those pointers are good only until the
// next Open replaces it.
class PenolithColorPickerViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The visible height, 1000, differs from the full height, 1024, so the placement test can
        // tell which one limits the panel.
        screen = kit::Screen::Make(21, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 1.0);
        kit::Screen::SetScreens({screen});
    }
    void TearDown() override
    {
        // The current picker is shared between tests, and one left open after a failed assertion
        // would make the next instantiateControllerWithIdentifier return none. The delegate is
        // taken off first so this clean-up is not reported to it.
        if (PenolithColorPickerViewController* open = PenolithColorPickerViewController::currentColorPicker()) {
            open->setDelegate(nullptr);
            open->close();
        }
        kit::Screen::SetScreens({});
    }

    // Opens a picker as the palette and the mixer do: made, given its
    // delegate and colour, shown.
    PenolithColorPickerViewController* Open(const char* identifier, kit::Color color)
    {
        // Assigning here releases the controller of an earlier round, and with it possibly that
        // round's picker.
        controller = PenolithColorPickerViewController::instantiateControllerWithIdentifier(identifier);
        // None comes back while another picker is open or when the identifier is unknown. Callers
        // assert on the pointer before using it.
        if (!controller)
            return nullptr;
        auto* picker = foundation::As<PenolithColorPickerViewController>(controller->ContentViewController());
        // The delegate goes in before the colour, because the update for the starting colour is
        // expected even before the window is shown.
        picker->setDelegate(&delegate);
        picker->setupWithColor(color);
        return picker;
    }

    Ref<kit::Screen> screen;
    Ref<kit::WindowController> controller;
    RecordingPickerDelegate delegate;
};

} // namespace

TEST_F(PenolithColorPickerViewControllerTest, OnlyOnePickerAtATime)
{
    PenolithColorPickerViewController* first =
        Open(PenolithColorPickerViewController::PanelIdentifier(), kit::Color_MakeSRGB(1, 0, 0));
    ASSERT_TRUE(first);
    controller->ShowWindow();
    EXPECT_EQ(PenolithColorPickerViewController::currentColorPicker(), first);
    // The other identifier is asked for on purpose: the limit holds across both kinds of picker,
    // not for each kind separately.
    EXPECT_FALSE(PenolithColorPickerViewController::instantiateControllerWithIdentifier(
        PenolithColorPickerViewController::ReplaceIdentifier()));
    first->close();
    EXPECT_FALSE(controller->GetWindow()->IsVisible());
    EXPECT_EQ(PenolithColorPickerViewController::currentColorPicker(), nullptr);
    Ref<kit::WindowController> second = PenolithColorPickerViewController::instantiateControllerWithIdentifier(
        PenolithColorPickerViewController::ReplaceIdentifier());
    ASSERT_TRUE(second);
    // The first controller is still held by the fixture, so the second cannot reuse its address
    // and the comparison is meaningful.
    EXPECT_NE(second.Get(), controller.Get());
    second->ShowWindow();
    // Closing the second picker also matters for the last check below: with nothing open, a
    // missing controller there can only be due to the identifier.
    foundation::As<PenolithColorPickerViewController>(second->ContentViewController())->close();
    EXPECT_EQ(PenolithColorPickerViewController::currentColorPicker(), nullptr);
    // An identifier the storyboard does not have gives none.
    EXPECT_FALSE(PenolithColorPickerViewController::instantiateControllerWithIdentifier("No Such Controller"));
}

TEST_F(PenolithColorPickerViewControllerTest, ShowingPresentsTheStartingColourAndOKReportsTheChoice)
{
    PenolithColorPickerViewController* picker =
        Open(PenolithColorPickerViewController::PanelIdentifier(), kit::Color_MakeSRGB(0, 0.5, 1));
    ASSERT_TRUE(picker);
    // The window controller loads the view with its content, so the colour
    // is shown at once, and again when the window comes on screen.
    EXPECT_EQ(delegate.Take(), "update 0,128,255");
    controller->ShowWindow();
    EXPECT_EQ(delegate.Take(), "update 0,128,255");
    EXPECT_TRUE(controller->GetWindow()->IsFloatingPanel());
    // For (0, 0.5, 1) blue is the largest component, so the hue is (4 + (0 - 0.5) / 1) / 6 = 3.5 /
    // 6 = 7/12 of a turn.
    EXPECT_NEAR(picker->hueSelector()->hue(), 7.0 / 12.0, 1e-12);
    // The point holds saturation in x and brightness in y. The smallest component is 0 and the
    // largest is 1, so both are 1.
    EXPECT_NEAR(picker->selector()->luminositySaturation().x, 1.0, 1e-12);
    EXPECT_NEAR(picker->selector()->luminositySaturation().y, 1.0, 1e-12);
    EXPECT_EQ(Bytes(picker->beforeView()->layerBackgroundColor()), "0,128,255");
    // The panel is the controller's own view, a rounded box.
    EXPECT_EQ(picker->backgroundView(), picker->GetView());
    auto* panel = foundation::As<PenolithLayerBackedView>(picker->backgroundView());
    ASSERT_TRUE(panel);
    EXPECT_DOUBLE_EQ(panel->cornerRadius(), 8.0);

    // Brightness down to a half in the square, then OK.
    picker->selector()->setLuminositySaturation(kit::PointMake(1.0, 0.5));
    // Setting the square's value reports nothing by itself, so the test makes the call that the
    // square makes to its delegate after a mouse event.
    picker->selectorLuminosityAndSaturationDidChange(picker->selector());
    // Halving the brightness of (0, 0.5, 1) gives (0, 0.25, 0.5), which rounds to 0,64,128.
    EXPECT_EQ(delegate.Take(), "update 0,64,128");
    // The before view keeps the starting colour while the choice changes, so the two can be
    // compared.
    EXPECT_EQ(Bytes(picker->beforeView()->layerBackgroundColor()), "0,128,255");
    picker->okButton()->PerformClick();
    // The order is part of the contract: the delegate gets the accepted colour first and hears of
    // the dismissal afterwards.
    EXPECT_EQ(delegate.Take(), "accept 0,64,128; dismiss");
    EXPECT_FALSE(controller->GetWindow()->IsVisible());
}

TEST_F(PenolithColorPickerViewControllerTest, CloseReportsOnlyTheDismissalAndResetTheStartingColour)
{
    PenolithColorPickerViewController* picker =
        Open(PenolithColorPickerViewController::PanelIdentifier(), kit::Color_MakeSRGB(1, 0, 0));
    ASSERT_TRUE(picker);
    controller->ShowWindow();
    // Drops the updates made by opening and showing, so that the next Take holds only what the hue
    // change causes.
    delegate.Take();
    // The hue strip moves the square's hue; saturation 0 keeps it.
    picker->hueSelector()->setHue(1.0 / 3.0);
    picker->selectorHueDidChange(picker->hueSelector());
    // A third of a turn is green, and saturation and brightness are still 1 from the starting red.
    EXPECT_EQ(delegate.Take(), "update 0,255,0");
    // White has no hue of its own. The picker has to keep the chosen hue apart from the colour, or
    // the return to full saturation below would give red instead of green.
    picker->selector()->setLuminositySaturation(kit::PointMake(0.0, 1.0));
    picker->selectorLuminosityAndSaturationDidChange(picker->selector());
    EXPECT_EQ(delegate.Take(), "update 255,255,255");
    picker->selector()->setLuminositySaturation(kit::PointMake(1.0, 1.0));
    picker->selectorLuminosityAndSaturationDidChange(picker->selector());
    EXPECT_EQ(delegate.Take(), "update 0,255,0");

    picker->resetButton()->PerformClick();
    // A reset is expected to report the starting colour exactly twice, so a change that drops or
    // adds an update shows up here.
    EXPECT_EQ(delegate.Take(), "update 255,0,0; update 255,0,0");
    EXPECT_NEAR(picker->hueSelector()->hue(), 0.0, 1e-12);
    picker->closeButton()->PerformClick();
    // No accept is heard: closing keeps the choice from being handed over as final.
    EXPECT_EQ(delegate.Take(), "dismiss");
}

TEST_F(PenolithColorPickerViewControllerTest, APresentedPanelSitsBesideItsRectangleWithTheArrowPointingAtIt)
{
    // The rectangle and the panel position are in screen coordinates. A true arrowLeft means the
    // panel stands to the right of the rectangle and the arrow points left at it.
    struct Case {
        const char* name;
        kit::Rect rect;
        double panelX, panelY;
        bool arrowLeft;
    };
    // Panel 250 x 240, arrow 25 x 40, laid out over the 1280 x 1024 screen
    // the window is given; the window then shrinks to the panel and arrow,
    // which keep their places on screen.
    const Case cases[] = {
        {"room on the left", kit::RectMake(600, 500, 40, 20), 600 - 275, 500 + (20 - 240) / 2.0, false},
        {"at the left edge", kit::RectMake(100, 500, 40, 20), 165, 500 + (20 - 240) / 2.0, true},
        {"near the bottom", kit::RectMake(600, 10, 40, 20), 325, 25, false},
        {"near the top", kit::RectMake(600, 1000, 40, 20), 325, 1024 - 240 - 25, false},
    };
    // Panel and arrow need 275 points to the left. From x 600 that gives 325; from x 100 it would
    // give -175, so the panel goes right, to 100 + 40 + 25 = 165. Vertically the panel is centred
    // on the rectangle but stays 25 points inside the screen: y 10 would give -100 and becomes 25,
    // y 1000 would give 890 and becomes 759.
    for (const Case& c : cases) {
        PenolithColorPickerViewController* picker =
            Open(PenolithColorPickerViewController::ReplaceIdentifier(), kit::Color_MakeSRGB(0, 0, 0));
        ASSERT_TRUE(picker) << c.name;
        // The window has to cover the screen before presentFromRect, which lays the panel out
        // inside it. With the origin at (0, 0), window and screen coordinates then agree.
        controller->GetWindow()->SetFrame(screen->Frame());
        picker->presentFromRect(c.rect);
        controller->ShowWindow();
        kit::Rect window = controller->GetWindow()->Frame();
        // View frames count from the window's corner, and the window has moved and shrunk, so its
        // origin is added to get back to screen coordinates.
        kit::Rect panel = kit::RectOffset(picker->backgroundView()->Frame(), window.origin.x, window.origin.y);
        kit::Rect arrow = kit::RectOffset(picker->arrowView()->Frame(), window.origin.x, window.origin.y);
        EXPECT_DOUBLE_EQ(window.size.width, 275) << c.name;
        // Only a bound, because the height varies. Near the bottom the arrow starts at 0 and the
        // panel ends at 265; near the top they span 759 to 1030, or 271 points.
        EXPECT_LT(window.size.height, 300) << c.name;
        EXPECT_DOUBLE_EQ(panel.origin.x, c.panelX) << c.name;
        EXPECT_DOUBLE_EQ(panel.origin.y, c.panelY) << c.name;
        EXPECT_EQ(picker->arrowView()->left(), c.arrowLeft) << c.name;
        // The arrow fills the 25 points between panel and rectangle, centred on it.
        double gapStart = c.arrowLeft ? c.rect.origin.x + c.rect.size.width : c.rect.origin.x - 25;
        EXPECT_DOUBLE_EQ(arrow.origin.x, gapStart) << c.name;
        // Unlike the panel, the arrow is not held inside the screen margin. Near the bottom it
        // starts at 10 + (20 - 40) / 2 = 0 while the panel starts at 25.
        EXPECT_DOUBLE_EQ(arrow.origin.y, c.rect.origin.y + (c.rect.size.height - 40) / 2.0) << c.name;
        EXPECT_TRUE(picker->backgroundButton()->IsHidden()) << c.name; // not modal
        // The next round's Open would get no controller if this picker were still open.
        picker->close();
    }
}

TEST_F(PenolithColorPickerViewControllerTest, ThePanelFollowsTheAppearanceWhileShown)
{
    PenolithColorPickerViewController* picker =
        Open(PenolithColorPickerViewController::PanelIdentifier(), kit::Color_MakeSRGB(0, 0, 0));
    ASSERT_TRUE(picker);
    controller->ShowWindow();
    auto* panel = foundation::As<PenolithLayerBackedView>(picker->backgroundView());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(kit::Color_Equal(panel->layerBackgroundColor(), kit::Application_WindowBackgroundColor()));
    // Magenta serves as a marker: it can only give way to the window background if the appearance
    // change makes the picker paint the panel again.
    panel->setLayerBackgroundColor(kit::Color_MakeSRGB(1, 0, 1));
    kit::Application_NotifyAppearanceChanged();
    EXPECT_TRUE(kit::Color_Equal(panel->layerBackgroundColor(), kit::Application_WindowBackgroundColor()));
    // Gone from the screen, it no longer listens.
    picker->close();
    // The fixture's controller still holds the closed picker, so the panel pointer remains usable.
    // This time the marker has to survive the notification.
    panel->setLayerBackgroundColor(kit::Color_MakeSRGB(1, 0, 1));
    kit::Application_NotifyAppearanceChanged();
    EXPECT_TRUE(kit::Color_Equal(panel->layerBackgroundColor(), kit::Color_MakeSRGB(1, 0, 1)));
}

TEST_F(PenolithColorPickerViewControllerTest, TheCanvasAcceptsClosesAndPreviewsThroughItsHooks)
{
    PenolithViewEnvironment environment;
    // The hooks are filled before any picker exists and are used on one opened later, so they must
    // look up the current picker at each call instead of keeping one.
    PenolithColorPickerViewController::fillCanvasEnvironment(&environment);
    PenolithColorEyedropperServices services;
    PenolithColorPickerViewController::fillEyedropperServices(&services);
    EXPECT_FALSE(environment.colorPickerIsOpen());
    // The result tells the caller whether a picker took the colour; with none open it is false.
    EXPECT_FALSE(services.setColorPickerColor(kit::Color_MakeSRGB(1, 1, 0)));
    environment.acceptColorPicker(); // nothing open: nothing happens
    environment.closeColorPicker();

    PenolithColorPickerViewController* picker =
        Open(PenolithColorPickerViewController::PanelIdentifier(), kit::Color_MakeSRGB(0, 0, 0));
    ASSERT_TRUE(picker);
    controller->ShowWindow();
    delegate.Take();
    EXPECT_TRUE(environment.colorPickerIsOpen());
    EXPECT_TRUE(services.setColorPickerColor(kit::Color_MakeSRGB(1, 1, 0)));
    EXPECT_EQ(delegate.Take(), "update 255,255,0");
    // Accepting through the hook takes the same path as the OK button: the previewed colour is
    // accepted, then the picker is dismissed.
    environment.acceptColorPicker();
    EXPECT_EQ(delegate.Take(), "accept 255,255,0; dismiss");
    EXPECT_FALSE(environment.colorPickerIsOpen());
}

TEST_F(PenolithColorPickerViewControllerTest, ClosingAModalPickerEndsTheModalRun)
{
    // The clock is shared by the whole process, so it is switched before the delayed block is
    // queued and put back at the end of the test.
    kit::Clock_UseVirtualTime(10.0);
    PenolithColorPickerViewController* picker =
        Open(PenolithColorPickerViewController::ReplaceIdentifier(), kit::Color_MakeSRGB(0, 0, 0));
    ASSERT_TRUE(picker);
    controller->GetWindow()->SetFrame(screen->Frame());
    picker->presentFromRectModally(kit::RectMake(600, 500, 40, 20), true);
    delegate.Take();
    // The queued block holds its own reference, so the picker is alive when the block runs
    // whatever happens to the controller.
    Ref<PenolithColorPickerViewController> keep = foundation::RetainRef(picker);
    // A click on the backdrop beside the panel, once the modal run is going.
    kit::MainQueue_After(0.1, [keep] {
        kit::EventFields fields;
        fields.locationInWindow = kit::PointMake(20, 20);
        fields.type = kit::EventType::LeftMouseDown;
        keep->backgroundButton()->MouseDown(kit::Event::Make(fields).Get());
        fields.type = kit::EventType::LeftMouseUp;
        keep->backgroundButton()->MouseUp(kit::Event::Make(fields).Get());
    });
    // Returns only because the click closes the picker; if closing did not stop the modal run, the
    // test would hang here.
    long code = kit::Application_RunModalForWindow(controller->GetWindow());
    EXPECT_EQ(code, kit::ModalResponseStop);
    // The backdrop is shown for a modal picker, in contrast to the plain presentFromRect case,
    // where it is hidden.
    EXPECT_FALSE(picker->backgroundButton()->IsHidden());
    // The update comes from the window being put on screen by the modal run, as opening's own
    // updates were taken before it.
    EXPECT_EQ(delegate.Take(), "update 0,0,0; dismiss");
    // The caller orders the window out after the run; then it is no longer current.
    EXPECT_EQ(PenolithColorPickerViewController::currentColorPicker(), picker);
    controller->GetWindow()->OrderOut();
    EXPECT_EQ(PenolithColorPickerViewController::currentColorPicker(), nullptr);
    // Clears the run loop so that nothing queued here carries over into a later test.
    kit::RunLoop_Reset();
    kit::Clock_UseRealTime();
}

TEST_F(PenolithColorPickerViewControllerTest, APanelPickerForACallerWithoutADelegateHandsOverTheAcceptedColour)
{
    // Captured by reference in the callback, so it is declared before the controller and outlives
    // it.
    std::vector<std::string> accepted;
    Ref<kit::WindowController> shown = PenolithColorPickerViewController::showPanelPicker(
        kit::Color_MakeSRGB(1, 0, 0), [&accepted](kit::Color c) { accepted.push_back(Bytes(c)); });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->GetWindow()->IsVisible());
    // The first picker is still open, so no second one is made, and the checks below show that the
    // first goes on working.
    EXPECT_FALSE(PenolithColorPickerViewController::showPanelPicker(kit::Color_MakeSRGB(0, 0, 0), nullptr));
    PenolithColorPickerViewController* picker = PenolithColorPickerViewController::currentColorPicker();
    ASSERT_TRUE(picker);
    picker->setColor(kit::Color_MakeSRGB(0, 0, 1));
    picker->accept();
    // The callback gets the colour at the time of accepting, blue and not the starting red, and
    // gets it once.
    EXPECT_EQ(accepted, (std::vector<std::string>{"0,0,255"}));
    EXPECT_EQ(PenolithColorPickerViewController::currentColorPicker(), nullptr);
}
