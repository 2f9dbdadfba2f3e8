/*
 * Runs a worker thread around three callbacks and lets its owner stop, join and restart it. Two
 * facts are kept apart: stopped asks the worker to end, while hasHandle says that a thread still
 * has to be joined. Starting creates the pthread, the run loop polls the flag, and joining sets
 * the flag, waits and clears the handle.
 */
#include "runtime/Thread.h"

#include "runtime/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

struct Thread {
    ThreadFunction start;
    ThreadFunction loop;
    ThreadFunction end;
    void* userData;
    pthread_t handle;
    // pthread_t has no portable empty value, so this flag tells whether handle can be joined. It
    // stays true after a cancel.
    bool hasHandle;
    // Atomic because the owner writes it while the worker reads it.
    std::atomic<bool> stopped;
};

namespace {

int CreateWithDefaultAttributes(pthread_t* handle, void* (*body)(void*), void* argument)
{
    return pthread_create(handle, nullptr, body, argument);
}

std::atomic<ThreadCreateFunction> createFunction{CreateWithDefaultAttributes};

void* Thread_Runloop(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    if (thread->start)
        thread->start(thread->userData);
    // The flag is read before each pass, so a cancel during start leads straight to end without a
    // loop pass.
    while (!thread->stopped.load()) {
        if (thread->loop)
            thread->loop(thread->userData);
    }
    if (thread->end)
        thread->end(thread->userData);
    return nullptr;
}

} // namespace

Thread* Thread_Create(ThreadFunction start, ThreadFunction loop, ThreadFunction end, void* userData)
{
    Thread* thread = new (std::nothrow) Thread;
    if (!thread)
        return nullptr;
    thread->start = start;
    thread->loop = loop;
    thread->end = end;
    thread->userData = userData;
    thread->handle = pthread_t();
    thread->hasHandle = false;
    thread->stopped.store(true);
    return thread;
}

int Thread_Start(Thread* thread)
{
    if (thread->hasHandle) {
        // A second worker on one record would overwrite the first one's
        // handle and outlive the record: refuse while the first runs, reap
        // it when it was told to stop but not joined.
        if (!thread->stopped.load()) {
            Log(0, "THREAD", "Thread_Start: the worker thread is already running\n");
            return EBUSY;
        }
        Thread_Join(thread);
    }
    // Cleared before creation, because the new thread may test the flag before the create call
    // returns and would then leave its loop at once.
    thread->stopped.store(false);
    int status = createFunction.load()(&thread->handle, Thread_Runloop, thread);
    if (status != 0) {
        // No worker runs: stay stopped so the owner sees it and tries again.
        thread->stopped.store(true);
        thread->hasHandle = false;
        Log(0, "THREAD", "Thread_Start: could not create the worker thread: %s\n", std::strerror(status));
        return status;
    }
    thread->hasHandle = true;
    return 0;
}

void Thread_Cancel(Thread* thread)
{
    thread->stopped.store(true);
}

void Thread_Join(Thread* thread)
{
    // Set before waiting; otherwise a worker still looping would keep pthread_join from returning.
    thread->stopped.store(true);
    if (!thread->hasHandle)
        return;
    pthread_join(thread->handle, nullptr);
    // Makes a second join return early, as a pthread may be joined only once.
    thread->hasHandle = false;
    thread->handle = pthread_t();
}

bool Thread_IsStarted(const Thread* thread)
{
    return !thread->stopped.load();
}

void Thread_Free(Thread* thread)
{
    if (!thread)
        return;
    // The worker reads the record until it ends, so it must be joined before the memory goes.
    if (thread->hasHandle)
        Thread_Join(thread);
    delete thread;
}

void Thread_SetCreateFunction(ThreadCreateFunction create)
{
    createFunction.store(create ? create : CreateWithDefaultAttributes);
}
