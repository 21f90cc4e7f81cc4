#include "platform/Rounding.h"

#include <cmath>
#include <limits>

namespace mirtas {

// Halves to even without depending on the floating-point rounding mode.
double RoundEvenReal(double x)
{
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff > 0.5)
        return lower + 1.0;
    if (diff < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

namespace {

template <typename Int>
Int clampTo(double r)
{
    if (std::isnan(r))
        return 0;
    // The bounds are powers of two (or one less), so the comparisons are exact
    // against the next representable double.
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hiExclusive = -lo;
    if (r <= lo)
        return std::numeric_limits<Int>::min();
    if (r >= hiExclusive)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(r);
}

} // namespace

int RoundReal(double x) { return clampTo<int>(std::round(x)); }

int RoundEven(double x) { return clampTo<int>(RoundEvenReal(x)); }

std::int64_t RoundEven64(double x) { return clampTo<std::int64_t>(RoundEvenReal(x)); }

} // namespace mirtas
