// The host callback protocols: registered handlers and their lifetimes, the
// undo-stack reports, requests that expect an answer inside the callback,
// and the answer functions.
#include "api/HostAnswers.h"
#include "api/HostCallback.h"
#include "api/HostHandlers.h"
#include "api/PenolithEngine.h"
#include "renderer/EngineLock.h"
#include "runtime/HostData.h"
#include "runtime/UndoStack.h"

#include "support/LogCapture.h"
#include "support/RecordingHandler.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/Data.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using foundation::Ref;

namespace {

// These tests play the host: they register handlers, raise undo reports or call
// HostCallback_Request, and check what the handler recorded, what was logged and which engine
// globals changed. An answer travels from a handler's onCall through one of the PE...HandlerReturn
// functions into those globals, and the request learns of it through the semaphore it was given,
// so a request and its answer function must belong to the same pair. Handler slots and stored
// answers outlive a single test, which is why TearDown empties them. The fixture's pool is still
// open while a test body runs, so a deallocated flag checked there cannot owe its value to that
// pool draining.
class HandlerProtocol : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The slots go first: a handler still registered may carry an onCall that refers to locals
        // of the finished test, and must not be called again.
        PESetUndoStackHandler(nullptr);
        PESetFillingHandler(nullptr);
        PESetBrushHandler(nullptr);
        HostAnswers_ClearTesselation();
        HostAnswers_ClearFillingNames();
        HostAnswers_ClearFillingData();
        HostAnswers_ClearBrushPositions();
        HostAnswers_ClearRecordUserData();
    }
    foundation::AutoreleasePool pool;
};

// The tests look only at the reports an entry causes, so the entry itself carries nothing and its
// other three callbacks stay null.
void* NoData(const UndoStackCallbackArgs*)
{
    return nullptr;
}

TEST_F(HandlerProtocol, UndoStackReportsReachTheHandlerWithTheNameAndItsNul)
{
    Ref<RecordingHandler> handler = RecordingHandler::Make();
    std::vector<int32_t> lengths;
    // The recorded line shows the text without its terminator, so the raw byte length is taken
    // here to prove that the NUL is sent too.
    handler->onCall = [&](const std::string&, foundation::Array* arguments) {
        auto* data = foundation::As<foundation::Data>(arguments->ObjectAtIndex(0));
        lengths.push_back(static_cast<int32_t>(data->Length()));
    };
    PESetUndoStackHandler(handler.Get());

    UndoStack* stack = UndoStack_Create(-1);
    // The hook has to be in place before the first entry is stacked, or that entry's stack event
    // would go unreported.
    UndoStack_SetReportHook(stack, HostHandlers_UndoStackReportHook());
    UndoStack_Stack(stack, "layer#1#0", NoData, nullptr, nullptr, nullptr);
    UndoStack_Undo(stack);
    UndoStack_Redo(stack);
    // Freeing the stack drops the entry it still holds, and this is where the fourth report, the
    // unstack event, comes from.
    UndoStack_Free(stack);

    EXPECT_EQ(handler->lines,
              (std::vector<std::string>{"onUndoStackStackEvent text(layer#1#0)", "onUndoStackUndoEvent text(layer#1#0)",
                                        "onUndoStackRedoEvent text(layer#1#0)",
                                        "onUndoStackUnstackEvent text(layer#1#0)"}));
    // "layer#1#0" has 9 characters, and the NUL makes 10 in each of the four reports.
    EXPECT_EQ(lengths, (std::vector<int32_t>{10, 10, 10, 10}));
}

TEST_F(HandlerProtocol, AHandlerLackingTheMethodsIsSkippedWithOneLinePerReport)
{
    Ref<SilentHandler> handler = SilentHandler::Make();
    PESetUndoStackHandler(handler.Get());
    LogCapture log;
    UndoStack* stack = UndoStack_Create(-1);
    UndoStack_SetReportHook(stack, HostHandlers_UndoStackReportHook());
    UndoStack_Stack(stack, "layer#1#0", NoData, nullptr, nullptr, nullptr);
    // The entry is still stacked here, so freeing brings a second report and with it the second
    // log line.
    UndoStack_Free(stack);

    EXPECT_EQ(log.MessagesTagged("DRAWING_RENDERER"),
              (std::vector<std::string>{"No method \"onUndoStackStackEvent\" found...\n",
                                        "No method \"onUndoStackUnstackEvent\" found...\n"}));
}

// An empty slot differs from a handler that lacks the method: with nobody registered there is
// nothing to complain about, so not even the missing-method line is logged.
TEST_F(HandlerProtocol, WithoutAnUndoHandlerReportsGoNowhereSilently)
{
    LogCapture log;
    UndoStack* stack = UndoStack_Create(-1);
    UndoStack_SetReportHook(stack, HostHandlers_UndoStackReportHook());
    UndoStack_Stack(stack, "layer#1#0", NoData, nullptr, nullptr, nullptr);
    UndoStack_Free(stack);
    EXPECT_TRUE(log.Messages().empty());
}

// Each registered slot keeps its handler alive after the host drops it, and
// lets it go when replaced or cleared.
TEST_F(HandlerProtocol, RegisteredHandlersLiveUntilReplacedOrCleared)
{
    // The three setters share one signature, so the same lifetime checks can run over all slots as
    // a table.
    struct Slot {
        const char* name;
        void (*set)(HostObject);
    };
    for (Slot slot : {Slot{"undo", PESetUndoStackHandler}, Slot{"filling", PESetFillingHandler},
                      Slot{"brush", PESetBrushHandler}}) {
        SCOPED_TRACE(slot.name);
        // The flags are shared with the handlers rather than read from them, so they can still be
        // looked at once a handler is gone.
        std::shared_ptr<bool> firstGone;
        std::shared_ptr<bool> secondGone;
        {
            // The test's own reference ends with this inner scope, which leaves the slot as the
            // only owner when the flag is checked.
            Ref<RecordingHandler> first = RecordingHandler::Make();
            firstGone = first->deallocated;
            slot.set(first.Get());
        }
        EXPECT_FALSE(*firstGone);
        {
            Ref<RecordingHandler> second = RecordingHandler::Make();
            secondGone = second->deallocated;
            slot.set(second.Get());
            slot.set(second.Get()); // setting the same handler again keeps it
        }
        EXPECT_TRUE(*firstGone);
        // Had the repeated set released the handler without retaining it again, the end of the
        // scope above would have taken the last reference and this flag would be true.
        EXPECT_FALSE(*secondGone);
        slot.set(nullptr);
        EXPECT_TRUE(*secondGone);
    }
}

Ref<foundation::Data> Floats(std::initializer_list<float> values)
{
    std::vector<float> list(values);
    // The length is in bytes, not elements: six floats make a block of 24 bytes.
    return foundation::Data::Make(list.data(), list.size() * sizeof(float));
}

Ref<foundation::Data> Ints(std::initializer_list<int32_t> values)
{
    std::vector<int32_t> list(values);
    // Elements are fixed at 32 bits, so two modes make 8 bytes on every platform.
    return foundation::Data::Make(list.data(), list.size() * sizeof(int32_t));
}

TEST_F(HandlerProtocol, ATesselationAnswerGivenInsideTheCallbackIsStored)
{
    Ref<RecordingHandler> handler = RecordingHandler::Make();
    Ref<foundation::Data> points = Floats({0, 0, 10, 0, 10, 10});
    // Points and path info are compared by identity only, so their contents play no part in the
    // checks below.
    int64_t info[2] = {0, 3};
    Ref<foundation::Data> paths = foundation::Data::Make(info, sizeof info);
    Ref<foundation::String> edge = foundation::String::Make("edge.xml");
    Ref<foundation::String> grainA = foundation::String::Make("a.png:b.png");
    Ref<foundation::String> grainB = foundation::String::Make("c.png");
    // The null entry ends the list. The data block made from this array holds bare pointers, so
    // grainA and grainB must stay alive until the answer has been read.
    HostObject names[3] = {grainA.Get(), grainB.Get(), nullptr};
    Ref<foundation::Data> nameData = foundation::Data::Make(names, sizeof names);
    // One factor only: the second grain's factor is missing and reads as 0.
    Ref<foundation::Data> factors = Floats({0.5f});
    Ref<foundation::Data> modes = Ints({2, 3});
    // The answer is given on the calling thread before the handler's method returns, so the
    // request finds its semaphore already signalled when it comes to look.
    handler->onCall = [&](const std::string& method, foundation::Array*) {
        if (method == "onTesselationNeeded")
            PETesselationHandlerReturn(true, false, 1, points.Get(), paths.Get(), edge.Get(), 0.75f, 0.25f, 2.0f,
                                       nameData.Get(), factors.Get(), modes.Get());
    };
    PESetFillingHandler(handler.Get());

    float outline[4] = {1, 2, 3, 4};
    // The request goes to the global slot that PESetFillingHandler filled, and waits on the
    // filling semaphore because that is the one PETesselationHandlerReturn signals. The signature
    // describes a method that takes a float array and returns nothing.
    HostRequestOutcome outcome =
        HostCallback_Request(nullptr, fillingHandler, "onTesselationNeeded", "([F)V",
                             CreateFloatData(nullptr, outline, sizeof outline), HostAnswers_FillingSemaphore(),
                             HostCallbackMissing::Skip);

    EXPECT_EQ(outcome, HostRequestOutcome::Answered);
    // Four floats reach the handler as 16 bytes.
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"onTesselationNeeded data(16)"}));
    // The two flags are sent with opposite values, and the three numbers further down all differ,
    // so arguments stored in each other's place would show.
    EXPECT_TRUE(fillingWillErase);
    EXPECT_FALSE(fillingAlphaLocked);
    EXPECT_EQ(tesselationPathCount, 1);
    EXPECT_EQ(tesselationPathsPoints, points.Get());
    EXPECT_EQ(tesselationPathsInfo, paths.Get());
    EXPECT_FLOAT_EQ(fillingOpacity, 0.75f);
    EXPECT_FLOAT_EQ(fillingAngle, 0.25f);
    EXPECT_FLOAT_EQ(fillingScale, 2.0f);
    ASSERT_NE(fillingEdgePreset, nullptr);
    EXPECT_STREQ(fillingEdgePreset, "edge.xml");
    ASSERT_NE(fillingGrains[0], nullptr);
    ASSERT_NE(fillingGrains[1], nullptr);
    // A name holding a colon is kept whole: "a.png:b.png" fills one grain slot and is not split
    // into two.
    EXPECT_STREQ(fillingGrains[0], "a.png:b.png");
    EXPECT_STREQ(fillingGrains[1], "c.png");
    // Two names were given before the null entry, so the third slot stays empty.
    EXPECT_EQ(fillingGrains[2], nullptr);
    EXPECT_FLOAT_EQ(fillingGrainFactors[0], 0.5f);
    // Two names came with a single factor, so the reader must stop at the end of the factor block
    // and fill in 0 for the second grain instead of reading past it.
    EXPECT_FLOAT_EQ(fillingGrainFactors[1], 0.0f);
    EXPECT_EQ(fillingGrainModes[0], 2);
    EXPECT_EQ(fillingGrainModes[1], 3);
}

// The lasso fill reads the tessellated paths while it holds the engine lock.
// A second answer sent late from another thread replaces (and releases) the
// stored paths, so it has to wait until the engine lets go of them.
TEST_F(HandlerProtocol, ALateAnswerFromAnotherThreadWaitsForTheEngine)
{
    Ref<foundation::Data> first = Floats({0, 0, 10, 0, 10, 10});
    Ref<foundation::Data> second = Floats({5, 5, 6, 5, 6, 6});
    int64_t info[2] = {0, 3};
    Ref<foundation::Data> paths = foundation::Data::Make(info, sizeof info);
    // No lock is held yet, so this first answer goes straight into the slot and gives the late one
    // something to replace.
    PETesselationHandlerReturn(false, false, 1, first.Get(), paths.Get(), nullptr, 1.0f, 0.0f, 1.0f, nullptr,
                               nullptr, nullptr);
    ASSERT_EQ(tesselationPathsPoints, first.Get());

    // Written by the late thread and read by this one while both run, hence atomic.
    std::atomic<bool> answered{false};
    // The lock is taken before the thread starts, so the late answer has no chance to slip in
    // ahead of it.
    EngineLock_Lock();
    std::thread late([&] {
        PETesselationHandlerReturn(false, false, 1, second.Get(), paths.Get(), nullptr, 1.0f, 0.0f, 1.0f, nullptr,
                                   nullptr, nullptr);
        // Set only after the answer function has returned, so false means that the answer has not
        // completed.
        answered = true;
    });
    // However long the engine keeps the lock, the slot it reads stays put.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A slow or late thread cannot make this fail, because the answer cannot finish before the
    // unlock below, however the threads are scheduled.
    EXPECT_FALSE(answered.load());
    EXPECT_EQ(tesselationPathsPoints, first.Get());
    // The unlock must come before the join: the late thread needs the lock to finish, and joining
    // first would wait forever.
    EngineLock_Unlock();
    late.join();
    EXPECT_TRUE(answered.load());
    EXPECT_EQ(tesselationPathsPoints, second.Get());
}

// A handler that has the method but never answers must not hang the thread
// that holds the engine lock: the request is logged and skipped.
TEST_F(HandlerProtocol, ARequestLeftUnansweredIsLoggedAndSkipped)
{
    // This handler has no onCall, so it records the call and returns without answering.
    Ref<RecordingHandler> handler = RecordingHandler::Make();
    LogCapture log;
    HostRequestOutcome outcome = HostCallback_Request(nullptr, handler.Get(), "onRecordNeeded", "()V", nullptr,
                                                      HostAnswers_RecordSemaphore(), HostCallbackMissing::Skip);
    EXPECT_EQ(outcome, HostRequestOutcome::Unanswered);
    // The method was really called, so the outcome means a missing answer and not a request that
    // was never sent. A null argument leaves no text after the name.
    EXPECT_EQ(handler->lines, (std::vector<std::string>{"onRecordNeeded"}));
    EXPECT_EQ(log.Count("No answer to \"onRecordNeeded\" from the handler: skipped.\n"), 1);
}

// An answer that came too late for one request must not count as the answer
// to the next.
TEST_F(HandlerProtocol, AStaleAnswerDoesNotAnswerTheNextRequest)
{
    PERecordHandlerReturn(nullptr); // answer with nobody asking
    Ref<RecordingHandler> handler = RecordingHandler::Make();
    LogCapture log;
    // Nothing answers during this call, so the outcome could only be Answered if the signal left
    // by the earlier answer were counted.
    EXPECT_EQ(HostCallback_Request(nullptr, handler.Get(), "onRecordNeeded", "()V", nullptr,
                                   HostAnswers_RecordSemaphore(), HostCallbackMissing::Skip),
              HostRequestOutcome::Unanswered);
}

TEST_F(HandlerProtocol, ARequestToAHandlerLackingTheMethodIsNotSent)
{
    Ref<SilentHandler> handler = SilentHandler::Make();
    LogCapture log;
    // The first of two ways a request is not sent: the handler exists but lacks the method, and
    // HostCallbackMissing::Log asks for a line about it.
    EXPECT_EQ(HostCallback_Request(nullptr, handler.Get(), "onTesselationNeeded", "([F)V", nullptr,
                                   HostAnswers_FillingSemaphore(), HostCallbackMissing::Log),
              HostRequestOutcome::NotSent);
    EXPECT_EQ(log.Count("No method \"onTesselationNeeded\" found...\n"), 1);
    EXPECT_EQ(HostCallback_Request(nullptr, nullptr, "onTesselationNeeded", "([F)V", nullptr,
                                   HostAnswers_FillingSemaphore(), HostCallbackMissing::Log),
              HostRequestOutcome::NotSent);
    // The null handler added no line of its own, although it was asked with the same Log setting:
    // the one message is still that of the first request.
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST_F(HandlerProtocol, RecordUserDataAnsweredInsideTheCallbackIsKept)
{
    Ref<RecordingHandler> handler = RecordingHandler::Make();
    Ref<foundation::Data> userData = foundation::Data::Make("abc", 3);
    handler->onCall = [&](const std::string&, foundation::Array*) { PERecordHandlerReturn(userData.Get()); };
    EXPECT_EQ(HostCallback_Request(nullptr, handler.Get(), "onRecordNeeded", "()V", nullptr,
                                   HostAnswers_RecordSemaphore(), HostCallbackMissing::Skip),
              HostRequestOutcome::Answered);
    // The global holds the very object the host passed, not a copy of its bytes.
    EXPECT_EQ(recordUserData, userData.Get());
}

TEST_F(HandlerProtocol, AFillingAnswerReadsGrainsUpToTheNullEntry)
{
    Ref<foundation::Data> pixels = foundation::Data::Make("rgba", 4);
    Ref<foundation::String> grain = foundation::String::Make("grain.png");
    // The third entry repeats a valid name behind the null, so a reader that skipped nulls instead
    // of stopping would fill another grain slot.
    HostObject names[4] = {grain.Get(), nullptr, grain.Get(), nullptr};
    // Here the lists arrive as plain arrays without a length, so only the null in names says how
    // many factors and modes may be read: one of each.
    float factors[1] = {0.3f};
    int modes[1] = {4};
    PEFillingHandlerReturn(pixels.Get(), false, true, nullptr, nullptr, 1.0f, 0.0f, 1.5f, names, factors, modes);
    EXPECT_EQ(fillingData, pixels.Get());
    EXPECT_TRUE(fillingAlphaLocked);
    EXPECT_EQ(fillingEdgePreset, nullptr);
    ASSERT_NE(fillingGrains[0], nullptr);
    EXPECT_STREQ(fillingGrains[0], "grain.png");
    EXPECT_EQ(fillingGrains[1], nullptr);
    EXPECT_EQ(fillingGrains[2], nullptr);
    EXPECT_FLOAT_EQ(fillingGrainFactors[0], 0.3f);
    EXPECT_EQ(fillingGrainModes[0], 4);

    // A second answer replaces the first (ASan sees any copy it would leak).
    PEFillingHandlerReturn(nullptr, false, false, nullptr, grain.Get(), 1.0f, 0.0f, 1.0f, nullptr, nullptr, nullptr);
    // A null in the new answer empties what the old one had stored; it does not mean that the
    // earlier pixels or grains are kept.
    EXPECT_EQ(fillingData, nullptr);
    EXPECT_EQ(fillingGrains[0], nullptr);
    ASSERT_NE(fillingEdgePreset, nullptr);
    EXPECT_STREQ(fillingEdgePreset, "grain.png");
}

TEST_F(HandlerProtocol, BrushPositionsAnsweredAreHeldUntilReplaced)
{
    Ref<foundation::Data> positions = Floats({1, 2, 3, 4});
    PEBrushHandlerReturn(positions.Get());
    // The getter hands back the object that was answered. The null answer that follows counts as a
    // replacement and empties the slot.
    EXPECT_EQ(PEGetBrushHandlerData(), positions.Get());
    PEBrushHandlerReturn(nullptr);
    EXPECT_EQ(PEGetBrushHandlerData(), nullptr);
}

} // namespace

namespace {

// A handler that only the engine holds may clear its own registration from
// inside the callback: it lives until its method has returned, then goes.
TEST_F(HandlerProtocol, AHandlerThatUnregistersItselfInsideItsCallbackLivesUntilTheCallReturns)
{
    std::shared_ptr<bool> deallocated;
    int calls = 0;
    {
        Ref<RecordingHandler> handler = RecordingHandler::Make();
        deallocated = handler->deallocated;
        // The flag is captured by value, so the callback holds its own share of it and can read it
        // after the slot has been cleared.
        handler->onCall = [&calls, deallocated](const std::string&, foundation::Array*) {
            // This gives up the slot's reference, the last one outside the running call, so the
            // caller must hold one of its own for as long as the method runs.
            PESetUndoStackHandler(nullptr);
            // The handler (and this function it owns) must still be alive.
            EXPECT_FALSE(*deallocated);
            ++calls;
        };
        PESetUndoStackHandler(handler.Get());
    }
    ASSERT_FALSE(*deallocated);
    UndoStack* stack = UndoStack_Create(-1);
    UndoStack_SetReportHook(stack, HostHandlers_UndoStackReportHook());
    UndoStack_Stack(stack, "layer#1#0", NoData, nullptr, nullptr, nullptr);
    EXPECT_EQ(calls, 1);
    // The handler is gone as soon as the report has been delivered, not at some later cleanup.
    EXPECT_TRUE(*deallocated);
    EXPECT_EQ(undoStackHandler, nullptr);
    // Freeing would normally report the unstack event, but the slot is empty by now, so the call
    // count stays at 1.
    UndoStack_Free(stack);
    EXPECT_EQ(calls, 1);
}

// The same for a request that waits for an answer given inside the callback.
TEST_F(HandlerProtocol, AFillingHandlerClearedInsideItsRequestLivesUntilTheCallReturns)
{
    std::shared_ptr<bool> deallocated;
    {
        Ref<RecordingHandler> handler = RecordingHandler::Make();
        deallocated = handler->deallocated;
        handler->onCall = [deallocated](const std::string&, foundation::Array*) {
            // The slot is cleared before the answer is given, so the request must neither go back
            // to the slot for the handler nor lose the answer because of it.
            PESetFillingHandler(nullptr);
            EXPECT_FALSE(*deallocated);
            // An answer with no paths and no data is still an answer: the request ends as
            // Answered, not Unanswered.
            PETesselationHandlerReturn(false, false, 0, nullptr, nullptr, nullptr, 1.0f, 0.0f, 1.0f, nullptr,
                                       nullptr, nullptr);
        };
        PESetFillingHandler(handler.Get());
    }
    const float outline[2] = {1.0f, 2.0f};
    HostRequestOutcome outcome =
        HostCallback_Request(nullptr, fillingHandler, "onTesselationNeeded", "([F)V",
                             CreateFloatData(nullptr, outline, sizeof outline), HostAnswers_FillingSemaphore(),
                             HostCallbackMissing::Skip);
    EXPECT_EQ(outcome, HostRequestOutcome::Answered);
    EXPECT_TRUE(*deallocated);
}

} // namespace

namespace {

// The engine goes on drawing after a request's answer: a surface creation
// asked from inside the request is refused, and one asked afterwards runs.
TEST_F(HandlerProtocol, ASurfaceCreationInsideARequestIsRefused)
{
    Ref<RecordingHandler> handler = RecordingHandler::Make();
    handler->onCall = [](const std::string&, foundation::Array*) {
        // Only the surface creation is refused; the handler's method carries on and its answer on
        // the next line still counts.
        PEOnSurfaceCreated();
        PERecordHandlerReturn(nullptr);
    };
    LogCapture log;
    HostRequestOutcome outcome = HostCallback_Request(nullptr, handler.Get(), "onRecordNeeded", "()V", nullptr,
                                                      HostAnswers_RecordSemaphore(), HostCallbackMissing::Skip);
    EXPECT_EQ(outcome, HostRequestOutcome::Answered);
    EXPECT_EQ(log.Count("OnSurfaceCreated: refused inside a host callback the engine is drawing for\n"), 1);
    // The mark for a running callback must be gone once the request returns, or every later
    // surface creation would be refused as well.
    EXPECT_FALSE(HostCallback_IsInsideDrawingCallback());
    PEOnSurfaceCreated();
    // The count is still 1, so the creation asked after the request was not refused.
    EXPECT_EQ(log.Count("OnSurfaceCreated: refused inside a host callback the engine is drawing for\n"), 1);
}

} // namespace
