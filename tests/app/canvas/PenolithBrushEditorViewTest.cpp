// The brush editor's drag pad: when a drag chooses its axis, what it sends
// along it, how a step against the axis releases it, and the release.
#include "canvas/PenolithBrushEditorView.h"
#include "canvas/PenolithBrushEditorViewDelegate.h"

#include "kit/Event.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

// Keeps the pad's messages as text in the order they arrive, so a test can compare deltas and edit
// breaks as one list.
class RecordingBrushEditorDelegate : public PenolithBrushEditorViewDelegate {
public:
    void brushEditorHorizontalDelta(double delta) override { Note("horizontal", delta); }
    void brushEditorVerticalDelta(double delta) override { Note("vertical", delta); }
    void brushEditorEditBreak() override { lines.push_back("break"); }

    // Leaves the list empty, so each call returns only what arrived since the one before.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

private:
    void Note(const char* what, double delta)
    {
        char text[64];
        // Four significant digits hide rounding noise, so a delta a hair off 0.6 still reads
        // "0.6".
        std::snprintf(text, sizeof text, "%s %.4g", what, delta);
        lines.push_back(text);
    }
    std::vector<std::string> lines;
};

class BrushEditorViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pad = foundation::MakeRef<PenolithBrushEditorView>(kit::RectMake(0, 0, 200, PadHeight));
        pad->setDelegate(&delegate);
    }

    Ref<kit::Event> At(kit::EventType type, double x, double y)
    {
        kit::EventFields fields;
        fields.type = type;
        fields.locationInWindow = kit::PointMake(x, y);
        return kit::Event::Make(fields, nullptr);
    }
    // The handlers are called directly, without a window's dispatch. The temporary event lives
    // until the call returns.
    void Down(double x, double y) { pad->MouseDown(At(kit::EventType::LeftMouseDown, x, y).Get()); }
    void Drag(double x, double y) { pad->MouseDragged(At(kit::EventType::LeftMouseDragged, x, y).Get()); }
    void Up(double x, double y) { pad->MouseUp(At(kit::EventType::LeftMouseUp, x, y).Get()); }

    // At this height 50 points of travel make a delta of 1, so 30 points give 0.6.
    static constexpr double PadHeight = 100;
    RecordingBrushEditorDelegate delegate;
    Ref<PenolithBrushEditorView> pad;
};

TEST_F(BrushEditorViewTest, ADragOfEightPointsSendsNothing)
{
    // Both points stay within 10 points of the press, so no axis is chosen and not even a zero
    // delta is sent.
    Down(100, 50);
    Drag(104, 53);
    Drag(106, 55); // 8.5 points from the press
    EXPECT_EQ(delegate.Take(), std::vector<std::string>{});
    EXPECT_EQ(pad->currentDragDirection(), PenolithBrushEditorDragUndecided);
}

TEST_F(BrushEditorViewTest, TheAxisIsChosenAfterTenPointsAndTheTravelBeforeItDoesNotCount)
{
    Down(100, 50);
    // The press is about 11.2 points away, so the axis is chosen here with a delta of 0, and
    // travel counts from x = 111. Then 141 gives 30 / 50 = 0.6 and 131 gives 20 / 50 = 0.4.
    Drag(111, 52); // 11 right, 2 up
    EXPECT_EQ(pad->currentDragDirection(), PenolithBrushEditorDragHorizontal);
    Drag(141, 52); // 30 further right
    Drag(131, 53); // back 10: the delta restates the whole change
    EXPECT_EQ(delegate.Take(), (std::vector<std::string>{"horizontal 0", "horizontal 0.6", "horizontal 0.4"}));
}

TEST_F(BrushEditorViewTest, AVerticalDragSendsUpwardsAsPositiveAndTiesGoVertical)
{
    Down(100, 50);
    // 8 right and 8 up is about 11.3 points. Travel then counts from y = 58, so 83 gives 0.5 and
    // 33 gives -0.5.
    Drag(108, 58); // a tie at more than 10 points
    EXPECT_EQ(pad->currentDragDirection(), PenolithBrushEditorDragVertical);
    Drag(108, 83);  // 25 up
    Drag(109, 33);  // 25 below the decision point
    EXPECT_EQ(delegate.Take(), (std::vector<std::string>{"vertical 0", "vertical 0.5", "vertical -0.5"}));
}

TEST_F(BrushEditorViewTest, AStepAgainstTheAxisReleasesItAndTheDeltaResumesFromItsLastValue)
{
    Down(0, 0);
    Drag(11, 2);
    Drag(41, 2); // horizontal 0.6
    delegate.Take();
    // The step from (41, 2) is 1 right and 8 up. Nothing is sent for it, and (41, 2) becomes the
    // point from which the next axis is judged.
    Drag(42, 10); // more up than sideways: released
    EXPECT_EQ(pad->currentDragDirection(), PenolithBrushEditorDragUndecided);
    Drag(46, 8); // within 10 points of (41, 2): still undecided
    EXPECT_EQ(delegate.Take(), std::vector<std::string>{});
    // Choosing the axis again sends the kept 0.6, and the next 10 points add 0.2.
    Drag(55, 12); // 14 right, 10 up of (41, 2): horizontal again
    Drag(65, 12);
    EXPECT_EQ(delegate.Take(), (std::vector<std::string>{"horizontal 0.6", "horizontal 0.8"}));
    // The vertical axis, chosen next, starts from its own (zero) delta.
    Drag(66, 30);
    // The step to (66, 30) released the axis, so the distance counts from (65, 12): 33 up chooses
    // vertical and sends 0. The 30 points after that give 0.6.
    Drag(66, 45);
    Drag(66, 75);
    EXPECT_EQ(delegate.Take(), (std::vector<std::string>{"vertical 0", "vertical 0.6"}));
}

TEST_F(BrushEditorViewTest, EveryReleaseSendsTheEditBreakAndANewPressStartsAfresh)
{
    // A click without a drag sends the break alone, with no delta before it.
    Down(10, 10);
    Up(10, 10);
    EXPECT_EQ(delegate.Take(), std::vector<std::string>{"break"});
    Down(10, 10);
    Drag(30, 10);
    Drag(50, 10);
    Up(50, 10);
    Down(50, 10);
    // The 0.4 reached in the previous drag is not carried over: after a new press the first delta
    // is 0 again.
    Drag(70, 11);
    EXPECT_EQ(delegate.Take(), (std::vector<std::string>{"horizontal 0", "horizontal 0.4", "break", "horizontal 0"}));
}

TEST_F(BrushEditorViewTest, APadWithoutHeightSendsZeroDeltas)
{
    // The axis is still chosen and deltas are still sent, but 20 points of travel give 0 where a
    // height of 100 would give 0.4.
    pad->SetFrame(kit::RectMake(0, 0, 200, 0));
    Down(0, 0);
    Drag(20, 0);
    Drag(40, 0);
    EXPECT_EQ(delegate.Take(), (std::vector<std::string>{"horizontal 0", "horizontal 0"}));
    EXPECT_DOUBLE_EQ(pad->convert(50), 0.0);
}

} // namespace
