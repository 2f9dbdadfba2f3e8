#include "shell/PenolithHeldEventQueue.h"

PenolithHeldEventQueue::PenolithHeldEventQueue(std::function<bool()> busy, std::function<void(kit::Event*)> deliver)
    : busy(std::move(busy)), deliver(std::move(deliver))
{
}

PenolithHeldEventQueue::~PenolithHeldEventQueue()
{
    if (timer)
        timer->Invalidate();
}

void PenolithHeldEventQueue::add(kit::Event* event)
{
    if (!event)
        return;
    waiting.push_back(foundation::RetainRef(event));
    if (timer)
        return;
    timer = kit::Timer::Schedule(
        PollInterval, true, [this](kit::Timer*) { poll(); }, kit::RunLoopCommonModes);
}

void PenolithHeldEventQueue::poll()
{
    if (polling)
        return;
    polling = true;
    // An event held back again joins the end; it waits for a later turn so
    // that one pass cannot go round forever.
    size_t turns = waiting.size();
    while (turns-- > 0 && !waiting.empty() && !(busy && busy())) {
        foundation::Ref<kit::Event> event = waiting.front();
        waiting.pop_front();
        if (deliver)
            deliver(event.Get());
    }
    polling = false;
    if (waiting.empty() && timer) {
        timer->Invalidate();
        timer.Reset();
    }
}
