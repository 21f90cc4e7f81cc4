#pragma once
// How the curve engines are sampled: a curve is drawn and measured through the
// points at t = k / n, k = 0 ... n, where n comes from the curve's length and
// the wanted spacing of the samples in pixels.
#include "platform/RealPoint.h"

#include <cstddef>

namespace mirtas {

inline constexpr int kDrawSpacing = 9;        // drawing, lengths and areas
inline constexpr int kDragSpacing = 23;       // the drag image
inline constexpr int kOpenHitSpacing = 5;     // open curve hit test
inline constexpr int kClosedHitSpacing = 14;  // closed curve hit test
inline constexpr int kShapeCheckSpacing = 41; // closed curve shape check
// The shape check runs at every drag step, so it takes no more samples than
// this: a loop longer than 41 × 2048 pixels (over 20 metres on a screen) is
// checked at a proportionally wider spacing.
inline constexpr int kShapeCheckMaxSamples = 2048;

inline constexpr int kMinDivide = 23;
// A guard against absurd lengths; no page needs more samples than this.
inline constexpr int kMaxDivide = 100000;

// round(length / spacing) (halves to even), at least kMinDivide and at most
// kMaxDivide. A spacing below 1 counts as 1; a length that is not finite
// gives the limits (NaN the least).
int DivideCount(double length, int spacing);

// The n + 1 samples of a curve engine (anything with SplinePositon(t) and
// NumDivide()).
template <typename Curve>
TGrabRect SampleCurve(const Curve &curve)
{
    const int n = curve.NumDivide();
    TGrabRect out;
    out.reserve(std::size_t(n) + 1);
    for (int k = 0; k <= n; ++k)
        out.push_back(curve.SplinePositon(double(k) / n));
    return out;
}

} // namespace mirtas
