#pragma once
// The natural cubic spline of one coordinate over ascending curve parameters,
// shared by the open and the closed curve engines. The coefficients are one
// sixth of the second derivatives at the points; they are zero at both ends.
// An interval of zero length (a repeated point) has zero slope, which splits
// the curve there into two independent pieces meeting in a corner.
#include <cstddef>
#include <vector>

namespace mirtas::spline {

// p ascending (equal neighbours allowed), v the values, both the same size.
std::vector<double> NaturalCoefficients(const std::vector<double> &p, const std::vector<double> &v);

// The i of the interval p[i] .. p[i + 1] that holds t (the last of equal
// parameters); t outside the range gives the first or last interval.
// Needs at least two parameters.
std::size_t FindInterval(const std::vector<double> &p, double t);

// The spline's value at t on interval i; v[i] when the interval has no length.
double IntervalValue(const std::vector<double> &p, const std::vector<double> &v,
                     const std::vector<double> &coef, std::size_t i, double t);

} // namespace mirtas::spline
