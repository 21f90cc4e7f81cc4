#pragma once
// The timer everything that moves in a lesson shares (animations, lesson
// timers, flip-books, the running clock). It counts real elapsed time on a
// monotonic clock, pauses excluded: the count of a tick is the number of
// whole intervals since the run started, so a late tick jumps ahead rather
// than slowing what it drives. A run of StopCount ticks ends with OnCount,
// which decides whether another run follows; a negative count runs until
// stopped.
#include "animation/TickSource.h"
#include "platform/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace mirtas {

class TAmmTimer {
public:
    // count × interval is kept within 12 hours.
    static constexpr std::int64_t kLongestRunMs = 43'200'000;

    TAmmTimer(const IClock &aClock, std::unique_ptr<ITickSource> aTicks, int aCount, int aInterval);
    ~TAmmTimer();
    TAmmTimer(const TAmmTimer &) = delete;
    TAmmTimer &operator=(const TAmmTimer &) = delete;

    // A new run from now, without pauses.
    void Start();
    // No more ticks.
    void Stop();
    // Pauses, or resumes when paused.
    void Halt();
    bool IsHalt() const { return FHalt; }
    bool Enabled() const { return FTicks->Running(); }

    void SetStopCount(int aValue);
    int StopCount() const { return FCount; }
    void SetInterval(int aValue);
    int Interval() const { return FInterval; }
    // Whole intervals elapsed in this run, pauses excluded; never negative.
    std::int64_t GetCount() const;

    std::function<void()> OnTimer;
    // The end of a run; aContinue (in-out) says whether another run follows.
    std::function<void(bool &aContinue)> OnCount;

    // One tick, as the tick source delivers it.
    void Tick();

private:
    std::int64_t PausedMs() const;

    const IClock &FClock;
    std::unique_ptr<ITickSource> FTicks;
    int FInterval;
    int FCount;
    bool FContinue = true;
    std::int64_t FStartTime = 0;
    bool FHalt = false;
    std::int64_t FHaltStart = 0;
    std::int64_t FHaltTotal = 0;
};

} // namespace mirtas
