// The panels' own buttons: the press tracking of PenolithButton, the hover
// button's images and its one tracking area.
#include "PanelTestSupport.h"

#include "panels/tools/PenolithButton.h"
#include "panels/tools/PenolithHoverButton.h"
#include "panels/tools/PenolithPanelImages.h"

using foundation::Ref;

namespace {

// Notes whether it was highlighted each time it drew.
class DrawingButton : public PenolithButton {
public:
    // The constructor is private, so a test can only get a button that a Ref already holds.
    static Ref<DrawingButton> make(kit::Rect frame) { return Ref<DrawingButton>::Adopt(new DrawingButton(frame)); }
    // Paints nothing and records the highlight state instead, so draws reads as the button's
    // history: one entry for each drawing, oldest first.
    void DrawRect(kit::Rect) override { draws.push_back(isHighlighted()); }
    std::vector<bool> draws;

private:
    explicit DrawingButton(kit::Rect frame) : PenolithButton(frame) {}
};

class PenolithButtonTest : public PanelWindowTest {
protected:
    void SetUp() override
    {
        PanelWindowTest::SetUp();
        // Covers x 20 to 60 and y 20 to 50 of the content view; the points in the tests below are
        // chosen against these edges.
        button = DrawingButton::make(kit::RectMake(20, 20, 40, 30));
        window->ContentView()->AddSubview(button.Get());
        // Keeps the sender of each action, so a test can check both how often the action went out
        // and which control it named.
        button->SetAction([this](kit::Control* sender) { senders.push_back(sender); });
    }
    void TearDown() override
    {
        // Dropped before the base fixture is torn down, the reverse of the order in SetUp.
        button = nullptr;
        PanelWindowTest::TearDown();
    }
    Ref<DrawingButton> button;
    std::vector<kit::Control*> senders;
};

TEST_F(PenolithButtonTest, APressIsDrawnHighlightedAtOnceAndAReleaseInsideSendsTheAction)
{
    Press(kit::PointMake(30, 30));
    EXPECT_TRUE(button->isHighlighted());
    // The test asks for no drawing itself, so this single entry must come from the press, before
    // any release.
    ASSERT_EQ(button->draws, (std::vector<bool>{true}));
    Release(kit::PointMake(35, 35));
    EXPECT_FALSE(button->isHighlighted());
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], button.Get());
}

TEST_F(PenolithButtonTest, DraggingOutAndReleasingOutsideSendsNothing)
{
    Press(kit::PointMake(30, 30));
    // x = 100 lies well past the right edge at 60, while y stays within the button.
    Drag(kit::PointMake(100, 30));
    EXPECT_FALSE(button->isHighlighted());
    Release(kit::PointMake(100, 30));
    EXPECT_TRUE(senders.empty());
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(PenolithButtonTest, DraggingOutAndBackInHighlightsAgainAndTheReleaseSends)
{
    Press(kit::PointMake(30, 30));
    Drag(kit::PointMake(100, 30));
    Drag(kit::PointMake(59, 49)); // the far corner is still inside
    EXPECT_TRUE(button->isHighlighted());
    Release(kit::PointMake(59, 49));
    EXPECT_EQ(senders.size(), 1u);
    // One drawing for each change: press, drag out, drag back in, release. A redraw without a
    // change would add an entry and fail here.
    EXPECT_EQ(button->draws, (std::vector<bool>{true, false, true, false}));
}

TEST_F(PenolithButtonTest, TheMaximumEdgesAreOutside)
{
    Press(kit::PointMake(30, 30));
    // 20 + 40 = 60 is the first x outside, while 59 in the test above still counts as inside.
    Release(kit::PointMake(60, 30));
    EXPECT_TRUE(senders.empty());
}

class PenolithHoverButtonTest : public PanelWindowTest {
protected:
    void SetUp() override
    {
        PanelWindowTest::SetUp();
        normal = PenolithPanelImages_Named("pn20.eye.open");
        hover = PenolithPanelImages_Named("pn20.eye.closed");
        button = PenolithHoverButton::make(kit::RectMake(100, 100, 30, 30));
        button->SetImage(normal);
        button->setHoverImage(hover);
        // Called by hand because the button is built in code. The normal image is set before it,
        // and defaultImage() is expected to be that image afterwards.
        button->awakeFromNib();
        window->ContentView()->AddSubview(button.Get());
    }
    void TearDown() override
    {
        button = nullptr;
        PanelWindowTest::TearDown();
    }
    void Move(kit::Point p) { Send(kit::EventType::MouseMoved, p); }

    // The tests compare images by address, so these pointers must be the very ones handed to the
    // button.
    kit::Image* normal = nullptr;
    kit::Image* hover = nullptr;
    Ref<PenolithHoverButton> button;
};

TEST_F(PenolithHoverButtonTest, ThePointerOverTheButtonShowsTheHoverImage)
{
    EXPECT_EQ(button->defaultImage(), normal);
    Move(kit::PointMake(10, 10));
    EXPECT_EQ(button->GetImage(), normal);
    Move(kit::PointMake(110, 110));
    EXPECT_EQ(button->GetImage(), hover);
    // A second move inside must change nothing; the hover image must not be taken for the default
    // one.
    Move(kit::PointMake(120, 120));
    EXPECT_EQ(button->GetImage(), hover);
    Move(kit::PointMake(140, 110));
    EXPECT_EQ(button->GetImage(), normal);
}

TEST_F(PenolithHoverButtonTest, ExactlyOneTrackingAreaOverTheBoundsSurvivesResizes)
{
    ASSERT_EQ(button->TrackingAreas().size(), 1u);
    EXPECT_EQ(button->TrackingAreas()[0]->Options(), 0x81u);
    // Two resizes, so that an area added each time without removing the old one would show up in
    // the count.
    button->SetFrameSize(kit::SizeMake(60, 30));
    button->SetFrameSize(kit::SizeMake(80, 30));
    ASSERT_EQ(button->TrackingAreas().size(), 1u);
    EXPECT_TRUE(kit::RectEqual(button->TrackingAreas()[0]->GetRect(), kit::RectMake(0, 0, 80, 30)));
    // 170 - 100 = 70 in the button's own coordinates: beyond the first width of 30, within the new
    // one of 80.
    Move(kit::PointMake(170, 110)); // inside only since the resize
    EXPECT_EQ(button->GetImage(), hover);
}

TEST_F(PenolithHoverButtonTest, LeavingTheWindowLeavesTheButton)
{
    Move(kit::PointMake(110, 110));
    ASSERT_EQ(button->GetImage(), hover);
    // No move to a point outside the button comes first, so the exit event alone has to bring the
    // normal image back.
    Send(kit::EventType::MouseExited, kit::PointMake(-5, 110));
    EXPECT_EQ(button->GetImage(), normal);
}

} // namespace
