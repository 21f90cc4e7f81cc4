/*
 * Builds a natural cubic spline through the given points, over their running chord length scaled
 * to 0 ... 1, with separate coefficients for x and y. Positions, left and right offsets, band
 * slices and the self-crossing check all step through t in increments of 1 / NumDivide. The divide
 * count comes from the chord length and the wanted spacing.
 */
#include "figures/Spline.h"

#include "figures/CurveSampling.h"
#include "platform/GeomFunc.h"
#include "figures/NaturalSpline.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

TSpline::TSpline(const TGrabRect &points, int pLmin)
    : NumPos(int(points.size()))
    , FLmin(std::max(1, pLmin))
{
    x.reserve(points.size());
    y.reserve(points.size());
    p.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        x.push_back(points[i].rx);
        y.push_back(points[i].ry);
        if (i > 0)
            FChordLen += Distance(points[i - 1], points[i]);
        // For example, points (0,0), (3,4), (3,10) give running lengths 0, 5 and 11, so after the
        // division p is 0, 5/11 and 1.
        p.push_back(FChordLen);
    }
    // Without any length every parameter stays 0: SplinePositon then answers
    // the first point instead of dividing by zero.
    if (FChordLen > 0.0) {
        for (double &v : p)
            v /= FChordLen; // the last is exactly 1
    }
    alpha = spline::NaturalCoefficients(p, x);
    beta = spline::NaturalCoefficients(p, y);
    FNumDivide = DivideCount(FChordLen, FLmin);
}

TRealPoint TSpline::SplinePositon(double t) const
{
    if (NumPos == 0)
        return {};
    if (NumPos == 1 || !(FChordLen > 0.0))
        return {x[0], y[0]};
    // Clamping keeps t inside the parameter range, so FindInterval is always given a value between
    // the first and last parameter.
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    // x and y were fitted over the same parameters, so both use the one interval found here.
    const std::size_t i = spline::FindInterval(p, t);
    return {spline::IntervalValue(p, x, alpha, i, t), spline::IntervalValue(p, y, beta, i, t)};
}

TRealPoint TSpline::Offset(double w, double t) const
{
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    const double dt = 1.0 / FNumDivide;
    const TRealPoint here = SplinePositon(t);
    TRealPoint from = here;
    TRealPoint to = here;
    // The direction is taken one sample step ahead. At t = 1 there is no step ahead, so it is
    // taken from one step back instead.
    if (t < 1.0)
        to = SplinePositon(std::min(1.0, t + dt));
    else
        from = SplinePositon(1.0 - dt);
    const double dx = to.rx - from.rx;
    const double dy = to.ry - from.ry;
    const double len = std::hypot(dx, dy);
    if (!(len > 0.0))
        return here;
    // Left of the course on screen (y down): moving right, left is up.
    const double k = w / 2.0 / len;
    return {here.rx + dy * k, here.ry - dx * k};
}

TRealPoint TSpline::LeftPositon(double w, double t) const { return Offset(w, t); }

// Negating w puts the point the same distance on the other side.
TRealPoint TSpline::RightPositon(double w, double t) const { return Offset(-w, t); }

TReal4Point TSpline::RoadSlice(double w, double t) const
{
    // The far edge is capped at 1, so the last slice may be shorter than one step.
    const double next = std::min(1.0, t + 1.0 / FNumDivide);
    return TReal4Point::fromPoints({LeftPositon(w, t), LeftPositon(w, next), RightPositon(w, next), RightPositon(w, t)});
}

bool TSpline::BandSelfCrosses(double w) const
{
    TGrabRect left, right;
    left.reserve(std::size_t(FNumDivide) + 1);
    right.reserve(std::size_t(FNumDivide) + 1);
    // k runs to FNumDivide inclusive, so each edge gets NumDivide + 1 points, from t = 0 to t = 1.
    for (int k = 0; k <= FNumDivide; ++k) {
        const double t = double(k) / FNumDivide;
        left.push_back(LeftPositon(w, t));
        right.push_back(RightPositon(w, t));
    }
    return !IsSimplePolyline(left) || !IsSimplePolyline(right);
}

TGrabRect TSpline::Samples() const { return SampleCurve(*this); }

} // namespace mirtas
