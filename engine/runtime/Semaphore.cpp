/*
 * A counting semaphore built from a pthread mutex and condition: waits take one from the count,
 * signals add one, and both happen under the mutex, so no signal is lost between a waiter's test
 * and its sleep.
 */
#include "runtime/Semaphore.h"

#include <new>
#include <pthread.h>

struct Semaphore {
    int32_t count;
    pthread_mutex_t mutex;
    pthread_cond_t condition;
};

Semaphore* Semaphore_Create(int32_t count)
{
    Semaphore* semaphore = new (std::nothrow) Semaphore;
    if (!semaphore)
        return nullptr;
    semaphore->count = count;
    if (pthread_mutex_init(&semaphore->mutex, nullptr) != 0) {
        delete semaphore;
        return nullptr;
    }
    if (pthread_cond_init(&semaphore->condition, nullptr) != 0) {
        pthread_mutex_destroy(&semaphore->mutex);
        delete semaphore;
        return nullptr;
    }
    return semaphore;
}

void Semaphore_Free(Semaphore* semaphore)
{
    if (!semaphore)
        return;
    pthread_cond_destroy(&semaphore->condition);
    pthread_mutex_destroy(&semaphore->mutex);
    delete semaphore;
}

void Semaphore_Wait(Semaphore* semaphore)
{
    if (!semaphore)
        return;
    pthread_mutex_lock(&semaphore->mutex);
    // Tested in a loop because a condition wait may return spuriously, and a TryWait may take the
    // count before the woken thread gets the mutex.
    while (semaphore->count <= 0)
        pthread_cond_wait(&semaphore->condition, &semaphore->mutex);
    --semaphore->count;
    pthread_mutex_unlock(&semaphore->mutex);
}

bool Semaphore_TryWait(Semaphore* semaphore)
{
    if (!semaphore)
        return false;
    pthread_mutex_lock(&semaphore->mutex);
    bool taken = semaphore->count > 0;
    if (taken)
        --semaphore->count;
    pthread_mutex_unlock(&semaphore->mutex);
    return taken;
}

void Semaphore_Signal(Semaphore* semaphore)
{
    if (!semaphore)
        return;
    pthread_mutex_lock(&semaphore->mutex);
    ++semaphore->count;
    // A semaphore created with -1 needs two signals before a waiter can pass: the first brings the
    // count to 0 and wakes nobody.
    if (semaphore->count > 0)
        pthread_cond_signal(&semaphore->condition);
    pthread_mutex_unlock(&semaphore->mutex);
}
