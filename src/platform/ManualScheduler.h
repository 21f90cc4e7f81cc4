#pragma once
// A scheduler for tests: nothing happens until advance() or runIdle().
#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <deque>
#include <map>

namespace mirtas {

class TManualScheduler final : public IScheduler {
public:
    explicit TManualScheduler(TManualClock &clock) : FClock(clock) {}

    TTimerId singleShot(int ms, TCallback fn) override;
    TTimerId repeating(int intervalMs, TCallback fn) override;
    void cancel(TTimerId id) override;
    bool isActive(TTimerId id) const override;
    void postIdle(TCallback fn) override;

    // Moves the clock forward by ms, firing every timer that falls due on the
    // way in time order (equal times in the order they were armed), with the
    // clock standing at each timer's due time while it runs.
    void advance(std::int64_t ms);
    // Runs the idle queue until it is empty, including work queued meanwhile.
    // Returns how many items ran.
    int runIdle();
    int pendingIdle() const { return int(FIdle.size()); }
    int activeTimers() const { return int(FTimers.size()); }

private:
    struct TTimer {
        std::int64_t due = 0;
        std::uint64_t armed = 0; // order of arming, breaks ties
        int interval = 0;        // 0: single shot
        TCallback fn;
    };
    TTimerId add(int ms, int interval, TCallback fn);

    TManualClock &FClock;
    std::map<TTimerId, TTimer> FTimers;
    std::deque<TCallback> FIdle;
    TTimerId FNextId = 1;
    std::uint64_t FNextArm = 1;
};

} // namespace mirtas
