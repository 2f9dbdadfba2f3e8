// Semaphore: the engine's counting semaphore (count, mutex, condition).
//
// The engine waits on one inside an entry point or the frame for the
// application's answer to a handler call. A signal given before the wait is
// remembered in the count, so an answer that arrives synchronously, before
// the engine starts waiting, lets the wait pass at once instead of
// deadlocking. Every operation accepts a null handle: a wait then returns at
// once and try-wait answers false. The creator owns the semaphore and frees
// it when no thread waits on it.
#pragma once

#include <cstdint>

struct Semaphore;

// Null when memory runs out.
Semaphore* Semaphore_Create(int32_t count);
void Semaphore_Free(Semaphore* semaphore);
// Blocks until the count is positive, then decrements it.
void Semaphore_Wait(Semaphore* semaphore);
// Decrements and answers true when the count is positive; false at once
// otherwise.
bool Semaphore_TryWait(Semaphore* semaphore);
// Increments the count and wakes one waiter when it became positive.
void Semaphore_Signal(Semaphore* semaphore);
