// Reordering layers by dragging their rows in the layer panel: the lift
// after a long press, the rows sliding aside, the auto-scroll and the one
// engine move at the drop (virtual time, events through the application).
#include "LayerPanelTestSupport.h"

#include <algorithm>

using foundation::Ref;

namespace {

class LayerPanelDragTest : public LayerPanelTest {
protected:
    // Window coordinates of the middle of row `index`, as laid out now.
    kit::Point RowPoint(uint64_t index)
    {
        kit::View* row = panel->thumbnails()[index].Get();
        return row->ConvertPointToView(kit::PointMake(row->Bounds().size.width / 2, row->Bounds().size.height / 2),
                                       nullptr);
    }
    void Send(kit::EventType type, kit::Point pointInPanelWindow)
    {
        kit::Application_SendEvent(PanelTest_Event(type, pointInPanelWindow, panelWindow.Get()).Get());
    }
    // Presses row `index` long enough for the lift and its animation.
    void LongPress(uint64_t index)
    {
        start = RowPoint(index);
        Send(kit::EventType::LeftMouseDown, start);
        kit::RunLoop_RunFor(0.3);
    }
    void DragTo(kit::Point point)
    {
        Send(kit::EventType::LeftMouseDragged, point);
        kit::RunLoop_RunFor(0.05);
    }
    void Release(kit::Point point)
    {
        Send(kit::EventType::LeftMouseUp, point);
        kit::RunLoop_RunFor(0.5);
    }

    std::vector<PenolithLayerPanelThumbnailView*> Rows()
    {
        std::vector<PenolithLayerPanelThumbnailView*> rows;
        for (const auto& row : panel->thumbnails())
            rows.push_back(row.Get());
        return rows;
    }

    kit::Point start;
};

TEST_F(LayerPanelDragTest, DraggingLayerThreeOverSlotOneShiftsTheOthersAndMovesOnceAtTheDrop)
{
    Show(5, 4);
    std::vector<PenolithLayerPanelThumbnailView*> before = Rows();
    kit::Point slotOne = RowPoint(1);
    LongPress(3);
    ASSERT_TRUE(panel->isDragging());
    ASSERT_NE(panel->selectionWindow(), nullptr);
    EXPECT_NE(panel->selectionTimer(), nullptr);
    EXPECT_EQ(wrapper->currentLayerIndex(), 3u); // the press selected it
    // A likeness rises in the selection window; the row itself waits,
    // hidden, in the panel, whose window keeps the press.
    EXPECT_EQ(before[3]->GetWindow(), panelWindow.Get());
    EXPECT_TRUE(before[3]->IsHidden());
    EXPECT_EQ(before[3]->hideButton()->AlphaValue(), 0.0);
    DragTo(kit::PointMake(slotOne.x, RowPoint(2).y));
    DragTo(slotOne);
    EXPECT_EQ(Rows(), (std::vector<PenolithLayerPanelThumbnailView*>{before[0], before[3], before[1], before[2], before[4]}));
    EXPECT_EQ(before[1]->Frame().origin.y, 2 * 97.0);
    EXPECT_EQ(before[2]->Frame().origin.y, 3 * 97.0);
    EXPECT_TRUE(Calls("PEMove").empty());
    Release(slotOne);
    EXPECT_EQ(Calls("PEMove"), std::vector<std::string>{"PEMove(3, 1)"});
    EXPECT_EQ(wrapper->currentLayerIndex(), 1u);
    EXPECT_FALSE(panel->isDragging());
    EXPECT_EQ(panel->selectionWindow(), nullptr);
    EXPECT_EQ(panel->selectionTimer(), nullptr);
    EXPECT_EQ(before[3]->Superview(), panel->scrollView()->contentView());
    EXPECT_FALSE(before[3]->IsHidden());
    ExpectRect(before[3]->Frame(), kit::RectMake(0, 97, 128, 96));
    EXPECT_EQ(panel->selectedView()->Superview(), panel->scrollView()->contentView());
    ExpectRect(panel->selectedView()->Frame(), kit::RectMake(0, 97, 5, 96));
    EXPECT_EQ(before[3]->hideButton()->AlphaValue(), 1.0);
    EXPECT_EQ(before[3]->blendModeButton()->AlphaValue(), 1.0);
}

TEST_F(LayerPanelDragTest, PressingThePapersRowSelectsItAndStartsNoDrag)
{
    Show(3, 2);
    LongPress(0);
    EXPECT_FALSE(panel->isDragging());
    EXPECT_EQ(panel->selectionWindow(), nullptr);
    EXPECT_EQ(wrapper->currentLayerIndex(), 0u);
    Release(start);
    EXPECT_TRUE(Calls("PEMove").empty());
}

TEST_F(LayerPanelDragTest, DroppingARowOnItsOwnSlotSendsNoMoveButLeavesItCurrent)
{
    Show(4, 1);
    LongPress(2);
    DragTo(kit::PointMake(start.x + 3, start.y + 20));
    // Over the paper's slot, or outside the list: nothing changes.
    DragTo(RowPoint(0));
    DragTo(kit::PointMake(start.x + 500, start.y));
    EXPECT_TRUE(panel->thumbnails()[2]->IsHidden());
    Release(start);
    EXPECT_FALSE(panel->thumbnails()[2]->IsHidden());
    EXPECT_TRUE(Calls("PEMove").empty());
    EXPECT_EQ(wrapper->currentLayerIndex(), 2u);
    ExpectRect(panel->thumbnails()[2]->Frame(), kit::RectMake(0, 2 * 97.0, 128, 96));
}

TEST_F(LayerPanelDragTest, AReleaseBeforeTheLiftEndsStillDropsAndAPressDuringTheDropIsIgnored)
{
    Show(4, 1);
    start = RowPoint(3);
    Send(kit::EventType::LeftMouseDown, start);
    // The press reaches the row after 1/12 s, the long press 1/60 s later;
    // the lift's animation has not ended.
    kit::RunLoop_RunFor(0.11);
    ASSERT_TRUE(panel->isDragging());
    EXPECT_EQ(panel->selectionTimer(), nullptr);
    Send(kit::EventType::LeftMouseUp, start);
    kit::RunLoop_RunFor(0.1);
    EXPECT_FALSE(panel->isDragging());
    ASSERT_NE(panel->selectionWindow(), nullptr); // the drop flies
    panel->selectionDidStart(panel->thumbnails()[2]->thumbnailButton());
    EXPECT_FALSE(panel->isDragging());
    kit::RunLoop_RunFor(0.5);
    EXPECT_EQ(panel->selectionWindow(), nullptr);
    EXPECT_EQ(panel->selectionTimer(), nullptr);
    EXPECT_TRUE(Calls("PEMove").empty());
}

TEST_F(LayerPanelDragTest, AboveTheListItScrollsToTheTopRowsAndNoFurtherAndBelowItBackToZero)
{
    kit::Screen::SetScreens({kit::Screen::Make(7, kit::RectMake(0, 0, 1280, 600), kit::RectMake(0, 0, 1280, 580), 1.0)});
    Show(8, 1);
    panel->scrollView()->setContentOffset(kit::PointMake(0, 0));
    double range = panel->scrollView()->Bounds().size.height - panel->scrollView()->contentSize().height;
    ASSERT_LT(range, -100.0);
    LongPress(1);
    ASSERT_TRUE(panel->isDragging());
    kit::Rect list = panel->scrollView()->Frame();
    Send(kit::EventType::LeftMouseDragged, kit::PointMake(start.x, list.origin.y + list.size.height + 10));
    kit::RunLoop_RunFor(0.25);
    double offset = panel->scrollView()->contentOffset().y;
    EXPECT_NEAR(offset, -200.0 * 0.25, 200.0 / 60 * 1.5); // 200 points per second
    EXPECT_NEAR(panel->selectionScrollOffset(), -offset, 1e-9);
    kit::RunLoop_RunFor(3.0);
    EXPECT_GE(panel->scrollView()->contentOffset().y, range);
    EXPECT_LT(panel->scrollView()->contentOffset().y, range + 200.0 / 60);
    Send(kit::EventType::LeftMouseDragged, kit::PointMake(start.x, list.origin.y - 10));
    kit::RunLoop_RunFor(4.0);
    EXPECT_LE(panel->scrollView()->contentOffset().y, 0.0);
    EXPECT_GT(panel->scrollView()->contentOffset().y, -200.0 / 60);
    Release(kit::PointMake(start.x, list.origin.y - 10));
    EXPECT_FALSE(panel->isDragging());
}

TEST_F(LayerPanelDragTest, ADropWhoseLayersWentMeanwhileMovesNothing)
{
    Show(5, 4);
    kit::Point slotOne = RowPoint(1);
    LongPress(3);
    DragTo(slotOne);
    // Layers 3 and 4 went while the row was dragged (rows out of step).
    wrapper->configureNumberOfLayers(3);
    Release(slotOne);
    EXPECT_TRUE(Calls("PEMove").empty());
    EXPECT_TRUE(Logged("selectionDidFinish:] : layer index out of bounds : 3 - 3 layers"));
    EXPECT_EQ(panel->selectionWindow(), nullptr);
}

} // namespace
