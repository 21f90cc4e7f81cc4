/*
 * Wraps the open and cyclic spline engines and prepares the sampled outlines used for drawing,
 * length and area.
 */
#include "figures/LineSampling.h"

#include "figures/CurveSampling.h"
#include "figures/CyclicSpline.h"
#include "figures/Spline.h"
#include "platform/GeomFunc.h"

namespace mirtas {

TGrabRect OpenCurveSamples(const TGrabRect &points, int spacing)
{
    // Two points or fewer are returned unchanged.
    if (points.size() <= 2)
        return points;
    return TSpline(points, spacing).Samples();
}

TGrabRect ClosedCurveSamples(const TGrabRect &points, int spacing)
{
    if (points.size() <= 1)
        return points;
    return TCyclicSpline(points, spacing).Samples();
}

double OpenCurveLength(const TGrabRect &points)
{
    return PolylineLength(OpenCurveSamples(points, kDrawSpacing));
}

TGrabRect ClosedCurveDrawPoints(const TGrabRect &samples)
{
    TGrabRect out = samples;
    // The second sample is appended after the final one.
    if (samples.size() >= 2)
        out.push_back(samples[1]);
    return out;
}

TGrabRect ClosedCurveAreaPoints(const TGrabRect &points)
{
    TGrabRect out = ClosedCurveSamples(points, kDrawSpacing);
    // Point 0 is appended when the samples do not end on it, so the area polygon is closed; no
    // points leave it empty.
    if (!points.empty() && (out.empty() || !(out.back() == points.front())))
        out.push_back(points.front());
    return out;
}

} // namespace mirtas
