// The canvas on screen with the real engine (under xvfb-run): it shows the
// paper inside the background, keeps its handler through an autorepeated
// space bar, and keeps drawing into the widget's new framebuffer after the
// window is resized.
#include "app/canvas-display/CanvasDisplayTest.h"

#include "PenolithEngine.h"

#include "foundation/String.h"
#include "kit/RunLoop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using foundation::Ref;

namespace {

constexpr double CanvasWidth = 160;
constexpr double CanvasHeight = 120;
// The drawing, in pixels: smaller than the view, so it is centred with the
// background around it.
constexpr int DrawingWidth = 64;
constexpr int DrawingHeight = 48;

class PenolithViewDisplayTest : public CanvasDisplayTest {
protected:
    PenolithViewDisplayTest()
        : CanvasDisplayTest(kit::SizeMake(CanvasWidth, CanvasHeight), kit::SizeMake(DrawingWidth, DrawingHeight))
    {
    }

    // The picture holds the paper exactly on the drawing's frame (backing
    // pixels from the top left, as the picture's rows).
    void ExpectPaperAt(const QImage& image, kit::Rect frame)
    {
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(frame.size.width, DrawingWidth);
        ASSERT_EQ(frame.size.height, DrawingHeight);
        int left = static_cast<int>(frame.origin.x);
        int top = static_cast<int>(frame.origin.y);
        EXPECT_TRUE(IsPaper(image.pixel(left + 1, top + 1))) << std::hex << image.pixel(left + 1, top + 1);
        EXPECT_TRUE(IsPaper(image.pixel(left + DrawingWidth - 2, top + DrawingHeight - 2)));
        EXPECT_TRUE(IsPaper(image.pixel(left + DrawingWidth / 2, top + DrawingHeight / 2)));
        EXPECT_TRUE(IsBackground(image.pixel(left - 2, top + 1))) << std::hex << image.pixel(left - 2, top + 1);
        EXPECT_TRUE(IsBackground(image.pixel(left + 1, top - 2)));
        EXPECT_TRUE(IsBackground(image.pixel(2, 2)));
        EXPECT_TRUE(IsBackground(image.pixel(image.width() - 2, image.height() - 2)));
    }
};

TEST_F(PenolithViewDisplayTest, TheCanvasShowsThePaperInsideTheBackground)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    EXPECT_EQ(delegate.readyCount, 1);
    EXPECT_TRUE(kit::SizeEqual(canvas->backingSize(), kit::SizeMake(CanvasWidth, CanvasHeight)));
    EXPECT_TRUE(kit::RectEqual(canvas->currentFrame(), kit::RectMake(48, 36, DrawingWidth, DrawingHeight)));
    ExpectPaperAt(Grab(), canvas->currentFrame());
    // A synchronous draw answers with a frame too.
    EXPECT_TRUE(canvas->performDrawRect());
    EXPECT_EQ(delegate.readyCount, 1);
}

TEST_F(PenolithViewDisplayTest, AnAutorepeatedSpaceKeepsTheMoveHandler)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(window->MakeFirstResponder(canvas.Get()));
    canvas->setMode(PenolithViewModeDraw);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", false);
    QCoreApplication::sendEvent(Widget(), &press);
    ASSERT_EQ(canvas->mode(), PenolithViewModeMove);
    PenolithViewEventHandler* move = canvas->eventHandler();
    ASSERT_NE(move, nullptr);
    for (int i = 0; i < 5; ++i) {
        QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
        QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
        QCoreApplication::sendEvent(Widget(), &repeatRelease);
        QCoreApplication::sendEvent(Widget(), &repeatPress);
        ASSERT_EQ(canvas->eventHandler(), move) << "repeat " << i;
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", false);
    QCoreApplication::sendEvent(Widget(), &release);
    EXPECT_EQ(canvas->mode(), PenolithViewModeDraw);
}

TEST_F(PenolithViewDisplayTest, AResizedWindowKeepsDrawingIntoTheNewFramebuffer)
{
    REQUIRE_DISPLAY();
    ExpectPaperAt(Grab(), canvas->currentFrame());
    window->SetFrame(kit::RectMake(200, 200, 260, 200));
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] { return Widget()->width() == 260 && Widget()->height() == 200; }));
    QImage image = Grab();
    EXPECT_EQ(image.width(), 260);
    EXPECT_EQ(image.height(), 200);
    // The screen check saw the new size: the 100 % frame is centred anew,
    // and the drawing stays where it was (the frame is re-applied).
    EXPECT_TRUE(kit::SizeEqual(canvas->backingSize(), kit::SizeMake(260, 200)));
    EXPECT_TRUE(kit::RectEqual(canvas->defaultFrame(), kit::RectMake(98, 76, DrawingWidth, DrawingHeight)));
    EXPECT_TRUE(kit::RectEqual(canvas->currentFrame(), kit::RectMake(48, 36, DrawingWidth, DrawingHeight)));
    ExpectPaperAt(image, canvas->currentFrame());
    // Recentred, and drawn into the same new framebuffer.
    canvas->zoom100Percent();
    ExpectPaperAt(Grab(), kit::RectMake(98, 76, DrawingWidth, DrawingHeight));
}

// A mouse stroke through the Qt widget reaches the real engine through the
// draw handler: ink appears on the paper along the stroke, and only there.
TEST_F(PenolithViewDisplayTest, AMouseStrokeInksThePaper)
{
    REQUIRE_DISPLAY();
    PELoadPreset(foundation::String::Make("xmls/ink.02.xml").Get(), nullptr);
    canvas->setColor(kit::Color_MakeSRGB(0, 0, 0));
    canvas->setMode(PenolithViewModeDraw);
    ASSERT_TRUE(canvas->eventHandler() && canvas->eventHandler()->isDrawHandler());
    canvas->performDrawRect(); // the preset loads in this frame

    // Across the middle of the drawing (48, 36, 64 x 48 from the top left).
    auto send = [this](QEvent::Type type, double x, Qt::MouseButtons buttons) {
        QPointF local(x, 60);
        QMouseEvent event(type, local, Widget()->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(Widget(), &event);
    };
    {
        CanvasDisplayVirtualClock clock;
        send(QEvent::MouseButtonPress, 60, Qt::LeftButton);
        for (double x = 62; x <= 100; x += 2) {
            send(QEvent::MouseMove, x, Qt::LeftButton);
            clock.Step();
        }
        send(QEvent::MouseButtonRelease, 100, Qt::NoButton);
    }
    EXPECT_FALSE(canvas->eventHandler()->isTriggered());
    canvas->performDrawRect();

    QImage image = Grab();
    ASSERT_FALSE(image.isNull());
    int inked = 0;
    for (int x = 64; x <= 96; ++x)
        if (qRed(image.pixel(x, 60)) < 200)
            ++inked;
    EXPECT_GT(inked, 24) << "ink along the stroke";
    EXPECT_TRUE(IsPaper(image.pixel(80, 40))) << "paper away from the stroke";
    EXPECT_TRUE(IsPaper(image.pixel(52, 80)));
    EXPECT_TRUE(IsBackground(image.pixel(20, 60)));
}

TEST(PenolithViewOffscreen, ACanvasNotYetOnScreenWaitsForItsContext)
{
    REQUIRE_DISPLAY();
    foundation::AutoreleasePool pool;
    Ref<kit::Window> window = foundation::MakeRef<kit::Window>(kit::RectMake(300, 300, CanvasWidth, CanvasHeight),
                                                               kit::WindowStyleTitled);
    Ref<PenolithView> canvas = PenolithView::make(kit::RectMake(0, 0, CanvasWidth, CanvasHeight));
    window->ContentView()->AddSubview(canvas.Get());
    canvas->setConfiguredDrawableSize(kit::SizeMake(DrawingWidth, DrawingHeight));
    EXPECT_TRUE(canvas->performDrawRect());
    EXPECT_FALSE(canvas->isReady()); // no engine call without the canvas's context
    window->MakeKeyAndOrderFront();
    EXPECT_TRUE(DisplayTest_ProcessUntil([&] { return canvas->isReady(); }));
    canvas->reset();
    window->OrderOut();
    canvas->RemoveFromSuperview();
}

// The shared canvas goes from one document window to the next: its widget,
// and so its GL context, is made anew in the new window; the reset there
// starts the engine's new document, which shows its paper.
TEST_F(PenolithViewDisplayTest, TheCanvasMovesToANewWindowAndShowsTheNewDocument)
{
    REQUIRE_DISPLAY();
    ASSERT_TRUE(canvas->isReady());
    window->OrderOut();
    canvas->RemoveFromSuperview();
    Ref<kit::Window> next = foundation::MakeRef<kit::Window>(kit::RectMake(250, 250, CanvasWidth, CanvasHeight),
                                                             kit::WindowStyleTitled | kit::WindowStyleResizable);
    canvas->reset();
    next->ContentView()->AddSubview(canvas.Get());
    next->MakeKeyAndOrderFront();
    window = next; // the tear-down closes this one
    // Ready in the new window, and laid out at the window's size (on a busy
    // shared X server the window can be mapped before its size arrives).
    ASSERT_TRUE(DisplayTest_ProcessUntil([&] {
        return canvas->isReady() && canvas->Context() && Widget()->width() == CanvasWidth &&
               Widget()->height() == CanvasHeight;
    })) << "ready " << canvas->isReady() << ", widget " << Widget()->width() << " x " << Widget()->height();
    EXPECT_EQ(delegate.readyCount, 2);
    kit::Rect frame = canvas->currentFrame();
    EXPECT_TRUE(kit::RectEqual(frame, kit::RectMake(48, 36, DrawingWidth, DrawingHeight)))
        << frame.origin.x << ", " << frame.origin.y << ", " << frame.size.width << " x " << frame.size.height;
    ExpectPaperAt(Grab(), frame);
}

} // namespace
