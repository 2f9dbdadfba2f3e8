// Undo records on the headless context where the history used to go wrong:
// a snapshot file renamed while it was being written, a smudge's record
// while the writer is busy, the host's whole-layer snapshot, the paper
// record, the recording's undo and redo notices, and a fill animation whose
// layer goes away.
#include "LayersTestSupport.h"

#include "api/EntryPoints.h"
#include "api/HostHandlers.h"
#include "brushes/Smudge.h"
#include "renderer/FillAnimation.h"
#include "renderer/PaperRecord.h"
#include "renderer/PresetLoading.h"
#include "runtime/Array.h"
#include "runtime/HostFiles.h"
#include "runtime/Semaphore.h"
#include "runtime/String.h"
#include "runtime/UndoStack.h"

#include "support/LogCapture.h"

#include "foundation/StandardDirectories.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <pthread.h>

namespace {

using namespace layers_test;

using UndoRecordFaults = LayersTest;

// The first write tells the test it has begun and waits for its go; later
// writes go straight through.
Semaphore* writing = nullptr;
Semaphore* proceed = nullptr;
std::string firstName;

bool HeldWrite(HostData data, const char* name)
{
    if (firstName.empty()) {
        firstName = name;
        Semaphore_Signal(writing);
        Semaphore_Wait(proceed);
    }
    return WriteDataInTemp(nullptr, data, name);
}

TEST_F(UndoRecordFaults, AFileRenamedWhileItWasWrittenIsDeleted)
{
    writing = Semaphore_Create(0);
    proceed = Semaphore_Create(0);
    firstName.clear();
    UndoStackLayer_SetWriteFunction(HeldWrite);
    Paint(Layers_Get(1), 0, 0, Width, Height, 0.2f, 0.3f, 0.4f, 1.0f);
    Pixels before = Read(Layers_Get(1));
    PEStackLayer(1, true);
    Frame();
    Semaphore_Wait(writing); // the writer now writes the first name, unlocked
    Paint(Layers_Get(1), 0, 0, Width, Height, 0.9f, 0.0f, 0.0f, 1.0f);
    PEUndo();
    Frame(); // the swap renames the element while its old name is written
    EXPECT_EQ(Read(Layers_Get(1)), before);
    Semaphore_Signal(proceed);
    ASSERT_TRUE(WaitForWriter());
    UndoStackLayer_SetWriteFunction(nullptr);
    std::vector<std::string> files = SnapshotFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0], firstName); // the old name left no orphan
    Semaphore_Free(writing);
    Semaphore_Free(proceed);
    // The file under the new name holds the painted state for redo.
    PERedo();
    Frame();
    EXPECT_EQ(At(Read(Layers_Get(1)), 3, 3), (std::vector<int>{230, 0, 0, 255}));
}

// A link planted under the next snapshot's name is replaced, never written
// through: the snapshot lands in a regular file of the private folder.
TEST_F(UndoRecordFaults, ASnapshotNeverWritesThroughALinkInItsPlace)
{
    namespace fs = std::filesystem;
    fs::path outside = fs::temp_directory_path() / ("layerops-victim-" + std::to_string(::getpid()));
    {
        std::ofstream victim(outside);
        victim << "keep";
    }
    fs::path planted = fs::path(foundation::TemporaryDirectory()) /
                       ("stack#" + std::to_string(UndoStackLayer_UniqueIndex) + ".bytes");
    fs::create_symlink(outside, planted);
    Paint(Layers_Get(1), 0, 0, Width, Height, 0.3f, 0.2f, 0.1f, 1.0f);
    Pixels before = Read(Layers_Get(1));
    PEStackLayer(1, true);
    Frame();
    ASSERT_TRUE(WaitForWriter());
    std::ifstream victim(outside);
    std::string content((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "keep");
    EXPECT_FALSE(fs::is_symlink(planted));
    EXPECT_TRUE(fs::is_regular_file(planted));
    Paint(Layers_Get(1), 0, 0, Width, Height, 0.0f, 0.0f, 0.0f, 0.0f);
    PEUndo();
    Frame();
    EXPECT_EQ(Read(Layers_Get(1)), before); // read back from that file
    fs::remove(outside);
}

int RefuseThread(pthread_t*, void* (*)(void*), void*)
{
    return EAGAIN;
}

TEST_F(UndoRecordFaults, ASmudgeRecordWaitsInMemoryWhileTheWriterIsBusy)
{
    Smudge* smudge = Smudge_Alloc();
    ASSERT_NE(smudge, nullptr);
    currentRenderer = &smudge->renderer;
    rendererDeallocator = Smudge_Free;
    Paint(Layers_Get(1), 0, 0, Width, Height, 0.1f, 0.1f, 0.1f, 1.0f);
    Pixels first = Read(Layers_Get(1));
    Thread_SetCreateFunction(RefuseThread); // the writer cannot get to its queue
    {
        LogCapture quiet;
        curveArea = RectNull;
        PEStackLayer(1, true);
        Frame();
        ASSERT_GT(Array_Length(UndoStackLayer_Queue), 0u);
        Paint(Layers_Get(1), 0, 0, Width, Height, 0.5f, 0.5f, 0.5f, 1.0f);
        Pixels second = Read(Layers_Get(1));
        LogCapture log;
        PEStackLayer(1, true); // a smudge stroke's record, queue still busy
        Frame();
        EXPECT_EQ(log.Count("DrawingRenderer_StackLayer: not allowed.\n"), 0);
        Paint(Layers_Get(1), 0, 0, Width, Height, 1.0f, 1.0f, 1.0f, 1.0f);
        PEUndo();
        Frame();
        EXPECT_EQ(Read(Layers_Get(1)), second); // the smudge's own step, not the one before
        PEUndo();
        Frame();
        EXPECT_EQ(Read(Layers_Get(1)), first);
    }
    Thread_SetCreateFunction(nullptr);
    EXPECT_EQ(ReportsOf("onUndoStackStackEvent"), (std::vector<std::string>{"layer#1#1", "layer#1#1"}));
}

TEST_F(UndoRecordFaults, TheHostsSnapshotCoversTheWholeLayer)
{
    Paint(Layers_Get(1), 0, 0, Width, Height, 0.0f, 0.6f, 0.0f, 1.0f);
    Pixels before = Read(Layers_Get(1));
    curveArea = RectMake(2, 2, 3, 3); // what the last stroke left
    PEStackLayer(1, true);
    Frame();
    EXPECT_EQ(curveArea.size.width, 3.0f); // left as it was for the next stroke
    Paint(Layers_Get(1), 0, 0, Width, Height, 1.0f, 0.0f, 1.0f, 1.0f);
    PEUndo();
    Frame();
    EXPECT_EQ(Read(Layers_Get(1)), before);
}

TEST_F(UndoRecordFaults, PaperRecordSwapsThePaperSettings)
{
    Layer* paper = Layers_Get(0);
    String_Free(paperAlphaGrain);
    String_Free(paperColorGrain);
    paperAlphaGrain = String_Copy("alpha-before.png");
    paperColorGrain = String_Copy("colour-before.png");
    const float* colour = Layer_GetBackgroundColor(paper);
    const float old[4] = {colour[0], colour[1], colour[2], colour[3]};
    DrawingRenderer_StackPaper();
    // The paper change itself.
    String_Free(paperAlphaGrain);
    paperAlphaGrain = String_Copy("alpha-after.png");
    String_Free(paperColorGrain);
    paperColorGrain = nullptr;
    paper->backgroundColor[0] = 0.25f;

    PEUndo();
    Frame();
    EXPECT_STREQ(paperAlphaGrain, "alpha-before.png");
    EXPECT_STREQ(paperColorGrain, "colour-before.png");
    EXPECT_EQ(Layer_GetBackgroundColor(paper)[0], old[0]);
    EXPECT_EQ(Layer_GetBackgroundColor(paper)[3], old[3]);
    PERedo();
    Frame();
    EXPECT_STREQ(paperAlphaGrain, "alpha-after.png");
    EXPECT_EQ(paperColorGrain, nullptr);
    EXPECT_EQ(Layer_GetBackgroundColor(paper)[0], 0.25f);
    EXPECT_EQ(ReportsOf("onUndoStackRedoEvent"), std::vector<std::string>{"paper"});
    String_Free(paperAlphaGrain);
    paperAlphaGrain = nullptr;
    // Dropping the record frees its copies (the sanitizer build checks).
}

// The host's undoable paper change: one step of the paper layer's pixels and
// the paper record, so undo also gives back the grains and the colour.
TEST_F(UndoRecordFaults, AnUndoablePaperChangeGivesBackThePaperSettings)
{
    foundation::Ref<RecordingHandler> answers = RecordingHandler::Make();
    auto text = [](const char* value) { return foundation::String::Make(value); };
    const float white[4] = {1, 1, 1, 1};
    const float green[4] = {0.0f, 0.6f, 0.2f, 1.0f};
    PESetPaper(nullptr, white, text("grains/first.png").Get(), text("grains/first-colour.png").Get(),
               answers.Get(), false);
    Frame();
    Pixels before = Read(Layers_Get(0));
    PESetPaper(nullptr, green, text("grains/second.png").Get(), text("grains/second-colour.png").Get(),
               answers.Get(), true);
    Frame();
    EXPECT_EQ(ReportsOf("onUndoStackStackEvent"),
              (std::vector<std::string>{"layer#0#1", "paper", "group#<address>"}));
    PEUndo();
    Frame();
    EXPECT_EQ(Read(Layers_Get(0)), before);
    EXPECT_STREQ(paperAlphaGrain, "grains/first.png");
    EXPECT_STREQ(paperColorGrain, "grains/first-colour.png");
    EXPECT_EQ(Layer_GetBackgroundColor(Layers_Get(0))[1], 1.0f);
    PERedo();
    Frame();
    EXPECT_STREQ(paperAlphaGrain, "grains/second.png");
    EXPECT_FLOAT_EQ(Layer_GetBackgroundColor(Layers_Get(0))[1], 0.6f);
}

TEST_F(UndoRecordFaults, ARecordingHearsOfEachUndoAndRedoFirst)
{
    foundation::Ref<RecordingHandler> recording = RecordingHandler::Make();
    PESetHidden(1, true);
    Frame();
    HostHandlers_Replace(&recordHandler, recording.Get());
    PEUndo();
    PERedo();
    HostHandlers_Replace(&recordHandler, nullptr);
    PEUndo(); // not recording any more
    Frame();
    EXPECT_EQ(recording->lines, (std::vector<std::string>{"undoRecord", "redoRecord"}));
    EXPECT_EQ(ReportsOf("onUndoStackUndoEvent").size(), 2u);
}

// A fill animation playing over a layer an operation frees or replaces.
TEST_F(UndoRecordFaults, AFillAnimationStopsWhenItsLayerGoes)
{
    struct Case {
        const char* name;
        void (*operation)();
        bool stops;
    };
    const Case cases[] = {
        {"delete", [] { PEDeleteLayer(2); }, true},
        {"mirror", [] { PEFlip(2, true); }, true},
        {"merge down", [] { PEMerge(2, 1); }, true},
        {"merge into", [] { PEMerge(3, 2); }, true},
        // The main index stays where it was, so another layer is main now.
        {"move", [] { PEMove(2, 3); }, true},
        {"hide another", [] { PESetHidden(1, true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PESetLayerIndex(2);
        Layer* main = Layers_Get(2);
        PERecordNewAnimation(10, 10);
        PEStopRecordCurrentAnimation();
        ASSERT_NE(animationLayer, nullptr);
        ASSERT_EQ(animationState, 2);
        c.operation();
        Frame();
        EXPECT_EQ(animationLayer == nullptr, c.stops);
        EXPECT_EQ(animationState == 0, c.stops);
        if (animationLayer) {
            EXPECT_EQ(Layer_GetSuperlayer(animationLayer), main);
            FillAnimation_StopIfSuperlayer(main);
            EXPECT_EQ(animationLayer, nullptr);
        }
        PEUndo();
        Frame();
        ASSERT_EQ(Layers_Count(), 4u);
    }
}

} // namespace
