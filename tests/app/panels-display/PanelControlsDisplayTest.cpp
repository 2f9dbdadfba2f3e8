// The panels' shared controls on screen (run under xvfb-run; skipped
// without a display): the toolkit's mouse events scroll the paging scroll
// view and reach the control under a press, the pointer's moves swap the
// hover button's picture, and a level indicator's drawing reaches the
// screen's pixels.
#include "platform/kit-display/DisplayTest.h"

#include "panels/color-layers/PenolithScrollViewButton.h"
#include "panels/tools/PenolithHoverButton.h"
#include "panels/tools/PenolithLevelIndicatorView.h"
#include "panels/tools/PenolithPanelImages.h"
#include "panels/tools/PenolithScrollView.h"

#include "kit/RunLoop.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

using foundation::MakeRef;
using foundation::Ref;

namespace {

// A borderless floating palette of 300 x 200 points holding a 200 x 100
// scroll view at (0, 100) with three pages of content and a button at
// content (0, 0, 40, 40), a hover button at (250, 20) and a level
// indicator along the bottom.
class PanelControlsDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!DisplayTest_Ready())
            return;
        window = MakeRef<kit::Window>(kit::RectMake(200, 200, 300, 200), kit::WindowStyleBorderless, true);
        window->SetFloatingPanel(true);
        scroll = PenolithScrollView::make(kit::RectMake(0, 100, 200, 100));
        scroll->setContentSize(kit::SizeMake(600, 100));
        button = PenolithScrollViewButton::make(kit::RectMake(0, 0, 40, 40));
        button->SetAction([this](kit::Button*) { ++clicks; });
        scroll->AddSubview(button.Get());
        hover = PenolithHoverButton::make(kit::RectMake(250, 20, 30, 30));
        hover->SetImage(PenolithPanelImages_Named("pn20.eye.open"));
        hover->setHoverImage(PenolithPanelImages_Named("pn20.eye.closed"));
        hover->awakeFromNib();
        level = PenolithLevelIndicatorView::make(kit::RectMake(0, 0, 200, 2));
        window->ContentView()->AddSubview(scroll.Get());
        window->ContentView()->AddSubview(hover.Get());
        window->ContentView()->AddSubview(level.Get());
        window->OrderFront();
        DisplayTest_ProcessUntil([&]() { return scroll->Peer() && scroll->Peer()->Widget()->isVisible(); });
    }
    void TearDown() override
    {
        if (window)
            window->OrderOut();
        kit::RunLoop_Reset();
    }

    // A mouse event at a point of `view` (y up) sent to its widget.
    static void SendMouse(kit::View* view, QEvent::Type type, kit::Point point, Qt::MouseButtons held)
    {
        QWidget* widget = view->Peer()->Widget();
        QPointF local(point.x, view->Frame().size.height - point.y);
        QPointF global = widget->mapToGlobal(local);
        Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, changed, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }

    Ref<kit::Window> window;
    Ref<PenolithScrollView> scroll;
    Ref<PenolithScrollViewButton> button;
    Ref<PenolithHoverButton> hover;
    Ref<PenolithLevelIndicatorView> level;
    int clicks = 0;
};

TEST_F(PanelControlsDisplayTest, ADragOnTheScrollViewMovesTheContentWithThePointer)
{
    REQUIRE_DISPLAY();
    SendMouse(scroll.Get(), QEvent::MouseButtonPress, kit::PointMake(150, 50), Qt::LeftButton);
    SendMouse(scroll.Get(), QEvent::MouseMove, kit::PointMake(130, 50), Qt::LeftButton); // decides
    SendMouse(scroll.Get(), QEvent::MouseMove, kit::PointMake(90, 50), Qt::LeftButton);
    EXPECT_EQ(scroll->contentOffset().x, -60.0);
    SendMouse(scroll.Get(), QEvent::MouseButtonRelease, kit::PointMake(90, 50), Qt::NoButton);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(clicks, 0);
}

TEST_F(PanelControlsDisplayTest, AMouseWheelWithoutPhasesTurnsThePages)
{
    REQUIRE_DISPLAY();
    scroll->setPagingEnabled(true);
    // What a Linux mouse sends: notches of 120 eighths of a degree, no
    // pixel delta, no phase; down goes forward.
    auto notch = [this](int angle) {
        QWidget* widget = scroll->Peer()->Widget();
        const QPointF local(150, 50);
        QWheelEvent wheel(local, widget->mapToGlobal(local), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget, &wheel);
    };
    const std::pair<int, double> steps[] = {{-120, -200.0}, {-120, -400.0}, {-120, -400.0}, {120, -200.0}};
    for (const auto& [angle, page] : steps) {
        notch(angle);
        ASSERT_TRUE(DisplayTest_ProcessUntil([&]() { return !scroll->isAnimating(); }));
        EXPECT_EQ(scroll->contentOffset().x, page) << "after a notch of " << angle;
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(PanelControlsDisplayTest, AQuickClickOnTheScrollViewReachesTheButtonInIt)
{
    REQUIRE_DISPLAY();
    SendMouse(scroll.Get(), QEvent::MouseButtonPress, kit::PointMake(20, 20), Qt::LeftButton);
    SendMouse(scroll.Get(), QEvent::MouseButtonRelease, kit::PointMake(20, 20), Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scroll->contentOffset().x, 0.0);
}

TEST_F(PanelControlsDisplayTest, MovingThePointerOverTheHoverButtonSwapsItsPicture)
{
    REQUIRE_DISPLAY();
    kit::View* content = window->ContentView();
    SendMouse(content, QEvent::MouseMove, kit::PointMake(10, 60), Qt::NoButton);
    EXPECT_EQ(hover->GetImage(), hover->defaultImage());
    SendMouse(content, QEvent::MouseMove, kit::PointMake(260, 30), Qt::NoButton);
    EXPECT_EQ(hover->GetImage(), hover->hoverImage());
    SendMouse(content, QEvent::MouseMove, kit::PointMake(200, 30), Qt::NoButton);
    EXPECT_EQ(hover->GetImage(), hover->defaultImage());
}

TEST_F(PanelControlsDisplayTest, TheLevelIndicatorsBarIsOnScreen)
{
    REQUIRE_DISPLAY();
    level->setValue(0.5);
    QImage shot;
    ASSERT_TRUE(DisplayTest_ProcessUntil([&]() {
        shot = level->Peer()->Widget()->grab().toImage();
        return !shot.isNull() && shot.width() >= 200;
    }));
    double scale = shot.width() / 200.0;
    QColor levelPixel = shot.pixelColor(static_cast<int>(50 * scale), 0);
    QColor backgroundPixel = shot.pixelColor(static_cast<int>(150 * scale), 0);
    EXPECT_NEAR(levelPixel.redF(), 0.89, 0.02);
    EXPECT_NEAR(levelPixel.greenF(), 0.24, 0.02);
    EXPECT_NEAR(backgroundPixel.redF(), 0.5, 0.02);
}

} // namespace
