#pragma once
// Timers and idle-time work for the model, on the GUI thread. Production runs
// them on Qt's event loop (TQtScheduler); tests drive them by hand
// (TManualScheduler) together with a TManualClock.
#include <cstdint>
#include <functional>

namespace mirtas {

using TTimerId = std::uint64_t; // 0 is never a live timer

class IScheduler {
public:
    using TCallback = std::function<void()>;

    virtual ~IScheduler() = default;
    // Calls fn once, ms milliseconds from now (negative counts as 0).
    virtual TTimerId singleShot(int ms, TCallback fn) = 0;
    // Calls fn every intervalMs milliseconds (at least 1) until cancelled.
    virtual TTimerId repeating(int intervalMs, TCallback fn) = 0;
    // Stops a timer; unknown, fired or cancelled ids are ignored. A timer may
    // cancel itself from its own callback.
    virtual void cancel(TTimerId id) = 0;
    virtual bool isActive(TTimerId id) const = 0;
    // Runs fn when the program is next idle, after work posted before it.
    virtual void postIdle(TCallback fn) = 0;
};

} // namespace mirtas
