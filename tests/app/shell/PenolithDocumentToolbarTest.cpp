// The document window's toolbar: its two items and their tools, the
// selection it shows for every tool however the tool was chosen, and a
// click on an item choosing its tool through the action path as the
// palette's button does.
#include "ViewControllerTestSupport.h"

#include "shell/PenolithDocumentToolbar.h"

#include <string>
#include <vector>

namespace {

class DocumentToolbarTest : public ViewControllerTest {
protected:
    // The window must exist first, because the toolbar is made for its controller and then
    // attached to it.
    void StartWithToolbar()
    {
        StartWindow();
        toolbar = PenolithDocumentToolbar_Make(controller.Get());
        ASSERT_TRUE(toolbar);
        window->SetToolbar(toolbar.Get());
    }
    // Chooses a tool the way a click in the palette does, by handing the tool's button to the
    // controller.
    void Select(const std::string& tool)
    {
        PenolithPaletteToolButton* button = Button(tool);
        ASSERT_TRUE(button) << tool;
        controller->selectToolFromPalette(button);
    }
    foundation::Ref<Toolbar> toolbar;
};

TEST_F(DocumentToolbarTest, ThePencilAndTheEraserItemsCarryTheirPictureAndAction)
{
    StartWithToolbar();
    ASSERT_EQ(toolbar->Items().size(), 2u);
    EXPECT_EQ(toolbar->penbrushItem(), toolbar->Items()[0].Get());
    EXPECT_EQ(toolbar->eraserItem(), toolbar->Items()[1].Get());
    EXPECT_EQ(toolbar->penbrushItem()->ItemIdentifier(), "penbrush");
    EXPECT_EQ(toolbar->penbrushItem()->path(), "images/pencil.off.flat.png");
    EXPECT_EQ(toolbar->eraserItem()->path(), "images/eraser.off.flat.png");
    EXPECT_EQ(toolbar->penbrushItem()->Label(), "Pencil");
    EXPECT_EQ(toolbar->eraserItem()->Label(), "Eraser");
    EXPECT_EQ(toolbar->SelectableItemIdentifiers(), (std::vector<std::string>{"penbrush", "eraser"}));
    for (const foundation::Ref<kit::ToolbarItem>& item : toolbar->Items()) {
        // Target and action are what a click on an item uses, so both items lead to the same
        // controller method, which must tell them apart by the item it receives.
        EXPECT_EQ(item->Target(), controller.Get());
        EXPECT_EQ(item->Action(), "selectToolFromToolbar:");
    }
    // The identifier is not the tool name: "penbrush" stands for a group of tools, and its item
    // chooses "pencil".
    EXPECT_EQ(PenolithDocumentToolbar_ToolOfItem(toolbar->penbrushItem()), "pencil");
    EXPECT_EQ(PenolithDocumentToolbar_ToolOfItem(toolbar->eraserItem()), "eraser");
    // An item of another toolbar, or a loose one, chooses nothing.
    foundation::Ref<ToolbarItem> loose = ToolbarItem::make("eraser");
    // The loose item has the identifier "eraser" and still gives an empty name, so the identifier
    // alone is not enough.
    EXPECT_EQ(PenolithDocumentToolbar_ToolOfItem(loose.Get()), "");
    EXPECT_EQ(PenolithDocumentToolbar_ToolOfItem(nullptr), "");
}

TEST_F(DocumentToolbarTest, TheSelectionFollowsEveryToolOfThePalette)
{
    StartWithToolbar();
    // selected is the expected item identifier. It is empty for tools that belong to neither item,
    // such as smudge, fill and cutter, and then the earlier selection must be cleared.
    struct Row {
        const char* tool;
        const char* selected;
    };
    const Row rows[] = {
        {"eraser", "eraser"},      {"pencil", "penbrush"}, {"smudge", ""},         {"technicalpen", "penbrush"},
        {"fill", ""},              {"inkpen", "penbrush"}, {"cutter", ""},         {"marker", "penbrush"},
        {"eraser", "eraser"},      {"crayon", "penbrush"}, {"pastel", "penbrush"}, {"airbrush", "penbrush"},
        {"watercolor", "penbrush"}, {"smudge", ""},        {"ink", "penbrush"},
    };
    for (const Row& row : rows) {
        kit::RunLoop_RunFor(0.5); // never an eraser double selection
        Select(row.tool);
        EXPECT_EQ(toolbar->SelectedItemIdentifier(), row.selected) << row.tool;
    }
}

TEST_F(DocumentToolbarTest, TheMenuAndTheErasersReturnMoveTheSelectionToo)
{
    StartWithToolbar();
    controller->selectToolFromMenu("eraser");
    EXPECT_EQ(toolbar->SelectedItemIdentifier(), "eraser");
    // The marker is chosen last before the eraser, which makes it the tool that the double
    // selection below returns to.
    controller->selectToolFromMenu("marker");
    EXPECT_EQ(toolbar->SelectedItemIdentifier(), "penbrush");
    // The eraser twice at once erases the layer and goes back to the
    // marker: the toolbar shows the pen/brush again.
    kit::RunLoop_RunFor(0.5);
    Select("eraser");
    // The short gap makes the second selection count as a repeat, whereas the 0.5 seconds used
    // elsewhere keeps two selections apart.
    kit::RunLoop_RunFor(0.1);
    Select("eraser");
    EXPECT_EQ(controller->currentSelectedToolName(), "marker");
    EXPECT_EQ(toolbar->SelectedItemIdentifier(), "penbrush");
}

TEST_F(DocumentToolbarTest, AClickOnAnItemChoosesItsToolAsThePaletteButtonDoes)
{
    StartWithToolbar();
    Select("marker");
    kit::RunLoop_RunFor(0.5);
    // One click has to bring four places into agreement: the controller's tool, the store's tool,
    // the palette buttons and the toolbar's own selection.
    toolbar->ClickItem(toolbar->eraserItem());
    EXPECT_EQ(controller->currentSelectedToolName(), "eraser");
    EXPECT_EQ(store->currentToolName(), "eraser");
    EXPECT_TRUE(Button("eraser")->isSelected());
    EXPECT_FALSE(Button("marker")->isSelected());
    EXPECT_EQ(toolbar->SelectedItemIdentifier(), "eraser");
    kit::RunLoop_RunFor(0.5);
    toolbar->ClickItem(toolbar->penbrushItem());
    // The item brings the pencil and not the marker used before the eraser, since it does not
    // remember which of its tools was last in use.
    EXPECT_EQ(controller->currentSelectedToolName(), "pencil");
    EXPECT_TRUE(Button("pencil")->isSelected());
    EXPECT_EQ(toolbar->SelectedItemIdentifier(), "penbrush");
}

} // namespace
