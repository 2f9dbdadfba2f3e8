/*
 * Checks how a document chooses, stores and passes on brush tip sizes, and how it drives the brush
 * tips palette and the colour mixer. The tests call the document, and recording palettes append
 * each call they get to the fixture's log, so comparing the whole log checks the order as well as
 * the content. Picked sizes live in the document's metadata under the tool's name, which is why
 * some tests read or write that dictionary directly. The last test reaches the same behaviour
 * through the window controller's hooks.
 */
#include "PenolithDocumentTestSupport.h"

#include "shell/PenolithViewControllerHooks.h"

#include "foundation/Number.h"

using foundation::Ref;
using P = PenolithDocumentPalette;

struct SizeCase {
    const char* name;
    uint64_t stored; // 0: none
    uint64_t sizes;
    uint64_t defaultSize;
    uint64_t selected;
};

class PenolithDocumentSizeTest : public PenolithDocumentTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PenolithDocumentSizeTest, TheSelectedSizeIsTheStoredOneElseTheDefaultWithinTheSizes)
{
    const SizeCase& c = GetParam();
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    // Zero stands for no stored size, so the setter is skipped and the metadata keeps no entry for
    // the tool.
    if (c.stored)
        document->setSelectedBrushTipSizeForTool("pencil", nullptr, c.stored);
    // Storing a size logs a line of its own, which would break the exact comparison below.
    log.clear();
    EXPECT_EQ(document->configureBrushTipPaletteWithToolName("pencil", c.sizes, c.defaultSize), c.selected);
    EXPECT_EQ(log, (std::vector<std::string>{"brushTips configure pencil " + std::to_string(c.sizes) + " " +
                                             std::to_string(c.selected)}));
    // The engine gets the number of sizes, not the selected one.
    EXPECT_EQ(wrapper->maxBrushSizeIndexForCurrentTool(), c.sizes);
}

// Only the default is limited to the sizes: with 5 sizes a default of 8 becomes 5, while a stored
// 7 stays 7.
INSTANTIATE_TEST_SUITE_P(Sizes, PenolithDocumentSizeTest,
                         ::testing::Values(SizeCase{"DefaultWithin", 0, 5, 3, 3}, SizeCase{"DefaultBeyond", 0, 5, 8, 5},
                                           SizeCase{"StoredBeyondKept", 7, 5, 3, 7}, SizeCase{"Stored", 4, 5, 3, 4}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(PenolithDocumentTest, APickedSizeIsKeptInTheMetadataPerTool)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->setSelectedBrushTipSizeForTool("watercolor", nullptr, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"brushTips setSelectedSize 4"}));
    EXPECT_EQ(document->selectedBrushTipSizeForTool("watercolor"), 4u);
    // A tool without an entry answers 0, even after another tool has stored a size.
    EXPECT_EQ(document->selectedBrushTipSizeForTool("pencil"), 0u);
    const auto* stored =
        foundation::As<foundation::Number>(document->metaDataDict()->ObjectForKey(std::string_view("watercolor")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->LongLongValue(), 4);

    // Metadata read from a file (a hostile value is no size).
    document->metaDataDict()->SetObjectForKey(foundation::Number::MakeLongLong(-3).Get(), "pencil");
    // An entry of the wrong type counts as none, so configuring falls back to the default, 2 of 4.
    document->metaDataDict()->SetObjectForKey(foundation::Dictionary::Make().Get(), "fill");
    EXPECT_EQ(document->selectedBrushTipSizeForTool("pencil"), 0u);
    EXPECT_EQ(document->configureBrushTipPaletteWithToolName("fill", 4, 2), 2u);
}

TEST_F(PenolithDocumentTest, ForwardsGoToTheBrushTipsPalette)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->markBrushButtonAsSelectedForSize(2);
    document->configureBrushTipPaletteWithCompositingMode(3);
    document->reloadBrushTipEditorData();
    // Wet shows the dry button (hidden 0) and dry hides it (hidden 1).
    document->setWet(true);
    EXPECT_TRUE(document->isWet());
    document->setWet(false);
    EXPECT_EQ(log, (std::vector<std::string>{"brushTips mark 2", "brushTips compositing 3", "brushTips reloadEditorData",
                                             "brushTips dryButtonHidden 0", "brushTips dryButtonHidden 1"}));
}

struct SwapCase {
    long start;
    long afterOne;
    long afterTwo;
};

class PenolithDocumentSwapTest : public PenolithDocumentTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(PenolithDocumentSwapTest, SwappingMovesTheMixerToItsOtherEnd)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    RecordingPalette* mixer = Palette(document.Get(), P::ColorMixer);
    mixer->position = GetParam().start;
    document->swapLastColor();
    EXPECT_EQ(mixer->position, GetParam().afterOne);
    document->swapLastColor();
    EXPECT_EQ(mixer->position, GetParam().afterTwo);
}

// From an end the mixer goes to the other one. From between, 60 goes to 120 first, and the next
// swap takes it to 0.
INSTANTIATE_TEST_SUITE_P(Ends, PenolithDocumentSwapTest,
                         ::testing::Values(SwapCase{120, 0, 120}, SwapCase{0, 120, 0}, SwapCase{60, 120, 0}));

TEST_F(PenolithDocumentTest, ColorsCreationTellsThePaletteThenTheMixer)
{
    Ref<PenolithDocument> document = MakeDocumentWithWindows();
    document->notifyColorsCreation();
    EXPECT_EQ(log, (std::vector<std::string>{"colorPalette documentWasLoaded", "colorMixer documentWasLoaded"}));
}

// The document window's controller reaches the document only through these
// hooks: the loaded flag, the images and the picked sizes must be among them.
TEST_F(PenolithDocumentTest, TheWindowControllersHooksReachTheDocument)
{
    Ref<PenolithDocument> document = MakeDocument();
    PenolithViewControllerHooks hooks;
    document->fillViewControllerHooks(&hooks);
    ASSERT_TRUE(hooks.isLoaded && hooks.loadDocumentImages && hooks.selectFirstLayer &&
                hooks.configureBrushTipPalette && hooks.setSelectedBrushTipSizeForTool);
    EXPECT_FALSE(hooks.isLoaded());
    hooks.setSelectedBrushTipSizeForTool("ink", false, 3);
    EXPECT_EQ(document->selectedBrushTipSizeForTool("ink"), 3u);
    // The 3 stored for ink wins over the default 1; pencil has nothing stored and gets its default
    // 2.
    EXPECT_EQ(hooks.configureBrushTipPalette("ink", 3, 1), 3u);
    EXPECT_EQ(hooks.configureBrushTipPalette("pencil", 3, 2), 2u);
}
