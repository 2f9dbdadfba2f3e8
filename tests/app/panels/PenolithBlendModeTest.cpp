// The blend mode table, the row button's cycle and picture, and the layer
// panel's context-menu states over the engine wrapper (recording fake
// engine): which items are checked, what choosing one does, and that
// configuring the menu changes no layer.
#include "panels/color-layers/PenolithBlendMode.h"
#include "panels/color-layers/PenolithBlendModeMenuStates.h"

#include "fakepe/FakePE.h"

#include "canvas/PenolithEngineWrapper.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

TEST(PenolithBlendMode, TheTableHoldsTheTwentyTwoLayerModesWithoutFiveAndSix)
{
    // A set drops repeats, so two entries sharing a number would bring the size below 22 and fail
    // the count after the loop.
    std::set<int32_t> numbers;
    for (const PenolithBlendModeEntry& entry : PenolithBlendMode_All()) {
        numbers.insert(entry.number);
        EXPECT_EQ(entry.extra, PenolithBlendMode_IsExtra(entry.number)) << entry.name;
        EXPECT_EQ(PenolithBlendMode_NumberForName(entry.name), entry.number);
        // Compares addresses, not contents: the lookup has to return the table's own entry. The
        // loop therefore takes each entry by reference; a copy would have a different address.
        EXPECT_EQ(PenolithBlendMode_FindByMenuStateProperty(entry.menuStateProperty), &entry);
    }
    EXPECT_EQ(numbers.size(), 22u);
    // The count alone would not notice 5 standing in for another number, so the absent numbers are
    // checked by themselves.
    EXPECT_EQ(numbers.count(5) + numbers.count(6) + numbers.count(24), 0u);
    EXPECT_EQ(PenolithBlendMode_Find(5), nullptr);
    EXPECT_STREQ(PenolithBlendMode_Find(17)->name, "Hardmix");
    EXPECT_STREQ(PenolithBlendMode_Find(9)->menuStateProperty, "colorDodgeItemMenuState");
    // The result is an optional, and 0 is a real mode number. Dissolve gives the value 0, while
    // Subtract gives no value, so a caller must ask has_value() and not test the number.
    EXPECT_EQ(PenolithBlendMode_NumberForName("Dissolve"), 0);
    EXPECT_FALSE(PenolithBlendMode_NumberForName("Subtract").has_value());
}

TEST(PenolithBlendMode, OnlyNormalMultiplyScreenAndOverlayAreNotExtra)
{
    for (int32_t mode : {0, 1, 2, 11})
        EXPECT_FALSE(PenolithBlendMode_IsExtra(mode)) << mode;
    for (int32_t mode : {3, 4, 7, 12, 23})
        EXPECT_TRUE(PenolithBlendMode_IsExtra(mode)) << mode;
}

TEST(PenolithBlendMode, TheRowCycleAndItsPictures)
{
    EXPECT_EQ(PenolithBlendMode_NextInRowCycle(0), 1);
    EXPECT_EQ(PenolithBlendMode_NextInRowCycle(1), 2);
    EXPECT_EQ(PenolithBlendMode_NextInRowCycle(2), 0);
    // A mode outside the 0, 1, 2 cycle has no next step of its own. It enters at 1, as 11 and 20
    // do here.
    EXPECT_EQ(PenolithBlendMode_NextInRowCycle(11), 1);
    EXPECT_EQ(PenolithBlendMode_NextInRowCycle(20), 1);
    EXPECT_STREQ(PenolithBlendMode_RowImageName(1), "pn20.blending.brighten");
    EXPECT_STREQ(PenolithBlendMode_RowImageName(2), "pn20.blending.darken");
    // Modes 11 and 3 have no row picture of their own and fall back to the normal one.
    EXPECT_STREQ(PenolithBlendMode_RowImageName(11), "pn20.blending.normal");
    EXPECT_STREQ(PenolithBlendMode_RowImageName(3), "pn20.blending.normal");
}

// A wrapper with three layers; the panel shown, its rows noted.
class PenolithBlendModeMenuStatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakePE_Reset();
        wrapper = PenolithEngineWrapper::make();
        wrapper->configureNumberOfLayers(3);
        PenolithBlendModeMenuHooks hooks;
        // The hook reads panelVisible at the time of the call, so a test can change it after the
        // states are made.
        hooks.isPanelVisible = [this]() { return panelVisible; };
        hooks.showBlendModeOnRow = [this](uint64_t index, int32_t mode) { rows.push_back({index, mode}); };
        hooks.observeState = [this](const std::string& property, long value) {
            observed.push_back(property + "=" + std::to_string(value));
        };
        states = PenolithBlendModeMenuStates::make(wrapper.Get(), hooks);
        // Drops the engine calls made while setting up. Tests that expect an empty record without
        // clearing it first rely on this.
        FakePE_TakeCalls();
    }
    void TearDown() override
    {
        // The states were made on a plain pointer to the wrapper, so they are released first,
        // while the wrapper still exists.
        states = nullptr;
        wrapper = nullptr;
        FakePE_Reset();
    }
    // The states the menu would show, keyed by property.
    std::map<std::string, long> Checked()
    {
        // Holds just the items whose state is not 0. Comparing the whole map therefore also shows
        // that no other item is checked.
        std::map<std::string, long> on;
        for (const PenolithBlendModeEntry& entry : PenolithBlendMode_All())
            if (long state = states->itemMenuState(entry.menuStateProperty))
                on[entry.menuStateProperty] = state;
        // The extra item is no blend mode and has no entry in the table, so the loop above does
        // not reach it.
        if (long extra = states->itemMenuState(PenolithBlendModeMenuStates::ExtraProperty))
            on[PenolithBlendModeMenuStates::ExtraProperty] = extra;
        return on;
    }

    Ref<PenolithEngineWrapper> wrapper;
    Ref<PenolithBlendModeMenuStates> states;
    bool panelVisible = true;
    std::vector<std::pair<uint64_t, int32_t>> rows;
    std::vector<std::string> observed;
};

TEST_F(PenolithBlendModeMenuStatesTest, AnOverlayLayerChecksOverlayOnly)
{
    wrapper->setLayerBlendMode(11, 2);
    states->configureForLayer(2);
    EXPECT_EQ(Checked(), (std::map<std::string, long>{{"overlayItemMenuState", 1}}));
}

TEST_F(PenolithBlendModeMenuStatesTest, ALightenLayerChecksLightenAndTheExtraItem)
{
    // Mode 3 counts as extra, so two items are checked: its own and the extra one. Overlay, mode
    // 11, is not extra and checks one.
    wrapper->setLayerBlendMode(3, 1);
    states->configureForLayer(1);
    EXPECT_EQ(Checked(),
              (std::map<std::string, long>{{"lightenItemMenuState", 1}, {"extraBlendModeItemMenuState", 1}}));
}

TEST_F(PenolithBlendModeMenuStatesTest, ConfiguringSetsEveryStateInMenuOrderAndChangesNoLayer)
{
    wrapper->setLayerBlendMode(20, 1); // not the current layer (0)
    FakePE_TakeCalls();
    states->configureForLayer(1);
    // Setting the item states while configuring must not be taken for the user choosing them, or
    // opening the menu would send modes to the engine.
    EXPECT_TRUE(FakePE_Calls().empty());
    EXPECT_EQ(wrapper->layerBlendModeAtIndex(1), 20);
    EXPECT_TRUE(states->updateEngine());
    // 22 modes and the extra item make 23. The exact count also shows that each state is reported
    // once, and that making the states reported nothing earlier.
    ASSERT_EQ(observed.size(), 23u);
    EXPECT_EQ(observed[0], "normalItemMenuState=0");
    EXPECT_EQ(observed[3], "overlayItemMenuState=0");
    // Mode 20 is hue, which is extra, so this state and the hue state at index 19 are the ones
    // reported as 1.
    EXPECT_EQ(observed[6], "extraBlendModeItemMenuState=1");
    EXPECT_EQ(observed[7], "colorBurnItemMenuState=0");
    EXPECT_EQ(observed[19], "hueItemMenuState=1");
    EXPECT_EQ(observed[22], "luminosityItemMenuState=0");
}

TEST_F(PenolithBlendModeMenuStatesTest, ChoosingAnItemSetsTheRightClickedLayersModeAndShowsItOnTheRow)
{
    states->configureForLayer(2);
    states->setItemMenuState("multiplyItemMenuState", 1);
    EXPECT_EQ(wrapper->layerBlendModeAtIndex(2), 1);
    // Layer 0 is the current layer and layer 2 the right-clicked one. The choice must go to layer
    // 2 and leave the current layer at 0.
    EXPECT_EQ(wrapper->layerBlendModeAtIndex(0), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::pair<uint64_t, int32_t>{2, 1}));
    EXPECT_EQ(observed.back(), "multiplyItemMenuState=1");
}

TEST_F(PenolithBlendModeMenuStatesTest, ChoosingACheckedItemTurnsItOffAndChangesNothing)
{
    wrapper->setLayerBlendMode(2, 1);
    states->configureForLayer(1);
    FakePE_TakeCalls();
    // Choosing a checked item arrives as state 0. A layer always has some mode, so there is
    // nothing to set, and neither the engine nor the row hears of it.
    states->setItemMenuState("screenItemMenuState", 0);
    EXPECT_TRUE(FakePE_Calls().empty());
    EXPECT_EQ(wrapper->layerBlendModeAtIndex(1), 2);
    EXPECT_TRUE(rows.empty());
}

TEST_F(PenolithBlendModeMenuStatesTest, TheExtraItemIsStoredAndSetsNoLayer)
{
    states->setItemMenuState(PenolithBlendModeMenuStates::ExtraProperty, 1);
    EXPECT_EQ(states->itemMenuState(PenolithBlendModeMenuStates::ExtraProperty), 1);
    EXPECT_TRUE(FakePE_Calls().empty());
}

TEST_F(PenolithBlendModeMenuStatesTest, AHiddenPanelsRowIsNotUpdated)
{
    panelVisible = false;
    // Sets the target layer without configuring the item states, which is enough for a choice to
    // reach that layer.
    states->setRightClickLayerIndex(1);
    states->setItemMenuState("darkenItemMenuState", 1);
    // Hiding the panel holds back the row hook alone; the layer still gets mode 4.
    EXPECT_EQ(wrapper->layerBlendModeAtIndex(1), 4);
    EXPECT_TRUE(rows.empty());
}

TEST_F(PenolithBlendModeMenuStatesTest, TheRowButtonWalksFromAnyModeToMultiplyScreenAndNormal)
{
    wrapper->setLayerBlendMode(20, 1);
    // Starting from 20, outside the cycle, the clicks give 1, then 2, then 0, then 1 again. Each
    // click must read the layer's present mode for this to hold.
    for (int32_t expected : {1, 2, 0, 1}) {
        states->setBlendModeFromRow(1);
        EXPECT_EQ(wrapper->layerBlendModeAtIndex(1), expected);
        EXPECT_EQ(rows.back(), (std::pair<uint64_t, int32_t>{1, expected}));
    }
}

TEST_F(PenolithBlendModeMenuStatesTest, ARightClickedIndexBeyondTheLayersShowsNormalAndSetsNothing)
{
    // With three layers the valid indices are 0 to 2. Index 7 is shown as Normal, and a choice
    // made for it is dropped, not moved to another layer or met by adding layers.
    states->configureForLayer(7);
    EXPECT_EQ(Checked(), (std::map<std::string, long>{{"normalItemMenuState", 1}}));
    states->setItemMenuState("hueItemMenuState", 1);
    EXPECT_EQ(wrapper->numberOfLayers(), 3u);
    for (uint64_t index = 0; index < 3; ++index)
        EXPECT_EQ(wrapper->layerBlendModeAtIndex(index), 0);
}

} // namespace
