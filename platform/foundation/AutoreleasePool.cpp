#include "foundation/AutoreleasePool.h"

#include "foundation/Object.h"

#include <vector>

namespace foundation {

namespace {

// One stack of pending references per thread; a pool remembers where its part
// begins. Whatever is left when the thread ends is released then.
struct PendingStack {
    std::vector<Object*> objects;

    void DrainTo(size_t boundary)
    {
        // A release may autorelease further objects; they land above the
        // boundary and are drained in the same loop.
        while (objects.size() > boundary) {
            Object* object = objects.back();
            objects.pop_back();
            object->Release();
        }
    }

    ~PendingStack() { DrainTo(0); }
};

PendingStack& CurrentStack()
{
    thread_local PendingStack stack;
    return stack;
}

} // namespace

AutoreleasePool::AutoreleasePool() : boundary(CurrentStack().objects.size())
{
}

AutoreleasePool::~AutoreleasePool()
{
    Drain();
}

void AutoreleasePool::Drain()
{
    CurrentStack().DrainTo(boundary);
}

void AutoreleasePool::Add(Object* object)
{
    if (object)
        CurrentStack().objects.push_back(object);
}

size_t AutoreleasePool::PendingCount()
{
    return CurrentStack().objects.size();
}

} // namespace foundation
