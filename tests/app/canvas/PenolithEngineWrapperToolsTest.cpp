// Tool selection, preset paths, the pattern drawing mode and the paper,
// against the recording fake engine.
#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithPresetPath.h"

#include "WrapperVirtualTimeTest.h"
#include "fakepe/FakePE.h"
#include "support/ConsoleLogCapture.h"

#include "foundation/Array.h"
#include "foundation/String.h"
#include "kit/Application.h"
#include "kit/Clock.h"
#include "kit/RunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using foundation::Array;
using foundation::Ref;

namespace {

using Lines = std::vector<std::string>;

// Sizes are padded to two digits, so 2 gives "02", while 123 keeps its three. "fill" and "text"
// ignore the size, and the pattern preset needs both "fill" and mode 1: watercolor in mode 1 keeps
// its own file.
TEST(PenolithPresetPathTest, ToolAndSizeGiveThePresetFile)
{
    struct Case {
        const char* tool;
        uint64_t size;
        long patternMode;
        const char* path;
    };
    const Case cases[] = {
        {"pencil", 2, 0, "xmls/pencil.02.xml"},
        {"pencil", 12, 0, "xmls/pencil.12.xml"},
        {"watercolor", 3, 1, "xmls/watercolor.03.xml"},
        {"eraser", 0, 0, "xmls/eraser.00.xml"},
        {"pen", 123, 0, "xmls/pen.123.xml"},
        {"fill", 7, 1, "xmls/marker.pattern.xml"},
        {"fill", 7, 0, "xmls/fill.01.xml"},
        {"fill", 3, 2, "xmls/fill.01.xml"},
        {"text", 9, 1, "xmls/text.01.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PenolithPresetPath_ForTool(c.tool, c.size, c.patternMode), c.path) << c.tool << " " << c.size;
}

TEST(PenolithPresetPathTest, PaperAliasAndFiles)
{
    // This name is an alias, so the three files are built from "smallgrain". A name without an
    // alias, such as "finegrain", goes into the paths unchanged.
    PenolithPaperFiles aliased = PenolithPresetPath_PaperFiles("Paper 07");
    EXPECT_EQ(aliased.paperImage, "papers/smallgrain.paper.png");
    EXPECT_EQ(aliased.alphaGrain, "grains/smallgrain.grain.png");
    EXPECT_EQ(aliased.colorGrain, "grains/smallgrain.grey.png");
    PenolithPaperFiles plain = PenolithPresetPath_PaperFiles("finegrain");
    EXPECT_EQ(plain.paperImage, "papers/finegrain.paper.png");
    EXPECT_EQ(plain.alphaGrain, "grains/finegrain.grain.png");
    EXPECT_EQ(plain.colorGrain, "grains/finegrain.grey.png");
    // The alias must match exactly. Without the leading zero the name comes back as it was given.
    EXPECT_EQ(PenolithPresetPath_PaperAlias("Paper 7"), "Paper 7");
}

TEST(PenolithPresetPathTest, WhichLoadsRunBehindTheIndicator)
{
    struct Case {
        const char* path;
        bool wet;
        bool shows;
    };
    // A layer that is not wet never shows the indicator here, whatever the path. On a wet one, 03
    // shows it and 13 does not, so the last digit alone does not decide. The folder is not needed
    // for a match.
    const Case cases[] = {
        {"xmls/watercolor.05.xml", true, false}, {"xmls/watercolor.03.xml", true, true},
        {"xmls/watercolor.06.xml", true, true},  {"xmls/pencil.01.xml", true, true},
        {"xmls/watercolor.03.xml", false, false}, {"xmls/pencil.01.xml", false, false},
        {"watercolor.06.xml", true, true},        {"xmls/watercolor.13.xml", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PenolithPresetPath_LoadShowsIndicator(c.path, c.wet), c.shows) << c.path << " wet " << c.wet;
}

// Runs the tool tests on the virtual-time base, where the journal lists canvas and engine calls in
// one sequence. That lets a test check their order against each other.
class WrapperToolsTest : public WrapperVirtualTimeTest {
protected:
    WrapperToolsTest() : WrapperVirtualTimeTest(100.0) {}

    void SetUp() override
    {
        WrapperVirtualTimeTest::SetUp();
        // Refreshing the canvas can cause engine calls, so the log is emptied after it, not
        // before. Tests then compare the journal from their own first action.
        RefreshCanvasNotingActivity();
        FakePE_TakeCalls();
    }
};

// The two questions asked ahead of a load when no sticker is pending. A pending one puts its own
// steps between them, so that test lists the calls itself.
const Lines LoadChecks = {"PEStickerExists()", "PEDryMainLayerUsesEdgeDarkening()"};

// Builds the calls of one load that shows no activity window. The null stands for the missing load
// handler, so this fits only selections made with nullptr. The frame is drawn before the selection
// returns.
Lines LoadOf(const std::string& path)
{
    return {"canvas setMode 0", "PELoadPreset(\"" + path + "\", null)", "canvas setNeedsDisplay",
            "canvas displayNow", "PEOnDrawFrame()", "(no activity window)"};
}

TEST_F(WrapperToolsTest, PencilSelectionLoadsItsPresetAndSwitchesTheGradientOff)
{
    // The gradient is switched on first, so finding it off later can only come from the selection.
    wrapper->setGradientActive(true);
    wrapper->selectToolNamed("pencil", false, 2, nullptr);
    EXPECT_EQ(wrapper->currentToolPath(), "xmls/pencil.02.xml");
    EXPECT_FALSE(wrapper->isGradientActive());
    Lines expected = LoadChecks;
    for (const std::string& line : LoadOf("xmls/pencil.02.xml"))
        expected.push_back(line);
    EXPECT_EQ(journal.Take(), expected);
}

TEST_F(WrapperToolsTest, FillAndTextKeepTheGradientMode)
{
    for (const char* tool : {"fill", "text"}) {
        // Set again for each tool, so the second one does not depend on what the first left
        // behind.
        wrapper->setGradientActive(true);
        wrapper->selectToolNamed(tool, false, 4, nullptr);
        EXPECT_TRUE(wrapper->isGradientActive()) << tool;
        EXPECT_EQ(wrapper->currentToolPath(), std::string("xmls/") + tool + ".01.xml");
    }
}

TEST_F(WrapperToolsTest, PatternModeDrawsWithThePatternsAtTheFillOpacity)
{
    wrapper->setPatternModeProvider([] { return 1L; });
    Ref<Array> names = Array::Make();
    names->AddObject(foundation::String::Make("dots").Get());
    names->AddObject(foundation::String::Make("stripes").Get());
    wrapper->setFillingImageNames(names);
    // The opacity is passed on as the fraction 0.5, not turned into a percentage as in the layer
    // entries.
    wrapper->setFillingOpacity(0.5);
    wrapper->selectToolNamed("fill", false, 3, nullptr);
    EXPECT_EQ(wrapper->currentToolPath(), "xmls/marker.pattern.xml");
    Lines expected = LoadChecks;
    for (const std::string& line : LoadOf("xmls/marker.pattern.xml"))
        expected.push_back(line);
    // After the usual load comes a second redraw, then the stroke opacity and the textures. The
    // names are joined with a colon, each wrapped as "patterns/" + name + ".png".
    for (const char* line : {"canvas setNeedsDisplay", "canvas displayNow", "PEOnDrawFrame()", "(no activity window)",
                             "PESetStrokeOpacity(0.5)",
                             "PESetPaperTextures(\"patterns/dots.png:patterns/stripes.png\")"})
        expected.push_back(line);
    EXPECT_EQ(journal.Take(), expected);

    // An empty list must replace the earlier names and reach the engine as null, not as an empty
    // string.
    wrapper->setFillingImageNames(Array::Make());
    wrapper->selectToolNamed("fill", false, 3, nullptr);
    Lines calls = journal.Take();
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // recorded.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "PESetPaperTextures(null)");
}

TEST_F(WrapperToolsTest, OtherFillModesLeaveStrokeOpacityAndTexturesAlone)
{
    // Modes on both sides of 1 are tried, which shows that the pattern branch tests for exactly 1
    // and not for any nonzero value.
    for (long mode : {0L, 2L}) {
        wrapper->setPatternModeProvider([mode] { return mode; });
        wrapper->setFillingOpacity(0.5);
        wrapper->selectToolNamed("fill", false, 6, nullptr);
        EXPECT_EQ(wrapper->currentToolPath(), "xmls/fill.01.xml");
        // Looks for the function names alone, so a call with any argument would fail the test.
        for (const std::string& call : journal.Take()) {
            EXPECT_EQ(call.find("PESetStrokeOpacity"), std::string::npos);
            EXPECT_EQ(call.find("PESetPaperTextures"), std::string::npos);
        }
    }
}

TEST_F(WrapperToolsTest, APendingStickerIsAppliedBeforeTheLoad)
{
    // Answers the first question with yes, which starts the sticker steps.
    FakePE_QueueAnswer("PEStickerExists", {1});
    wrapper->selectToolAtPath("xmls/pen.01.xml", nullptr);
    // The sticker is applied, its layer marked dirty and a frame drawn before the second question.
    // The preset is loaded only after that, so the sticker lands on the canvas under the old tool.
    Lines expected = {"PEStickerExists()",       "canvas setNeedsDisplay", "PEApplySticker()",
                      "canvas markLayerDirty",   "PEOnDrawFrame()",        "(no activity window)",
                      "canvas rebuildCursorRects", "PEDryMainLayerUsesEdgeDarkening()"};
    for (const std::string& line : LoadOf("xmls/pen.01.xml"))
        expected.push_back(line);
    EXPECT_EQ(journal.Take(), expected);
}

TEST_F(WrapperToolsTest, LoadsThatDryEdgeDarkenedPaintRunBehindTheActivityWindow)
{
    // Both answers stay in force for the four cases, so the path alone decides whether the window
    // appears.
    FakePE_SetAnswer("PEDryMainLayerUsesEdgeDarkening", {1});
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    struct Case {
        const char* path;
        bool behindIndicator;
    };
    for (Case c : {Case{"xmls/watercolor.05.xml", false}, Case{"xmls/watercolor.03.xml", true},
                   Case{"xmls/watercolor.06.xml", true}, Case{"xmls/pencil.01.xml", true}}) {
        SCOPED_TRACE(c.path);
        // Virtual time runs on from case to case, so each one measures from its own start.
        double start = kit::Clock_Now();
        wrapper->selectToolAtPath(c.path, nullptr);
        Lines calls = journal.Take();
        bool shown = std::find(calls.begin(), calls.end(), "(activity window shown)") != calls.end();
        EXPECT_EQ(shown, c.behindIndicator);
        // A load behind the window must take at least 0.25 on the virtual clock, and one without
        // it must stay below that.
        EXPECT_EQ(kit::Clock_Now() - start >= 0.25, c.behindIndicator);
        // The window is gone by the time the selection returns, also in the cases that showed it.
        EXPECT_FALSE(wrapper->activityIndicator());
    }
}

TEST_F(WrapperToolsTest, LoadHandlerGetsTheEngineAnswer)
{
    ConsoleLogCapture log;
    // The queued answers are used in order, one per load. The first number says whether the load
    // passed, and the others follow as alpha, opacity, width, compositing mode and dried.
    FakePE_QueueAnswer("onPresetLoaded", {1, 0.5, 0.75, 0.25, 1, 0});
    FakePE_QueueAnswer("onPresetLoaded", {0, 0, 0, 0, 0, 0});
    // The wrapper serves as its own load handler here. With nullptr, as in the other tests, the
    // engine is given none.
    wrapper->selectToolAtPath("xmls/pen.01.xml", wrapper.Get());
    wrapper->selectToolAtPath("xmls/pen.01.xml", wrapper.Get());
    EXPECT_EQ(log.Count("The previous load passed with these values:\nalpha = 0.500000\nopacity = 0.750000\n"
                        "width = 0.250000\ncompositingMode = 1\ndried = 0"),
              1);
    // With a first number of 0 the wrapper logs the failure text in place of the values.
    EXPECT_EQ(log.Count("The previous load failed. Maybe the same xml was requested?"), 1);
}

TEST_F(WrapperToolsTest, PaperIsOpaqueWhiteNotUndoableAndAnsweredToTheWrapper)
{
    // A null handler makes the wrapper itself the receiver, unlike a tool selection, where null is
    // passed through. The final false in the expected call is the undo flag.
    wrapper->setPaper("Paper 07", nullptr);
    EXPECT_EQ(journal.Take(), Lines{"PESetPaper(\"papers/smallgrain.paper.png\", [1, 1, 1, 1], "
                                    "\"grains/smallgrain.grain.png\", \"grains/smallgrain.grey.png\", "
                                    "<PenolithEngineWrapper>, false)"});
    // Setting the paper draws no frame of its own. The answer arrives with the next one, so the
    // test draws it by hand.
    PEOnDrawFrame();
    EXPECT_EQ(journal.Take(), (Lines{"PEOnDrawFrame()", "-> <PenolithEngineWrapper> onPaperSet"}));

    // An empty array serves as a recognisable handler: it prints as [], which shows that a given
    // handler is passed on in place of the wrapper.
    Ref<Array> handler = Array::Make();
    wrapper->setPaper("finegrain", handler.Get());
    EXPECT_EQ(journal.Take(), Lines{"PESetPaper(\"papers/finegrain.paper.png\", [1, 1, 1, 1], "
                                    "\"grains/finegrain.grain.png\", \"grains/finegrain.grey.png\", [], "
                                    "false)"});
}

} // namespace
