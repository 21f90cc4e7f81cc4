#pragma once
// Time for the model: one clock interface, injected wherever time is read,
// so that tests can freeze and advance it.
#include <cstdint>
#include <functional>

namespace mirtas {

class IClock {
public:
    virtual ~IClock() = default;
    // Wall-clock time, milliseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t utcMs() const = 0;
    // Monotonic time in milliseconds from an arbitrary start.
    virtual std::int64_t elapsedMs() const = 0;
};

// The real clock (QDateTime / QElapsedTimer).
class TSystemClock final : public IClock {
public:
    TSystemClock();
    std::int64_t utcMs() const override;
    std::int64_t elapsedMs() const override;
private:
    std::int64_t FStart;
};

// A clock for tests: frozen until advanced or set.
class TManualClock final : public IClock {
public:
    explicit TManualClock(std::int64_t utcMs = 0) : FUtc(utcMs) {}
    std::int64_t utcMs() const override { return FUtc; }
    std::int64_t elapsedMs() const override { return FElapsed; }
    void advance(std::int64_t ms) { FUtc += ms; FElapsed += ms; }
    void setUtc(std::int64_t ms) { FUtc = ms; } // may go backwards, as a set clock does
private:
    std::int64_t FUtc;
    std::int64_t FElapsed = 0;
};

} // namespace mirtas
