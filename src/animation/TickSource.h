#pragma once
// Where a timer's ticks come from. Every tick reaches the handler on the
// user-interface thread, and a tick is never queued behind another: a
// source hands over the next one only after the handler returned, so a slow
// handler is followed by one tick, not by a burst.
#include "platform/Scheduler.h"

#include <functional>
#include <memory>

namespace mirtas {

class ITickSource {
public:
    virtual ~ITickSource() = default;
    // Calls aTick every aIntervalMs (at least 1) until Stop.
    virtual void Start(int aIntervalMs, std::function<void()> aTick) = 0;
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
};

// Ticks from the scheduler's repeating timer (the event loop's timers, or the
// manual scheduler of the tests).
class TSchedulerTicks final : public ITickSource {
public:
    explicit TSchedulerTicks(IScheduler &aScheduler) : FScheduler(aScheduler) {}
    ~TSchedulerTicks() override { Stop(); }
    void Start(int aIntervalMs, std::function<void()> aTick) override;
    void Stop() override;
    bool Running() const override { return FTimer != 0; }

private:
    IScheduler &FScheduler;
    TTimerId FTimer = 0;
};

// Ticks measured by a worker thread on the steady clock and handed to the
// user-interface thread as queued calls, at most one outstanding.
std::unique_ptr<ITickSource> MakeThreadTicks();

} // namespace mirtas
