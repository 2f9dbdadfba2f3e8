#include "renderer/EngineLock.h"

#include "runtime/Lock.h"

namespace {

Lock* EngineLock()
{
    // Made once and never freed (see the header); a failed allocation leaves
    // the engine unsynchronised rather than crashing, as Lock allows.
    static Lock* const lock = Lock_Alloc();
    return lock;
}

} // namespace

void EngineLock_Lock()
{
    Lock_Lock(EngineLock());
}

void EngineLock_Unlock()
{
    Lock_Unlock(EngineLock());
}
