// Palette window styles and layers on screen: the toolkit flags of a
// borderless, floating, non-activating panel, the see-through background of
// a clear window, and the rounded mask of a layer that clips.
#include "DisplayTest.h"

#include "kit/Layer.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <QWidget>

using namespace kit;
using foundation::MakeRef;
using foundation::Ref;

namespace {

// The checks read the flags off the Qt widget itself, so they cover what the style mask and the
// floating flag turn into and not only what the window remembers.
TEST(WindowStyleOnScreen, AFloatingNonactivatingBorderlessPanelIsAFramelessToolThatTakesNoFocus)
{
    REQUIRE_DISPLAY();
    Ref<Window> panel =
        MakeRef<Window>(RectMake(50, 50, 120, 80), WindowStyleBorderless | WindowStyleNonactivatingPanel, true);
    panel->SetFloatingPanel(true);
    panel->OrderFront();
    QWidget* widget = panel->PeerWidget();
    ASSERT_NE(widget, nullptr);
    Qt::WindowFlags flags = widget->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    // The window type is a value spread over several bits, not a single flag. Qt::Tool shares bits
    // with other top-level types, so the type bits are masked out and compared whole.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(widget->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(panel->IsBorderless());

    // A titled window keeps its frame and takes focus.
    panel->SetStyleMask(WindowStyleTitled);
    // The widget pointer was taken before the style change, so this also relies on the peer
    // changing its widget in place and not replacing it.
    EXPECT_FALSE(widget->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(widget->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    panel->OrderOut();
}

TEST(WindowStyleOnScreen, AClearBackgroundMakesTheWindowTranslucent)
{
    REQUIRE_DISPLAY();
    Ref<Window> window = MakeRef<Window>(RectMake(60, 60, 100, 100), WindowStyleBorderless, true);
    window->SetBackgroundColor(Color_Clear());
    window->OrderFront();
    ASSERT_NE(window->PeerWidget(), nullptr);
    EXPECT_TRUE(window->PeerWidget()->testAttribute(Qt::WA_TranslucentBackground));
    window->OrderOut();
}

TEST(WindowStyleOnScreen, ALayerThatClipsMasksItsWidgetToTheRoundedRectangle)
{
    REQUIRE_DISPLAY();
    Ref<Window> window = MakeRef<Window>(RectMake(70, 70, 200, 150), WindowStyleBorderless);
    Ref<View> box = MakeRef<View>(RectMake(10, 10, 100, 80));
    window->ContentView()->AddSubview(box.Get());
    box->SetWantsLayer(true);
    box->GetLayer()->SetCornerRadius(20);
    box->GetLayer()->SetMasksToBounds(true);
    window->OrderFront();
    ASSERT_NE(box->Peer(), nullptr);
    QRegion mask = box->Peer()->Widget()->mask();
    EXPECT_FALSE(mask.isEmpty());
    // (50, 40) is the middle of the 100 by 80 box. (1, 1) is about 27 from the corner arc's centre
    // at (20, 20), more than the radius of 20, so it is cut off.
    EXPECT_TRUE(mask.contains(QPoint(50, 40)));
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));
    // Growing the view grows its mask.
    box->SetFrameSize(SizeMake(160, 120));
    // x = 140 lies beyond the old width of 100, so this holds only if the resize rebuilt the mask.
    EXPECT_TRUE(box->Peer()->Widget()->mask().contains(QPoint(140, 60)));
    box->GetLayer()->SetMasksToBounds(false);
    // Qt answers an empty region for a widget without a mask, so empty here means unclipped.
    EXPECT_TRUE(box->Peer()->Widget()->mask().isEmpty());
    window->OrderOut();
}

} // namespace
