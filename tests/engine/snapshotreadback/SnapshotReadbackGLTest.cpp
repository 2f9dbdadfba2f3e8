// Undo snapshots read back over several frames: strokes committed for real
// on the headless context with a per-frame budget of a few rows, so that
// every snapshot below is still on the GPU after its commit. Whatever comes
// before its last row is read (an undo, a redo, more commits, a layer's
// deletion, dropping the records, losing the surface) must see exactly the
// bytes the layer held when the snapshot was taken.
#include "api/PenolithEngine.h"
#include "renderer/DrawingRenderer.h"
#include "renderer/DrawingRendererFrame.h"
#include "renderer/Layers.h"
#include "renderer/SnapshotReadback.h"
#include "renderer/StackLayerElement.h"
#include "runtime/Array.h"
#include "runtime/HostData.h"
#include "runtime/HostFiles.h"
#include "runtime/Layer.h"
#include "runtime/Lock.h"

#include "support/EngineUndoDocumentTest.h"
#include "support/TestPattern.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/String.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int Width = 64;
constexpr int Height = 48;
// One row a frame: a snapshot outlasts the next stroke's frames.
constexpr int RowsPerFrame = 1;

using Pixels = std::vector<uint8_t>;

Pixels Pattern(int seed)
{
    return TestPattern_Premultiplied(Width, Height, seed);
}

class SnapshotReadback : public EngineUndoDocumentTest {
protected:
    SnapshotReadback() : EngineUndoDocumentTest(Width, Height) {}

    void SetUp() override
    {
        EngineUndoDocumentTest::SetUp();
        if (HasFatalFailure())
            return;
        SnapshotReadback_SetFrameBudget(static_cast<size_t>(Width) * 4 * RowsPerFrame);
        LoadDocument();
    }

    void TearDown() override
    {
        EngineUndoDocumentTest::TearDown();
        SnapshotReadback_SetFrameBudget(0);
    }

    // Three drawing layers, each holding a pattern of its own, and the ink
    // preset loaded.
    void LoadDocument()
    {
        PEAddLayer(false);
        PEAddLayer(false);
        {
            foundation::AutoreleasePool pool;
            PELoadPreset(foundation::String::Make("xmls/ink.02.xml").Get(), nullptr);
        }
        Frame(); // the layers and the preset arrive in this frame
        ASSERT_EQ(Layers_Count(), 4u);
        PESetBrushWidth(8, false);
        for (int index = 1; index <= 3; ++index)
            Fill(index, index);
    }

    static void Fill(int index, int seed)
    {
        Pixels pixels = Pattern(seed);
        Layer* layer = Layers_Get(index);
        Layer_BindTexture(layer);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        Layer_SetEmpty(layer, false);
    }

    static Pixels Read(int index) { return EngineDocumentTest::Read(Layers_Get(index)); }

    // A stroke on the layer from (x0, y0) to (x1, y1), a frame per sample;
    // the frame after the pen lifts commits it and takes the snapshot.
    void Stroke(int index, float x0, float y0, float x1, float y1)
    {
        PESetLayerIndex(index);
        PEOnTouchBegan(x0, y0, clock);
        for (int i = 1; i <= 12; ++i) {
            float t = static_cast<float>(i) / 12.0f;
            PEOnTouchMoved(x0 + t * (x1 - x0), y0 + t * (y1 - y0), clock += 16);
            Frame();
        }
        PEOnTouchEnded(x1, y1, clock += 16);
        Frame();
    }

    // Frames until no read-back is pending; false when they never end.
    bool FramesUntilRead()
    {
        for (int i = 0; i < 1000 && SnapshotReadback_PendingCount() > 0; ++i)
            Frame();
        return SnapshotReadback_PendingCount() == 0;
    }

    void Undo()
    {
        PEUndo();
        Frame();
    }

    void Redo()
    {
        PERedo();
        Frame();
    }

    long clock = 1000;
};

enum class Before { Nothing, SomeFrames, ReadBack, Written };

struct UndoCase {
    const char* name;
    Before before; // what happens between the commit and the undo
};

TEST_F(SnapshotReadback, UndoAndRedoOfAStrokeGiveTheExactBytesWheneverTheyCome)
{
    const UndoCase cases[] = {
        {"right after the commit", Before::Nothing},
        {"while rows are still pending", Before::SomeFrames},
        {"once read back", Before::ReadBack},
        {"once written to its file", Before::Written},
    };
    int seed = 10;
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(2, ++seed);
        Pixels before = Read(2);
        Stroke(2, 4, 6, 60, 42);
        Pixels after = Read(2);
        ASSERT_NE(after, before);
        ASSERT_EQ(SnapshotReadback_PendingCount(), 1);
        if (c.before == Before::SomeFrames) {
            Frame();
            Frame();
            ASSERT_EQ(SnapshotReadback_PendingCount(), 1);
        } else if (c.before == Before::ReadBack || c.before == Before::Written) {
            ASSERT_TRUE(FramesUntilRead());
        }
        if (c.before == Before::Written) {
            ASSERT_TRUE(WaitForWriter());
        }
        EXPECT_EQ(Read(2), after); // reading back leaves the layer alone

        Undo();
        EXPECT_EQ(Read(2), before);
        // The swap keeps the stroke's pixels for the redo the same way.
        EXPECT_EQ(SnapshotReadback_PendingCount(), 1);
        Redo();
        EXPECT_EQ(Read(2), after);
        Undo();
        EXPECT_EQ(Read(2), before);
        ASSERT_TRUE(FramesUntilRead());
        ASSERT_TRUE(WaitForWriter());
        Redo(); // from the file now
        EXPECT_EQ(Read(2), after);
        ASSERT_TRUE(FramesUntilRead()); // the next case starts with nothing pending
        // The other layers never changed.
        EXPECT_EQ(Read(1), Pattern(1));
        EXPECT_EQ(Read(3), Pattern(3));
    }
}

TEST_F(SnapshotReadback, CommitsInARowKeepAtMostTheSlotsPendingAndUndoInOrder)
{
    std::vector<Pixels> states{Read(1)};
    // Each stroke in a colour of its own, so that each changes the layer.
    const float strokes[][7] = {{4, 6, 60, 42, 1, 0, 0}, {60, 6, 4, 42, 0, 1, 0}, {32, 2, 32, 46, 0, 0, 1},
                                {2, 24, 62, 24, 1, 1, 0}};
    for (const auto& s : strokes) {
        PESetBrushColor(s[4], s[5], s[6]);
        Stroke(1, s[0], s[1], s[2], s[3]);
        EXPECT_GE(SnapshotReadback_PendingCount(), 1);
        EXPECT_LE(SnapshotReadback_PendingCount(), SnapshotReadback_SlotCount);
        states.push_back(Read(1));
        ASSERT_NE(states.back(), states[states.size() - 2]);
    }
    EXPECT_EQ(SnapshotReadback_PendingCount(), SnapshotReadback_SlotCount);
    for (size_t i = states.size() - 1; i > 0; --i) {
        Undo();
        EXPECT_EQ(Read(1), states[i - 1]) << "undo to state " << i - 1;
    }
    for (size_t i = 1; i < states.size(); ++i) {
        Redo();
        EXPECT_EQ(Read(1), states[i]) << "redo to state " << i;
    }
}

TEST_F(SnapshotReadback, ALayerDeletedWhileItsSnapshotIsPendingComesBackWithEveryState)
{
    Pixels before = Read(2);
    Stroke(2, 4, 6, 60, 42);
    Pixels stroked = Read(2);
    ASSERT_EQ(SnapshotReadback_PendingCount(), 1);
    Layer* deleted = Layers_Get(2);
    PEDeleteLayer(2);
    Frame();
    ASSERT_EQ(Layers_Count(), 3u);
    ASSERT_NE(Layers_Get(2), deleted);
    // A new stroke on another layer while both snapshots may still wait.
    Pixels otherBefore = Read(1);
    Stroke(1, 60, 6, 4, 42);
    Pixels otherAfter = Read(1);
    ASSERT_NE(otherAfter, otherBefore);
    EXPECT_LE(SnapshotReadback_PendingCount(), SnapshotReadback_SlotCount);

    Undo();
    EXPECT_EQ(Read(1), otherBefore);
    Undo();
    ASSERT_EQ(Layers_Count(), 4u);
    EXPECT_EQ(Read(2), stroked);
    Undo();
    EXPECT_EQ(Read(2), before);
    EXPECT_EQ(Read(3), Pattern(3));

    Redo();
    EXPECT_EQ(Read(2), stroked);
    Redo();
    EXPECT_EQ(Layers_Count(), 3u);
    Redo();
    EXPECT_EQ(Read(1), otherAfter);
}

TEST_F(SnapshotReadback, AWholeLayerSnapshotTakesItsRowsABudgetPerFrame)
{
    Pixels before = Read(1);
    curveArea = RectNull;
    PEOpenUndoGroup();
    PEStackLayer(1, true);
    PECloseUndoGroup();
    Frame(); // stacked after this frame's slice: nothing read yet
    ASSERT_EQ(SnapshotReadback_PendingCount(), 1);
    const int frames = (Height + RowsPerFrame - 1) / RowsPerFrame;
    for (int i = 1; i < frames; ++i) {
        Frame();
        ASSERT_EQ(SnapshotReadback_PendingCount(), 1) << "after " << i << " frames";
    }
    EXPECT_TRUE(SnapshotFiles().empty()); // the writer has had nothing yet
    Frame();
    EXPECT_EQ(SnapshotReadback_PendingCount(), 0);
    ASSERT_TRUE(WaitForWriter());
    EXPECT_EQ(SnapshotFiles().size(), 1u);
    Fill(1, 99);
    Undo();
    EXPECT_EQ(Read(1), before);
}

// The regions the writer may store, and whether it stored any other.
const std::vector<Pixels>* allowedWrites = nullptr;
bool strayWrite = false;

bool CheckedWrite(HostData data, const char* name)
{
    bool known = false;
    for (const Pixels& allowed : *allowedWrites)
        known = known || (GetLength(nullptr, data) == static_cast<int32_t>(allowed.size()) &&
                          std::memcmp(GetBytes(nullptr, data), allowed.data(), allowed.size()) == 0);
    strayWrite = strayWrite || !known;
    return WriteDataInTemp(nullptr, data, name);
}

TEST_F(SnapshotReadback, TheWriterNeverWritesAHalfReadRegionStillInItsQueue)
{
    Pixels before = Read(1);
    std::vector<Pixels> allowed{before};
    allowedWrites = &allowed;
    strayWrite = false;
    ASSERT_TRUE(WaitForWriter());
    UndoStackLayer_SetWriteFunction(CheckedWrite);
    // Holding the writer's lock keeps the finished snapshot in its queue.
    Lock_Lock(UndoStackLayer_Lock);
    Stroke(1, 4, 6, 60, 42);
    Pixels after = Read(1);
    allowed.push_back(after);
    ASSERT_TRUE(FramesUntilRead());
    ASSERT_GT(Array_Length(UndoStackLayer_Queue), 0u);
    // The swap refills the queued element with the stroke's pixels, one
    // row a frame from now on.
    Undo();
    EXPECT_EQ(Read(1), before);
    ASSERT_EQ(SnapshotReadback_PendingCount(), 1);
    Lock_Unlock(UndoStackLayer_Lock);
    Frame();
    Frame();
    ASSERT_TRUE(FramesUntilRead());
    ASSERT_TRUE(WaitForWriter());
    UndoStackLayer_SetWriteFunction(nullptr);
    EXPECT_FALSE(strayWrite);
    Redo(); // from the file
    EXPECT_EQ(Read(1), after);
}

TEST_F(SnapshotReadback, DroppedRecordsEndTheirReadBacksAndLeaveNoFiles)
{
    Stroke(1, 4, 6, 60, 42);
    Stroke(2, 4, 6, 60, 42);
    ASSERT_EQ(SnapshotReadback_PendingCount(), 2);
    PEInitUndoManager();
    Frame();
    EXPECT_EQ(SnapshotReadback_PendingCount(), 0);
    EXPECT_FALSE(PECanUndo());
    ASSERT_TRUE(WaitForWriter());
    EXPECT_TRUE(SnapshotFiles().empty());
    // The slots serve the next commit as before.
    Pixels before = Read(3);
    Stroke(3, 4, 6, 60, 42);
    ASSERT_EQ(SnapshotReadback_PendingCount(), 1);
    Undo();
    EXPECT_EQ(Read(3), before);
}

TEST_F(SnapshotReadback, LosingTheSurfaceWhileASnapshotIsPendingDropsItAndTheNextDocumentWorks)
{
    Stroke(1, 4, 6, 60, 42);
    ASSERT_EQ(SnapshotReadback_PendingCount(), 1);
    PEOnSurfaceCreated();
    EXPECT_EQ(SnapshotReadback_PendingCount(), 0);
    ASSERT_TRUE(WaitForWriter());
    EXPECT_TRUE(SnapshotFiles().empty());

    PEOnSurfaceChanged(Width, Height, 1.0f, 1.0f);
    PESetScreenSize(Width, Height, 1.0f, 1.0f);
    LoadDocument();
    ASSERT_FALSE(HasFatalFailure());
    Pixels before = Read(1);
    Stroke(1, 60, 6, 4, 42);
    ASSERT_EQ(SnapshotReadback_PendingCount(), 1);
    Pixels after = Read(1);
    ASSERT_NE(after, before);
    Undo();
    EXPECT_EQ(Read(1), before);
    Redo();
    EXPECT_EQ(Read(1), after);
}

} // namespace
