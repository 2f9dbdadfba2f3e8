// PenolithHeldEventQueue: the serial queue on which key events wait while a
// stroke is drawn or a mouse button is down.
//
// Events wait in the order they were added. Every 0.1 s, on the main run
// loop (in every mode), the queue asks `busy`; while it answers NO the first
// waiting event is handed to `deliver` (the application's event filter,
// which may hold it back again: it then waits at the end of the queue), and
// the next one is tried. The main thread never blocks: where a worker would
// sleep, the queue waits for its next turn. The timer runs only while events
// wait.
//
// Ownership: the queue retains the waiting events; `busy` and `deliver` are
// kept for its lifetime. Main thread only.
#pragma once

#include "foundation/Ref.h"
#include "kit/Event.h"
#include "kit/RunLoop.h"

#include <deque>
#include <functional>

class PenolithHeldEventQueue {
public:
    static constexpr double PollInterval = 0.1;

    PenolithHeldEventQueue(std::function<bool()> busy, std::function<void(kit::Event* event)> deliver);
    ~PenolithHeldEventQueue();
    PenolithHeldEventQueue(const PenolithHeldEventQueue&) = delete;
    PenolithHeldEventQueue& operator=(const PenolithHeldEventQueue&) = delete;

    void add(kit::Event* event);
    size_t count() const { return waiting.size(); }

private:
    void poll();

    std::function<bool()> busy;
    std::function<void(kit::Event*)> deliver;
    std::deque<foundation::Ref<kit::Event>> waiting;
    foundation::Ref<kit::Timer> timer;
    bool polling = false;
};
