/*
 * gtest helpers shared by the geometry tests: a point comparison with an absolute tolerance that
 * prints both points on failure, and a check that every coordinate in a list is finite.
 */
#pragma once
#include "platform/RealPoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mirtas::test {

// Each coordinate is checked on its own, so the tolerance forms a square, not a circle; a NaN
// coordinate always fails because comparisons with NaN are false.
inline ::testing::AssertionResult PointNear(const TRealPoint &got, const TRealPoint &want, double eps = 1e-9)
{
    if (std::abs(got.rx - want.rx) <= eps && std::abs(got.ry - want.ry) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.rx << ", " << got.ry << ") is not within " << eps
                                         << " of (" << want.rx << ", " << want.ry << ")";
}

inline bool AllFinite(const TGrabRect &points)
{
    for (const TRealPoint &p : points) {
        if (!std::isfinite(p.rx) || !std::isfinite(p.ry))
            return false;
    }
    return true;
}

} // namespace mirtas::test
