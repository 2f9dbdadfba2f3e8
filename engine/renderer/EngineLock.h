// EngineLock: the one recursive engine lock `lock`.
//
// Entry points that change renderer state take it, and the frame holds it
// from start to end, so a host callback made inside a frame may call into
// the engine again on the same thread. The lock is made once, on first use,
// and lives for the process: a surface creation reached from a callback
// inside a frame must not free the lock that frame holds.
#pragma once

void EngineLock_Lock();
void EngineLock_Unlock();

// Holds the engine lock for a scope.
class EngineLockScope {
public:
    EngineLockScope() { EngineLock_Lock(); }
    ~EngineLockScope() { EngineLock_Unlock(); }
    EngineLockScope(const EngineLockScope&) = delete;
    EngineLockScope& operator=(const EngineLockScope&) = delete;
};
