#pragma once
// The sampled courses of the curve figures: the open curve through the open
// spline engine, the closed curve through the cyclic one, at the spacings of
// CurveSampling.h. Lengths and areas of the curves are measured on these.
#include "platform/RealPoint.h"

namespace mirtas {

// The open curve through the points sampled at the spacing. Two points or
// fewer are their own course (the segment, the point, nothing).
TGrabRect OpenCurveSamples(const TGrabRect &points, int spacing);
// The closed curve through the points sampled at the spacing: the first
// sample is point 0 and so is the last. Two points give the segment there
// and back; one point or none are their own course.
TGrabRect ClosedCurveSamples(const TGrabRect &points, int spacing);

// The length of the open curve as drawn (spacing kDrawSpacing).
double OpenCurveLength(const TGrabRect &points);
// The closed curve's drawn outline: the samples with the second sample
// repeated at the end, so that a wide pen covers the join at point 0.
TGrabRect ClosedCurveDrawPoints(const TGrabRect &samples);
// The outline measured for the closed curve's area: the samples at
// kDrawSpacing, closed by point 0.
TGrabRect ClosedCurveAreaPoints(const TGrabRect &points);

} // namespace mirtas
