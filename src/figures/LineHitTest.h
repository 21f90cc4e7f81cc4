#pragma once
// Hit tests of the line figures over their outline points (page pixels at
// zoom 1). The search filter of the node (bounds, locked, shown) runs before
// these; they decide whether the point touches the drawn line itself.
#include "platform/RealPoint.h"

namespace mirtas {

// How close to the course counts as on it.
inline constexpr double kLineHitBand = 5.0;
// The curves' first filter: the control points' box grown by this much.
inline constexpr double kCurveHitMargin = 45.0;

// Within (line width + 5) of the segment between points 0 and 1.
bool StraightHit(const TGrabRect &points, const TRealPoint &p, int width);
// Inside the points' box grown by 5 and within 5 of a segment.
bool PolylineHit(const TGrabRect &points, const TRealPoint &p);
// Inside the control box grown by 45, and within a Manhattan distance of 5
// (9 when there are more than 50 samples) of a sample at spacing 5.
bool OpenCurveHit(const TGrabRect &points, const TRealPoint &p);
// Inside the control box grown by 45; then, sampled at spacing 14, inside the
// outline when painted, else within a Manhattan distance of 9 (14 when there
// are 50 samples or more) of a sample.
bool ClosedCurveHit(const TGrabRect &points, const TRealPoint &p, bool painted);

// Whether some sample lies within Manhattan distance r of p.
bool NearSample(const TGrabRect &samples, const TRealPoint &p, double r);

} // namespace mirtas
