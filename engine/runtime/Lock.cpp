/*
 * Keeps a heap-allocated pthread mutex behind an opaque pointer, so users of the header need no
 * pthread types.
 */
#include "runtime/Lock.h"

#include <new>
#include <pthread.h>

struct Lock {
    pthread_mutex_t mutex;
};

Lock* Lock_Alloc()
{
    Lock* lock = new (std::nothrow) Lock;
    if (!lock)
        return nullptr;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    int status = pthread_mutex_init(&lock->mutex, &attributes);
    // The initialised mutex does not depend on the attributes, so they go on success and failure
    // alike.
    pthread_mutexattr_destroy(&attributes);
    if (status != 0) {
        // The mutex never came into being, so only its memory is released.
        delete lock;
        return nullptr;
    }
    return lock;
}

void Lock_Free(Lock* lock)
{
    if (!lock)
        return;
    pthread_mutex_destroy(&lock->mutex);
    delete lock;
}

void Lock_Lock(Lock* lock)
{
    if (lock)
        pthread_mutex_lock(&lock->mutex);
}

bool Lock_TryLock(Lock* lock)
{
    return lock && pthread_mutex_trylock(&lock->mutex) == 0;
}

void Lock_Unlock(Lock* lock)
{
    if (lock)
        pthread_mutex_unlock(&lock->mutex);
}
