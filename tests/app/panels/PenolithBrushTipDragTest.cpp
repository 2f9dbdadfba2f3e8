// The brush picker's tip views in drags: the row's separator at the drop
// position (one slot per 50 points, halves rounded away from zero), the
// row's refusal of drags without a tip path or index, the factory path
// before the development one, a tip button as drag source (what it puts on
// the pasteboard, its picture, the hidden pointer) and as drop target of
// the one path type it takes, and its press and release.
#include "panels/tools/PenolithBrushPickerStackView.h"
#include "panels/tools/PenolithPaletteBrushTipButton.h"

#include "PanelTestSupport.h"

#include "kit/DraggingInfo.h"
#include "kit/DraggingSession.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

// Stands in for the row's drag delegate and writes each call as one line of text, so a test can
// compare path, type and index in a single string. Both calls share the notes vector, which keeps
// them in the order they came; that is why the drop test looks at the last note, after the one
// from the update.
class RecordingStackDelegate final : public PenolithBrushPickerStackViewDragDropDelegate {
public:
    void brushTipDidDropWithPath(const std::string& path, const std::string& type, long index) override
    {
        notes.push_back("drop " + path + " " + type + " " + std::to_string(index));
    }
    int draggingUpdatedInStackView(PenolithBrushPickerStackView*, const std::string& path, const std::string& type,
                                   long index) override
    {
        notes.push_back("update " + path + " " + type + " " + std::to_string(index));
        return answer;
    }
    std::vector<std::string> notes;
    // The row must hand this answer back as its own result; it is the 16 in the table of refused
    // and offered drags.
    int answer = kit::DragOperationMaskMove;
};

// Notes the button's size before the path, which shows that the delegate was given the button that
// took the drop and not just the path.
class RecordingButtonDelegate final : public PenolithPaletteBrushTipButtonDragDropDelegate {
public:
    void brushTipDidDropInButton(PenolithPaletteBrushTipButton* button, const std::string& path) override
    {
        notes.push_back(std::to_string(button->brushTipSize()) + " " + path);
    }
    std::vector<std::string> notes;
};

// Builds a drag whose single pasteboard item carries the given strings. The values are a vector,
// not a map, so they go in as listed and a test can put the development path ahead of the factory
// one. The point counts only where the separator's slot matters; elsewhere the window's origin
// does.
Ref<kit::DraggingInfo> TipDrag(std::vector<std::pair<std::string, std::string>> values, kit::Point inWindow = {})
{
    Ref<kit::PasteboardItem> item = kit::PasteboardItem::Make();
    for (const auto& [type, value] : values)
        item->SetStringForType(value, type);
    return kit::DraggingInfo::MakeWithPasteboard(item.Get(), inWindow);
}

// Holds a row of four tips in a window. Each tip is 50 points wide and 1 point from the next,
// which is where the slot and separator numbers in the tests come from.
class BrushTipDragTest : public PanelWindowTest {
protected:
    void SetUp() override
    {
        PanelWindowTest::SetUp();
        stack = PenolithBrushPickerStackView::make(kit::RectMake(0, 0, 250, 50));
        ASSERT_TRUE(stack);
        std::vector<Ref<kit::View>> views;
        // Sizes run from 1 to 4 while the views count from 0, so the view at index 2 is the tip of
        // size 3.
        for (long size = 1; size <= 4; ++size) {
            Ref<PenolithPaletteBrushTipButton> button = PenolithPaletteBrushTipButton::make();
            button->setBrushTipSize(size);
            views.push_back(button);
        }
        stack->SetViews(views);
        stack->setDropDelegate(&delegate);
        window->ContentView()->AddSubview(stack.Get());
    }
    // Members die in reverse order, the delegate before the row, so the row's reference is dropped
    // here while its delegate still exists. A test may leave a drag session open or the pointer
    // hidden, and both outlive the fixture; they are reset so the next test starts with a visible
    // pointer.
    void TearDown() override
    {
        stack = nullptr;
        kit::DraggingSession_EndLast(0);
        kit::Cursor_SetHidden(false);
        PanelWindowTest::TearDown();
    }

    // Gives -1 while the separator is not among the arranged views, which is how the tests tell
    // that it is gone.
    long SeparatorPosition() const { return stack->IndexOfArrangedSubview(stack->separatorView()); }

    Ref<PenolithBrushPickerStackView> stack;
    RecordingStackDelegate delegate;
};

// The two numbers differ on purpose: the separator is shown only between two tips, while its index
// follows the pointer even outside the row.
struct SeparatorCase {
    double x;
    long position;       // among the arranged views; -1 for none
    long separatorIndex; // the drop position + 1
};

TEST_F(BrushTipDragTest, TheSeparatorStandsAtTheNearestSlotBetweenTwoTips)
{
    // With x = 74, 74 / 50 = 1.48 rounds to slot 1 and index 2; x = 75 gives 1.5, so slot 2 and
    // index 3. Slots 0 and 4 lie at the ends of four tips and show no separator: 175 / 50 = 3.5
    // rounds to 4, index 5. For -40, -0.8 rounds to -1, index 0. The index is not clamped, so 400
    // gives 8 + 1 = 9.
    const SeparatorCase cases[] = {
        {74, 1, 2}, {75, 2, 3}, {126, 3, 4}, {10, -1, 1}, {24.9, -1, 1}, {175, -1, 5}, {400, -1, 9}, {-40, -1, 0},
    };
    // Taken before the first move, as the list that must come back once the separator is removed.
    auto tips = stack->ArrangedSubviews();
    // The cases share one row and their order matters: the separator first moves from slot 1 to 2
    // to 3, then must vanish at x = 10. The count of 5 views in the first three shows that it is
    // moved and not added again.
    for (const SeparatorCase& c : cases) {
        SCOPED_TRACE(c.x);
        stack->moveSeparatorTo(kit::PointMake(c.x, 25));
        EXPECT_EQ(SeparatorPosition(), c.position);
        EXPECT_EQ(stack->separatorIndex(), c.separatorIndex);
        if (c.position > 0) {
            kit::View* separator = stack->separatorView();
            EXPECT_EQ(stack->ArrangedSubviews().size(), 5u);
            EXPECT_DOUBLE_EQ(separator->Frame().size.height, 40);
            EXPECT_DOUBLE_EQ(separator->Frame().size.width, 1);
            // The separator is 1 point wide and has no spacing on either side, so it fills exactly
            // the gap the tips had before and no tip shifts. At slot 2 the tips end at 50 and 101,
            // and the separator starts at 2 * 51 - 1 = 101.
            EXPECT_DOUBLE_EQ(stack->CustomSpacingAfterView(separator), 0);
            EXPECT_DOUBLE_EQ(stack->CustomSpacingAfterView(stack->ArrangedSubviews()[c.position - 1].Get()), 0);
            // Flush between the two tips.
            EXPECT_DOUBLE_EQ(separator->Frame().origin.x, c.position * 51.0 - 1.0);
        } else {
            // The tip before the separator had its spacing set to 0, so removal has to put the 1
            // point back as well as take the view out.
            EXPECT_EQ(stack->ArrangedSubviews(), tips);
            for (const Ref<kit::View>& tip : tips)
                EXPECT_DOUBLE_EQ(stack->CustomSpacingAfterView(tip.Get()), 1);
        }
    }
}

TEST_F(BrushTipDragTest, TheRowAsksItsDelegateOnlyForATipPathWithAnIndex)
{
    const std::string factory = PenolithBrushTipFactoryPathType;
    const std::string develop = PenolithBrushTipDevelopPathType;
    const std::string index = PenolithBrushTipIndexType;
    struct Case {
        std::vector<std::pair<std::string, std::string>> values;
        int operation;
        const char* note; // the delegate's note; empty: not asked
    };
    // An index that reads as 0 counts as missing, so "0" and "two" are both refused, while -1
    // passes. The note holds the number as parsed, not the text: " 2" arrives as 2 and "3x" as 3.
    // In the row with both paths the factory one wins although the development one was put in
    // first.
    const Case cases[] = {
        {{{"public.utf8-plain-text", "xmls/ink.01.xml"}, {index, "2"}}, 0, ""},
        {{{factory, "xmls/ink.01.xml"}}, 0, ""},
        {{{factory, "xmls/ink.01.xml"}, {index, "0"}}, 0, ""},
        {{{factory, "xmls/ink.01.xml"}, {index, "two"}}, 0, ""},
        {{{factory, "xmls/ink.01.xml"}, {index, " 2"}}, 16, "update xmls/ink.01.xml com.penolith.brushtip.factory.path 2"},
        {{{develop, "d.xml"}, {factory, "f.xml"}, {index, "3x"}}, 16,
         "update f.xml com.penolith.brushtip.factory.path 3"},
        {{{develop, "d.xml"}, {index, "-1"}}, 16, "update d.xml com.penolith.brushtip.develop.path -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        delegate.notes.clear();
        EXPECT_EQ(stack->DraggingUpdated(TipDrag(c.values).Get()), c.operation);
        if (*c.note)
            EXPECT_EQ(delegate.notes, (std::vector<std::string>{c.note}));
        else
            EXPECT_TRUE(delegate.notes.empty());
    }
    // Without a delegate nothing is offered.
    stack->setDropDelegate(nullptr);
    // Path and index are both valid here, so the 0 can come only from the missing delegate.
    EXPECT_EQ(stack->DraggingUpdated(TipDrag({{factory, "f.xml"}, {index, "1"}}).Get()), 0);
}

// Follows one drag through the row in the order a drag session calls it: entered, updated,
// prepare, perform, ended. A second pass leaves the row instead of dropping.
TEST_F(BrushTipDragTest, TheRowTakesADropOfATipPathAndForgetsItsSeparatorAtTheEnd)
{
    // The window's point (100 + 5, y) is the row's x of 105: slot 2.
    stack->SetFrameOrigin(kit::PointMake(0, 0));
    Ref<kit::DraggingInfo> info = TipDrag({{PenolithBrushTipDevelopPathType, "xmls/dev.03.xml"}, {PenolithBrushTipIndexType, "3"}},
                                       kit::PointMake(105, 20));
    EXPECT_EQ(stack->DraggingEntered(info.Get()), kit::DragOperationMaskCopy);
    EXPECT_TRUE(stack->receivingDrag());
    // Entering alone only marks the row as receiving; it is the update that places the separator,
    // at 105 / 50 = 2.1, so slot 2.
    stack->DraggingUpdated(info.Get());
    EXPECT_EQ(SeparatorPosition(), 2);
    EXPECT_TRUE(stack->PrepareForDragOperation(info.Get()));
    EXPECT_TRUE(stack->PerformDragOperation(info.Get()));
    EXPECT_EQ(delegate.notes.back(), "drop xmls/dev.03.xml com.penolith.brushtip.develop.path 3");
    stack->DraggingEnded(info.Get());
    EXPECT_EQ(SeparatorPosition(), -1);
    // The view is gone but its index stays at 2 + 1 = 3, so the drop position can still be read
    // after the drag has ended.
    EXPECT_EQ(stack->separatorIndex(), 3);
    EXPECT_FALSE(stack->receivingDrag());
    EXPECT_FALSE(kit::Cursor_IsHidden());

    // No path type: the drop fails.
    EXPECT_FALSE(stack->PerformDragOperation(TipDrag({{PenolithBrushTipIndexType, "1"}}).Get()));

    // Leaving hides the pointer again (the dragged picture stands for it).
    stack->DraggingEntered(info.Get());
    stack->DraggingUpdated(info.Get());
    stack->DraggingExited(info.Get());
    EXPECT_EQ(SeparatorPosition(), -1);
    EXPECT_TRUE(kit::Cursor_IsHidden());
    EXPECT_FALSE(stack->receivingDrag());
}

TEST_F(BrushTipDragTest, ATipButtonDragsItsPathAndIndexWithItsPicture)
{
    auto* button = foundation::As<PenolithPaletteBrushTipButton>(stack->ArrangedSubviews()[2].Get());
    button->setBrushTipIndex(3);
    button->setBrushTipFilePath("xmls/ink.03.xml");
    button->setFilePathType(PenolithBrushTipFactoryPathType);
    // Stands for the press that comes before a drag; starting the session must clear it, or the
    // button would go on looking pressed.
    button->setHighlighted(true);
    ASSERT_TRUE(button->beginDraggingSession(nullptr));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_TRUE(kit::Cursor_IsHidden());
    const kit::DraggingSessionRecord* session = kit::DraggingSession_Last();
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->items.size(), 1u);
    const kit::DraggingItem& item = session->items[0];
    // The comparison includes the order: the path type first, then the index type. These are the
    // two values the row needs before it asks its delegate.
    EXPECT_EQ(item.item->Types(), (std::vector<std::string>{PenolithBrushTipFactoryPathType, PenolithBrushTipIndexType}));
    std::string text;
    ASSERT_TRUE(item.item->StringForType(PenolithBrushTipFactoryPathType, &text));
    EXPECT_EQ(text, "xmls/ink.03.xml");
    ASSERT_TRUE(item.item->StringForType(PenolithBrushTipIndexType, &text));
    EXPECT_EQ(text, "3");
    EXPECT_DOUBLE_EQ(item.draggingFrame.size.width, 50);
    EXPECT_DOUBLE_EQ(item.draggingFrame.size.height, 50);
    ASSERT_TRUE(item.contents);
    EXPECT_DOUBLE_EQ(item.contents->GetSize().width, 50);
    EXPECT_EQ(button->SourceOperationMaskForContext(kit::DraggingContext::OutsideApplication), kit::DragOperationMaskCopy);
    // Ending the session is what brings the pointer back, whatever hid it at the start.
    kit::DraggingSession_EndLast(kit::DragOperationMaskCopy);
    EXPECT_FALSE(kit::Cursor_IsHidden());

    // Without a path only the index goes.
    button->setBrushTipFilePath(std::nullopt);
    // The session still starts, but such a drag has no path type, and the row fails a drop like
    // that. It is left open for TearDown to end.
    ASSERT_TRUE(button->beginDraggingSession(nullptr));
    EXPECT_EQ(kit::DraggingSession_Last()->items[0].item->Types(), (std::vector<std::string>{PenolithBrushTipIndexType}));
}

TEST_F(BrushTipDragTest, ATipButtonTakesOnlyItsAcceptedPathType)
{
    Ref<PenolithPaletteBrushTipButton> button = PenolithPaletteBrushTipButton::make();
    button->setBrushTipSize(2);
    RecordingButtonDelegate buttonDelegate;
    button->setDropDelegate(&buttonDelegate);
    // A new button accepts nothing; setting the accepted type also registers it with the view, so
    // no separate registration call is needed.
    EXPECT_TRUE(button->acceptableDraggedTypes().empty());
    button->setAcceptedFilePathType(std::string(PenolithBrushTipDevelopPathType));
    EXPECT_EQ(button->acceptableDraggedTypes(), (std::vector<std::string>{PenolithBrushTipDevelopPathType}));
    EXPECT_EQ(button->RegisteredDraggedTypeNames(), button->acceptableDraggedTypes());

    Ref<kit::DraggingInfo> other = TipDrag({{PenolithBrushTipDevelopPathType, "xmls/dev.01.xml"}});
    EXPECT_EQ(button->DraggingEntered(other.Get()), kit::DragOperationMaskCopy);
    EXPECT_TRUE(button->receivingDrag());
    // The border is the button's sign that it would take the drop. It is off before and after, so
    // leaving must remove it.
    EXPECT_TRUE(button->IsBordered());
    button->DraggingExited(other.Get());
    EXPECT_FALSE(button->receivingDrag());
    EXPECT_FALSE(button->IsBordered());

    // A path of the other type still answers true, unlike the row, which answers false without a
    // path; only the delegate's silence shows that nothing was taken.
    EXPECT_TRUE(button->PerformDragOperation(TipDrag({{PenolithBrushTipFactoryPathType, "xmls/ink.01.xml"}}).Get()));
    EXPECT_TRUE(buttonDelegate.notes.empty());
    EXPECT_TRUE(button->PerformDragOperation(other.Get()));
    EXPECT_EQ(buttonDelegate.notes, (std::vector<std::string>{"2 xmls/dev.01.xml"}));
    // A drop without a delegate also succeeds and is simply dropped; the count of 1 is the note
    // from before.
    button->setDropDelegate(nullptr);
    EXPECT_TRUE(button->PerformDragOperation(other.Get()));
    EXPECT_EQ(buttonDelegate.notes.size(), 1u);
}

TEST_F(BrushTipDragTest, APressHighlightsAndTheReleaseClicksWhereverItIs)
{
    Ref<PenolithPaletteBrushTipButton> button = PenolithPaletteBrushTipButton::make(kit::RectMake(10, 10, 50, 50));
    // Added after the row and so in front of it: the press at (30, 30) lies inside both frames and
    // must reach the button.
    window->ContentView()->AddSubview(button.Get());
    int clicks = 0;
    button->SetAction([&clicks](kit::Button*) { ++clicks; });
    EXPECT_EQ(button->Type(), kit::ButtonType::Toggle);
    EXPECT_FALSE(button->IsBordered());
    // A value left from an earlier drag; the press has to set it back to 0 so that a new drag is
    // measured from its own start.
    button->setDeltaX(7);
    Press(kit::PointMake(30, 30));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_DOUBLE_EQ(button->deltaX(), 0);
    Drag(kit::PointMake(300, 200));
    // The point lies far outside the button's frame, which ends at 60, and the click still counts.
    // One click turns the toggle on.
    Release(kit::PointMake(300, 200));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), kit::ControlState::On);
}

// Leading spaces and a sign are accepted, reading stops at the first character that is no digit,
// and numbers too large are held at the limits of long. Text without a number gives 0, which the
// row takes as no index.
TEST(BrushPickerStackViewIntegerValue, ReadsTheLeadingNumberAsThePlatformDoes)
{
    const std::pair<const char*, long> cases[] = {
        {"12", 12}, {"  7", 7}, {"+3", 3}, {"-4", -4}, {"5abc", 5}, {"abc", 0}, {"", 0},
        {"99999999999999999999999", LONG_MAX}, {"-99999999999999999999999", LONG_MIN},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(PenolithBrushPickerStackView_IntegerValue(text), value) << text;
}

} // namespace
