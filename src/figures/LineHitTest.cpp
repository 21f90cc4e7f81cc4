/*
 * Implements the line figures' hit tests. Each one first asks InGrownBox whether the point is in
 * the outline's grown bounding box, so an empty outline never hits. It then measures distance to
 * segments, closeness to curve samples, or containment in the sampled outline when painted. The
 * curves are sampled through LineSampling at the hit spacings.
 */
#include "figures/LineHitTest.h"

#include "figures/CurveSampling.h"
#include "figures/LineSampling.h"
#include "platform/GeomFunc.h"
#include "platform/GeomTypes.h"

#include <cmath>

namespace mirtas {

namespace {

bool InGrownBox(const TGrabRect &points, const TRealPoint &p, double margin)
{
    return !points.empty() && RealBoundingRect(points).inflated(margin).contains(p);
}

} // namespace

bool NearSample(const TGrabRect &samples, const TRealPoint &p, double r)
{
    for (const TRealPoint &s : samples) {
        // Manhattan distance, so each sample covers a diamond rather than a disc.
        if (std::abs(s.rx - p.rx) + std::abs(s.ry - p.ry) <= r)
            return true;
    }
    return false;
}

bool StraightHit(const TGrabRect &points, const TRealPoint &p, int width)
{
    if (points.size() < 2)
        return false;
    // The whole width is added to the band: width 1 hits within 6.
    return DistanceToSegment(TRealLine::fromPoints(points[0], points[1]), p) <= double(width) + kLineHitBand;
}

bool PolylineHit(const TGrabRect &points, const TRealPoint &p)
{
    // Each segment's band ends in a half disc, which also fills the wedge
    // outside a bend between two bands.
    return InGrownBox(points, p, kLineHitBand) && NearPolyline(points, p, kLineHitBand);
}

bool OpenCurveHit(const TGrabRect &points, const TRealPoint &p)
{
    if (!InGrownBox(points, p, kCurveHitMargin))
        return false;
    const TGrabRect samples = OpenCurveSamples(points, kOpenHitSpacing);
    // Two points or fewer are their own course, so the segment itself is measured.
    if (samples.size() <= 2)
        return NearPolyline(samples, p, kLineHitBand);
    // More than 50 samples widen the radius to 9.
    return NearSample(samples, p, samples.size() > 50 ? 9.0 : 5.0);
}

bool ClosedCurveHit(const TGrabRect &points, const TRealPoint &p, bool painted)
{
    if (!InGrownBox(points, p, kCurveHitMargin))
        return false;
    const TGrabRect samples = ClosedCurveSamples(points, kClosedHitSpacing);
    // A painted curve hits anywhere inside its sampled outline.
    if (painted)
        return PointInPolygon(samples, p);
    return NearSample(samples, p, samples.size() >= 50 ? 14.0 : 9.0);
}

} // namespace mirtas
