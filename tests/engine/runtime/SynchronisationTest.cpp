#include "runtime/Lock.h"
#include "runtime/Log.h"
#include "runtime/Semaphore.h"
#include "runtime/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

namespace {

// Answers whether another thread could take the lock right now (and gives it
// back if it could).
bool OtherThreadCanTake(Lock* lock)
{
    bool taken = false;
    std::thread other([&] {
        taken = Lock_TryLock(lock);
        if (taken)
            Lock_Unlock(lock);
    });
    other.join();
    return taken;
}

} // namespace

TEST(Lock, NullHandleDoesNothing)
{
    Lock_Lock(nullptr);
    Lock_Unlock(nullptr);
    Lock_Free(nullptr);
    EXPECT_FALSE(Lock_TryLock(nullptr));
}

TEST(Lock, HolderTakesItAgainAndMustUnlockAsOften)
{
    Lock* lock = Lock_Alloc();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(OtherThreadCanTake(lock));
    Lock_Lock(lock);
    EXPECT_TRUE(Lock_TryLock(lock)); // recursive: the holder may take it again
    Lock_Lock(lock);
    EXPECT_FALSE(OtherThreadCanTake(lock));
    Lock_Unlock(lock);
    EXPECT_FALSE(OtherThreadCanTake(lock));
    Lock_Unlock(lock);
    EXPECT_FALSE(OtherThreadCanTake(lock));
    Lock_Unlock(lock);
    EXPECT_TRUE(OtherThreadCanTake(lock));
    Lock_Free(lock);
}

TEST(Lock, BlockedThreadGetsTheLockOnceReleased)
{
    Lock* lock = Lock_Alloc();
    Semaphore* tried = Semaphore_Create(0);
    std::atomic<bool> got{false};
    Lock_Lock(lock);
    std::thread other([&] {
        Semaphore_Signal(tried);
        Lock_Lock(lock);
        got = true;
        Lock_Unlock(lock);
    });
    Semaphore_Wait(tried);
    EXPECT_FALSE(got.load()); // cannot have passed: the main thread holds the lock
    Lock_Unlock(lock);
    other.join();
    EXPECT_TRUE(got.load());
    Semaphore_Free(tried);
    Lock_Free(lock);
}

TEST(Semaphore, NullHandleDoesNothing)
{
    Semaphore_Wait(nullptr); // must not block
    Semaphore_Signal(nullptr);
    Semaphore_Free(nullptr);
    EXPECT_FALSE(Semaphore_TryWait(nullptr));
}

TEST(Semaphore, RemembersSignalsGivenBeforeTheWait)
{
    Semaphore* semaphore = Semaphore_Create(0);
    ASSERT_NE(semaphore, nullptr);
    EXPECT_FALSE(Semaphore_TryWait(semaphore));
    EXPECT_FALSE(Semaphore_TryWait(semaphore)); // a failed try leaves the count at 0
    Semaphore_Signal(semaphore);
    Semaphore_Wait(semaphore); // passes at once
    EXPECT_FALSE(Semaphore_TryWait(semaphore));
    Semaphore_Signal(semaphore);
    Semaphore_Signal(semaphore);
    Semaphore_Wait(semaphore);
    EXPECT_TRUE(Semaphore_TryWait(semaphore));
    EXPECT_FALSE(Semaphore_TryWait(semaphore));
    Semaphore_Free(semaphore);
}

TEST(Semaphore, InitialCountAndNegativeCount)
{
    Semaphore* two = Semaphore_Create(2);
    EXPECT_TRUE(Semaphore_TryWait(two));
    EXPECT_TRUE(Semaphore_TryWait(two));
    EXPECT_FALSE(Semaphore_TryWait(two));
    Semaphore_Free(two);
    Semaphore* owing = Semaphore_Create(-1);
    Semaphore_Signal(owing);
    EXPECT_FALSE(Semaphore_TryWait(owing)); // the first signal only pays the debt
    Semaphore_Signal(owing);
    EXPECT_TRUE(Semaphore_TryWait(owing));
    Semaphore_Free(owing);
}

TEST(Semaphore, SignalWakesAWaiterOnAnotherThread)
{
    Semaphore* semaphore = Semaphore_Create(0);
    std::vector<std::thread> waiters;
    std::atomic<int> passed{0};
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            Semaphore_Wait(semaphore);
            ++passed;
        });
    for (int i = 0; i < 3; ++i)
        Semaphore_Signal(semaphore);
    for (std::thread& t : waiters)
        t.join();
    EXPECT_EQ(passed.load(), 3);
    EXPECT_FALSE(Semaphore_TryWait(semaphore));
    Semaphore_Free(semaphore);
}

namespace {

// What a worker did, counted by its three functions. The loop can hold the
// worker inside a pass until the test releases it, and can stop its own
// record after a number of passes.
struct Worker {
    std::atomic<int> starts{0};
    std::atomic<int> passes{0};
    std::atomic<int> ends{0};
    Thread* thread = nullptr;
    Semaphore* inPass = nullptr;      // signalled when a held pass begins
    Semaphore* releasePass = nullptr; // a held pass waits on it
    Semaphore* ended = Semaphore_Create(0); // signalled by every end
    bool holdFirstPass = false;
    int cancelAfter = 0; // 0: never cancel itself
    ~Worker() { Semaphore_Free(ended); }
};

void WorkerStart(void* data)
{
    ++static_cast<Worker*>(data)->starts;
}

void WorkerLoop(void* data)
{
    Worker* w = static_cast<Worker*>(data);
    int pass = ++w->passes;
    if (w->holdFirstPass && pass == 1) {
        Semaphore_Signal(w->inPass);
        Semaphore_Wait(w->releasePass);
    }
    if (w->cancelAfter && pass >= w->cancelAfter)
        Thread_Cancel(w->thread);
}

void WorkerEnd(void* data)
{
    Worker* w = static_cast<Worker*>(data);
    ++w->ends;
    Semaphore_Signal(w->ended);
}

int FailToCreate(pthread_t*, void* (*)(void*), void*)
{
    return EAGAIN;
}

} // namespace

TEST(Thread, NeverStartedRecordJoinsAndFreesAtOnce)
{
    Worker w;
    Thread* thread = Thread_Create(WorkerStart, WorkerLoop, WorkerEnd, &w);
    ASSERT_NE(thread, nullptr);
    EXPECT_FALSE(Thread_IsStarted(thread));
    Thread_Join(thread);
    EXPECT_FALSE(Thread_IsStarted(thread));
    Thread_Free(thread);
    Thread_Free(nullptr);
    EXPECT_EQ(w.starts.load(), 0);
}

TEST(Thread, CancelStopsAfterTheCurrentPass)
{
    Worker w;
    w.holdFirstPass = true;
    w.inPass = Semaphore_Create(0);
    w.releasePass = Semaphore_Create(0);
    w.thread = Thread_Create(WorkerStart, WorkerLoop, WorkerEnd, &w);
    ASSERT_EQ(Thread_Start(w.thread), 0);
    EXPECT_TRUE(Thread_IsStarted(w.thread));
    Semaphore_Wait(w.inPass); // the worker is inside its first pass
    Thread_Cancel(w.thread);
    EXPECT_FALSE(Thread_IsStarted(w.thread)); // false although the pass still runs
    EXPECT_EQ(w.ends.load(), 0);
    Semaphore_Signal(w.releasePass);
    Thread_Join(w.thread);
    EXPECT_EQ(w.starts.load(), 1);
    EXPECT_EQ(w.passes.load(), 1);
    EXPECT_EQ(w.ends.load(), 1);
    Thread_Free(w.thread);
    Semaphore_Free(w.inPass);
    Semaphore_Free(w.releasePass);
}

TEST(Thread, WorkerThatStopsItselfCanBeRestarted)
{
    Worker w;
    w.cancelAfter = 3;
    w.thread = Thread_Create(WorkerStart, WorkerLoop, WorkerEnd, &w);
    ASSERT_EQ(Thread_Start(w.thread), 0);
    Semaphore_Wait(w.ended);
    Thread_Join(w.thread);
    EXPECT_EQ(w.starts.load(), 1);
    EXPECT_EQ(w.passes.load(), 3);
    EXPECT_EQ(w.ends.load(), 1);
    EXPECT_FALSE(Thread_IsStarted(w.thread));
    // The restart pattern: join (reaps), then start again.
    Thread_Join(w.thread);
    ASSERT_EQ(Thread_Start(w.thread), 0);
    EXPECT_TRUE(Thread_IsStarted(w.thread));
    Semaphore_Wait(w.ended);
    Thread_Join(w.thread);
    EXPECT_EQ(w.starts.load(), 2);
    EXPECT_EQ(w.passes.load(), 4); // the fourth pass is past the limit: it cancels at once
    EXPECT_EQ(w.ends.load(), 2);
    Thread_Free(w.thread);
}

TEST(Thread, SecondStartNeverMakesASecondWorker)
{
    Worker w;
    w.holdFirstPass = true;
    w.cancelAfter = 1;
    w.inPass = Semaphore_Create(0);
    w.releasePass = Semaphore_Create(0);
    w.thread = Thread_Create(WorkerStart, WorkerLoop, WorkerEnd, &w);
    ASSERT_EQ(Thread_Start(w.thread), 0);
    Semaphore_Wait(w.inPass);
    EXPECT_EQ(Thread_Start(w.thread), EBUSY); // still running: refused
    EXPECT_TRUE(Thread_IsStarted(w.thread));
    // Told to stop but not joined: the start reaps the old worker first.
    Thread_Cancel(w.thread);
    Semaphore_Signal(w.releasePass);
    ASSERT_EQ(Thread_Start(w.thread), 0);
    Semaphore_Wait(w.ended);
    Semaphore_Wait(w.ended);
    Thread_Join(w.thread);
    EXPECT_EQ(w.starts.load(), 2);
    EXPECT_EQ(w.ends.load(), 2);
    Thread_Free(w.thread);
    Semaphore_Free(w.inPass);
    Semaphore_Free(w.releasePass);
}

TEST(Thread, NullFunctionsAreSkipped)
{
    Worker w;
    w.cancelAfter = 1;
    w.holdFirstPass = true;
    w.inPass = Semaphore_Create(0);
    w.releasePass = Semaphore_Create(0);
    w.thread = Thread_Create(nullptr, WorkerLoop, nullptr, &w);
    ASSERT_EQ(Thread_Start(w.thread), 0);
    Semaphore_Wait(w.inPass);
    Semaphore_Signal(w.releasePass);
    Thread_Join(w.thread);
    EXPECT_EQ(w.passes.load(), 1);
    EXPECT_EQ(w.starts.load() + w.ends.load(), 0);
    Thread_Free(w.thread);
    Semaphore_Free(w.inPass);
    Semaphore_Free(w.releasePass);
}

TEST(Thread, FailedStartLeavesTheRecordStoppedAndIsReported)
{
    std::vector<std::string> messages;
    Log_SetSink([&](int, const char*, const std::string& message) { messages.push_back(message); });
    Worker w;
    w.cancelAfter = 1;
    w.thread = Thread_Create(WorkerStart, WorkerLoop, WorkerEnd, &w);
    Thread_SetCreateFunction(FailToCreate);
    EXPECT_EQ(Thread_Start(w.thread), EAGAIN);
    Thread_SetCreateFunction(nullptr);
    Log_SetSink(nullptr);
    EXPECT_FALSE(Thread_IsStarted(w.thread)); // so the owner restarts it next time
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Thread_Start"), std::string::npos);
    EXPECT_EQ(messages[0].back(), '\n');
    Thread_Join(w.thread); // no worker: returns at once
    EXPECT_EQ(w.starts.load(), 0);
    // The owner's restart pattern now brings the worker up.
    ASSERT_EQ(Thread_Start(w.thread), 0);
    Semaphore_Wait(w.ended);
    Thread_Join(w.thread);
    EXPECT_EQ(w.starts.load(), 1);
    EXPECT_EQ(w.ends.load(), 1);
    Thread_Free(w.thread);
}

TEST(Thread, FreeJoinsARunningWorker)
{
    Worker w;
    w.holdFirstPass = true;
    w.inPass = Semaphore_Create(0);
    w.releasePass = Semaphore_Create(0);
    w.thread = Thread_Create(WorkerStart, WorkerLoop, WorkerEnd, &w);
    ASSERT_EQ(Thread_Start(w.thread), 0);
    Semaphore_Wait(w.inPass);
    Semaphore_Signal(w.releasePass); // later passes run freely until free stops them
    Thread_Free(w.thread);
    EXPECT_EQ(w.ends.load(), 1);
    Semaphore_Free(w.inPass);
    Semaphore_Free(w.releasePass);
}
