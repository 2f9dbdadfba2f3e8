// The cheaper commit paths keep their results: rendering a layer onto its
// superlayer through a scratch the size of the scissor box gives the same
// pixels as through a layer-sized one, and the snapshot writer, which now
// compresses a region where it lies, still writes the region as it was taken
// when an undo swaps it during the write.
#include "../layers/LayersTestSupport.h"

#include "renderer/LayerCopy.h"
#include "runtime/HostData.h"
#include "runtime/HostFiles.h"
#include "runtime/Semaphore.h"

#include "support/TestPattern.h"

#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace layers_test;

using CommitCost = LayersTest;

Pixels Pattern(int seed)
{
    return TestPattern_Premultiplied(Width, Height, seed);
}

struct Pair {
    Layer* target;
    Layer* layer;
};

// A target holding one pattern and a layer over it (its superlayer) holding
// another; the layer blends "over" so that the destination it starts from
// shows in the result.
Pair MakePair()
{
    const float clear[4] = {0, 0, 0, 0};
    Pixels under = Pattern(1), over = Pattern(2);
    Layer* target = Layer_Create(Layer_DefaultLayerFormat, clear, under.data(), Width, Height);
    Layer* layer = Layer_Create(Layer_DefaultLayerFormat, clear, over.data(), Width, Height);
    Layer_SetSuperlayer(layer, target);
    Layer_SetBlendSrcFactor(layer, GL_ONE);
    Layer_SetBlendDstFactor(layer, GL_ONE_MINUS_SRC_ALPHA);
    return {target, layer};
}

void FreePair(Pair pair)
{
    Layer_Free(pair.layer);
    Layer_Free(pair.target);
}

struct BoxCase {
    const char* name;
    int x, y, width, height; // scissor box; may reach past the layer
};

TEST_F(CommitCost, RenderingOntoABoxMatchesTheWholeLayerInsideAndKeepsTheRest)
{
    const BoxCase cases[] = {
        {"inside", 10, 7, 20, 15},
        {"at the origin", 0, 0, 9, 5},
        {"past the top right", 50, 40, 30, 30},
        {"past the bottom left", -6, -4, 12, 10},
        {"the whole layer", 0, 0, Width, Height},
        {"empty", 12, 12, 0, 8},
    };
    Pair whole = MakePair();
    glDisable(GL_SCISSOR_TEST);
    LayerCopy_RenderOnto(whole.target, whole.layer, false);
    Pixels reference = Read(whole.target);
    FreePair(whole);
    const Pixels original = Pattern(1);
    ASSERT_NE(reference, original);

    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair = MakePair();
        glEnable(GL_SCISSOR_TEST);
        glScissor(c.x, c.y, c.width, c.height);
        LayerCopy_RenderOnto(pair.target, pair.layer, false);
        // The caller's scissor state is left as it was.
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        GLint box[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_EQ(box[0], c.x);
        EXPECT_EQ(box[1], c.y);
        EXPECT_EQ(box[2], c.width);
        EXPECT_EQ(box[3], c.height);
        glDisable(GL_SCISSOR_TEST);
        Pixels result = Read(pair.target);
        int mismatches = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                bool inside = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
                const Pixels& expected = inside ? reference : original;
                size_t at = (static_cast<size_t>(y) * Width + x) * 4;
                if (std::memcmp(&result[at], &expected[at], 4) != 0)
                    ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);
        FreePair(pair);
    }
}

// The first write waits for the test's go after it has begun, then checks
// that the bytes it was handed are still the region as taken.
Semaphore* started = nullptr;
Semaphore* proceed = nullptr;
const Pixels* expectedBytes = nullptr;
bool sawExpected = false;
bool held = false;

bool CheckedWrite(HostData data, const char* name)
{
    if (!held) {
        held = true;
        Semaphore_Signal(started);
        Semaphore_Wait(proceed);
        sawExpected = GetLength(nullptr, data) == static_cast<int32_t>(expectedBytes->size()) &&
                      std::memcmp(GetBytes(nullptr, data), expectedBytes->data(), expectedBytes->size()) == 0;
    }
    return WriteDataInTemp(nullptr, data, name);
}

TEST_F(CommitCost, AnUndoDuringTheWriteLeavesTheWritersBytesIntact)
{
    started = Semaphore_Create(0);
    proceed = Semaphore_Create(0);
    held = false;
    sawExpected = false;
    UndoStackLayer_SetWriteFunction(CheckedWrite);
    Paint(Layers_Get(1), 0, 0, Width, Height, 0.2f, 0.3f, 0.4f, 1.0f);
    Pixels before = Read(Layers_Get(1));
    expectedBytes = &before;
    PEStackLayer(1, true);
    Frame();
    Semaphore_Wait(started); // the writer is inside its write, unlocked
    EXPECT_TRUE(UndoStackLayer_IsBusy()); // a write under way counts as work
    Paint(Layers_Get(1), 0, 0, Width, Height, 0.9f, 0.0f, 0.0f, 1.0f);
    Pixels painted = Read(Layers_Get(1));
    PEUndo();
    Frame(); // swaps the region: the buffer being written is let go
    EXPECT_EQ(Read(Layers_Get(1)), before);
    Semaphore_Signal(proceed);
    ASSERT_TRUE(WaitForWriter());
    EXPECT_FALSE(UndoStackLayer_IsBusy());
    UndoStackLayer_SetWriteFunction(nullptr);
    EXPECT_TRUE(sawExpected);
    Semaphore_Free(started);
    Semaphore_Free(proceed);
    // Redo and undo again from the files: exactly the two states.
    PERedo();
    Frame();
    EXPECT_EQ(Read(Layers_Get(1)), painted);
    PEUndo();
    Frame();
    EXPECT_EQ(Read(Layers_Get(1)), before);
}

// A stroke's snapshot covers the stroke's area only and still restores
// exactly the pixels before the stroke, inside and around it.
TEST_F(CommitCost, AStrokesSnapshotRestoresThePixelsBeforeIt)
{
    {
        foundation::AutoreleasePool pool;
        PELoadPreset(foundation::String::Make("xmls/ink.02.xml").Get(), nullptr);
    }
    Frame(); // the preset loads in this frame
    PESetBrushWidth(6, false);
    PESetLayerIndex(1);
    Paint(Layers_Get(1), 0, 0, Width, Height, 0.1f, 0.5f, 0.2f, 0.8f);
    Frame();
    Pixels before = Read(Layers_Get(1));
    long clock = 1000;
    PEOnTouchBegan(8, 10, clock);
    for (int i = 1; i <= 20; ++i) {
        PEOnTouchMoved(8.0f + 2.0f * i, 10.0f + 1.0f * i, clock += 16);
        Frame();
    }
    PEOnTouchEnded(48, 30, clock += 16);
    Frame();
    Frame();
    Pixels after = Read(Layers_Get(1));
    ASSERT_NE(after, before);
    ASSERT_TRUE(WaitForWriter());
    PEUndo();
    Frame();
    EXPECT_EQ(Read(Layers_Get(1)), before);
    PERedo();
    Frame();
    EXPECT_EQ(Read(Layers_Get(1)), after);
}

} // namespace
