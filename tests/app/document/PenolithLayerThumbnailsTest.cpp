/*
 * Checks how layer pixels are read for thumbnails and how the layer panel is told to redraw. The
 * reading tests run against a fake engine: a request goes to the canvas, a forced frame makes the
 * engine answer, and the handler's list and the call journal show the result and the order. The
 * panel tests need no engine unless the current layer matters; they replace the panel's hooks with
 * ones that note each request. Reading all layers requires a ready wrapper, while reading a single
 * one does not.
 */
#include "documents/document/PenolithLayerThumbnails.h"

#include "DocumentTestSupport.h"

#include "foundation/Null.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

namespace {

class LayerThumbnails : public DocumentEngineTest {
protected:
    // Notes each answer as the layer index and the byte count, or "null" for the null marker.
    foundation::Ref<LayerReadHandler> handler = LayerReadHandler::Make();
};

// A panel that writes what it is asked into a list.
struct TestPanel {
    bool visible = true;
    // The row count is fixed by the test; populateScrollView only notes the request and adds no
    // rows.
    uint64_t rows = 0;
    Lines asked;

    PenolithLayerPanelHooks Hooks()
    {
        // The hooks capture this panel, so it must outlive them.
        PenolithLayerPanelHooks hooks;
        hooks.isWindowVisible = [this] { return visible; };
        hooks.thumbnailCount = [this] { return rows; };
        hooks.populateScrollView = [this] { asked.push_back("populateScrollView"); };
        hooks.refreshThumbnails = [this] { asked.push_back("refreshThumbnails"); };
        // The request is noted even when the row does not exist; the return value alone tells the
        // caller that it failed.
        hooks.refreshThumbnailAtIndex = [this](uint64_t index) {
            asked.push_back("refreshThumbnailAtIndex " + std::to_string(index));
            return index < rows;
        };
        return hooks;
    }
};

} // namespace

TEST_F(LayerThumbnails, EveryLayerIsReadInOneForcedFrameBeforeTheCallReturns)
{
    SetLayers({{}, {}, {}});
    // Without this the call would ask for nothing, as the next test shows.
    wrapper->setReady(true);
    // Take empties the journal, so the lines read later come from the call under test and not from
    // the setup.
    journal.Take();
    PenolithLayerThumbnails_ReadAllLayers(&canvas, wrapper.Get(), kit::Size{63.9, 40.2}, handler.Get());
    // The size 63.9 x 40.2 is cut to 63 x 40, and four bytes per pixel give 63 * 40 * 4 = 10080.
    EXPECT_EQ(handler->answers, (Lines{"0:10080", "1:10080", "2:10080"}));
    Lines calls = journal.Take();
    // All three requests come before the one displayNow in fourth place: a single frame answers
    // them all, instead of one frame per layer.
    Lines reads(calls.begin(), calls.begin() + 3);
    EXPECT_EQ(reads, (Lines{"PEGetLayerCurrentRawData(0, <LayerReadHandler>, 63, 40, false)",
                            "PEGetLayerCurrentRawData(1, <LayerReadHandler>, 63, 40, false)",
                            "PEGetLayerCurrentRawData(2, <LayerReadHandler>, 63, 40, false)"}));
    EXPECT_EQ(calls[3], "canvas displayNow");
}

TEST_F(LayerThumbnails, BeforeTheWrapperIsReadyNothingIsAskedAndNoFrameDrawn)
{
    SetLayers({{}, {}, {}});
    journal.Take();
    PenolithLayerThumbnails_ReadAllLayers(&canvas, wrapper.Get(), kit::Size{64, 40}, handler.Get());
    // The wrapper was never set ready, so there is neither a request nor a frame; the empty
    // journal covers both.
    EXPECT_TRUE(handler->answers.empty());
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(LayerThumbnails, OneLayerIsReadEvenBeforeReadyWithTheWetFlag)
{
    SetLayers({{}, {}, {}});
    journal.Take();
    // Here 10.5 x 8.9 becomes 10 x 8, hence 10 * 8 * 4 = 320 bytes. The last argument is handed
    // through to the engine as the wet flag.
    PenolithLayerThumbnails_ReadLayer(&canvas, 1, kit::Size{10.5, 8.9}, handler.Get(), true);
    EXPECT_EQ(handler->answers, (Lines{"1:320"}));
    Lines calls = journal.Take();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "PEGetLayerCurrentRawData(1, <LayerReadHandler>, 10, 8, true)");
    EXPECT_EQ(calls[1], "canvas displayNow");
}

TEST_F(LayerThumbnails, AnEmptyLayerAnswersTheNullMarker)
{
    SetLayers({{}, {}, {}});
    // The engine's answer is swapped for the null object, which the handler must accept in place
    // of data.
    FakePE_SetObjectAnswer("onLayerRawDataReady", foundation::Null::Get());
    PenolithLayerThumbnails_ReadLayer(&canvas, 2, kit::Size{4, 4}, handler.Get(), false);
    EXPECT_EQ(handler->answers, (Lines{"2:null"}));
}

TEST(LayerPanelRefresh, TheRulesOfTheThreeRefreshes)
{
    struct Case {
        const char* what;
        bool visible;
        uint64_t rows;
        // The expected requests for loading, refreshing and the combined call. The combined one
        // fills an empty panel and refreshes a filled one, so it never does both.
        Lines load, refresh, either;
    } cases[] = {
        {"hidden, no rows", false, 0, {}, {}, {}},
        {"hidden, rows", false, 3, {}, {}, {}},
        {"visible, no rows", true, 0, {"populateScrollView"}, {"refreshThumbnails"}, {"populateScrollView"}},
        {"visible, rows", true, 3, {}, {"refreshThumbnails"}, {"refreshThumbnails"}},
    };
    for (const Case& c : cases) {
        // One panel serves all three calls with its list cleared in between, so each call meets
        // the same visibility and row count.
        TestPanel panel{c.visible, c.rows, {}};
        PenolithLayerThumbnails_LoadLayerPaletteIfNeeded(panel.Hooks());
        EXPECT_EQ(panel.asked, c.load) << c.what;
        panel.asked.clear();
        PenolithLayerThumbnails_RefreshLayerPaletteIfNeeded(panel.Hooks());
        EXPECT_EQ(panel.asked, c.refresh) << c.what;
        panel.asked.clear();
        PenolithLayerThumbnails_RefreshLayerPaletteThumbnails(panel.Hooks());
        EXPECT_EQ(panel.asked, c.either) << c.what;
    }
    // No panel at all: nothing happens and nothing breaks.
    PenolithLayerPanelHooks none;
    PenolithLayerThumbnails_LoadLayerPaletteIfNeeded(none);
    PenolithLayerThumbnails_RefreshLayerPaletteIfNeeded(none);
    PenolithLayerThumbnails_RefreshLayerPaletteThumbnails(none);
}

TEST_F(LayerThumbnails, ErasingClearsTheCurrentLayerAndRefreshesItsRow)
{
    SetLayers({{}, {}, {}});
    wrapper->setCurrentLayerIndex(1);
    journal.Take();
    TestPanel panel{true, 3, {}};
    PenolithLayerThumbnails_EraseCurrentLayer(panel.Hooks(), wrapper.Get());
    bool erased = false;
    // The erase call is searched for among all the journal's lines, since its position does not
    // matter here.
    for (const std::string& line : journal.Take())
        erased = erased || line == "PEEraseLayer(1, true)";
    EXPECT_TRUE(erased);
    EXPECT_EQ(panel.asked, (Lines{"refreshThumbnailAtIndex 1"}));

    panel.asked.clear();
    EXPECT_TRUE(PenolithLayerThumbnails_RefreshThumbnailForCurrentLayer(panel.Hooks(), wrapper.Get()));
    EXPECT_EQ(panel.asked, (Lines{"refreshThumbnailAtIndex 1"}));
    // One row means only index 0 exists. The current layer is 1, so the panel's refusal must come
    // back as false, as must missing hooks.
    TestPanel fewRows{true, 1, {}};
    EXPECT_FALSE(PenolithLayerThumbnails_RefreshThumbnailForCurrentLayer(fewRows.Hooks(), wrapper.Get()));
    EXPECT_FALSE(PenolithLayerThumbnails_RefreshThumbnailForCurrentLayer(PenolithLayerPanelHooks{}, wrapper.Get()));
}
