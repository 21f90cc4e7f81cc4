/*
 * Turns a curve's length and wanted sample spacing into a clamped division count.
 */
#include "figures/CurveSampling.h"

#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

int DivideCount(double length, int spacing)
{
    if (std::isnan(length))
        return kMinDivide;
    return std::clamp(RoundEven(length / std::max(1, spacing)), kMinDivide, kMaxDivide);
}

} // namespace mirtas
