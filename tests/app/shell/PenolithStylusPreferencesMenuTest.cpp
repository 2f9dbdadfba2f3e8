// The Stylus Preferences menu action with the real panel: each opening
// makes a new panel that reads the stored values again, and the panel's
// own close button (pressed through its window) closes it through the
// application delegate without outliving anything it still uses.
#include "shell/PenolithAppDelegate.h"

#include "panels/tools/PenolithStylusPreferencesViewController.h"

#include "ShellTestSupport.h"

#include "canvas/StylusPressureSettings.h"

#include "kit/Storyboard.h"

#include <gtest/gtest.h>

using foundation::Ref;

namespace {

// Joins a real delegate to the real panel through the window factory. The pressure settings are
// one shared object, so they are reset before and after each test to keep values from leaking into
// the next.
class StylusPreferencesMenuTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        *StylusPressureSettings_Shared() = StylusPressureSettings{};
        delegate = PenolithAppDelegate::make();
        ASSERT_TRUE(delegate);
        kit::Application_SetDelegate(delegate.Get());
        PenolithShellServices services;
        services.makeStylusPreferencesWindow = [this] {
            Ref<kit::Window> made = PenolithStylusPreferencesViewController::makeWindow();
            // A plain pointer to the latest window; the reference goes to the caller, and each
            // opening overwrites the pointer.
            opened = made.Get();
            return made;
        };
        PenolithShellServices_Set(services);
    }
    void TearDown() override
    {
        // The action opens a panel when none is open, so it is sent only while one is still up.
        if (delegate->isStylusPreferencesOpen())
            delegate->stylusPreferences(nullptr);
        kit::Application_SetDelegate(nullptr);
        kit::Storyboard::UnregisterAll();
        *StylusPressureSettings_Shared() = StylusPressureSettings{};
        ShellTest::TearDown();
    }

    // Null until the first opening. Closing does not clear the pointer behind it, so ask only
    // while a panel is open.
    PenolithStylusPreferencesViewController* Panel()
    {
        return opened ? foundation::As<PenolithStylusPreferencesViewController>(opened->ContentViewController())
                      : nullptr;
    }
    void Click(kit::Window* target, kit::Point p)
    {
        // Sends a press and a release at one point through the window, so the button is found by
        // the window's own event handling instead of being called directly.
        for (kit::EventType type : {kit::EventType::LeftMouseDown, kit::EventType::LeftMouseUp}) {
            kit::EventFields fields;
            fields.type = type;
            fields.locationInWindow = p;
            fields.timestamp = kit::Clock_Now();
            fields.clickCount = 1;
            target->SendEvent(kit::Event::Make(fields, target).Get());
        }
    }

    Ref<PenolithAppDelegate> delegate;
    kit::Window* opened = nullptr;
};

TEST_F(StylusPreferencesMenuTest, TheCloseButtonClosesThePanelAndTheNextOpeningReadsTheStoredValues)
{
    delegate->stylusPreferences(nullptr);
    ASSERT_TRUE(delegate->isStylusPreferencesOpen());
    PenolithStylusPreferencesViewController* panel = Panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(opened->IsVisible());
    panel->setMinimumPressure(33.0f);
    panel->setZoomSpeedExponent(0.8f);

    kit::Rect button = panel->closeButton()->Frame();
    Click(opened, kit::PointMake(button.origin.x + button.size.width / 2, button.origin.y + button.size.height / 2));
    EXPECT_FALSE(delegate->isStylusPreferencesOpen());
    // Gives work left over from the close time to run before the next opening.
    kit::RunLoop_RunFor(0.1);

    // As after a relaunch: the settings come back from the defaults.
    *StylusPressureSettings_Shared() = StylusPressureSettings{};
    StylusPressureSettings_Load(foundation::UserDefaults::Standard());
    delegate->stylusPreferences(nullptr);
    ASSERT_TRUE(delegate->isStylusPreferencesOpen());
    ASSERT_TRUE(Panel());
    // The shared settings were reset in between, so 33 and 0.8 can only have come from the stored
    // defaults. Panel() is asked again because the earlier pointer belongs to the closed window.
    EXPECT_EQ(Panel()->minimumPressureString(), "33%");
    EXPECT_FLOAT_EQ(Panel()->zoomSpeedExponent(), 0.8f);
    EXPECT_DOUBLE_EQ(Panel()->minimumPressureSlider()->DoubleValue(), 33.0);
}

} // namespace
