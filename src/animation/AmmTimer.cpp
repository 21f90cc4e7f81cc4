/*
 * Start records a start time and has the tick source call Tick each interval. Tick turns the time
 * since then, pauses excluded, into a count: below StopCount it calls OnTimer, and at StopCount it
 * calls OnCount, which either stops the timer or opens a new run from that moment.
 */
#include "animation/AmmTimer.h"

#include <algorithm>

namespace mirtas {

// The interval is at least 1 ms, so GetCount and SetStopCount never divide by zero.
TAmmTimer::TAmmTimer(const IClock &aClock, std::unique_ptr<ITickSource> aTicks, int aCount, int aInterval)
    : FClock(aClock), FTicks(std::move(aTicks)), FInterval(std::max(1, aInterval)), FCount(aCount)
{
    SetStopCount(aCount);
}

TAmmTimer::~TAmmTimer() { Stop(); }

void TAmmTimer::Start()
{
    FHalt = false;
    FHaltStart = 0;
    FHaltTotal = 0;
    FContinue = true;
    FStartTime = FClock.elapsedMs();
    FTicks->Start(FInterval, [this] { Tick(); });
}

void TAmmTimer::Stop() { FTicks->Stop(); }

void TAmmTimer::Halt()
{
    const std::int64_t now = FClock.elapsedMs();
    if (FHalt)
        FHaltTotal += std::max<std::int64_t>(0, now - FHaltStart);
    else
        FHaltStart = now;
    FHalt = !FHalt;
}

void TAmmTimer::SetStopCount(int aValue)
{
    FCount = aValue;
    // Example: an interval of 100000 ms and a count of 1000 give 100000000 ms, above the 12-hour
    // cap, so the count becomes 432.
    if (std::int64_t(FCount) * FInterval > kLongestRunMs)
        FCount = int(kLongestRunMs / FInterval);
}

void TAmmTimer::SetInterval(int aValue)
{
    FInterval = std::max(1, aValue);
    SetStopCount(FCount);
    if (FTicks->Running())
        FTicks->Start(FInterval, [this] { Tick(); });
}

std::int64_t TAmmTimer::PausedMs() const
{
    const std::int64_t current = FHalt ? std::max<std::int64_t>(0, FClock.elapsedMs() - FHaltStart) : 0;
    return FHaltTotal + current;
}

std::int64_t TAmmTimer::GetCount() const
{
    const std::int64_t running = FClock.elapsedMs() - FStartTime - PausedMs();
    return std::max<std::int64_t>(0, running) / FInterval;
}

void TAmmTimer::Tick()
{
    // A negative count never ends a run; a count of 0 ends it at the first tick.
    if (FCount < 0 || GetCount() < FCount) {
        if (OnTimer)
            OnTimer();
        return;
    }
    bool more = FCount > 0 && FContinue;
    if (OnCount)
        OnCount(more);
    FContinue = FCount > 0 && more;
    // The handler may have stopped or restarted the timer itself.
    if (!FContinue) {
        Stop();
        return;
    }
    FStartTime = FClock.elapsedMs();
    FHaltTotal = 0;
    if (FHalt)
        FHaltStart = FStartTime;
}

} // namespace mirtas
