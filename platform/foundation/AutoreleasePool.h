// AutoreleasePool: a scope that releases, when it ends, the references handed
// to it by Object::Autorelease on the same thread.
//
// Pools nest per thread: Autorelease goes to the innermost open pool, and a
// pool drains only what was added since it opened. Destroy pools in reverse
// order of creation (automatic with scoped variables). Objects released while
// a pool drains may autorelease others; those are drained too before the pool
// closes. Every engine entry point and every run-loop turn opens one.
//
// Autorelease on a thread without an open pool is not lost: the reference
// waits in the thread's outermost backstop, released when the thread ends.
#pragma once

#include "foundation/Export.h"

#include <cstddef>

namespace foundation {

class Object;

class FOUNDATION_API AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // Releases what was added since this pool opened; the pool stays open.
    void Drain();

    // Takes over one reference of the object (null is ignored).
    static void Add(Object* object);

    // References waiting in the current thread's pools, innermost and outer
    // ones together.
    static size_t PendingCount();

private:
    size_t boundary;
};

} // namespace foundation
