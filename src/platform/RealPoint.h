#pragma once
// Points in page pixels at zoom 1 (two float64), the unit every outline is stored in.
#include <vector>

namespace mirtas {

struct TRealPoint {
    double rx = 0.0;
    double ry = 0.0;
    friend bool operator==(const TRealPoint &, const TRealPoint &) = default;
};

// One point per handle or outline point.
using TGrabRect = std::vector<TRealPoint>;

} // namespace mirtas
