// The engine wrapper's layer operations against the recording fake engine:
// the engine calls and canvas requests in order, `layersInfo` after each
// operation, bad indices refused, and the current layer kept the same for
// the wrapper and the engine.
#include "canvas/PenolithEngineWrapper.h"

#include "RecordingCanvas.h"
#include "fakepe/FakePE.h"
#include "support/ConsoleLogCapture.h"

#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using foundation::Array;
using foundation::Dictionary;
using foundation::Number;
using foundation::Ref;

namespace {

using Lines = std::vector<std::string>;

// What every drying check asks when nothing is wet and no sticker floats.
const Lines DryChecks = {"PEIsMainLayerWet()", "PEStickerExists()"};

// Joins partial journals into one expected journal, so that tests can name the repeated drying
// questions once and list just what is special to the operation.
Lines Concat(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Puts a wrapper between the fake engine and a recording canvas. Both write to one journal, which
// lets the tests check the order of engine calls against canvas requests. `Take` empties the
// journal, so each expectation starts after the previous one.
class WrapperLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears answers and scripts left by an earlier test before the wrapper is made, since
        // making it already calls the engine.
        FakePE_Reset();
        wrapper = PenolithEngineWrapper::make();
        wrapper->setViewToRefresh(&canvas);
        // Drops the calls from making the wrapper, so that journals start with the test's own
        // operations.
        FakePE_TakeCalls();
    }
    void TearDown() override
    {
        // The wrapper is detached from the canvas before the fixture's members go away.
        wrapper->setViewToRefresh(nullptr);
        FakePE_Reset();
    }

    // `count` entries, entry i tagged with the id i (a key of the test's own,
    // carried along by moves and copies), layer `current` selected.
    void Stack(uint64_t count, uint64_t current)
    {
        // `current` must be below `count`, or the wrapper refuses the selection. The final `Take`
        // hides the calls made by this preparation.
        wrapper->configureNumberOfLayers(count);
        for (uint64_t i = 0; i < count; ++i)
            Entry(i)->SetObjectForKey(Number::MakeLongLong(static_cast<long long>(i)).Get(), "id");
        wrapper->setCurrentLayerIndex(current);
        journal.Take();
    }

    // The wrapper's own entry, not a copy: what a test writes into it is what the wrapper's
    // readers answer.
    Dictionary* Entry(uint64_t i) { return foundation::As<Dictionary>(wrapper->layersInfo()->ObjectAtIndex(i)); }

    // The ids of the entries bottom first; "-" for an entry without one.
    std::string Ids()
    {
        // Shows the order of the whole stack in one string: after moving layer 1 of four to the
        // top it is "0 2 3 1". A duplicate carries the id of its source, a newly made entry has
        // none.
        std::string text;
        for (uint64_t i = 0; i < wrapper->numberOfLayers(); ++i) {
            auto* id = foundation::As<Number>(Entry(i)->ObjectForKey(std::string_view("id")));
            text += (i ? " " : "") + (id ? std::to_string(id->LongLongValue()) : std::string("-"));
        }
        return text;
    }

    // Compares contents. An entry tagged by `Stack` does not match, because the default entry has
    // no "id".
    bool IsDefault(uint64_t i)
    {
        return Entry(i)->IsEqual(PenolithEngineWrapper::defaultLayerInfo().Get());
    }

    // The order of these members matters: the canvas keeps a pointer to the journal, so the
    // journal is built first and destroyed after it.
    CanvasJournal journal;
    RecordingCanvas canvas{&journal};
    Ref<PenolithEngineWrapper> wrapper;
};

TEST_F(WrapperLayersTest, ReadersAnswerTheEntriesAndDefaultsForABadIndex)
{
    Stack(3, 1);
    // Written straight into the entry, past the setters, so the readers are shown to answer from
    // `layersInfo` without help from the engine.
    Entry(2)->SetObjectForKey(Number::MakeBool(true).Get(), PenolithLayerInfoHiddenKey);
    Entry(2)->SetObjectForKey(Number::MakeBool(true).Get(), PenolithLayerInfoAlphaLockedKey);
    Entry(2)->SetObjectForKey(Number::MakeDouble(42.5).Get(), PenolithLayerInfoOpacityKey);
    Entry(2)->SetObjectForKey(Number::MakeLongLong(11).Get(), PenolithLayerInfoBlendModeKey);
    EXPECT_TRUE(wrapper->isLayerHiddenAtIndex(2));
    EXPECT_TRUE(wrapper->isLayerAlphaLockedAtIndex(2));
    EXPECT_DOUBLE_EQ(wrapper->layerOpacityAtIndex(2), 42.5);
    EXPECT_EQ(wrapper->layerBlendModeAtIndex(2), 11);
    // Never set: no key, reads NO.
    EXPECT_FALSE(wrapper->isLayerAlphaLockedAtIndex(1));

    ConsoleLogCapture log;
    // With three layers, index 3 is the first bad one. Readers answer a default and log instead of
    // failing.
    EXPECT_FALSE(wrapper->isLayerHiddenAtIndex(3));
    EXPECT_FALSE(wrapper->isLayerAlphaLockedAtIndex(3));
    EXPECT_DOUBLE_EQ(wrapper->layerOpacityAtIndex(3), 1.0);
    EXPECT_EQ(wrapper->layerBlendModeAtIndex(UINT64_MAX), 0);
    // One message for each of the four bad reads.
    ASSERT_EQ(log.Messages().size(), 4u);
    for (const std::string& message : log.Messages())
        EXPECT_NE(message.find(" : layer index out of bounds : "), std::string::npos) << message;
    EXPECT_TRUE(log.Contains("isLayerHiddenAtIndex(uint64_t) const : layer index out of bounds : 3 - 3 layers"));
    // The index is logged as a signed number, so UINT64_MAX appears as -1.
    EXPECT_TRUE(log.Contains(": layer index out of bounds : -1 - 3 layers"));
}

TEST_F(WrapperLayersTest, SelectingTheCurrentLayerAgainDoesNotDry)
{
    Stack(3, 1);
    // Made wet on purpose: if the selection tried to dry, it would show. The empty journal proves
    // that not even the question was asked.
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    wrapper->setCurrentLayerIndex(1);
    EXPECT_EQ(journal.Take(), Lines{});
}

TEST_F(WrapperLayersTest, SelectingBeyondTheStackDriesLogsAndKeepsTheIndex)
{
    Stack(3, 1);
    FakePE_SetAnswer("PEIsMainLayerWet", {1});
    FakePE_SetAnswer("PEDryMainLayer", {1});
    ConsoleLogCapture log;
    // Drying comes before the range check, so the wet layer is dried although the selection is
    // then refused. No "PESetLayerIndex" may reach the engine.
    wrapper->setCurrentLayerIndex(3);
    EXPECT_EQ(wrapper->currentLayerIndex(), 1u);
    EXPECT_TRUE(log.Contains("setCurrentLayerIndex(uint64_t) : layer index out of bounds 3 - 3"));
    EXPECT_EQ(journal.Take(), (Lines{"PEIsMainLayerWet()", "PEDryMainLayerUsesEdgeDarkening()", "PEDryMainLayer()",
                                     "canvas setNeedsDisplay", "canvas markLayerDirty", "PEOnDrawFrame()",
                                     "canvas rebuildCursorRects"}));

    // With the layer dry again, a valid selection asks the two drying questions and then tells the
    // engine.
    FakePE_SetAnswer("PEIsMainLayerWet", {0});
    wrapper->setCurrentLayerIndex(2);
    EXPECT_EQ(wrapper->currentLayerIndex(), 2u);
    EXPECT_EQ(journal.Take(), Concat({DryChecks, {"PESetLayerIndex(2)"}}));
}

TEST_F(WrapperLayersTest, PropertySettersDryFirstThenCallTheEngineAndStore)
{
    Stack(3, 1);
    // The arguments are the value, the index and whether to redraw. The alpha lock passes false,
    // so its part of the journal has no "canvas setNeedsDisplay".
    wrapper->setLayerHidden(true, 2, true);
    wrapper->setLayerAlphaLocked(true, 2, false);
    wrapper->setLayerBlendMode(11, 2, true);
    // Each setter repeats the drying questions; nothing is remembered from the call before.
    EXPECT_EQ(journal.Take(),
              Concat({DryChecks, {"PESetHidden(2, true)", "canvas setNeedsDisplay"}, DryChecks,
                      {"PESetAlphaLocked(2, true)"}, DryChecks,
                      {"PESetCompositingMode(2, 11)", "canvas setNeedsDisplay"}}));
    EXPECT_TRUE(wrapper->isLayerHiddenAtIndex(2));
    EXPECT_TRUE(wrapper->isLayerAlphaLockedAtIndex(2));
    EXPECT_EQ(wrapper->layerBlendModeAtIndex(2), 11);
    EXPECT_FALSE(wrapper->isLayerHiddenAtIndex(1));
}

TEST_F(WrapperLayersTest, OpacityPreviewKeepsTheCommittedValueAndACommitRestoresItFirst)
{
    Stack(3, 1);
    // Opacity is a percentage for the wrapper and a fraction for the engine: 40 becomes 0.4. The
    // third argument is the commit flag, the fourth the redraw flag.
    wrapper->setLayerOpacity(40, 1, false, true);
    EXPECT_EQ(journal.Take(), Concat({DryChecks, {"PESetOpacity(1, 0.4, false)", "canvas setNeedsDisplay"}}));
    // A preview changes the engine but not the entry, which keeps the last committed 100.
    EXPECT_DOUBLE_EQ(wrapper->layerOpacityAtIndex(1), 100.0);

    wrapper->setLayerOpacity(40, 1, true, false);
    // The commit first sets the engine back to the stored 100 / 100 = 1 without committing, then
    // commits 0.4. The committed change thus starts from the last committed value and not from the
    // preview.
    EXPECT_EQ(journal.Take(), Concat({DryChecks, {"PESetOpacity(1, 1, false)", "PESetOpacity(1, 0.4, true)"}}));
    // The expected value goes through a float on purpose, matching a percentage handled as one.
    EXPECT_DOUBLE_EQ(wrapper->layerOpacityAtIndex(1), static_cast<double>(40.0f));
}

TEST_F(WrapperLayersTest, AddedLayerTakesMultiplyWhenTheBrushComposites)
{
    // `brushMode` is what the provider reports, `layerMode` what the new layer must get.
    struct Case {
        int brushMode;
        int layerMode;
    };
    // Modes 5 and 1 both give a layer with mode 1; a brush mode of 0 leaves it at 0.
    for (Case c : {Case{5, 1}, Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.brushMode);
        // Rebuilt in each round, since the round before left four layers.
        Stack(3, 1);
        wrapper->setBrushCompositingModeProvider([c] { return c.brushMode; });
        wrapper->addLayer();
        // The new layer's index is the old count, 3. Adding it and setting its mode lie in one
        // undo group, so a single undo covers both.
        EXPECT_EQ(journal.Take(),
                  Concat({DryChecks,
                          {"PEOpenUndoGroup()", "PEAddLayer(true)",
                           "PESetCompositingMode(3, " + std::to_string(c.layerMode) + ")", "PECloseUndoGroup()",
                           "canvas setNeedsDisplay"}}));
        ASSERT_EQ(wrapper->numberOfLayers(), 4u);
        EXPECT_EQ(wrapper->layerBlendModeAtIndex(3), c.layerMode);
        // Adding a layer does not select it.
        EXPECT_EQ(wrapper->currentLayerIndex(), 1u);
    }
}

TEST_F(WrapperLayersTest, AddAndDuplicateDoNothingWithoutLayers)
{
    // Empties the entries behind the wrapper. Both operations still ask the drying questions, then
    // stop before the engine is told to add or duplicate.
    wrapper->setLayersInfo(Array::Make());
    wrapper->addLayer();
    wrapper->duplicateLayerAtIndex(0);
    EXPECT_EQ(wrapper->numberOfLayers(), 0u);
    EXPECT_EQ(journal.Take(), Concat({DryChecks, DryChecks}));
}

TEST_F(WrapperLayersTest, DuplicateInsertsAnIndependentCopyAbove)
{
    Stack(3, 1);
    // The copy goes to index 2, above its source, and the old layer 2 moves up.
    wrapper->duplicateLayerAtIndex(1);
    EXPECT_EQ(journal.Take(), Concat({DryChecks, {"PEDuplicate(1)", "canvas setNeedsDisplay"}}));
    EXPECT_EQ(Ids(), "0 1 1 2");
    // Different objects, not one entry listed twice. With a shared entry, hiding the copy below
    // would hide the source as well.
    EXPECT_NE(Entry(1), Entry(2));
    wrapper->setLayerHidden(true, 2, false);
    EXPECT_FALSE(wrapper->isLayerHiddenAtIndex(1));
}

// Every operation that takes a layer index refuses one beyond the stack with
// the wrapper's log line, and touches neither the engine nor `layersInfo`.
TEST_F(WrapperLayersTest, EveryIndexedOperationRefusesABadIndex)
{
    // `index` is the number expected in the log line; for a move it is whichever end is out of
    // range. `calls` is the journal up to the refusal.
    struct Case {
        const char* name;
        std::function<void(PenolithEngineWrapper*)> operation;
        const char* method;
        const char* index;
        Lines calls;
    };
    // Most operations ask the drying questions before they check the index. The flips do not dry
    // at all, so they expect an empty journal.
    const Case cases[] = {
        {"duplicate", [](auto* w) { w->duplicateLayerAtIndex(3); }, "duplicateLayerAtIndex", "3", DryChecks},
        {"duplicate far", [](auto* w) { w->duplicateLayerAtIndex(1000); }, "duplicateLayerAtIndex", "1000",
         DryChecks},
        {"delete", [](auto* w) { w->deleteLayerAtIndex(3); }, "deleteLayerAtIndex", "3", DryChecks},
        {"erase", [](auto* w) { w->eraseLayerAtIndex(7); }, "eraseLayerAtIndex", "7", DryChecks},
        {"merge down", [](auto* w) { w->mergeLayerDownAtIndex(3); }, "mergeLayerDownAtIndex", "3", DryChecks},
        {"move from", [](auto* w) { w->moveLayerFrom(5, 1); }, "moveLayerFrom", "5", DryChecks},
        {"move to", [](auto* w) { w->moveLayerFrom(1, 3); }, "moveLayerFrom", "3", DryChecks},
        {"flip", [](auto* w) { w->flipLayerAtIndex(3, true); }, "flipLayerAtIndex", "3", {}},
        {"flip negative", [](auto* w) { w->flipLayerAtIndex(-1, false); }, "flipLayerAtIndex", "-1", {}},
        {"hide", [](auto* w) { w->setLayerHidden(true, 3, true); }, "setLayerHidden", "3", DryChecks},
        {"alpha lock", [](auto* w) { w->setLayerAlphaLocked(true, 3, true); }, "setLayerAlphaLocked", "3",
         DryChecks},
        {"blend mode", [](auto* w) { w->setLayerBlendMode(1, 4, true); }, "setLayerBlendMode", "4", DryChecks},
        {"opacity", [](auto* w) { w->setLayerOpacity(50, 3, true, true); }, "setLayerOpacity", "3", DryChecks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stack with the top layer selected, so that any change to the order or the
        // selection shows.
        Stack(3, 2);
        // Captured after `Stack`, so that only the operation's own messages are counted.
        ConsoleLogCapture log;
        c.operation(wrapper.Get());
        EXPECT_EQ(journal.Take(), c.calls);
        EXPECT_EQ(Ids(), "0 1 2");
        EXPECT_EQ(wrapper->currentLayerIndex(), 2u);
        std::string expected = std::string(" : layer index out of bounds : ") + c.index + " - 3 layers";
        // Counts just the refusals, because an operation may log other lines too, as
        // `moveLayerFrom` does with its two indices.
        ASSERT_EQ(std::count_if(log.Messages().begin(), log.Messages().end(),
                                [](const std::string& m) { return m.find("out of bounds") != std::string::npos; }),
                  1);
        // The refusal has to be the last message, after which the operation does nothing more.
        const std::string& message = log.Messages().back();
        EXPECT_NE(message.find(c.method), std::string::npos) << message;
        EXPECT_NE(message.find(expected), std::string::npos) << message;
    }
}

TEST_F(WrapperLayersTest, BottomLayerIsNeverDeletedOrMergedDown)
{
    Stack(3, 1);
    ConsoleLogCapture log;
    wrapper->deleteLayerAtIndex(0);
    wrapper->mergeLayerDownAtIndex(0);
    // Both calls stop after the drying questions.
    EXPECT_EQ(journal.Take(), Concat({DryChecks, DryChecks}));
    EXPECT_EQ(Ids(), "0 1 2");
    // Index 0 is a valid index, so refusing it is silent, unlike an index beyond the stack.
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(WrapperLayersTest, DeletingTheCurrentTopLayerSelectsTheNewTop)
{
    Stack(4, 3);
    wrapper->deleteLayerAtIndex(3);
    // The second pair of drying questions comes from selecting layer 2. The selection has to reach
    // the engine, whose index would otherwise still be 3.
    EXPECT_EQ(journal.Take(),
              Concat({DryChecks, {"PEDeleteLayer(3)"}, DryChecks, {"PESetLayerIndex(2)", "canvas setNeedsDisplay"}}));
    EXPECT_EQ(Ids(), "0 1 2");
    EXPECT_EQ(wrapper->currentLayerIndex(), 2u);
}

TEST_F(WrapperLayersTest, DeletingALayerBelowKeepsTheSelectedLayerCurrent)
{
    Stack(4, 2);
    wrapper->deleteLayerAtIndex(1);
    // The selected layer slides from index 2 to 1, so the engine must be given the new number
    // although the layer is the same.
    EXPECT_EQ(journal.Take(),
              Concat({DryChecks, {"PEDeleteLayer(1)"}, DryChecks, {"PESetLayerIndex(1)", "canvas setNeedsDisplay"}}));
    EXPECT_EQ(Ids(), "0 2 3");
    EXPECT_EQ(wrapper->currentLayerIndex(), 1u);
}

TEST_F(WrapperLayersTest, DeletingALayerAboveLeavesTheSelectionAlone)
{
    Stack(4, 1);
    wrapper->deleteLayerAtIndex(2);
    // Nothing below the deleted layer changes its number, so there is no new selection and no
    // second round of drying questions.
    EXPECT_EQ(journal.Take(), Concat({DryChecks, {"PEDeleteLayer(2)", "canvas setNeedsDisplay"}}));
    EXPECT_EQ(Ids(), "0 1 3");
    EXPECT_EQ(wrapper->currentLayerIndex(), 1u);
}

// A model of the engine's layer stack behind the fake: the queued delete
// removes its layer at the frame, and the engine's current index is the last
// number it was given, never adjusted by a delete. After every delete, the
// wrapper's current entry and the engine's current layer are the same layer.
TEST_F(WrapperLayersTest, WrapperAndEngineNameTheSameCurrentLayerAfterEveryDelete)
{
    // Tries every pair of current and deleted layer for two to five layers. `deleted` starts at 1
    // because the bottom layer is never deleted.
    for (uint64_t count = 2; count <= 5; ++count) {
        for (uint64_t current = 0; current < count; ++current) {
            for (uint64_t deleted = 1; deleted < count; ++deleted) {
                SCOPED_TRACE(std::to_string(count) + " layers, current " + std::to_string(current) + ", delete " +
                             std::to_string(deleted));
                Stack(count, current);
                std::vector<long long> engineLayers;
                for (uint64_t i = 0; i < count; ++i)
                    engineLayers.push_back(static_cast<long long>(i));
                long long engineIndex = static_cast<long long>(current);
                // The script refers to this round's `engineLayers`; the next round installs its
                // own before deleting again.
                FakePE_SetRequestScript("PEDeleteLayer", [&](const FakePERequest& request) {
                    engineLayers.erase(engineLayers.begin() + static_cast<long>(request.numbers[0]));
                });
                journal.Take();

                wrapper->deleteLayerAtIndex(deleted);
                for (const std::string& call : journal.Take()) {
                    // A starts-with test: `rfind` from position 0 matches only there. The prefix
                    // is 16 characters long, so `substr(16)` begins at the number, and `stoll`
                    // stops at the closing bracket.
                    if (call.rfind("PESetLayerIndex(", 0) == 0)
                        engineIndex = std::stoll(call.substr(16));
                }
                // Runs the queued delete now; before this frame `engineLayers` still has the old
                // layers.
                PEOnDrawFrame();
                // The engine clamps its index to the top layer when it reads it.
                long long engineCurrent = engineLayers[static_cast<size_t>(
                    std::min<long long>(engineIndex, static_cast<long long>(engineLayers.size()) - 1))];
                // Fatal, since the entry at this index is read next.
                ASSERT_LT(wrapper->currentLayerIndex(), wrapper->numberOfLayers());
                auto* id = foundation::As<Number>(Entry(wrapper->currentLayerIndex())->ObjectForKey(std::string_view("id")));
                ASSERT_TRUE(id);
                EXPECT_EQ(id->LongLongValue(), engineCurrent);
                // Stricter than comparing layers: with three layers, deleting the current top one
                // without a new selection leaves the engine at 2. Clamping hides that from the
                // check above, but 2 differs from the wrapper's 1.
                EXPECT_EQ(static_cast<long long>(wrapper->currentLayerIndex()), engineIndex);
                // The layer that was selected stays selected unless it went.
                if (deleted != current)
                    EXPECT_EQ(id->LongLongValue(), static_cast<long long>(current));
                EXPECT_EQ(wrapper->numberOfLayers(), engineLayers.size());
            }
        }
    }
}

TEST_F(WrapperLayersTest, MergeDownLeavesOneDefaultEntryAndSelectsIt)
{
    Stack(5, 4);
    // Marks the upper layer hidden, so that a merged entry which kept its properties would fail
    // the default check.
    Entry(3)->SetObjectForKey(Number::MakeBool(true).Get(), PenolithLayerInfoHiddenKey);
    wrapper->mergeLayerDownAtIndex(3);
    // Layer 3 merges into layer 2, and layer 2 is then selected, even though layer 4 was current
    // before.
    EXPECT_EQ(journal.Take(), Concat({DryChecks, {"PEMerge(3, 2)"}, DryChecks, {"PESetLayerIndex(2)"}}));
    EXPECT_EQ(Ids(), "0 1 - 4");
    EXPECT_TRUE(IsDefault(2));
    EXPECT_EQ(wrapper->currentLayerIndex(), 2u);
}

TEST_F(WrapperLayersTest, MoveTakesTheEntryOutAndInsertsItAtTheDestination)
{
    Stack(4, 1);
    ConsoleLogCapture log;
    wrapper->moveLayerFrom(1, 3);
    EXPECT_EQ(journal.Take(), Concat({DryChecks, {"PEMove(1, 3)", "canvas setNeedsDisplay"}}));
    // The destination counts in the stack without the moved entry: "0 1 2 3" less 1 is "0 2 3",
    // and inserting at 3 puts it on top.
    EXPECT_EQ(Ids(), "0 2 3 1");
    EXPECT_EQ(wrapper->currentLayerIndex(), 1u);
    EXPECT_TRUE(log.Contains("moveLayerFrom(uint64_t, uint64_t) current : 1 - destination : 3"));

    // A move onto itself returns before the drying questions.
    wrapper->moveLayerFrom(2, 2);
    EXPECT_EQ(journal.Take(), Lines{});
}

TEST_F(WrapperLayersTest, EraseAndFlipKeepTheEntries)
{
    Stack(3, 1);
    wrapper->eraseLayerAtIndex(2);
    wrapper->flipLayerAtIndex(1, false);
    // Erasing dries first and asks for a later redraw; the flip does not dry and draws at once,
    // which is why a frame follows within the call.
    EXPECT_EQ(journal.Take(), Concat({DryChecks,
                                      {"PEEraseLayer(2, true)", "canvas setNeedsDisplay", "PEFlip(1, false)",
                                       "canvas displayNow", "PEOnDrawFrame()"}}));
    EXPECT_EQ(Ids(), "0 1 2");
}

TEST_F(WrapperLayersTest, ResizeLiftsTheCurrentLayerIntoASticker)
{
    Stack(3, 1);
    // No engine call does the resizing itself: after the drying questions the canvas is asked to
    // make the sticker.
    wrapper->resizeLayer(1);
    EXPECT_EQ(journal.Take(), Concat({DryChecks, {"canvas createStickerFromCurrentLayer"}}));
}

TEST_F(WrapperLayersTest, LayerFromStickerAddsATopEntryAndSelectsIt)
{
    Stack(3, 1);
    wrapper->createLayerFromSticker(true);
    // Without a sticker the operation ends at the question, leaving the entries alone.
    EXPECT_EQ(journal.Take(), Lines{"PEStickerExists()"});
    EXPECT_EQ(wrapper->numberOfLayers(), 3u);

    FakePE_SetAnswer("PEStickerExists", {1});
    // The argument is handed on to "PEApplyStickerOnNewLayer"; cancelling is switched off in
    // either case.
    wrapper->createLayerFromSticker(false);
    EXPECT_EQ(journal.Take(), (Lines{"PEStickerExists()", "PESetStickerCanCancel(false)",
                                     "PEApplyStickerOnNewLayer(false)", "canvas setNeedsDisplay", "PEOnDrawFrame()"}));
    EXPECT_EQ(Ids(), "0 1 2 -");
    // The wrapper moves to the new top entry without a "PESetLayerIndex" in the journal.
    EXPECT_EQ(wrapper->currentLayerIndex(), 3u);
}

TEST_F(WrapperLayersTest, LayerFromStickerWithoutEntriesKeepsTheCurrentIndex)
{
    Stack(3, 1);
    wrapper->setLayersInfo(Array::Make());
    FakePE_SetAnswer("PEStickerExists", {1});
    ConsoleLogCapture log;
    wrapper->createLayerFromSticker(true);
    // The engine still gets the sticker, because the missing entries are noticed after its calls.
    EXPECT_EQ(journal.Take(), (Lines{"PEStickerExists()", "PESetStickerCanCancel(false)",
                                     "PEApplyStickerOnNewLayer(true)", "canvas setNeedsDisplay", "PEOnDrawFrame()"}));
    EXPECT_EQ(wrapper->numberOfLayers(), 0u);
    EXPECT_EQ(wrapper->currentLayerIndex(), 1u);
    // The top index of an empty stack is 0 - 1, which wraps around as an unsigned number and is
    // logged as -1.
    EXPECT_TRUE(log.Contains(" : layer index out of bounds : -1 - 0 layers"));
}

TEST_F(WrapperLayersTest, FillUsesTheCanvasColourOnTheCurrentLayer)
{
    Stack(3, 2);
    // The alpha of 0.3 must not reach the engine; the call carries just the three colour parts.
    // The values are exact in binary, so they print without rounding.
    canvas.color = kit::Color{0.5, 0.25, 1.0, 0.3};
    wrapper->fillCurrentLayerWithColor();
    EXPECT_EQ(journal.Take(), Lines{"PEFillLayerWithColor(2, 0.5, 0.25, 1)"});
}

TEST_F(WrapperLayersTest, WithoutACanvasOperationsStillReachTheEngine)
{
    Stack(3, 1);
    wrapper->setViewToRefresh(nullptr);
    wrapper->duplicateLayerAtIndex(2);
    wrapper->flipLayerAtIndex(0, true);
    // Besides the canvas requests, the flip's "PEOnDrawFrame()" is missing as well: that frame
    // came from the canvas drawing at once.
    EXPECT_EQ(journal.Take(), Concat({DryChecks, {"PEDuplicate(2)", "PEFlip(0, true)"}}));
}

} // namespace
