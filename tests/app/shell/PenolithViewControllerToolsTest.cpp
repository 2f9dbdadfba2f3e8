/*
 * Selects tools through the palette, the menus and the fill picker, and checks what the window
 * controller then sends to the fake engine and what it remembers. A test usually prepares engine
 * answers, stored parameters or user defaults, starts the window and selects a tool; the preset
 * load is answered and the controller pushes brush values, which the tests read back from the call
 * log. Reading the log also removes lines from it, so the order of reads matters. Later tests
 * cover the watercolour layer advice, the warm-up stroke and the questions the engine wrapper puts
 * to the window.
 */
#include "ViewControllerTestSupport.h"

#include "panels/tools/PenolithBrushTipProperties.h"

#include "foundation/Number.h"
#include "foundation/String.h"

namespace {

using foundation::Dictionary;
using foundation::Ref;

// A brush property entry as the picker keeps it.
Ref<Dictionary> Properties(const char* type, float width, float lowWidth = -1, float lowOpacity = -1,
                           float highWidth = -1, float highOpacity = -1)
{
    // A low or high entry of -1 means that the brush has no such level; the preset level test
    // shows that the normal values are then kept.
    Ref<Dictionary> properties = Dictionary::Make();
    properties->SetObjectForKey(foundation::String::Make(type).Get(), "type");
    properties->SetObjectForKey(foundation::Number::MakeFloat(width).Get(), "width");
    properties->SetObjectForKey(foundation::Number::MakeFloat(lowWidth).Get(), "lowWidth");
    properties->SetObjectForKey(foundation::Number::MakeFloat(lowOpacity).Get(), "lowOpacity");
    properties->SetObjectForKey(foundation::Number::MakeFloat(highWidth).Get(), "highWidth");
    properties->SetObjectForKey(foundation::Number::MakeFloat(highOpacity).Get(), "highOpacity");
    return properties;
}

class ToolSelectionTest : public ViewControllerTest {
protected:
    // The brush values the last preset answer pushed, in order.
    std::vector<std::string> Pushes()
    {
        // Taking the lines removes them from the log, so a second call reports only pushes made
        // since the first.
        return log.TakeStartingWith({"PESetStrokeOpacity", "PESetBrushAlpha", "PESetBrushCompositingMode",
                                     "PESetBrushWidth", "PESetBrushTextureEnabled", "PESetBrushTextureRatio",
                                     "PESetDualBrushAlphaModeLevel", "PESetColorMixEnabled"});
    }
    // A failed assertion leaves only this helper, not the calling test, so later expectations may
    // fail as well when a button is missing.
    void Select(const std::string& tool)
    {
        PenolithPaletteToolButton* button = Button(tool);
        ASSERT_TRUE(button) << tool;
        controller->selectToolFromPalette(button);
    }
};

// With no stored record the values come from the preset and are saved twice, as current values and
// as defaults. Texture strength is the inverse of the engine's ratio: a ratio of 0.25 is stored as
// 1 - 0.25 = 0.75 and pushed back as 0.25. Contrast is stored as the engine gives it.
TEST_F(ToolSelectionTest, FirstLoadStoresThePresetValuesAsTheirOwnDefaults)
{
    FakePE_SetAnswer("PEIsBrushTextureEnable", {1});
    FakePE_SetAnswer("PEGetBrushTextureRatio", {0.25});
    FakePE_SetAnswer("PEGetDualBrushAlphaModeLevel", {0.375});
    StartWindow();
    Select("ink");
    // The whole list is compared, so the order of the pushes and the absence of a brush alpha call
    // are checked too.
    std::vector<std::string> expected = {
        "PESetStrokeOpacity(0.6)",       "PESetBrushCompositingMode(0)",   "PESetBrushWidth(0.5, true)",
        "PESetBrushTextureEnabled(true)", "PESetBrushTextureRatio(0.25)", "PESetDualBrushAlphaModeLevel(0.375)",
        "PESetColorMixEnabled(true)",
    };
    EXPECT_EQ(expected, Pushes());
    Ref<Dictionary> stored = store->brushParametersForTool("ink", 2);
    ASSERT_TRUE(stored);
    PenolithBrushParameterValues values = PenolithBrushParametersStore::valuesOf(stored.Get());
    PenolithBrushParameterValues defaults = PenolithBrushParametersStore::defaultsOf(stored.Get());
    for (const PenolithBrushParameterValues* side : {&values, &defaults}) {
        EXPECT_NEAR(0.6, side->opacity, 1e-6);
        EXPECT_NEAR(0.5, side->relativeSize, 1e-6);
        EXPECT_TRUE(side->textureEnabled);
        EXPECT_NEAR(0.75, side->texture, 1e-6);
        EXPECT_NEAR(0.375, side->contrast, 1e-6);
        EXPECT_TRUE(side->colorBlending);
    }
}

// For an alpha mapped tool the opacity goes out as brush alpha instead of stroke opacity. The
// stored record uses the same opacity field in both cases.
TEST_F(ToolSelectionTest, AlphaMappedToolStoresAndPushesTheBrushAlpha)
{
    StartWindow();
    Select("pastel");
    EXPECT_TRUE(store->alphaMapping());
    std::vector<std::string> pushes = Pushes();
    ASSERT_FALSE(pushes.empty());
    EXPECT_EQ("PESetBrushAlpha(0.8)", pushes.front());
    EXPECT_NEAR(0.8, PenolithBrushParametersStore::valuesOf(store->brushParametersForTool("pastel", 2).Get()).opacity,
                1e-6);
}

// A stored record takes precedence over the preset. Opacity 1.7 is cut to 1 and size -0.3 is
// raised to 0 before they reach the engine, while the compositing mode 5 passes through unchanged.
TEST_F(ToolSelectionTest, StoredParametersWinAndAreClamped)
{
    PenolithBrushParameterValues values;
    values.opacity = 1.7;
    values.relativeSize = -0.3;
    values.compositingMode = 5;
    values.texture = 0.5;
    values.contrast = 0.25;
    values.colorBlending = false;
    // The record has to exist before the tool is loaded, because the load is what chooses between
    // stored and preset values.
    store->setBrushParametersForTool("ink", 2, PenolithBrushParametersStore::createBrushParameters(values, values).Get());
    StartWindow();
    Select("ink");
    std::vector<std::string> expected = {
        "PESetStrokeOpacity(1)",          "PESetBrushCompositingMode(5)", "PESetBrushWidth(0, true)",
        "PESetBrushTextureEnabled(false)", "PESetBrushTextureRatio(0.5)", "PESetDualBrushAlphaModeLevel(0.25)",
        "PESetColorMixEnabled(false)",
    };
    EXPECT_EQ(expected, Pushes());
}

// A record carrying version 4 is not used. The next load treats the tool as unknown and writes a
// new record from the preset.
TEST_F(ToolSelectionTest, AnOlderStoredFormIsReplacedAtTheNextLoad)
{
    Ref<Dictionary> old = PenolithBrushParametersStore::createBrushParameters({}, {});
    old->SetObjectForKey(foundation::Number::MakeInt(4).Get(), PenolithBrushParameterVersionKey);
    // Written straight into the defaults, under the tool name and size index joined by an
    // underscore, so the old form gets there without going through the store's setter.
    Defaults()->SetObjectForKey(old.Get(), "ink_2");
    StartWindow();
    Select("ink");
    Ref<Dictionary> stored = store->brushParametersForTool("ink", 2);
    ASSERT_TRUE(stored);
    // An opacity of 0.6 is the preset's own value, so the old record did not win.
    EXPECT_NEAR(0.6, PenolithBrushParametersStore::valuesOf(stored.Get()).opacity, 1e-6);
}

// A refused load must leave no trace: nothing is pushed, no record is stored under the tool, and
// the choice does not count as one made by the user.
TEST_F(ToolSelectionTest, RefusedLoadLogsAndPushesNothing)
{
    StartWindow();
    // Six zeros are taken as a failed load. They are queued after the window has started, so that
    // a load made during start-up cannot use them up.
    FakePE_QueueAnswer("onPresetLoaded", {0, 0, 0, 0, 0, 0});
    ConsoleLogCapture console;
    Select("ink");
    EXPECT_TRUE(Pushes().empty());
    EXPECT_TRUE(console.Contains(
        "-[PenolithViewController onPresetLoaded:] : The previous load failed. Maybe the same xml was requested?"));
    EXPECT_FALSE(controller->isToolSelectedByUser());
    EXPECT_FALSE(store->brushParametersForTool("ink", 2));
}

// The fill scale runs from 0.2 to 1.5 and the size slider from 0 to 1, so size is (scale - 0.2) /
// 1.3: 1.5 gives 1, 0.2 gives 0 and 0.85 gives 0.5. Selecting the tool must not alter the scale or
// the opacity.
TEST_F(ToolSelectionTest, FillSizeFollowsTheFillScale)
{
    StartWindow();
    for (double scale : {1.5, 0.2, 0.85}) {
        wrapper->setFillingScale(scale);
        wrapper->setFillingOpacity(0.4);
        Select("fill");
        EXPECT_NEAR((scale - 0.2) / 1.3, controller->brushSize(), 1e-9) << scale;
        EXPECT_NEAR(scale, wrapper->fillingScale(), 1e-9);
        EXPECT_NEAR(0.4, wrapper->fillingOpacity(), 1e-9);
        // Another tool comes in between, so that the next round really selects fill afresh.
        Select("ink");
    }
}

TEST_F(ToolSelectionTest, PixelatorSizeIsItsWidthsPowerOfTwo)
{
    brushProperties = [](uint64_t) { return Properties("Pixelator", 8); };
    StartWindow();
    Select("ink");
    // The width 8 is 16 times 0.5, and 16 is 2 to the power of 4. The slider holds that exponent
    // divided by 7.99, which is about 0.5006.
    EXPECT_NEAR(4.0 / 7.99, controller->brushSize(), 1e-9);
    // The engine gets the preset's pixel width back: 2^floor(4/7.99 x 7.99) x 0.5.
    EXPECT_EQ(1, log.CountStartingWith("PESetBrushWidth(8, true)"));
}

// Level 1 is the high preset, -1 the low one and 0 the normal one. The first number of a pair
// multiplies the preset's width of 0.5, and the second replaces its opacity of 0.6.
TEST_F(ToolSelectionTest, PresetLevelsScaleTheWidthAndSetTheOpacity)
{
    struct Case {
        long level;
        float low[2];
        float high[2];
        const char* opacity;
        const char* width;
    };
    // High turns width 0.5 into 0.5 x 1.5 = 0.75, and low into 0.5 x 0.5 = 0.25. A level counts
    // only when both its numbers are present: with -1 in either place, width and opacity both stay
    // as the preset has them.
    const Case cases[] = {
        {1, {0.5f, 0.25f}, {1.5f, 0.75f}, "PESetStrokeOpacity(0.75)", "PESetBrushWidth(0.75, true)"},
        {-1, {0.5f, 0.25f}, {1.5f, 0.75f}, "PESetStrokeOpacity(0.25)", "PESetBrushWidth(0.25, true)"},
        {1, {0.5f, 0.25f}, {-1.0f, 0.75f}, "PESetStrokeOpacity(0.6)", "PESetBrushWidth(0.5, true)"},
        {-1, {0.5f, -1.0f}, {1.5f, 0.75f}, "PESetStrokeOpacity(0.6)", "PESetBrushWidth(0.5, true)"},
        {0, {0.5f, 0.25f}, {1.5f, 0.75f}, "PESetStrokeOpacity(0.6)", "PESetBrushWidth(0.5, true)"},
    };
    StartWindow();
    for (const Case& c : cases) {
        brushProperties = [&c](uint64_t) { return Properties("Brush", 4, c.low[0], c.low[1], c.high[0], c.high[1]); };
        if (c.level == 1)
            controller->highPreset();
        else if (c.level == -1)
            controller->lowPreset();
        else
            controller->normalPreset();
        // A fresh size each time, so no stored record takes precedence.
        store->setBrushParametersForTool("ink", 2, nullptr);
        Select("ink");
        std::vector<std::string> pushes = Pushes();
        // The width is the third push, after opacity and compositing mode, so at least three are
        // needed before indexing.
        ASSERT_GE(pushes.size(), 3u);
        EXPECT_EQ(c.opacity, pushes[0]) << c.level;
        EXPECT_EQ(c.width, pushes[2]) << c.level;
        // Moving to the pencil makes the next round a real change of tool, and the pencil's own
        // pushes are dropped from the log.
        Select("pencil");
        log.Take();
    }
}

// A second eraser press within 0.25 seconds clears the layer and goes back to the tool used
// before. Here 0.1 seconds lies inside that limit and 0.3 seconds outside it.
TEST_F(ToolSelectionTest, EraserTwiceWithinAQuarterSecondErasesAndReturns)
{
    StartWindow();
    Select("ink");
    Select("eraser");
    kit::RunLoop_RunFor(0.1);
    log.Take();
    Select("eraser");
    EXPECT_EQ(1, log.CountStartingWith("PEEraseLayer(0, true)"));
    EXPECT_EQ("ink", controller->currentSelectedToolName());
    EXPECT_EQ("ink", store->currentToolName());
    log.Take();

    // Slower: only the eraser again, nothing erased.
    Select("eraser");
    // After the longer wait the second press counts as a first one, so the eraser stays selected
    // and the layer is kept.
    kit::RunLoop_RunFor(0.3);
    Select("eraser");
    EXPECT_EQ(0, log.CountStartingWith("PEEraseLayer"));
    EXPECT_EQ("eraser", controller->currentSelectedToolName());
}

// The double press on the eraser shows which tool is remembered as the last one. Smudge and cutter
// come between, yet the marker is the tool that returns.
TEST_F(ToolSelectionTest, SmudgeAndCutterAreNeverTheLastTool)
{
    StartWindow();
    for (const char* passing : {"smudge", "cutter"}) {
        Select("marker");
        Select(passing);
        Select("eraser");
        Select("eraser");
        EXPECT_EQ("marker", controller->currentSelectedToolName()) << passing;
    }
}

// Choosing fill directly shows its picker next to the button. Coming back to it through the eraser
// selects the tool but leaves the picker closed.
TEST_F(ToolSelectionTest, FillIsReturnedToWithoutSlidingThePickerIn)
{
    StartWindow();
    Select("fill");
    EXPECT_EQ((std::vector<std::string>{"fill picker show next to fill"}), log.TakeStartingWith({"fill picker"}));
    Select("eraser");
    EXPECT_EQ((std::vector<std::string>{"fill picker close"}), log.TakeStartingWith({"fill picker"}));
    Select("eraser");
    EXPECT_EQ("fill", controller->currentSelectedToolName());
    EXPECT_TRUE(log.TakeStartingWith({"fill picker"}).empty());
}

// The remembered size must be known by the time the preset is requested, because it is part of the
// file name: size 3 of pastel gives xmls/pastel.03.xml. The pencil is the tool a new window starts
// with, so it is the previous one here.
TEST_F(ToolSelectionTest, SelectionRecordsToolSizeAndMappingBeforeTheLoad)
{
    rememberedSize = 3;
    StartWindow();
    Select("pastel");
    EXPECT_EQ("pastel", store->currentToolName());
    EXPECT_EQ(3u, store->currentBrushSizeIndex());
    EXPECT_EQ(3u, wrapper->maxBrushSizeIndexForCurrentTool());
    EXPECT_EQ("xmls/pastel.03.xml", wrapper->currentToolPath());
    EXPECT_EQ(3, Defaults()->IntegerForKey("PenolithHelpNewPastel"));
    EXPECT_FALSE(controller->newPastelView());
    EXPECT_EQ("pencil", controller->previousSelectedToolName());
    EXPECT_TRUE(controller->hasPreviousToolSelected());
}

// The selected row is indented by 20 and the others stand at 0. Ink is selected first, so that a
// row that already stood out has to be put back.
TEST_F(ToolSelectionTest, PaletteRowOfTheSelectedToolStandsOut)
{
    StartWindow();
    PenolithToolPaletteController* palette = controller->toolsPaletteController();
    Select("ink");
    Select("marker");
    EXPECT_DOUBLE_EQ(20.0, palette->toolsHConstraints()[3]->constant());
    EXPECT_DOUBLE_EQ(0.0, palette->toolsHConstraints()[11]->constant());
    // The button's frame is checked besides the constraint, which shows that the layout has been
    // carried out and not just requested.
    EXPECT_DOUBLE_EQ(20.0, Button("marker")->Frame().origin.x);
    EXPECT_TRUE(Button("marker")->isSelected());
    EXPECT_FALSE(Button("ink")->isSelected());
}

// The pencil is current after the start and has no size 4, so that request loads nothing. Size 3
// exists: it is loaded and recorded as the current index.
TEST_F(ToolSelectionTest, BrushSizeMenuBeyondTheToolsSizesIsIgnored)
{
    StartWindow();
    controller->selectBrushSizeFromMenu(4);
    EXPECT_EQ(0, log.CountStartingWith("PELoadPreset"));
    controller->selectBrushSizeFromMenu(3);
    EXPECT_EQ(1, log.CountStartingWith("PELoadPreset(\"xmls/pencil.03.xml\""));
    EXPECT_EQ(3u, store->currentBrushSizeIndex());
}

// An unknown name from the menu is ignored. Fill and text share one palette button, which goes by
// the name of whichever of the two was chosen last in the picker.
TEST_F(ToolSelectionTest, MenuPreviousAndSharedButtonPaths)
{
    StartWindow();
    controller->selectToolFromMenu("nosuchtool");
    EXPECT_EQ(0, log.CountStartingWith("PELoadPreset"));
    controller->selectToolFromMenu("ink");
    EXPECT_EQ("ink", controller->currentSelectedToolName());
    controller->selectPreviousTool();
    EXPECT_EQ("pencil", controller->currentSelectedToolName());

    controller->fillPatternPickerDidSelectTool("text");
    EXPECT_EQ("text", controller->currentSelectedToolName());
    EXPECT_EQ("xmls/text.01.xml", wrapper->currentToolPath());
    // The shared button is now called text, so looking it up as fill finds nothing.
    EXPECT_FALSE(Button("fill"));
    // The menu's fill finds the shared button under its other name.
    controller->selectToolFromMenu("pencil");
    // The menu selects the shared button but does not switch it over, so text remains the tool.
    // Only the picker changes it back to fill.
    controller->selectToolFromMenu("fill");
    EXPECT_EQ("text", controller->currentSelectedToolName());
    controller->fillPatternPickerDidSelectTool("fill");
    EXPECT_EQ("fill", controller->currentSelectedToolName());
    EXPECT_EQ("xmls/fill.01.xml", wrapper->currentToolPath());
}

TEST_F(ToolSelectionTest, StoreAndResetCurrentToolParameters)
{
    StartWindow();
    Select("ink");
    controller->setBrushOpacity(0.3);
    controller->setBrushSize(0.9);
    controller->storeCurrentToolParameters();
    Ref<Dictionary> stored = store->brushParametersForTool("ink", 2);
    EXPECT_NEAR(0.3, PenolithBrushParametersStore::valuesOf(stored.Get()).opacity, 1e-9);
    EXPECT_NEAR(0.9, PenolithBrushParametersStore::valuesOf(stored.Get()).relativeSize, 1e-9);
    EXPECT_NEAR(0.6, PenolithBrushParametersStore::defaultsOf(stored.Get()).opacity, 1e-6);

    // The reset changes the live brush and the stored record together; otherwise the next load
    // would bring 0.3 back.
    controller->setCurrentToolDefaults();
    EXPECT_NEAR(0.6, controller->brushOpacity(), 1e-6);
    EXPECT_NEAR(0.5, controller->brushSize(), 1e-6);
    stored = store->brushParametersForTool("ink", 2);
    EXPECT_NEAR(0.6, PenolithBrushParametersStore::valuesOf(stored.Get()).opacity, 1e-6);
}

// Records of every tool and size are dropped, not just those of the selected one, and the
// remembered watercolour answer goes with them.
TEST_F(ToolSelectionTest, ResetToolsForgetsEveryToolAndReloadsTheCurrentOne)
{
    StartWindow();
    Select("ink");
    // A second size of ink is stored as well, to show that the reset is not limited to the size in
    // use.
    store->setBrushParametersForTool("ink", 3, PenolithBrushParametersStore::createBrushParameters({}, {}).Get());
    Defaults()->SetIntegerForKey(2, "waterColorNormalLayerBehaviour");
    log.Take();
    controller->resetTools();
    EXPECT_FALSE(store->brushParametersForTool("ink", 2));
    EXPECT_FALSE(store->brushParametersForTool("ink", 3));
    EXPECT_FALSE(store->brushParametersForTool("pencil", 2));
    EXPECT_FALSE(Defaults()->ObjectForKey("waterColorNormalLayerBehaviour"));
    // Another preset is loaded first, with no receiver, so its answer does not reach the
    // controller. A repeated request for the xml already loaded can be refused, and the detour
    // makes the ink request a new one.
    EXPECT_EQ((std::vector<std::string>{"PELoadPreset(\"xmls/debug.xml\", null)",
                                        "PELoadPreset(\"xmls/ink.02.xml\", <PenolithViewController>)"}),
              log.TakeStartingWith({"PELoadPreset"}));
}

// Adds no members of its own; it gives the watercolour advice tests a separate suite name.
class WaterColorTest : public ToolSelectionTest {};

TEST_F(WaterColorTest, SizeFourNeedsNoAdvice)
{
    rememberedSize = 4;
    StartWindow();
    Select("watercolor");
    EXPECT_TRUE(log.TakeStartingWith({"help", "alert"}).empty());
}

// On the bottom layer the alert leaves out the offer to set it to Multiply, so answer 0 means a
// new layer. The choice is also remembered, because the alert reports its checkbox as set.
TEST_F(WaterColorTest, BottomLayerOffersOnlyANewLayerOrNormal)
{
    alertAnswer = 0; // "New layer"
    alertSuppressed = true;
    StartWindow();
    ASSERT_EQ(0u, wrapper->currentLayerIndex());
    Select("watercolor");
    EXPECT_EQ((std::vector<std::string>{"help help.watercolor 0",
                                        "alert We recommend to use Watercolor on a layer set to Multiply Mode "
                                        "[New layer, Stay Normal] Remember choice"}),
              log.TakeStartingWith({"help", "alert"}));
    // The document starts with two layers. The new one is the third, becomes current at index 2
    // and gets blend mode 1, which is Multiply.
    EXPECT_EQ(3u, wrapper->numberOfLayers());
    EXPECT_EQ(2u, wrapper->currentLayerIndex());
    EXPECT_EQ(1, wrapper->layerBlendModeAtIndex(2));
    // The remembered value 3 stands for adding a new layer; a later test shows 2 to stand for
    // setting the current layer to Multiply.
    EXPECT_EQ(3, Defaults()->IntegerForKey("waterColorNormalLayerBehaviour"));
}

// On an upper layer the alert has three buttons, so the same answer 0 now means setting the layer
// itself to Multiply.
TEST_F(WaterColorTest, UpperLayerCanBeSetToMultiplyAndTheAnswerIsKeptOnlyWhenAsked)
{
    StartWindow();
    wrapper->setCurrentLayerIndex(1);
    alertAnswer = 0; // "Set to multiply"
    alertSuppressed = false;
    Select("watercolor");
    EXPECT_EQ(1, log.CountStartingWith("alert We recommend to use Watercolor on a layer set to Multiply Mode "
                                       "[Set to multiply, New layer, Stay Normal]"));
    EXPECT_EQ(1, wrapper->layerBlendModeAtIndex(1));
    // The checkbox was not set, so no key is written and the question will be asked again.
    EXPECT_FALSE(Defaults()->ObjectForKey("waterColorNormalLayerBehaviour"));
}

// A remembered 2 changes the current layer and a remembered 3 adds a layer, both without asking.
TEST_F(WaterColorTest, RememberedAnswersActWithoutAnAlert)
{
    StartWindow();
    wrapper->setCurrentLayerIndex(1);
    Defaults()->SetIntegerForKey(2, "waterColorNormalLayerBehaviour");
    log.Take();
    Select("watercolor");
    EXPECT_TRUE(log.TakeStartingWith({"alert"}).empty());
    EXPECT_EQ(1, wrapper->layerBlendModeAtIndex(1));

    Select("pencil");
    // The mode comes before the index: layer 1 goes back to mode 0, so that advice is due again.
    wrapper->setLayerBlendMode(0, 1);
    Defaults()->SetIntegerForKey(3, "waterColorNormalLayerBehaviour");
    log.Take();
    Select("watercolor");
    EXPECT_TRUE(log.TakeStartingWith({"alert"}).empty());
    EXPECT_EQ(3u, wrapper->numberOfLayers());
    EXPECT_EQ(1, wrapper->layerBlendModeAtIndex(2));

    // A Multiply layer needs no advice at all.
    Defaults()->SetIntegerForKey(0, "waterColorNormalLayerBehaviour");
    // The current layer is the Multiply layer added just before. With the remembered choice set to
    // 0, the silence can come only from the layer's mode.
    Select("pencil");
    log.Take();
    Select("watercolor");
    EXPECT_TRUE(log.TakeStartingWith({"alert"}).empty());
}

} // namespace

namespace {

// After a tool is loaded a short stroke is drawn at y = -1000 and then undone. None of it may run
// inside the frame that delivered the preset answer, so the steps wait for the run loop.
TEST_F(ToolSelectionTest, WarmUpStrokeIsDrawnStepByStepAfterTheAnswersFrame)
{
    StartWindow();
    Select("ink");
    // The answer came inside the wrapper's frame: nothing of the stroke yet.
    EXPECT_EQ(0, log.CountStartingWith("PEOnTouchBegan"));
    log.Take();
    // A brief turn of the run loop is enough for all four steps and their frames to finish.
    kit::RunLoop_RunFor(0.01);
    // Every step is followed by a frame of its own, so the stroke is
    // committed before its undo is asked for.
    std::vector<std::string> expected = {
        "PEOnTouchBegan(0, -1000, 0)",        "PEOnDrawFrame()", "PEOnTouchMoved(500, -1000, 1000)",
        "PEOnDrawFrame()", "PEOnTouchEnded(1000, -1000, 2000)", "PEOnDrawFrame()",
        "PEUndo()",                            "PEOnDrawFrame()",
    };
    EXPECT_EQ(expected, log.TakeStartingWith({"PEOnTouch", "PEOnDrawFrame", "PEUndo"}));
}

} // namespace

namespace {

// The wrapper takes these settings from the window when it needs them. With brush compositing mode
// 5 a new layer gets blend mode 1, and with mode 0 it gets 0; the two layers present at the start
// put the new ones at index 2 and 3.
TEST_F(ToolSelectionTest, WrapperAsksTheWindowForTheBrushModeAndThePatternMode)
{
    StartWindow();
    controller->setBrushCompositingMode(5);
    wrapper->addLayer();
    EXPECT_EQ(1, wrapper->layerBlendModeAtIndex(2));
    controller->setBrushCompositingMode(0);
    wrapper->addLayer();
    EXPECT_EQ(0, wrapper->layerBlendModeAtIndex(3));

    // The hook must be in place before fill is selected. With pattern mode 1 the load uses the
    // marker's pattern preset instead of xmls/fill.01.xml.
    controller->hooks().fillPatternMode = [] { return 1L; };
    Select("fill");
    EXPECT_EQ("xmls/marker.pattern.xml", wrapper->currentToolPath());
}

} // namespace
