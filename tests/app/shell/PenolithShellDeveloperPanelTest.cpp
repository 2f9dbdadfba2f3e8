// The developer brush panel in the shell's hooks: the draw handler's
// straight-line thresholds come from the current panel (1 s and 1 without
// one), and the window's reload hands the controller to the current panel
// and reads its values back.
#include "shell/PenolithShellConnections.h"

#include "ViewControllerTestSupport.h"

#include "canvas/PenolithDrawHandlerServices.h"
#include "panels/tools/BrushSettingsPLViewController.h"
#include "shell/PenolithViewControllerHooks.h"

#include <gtest/gtest.h>

namespace {

class ShellDeveloperPanelTest : public ViewControllerTest {};

TEST_F(ShellDeveloperPanelTest, TheDrawHandlerReadsTheCurrentPanelsThresholds)
{
    PenolithDrawHandlerServices services;
    PenolithShellConnections_FillDeveloperPanelHooks(nullptr, &services);
    ASSERT_TRUE(services.brushLineTimeThreshold);
    ASSERT_TRUE(services.brushLineMoveDistanceThreshold);
    EXPECT_DOUBLE_EQ(services.brushLineTimeThreshold(), 1.0);
    EXPECT_DOUBLE_EQ(services.brushLineMoveDistanceThreshold(), 1.0);
    {
        foundation::Ref<BrushSettingsPLViewController> panel = BrushSettingsPLViewController::make();
        panel->setBrushLineTimeThreshold(0.4);
        panel->setBrushLineMoveDistanceThreshold(6);
        EXPECT_DOUBLE_EQ(services.brushLineTimeThreshold(), 0.4);
        EXPECT_DOUBLE_EQ(services.brushLineMoveDistanceThreshold(), 6);
    }
    // The panel went away: the handler's own values again.
    EXPECT_DOUBLE_EQ(services.brushLineTimeThreshold(), 1.0);
    EXPECT_DOUBLE_EQ(services.brushLineMoveDistanceThreshold(), 1.0);
}

TEST_F(ShellDeveloperPanelTest, TheWindowsBrushChangesReloadTheCurrentPanel)
{
    MakeController();
    LoadView();
    PenolithShellConnections_FillDeveloperPanelHooks(&controller->hooks(), nullptr);
    // Without a panel the change goes nowhere else.
    controller->setBrushOpacity(0.2);

    foundation::Ref<BrushSettingsPLViewController> panel = BrushSettingsPLViewController::make();
    FakePE_SetAnswer("PEGetBrushTextureRatio", {0.4});
    controller->setBrushOpacity(0.55);
    EXPECT_EQ(panel->penolithViewController(), controller.Get());
    EXPECT_DOUBLE_EQ(panel->brushOpacity(), 0.55);
    EXPECT_NEAR(panel->brushTextureHeight(), 0.6, 1e-6);
    controller->setBrushContrast(0.35);
    EXPECT_DOUBLE_EQ(panel->brushContrast(), 0.35);
    // The panel's own change comes back to it through the window.
    panel->setBrushOpacity(0.9);
    EXPECT_DOUBLE_EQ(controller->brushOpacity(), 0.9);
    EXPECT_DOUBLE_EQ(panel->brushOpacity(), 0.9);
    panel = nullptr;
}

} // namespace
