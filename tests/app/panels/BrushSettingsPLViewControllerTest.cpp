// The developer's brush tuning panel: the current instance, the values it
// reads back from the engine and the document window, the changes it passes
// on, drying before the eraser goes on, and the straight-line thresholds.
#include "panels/tools/BrushSettingsPLViewController.h"

#include "ToolPanelsPrivateDefaults.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithView.h"
#include "panels/tools/PenolithBrushParametersStore.h"
#include "shell/PenolithViewController.h"
#include "support/fakepe/FakePE.h"

#include "PenolithEngine.h"

#include "kit/Clock.h"
#include "kit/RunLoop.h"
#include "kit/Screen.h"
#include "kit/Storyboard.h"
#include "kit/WindowController.h"
#include "kit/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

// The tests drive the tuning panel over a document window controller, a canvas and an engine
// wrapper, with a fake engine that records each call as a line of text. What reaches the engine is
// checked against those lines, and the expected text comes from making the same call and reading
// its record, so no test spells out how arguments are formatted. There is one call log and taking
// it empties it, so an expected line has to be made before the action under test or after that
// action's calls were taken. The panel passes changes to a document window only once it has been
// given the controller.
template <typename Call>
std::string LineOf(Call call)
{
    // Lines left from earlier calls are dropped, so that the first line afterwards belongs to the
    // given call.
    FakePE_TakeCalls();
    call();
    std::vector<std::string> calls = FakePE_TakeCalls();
    // A call that records nothing gives an empty string, and of several recorded lines only the
    // first is returned.
    return calls.empty() ? std::string() : calls[0];
}

class BrushSettingsPLTest : public ToolPanelsPrivateDefaults {
protected:
    void SetUp() override
    {
        ToolPanelsPrivateDefaults::SetUp();
        kit::RunLoop_Reset();
        // The clock is made virtual before the window and the controller exist, so they start at
        // 1000 and no real time enters a test.
        kit::Clock_UseVirtualTime(1000.0);
        FakePE_Reset();
        screen = kit::Screen::Make(3, kit::RectMake(0, 0, 1280, 1024), kit::RectMake(0, 0, 1280, 1000), 1.0);
        kit::Screen::SetScreens({screen});
        window = foundation::MakeRef<kit::Window>(kit::RectMake(100, 100, 800, 600), kit::WindowStyleTitled);
        window->SetScreen(screen.Get());
        canvas = PenolithView::make();
        wrapper = PenolithEngineWrapper::make();
        store = PenolithBrushParametersStore::make();
        // The parts are plain pointers; the fixture's own references keep the canvas, wrapper and
        // store alive while the controller uses them.
        PenolithViewControllerParts parts;
        parts.canvas = canvas.Get();
        parts.wrapper = wrapper.Get();
        parts.store = store.Get();
        controller = PenolithViewController::make({}, parts);
        ASSERT_TRUE(controller);
        window->SetContentView(controller->GetView());
        panel = BrushSettingsPLViewController::make();
        ASSERT_TRUE(panel);
        // Building the controller and the panel may call the engine; those lines are dropped so
        // that a test sees only its own.
        FakePE_TakeCalls();
    }
    void TearDown() override
    {
        // Users go before what they use: the panel before the controller it may have been given,
        // and the controller before the canvas and the wrapper.
        panel = nullptr;
        controller = nullptr;
        if (canvas)
            canvas->RemoveFromSuperview();
        canvas = nullptr;
        window = nullptr;
        wrapper = nullptr;
        kit::Screen::SetScreens({});
        kit::RunLoop_Reset();
        kit::Clock_UseRealTime();
        FakePE_Reset();
        ToolPanelsPrivateDefaults::TearDown();
    }

    Ref<kit::Screen> screen;
    Ref<kit::Window> window;
    Ref<PenolithView> canvas;
    Ref<PenolithEngineWrapper> wrapper;
    Ref<PenolithBrushParametersStore> store;
    Ref<PenolithViewController> controller;
    Ref<BrushSettingsPLViewController> panel;
};

TEST_F(BrushSettingsPLTest, TheLatestPanelIsCurrentUntilItGoesAway)
{
    EXPECT_EQ(BrushSettingsPLViewController::currentViewController(), panel.Get());
    Ref<BrushSettingsPLViewController> second = BrushSettingsPLViewController::make();
    EXPECT_EQ(BrushSettingsPLViewController::currentViewController(), second.Get());
    second = nullptr;
    // The first panel still exists here, yet it does not become current again: the end of the
    // current panel leaves none.
    EXPECT_EQ(BrushSettingsPLViewController::currentViewController(), nullptr);
    panel = nullptr;
    EXPECT_EQ(BrushSettingsPLViewController::currentViewController(), nullptr);
}

TEST_F(BrushSettingsPLTest, TheInitialValuesAreTheDrawHandlersOwn)
{
    // No controller has been given and nothing reloaded, so these values come from the panel
    // alone.
    EXPECT_DOUBLE_EQ(panel->brushSize(), 0);
    EXPECT_DOUBLE_EQ(panel->brushOpacity(), 0);
    EXPECT_DOUBLE_EQ(panel->brushTextureHeight(), 0);
    EXPECT_DOUBLE_EQ(panel->brushContrast(), 0);
    EXPECT_FALSE(panel->toolAsEraser());
    EXPECT_DOUBLE_EQ(panel->brushLineTimeThreshold(), 1);
    EXPECT_DOUBLE_EQ(panel->brushLineMoveDistanceThreshold(), 1);
    EXPECT_DOUBLE_EQ(panel->brushLineSpeed(), 1400);
    EXPECT_DOUBLE_EQ(panel->tesselationSimplificationParameter(), 0);
    EXPECT_DOUBLE_EQ(panel->tesselationSimplificationExpParameter(), 0);
}

TEST_F(BrushSettingsPLTest, ReloadingReadsTheWindowAndTheEngineAndLeavesTheTextureRatio)
{
    controller->setBrushOpacity(0.6);
    controller->setBrushContrast(0.3);
    // The panel's texture height is one minus the engine's ratio, so an answer of 0.25 has to read
    // back as 0.75.
    FakePE_SetAnswer("PEGetBrushTextureRatio", {0.25});
    FakePE_SetAnswer("PEGetBrushAsEraser", {1});
    panel->setPenolithViewController(controller.Get());
    std::vector<std::string> announced;
    panel->setObserver([&](const std::string& key) { announced.push_back(key); });
    // Besides making the expected line, this empties the log, so the comparison below covers
    // everything from here on.
    const std::string ratio = LineOf([] { PESetBrushTextureRatio(0.25f); });
    ASSERT_TRUE(panel->GetView());
    panel->reloadData();
    EXPECT_EQ(announced, (std::vector<std::string>{"brushSize", "brushOpacity", "brushTextureHeight", "brushContrast",
                                                   "toolAsEraser"}));
    EXPECT_DOUBLE_EQ(panel->brushOpacity(), 0.6);
    EXPECT_DOUBLE_EQ(panel->brushContrast(), 0.3);
    EXPECT_DOUBLE_EQ(panel->brushTextureHeight(), 0.75);
    EXPECT_TRUE(panel->toolAsEraser());
    // The exact list shows that the ratio is read, the same 0.25 is written back, and then the
    // eraser flag is read; no other engine call is allowed.
    EXPECT_EQ(FakePE_TakeCalls(),
              (std::vector<std::string>{"PEGetBrushTextureRatio()", ratio, "PEGetBrushAsEraser()"}));
    // The controls show what was read.
    EXPECT_DOUBLE_EQ(panel->opacitySlider()->DoubleValue(), 0.6);
    EXPECT_DOUBLE_EQ(panel->textureHeightSlider()->DoubleValue(), 0.75);
    EXPECT_EQ(panel->eraserBox()->State(), kit::ControlState::On);
}

TEST_F(BrushSettingsPLTest, ChangesGoThroughTheDocumentWindowsSetters)
{
    panel->setPenolithViewController(controller.Get());
    panel->setBrushOpacity(0.4);
    EXPECT_DOUBLE_EQ(controller->brushOpacity(), 0.4);
    panel->setBrushContrast(0.7);
    EXPECT_DOUBLE_EQ(controller->brushContrast(), 0.7);
    FakePE_TakeCalls();
    panel->setBrushSize(0.25);
    EXPECT_DOUBLE_EQ(controller->brushSize(), 0.25);
    // Making the expected lines discards the calls of the first setBrushSize, which is why the
    // size is set a second time below. That second call also shows that an unchanged value is
    // still sent to the engine.
    const std::string width = LineOf([] { PESetBrushWidth(0.25f, false); });
    // The subtraction is done in floats, as the engine takes a float; a height of 0.2 is sent as a
    // ratio of about 0.8.
    const std::string ratio = LineOf([] { PESetBrushTextureRatio(1.0f - 0.2f); });
    panel->setBrushSize(0.25);
    std::vector<std::string> calls = FakePE_TakeCalls();
    // The width is only searched for, because setting the size may make other engine calls too,
    // while the texture height below has to make exactly one.
    EXPECT_NE(std::find(calls.begin(), calls.end(), width), calls.end());
    panel->setBrushTextureHeight(0.2);
    EXPECT_EQ(FakePE_TakeCalls(), (std::vector<std::string>{ratio}));
    EXPECT_DOUBLE_EQ(panel->brushTextureHeight(), 0.2);
}

TEST_F(BrushSettingsPLTest, TheEraserDriesAWetLayerFirst)
{
    panel->setPenolithViewController(controller.Get());
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    panel->setToolAsEraser(true);
    // The panel's calls are taken before LineOf runs, since LineOf would throw them away.
    std::vector<std::string> calls = FakePE_TakeCalls();
    const std::string eraser = LineOf([] { PESetBrushAsEraser(true); });
    auto dry = std::find(calls.begin(), calls.end(), "PEDryMainLayer()");
    auto erase = std::find(calls.begin(), calls.end(), eraser);
    // Both lines have to be found before their positions are compared; a missing one would give
    // the end position, and the order would mean nothing.
    ASSERT_NE(dry, calls.end());
    ASSERT_NE(erase, calls.end());
    EXPECT_LT(dry, erase);
    EXPECT_TRUE(panel->toolAsEraser());

    // A dry layer is left alone.
    FakePE_SetAnswer("PEIsMainLayerWet", {0});
    panel->setToolAsEraser(false);
    calls = FakePE_TakeCalls();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "PEDryMainLayer()"), calls.end());
    EXPECT_FALSE(panel->toolAsEraser());
}

TEST_F(BrushSettingsPLTest, StraightLineModeIsTheCanvassFlag)
{
    EXPECT_FALSE(panel->drawLine());
    panel->setDrawLine(true); // no controller: nothing to set
    EXPECT_FALSE(canvas->drawLine());
    panel->setPenolithViewController(controller.Get());
    panel->setDrawLine(true);
    EXPECT_TRUE(canvas->drawLine());
    EXPECT_TRUE(panel->drawLine());
    // The flag is changed behind the panel's back to show that the panel asks the canvas each time
    // and keeps no copy.
    canvas->setDrawLine(false);
    EXPECT_FALSE(panel->drawLine());
}

TEST_F(BrushSettingsPLTest, TheThresholdFieldsTakeNumbersOnly)
{
    ASSERT_TRUE(panel->GetView());
    kit::TextField* time = panel->lineTimeField();
    EXPECT_EQ(time->StringValue(), "1");
    ASSERT_TRUE(time->TypeText("0.35"));
    time->CommitEditing();
    EXPECT_DOUBLE_EQ(panel->brushLineTimeThreshold(), 0.35);
    // The field accepts any typing and judges it on commit: text that is no number leaves the
    // threshold at 0.35 and puts that value back in the field.
    ASSERT_TRUE(time->TypeText("soon"));
    time->CommitEditing();
    EXPECT_DOUBLE_EQ(panel->brushLineTimeThreshold(), 0.35);
    EXPECT_EQ(time->StringValue(), "0.35");
    ASSERT_TRUE(panel->lineDistanceField()->TypeText("4"));
    panel->lineDistanceField()->CommitEditing();
    EXPECT_DOUBLE_EQ(panel->brushLineMoveDistanceThreshold(), 4);
}

} // namespace

namespace {

TEST_F(BrushSettingsPLTest, ThePanelsWindowHoldsTheCurrentPanel)
{
    BrushSettingsPLViewController::registerStoryboard();
    Ref<kit::WindowController> made = kit::Storyboard_InstantiateWindowController("BrushSettingsPLViewController",
                                                                                  "Brush Settings Window Controller");
    ASSERT_TRUE(made);
    ASSERT_TRUE(made->GetWindow());
    // The storyboard makes a panel of its own, which takes over from the fixture's panel as the
    // current one.
    EXPECT_EQ(made->ContentViewController(), BrushSettingsPLViewController::currentViewController());
    EXPECT_TRUE(made->GetWindow()->IsFloatingPanel());
    // Registrations are process-wide, so they are removed here and not left to later tests.
    kit::Storyboard::UnregisterAll();
}

} // namespace
