#pragma once
// The open curve engine: a natural cubic spline through the points over
// their running chord length (0 at the first point, 1 at the last).
#include "platform/GeomTypes.h"
#include "platform/RealPoint.h"

#include <vector>

namespace mirtas {

class TSpline {
public:
    // pLmin is the wanted spacing of the samples in pixels (at least 1).
    TSpline(const TGrabRect &points, int pLmin);

    // The point of the curve at t, t clamped to 0 ... 1 (NaN counts as 0).
    // No points give (0, 0); points that all coincide give that point.
    TRealPoint SplinePositon(double t) const;
    // The point w / 2 to the left or right of the curve at t (as seen along
    // the curve's course), across the direction to the next sample, or from
    // the previous one at t = 1. Where the curve does not move the point is
    // the curve's own.
    TRealPoint LeftPositon(double w, double t) const;
    TRealPoint RightPositon(double w, double t) const;
    // The band of width w between t and the next sample: left at t, left at
    // the next sample, right there, right at t.
    TReal4Point RoadSlice(double w, double t) const;
    // Whether an edge of the band of width w round the sampled curve crosses
    // itself (the curve bends tighter than w / 2 somewhere, or loops).
    bool BandSelfCrosses(double w) const;

    int NumDivide() const { return FNumDivide; }
    int NumPoints() const { return NumPos; }
    double ChordLength() const { return FChordLen; }
    TGrabRect Samples() const;

private:
    TRealPoint Offset(double w, double t) const; // left by w / 2

    std::vector<double> x, y; // the points
    std::vector<double> p;    // their curve parameters
    std::vector<double> alpha, beta;
    int NumPos = 0;
    int FNumDivide = 0;
    int FLmin = 1;
    double FChordLen = 0.0;
};

} // namespace mirtas
