// Thread: the engine's worker thread record.
//
// A worker runs `start` once, then `loop` pass after pass while the record is
// not stopped, then `end`, each with `userData` (any of the three may be
// null). `Thread_Cancel` sets the stop flag and returns at once (also from
// inside `loop`): the current pass is never interrupted. `Thread_Join` stops
// and waits for the worker to end. The same record may be started, stopped
// and joined any number of times; restart a worker that stopped itself with
// `Thread_Join` then `Thread_Start`, never `Thread_Start` alone while an
// earlier run may be alive.
//
// A failed `Thread_Start` leaves the record stopped (so `Thread_IsStarted`
// answers false and the next caller tries again), logs and answers the
// creation error.
//
// The creator owns the record; the functions and user data are set at
// creation and not changed while a worker runs. The stop flag is the only
// state shared between owner and worker. The record operations take a valid
// record (no null check).
#pragma once

#include <pthread.h>

struct Thread;

using ThreadFunction = void (*)(void* userData);

// A stopped record with no worker; null when memory runs out.
Thread* Thread_Create(ThreadFunction start, ThreadFunction loop, ThreadFunction end, void* userData);
// Clears the stop flag and creates the worker; answers 0 or the error.
// While a worker of this record is started it answers EBUSY and changes
// nothing; a worker told to stop but not yet joined is joined first.
int Thread_Start(Thread* thread);
void Thread_Cancel(Thread* thread);
void Thread_Join(Thread* thread);
// True from Thread_Start until the next cancel or join, whether or not the
// worker has begun or already left its loop.
bool Thread_IsStarted(const Thread* thread);
// Joins when a worker exists, then frees the record; null does nothing.
void Thread_Free(Thread* thread);

// How workers are created: pthread_create by default. Tests replace it to
// see the engine survive a creation failure; null restores the default.
// Process-wide; set it only while no thread is being started.
using ThreadCreateFunction = int (*)(pthread_t* handle, void* (*body)(void*), void* argument);
void Thread_SetCreateFunction(ThreadCreateFunction create);
