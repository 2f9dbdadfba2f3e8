/*
 * Decodes PNG images on a few background threads and hands each result to whoever asks for it.
 * Start puts a job on a shared list, workers take jobs from its front, and Take collects the
 * image, decoding on its own thread if the job is still waiting. One mutex guards the list, the
 * job states and the counters but is released during a decode, and one condition variable wakes
 * workers and takers alike.
 */
#include "runtime/PNGDecodeQueue.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

struct PNGDecodeJob {
    uint8_t* bytes; // malloc'd, owned
    int32_t length;
    uint32_t maximumSide;
    // Changed under the queue's lock. While it is Decoding, the decoding thread writes image and
    // messages without the lock, so nobody else may read them before Done.
    enum class State { Waiting, Decoding, Done } state = State::Waiting;
    RawImageData image = {};
    std::string messages;
};

namespace {

class Queue {
public:
    ~Queue()
    {
        {
            // Set under the lock so that a worker between its test and its sleep cannot miss the
            // wake-up.
            std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        changed.notify_all();
        for (std::thread& worker : workers)
            worker.join();
    }

    void Add(PNGDecodeJob* job)
    {
        std::lock_guard<std::mutex> guard(lock);
        waiting.push_back(job);
        if (workers.size() < MaxWorkers()) {
            try {
                workers.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                // No thread: the job is decoded when it is taken.
            }
        }
        // Takers and workers sleep on the same condition, so waking just one thread could pick a
        // taker that has no use for a new job.
        changed.notify_all();
    }

    RawImageData Take(PNGDecodeJob* job, std::string* messages)
    {
        std::unique_lock<std::mutex> guard(lock);
        if (job->state == PNGDecodeJob::State::Waiting) {
            // Off the list under the same lock that saw Waiting, so no worker can decode it too.
            waiting.erase(std::find(waiting.begin(), waiting.end(), job));
            DecodeOutsideTheLock(job, guard);
        }
        changed.wait(guard, [job] { return job->state == PNGDecodeJob::State::Done; });
        // Frees a place under the decode limit; the notify below wakes a worker held back by it.
        --ahead;
        changed.notify_all();
        guard.unlock();
        RawImageData image = job->image;
        if (messages)
            *messages = std::move(job->messages);
        std::free(job->bytes);
        delete job;
        return image;
    }

private:
    static size_t MaxWorkers()
    {
        unsigned cores = std::thread::hardware_concurrency();
        // With 8 cores this gives 7, capped to 4; with 2 it gives 1; an unknown count, reported as
        // 0, also gives 1.
        return std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
    }

    // Decodes a job just taken off the waiting list, letting the lock go
    // meanwhile; the job counts as ahead until it is taken.
    void DecodeOutsideTheLock(PNGDecodeJob* job, std::unique_lock<std::mutex>& guard)
    {
        job->state = PNGDecodeJob::State::Decoding;
        ++ahead;
        guard.unlock();
        PNGData png{job->length, job->bytes};
        job->image = Textures_GetRawImageDataFromPNGKeepingLog(&png, job->maximumSide, &job->messages);
        guard.lock();
        job->state = PNGDecodeJob::State::Done;
    }

    void Work()
    {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            // Decoded images not yet taken count against the limit, so
            // that decoding never runs far ahead of the frame.
            changed.wait(guard, [this] { return stopping || (!waiting.empty() && ahead < workers.size()); });
            if (stopping)
                return;
            PNGDecodeJob* job = waiting.front();
            waiting.pop_front();
            DecodeOutsideTheLock(job, guard);
            changed.notify_all();
        }
    }

    std::mutex lock;
    std::condition_variable changed;
    std::deque<PNGDecodeJob*> waiting;
    std::vector<std::thread> workers;
    size_t ahead = 0; // jobs decoding or decoded, not yet taken
    bool stopping = false;
};

Queue& TheQueue()
{
    static Queue queue;
    return queue;
}

} // namespace

PNGDecodeJob* PNGDecodeQueue_Start(uint8_t* bytes, int32_t length, uint32_t maximumSide)
{
    auto* job = new (std::nothrow) PNGDecodeJob{bytes, length, maximumSide, PNGDecodeJob::State::Waiting, {}, {}};
    if (!job)
        return nullptr;
    try {
        TheQueue().Add(job);
    } catch (const std::bad_alloc&) {
        delete job;
        return nullptr;
    }
    return job;
}

RawImageData PNGDecodeQueue_Take(PNGDecodeJob* job, std::string* messages)
{
    if (!job)
        return RawImageData{};
    return TheQueue().Take(job, messages);
}
