// The event queue: arrival order, events queued during a drain run in the
// same drain, a drain that never empties stops after its turn cap, and host
// callbacks made from a handler may call locked, queued and unlocked
// functions on the same thread.
#include "api/EntryPoints.h"
#include "api/HostCallback.h"
#include "api/HostHandlers.h"
#include "api/PenolithEngine.h"
#include "renderer/DrawingRendererEvent.h"
#include "renderer/EngineLock.h"

#include "support/QueueReset.h"
#include "support/LogCapture.h"
#include "support/RecordingHandler.h"

#include "foundation/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> ran;

void RecordEvent(DrawingRendererEvent* event)
{
    ran.push_back("event " + std::to_string(reinterpret_cast<intptr_t>(event->arguments)));
}

// Queues one more event, carrying the next number, while it runs.
void QueueAnother(DrawingRendererEvent* event)
{
    intptr_t number = reinterpret_cast<intptr_t>(event->arguments);
    ran.push_back("queuing " + std::to_string(number));
    DrawingRenderer_AddInEventQueue(RecordEvent, reinterpret_cast<void*>(number + 1));
}

void QueueItself(DrawingRendererEvent* event)
{
    ran.push_back("again");
    DrawingRenderer_AddInEventQueue(QueueItself, event->arguments);
}

class EventQueue : public ::testing::Test {
protected:
    void SetUp() override { ran.clear(); }
    void TearDown() override
    {
        QueueReset();
        PESetUndoStackHandler(nullptr);
    }
    foundation::AutoreleasePool pool;
};

TEST_F(EventQueue, EventsRunInArrivalOrderAndTheirOwnQueuesInTheSameDrain)
{
    EngineLockScope locked;
    DrawingRenderer_AddInEventQueue(RecordEvent, reinterpret_cast<void*>(1));
    DrawingRenderer_AddInEventQueue(QueueAnother, reinterpret_cast<void*>(10));
    DrawingRenderer_AddInEventQueue(RecordEvent, reinterpret_cast<void*>(2));

    EXPECT_EQ(DrawingRenderer_ManageEventQueue(nullptr), 4);
    EXPECT_EQ(ran, (std::vector<std::string>{"event 1", "queuing 10", "event 2", "event 11"}));
    EXPECT_FALSE(DrawingRenderer_HasQueuedEvents());
}

TEST_F(EventQueue, AnEmptyQueueDrainsNothingAndSaysNothing)
{
    LogCapture log;
    EXPECT_EQ(DrawingRenderer_ManageEventQueue(nullptr), 0);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(EventQueue, TheDrainSetsTheEnvironmentOfEachEvent)
{
    static JNIEnv* seen = nullptr;
    JNIEnv* environment = reinterpret_cast<JNIEnv*>(&ran);
    DrawingRenderer_AddInEventQueue([](DrawingRendererEvent* event) { seen = event->environment; }, nullptr);
    DrawingRenderer_ManageEventQueue(environment);
    EXPECT_EQ(seen, environment);
}

// A handler that queues a new request from each run would keep a drain
// going for ever: the drain stops after its turn cap and leaves the rest.
TEST_F(EventQueue, ADrainThatNeverEmptiesStopsAfterItsTurnCap)
{
    LogCapture log;
    DrawingRenderer_AddInEventQueue(QueueItself, nullptr);
    EXPECT_EQ(DrawingRenderer_ManageEventQueue(nullptr), DrawingRenderer_MaxDrainTurns);
    EXPECT_TRUE(DrawingRenderer_HasQueuedEvents());
    EXPECT_TRUE(log.Contains("wait for the next frame"));
    // The next drain picks the rest up.
    ran.clear();
    DrawingRenderer_ManageEventQueue(nullptr);
    EXPECT_EQ(ran.size(), static_cast<size_t>(DrawingRenderer_MaxDrainTurns));
}

TEST_F(EventQueue, AnEventWithoutAHandlerIsRefused)
{
    LogCapture log;
    DrawingRenderer_AddInEventQueue(nullptr, nullptr);
    EXPECT_FALSE(DrawingRenderer_HasQueuedEvents());
    EXPECT_EQ(log.Messages().size(), 1u);
}

// Inside a drain the engine lock is held, as in a frame. A host callback
// made there calls a locked function, queues an event and calls an
// unlocked answer function; none of them may deadlock, and the queued
// event runs in the same drain.
RecordingHandler* callbackTarget = nullptr;

void CallTheHost(DrawingRendererEvent*)
{
    ran.push_back("calling the host");
    HostCallback_SendBytes(nullptr, callbackTarget, "onStickerPNGReady", "x", 2, HostCallbackMissing::Log);
}

TEST_F(EventQueue, ACallbackDuringTheDrainMayCallLockedQueuedAndUnlockedFunctions)
{
    foundation::Ref<RecordingHandler> handler = RecordingHandler::Make();
    foundation::Ref<RecordingHandler> undoHandler = RecordingHandler::Make();
    callbackTarget = handler.Get();
    handler->onCall = [&](const std::string& method, foundation::Array*) {
        ran.push_back("callback " + method);
        PESetUndoStackHandler(undoHandler.Get());  // takes the engine lock
        PEBrushHandlerReturn(nullptr);            // takes no lock
        EngineLockScope locked;                   // as a queued entry point does
        DrawingRenderer_AddInEventQueue(RecordEvent, reinterpret_cast<void*>(7));
    };

    std::thread frame([] {
        foundation::AutoreleasePool threadPool;
        EngineLockScope locked;
        DrawingRenderer_AddInEventQueue(CallTheHost, nullptr);
        DrawingRenderer_ManageEventQueue(nullptr);
    });
    frame.join();

    EXPECT_EQ(ran, (std::vector<std::string>{"calling the host", "callback onStickerPNGReady", "event 7"}));
    EXPECT_EQ(undoStackHandler, undoHandler.Get());
    callbackTarget = nullptr;
}

} // namespace
