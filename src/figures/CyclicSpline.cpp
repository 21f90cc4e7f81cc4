#include "figures/CyclicSpline.h"

#include "figures/CurveSampling.h"
#include "platform/GeomFunc.h"
#include "figures/NaturalSpline.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

namespace {

// Points borrowed from the other end of the loop, so that the natural end
// conditions of the padded spline lie far from the real loop: the last three
// in front of the loop, and the four after point 0 behind the loop closed by
// point 0 (n + 8 points in all).
constexpr std::size_t kFrontPad = 3;
constexpr std::size_t kBackPad = 4;

} // namespace

TCyclicSpline::TCyclicSpline(const TGrabRect &points, int pLmin)
    : NumPos(int(points.size()))
    , FLmin(std::max(1, pLmin))
{
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i)
        RoughLen += Distance(points[i], points[(i + 1) % n]);
    if (n >= 2)
        FNumDivide = DivideCount(RoughLen, FLmin);
    if (n == 0)
        return;
    if (n == 1 || !(RoughLen > 0.0)) {
        x = {points[0].rx};
        y = {points[0].ry};
        return;
    }

    // Two points: straight there and back, which is the padded spline with
    // all coefficients zero over the points 0, 1, 0.
    // More: the last three points in front, the loop closed by point 0,
    // then the four points after point 0.
    const std::size_t front = n == 2 ? 0 : kFrontPad;
    const std::size_t total = n == 2 ? 3 : kFrontPad + n + 1 + kBackPad;
    double run = 0.0;
    for (std::size_t j = 0; j < total; ++j) {
        const TRealPoint &q = points[(j + n * kFrontPad - front) % n];
        if (j > 0)
            run += std::hypot(q.rx - x.back(), q.ry - y.back());
        x.push_back(q.rx);
        y.push_back(q.ry);
        p.push_back(run);
    }
    // Divided by the loop's length as summed here (RoughLen up to rounding),
    // so that the return to point 0 lands on exactly 1.
    const double start = p[front];
    const double loop = p[front + n] - start;
    for (double &v : p)
        v = (v - start) / loop;
    if (n > 2) {
        alpha = spline::NaturalCoefficients(p, x);
        beta = spline::NaturalCoefficients(p, y);
    } else {
        alpha.assign(total, 0.0);
        beta.assign(total, 0.0);
    }
}

TRealPoint TCyclicSpline::SplinePositon(double t) const
{
    if (x.empty())
        return {};
    if (x.size() == 1)
        return {x[0], y[0]};
    if (std::isnan(t) || std::isinf(t))
        t = 0.0;
    else if (t < 0.0 || t > 1.0)
        t -= std::floor(t);
    const std::size_t i = spline::FindInterval(p, t);
    return {spline::IntervalValue(p, x, alpha, i, t), spline::IntervalValue(p, y, beta, i, t)};
}

TGrabRect TCyclicSpline::Samples() const { return SampleCurve(*this); }

} // namespace mirtas
