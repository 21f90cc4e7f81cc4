/*
 * Keeps armed timers in a map by id and idle work in a queue; nothing runs until a test calls
 * advance or runIdle. Each timer carries its due time on the manual clock and an arming number,
 * and advance uses both to pick the next timer to fire.
 */
#include "platform/ManualScheduler.h"

#include <algorithm>

namespace mirtas {

TTimerId TManualScheduler::add(int ms, int interval, TCallback fn)
{
    const TTimerId id = FNextId++;
    FTimers[id] = TTimer{FClock.elapsedMs() + std::max(ms, 0), FNextArm++, interval, std::move(fn)};
    return id;
}

TTimerId TManualScheduler::singleShot(int ms, TCallback fn) { return add(ms, 0, std::move(fn)); }

TTimerId TManualScheduler::repeating(int intervalMs, TCallback fn)
{
    const int interval = std::max(intervalMs, 1);
    return add(interval, interval, std::move(fn));
}

void TManualScheduler::cancel(TTimerId id) { FTimers.erase(id); }

bool TManualScheduler::isActive(TTimerId id) const { return FTimers.count(id) != 0; }

void TManualScheduler::postIdle(TCallback fn) { FIdle.push_back(std::move(fn)); }

void TManualScheduler::advance(std::int64_t ms)
{
    // Each pass scans all timers for the earliest one due no later than target. Timers a callback
    // arms inside the window therefore fire in the same call. Example: a 10 ms repeating timer
    // under advance(25) fires at 10 and 20, then the clock stands at 25.
    const std::int64_t target = FClock.elapsedMs() + std::max<std::int64_t>(ms, 0);
    for (;;) {
        auto next = FTimers.end();
        for (auto it = FTimers.begin(); it != FTimers.end(); ++it) {
            const TTimer &t = it->second;
            if (t.due <= target
                && (next == FTimers.end() || t.due < next->second.due
                    || (t.due == next->second.due && t.armed < next->second.armed)))
                next = it;
        }
        if (next == FTimers.end())
            break;
        FClock.advance(next->second.due - FClock.elapsedMs());
        TCallback fn = next->second.fn; // the callback may cancel its own timer
        if (next->second.interval > 0) {
            // The timer is re-armed before its callback runs and gets a new arming number, so a
            // cancel from the callback removes it.
            next->second.due += next->second.interval;
            next->second.armed = FNextArm++;
        } else {
            FTimers.erase(next);
        }
        fn();
    }
    FClock.advance(target - FClock.elapsedMs());
}

int TManualScheduler::runIdle()
{
    int ran = 0;
    while (!FIdle.empty()) {
        // Items posted by fn land at the back and run in this same call.
        TCallback fn = std::move(FIdle.front());
        FIdle.pop_front();
        fn();
        ++ran;
    }
    return ran;
}

} // namespace mirtas
