// The palette drag handle: the window follows the mouse, only its top edge
// is kept below the visible frame's top, the delegate hears every move and
// one update per release; the resizing variant's strip and height limits.
#include "PanelTestSupport.h"

#include "panels/tools/PenolithDraggableView.h"

#include "kit/Cursor.h"
#include "kit/Screen.h"

using foundation::Ref;

namespace {

class RecordingDraggableDelegate : public PenolithDraggableViewDelegate {
public:
    void draggableViewDidUpdateWindow(PenolithDraggableView*) override { notes.push_back("update"); }
    void draggableViewDidMoveWindow(PenolithDraggableView*) override { notes.push_back("move"); }
    std::vector<std::string> notes;
};

// Answers only the required message.
class UpdateOnlyDelegate : public PenolithDraggableViewDelegate {
public:
    void draggableViewDidUpdateWindow(PenolithDraggableView*) override { ++updates; }
    int updates = 0;
};

// A screen 1000 x 800 whose visible frame stops 25 points below the top
// (the menu bar); the 400 x 300 window at (100, 100) is pinned to it.
class PenolithDraggableViewTest : public PanelWindowTest {
protected:
    void SetUp() override
    {
        PanelWindowTest::SetUp();
        screen = kit::Screen::Make(7, kit::RectMake(0, 0, 1000, 800), kit::RectMake(0, 0, 1000, 775), 1.0);
        window->SetScreen(screen.Get());
    }
    void TearDown() override
    {
        handle = nullptr;
        PanelWindowTest::TearDown();
    }
    void Install(Ref<PenolithDraggableView> view)
    {
        handle = view;
        window->ContentView()->AddSubview(handle.Get());
        handle->setDelegate(&delegate);
    }

    Ref<kit::Screen> screen;
    Ref<PenolithDraggableView> handle;
    RecordingDraggableDelegate delegate;
};

TEST_F(PenolithDraggableViewTest, TheWindowFollowsTheMouseAndTheDelegateHearsEachStep)
{
    Install(PenolithDraggableView::make(kit::RectMake(0, 270, 400, 30)));
    Press(kit::PointMake(50, 280));
    EXPECT_EQ(handle->initialLocation().y, 280.0);
    // The window moves with the mouse, so each location is near the press.
    Drag(kit::PointMake(60, 275));
    Drag(kit::PointMake(40, 285));
    EXPECT_TRUE(kit::RectEqual(window->Frame(), kit::RectMake(100, 100, 400, 300)));
    Release(kit::PointMake(40, 285));
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"move", "move", "update"}));
}

TEST_F(PenolithDraggableViewTest, TheTopEdgeStopsBelowTheMenuBarWhileOtherEdgesMayLeaveTheScreen)
{
    Install(PenolithDraggableView::make(kit::RectMake(0, 270, 400, 30)));
    Press(kit::PointMake(50, 280));
    Drag(kit::PointMake(50, 780)); // 500 up
    EXPECT_EQ(kit::RectMaxY(window->Frame()), 775.0);
    Drag(kit::PointMake(-350, 280)); // far left and back down by the limit's cut
    EXPECT_EQ(window->Frame().origin.x, -300.0);
    Press(kit::PointMake(50, 280));
    Drag(kit::PointMake(50, -1000));
    EXPECT_LT(window->Frame().origin.y, -500.0);
}

TEST_F(PenolithDraggableViewTest, AClickWithoutMotionSendsOneUpdateAndNoMove)
{
    Install(PenolithDraggableView::make(kit::RectMake(0, 270, 400, 30)));
    Press(kit::PointMake(50, 280));
    Release(kit::PointMake(50, 280));
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"update"}));
}

TEST_F(PenolithDraggableViewTest, ADelegateOfTheRequiredMessageOnlyIsStillUpdatedOncePerRelease)
{
    Install(PenolithDraggableView::make(kit::RectMake(0, 270, 400, 30)));
    UpdateOnlyDelegate updateOnly;
    handle->setDelegate(&updateOnly);
    Press(kit::PointMake(50, 280));
    Drag(kit::PointMake(70, 280));
    Drag(kit::PointMake(90, 280));
    Release(kit::PointMake(90, 280));
    EXPECT_EQ(updateOnly.updates, 1);
    EXPECT_EQ(window->Frame().origin.x, 160.0);
    handle->setDelegate(nullptr);
    Press(kit::PointMake(50, 280));
    Release(kit::PointMake(50, 280)); // no delegate: nothing to tell
    EXPECT_EQ(updateOnly.updates, 1);
}

TEST_F(PenolithDraggableViewTest, WithoutAScreenTheTopLimitIsTheZeroFrame)
{
    Install(PenolithDraggableView::make(kit::RectMake(0, 270, 400, 30)));
    window->SetScreen(nullptr);
    kit::Screen::SetScreens({});
    Press(kit::PointMake(50, 280));
    Drag(kit::PointMake(50, 290));
    EXPECT_EQ(kit::RectMaxY(window->Frame()), 0.0);
}

class PenolithColorbarDraggableViewTest : public PenolithDraggableViewTest {
protected:
    void SetUp() override
    {
        PenolithDraggableViewTest::SetUp();
        window->SetMinSize(kit::SizeMake(100, 200));
        window->SetMaxSize(kit::SizeMake(1000, 400));
        Install(PenolithColorbarDraggableView::make(kit::RectMake(0, 0, 400, 300)));
    }
};

TEST_F(PenolithColorbarDraggableViewTest, APressInTheBottomStripResizesKeepingTheTopEdge)
{
    Press(kit::PointMake(50, 20));
    Drag(kit::PointMake(50, -30)); // the bottom edge 50 down
    EXPECT_TRUE(kit::RectEqual(window->Frame(), kit::RectMake(100, 50, 400, 350)));
    Release(kit::PointMake(50, -30));
    EXPECT_EQ(delegate.notes, (std::vector<std::string>{"move", "update"}));
}

TEST_F(PenolithColorbarDraggableViewTest, AboveTheStripThePressMoves)
{
    Press(kit::PointMake(50, 20.5));
    Drag(kit::PointMake(50, -29.5));
    EXPECT_TRUE(kit::RectEqual(window->Frame(), kit::RectMake(100, 50, 400, 300)));
}

TEST_F(PenolithColorbarDraggableViewTest, TheHeightStaysWithinTheWindowsLimits)
{
    Press(kit::PointMake(50, 10));
    Drag(kit::PointMake(50, -290)); // 300 down: would be 600 high
    EXPECT_TRUE(kit::RectEqual(window->Frame(), kit::RectMake(100, 0, 400, 400)));
    Press(kit::PointMake(50, 10));
    Drag(kit::PointMake(50, 390)); // 380 up: would be 20 high
    EXPECT_TRUE(kit::RectEqual(window->Frame(), kit::RectMake(100, 200, 400, 200)));
}

TEST_F(PenolithColorbarDraggableViewTest, TheBottomStripShowsTheResizeCursor)
{
    EXPECT_EQ(window->CursorAtPoint(kit::PointMake(50, 10)), kit::Cursor::ResizeUpDown());
    EXPECT_EQ(window->CursorAtPoint(kit::PointMake(50, 25)), nullptr);
}

} // namespace
