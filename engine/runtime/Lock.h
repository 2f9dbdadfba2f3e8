// Lock: the engine's recursive mutex (a POSIX mutex of the recursive type).
//
// The thread holding a lock may take it again; each take needs its own
// unlock. Every operation accepts a null handle and then does nothing (try
// answers false), so code whose lock failed to allocate runs unsynchronised
// instead of crashing. The creator owns the lock and frees it, unheld, with
// `Lock_Free`.
#pragma once

struct Lock;

// Null when memory runs out.
Lock* Lock_Alloc();
void Lock_Free(Lock* lock);
void Lock_Lock(Lock* lock);
// Takes the lock without blocking when possible; false when another thread
// holds it or the handle is null.
bool Lock_TryLock(Lock* lock);
void Lock_Unlock(Lock* lock);
