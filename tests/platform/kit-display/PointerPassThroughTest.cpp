// A view that passes the pointer through (an outline or guides over a
// canvas): a drag that begins over it reaches the view under it whole, from
// press to release, even when the overlay is hidden as the drag begins.
#include "DisplayTest.h"

#include "kit/Event.h"
#include "kit/Window.h"

#include "foundation/Object.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

// Hides `overlay` at the press, as the canvas hides its sticker outline
// while the sticker is dragged.
class Canvas : public View {
public:
    using View::View;
    void MouseDown(Event*) override
    {
        names.push_back("down");
        if (overlay)
            overlay->SetHidden(true);
    }
    void MouseDragged(Event*) override { names.push_back("dragged"); }
    void MouseUp(Event*) override { names.push_back("up"); }
    std::vector<std::string> names;
    View* overlay = nullptr;
};

// Input as the window system hands it to the window: the toolkit picks the
// widget under the pointer.
void SendToWindow(QWindow* window, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, at, window->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

TEST(PointerPassThrough, ADragOverAnOverlayThatHidesAtThePressReachesTheViewUnderIt)
{
    REQUIRE_DISPLAY();
    Ref<Window> window = MakeRef<Window>(RectMake(100, 100, 300, 200), WindowStyleTitled);
    Ref<Canvas> canvas = MakeRef<Canvas>(RectMake(0, 0, 300, 200));
    Ref<View> overlay = MakeRef<View>(RectMake(50, 50, 100, 100));
    overlay->SetPassesPointerThrough(true);
    canvas->overlay = overlay.Get();
    window->ContentView()->AddSubview(canvas.Get());
    canvas->AddSubview(overlay.Get());
    window->MakeKeyAndOrderFront();
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() {
        return overlay->Peer() && overlay->Peer()->Widget()->isVisible() && canvas->Peer()->Widget()->window()->windowHandle();
    }));
    EXPECT_EQ(overlay->HitTest(PointMake(100, 100)), nullptr);
    QWindow* handle = canvas->Peer()->Widget()->window()->windowHandle();
    ASSERT_TRUE(handle);
    // The middle of the overlay, in the window's coordinates (y down).
    const QPointF middle = overlay->Peer()->Widget()->mapTo(canvas->Peer()->Widget()->window(), QPointF(50, 50));
    SendToWindow(handle, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    SendToWindow(handle, QEvent::MouseMove, middle + QPointF(10, 0), Qt::LeftButton);
    SendToWindow(handle, QEvent::MouseMove, middle + QPointF(20, 0), Qt::LeftButton);
    SendToWindow(handle, QEvent::MouseButtonRelease, middle + QPointF(20, 0), Qt::NoButton);
    EXPECT_EQ(canvas->names, (std::vector<std::string>{"down", "dragged", "dragged", "up"}));
    window->OrderOut();
}
