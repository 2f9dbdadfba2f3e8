/*
 * Checks how the controller turns brush values into engine calls, and how drags in the on-canvas
 * brush editor feed those values. A test puts the tool into the store and wrapper, sets a value,
 * then takes the recorded calls by prefix and compares them; canned answers stand for what the
 * engine reports back. The editor tests start with size, opacity and contrast at 0.5, so each
 * expected result is 0.5 plus the drag, cut at a limit.
 */
#include "ViewControllerTestSupport.h"

#include "foundation/Number.h"
#include "foundation/String.h"

namespace {

using foundation::Dictionary;
using foundation::Ref;

class BrushValuesTest : public ViewControllerTest {
protected:
    void SetUp() override
    {
        ViewControllerTest::SetUp();
        StartWindow();
    }
    // Sets the tool's state directly instead of going through the palette. The log is emptied
    // last, so calls caused by this setup are not counted by the test.
    void UseTool(const std::string& tool, bool alphaMapping = false, const std::string& presetPath = "xmls/ink.02.xml")
    {
        store->setCurrentToolName(tool);
        store->setCurrentBrushSizeIndex(2);
        store->setAlphaMapping(alphaMapping);
        wrapper->setCurrentToolPath(presetPath);
        log.Take();
    }
    // Returned calls are gone from the log, so a loop can expect exactly one call per pass.
    std::vector<std::string> Calls(const std::vector<std::string>& prefixes) { return log.TakeStartingWith(prefixes); }
};

TEST_F(BrushValuesTest, PixelatorSizesArePowersOfTwo)
{
    Ref<Dictionary> pixelator = Dictionary::Make();
    pixelator->SetObjectForKey(foundation::String::Make("Pixelator").Get(), "type");
    brushProperties = [pixelator](uint64_t) { return pixelator; };
    // The controller was already made in setup, so its own hook is replaced along with the
    // fixture's.
    controller->hooks().brushProperties = [pixelator](uint64_t) { return pixelator; };
    UseTool("ink");
    struct Case {
        double size;
        const char* call;
    };
    // Relative sizes 0 to 1 cover widths 0.5 to 64, and values in between land on a power of two:
    // 0.5 gives 4 and 0.126 gives 1.
    const Case cases[] = {{0.5, "PESetBrushWidth(4, false)"}, {0.0, "PESetBrushWidth(0.5, false)"},
                          {1.0, "PESetBrushWidth(64, false)"}, {0.126, "PESetBrushWidth(1, false)"}};
    for (const Case& c : cases) {
        controller->setBrushSize(c.size, false);
        EXPECT_EQ((std::vector<std::string>{c.call}), Calls({"PESetBrushWidth"})) << c.size;
        // Only the engine's width is stepped; the controller keeps the exact value, so 0.126 reads
        // back as 0.126.
        EXPECT_DOUBLE_EQ(c.size, controller->brushSize());
    }
}

TEST_F(BrushValuesTest, FillSizeIsTheFillScaleUnlessTheEdgeIsWatercolor)
{
    UseTool("fill", false, "xmls/fill.01.xml");
    controller->setBrushSize(1.0, true);
    // The relative size becomes the wrapper's filling scale, 1.0 giving 1.5, and no width goes to
    // the engine. The size in pixels then stays at 32.
    EXPECT_DOUBLE_EQ(1.5, controller->calibratedFillScale());
    EXPECT_DOUBLE_EQ(1.5, wrapper->fillingScale());
    EXPECT_DOUBLE_EQ(32.0, controller->brushSizeInPixels());
    EXPECT_TRUE(Calls({"PESetBrushWidth"}).empty());
    // With this edge the scale is held at 1.0 whatever the size.
    wrapper->setFillingEdgePreset(std::string("fill.watercolor"));
    for (double size : {0.0, 0.3, 1.0}) {
        controller->setBrushSize(size, true);
        EXPECT_DOUBLE_EQ(1.0, wrapper->fillingScale()) << size;
    }
}

TEST_F(BrushValuesTest, OtherSizesGoToTheEngineAndTheSampleFollowsTheZoom)
{
    // The size in pixels is read back from the engine, not worked out from the relative size: 0.25
    // is sent, 12 is answered, and the sample is 12 times the zoom.
    FakePE_SetAnswer("PEGetBrushWidth", {12});
    UseTool("ink");
    controller->setBrushSize(0.25, true);
    EXPECT_EQ((std::vector<std::string>{"PESetBrushWidth(0.25, true)"}), Calls({"PESetBrushWidth"}));
    EXPECT_DOUBLE_EQ(12.0, controller->brushSizeInPixels());
    EXPECT_DOUBLE_EQ(12.0 * controller->canvasZoomFactor(), controller->scaledBrushSizeInPixels());

    UseTool("smudge");
    // For this tool the size is kept as the smudge rate, and the pixel size is again the fixed 32.
    controller->setBrushSize(0.7, false);
    EXPECT_DOUBLE_EQ(32.0, controller->brushSizeInPixels());
    EXPECT_DOUBLE_EQ(0.7, controller->smudgeRate());

    canvas->zoomAtScale(2.0);
    controller->currentFrameWasEdited();
    EXPECT_NEAR(32.0 * controller->canvasZoomFactor(), controller->scaledBrushSizeInPixels(), 1e-9);
    // Without this check the comparison above would also pass if the zoom had never changed.
    EXPECT_GT(controller->canvasZoomFactor(), 1.0);
}

TEST_F(BrushValuesTest, OpacityGoesToTheFillTheBrushAlphaOrTheStrokeOpacity)
{
    UseTool("fill", false, "xmls/fill.01.xml");
    controller->setBrushOpacity(0.25);
    EXPECT_DOUBLE_EQ(0.25, wrapper->fillingOpacity());
    EXPECT_TRUE(Calls({"PESetBrushAlpha", "PESetStrokeOpacity"}).empty());

    // Alpha mapping decides the target: with it the value goes out as brush alpha, without it as
    // stroke opacity. Both prefixes are taken each time to show that the other call was not made.
    UseTool("pastel", true, "xmls/pastel.02.xml");
    controller->setBrushOpacity(0.5);
    EXPECT_EQ((std::vector<std::string>{"PESetBrushAlpha(0.5)"}), Calls({"PESetBrushAlpha", "PESetStrokeOpacity"}));

    UseTool("ink", false, "xmls/ink.02.xml");
    controller->setBrushOpacity(0.75);
    EXPECT_EQ((std::vector<std::string>{"PESetStrokeOpacity(0.75)"}), Calls({"PESetBrushAlpha", "PESetStrokeOpacity"}));
    EXPECT_DOUBLE_EQ(0.75, controller->brushOpacity());
}

TEST_F(BrushValuesTest, TextureAndContrastTextsAreTruncatedPercents)
{
    UseTool("pastel", true);
    struct Case {
        double value;
        const char* text;
    };
    // 0.999 must read 99%, where rounding would give 100%.
    const Case cases[] = {{0.999, "99%"}, {1.0, "100%"}, {0.0, "0%"}, {0.505, "50%"}};
    for (const Case& c : cases) {
        controller->setBrushTextureHeight(c.value);
        EXPECT_EQ(c.text, controller->brushTextureHeightString()) << c.value;
        controller->setBrushContrast(c.value);
        EXPECT_EQ(c.text, controller->brushContrastString()) << c.value;
    }
    log.Take();
    controller->setBrushTextureHeight(0.25);
    // The engine's ratio runs the other way from the height: 0.25 is sent as 1 - 0.25 = 0.75, and
    // an answer of 0.75 reads as 0.25.
    EXPECT_EQ((std::vector<std::string>{"PESetBrushTextureRatio(0.75)"}), Calls({"PESetBrushTextureRatio"}));
    FakePE_SetAnswer("PEGetBrushTextureRatio", {0.75});
    EXPECT_DOUBLE_EQ(0.25, controller->brushTextureHeight());
}

TEST_F(BrushValuesTest, SwitchesGoToTheEngine)
{
    UseTool("ink");
    int titles = 0;
    controller->hooks().updateMenuTitles = [&titles] { ++titles; };
    controller->setBrushColorBlending(false);
    controller->setBrushTextureEnabled(true);
    controller->setBrushCompositingMode(5);
    EXPECT_EQ((std::vector<std::string>{"PESetColorMixEnabled(false)", "PESetBrushTextureEnabled(true)",
                                        "PESetBrushCompositingMode(5)"}),
              Calls({"PESetColorMixEnabled", "PESetBrushTextureEnabled", "PESetBrushCompositingMode"}));
    // The menu titles are refreshed once over the three calls together, not once for each.
    EXPECT_EQ(1, titles);
    EXPECT_FALSE(controller->brushColorBlending());
    EXPECT_TRUE(controller->brushTextureEnabled());
    EXPECT_EQ(5, controller->brushCompositingMode());
}

// Gives every drag a known start. The texture ratio needs a canned answer because the height is
// read from the engine, and the fake does not answer with what was set.
class BrushEditorTest : public BrushValuesTest {
protected:
    void SetUp() override
    {
        BrushValuesTest::SetUp();
        UseTool("ink");
        controller->setBrushSize(0.5);
        controller->setBrushOpacity(0.5);
        controller->setBrushContrast(0.5);
        FakePE_SetAnswer("PEGetBrushTextureRatio", {0.5});
        log.Take();
    }
};

TEST_F(BrushEditorTest, DragsMoveFromTheBasesAndStopAtTheLimits)
{
    controller->showBrushEditor(0);
    EXPECT_FALSE(controller->isBrushEditorHidden());
    // A delta counts from the value at the start of the drag, not from the last result: 0.5 - 0.8
    // stops at 0, yet the next 0.25 gives 0.75 and not 0.25. Upwards, 0.5 + 0.9 stops at 1.
    controller->brushEditorHorizontalDelta(-0.8);
    EXPECT_DOUBLE_EQ(0.0, controller->brushSize());
    controller->brushEditorHorizontalDelta(0.25);
    EXPECT_DOUBLE_EQ(0.75, controller->brushSize());
    controller->brushEditorVerticalDelta(0.9);
    EXPECT_DOUBLE_EQ(1.0, controller->brushOpacity());
    // During the drag the engine hears the size without announcement.
    EXPECT_EQ((std::vector<std::string>{"PESetBrushWidth(0, false)", "PESetBrushWidth(0.75, false)"}),
              Calls({"PESetBrushWidth"}));
}

TEST_F(BrushEditorTest, OpensCentredUnderThePointerAndStaysWhileShown)
{
    kit::View* overlay = controller->brushEditorView();
    ASSERT_TRUE(overlay && overlay->Superview() && overlay->GetWindow());
    kit::Window* window = overlay->GetWindow();
    kit::Point pointer = window->ConvertPointToScreen(kit::PointMake(300, 200));
    // Captured by reference, so assigning to pointer later moves the mouse for the controller too.
    controller->hooks().mouseLocation = [&pointer] { return pointer; };
    controller->showBrushEditor(0);
    kit::Rect frame = overlay->Superview()->ConvertRectToView(overlay->Frame(), nullptr);
    EXPECT_DOUBLE_EQ(kit::RectMidX(frame), 300);
    // The overlay is centred across on the pointer, but its middle lies 20 points higher.
    EXPECT_DOUBLE_EQ(kit::RectMidY(frame), 200 + 20);
    // A mode change while shown does not move it.
    pointer = window->ConvertPointToScreen(kit::PointMake(500, 400));
    controller->showBrushEditor(1);
    EXPECT_DOUBLE_EQ(kit::RectMidX(overlay->Superview()->ConvertRectToView(overlay->Frame(), nullptr)), 300);
    // Only a showing that follows a hide reads the pointer again, which moves the centre from 300
    // to 500.
    controller->hideBrushEditor();
    controller->showBrushEditor(0);
    EXPECT_DOUBLE_EQ(kit::RectMidX(overlay->Superview()->ConvertRectToView(overlay->Frame(), nullptr)), 500);
}

TEST_F(BrushEditorTest, SecondDragContinuesFromTheFirst)
{
    controller->showBrushEditor(1);
    controller->brushEditorVerticalDelta(0.25);
    EXPECT_DOUBLE_EQ(0.75, controller->brushContrast());
    // Ends the drag and makes the current values the new bases. The contrast goes on from 0.75 to
    // 0.875; from the old base it would be 0.625.
    controller->brushEditorEditBreak();
    controller->brushEditorVerticalDelta(0.125);
    EXPECT_DOUBLE_EQ(0.875, controller->brushContrast());
    controller->brushEditorHorizontalDelta(0.25);
    // Height 0.5 + 0.25 = 0.75, sent as the ratio 0.25.
    EXPECT_EQ((std::vector<std::string>{"PESetBrushTextureRatio(0.25)"}), Calls({"PESetBrushTextureRatio"}));
    // Mode 1 leaves size and opacity alone.
    EXPECT_DOUBLE_EQ(0.5, controller->brushSize());
    EXPECT_DOUBLE_EQ(0.5, controller->brushOpacity());
}

TEST_F(BrushEditorTest, ShowingAgainOnlySwapsTheMode)
{
    controller->showBrushEditor(0);
    controller->brushEditorHorizontalDelta(0.25);
    controller->showBrushEditor(1);
    EXPECT_EQ(1, controller->currentBrushEditorMode());
    controller->showBrushEditor(0);
    // The bases were not taken again: the same delta gives the same size.
    controller->brushEditorHorizontalDelta(0.25);
    // Bases taken again at 0.75 would have led to 1.0.
    EXPECT_DOUBLE_EQ(0.75, controller->brushSize());
}

TEST_F(BrushEditorTest, HidingAnnouncesTheSizeAndRemembersTheValues)
{
    // Starts the tool with parameters made from empty values, so the 0.75 read at the end cannot
    // be left over from earlier.
    store->setBrushParametersForCurrentTool(PenolithBrushParametersStore::createBrushParameters({}, {}).Get());
    controller->showBrushEditor(0);
    controller->brushEditorHorizontalDelta(0.25);
    log.Take();
    controller->hideBrushEditor();
    EXPECT_TRUE(controller->isBrushEditorHidden());
    // The drag sent its size with false; hiding sends the final one again with true. The log was
    // emptied just before, so only the hide's call is seen.
    EXPECT_EQ((std::vector<std::string>{"PESetBrushWidth(0.75, true)"}), Calls({"PESetBrushWidth"}));
    Ref<Dictionary> stored = store->brushParametersForCurrentTool();
    EXPECT_DOUBLE_EQ(0.75, PenolithBrushParametersStore::valuesOf(stored.Get()).relativeSize);
}

} // namespace

namespace {

// Names are looked up by row number, so their order must match the row enumeration, and a new row
// needs a name here.
std::vector<std::string> ShownRows(PenolithViewController* controller)
{
    const char* names[] = {"opacity", "size", "fill scale", "smudge rate", "texture height", "contrast"};
    std::vector<std::string> shown;
    for (int row = 0; row < PenolithBrushEditorRowCount; ++row)
        if (!controller->brushEditorRow(static_cast<PenolithBrushEditorRow>(row))->IsHidden())
            shown.push_back(names[row]);
    return shown;
}

TEST_F(ViewControllerTest, BrushEditorRowsFollowTheModeAndTheTool)
{
    StartWindow();
    struct Case {
        const char* tool;
        int mode;
        std::vector<std::string> rows;
    };
    // In mode 0 the second row depends on the tool; in mode 1 both tools listed get the same two
    // rows.
    const Case cases[] = {
        {"ink", 0, {"opacity", "size"}},
        {"fill", 0, {"opacity", "fill scale"}},
        {"smudge", 0, {"opacity", "smudge rate"}},
        {"pastel", 1, {"texture height", "contrast"}},
        {"fill", 1, {"texture height", "contrast"}},
    };
    for (const Case& c : cases) {
        // Chooses the tool as a palette click would, since the rows follow the controller's own
        // tool change.
        controller->selectToolFromPalette(controller->paletteButtonWithName(c.tool));
        controller->showBrushEditor(c.mode);
        EXPECT_EQ(c.rows, ShownRows(controller.Get())) << c.tool << " " << c.mode;
        controller->hideBrushEditor();
    }
}

} // namespace

namespace {

TEST_F(BrushEditorTest, IndicatorsShowTheValuesAndBoundTheDrags)
{
    controller->showBrushEditor(0);
    PenolithLevelIndicatorView* size = controller->brushEditorIndicator(PenolithBrushEditorRow::Size);
    PenolithLevelIndicatorView* opacity = controller->brushEditorIndicator(PenolithBrushEditorRow::Opacity);
    ASSERT_TRUE(size);
    ASSERT_TRUE(opacity);
    // The size indicator lies along the horizontal drag that changes it, and the opacity indicator
    // has the other orientation.
    EXPECT_EQ(0, size->orientation());
    EXPECT_NE(0, opacity->orientation());
    EXPECT_DOUBLE_EQ(0.5, size->value());
    controller->brushEditorHorizontalDelta(0.25);
    EXPECT_DOUBLE_EQ(0.75, size->value());
    controller->brushEditorVerticalDelta(-0.25);
    EXPECT_DOUBLE_EQ(0.25, opacity->value());

    // The interface may narrow the size's range; drags stop at its bounds.
    size->setMaxValue(0.8);
    controller->brushEditorHorizontalDelta(0.6);
    // 0.5 + 0.6 = 1.1 is cut at the indicator's new maximum, not at 1.0.
    EXPECT_DOUBLE_EQ(0.8, controller->brushSize());
}

} // namespace
