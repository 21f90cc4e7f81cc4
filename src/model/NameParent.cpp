/*
 * Issues increasing ids from the clock's millisecond count and a per-millisecond branch counter,
 * and writes ids in base 62.
 */
#include "model/NameParent.h"

#include "platform/Clock.h"

#include <algorithm>

namespace mirtas {

std::int64_t TNameParent::NewId()
{
    const std::int64_t now = FClock.utcMs() - kEpochMs;
    const std::int64_t t = std::max(now, FFloor);
    if (t == FSaveTime) {
        // Example: a third id within stamp 100 has branch 2 and gives 6202. Once the branch
        // reaches kMaxBranch, FFloor moves to the next millisecond.
        ++FBranch;
        if (FBranch >= kMaxBranch)
            FFloor = t + 1;
        return t * kDeno + FBranch % kDeno;
    }
    FBranch = 0;
    FSaveTime = t;
    FFloor = t;
    return t * kDeno;
}

QString TNameParent::IdText(std::int64_t aId)
{
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (aId <= 0)
        return {};
    char buf[16];
    int n = 0;
    auto v = std::uint64_t(aId);
    // Digits are collected least significant first and then reversed. Sixteen chars are enough
    // because any int64 fits in 11 base-62 digits.
    while (v > 0) {
        buf[n++] = kDigits[v % 62];
        v /= 62;
    }
    QString s(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        s[i] = QLatin1Char(buf[n - 1 - i]);
    return s;
}

} // namespace mirtas
