// Layer pixel-snapshot records and the snapshot writer, driven through the
// public undo functions on the headless context: exact pixel restores from
// memory and from the compressed temporary file, the report sequences, the
// files' life and the writer stopping when idle.
#include "api/PenolithEngine.h"
#include "brushes/Brush.h"
#include "brushes/ColorMap.h"
#include "renderer/ColorMapRecord.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/LayerHidden.h"
#include "renderer/LayerMove.h"
#include "renderer/LayerOpacity.h"
#include "renderer/Layers.h"
#include "renderer/StackLayerElement.h"
#include "renderer/UndoRecords.h"
#include "runtime/Array.h"
#include "runtime/Layer.h"
#include "runtime/Lock.h"
#include "runtime/Thread.h"
#include "runtime/UndoStack.h"

#include "support/EngineUndoDocumentTest.h"
#include "support/LogCapture.h"
#include "foundation/StandardDirectories.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Width = 64;
constexpr int Height = 48;

using Pixels = std::vector<uint8_t>;

// Snapshot names come without a directory, so a test joins them to the temporary directory before
// it opens or removes the file.
std::string TempPath(const std::string& name)
{
    return foundation::TemporaryDirectory() + "/" + name;
}

// Reads the expected report lines of a test, skipping blank ones. A fixture that cannot be opened
// gives an empty list, which then fails the comparison with any reports that were made.
std::vector<std::string> ReadLines(const std::string& fixture)
{
    std::ifstream in(std::string(PENOLITH_TEST_FIXTURES_DIR) + "/undo-records/" + fixture);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Tests name layers by index here, and the helpers look the layer up at each call, so an index
// follows whatever layer holds that place at the time. The index must name an existing layer.
class UndoRecords : public EngineUndoDocumentTest {
protected:
    UndoRecords() : EngineUndoDocumentTest(Width, Height) {}

    void SetUp() override
    {
        EngineUndoDocumentTest::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so the failure is
        // checked here before Frame() works on a document that may not exist.
        if (HasFatalFailure())
            return;
        Frame();
    }

    static void Paint(int32_t index, int x, int y, int w, int h, float r, float g, float b, float a)
    {
        EngineDocumentTest::Paint(Layers_Get(index), x, y, w, h, r, g, b, a);
    }

    static Pixels Read(int32_t index) { return EngineDocumentTest::Read(Layers_Get(index)); }

    // Stacks one redoable record covering the whole layer, in a group of its own. The closing
    // Frame() lets the request run, so the snapshot holds the pixels from before whatever the
    // caller paints next.
    void StackWholeLayerInGroup(int32_t index)
    {
        // The null rectangle stands for the whole layer. An area left over from earlier work would
        // limit the snapshot to that part, and the full-layer comparisons would fail.
        curveArea = RectNull;
        PEOpenUndoGroup();
        PEStackLayer(index, true);
        PECloseUndoGroup();
        Frame();
    }
};

// A region is the area scaled to pixels, widened by one pixel on each side, clipped to the layer
// and then flipped to count rows from the bottom. In the second case x runs from -6 to 26 and
// clips to 0..26, width 26; y runs from 39 to 71 and clips to 39..60, height 21, so the stored row
// is 60 - 60 = 0.
TEST(UndoRegion, RegionTable)
{
    struct Case {
        Rect area;
        int32_t width, height;
        Point scale;
        UndoRegion expected;
    };
    const Case cases[] = {
        // Rows 19..30 from the top of a 100-row layer are stored from row 69.
        {RectMake(10, 10, 5, 5), 100, 100, PointMake(2, 2), {19, 100 - 31, 12, 12}},
        // Reaching past the layer: clipped to it.
        {RectMake(-5, 40, 30, 30), 50, 60, PointMake(1, 1), {0, 0, 26, 21}},
        // The whole-layer marker.
        {RectNull, 50, 60, PointMake(2, 2), {0, 0, 50, 60}},
        // Entirely outside: an empty region.
        {RectMake(200, 200, 5, 5), 50, 60, PointMake(1, 1), {50, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        UndoRegion region = DrawingRenderer_LayerSnapshotRegion(c.area, c.width, c.height, c.scale);
        EXPECT_EQ(region.x, c.expected.x);
        EXPECT_EQ(region.y, c.expected.y);
        EXPECT_EQ(region.width, c.expected.width);
        EXPECT_EQ(region.height, c.expected.height);
    }
}

TEST_F(UndoRecords, UndoRedoUndoRestoreExactBytesFromMemory)
{
    Paint(1, 0, 0, Width, Height, 0.2f, 0.4f, 0.6f, 1.0f);
    Pixels before = Read(1);
    // Holding the writer's lock keeps the writer from the snapshot: every
    // restore below reads the element's memory.
    Lock_Lock(UndoStackLayer_Lock);
    StackWholeLayerInGroup(1);
    Paint(1, 5, 5, 20, 10, 1.0f, 0.0f, 0.0f, 1.0f);
    Pixels after = Read(1);
    // If the second paint changed nothing, each later comparison would pass without any restore
    // taking place.
    ASSERT_NE(before, after);
    PEUndo();
    Frame();
    EXPECT_EQ(Read(1), before);
    PERedo();
    Frame();
    EXPECT_EQ(Read(1), after);
    PEUndo();
    Frame();
    EXPECT_EQ(Read(1), before);
    // No file at this point shows that the writer never got to the snapshot, so all three restores
    // came from memory.
    EXPECT_TRUE(SnapshotFiles().empty());
    Lock_Unlock(UndoStackLayer_Lock);
    EXPECT_EQ(Reports(), ReadLines("stack-undo-redo-undo.txt"));
}

TEST_F(UndoRecords, UndoRedoUndoRestoreExactBytesFromTheFile)
{
    Paint(1, 0, 0, Width, Height, 0.1f, 0.7f, 0.3f, 0.5f);
    Pixels before = Read(1);
    StackWholeLayerInGroup(1);
    Paint(1, 30, 20, 10, 10, 0.0f, 0.0f, 1.0f, 1.0f);
    Pixels after = Read(1);
    // The undo must not start before the writer is done, or it could still find the pixels in
    // memory and leave the file path untested.
    ASSERT_TRUE(WaitForWriter());
    std::vector<std::string> files = SnapshotFiles();
    ASSERT_EQ(files.size(), 1u);
    std::ifstream file(TempPath(files[0]), std::ios::binary);
    unsigned char magic[2] = {};
    file.read(reinterpret_cast<char*>(magic), 2);
    // A gzip stream begins with the bytes 0x1f 0x8b, so these two show that the file is compressed
    // and not raw pixels.
    EXPECT_EQ(magic[0], 0x1f);
    EXPECT_EQ(magic[1], 0x8b);

    PEUndo();
    Frame();
    EXPECT_EQ(Read(1), before);
    ASSERT_TRUE(WaitForWriter());
    // The swap renamed the snapshot: one file, a new number.
    std::vector<std::string> swapped = SnapshotFiles();
    ASSERT_EQ(swapped.size(), 1u);
    EXPECT_NE(swapped[0], files[0]);
    PERedo();
    Frame();
    EXPECT_EQ(Read(1), after);
    ASSERT_TRUE(WaitForWriter());
    PEUndo();
    Frame();
    EXPECT_EQ(Read(1), before);
    // The expected reports are the same as in the memory test: the host sees one sequence wherever
    // the pixels were kept.
    EXPECT_EQ(Reports(), ReadLines("stack-undo-redo-undo.txt"));
}

TEST_F(UndoRecords, DroppedRecordsDeleteTheirFilesAndTheWriterRestarts)
{
    Paint(1, 0, 0, Width, Height, 1.0f, 1.0f, 0.0f, 1.0f);
    StackWholeLayerInGroup(1);
    ASSERT_TRUE(WaitForWriter());
    // An idle writer ends its thread instead of waiting for work, so stacking again has to start a
    // new one.
    EXPECT_FALSE(Thread_IsStarted(UndoStackLayer_Thread));
    EXPECT_EQ(SnapshotFiles().size(), 1u);
    StackWholeLayerInGroup(1); // the stopped writer starts again
    ASSERT_TRUE(WaitForWriter());
    EXPECT_EQ(SnapshotFiles().size(), 2u);
    EXPECT_TRUE(PECanUndo());
    // This drops both records. Their files are counted only after another frame and another wait,
    // when the writer has nothing left to do.
    PEInitUndoManager();
    Frame();
    EXPECT_FALSE(PECanUndo());
    EXPECT_FALSE(PECanRedo());
    ASSERT_TRUE(WaitForWriter());
    EXPECT_TRUE(SnapshotFiles().empty());
    EXPECT_EQ(Reports(), ReadLines("init-undo-manager.txt"));
}

// With the lock held, the record is dropped while its snapshot is still queued. The write can go
// ahead only after the unlock, so the drop has to be remembered until then; otherwise a file would
// stay behind that no record owns.
TEST_F(UndoRecords, DropWhileTheWriteIsPendingDeletesTheFileAfterTheWrite)
{
    Lock_Lock(UndoStackLayer_Lock);
    StackWholeLayerInGroup(1);
    PEInitUndoManager();
    Frame();
    Lock_Unlock(UndoStackLayer_Lock);
    ASSERT_TRUE(WaitForWriter());
    EXPECT_TRUE(SnapshotFiles().empty());
    EXPECT_EQ(Array_Length(UndoStackLayer_Queue), 0u);
}

TEST_F(UndoRecords, AFailedWriteKeepsTheSnapshotInMemory)
{
    Paint(1, 0, 0, Width, Height, 0.5f, 0.0f, 0.5f, 1.0f);
    Pixels before = Read(1);
    // A directory in the file's place makes its write fail.
    std::string fileName = "stack#" + std::to_string(UndoStackLayer_UniqueIndex) + ".bytes";
    std::string blocked = TempPath(fileName);
    ASSERT_TRUE(std::filesystem::create_directory(blocked));
    LogCapture log;
    StackWholeLayerInGroup(1);
    ASSERT_TRUE(WaitForWriter());
    EXPECT_EQ(log.Count("Undo snapshot \"" + fileName + "\" not written, kept in memory\n"), 1);
    std::filesystem::remove(blocked);
    // Clearing the layer makes the restore visible: an undo that found no snapshot would leave it
    // transparent.
    Paint(1, 0, 0, Width, Height, 0.0f, 0.0f, 0.0f, 0.0f);
    PEUndo();
    Frame();
    EXPECT_EQ(Read(1), before);
    EXPECT_FALSE(Layer_IsEmpty(Layers_Get(1)));
}

TEST_F(UndoRecords, ALostFileRestoresNothingAndKeepsTheEmptyFlag)
{
    // The record is made while the layer counts as empty, and painting then clears the flag. When
    // the file is gone, the undo must leave the flag alone as well as the pixels, or a layer full
    // of paint would be marked empty.
    Layer_SetEmpty(Layers_Get(1), true);
    StackWholeLayerInGroup(1);
    ASSERT_TRUE(WaitForWriter());
    std::vector<std::string> files = SnapshotFiles();
    ASSERT_EQ(files.size(), 1u);
    std::filesystem::remove(TempPath(files[0]));
    Paint(1, 0, 0, Width, Height, 0.9f, 0.1f, 0.1f, 1.0f);
    Pixels painted = Read(1);
    LogCapture log;
    PEUndo();
    Frame();
    EXPECT_EQ(Read(1), painted);
    EXPECT_FALSE(Layer_IsEmpty(Layers_Get(1)));
    EXPECT_EQ(log.Count("Undo of \"layer#1#1\": no snapshot to restore\n"), 1);
}

// Negative indices address work layers and are kept as unsigned 32-bit values, so -1 becomes
// 4294967295 and -2 becomes 4294967294, both in the reported name and when the record looks its
// layer up.
TEST_F(UndoRecords, WorkLayerIndicesArePrintedUnsigned)
{
    curveArea = RectMake(1, 1, 2, 2);
    PEStackLayer(-1, true);
    PEStackLayer(-2, false);
    PEStackLayer(7, true); // past the layers, not -2: the alpha layer
    Frame();
    EXPECT_EQ(Reports(), (std::vector<std::string>{"onUndoStackStackEvent text(layer#4294967295#1)",
                                                   "onUndoStackStackEvent text(layer#4294967294#0)",
                                                   "onUndoStackStackEvent text(layer#7#1)"}));
    EXPECT_EQ(DrawingRenderer_ResolveRecordLayer(4294967295u), alphaLayer);
    EXPECT_EQ(DrawingRenderer_ResolveRecordLayer(4294967294u), superLayer);
    EXPECT_EQ(DrawingRenderer_ResolveRecordLayer(7u), alphaLayer);
}

// A record that is not redoable does not swap: undo copies the snapshot back and keeps it, without
// saving the pixels it replaces. Redo therefore has nothing to apply, and a later undo can restore
// the same pixels again.
TEST_F(UndoRecords, ANonRedoableRecordRestoresOnEveryUndoAndItsRedoChangesNothing)
{
    Paint(1, 0, 0, Width, Height, 0.3f, 0.3f, 0.3f, 1.0f);
    Pixels before = Read(1);
    curveArea = RectNull;
    PEStackLayer(1, false);
    Frame();
    Paint(1, 0, 0, 10, 10, 1.0f, 1.0f, 1.0f, 1.0f);
    Pixels after = Read(1);
    PEUndo();
    Frame();
    EXPECT_EQ(Read(1), before);
    PERedo();
    Frame();
    EXPECT_EQ(Read(1), before);
    // The first undo may read memory or the file, depending on how far the writer is. After this
    // wait the second one reads the file.
    ASSERT_TRUE(WaitForWriter());
    Paint(1, 0, 0, 10, 10, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(Read(1), after);
    PEUndo();
    Frame();
    EXPECT_EQ(Read(1), before);
}

TEST_F(UndoRecords, DisabledUndoStacksNothing)
{
    PEDisableUndoStack(true);
    // Despite its name, this function answers true while the undo stack is enabled and false while
    // it is disabled.
    EXPECT_FALSE(PEIsUndoStackUnable());
    PEStackLayer(1, true);
    Frame();
    EXPECT_TRUE(undoReports->lines.empty());
    EXPECT_FALSE(PECanUndo());
    PEDisableUndoStack(false);
    EXPECT_TRUE(PEIsUndoStackUnable());
}

} // namespace

namespace {

// Starts from four layers, indices 0 to 3. The two additions are queued, so they exist only after
// the frame.
class LayerRecords : public UndoRecords {
protected:
    void SetUp() override
    {
        UndoRecords::SetUp();
        if (HasFatalFailure())
            return;
        PEAddLayer(false);
        PEAddLayer(false);
        Frame();
        ASSERT_EQ(Layers_Count(), 4u);
    }
};

// The name holds the index, the old opacity and the new one, each float written as the integer
// with the same bits: 1.0f is 0x3F800000, or 1065353216, and 0.5f is 0x3F000000, or 1056964608.
// This keeps the exact value, with no decimal rounding.
TEST_F(LayerRecords, OpacityNamesCarryTheFloatBitPatterns)
{
    Layer_SetOpacity(Layers_Get(3), 1.0f);
    ASSERT_TRUE(DrawingRenderer_StackSetOpacity(3, 0.5f));
    EXPECT_FLOAT_EQ(Layer_GetOpacity(Layers_Get(3)), 0.5f);
    PEUndo();
    Frame();
    EXPECT_FLOAT_EQ(Layer_GetOpacity(Layers_Get(3)), 1.0f);
    PERedo();
    Frame();
    EXPECT_FLOAT_EQ(Layer_GetOpacity(Layers_Get(3)), 0.5f);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"onUndoStackStackEvent text(setLayerOpacity#3#1065353216#1056964608)",
                                                   "onUndoStackUndoEvent text(setLayerOpacity#3#1065353216#1056964608)",
                                                   "onUndoStackRedoEvent text(setLayerOpacity#3#1065353216#1056964608)"}));
}

// The target index counts after the layer is taken out: moving 1 to 3 turns the order 0 1 2 3 into
// 0 2 3 1, so the old top layer ends at 2.
TEST_F(LayerRecords, MoveAndItsUndoPutTheLayerBack)
{
    Layer* moved = Layers_Get(1);
    Layer* top = Layers_Get(3);
    ASSERT_TRUE(DrawingRenderer_StackMoveLayer(1, 3));
    EXPECT_EQ(Layers_Get(3), moved);
    EXPECT_EQ(Layers_Get(2), top);
    PEUndo();
    Frame();
    EXPECT_EQ(Layers_Get(1), moved);
    EXPECT_EQ(Layers_Get(3), top);
    PERedo();
    Frame();
    EXPECT_EQ(Layers_Get(3), moved);
    LogCapture log;
    // With four layers, 4 is one past the last index. The refused move must leave no record, so
    // the reports below hold only the three lines of the first one.
    EXPECT_FALSE(DrawingRenderer_StackMoveLayer(1, 4));
    EXPECT_EQ(log.Count("Move: refused layer index 4 (4 layers)\n"), 1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"onUndoStackStackEvent text(move#1#3)",
                                                   "onUndoStackUndoEvent text(move#1#3)",
                                                   "onUndoStackRedoEvent text(move#1#3)"}));
}

// These functions carry out the change as part of making its record. With stacking disabled they
// return false and leave the layers as they were, so a caller cannot count on the change having
// happened.
TEST_F(LayerRecords, WhileDisabledNoRecordAndNoOperation)
{
    PEDisableUndoStack(true);
    Layer* first = Layers_Get(1);
    EXPECT_FALSE(DrawingRenderer_StackMoveLayer(1, 2));
    EXPECT_FALSE(DrawingRenderer_StackSetOpacity(1, 0.25f));
    EXPECT_FALSE(DrawingRenderer_StackSetHidden(1, true));
    EXPECT_EQ(Layers_Get(1), first);
    EXPECT_FALSE(Layer_IsHidden(first));
    EXPECT_FLOAT_EQ(Layer_GetOpacity(first), 1.0f);
    EXPECT_TRUE(undoReports->lines.empty());
}

} // namespace

namespace {

// Scaled to pixels the area spans 20 to 30, which is 5 to 7.5 in cells; whole cells and one more
// on each side give 4 to 8, five cells. Unlike layer regions, y is not flipped: a flip in 30 rows
// would give 21.
TEST(UndoRegion, ColorMapRegionCountsCellsFromTheTop)
{
    // {10, 10, 5, 5} points at scale 2 over 4-pixel cells: cells 4..8.
    UndoRegion region = DrawingRenderer_ColorMapSnapshotRegion(RectMake(10, 10, 5, 5), 40, 30, PointMake(2, 2), 4.0f);
    EXPECT_EQ(region.x, 4);
    EXPECT_EQ(region.y, 4);
    EXPECT_EQ(region.width, 5);
    EXPECT_EQ(region.height, 5);
    UndoRegion whole = DrawingRenderer_ColorMapSnapshotRegion(RectNull, 40, 30, PointMake(2, 2), 4.0f);
    EXPECT_EQ(whole.y, 0);
    EXPECT_EQ(whole.height, 30);
}

// Reads the copy kept for undo, not the live map, at four floats per cell.
std::vector<float> StackCopyCells()
{
    std::vector<float> cells(static_cast<size_t>(ColorMap_GetWidth()) * ColorMap_GetHeight() * 4);
    ColorMap_GetTempStackBytes(0, 0, ColorMap_GetWidth(), ColorMap_GetHeight(), cells.data());
    return cells;
}

TEST_F(UndoRecords, ColorMapUndoRedoSwapTheCells)
{
    ASSERT_GT(ColorMap_GetWidth(), 0);
    ColorMap_StoreStackTemp();
    std::vector<float> before = StackCopyCells();
    std::vector<float> painted(before.size(), 0.5f);
    // Only the live map changes here. The undo copy still holds the old cells, which the record
    // takes; stacking then brings the copy up to the painted cells, as the check after it shows.
    ColorMap_SetBytes(0, 0, ColorMap_GetWidth(), ColorMap_GetHeight(), painted.data());
    ColorMap_SetClean(false);
    curveArea = RectNull;
    DrawingRenderer_StackColorMap(true);
    EXPECT_EQ(StackCopyCells(), painted);
    ASSERT_TRUE(WaitForWriter()); // the undo reads the file
    PEUndo();
    Frame();
    EXPECT_EQ(StackCopyCells(), before);
    PERedo();
    Frame();
    EXPECT_EQ(StackCopyCells(), painted);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"onUndoStackStackEvent text(colormap#1)",
                                                   "onUndoStackUndoEvent text(colormap#1)",
                                                   "onUndoStackRedoEvent text(colormap#1)"}));
}

} // namespace

namespace {

TEST_F(UndoRecords, AColourMixingBrushNeedsAColourMapRecord)
{
    EXPECT_FALSE(DrawingRenderer_NeedStackColorMap()); // no renderer yet
    Brush* brush = Brush_Alloc();
    currentRenderer = &brush->renderer;
    // The brush is handed over together with the function that frees it, so the test does not free
    // it itself.
    rendererDeallocator = Brush_Free;
    Brush_SetColorMixEnabled(true);
    struct Case {
        float rateIn;
        bool enabled;
        bool expected;
    };
    // The rate counts by its distance from zero: -0.2 needs a record just as 0.5 does, while
    // 0.000001 is treated as no mixing at all.
    const Case cases[] = {{0.5f, true, true}, {0.000001f, true, false}, {-0.2f, true, true}, {0.5f, false, false}};
    for (const Case& c : cases) {
        Brush_SetMixRateIn(brush, c.rateIn);
        Brush_SetColorMixEnabled(c.enabled);
        EXPECT_EQ(DrawingRenderer_NeedStackColorMap(), c.expected) << c.rateIn << " " << c.enabled;
    }
    // The switch takes no brush, so it is shared state, and the last case left it off.
    Brush_SetColorMixEnabled(true);
}

} // namespace

namespace {

// Takes the place of pthread_create and fails with EAGAIN, the error that function returns when
// the system lacks the resources for another thread.
int RefuseThread(pthread_t*, void* (*)(void*), void*)
{
    return EAGAIN;
}

TEST_F(UndoRecords, AWriterThatCannotStartLeavesSnapshotsInMemoryUntilTheNextStart)
{
    Paint(1, 0, 0, Width, Height, 0.25f, 0.5f, 0.75f, 1.0f);
    Pixels before = Read(1);
    Thread_SetCreateFunction(RefuseThread);
    {
        LogCapture log;
        StackWholeLayerInGroup(1);
    }
    Thread_SetCreateFunction(nullptr);
    EXPECT_FALSE(Thread_IsStarted(UndoStackLayer_Thread));
    // The snapshot keeps its place in the queue although no thread was started, so the next
    // successful start can still write it.
    EXPECT_EQ(Array_Length(UndoStackLayer_Queue), 1u);
    Paint(1, 0, 0, Width, Height, 0.0f, 0.0f, 0.0f, 1.0f);
    PEUndo();
    Frame(); // the redoable swap queues again: this time the writer starts
    EXPECT_EQ(Read(1), before);
    ASSERT_TRUE(WaitForWriter());
    EXPECT_EQ(Array_Length(UndoStackLayer_Queue), 0u);
    // The snapshot was queued both when stacked and after the swap, yet one record leaves one
    // file.
    EXPECT_EQ(SnapshotFiles().size(), 1u);
    PERedo();
    Frame();
    Pixels black(before.size());
    // Pixels are four bytes with alpha last, so opaque black is zeros with every fourth byte at
    // 255.
    for (size_t i = 0; i < black.size(); i += 4)
        black[i + 3] = 255;
    EXPECT_EQ(Read(1), black);
}

} // namespace
