#pragma once
// The closed curve engine: a smooth loop through the points, t running from
// 0 at the first point once round back to it at 1.
#include "platform/RealPoint.h"

#include <vector>

namespace mirtas {

class TCyclicSpline {
public:
    // pLmin is the wanted spacing of the samples in pixels (at least 1).
    TCyclicSpline(const TGrabRect &points, int pLmin);

    // The point of the loop at t; t outside 0 ... 1 wraps round (NaN counts
    // as 0). No points give (0, 0); points that all coincide give that point;
    // two points give the segment between them, there (t up to 1/2) and back.
    TRealPoint SplinePositon(double t) const;

    int NumDivide() const { return FNumDivide; }
    int NumPoints() const { return NumPos; }
    // The length of the closed control polygon.
    double RoughLength() const { return RoughLen; }
    TGrabRect Samples() const;

private:
    std::vector<double> x, y; // the padded point sequence
    std::vector<double> p;    // its curve parameters, 0 ... 1 over the real loop
    std::vector<double> alpha, beta;
    int NumPos = 0;
    int FNumDivide = 50;
    int FLmin = 1;
    double RoughLen = 0.0;
};

} // namespace mirtas
