// Layer operations through the public functions on the headless context:
// each runs in the next frame, stacks its undo record, and undo and redo
// give back the exact pixels and properties at the old places.
#include "LayersTestSupport.h"

#include "api/EntryPoints.h"
#include "brushes/DualBrush.h"
#include "renderer/PresetLoading.h"
#include "renderer/RendererKind.h"
#include "runtime/HostData.h"
#include "runtime/UndoStack.h"

#include "support/LogCapture.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

using namespace layers_test;

// Copies what a layer shows, by value, so that a test can compare the layer before an operation
// with whatever object stands at that index after undo. The tests share one path: set up the
// layers, call a public function, call Frame() so the queued work runs, then check the stack and
// the reported undo lines. Pointers from Layers_Get are compared where the same object must
// survive, and snapshots where undo may build a new one. The alpha lock and the empty flag are not
// in the snapshot, so tests that depend on them check them separately.
struct LayerState {
    Pixels pixels;
    float opacity;
    bool hidden;
    // Compared as well as the blend factors because the factors alone don't identify the mode:
    // modes 0 and 11 both give GL_ONE and GL_ONE_MINUS_SRC_ALPHA.
    int32_t mode;
    GLenum source, destination;

    static LayerState Of(Layer* layer)
    {
        return LayerState{EngineDocumentTest::Read(layer), Layer_GetOpacity(layer), Layer_IsHidden(layer), Layer_GetCompositingMode(layer),
                          Layer_GetBlendSrcFactor(layer), Layer_GetBlendDstFactor(layer)};
    }
    bool operator==(const LayerState& other) const
    {
        // Opacity is compared exactly, without a tolerance: undo has to give back the very same
        // float.
        return pixels == other.pixels && opacity == other.opacity && hidden == other.hidden && mode == other.mode &&
               source == other.source && destination == other.destination;
    }
};

// Blank lines are dropped, so a fixture may end with or contain them. A file that can't be opened
// gives an empty list, which then fails the comparison with a non-empty report.
std::vector<std::string> ReadLines(const std::string& fixture)
{
    std::ifstream in(std::string(PENOLITH_TEST_FIXTURES_DIR) + "/layer-operations/" + fixture);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// The host's name for a layer object (GetUniqueIdentifier).
std::string Identity(int32_t index)
{
    // The returned host object has to be released here, after its text has been copied. A null
    // object gives an empty string, so a caller that needs an identity must check for that.
    HostObject identity = PE_ENTRY(GetUniqueIdentifier)(nullptr, nullptr, index);
    std::string text = identity ? GetUTF8String(nullptr, identity) : "";
    ReleaseData(nullptr, identity);
    return text;
}

class LayerOperations : public LayersTest {
protected:
    // Layers 1 to 3 each get a colour band, an opacity, a mode and a flag
    // of their own, set through the public functions.
    void Decorate()
    {
        // The bands make each pixel tell its layer: red covers x 0..19 over the full height, green
        // x 20..39, and the blue bar x 10..49 in rows 10..19, crossing both.
        Paint(Layers_Get(1), 0, 0, 20, Height, 1.0f, 0.0f, 0.0f, 1.0f);
        Paint(Layers_Get(2), 20, 0, 20, Height, 0.0f, 1.0f, 0.0f, 1.0f);
        Paint(Layers_Get(3), 10, 10, 40, 10, 0.0f, 0.0f, 1.0f, 1.0f);
        PESetOpacity(2, 0.5f, true);
        PESetCompositingMode(2, 1);
        PESetHidden(3, true);
        PESetCompositingMode(3, 11);
        Frame();
        PEInitUndoManager();
        Frame();
        // The setters above stack records of their own. Clearing the list after the frame that ran
        // them leaves a test with only the reports it causes itself.
        undoReports->lines.clear();
    }
};

TEST_F(LayerOperations, AnUndoableAddIsDocumentSizedAndUndoRemovesTheTopLayer)
{
    // A width and height of 0 ask for the document's size; the record carries the resolved size,
    // 64 by 48, not the zeros.
    PEAddLayerWH(0, 0, true);
    Frame();
    ASSERT_EQ(Layers_Count(), 5u);
    EXPECT_EQ(Layer_GetWidth(Layers_Get(4)), Width);
    EXPECT_EQ(Layer_GetHeight(Layers_Get(4)), Height);
    PEUndo();
    Frame();
    EXPECT_EQ(Layers_Count(), 4u);
    PERedo();
    Frame();
    EXPECT_EQ(Layers_Count(), 5u);
    // One line in spite of the undo and redo: this event is reported when a record is stacked, not
    // when it is replayed.
    EXPECT_EQ(ReportsOf("onUndoStackStackEvent"), std::vector<std::string>{"addLayer#64#48"});

    // Disabled: neither the record nor the layer.
    PEDisableUndoStack(true);
    PEAddLayer(true);
    Frame();
    EXPECT_EQ(Layers_Count(), 5u);
    PEAddLayer(false); // an add without a record still acts
    Frame();
    EXPECT_EQ(Layers_Count(), 6u);
}

TEST_F(LayerOperations, DeleteThenUndoRestoresPixelsAndPropertiesInReportOrder)
{
    Decorate();
    LayerState before = LayerState::Of(Layers_Get(2));
    Layer* above = Layers_Get(3);
    PEDeleteLayer(2);
    Frame();
    ASSERT_EQ(Layers_Count(), 3u);
    // The layer above moves down from index 3 to 2 as the same object; only the deleted layer is
    // rebuilt by undo, which is why that one is compared by its snapshot.
    EXPECT_EQ(Layers_Get(2), above);

    PEUndo();
    Frame();
    ASSERT_EQ(Layers_Count(), 4u);
    EXPECT_TRUE(LayerState::Of(Layers_Get(2)) == before);
    // The empty flag is kept apart from the pixels, so restoring the pixels alone would not be
    // enough.
    EXPECT_FALSE(Layer_IsEmpty(Layers_Get(2)));
    EXPECT_EQ(Layers_Get(3), above);
    PERedo();
    Frame();
    EXPECT_EQ(Layers_Count(), 3u);
    EXPECT_EQ(Layers_Get(2), above);
    // The snapshot is not redoable: a second undo restores it from its file.
    ASSERT_TRUE(WaitForWriter());
    PEUndo();
    Frame();
    EXPECT_TRUE(LayerState::Of(Layers_Get(2)) == before);
    // Undo reports the records newest first: the delete, then what gives
    // the new layer its opacity, mode, flag and pixels back.
    EXPECT_EQ(Reports(), ReadLines("delete-undo-redo-undo.txt"));
}

TEST_F(LayerOperations, MergeIndexTableWithUndo)
{
    const std::vector<int> red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    struct Case {
        int32_t a, b;
        int32_t resultIndex;
        std::vector<int> crossing; // the merged layer lies over the other
    };
    // Merging 3 into 1 leaves the result at index 1. Merging 1 into 3 takes layer 1 out from
    // below, so the target moves from index 3 to 2. The first argument's layer ends on top, which
    // decides the colour at the crossing: blue in the first case, red in the second.
    const Case cases[] = {{3, 1, 1, blue}, {1, 3, 2, red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " into " + std::to_string(c.b));
        Decorate();
        // Decorate leaves layer 3 hidden and in mode 11; the pixel values expected below are for a
        // visible layer in mode 0.
        PESetHidden(3, false);
        PESetCompositingMode(3, 0);
        Frame();
        LayerState a = LayerState::Of(Layers_Get(c.a));
        LayerState b = LayerState::Of(Layers_Get(c.b));
        Layer* untouched = Layers_Get(2);
        PEMerge(c.a, c.b);
        Frame();
        ASSERT_EQ(Layers_Count(), 3u);
        Layer* result = Layers_Get(c.resultIndex);
        EXPECT_EQ(Layer_GetOpacity(result), 1.0f);
        EXPECT_EQ(Layer_GetCompositingMode(result), 0);
        Pixels merged = Read(result);
        // Layer 1's red band and layer 3's blue bar both lie in the result.
        EXPECT_EQ(At(merged, 5, 30), red);
        EXPECT_EQ(At(merged, 45, 15), blue);
        // x 15, y 15 lies in both the red band (x 0..19) and the blue bar (x 10..49, rows 10..19),
        // so it shows which layer was drawn last.
        EXPECT_EQ(At(merged, 15, 15), c.crossing);
        // This point lies in layer 2's green band. Transparent here means that the layer between
        // the two was left out of the merge.
        EXPECT_EQ(At(merged, 30, 30), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(Layers_Get(c.resultIndex == 1 ? 2 : 1), untouched);

        PEUndo();
        Frame();
        ASSERT_EQ(Layers_Count(), 4u);
        EXPECT_TRUE(LayerState::Of(Layers_Get(c.a)) == a);
        EXPECT_TRUE(LayerState::Of(Layers_Get(c.b)) == b);
        EXPECT_EQ(Layers_Get(2), untouched);
        PERedo();
        Frame();
        EXPECT_EQ(Layers_Count(), 3u);
        EXPECT_EQ(Read(Layers_Get(c.resultIndex)), merged);
        // Takes the merge back once more so that the next case starts from four layers again;
        // Decorate paints layers 1 to 3 by index.
        PEUndo();
        Frame();
        ASSERT_EQ(Layers_Count(), 4u);
    }
}

TEST_F(LayerOperations, MergingALayerIntoItselfIsRefused)
{
    Decorate();
    // Had the merge removed layer 2, this layer would have moved down to index 2.
    Layer* neighbour = Layers_Get(3);
    LogCapture log;
    PEMerge(2, 2);
    Frame();
    EXPECT_EQ(Layers_Count(), 4u);
    EXPECT_EQ(Layers_Get(3), neighbour);
    EXPECT_EQ(log.Count("Merge: refused merging layer 2 into itself\n"), 1);
    EXPECT_TRUE(ReportsOf("onUndoStackStackEvent").empty());
}

// A document without layers has nothing to draw into: the first stroke
// after the host deleted every layer crashed.
TEST_F(LayerOperations, DeletingTheLastLayerIsRefused)
{
    LogCapture log;
    // All four requests wait for the same frame, and each takes index 0 as it is when its turn
    // comes. Three succeed, from 4 layers down to 1, and the fourth is refused.
    for (int i = 0; i < 4; ++i)
        PEDeleteLayer(0);
    Frame();
    ASSERT_EQ(Layers_Count(), 1u);
    EXPECT_EQ(log.Count("DeleteLayer: refused deleting the last layer\n"), 1);
    Layer* last = Layers_Get(0);
    PEOnTouchBegan(3, 3, 0);
    PEOnTouchMoved(10, 10, 1);
    PEOnTouchEnded(20, 20, 2);
    Frame();
    Frame();
    EXPECT_EQ(Layers_Get(0), last);
    // Undoing the stroke and the three deletes gives the layers back.
    for (int i = 0; i < 4; ++i)
        PEUndo();
    Frame();
    // Four undos cover the stroke and three deletes. A record for the refused delete would have
    // used up one of them and left only 3 layers.
    EXPECT_EQ(Layers_Count(), 4u);
}

TEST_F(LayerOperations, MirroringTwiceIsTheIdentityAndKeepsEveryProperty)
{
    Decorate();
    Layer* layer = Layers_Get(3);
    // Set directly on the layer, and checked by its own getter after the flip because LayerState
    // doesn't hold it.
    Layer_SetAlphaLockedOnRender(layer, true);
    PESetOpacity(3, 0.75f, true);
    Frame();
    LayerState before = LayerState::Of(layer);
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        // Fetched again in each round, since every flip and every undo of one may leave a
        // different object at index 3.
        Layer* old = Layers_Get(3);
        std::string oldIdentity = Identity(3);
        PEFlip(3, horizontal);
        Frame();
        Layer* mirrored = Layers_Get(3);
        EXPECT_NE(mirrored, old);
        EXPECT_NE(Identity(3), oldIdentity);
        Pixels pixels = Read(mirrored);
        // The bar at x 10..49, rows 10..19 from the bottom.
        if (horizontal) {
            // Column x goes to 63 - x in a 64 wide layer, so the bar's 10..49 becomes 14..53.
            // Columns 53 and 14 are its two ends, and column 11 lies just outside.
            EXPECT_EQ(At(pixels, 63 - 10, 15), (std::vector<int>{0, 0, 255, 255}));
            EXPECT_EQ(At(pixels, 63 - 52, 15), (std::vector<int>{0, 0, 0, 0}));
            EXPECT_EQ(At(pixels, 63 - 49, 15), (std::vector<int>{0, 0, 255, 255}));
        } else {
            // Row y goes to 47 - y in a 48 high layer, so rows 10..19 become 28..37. Row 37 is
            // inside, row 27 just outside, and the old row 15 is now empty.
            EXPECT_EQ(At(pixels, 30, 47 - 10), (std::vector<int>{0, 0, 255, 255}));
            EXPECT_EQ(At(pixels, 30, 47 - 20), (std::vector<int>{0, 0, 0, 0}));
            EXPECT_EQ(At(pixels, 30, 15), (std::vector<int>{0, 0, 0, 0}));
        }
        EXPECT_TRUE(Layer_IsHidden(mirrored));
        EXPECT_EQ(Layer_GetCompositingMode(mirrored), 11);
        EXPECT_TRUE(Layer_IsAlphaLockedOnRender(mirrored));
        EXPECT_EQ(Layer_GetOpacity(mirrored), 0.75f);
        PEFlip(3, horizontal);
        Frame();
        EXPECT_TRUE(LayerState::Of(Layers_Get(3)) == before);
        // Undo mirrors back as well.
        PEUndo();
        Frame();
        // The first undo takes back only the second flip, so the layer is mirrored again; the next
        // one takes back the first flip and ends the round where it began.
        EXPECT_NE(Read(Layers_Get(3)), before.pixels);
        PEUndo();
        Frame();
        EXPECT_TRUE(LayerState::Of(Layers_Get(3)) == before);
    }
    // Opacities are reported as the bits of the float: 1065353216 is 1.0 and 1061158912 is 0.75.
    EXPECT_EQ(ReportsOf("onUndoStackStackEvent"),
              (std::vector<std::string>{"setLayerOpacity#3#1065353216#1061158912", "flipLayerH#3", "flipLayerH#3",
                                        "flipLayerV#3", "flipLayerV#3"}));
}

TEST_F(LayerOperations, DuplicateInsertsACopyAboveAndUndoRemovesIt)
{
    Decorate();
    LayerState source = LayerState::Of(Layers_Get(2));
    Layer* top = Layers_Get(3);
    PEDuplicate(2);
    Frame();
    ASSERT_EQ(Layers_Count(), 5u);
    // Decorate gave layer 2 half opacity and mode 1, so equality here shows that the copy takes
    // the properties along with the pixels.
    EXPECT_TRUE(LayerState::Of(Layers_Get(3)) == source);
    EXPECT_TRUE(LayerState::Of(Layers_Get(2)) == source);
    EXPECT_EQ(Layers_Get(4), top);
    PEUndo();
    Frame();
    EXPECT_EQ(Layers_Count(), 4u);
    EXPECT_EQ(Layers_Get(3), top);
    PERedo();
    Frame();
    EXPECT_EQ(Layers_Count(), 5u);
    EXPECT_EQ(ReportsOf("onUndoStackStackEvent"), std::vector<std::string>{"duplicateLayer#2"});
}

TEST_F(LayerOperations, PreviewOpacityIsClampedCommittedOpacityIsNot)
{
    struct Case {
        float given, shown;
    };
    // The order matters: the last case leaves the layer at 0.4, which is the old value the
    // committed change below starts from and records.
    const Case cases[] = {{1.5f, 1.0f}, {0.0f, 0.01f}, {-1.0f, 0.01f}, {0.4f, 0.4f}};
    for (const Case& c : cases) {
        // No Frame() follows: a preview acts at once, while the committed change below waits for
        // the next frame.
        PESetOpacity(1, c.given, false);
        EXPECT_FLOAT_EQ(Layer_GetOpacity(Layers_Get(1)), c.shown) << c.given;
        EXPECT_FLOAT_EQ(PE_ENTRY(GetOpacity)(nullptr, nullptr, 1), c.shown);
    }
    EXPECT_TRUE(undoReports->lines.empty()); // a preview stacks nothing
    PESetOpacity(1, 0.0f, true);
    EXPECT_FLOAT_EQ(Layer_GetOpacity(Layers_Get(1)), 0.4f); // queued
    Frame();
    EXPECT_EQ(Layer_GetOpacity(Layers_Get(1)), 0.0f);
    // The old value is the bits of 0.4f, 1053609165, and the new one is 0: a committed zero is
    // kept and not raised to 0.01.
    EXPECT_EQ(ReportsOf("onUndoStackStackEvent"), std::vector<std::string>{"setLayerOpacity#1#1053609165#0"});
}

TEST_F(LayerOperations, CompositingModeRecordAndTheModeTheGetterAnswers)
{
    struct Case {
        int32_t mode;
        int64_t answered;
        GLenum source, destination;
    };
    // The layer keeps mode 11 while the public getter answers 0 for it. Each case starts from the
    // mode the one before it left, so the rows' order also fixes the old and new values in the
    // records: 0 to 11, 11 to 1, 1 to 2, 2 to 0.
    const Case cases[] = {{11, 0, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
                          {1, 1, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA},
                          {2, 2, GL_ONE, GL_ONE_MINUS_SRC_COLOR},
                          {0, 0, GL_ONE, GL_ONE_MINUS_SRC_ALPHA}};
    for (const Case& c : cases) {
        PESetCompositingMode(1, c.mode);
        Frame();
        Layer* layer = Layers_Get(1);
        EXPECT_EQ(Layer_GetCompositingMode(layer), c.mode);
        EXPECT_EQ(PE_ENTRY(GetCompositingMode)(nullptr, nullptr, 1), c.answered) << c.mode;
        EXPECT_EQ(Layer_GetBlendSrcFactor(layer), c.source) << c.mode;
        EXPECT_EQ(Layer_GetBlendDstFactor(layer), c.destination) << c.mode;
    }
    // Takes back only the last record, 2 to 0, so the mode is 2 again.
    PEUndo();
    Frame();
    EXPECT_EQ(Layer_GetCompositingMode(Layers_Get(1)), 2);
    EXPECT_EQ(PE_ENTRY(GetCompositingMode)(nullptr, nullptr, 1), 2);
    EXPECT_EQ(ReportsOf("onUndoStackStackEvent"),
              (std::vector<std::string>{"setLayerCompositingMode#1#0#11", "setLayerCompositingMode#1#11#1",
                                        "setLayerCompositingMode#1#1#2", "setLayerCompositingMode#1#2#0"}));
}

TEST_F(LayerOperations, EraseWithTheStackFlagIsUndoable)
{
    Decorate();
    Pixels before = Read(Layers_Get(1));
    PEEraseLayer(1, true);
    Frame();
    // The flag and the pixels are checked separately, since either could change without the other.
    EXPECT_TRUE(Layer_IsEmpty(Layers_Get(1)));
    EXPECT_EQ(At(Read(Layers_Get(1)), 5, 5), (std::vector<int>{0, 0, 0, 0}));
    PEUndo();
    Frame();
    EXPECT_EQ(Read(Layers_Get(1)), before);
    EXPECT_FALSE(Layer_IsEmpty(Layers_Get(1)));

    // Empties the list so that the check below sees only the erase without the flag, which must
    // stack nothing.
    undoReports->lines.clear();
    PEEraseLayer(1, false);
    Frame();
    EXPECT_TRUE(Layer_IsEmpty(Layers_Get(1)));
    EXPECT_TRUE(undoReports->lines.empty());

    // A floating sticker lands before an erase, which then erases it too.
    Paint(Layers_Get(2), 0, 0, Width, Height, 0.0f, 1.0f, 0.0f, 1.0f);
    PECreateStickerFromLayer(2);
    Frame();
    ASSERT_TRUE(PEStickerExists());
    PEEraseLayer(1, false);
    Frame();
    EXPECT_FALSE(PEStickerExists());
}

TEST_F(LayerOperations, MoveThroughThePublicFunction)
{
    Layer* first = Layers_Get(1);
    Layer* second = Layers_Get(2);
    std::string identity = Identity(1);
    PEMove(1, 3);
    Frame();
    // A move keeps the layer object itself, unlike a flip, so the pointer can be compared
    // directly.
    EXPECT_EQ(Layers_Get(3), first);
    EXPECT_EQ(Identity(3), identity); // the identity follows the layer
    EXPECT_EQ(Layers_Get(1), second);
    PEUndo();
    Frame();
    EXPECT_EQ(Layers_Get(1), first);
}

TEST_F(LayerOperations, ALayerIdentityIsNeverGivenAgain)
{
    // Deleted layers' records are freed at once, so a new layer often takes
    // the address of the one just gone: the identity must not follow it.
    std::set<std::string> seen;
    for (int round = 0; round < 20; ++round) {
        int count = PEGetLayerCount();
        // The delete gets a frame of its own before the add, so the old layer is gone when the new
        // one is made and its address can be reused. The new layer takes the same top index, count
        // - 1.
        PEDeleteLayer(count - 1);
        Frame();
        PEAddLayer(false);
        Frame();
        ASSERT_EQ(PEGetLayerCount(), count);
        std::string identity = Identity(count - 1);
        ASSERT_FALSE(identity.empty());
        // insert() answers false in second when the identity was already in the set.
        EXPECT_TRUE(seen.insert(identity).second) << identity << " in round " << round;
    }
}

TEST_F(LayerOperations, OperationsWhileTheUndoStackIsDisabledDoNothing)
{
    Decorate();
    Layer* before[4];
    // The pointers catch what the count can't: a flip puts a new object at the same index, and a
    // delete together with a duplicate would still leave four layers.
    for (int i = 0; i < 4; ++i)
        before[i] = Layers_Get(i);
    PEDisableUndoStack(true);
    PEDeleteLayer(1);
    PEMerge(2, 1);
    PEFlip(1, true);
    PEDuplicate(1);
    PESetCompositingMode(1, 2);
    Frame();
    ASSERT_EQ(Layers_Count(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Layers_Get(i), before[i]);
    EXPECT_EQ(Layer_GetCompositingMode(Layers_Get(1)), 0);
    EXPECT_TRUE(undoReports->lines.empty());
}

TEST_F(LayerOperations, AlphaLockAndTheDualBrushRule)
{
    PESetAlphaLocked(2, true);
    EXPECT_TRUE(PE_ENTRY(IsAlphaLocked)(nullptr, nullptr, 2));
    PESetAlphaLocked(2, false);
    EXPECT_FALSE(PE_ENTRY(IsAlphaLocked)(nullptr, nullptr, 2));

    // A dual-brush preset that paints wet: locking the main layer paints
    // dry, unlocking gives the preset's setting back; another layer's lock
    // changes nothing.
    PELoadPreset(foundation::String::Make(PENOLITH_TEST_FIXTURES_DIR "/dualbrush/dual-wet.xml").Get(), nullptr);
    Frame();
    ASSERT_TRUE(currentRendererIsDual);
    DualBrush* dual = RendererKind_CurrentDualBrush();
    ASSERT_NE(dual, nullptr);
    PESetLayerIndex(1);
    ASSERT_TRUE(Layer_IsWet(renderLayer));
    const int32_t presetMode = DualBrush_GetAlphaMode(dual);
    // The checks for mode 0 under a lock would prove nothing if the preset's own mode were 0.
    ASSERT_NE(presetMode, 0);
    // Layer 1 is the main layer, so locking layer 2 must leave the brush as it is.
    PESetAlphaLocked(2, true);
    EXPECT_TRUE(Layer_IsWet(renderLayer));
    EXPECT_EQ(DualBrush_GetAlphaMode(dual), presetMode);
    PESetAlphaLocked(1, true);
    EXPECT_FALSE(Layer_IsWet(renderLayer));
    EXPECT_EQ(DualBrush_GetAlphaMode(dual), 0);
    PESetAlphaLocked(1, false);
    EXPECT_TRUE(Layer_IsWet(renderLayer));
    EXPECT_EQ(DualBrush_GetAlphaMode(dual), presetMode);
    // Choosing a locked layer as the main layer applies the same rule.
    PESetLayerIndex(2);
    EXPECT_FALSE(Layer_IsWet(renderLayer));
    EXPECT_EQ(DualBrush_GetAlphaMode(dual), 0);
    PESetAlphaLocked(2, false);
    // renderLayer is a global, and unlocking the main layer brings back the preset's wet setting,
    // so it is set dry before the test ends.
    Layer_SetWet(renderLayer, false);
}

// Wet paint waiting in the render layer composites over the main layer; an
// operation that frees that layer must not leave the frame drawing from it
// (the sanitizer build sees a use after free otherwise).
TEST_F(LayerOperations, WaitingWetPaintLetsGoOfAMainLayerAnOperationFrees)
{
    // Three ways for layer 2 to go: replaced by its mirror image, merged into layer 1, and
    // deleted.
    const std::vector<void (*)()> operations = {[] { PEFlip(2, false); }, [] { PEMerge(2, 1); },
                                                [] { PEDeleteLayer(2); }};
    for (auto operation : operations) {
        PESetLayerIndex(2);
        Frame();
        // Kept only to compare addresses. Once the operation has run it may point to a freed layer
        // and must not be dereferenced.
        Layer* main = Layers_Get(2);
        // Sets up by hand the state of a stroke whose wet paint is still waiting: paint in the
        // render layer, the wet flag, and the main layer as the one it composites over.
        Layer_SetSuperlayer(renderLayer, main);
        Layer_SetWet(renderLayer, true);
        Paint(renderLayer, 5, 5, 10, 10, 0.0f, 0.0f, 1.0f, 1.0f);
        operation();
        Frame();
        EXPECT_NE(Layer_GetSuperlayer(renderLayer), main);
        // Draws once more while the paint is still waiting, now with the old main layer gone.
        Frame();
        // The paint has to go before the undo, so that neither it nor the wet flag carries over
        // into the next operation's round.
        Layer_SetWet(renderLayer, false);
        Layer_EraseAll(renderLayer);
        PEUndo();
        Frame();
        ASSERT_EQ(Layers_Count(), 4u);
    }
}

} // namespace
