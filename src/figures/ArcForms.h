#pragma once
// The shape rules of the arc and the sector. Handles: 0 the centre, 1 the
// start, 2 the middle of the arc, 3 the end; 1-3 lie on the circle of radius
// |p0 - p2|, and the arc runs clockwise on screen from the start through the
// middle to the end.
#include "platform/RealPoint.h"

namespace mirtas {

inline constexpr int kArcGrabCount = 4;

TGrabRect ArcDefault();

// The arc as read from its handles: the end it starts from (the start, or
// the end when the middle lies on the other way round), its bearing, the
// clockwise sweep through the middle and the radius.
struct TArcShape {
    TRealPoint centre;
    double radius = 0.0;
    double begin = 0.0; // bearing of the first point
    double sweep = 0.0; // radians, clockwise, 0..2 pi
};
TArcShape ArcShapeOf(const TGrabRect &aRect);

// The arc as a polyline: n + 1 points evenly spaced in angle,
// n = 2 r s 1.22 / pi rounded, at least 1, then 0.7 n when r > 90.
TGrabRect ArcOutline(const TGrabRect &aRect);
// The sector's closed outline: from the start along the circle to the end,
// then the centre; the circle sampled quarter by quarter.
TGrabRect SectorOutline(const TGrabRect &aRect);

// The central angle in whole degrees.
int ArcAngleValue(const TGrabRect &aRect);
// The arc turned to a central angle: the whole degrees of aDegrees from the
// start (the middle at half of it). Unchanged for a value that is not finite.
TGrabRect ArcWithAngle(const TGrabRect &aRect, double aDegrees);

// aCreating: the figure is still being placed handle by handle, and the
// handle simply follows the mouse.
bool ArcCheckForm(int aNo, const TGrabRect &aRect, const TRealPoint &aOffset, bool aCreating);
TGrabRect ArcFormatGrab(int aNo, const TRealPoint &aOffset, const TGrabRect &aRect, bool aCreating);
// 1-3 turn about the centre; the centre keeps the frame rule.
int ArcAnchorGrab(int aGrab);

} // namespace mirtas
