// The stylus preferences panel on screen (run under xvfb-run; skipped
// without a display): the Stylus Preferences action shows it as a floating
// 220 x 280 panel with its controls' toolkit widgets, and a press on its
// close button, delivered by the toolkit, closes it while that button's
// widget is still handling the press.
#include "platform/kit-display/DisplayTest.h"

#include "panels/tools/PenolithStylusPreferencesViewController.h"
#include "shell/PenolithAppDelegate.h"
#include "shell/PenolithShellServices.h"

#include "canvas/StylusPressureSettings.h"

#include "foundation/UserDefaults.h"
#include "kit/Application.h"
#include "kit/RunLoop.h"
#include "kit/Storyboard.h"
#include "kit/ViewPeer.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <filesystem>
#include <stdlib.h>

using foundation::Ref;

namespace {

// The fixture gives an app delegate a window factory that also remembers the window it makes, so a
// test can reach the panel inside it. Opening goes through the delegate's action and closing
// through real mouse events on the panel's button, and the delegate's own open flag tells the
// outcome. User defaults live in a temporary folder, and the shared pressure settings are put back
// to their defaults before and after a test.
class StylusPreferencesDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a display nothing is built: delegate stays null and folder stays empty, and
        // TearDown checks both before using them.
        if (!DisplayTest_Ready())
            return;
        // mkdtemp writes the final name over the six X's, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/penolith-stylus-display-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        foundation::UserDefaults::UseStandardFile(folder + "/defaults.plist");
        *StylusPressureSettings_Shared() = StylusPressureSettings{};
        delegate = PenolithAppDelegate::make();
        ASSERT_TRUE(delegate);
        kit::Application_SetDelegate(delegate.Get());
        PenolithShellServices services;
        // The returned reference carries the ownership; opened is a plain pointer and is good only
        // while the window lives.
        services.makeStylusPreferencesWindow = [this] {
            Ref<kit::Window> made = PenolithStylusPreferencesViewController::makeWindow();
            opened = made.Get();
            return made;
        };
        PenolithShellServices_Set(services);
    }
    void TearDown() override
    {
        // A panel still open is closed through the delegate while the delegate and the services
        // are still in place.
        if (delegate && delegate->isStylusPreferencesOpen())
            delegate->stylusPreferences(nullptr);
        kit::Application_SetDelegate(nullptr);
        PenolithShellServices_Set({});
        kit::Storyboard::UnregisterAll();
        kit::RunLoop_Reset();
        *StylusPressureSettings_Shared() = StylusPressureSettings{};
        foundation::UserDefaults::UseStandardFile("");
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    static void SendMouse(kit::View* view, QEvent::Type type, kit::Point point, Qt::MouseButtons held)
    {
        QWidget* widget = view->Peer()->Widget();
        // View points count y upwards and widget points downwards, so in a view 20 high a y of 5
        // becomes 15.
        QPointF local(point.x, view->Frame().size.height - point.y);
        QPointF global = widget->mapToGlobal(local);
        QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }

    std::string folder;
    Ref<PenolithAppDelegate> delegate;
    kit::Window* opened = nullptr;
};

TEST_F(StylusPreferencesDisplayTest, ThePanelShowsAndItsCloseButtonClosesIt)
{
    REQUIRE_DISPLAY();
    delegate->stylusPreferences(nullptr);
    ASSERT_TRUE(opened);
    auto* panel = foundation::As<PenolithStylusPreferencesViewController>(opened->ContentViewController());
    ASSERT_TRUE(panel);
    kit::Button* close = panel->closeButton();
    // The window system shows widgets some time after the request, so events are processed until
    // the button is visible.
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return close->Peer() && close->Peer()->Widget()->isVisible(); }));
    EXPECT_TRUE(opened->IsFloatingPanel());
    EXPECT_EQ(opened->Frame().size.width, 220);
    EXPECT_EQ(opened->Frame().size.height, 280);
    ASSERT_TRUE(panel->presetButton()->Peer());
    EXPECT_EQ(panel->minimumPressureLabel()->StringValue(), "10%");

    kit::Point middle = kit::PointMake(close->Frame().size.width / 2, close->Frame().size.height / 2);
    SendMouse(close, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    SendMouse(close, QEvent::MouseButtonRelease, middle, Qt::NoButton);
    EXPECT_FALSE(delegate->isStylusPreferencesOpen());
    // Work queued by the closing gets ten passes to run before the panel is opened again.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // With the old pointer cleared, the check after the second opening passes only if the factory
    // ran again.
    opened = nullptr;

    // A second opening is a new panel.
    delegate->stylusPreferences(nullptr);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(delegate->isStylusPreferencesOpen());
}

} // namespace
