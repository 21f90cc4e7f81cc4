#include "figures/NaturalSpline.h"

namespace mirtas::spline {

namespace {

double slope(const std::vector<double> &p, const std::vector<double> &v, std::size_t k)
{
    const double h = p[k + 1] - p[k];
    return h > 0.0 ? (v[k + 1] - v[k]) / h : 0.0;
}

} // namespace

std::vector<double> NaturalCoefficients(const std::vector<double> &p, const std::vector<double> &v)
{
    const std::size_t n = p.size();
    std::vector<double> coef(n, 0.0);
    if (n < 3)
        return coef;
    // Tridiagonal rows for the inner points, solved forward then backward
    // (the matrix is diagonally dominant, so no pivoting is needed):
    //   h[i-1] c[i-1] + 2 (h[i-1] + h[i]) c[i] + h[i] c[i+1] = s[i] - s[i-1]
    std::vector<double> up(n, 0.0);  // eliminated super-diagonal
    std::vector<double> rhs(n, 0.0); // eliminated right-hand side
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double hl = p[i] - p[i - 1];
        const double hr = p[i + 1] - p[i];
        const double diag = 2.0 * (hl + hr);
        if (!(diag > 0.0))
            continue; // three equal points in a row: a corner, coefficient 0
        const double pivot = diag - hl * up[i - 1];
        if (!(pivot > 0.0))
            continue;
        up[i] = hr / pivot;
        rhs[i] = (slope(p, v, i) - slope(p, v, i - 1) - hl * rhs[i - 1]) / pivot;
    }
    for (std::size_t i = n - 2; i >= 1; --i)
        coef[i] = rhs[i] - up[i] * coef[i + 1];
    return coef;
}

std::size_t FindInterval(const std::vector<double> &p, double t)
{
    std::size_t lo = 0;
    std::size_t hi = p.size() - 1;
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (p[mid] <= t)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

double IntervalValue(const std::vector<double> &p, const std::vector<double> &v,
                     const std::vector<double> &coef, std::size_t i, double t)
{
    const double h = p[i + 1] - p[i];
    if (!(h > 0.0))
        return v[i];
    const double a = t - p[i];
    const double c0 = coef[i];
    const double c1 = coef[i + 1];
    return v[i] + a * (a * (3.0 * c0 + a * (c1 - c0) / h) + ((v[i + 1] - v[i]) / h - h * (c1 + 2.0 * c0)));
}

} // namespace mirtas::spline
