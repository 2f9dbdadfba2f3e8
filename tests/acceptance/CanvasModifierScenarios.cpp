// The modifier keys over the canvas in the running program: a held key
// changes what the canvas does (Control shows the brush editor), and its
// release ends that, also when the release went to another window.
#include "acceptance/AcceptanceTest.h"
#include "acceptance/PanelControlInput.h"
#include "acceptance/ShownPanels.h"
#include "acceptance/ToolPaletteSteps.h"

#include "canvas/PenolithBrushEditorView.h"
#include "panels/color-layers/PenolithLayerPanelViewController.h"
#include "shell/PenolithViewController.h"

#include "kit/Application.h"
#include "kit/Document.h"
#include "kit/DocumentController.h"
#include "kit/View.h"
#include "kit/Window.h"
#include "kit/WindowController.h"

using namespace acceptance;

namespace {

bool BrushEditorShown()
{
    PenolithViewController* controller = Acceptance_FrontViewController();
    return controller && controller->brushEditorView() && !controller->brushEditorView()->IsHiddenOrHasHiddenAncestor();
}

// The document window's content, where the canvas is.
kit::View* BrushEditor()
{
    PenolithViewController* controller = Acceptance_FrontViewController();
    return controller && controller->IsViewLoaded() ? controller->GetView() : nullptr;
}

kit::View* LayerPanelAddButton()
{
    PenolithLayerPanelViewController* panel = Acceptance_ShownPanel<PenolithLayerPanelViewController>();
    return panel ? panel->addLayerButton() : nullptr;
}

} // namespace

using CanvasModifiers = AcceptanceTest;

TEST_F(CanvasModifiers, ControlShowsTheBrushEditorUntilItsReleaseEvenOneThatWentToAPalette)
{
    Acceptance_Run({}, [](User& user) {
        ASSERT_TRUE(user.StartWithNewDocument());
        ASSERT_TRUE(user.WaitUntil([] { return LayerPanelAddButton() != nullptr; }, "the layer panel"));
        // Held and let go on the canvas's window.
        PanelInput_MovePointerToCanvas(user, 0.5, 0.5);
        PanelInput_GiveKeyboardTo(user, BrushEditor);
        PanelInput_KeyDown(user, "Super_L");
        EXPECT_TRUE(user.WaitUntil(BrushEditorShown, "the brush editor", 10));
        PanelInput_KeyUp(user, "Super_L");
        EXPECT_TRUE(user.WaitUntil([] { return !BrushEditorShown(); }, "the brush editor gone", 10));

        // Held again; this release goes to a palette's window. The canvas
        // learns it from the next movement over it, and draws again.
        PanelInput_GiveKeyboardTo(user, BrushEditor);
        PanelInput_KeyDown(user, "Super_L");
        ASSERT_TRUE(user.WaitUntil(BrushEditorShown, "the brush editor again", 10));
        PanelInput_GiveKeyboardTo(user, LayerPanelAddButton);
        PanelInput_KeyUp(user, "Super_L");
        const QImage paper = user.SettledCanvasImage();
        user.DrawMouseStroke(Acceptance_Line(0.3, 0.5, 0.7, 0.5));
        EXPECT_TRUE(user.WaitUntil([] { return !BrushEditorShown(); }, "the brush editor gone after the move", 10));
        EXPECT_FALSE(user.WaitForCanvasChange(paper, "the stroke after the release").isNull());
    });
}
