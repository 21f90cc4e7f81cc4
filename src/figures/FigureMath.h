#pragma once
// Small vector arithmetic over real page points and the few constructions the
// figures share on top of the geometry helpers (platform/GeomFunc.h).
#include "platform/GeomFunc.h"

namespace mirtas::fig {

inline TRealPoint add(const TRealPoint &a, const TRealPoint &b) { return {a.rx + b.rx, a.ry + b.ry}; }
inline TRealPoint sub(const TRealPoint &a, const TRealPoint &b) { return {a.rx - b.rx, a.ry - b.ry}; }
inline TRealPoint mul(const TRealPoint &a, double f) { return {a.rx * f, a.ry * f}; }
inline double dot(const TRealPoint &a, const TRealPoint &b) { return a.rx * b.rx + a.ry * b.ry; }
inline TRealLine line(const TRealPoint &a, const TRealPoint &b) { return TRealLine::fromPoints(a, b); }

// The vector scaled to length 1; (0, 0) for a vector without length.
TRealPoint unit(const TRealPoint &v);
// The component of v along the direction d (v itself projected on d); (0, 0)
// when d has no length.
TRealPoint along(const TRealPoint &v, const TRealPoint &d);
// The mirror image of p across the infinite line.
TRealPoint reflectAcross(const TRealLine &l, const TRealPoint &p);
// Every point moved towards (f < 1) or away from the centre by the factor.
TGrabRect scaleAbout(const TGrabRect &points, const TRealPoint &centre, double f);
// The point at a bearing (radians, clockwise from straight up) and distance.
TRealPoint atBearing(const TRealPoint &centre, double bearing, double r);
// Whether every coordinate is a finite number.
bool allFinite(const TGrabRect &points);
// Whether the first n points lie within the page coordinate range.
bool sane(const TGrabRect &points, std::size_t n);

// A keyboard nudge of a corner: an offset along one axis only, of size 1 or
// 10, gets the same size on the other axis, with the sign that moves the
// corner towards (or away from) the centre in the same sense as the given
// offset. Any other offset is returned as it is.
TRealPoint widenNudge(const TRealPoint &offset, const TRealPoint &corner, const TRealPoint &centre);

// The opposite handle of an eight-handle frame: 0-2, 1-3, 4-5, 6-7; -1 else.
int frameAnchor(int aGrab);

} // namespace mirtas::fig
