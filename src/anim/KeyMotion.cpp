/*
 * Computes one animation step from its times and outlines. Between records each outline point's
 * start and displacement, and At places the points by linear interpolation. BlendColor mixes plain
 * RGB channels, and TurnBefore and TurnPerTick split a whole-animation turn in proportion to the
 * key times.
 */
#include "anim/KeyMotion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace mirtas::anim {

// Integer division truncates: 1000 ms gives 1000 / 32 = 31 ticks, and 10 ms gives 0, which is
// raised to 1.
int StepTicks(int aTimeMs) { return std::max(1, aTimeMs / kTickMs); }

TStepMotion TStepMotion::Between(const TGrabRect &aFrom, const TGrabRect &aTo)
{
    TStepMotion m;
    m.From = aFrom;
    m.Way.resize(aFrom.size());
    // Way is already zero-filled by resize, so At then answers From at every rate.
    if (aTo.empty())
        return m;
    for (size_t j = 0; j < aFrom.size(); ++j) {
        // The target index is clamped to aTo's last point: with 4 points going to 2, points 1, 2
        // and 3 all head for aTo[1].
        const TRealPoint &to = aTo[std::min(j, aTo.size() - 1)];
        m.Way[j] = {to.rx - aFrom[j].rx, to.ry - aFrom[j].ry};
    }
    return m;
}

TGrabRect TStepMotion::At(double aRate) const
{
    TGrabRect out(From.size());
    for (size_t j = 0; j < From.size(); ++j)
        out[j] = {From[j].rx + aRate * Way[j].rx, From[j].ry + aRate * Way[j].ry};
    return out;
}

TColor BlendColor(TColor aFrom, TColor aTo, double aRate)
{
    // A colour with any bit set in the top byte is not plain RGB and is answered unchanged.
    const auto plain = [](TColor c) { return (std::uint32_t(c) & 0xFF000000u) == 0; };
    if (aFrom == aTo || !plain(aFrom) || !plain(aTo) || !std::isfinite(aRate))
        return aFrom;
    TColor out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (aFrom >> shift) & 0xFF;
        const int b = (aTo >> shift) & 0xFF;
        // With a = 10, b = 20 and rate 0.25, the step is 2.5, which rounds to even as 2, giving
        // 12; the clamp keeps rates outside 0..1 within a byte.
        const int c = std::clamp(a + int(std::nearbyint((b - a) * aRate)), 0, 255);
        out |= TColor(c) << shift;
    }
    return out;
}

namespace {
// Summed in 64 bits so many long int times cannot overflow.
std::int64_t total(const std::vector<int> &aTimes) { return std::accumulate(aTimes.begin(), aTimes.end(), std::int64_t(0)); }
} // namespace

// For times {1000, 3000}, step 1 and angle 90, the turn before is 90 × 1000 / 4000 = 22.5; aStep
// is clamped to 0..count.
double TurnBefore(const std::vector<int> &aTimes, int aStep, double aAngle)
{
    const std::int64_t all = total(aTimes);
    if (all == 0)
        return aAngle;
    const int n = std::clamp(aStep, 0, int(aTimes.size()));
    const std::int64_t before = std::accumulate(aTimes.begin(), aTimes.begin() + n, std::int64_t(0));
    return aAngle * double(before) / double(all);
}

double TurnPerTick(const std::vector<int> &aTimes, double aAngle)
{
    const std::int64_t all = total(aTimes);
    // For times {1000, 3000} and angle 4000, the turn is 1 per millisecond, or 32 per tick.
    return (all == 0 ? aAngle : aAngle / double(all)) * kTickMs;
}

} // namespace mirtas::anim
