#pragma once
// Object ids: milliseconds since 2005-01-01 00:00 UTC times 62, plus a branch
// counter for ids made within one millisecond. Time is taken from the
// injected clock and never runs backwards here, so two ids never repeat,
// even when the system clock is set back.
#include <QString>
#include <cstdint>

namespace mirtas {

class IClock;

class TNameParent {
public:
    static constexpr std::int64_t kEpochMs = 1104537600000; // 2005-01-01 00:00 UTC
    static constexpr std::int32_t kDeno = 62;
    static constexpr std::int32_t kMaxBranch = 56;

    explicit TNameParent(const IClock &aClock) : FClock(aClock) {}

    // A fresh id, always positive and greater than every id made before.
    // After the 56th branch of one millisecond the next id is taken from the
    // following millisecond (the pause of the stored scheme, without
    // blocking the thread).
    std::int64_t NewId();

    // The id in base 62 ("0-9A-Za-z", most significant first); "" for 0.
    static QString IdText(std::int64_t aId);

private:
    const IClock &FClock;
    std::int64_t FSaveTime = 0;  // the time stamp of the last id
    std::int64_t FFloor = 1;     // the earliest time stamp the next id may take
    std::int32_t FBranch = 0;    // ids issued within FSaveTime
};

} // namespace mirtas
