#pragma once
// Geometry over real page points, shared by every figure and teaching tool.
//
// Conventions (y grows downwards, as on the screen):
// - Bearing(A, B) is the direction of B seen from A in radians, clockwise on
//   screen from straight up: up 0, right pi/2, down pi, left -pi/2.
// - PolarPoint(C, degrees, r) counts clockwise on screen from straight down:
//   0 down, 90 left, 180 up, 270 right. The two meet as
//   Bearing(C, PolarPoint(C, d, r)) == radians(d) + pi (modulo 2 pi), r > 0.
// - RotateAbout turns by a positive angle clockwise on screen, so turning P
//   about C by w adds w to Bearing(C, P). QuarterBezier turns the same way.
// - PolygonSignedArea is positive for outlines that run clockwise on screen.
#include "platform/GeomTypes.h"
#include "platform/RealPoint.h"
#include "platform/Rounding.h"

#include <QPoint>
#include <QRect>

#include <vector>

namespace mirtas {

// LineCross answers this point in both coordinates for parallel lines.
inline constexpr double kParallelCross = -2147483647.0;
// PointInPolygon: a point this close to a vertex is inside.
inline constexpr double kPolygonVertexTolerance = 0.5;
// NearPolyline: half the width of the band round each segment.
inline constexpr double kNearBand = 5.0;
// PolygonCentroid: below this absolute signed area the outline counts as flat.
inline constexpr double kFlatArea = 0.1;

// --- points and lengths -----------------------------------------------------
QPoint RealToPoint(const TRealPoint &p); // RoundReal of each coordinate
TRealPoint PointToReal(const QPoint &p);
TRealPoint MidPoint(const TRealPoint &a, const TRealPoint &b);
double Distance(const TRealPoint &a, const TRealPoint &b);
double LineLength(const TRealLine &l);
// Sum of the segment lengths of an open polyline (0 for fewer than 2 points).
double PolylineLength(const TGrabRect &points);
// Distance of p from the segment (from its end when the segment has no length).
double DistanceToSegment(const TRealLine &segment, const TRealPoint &p);

// --- lines ----------------------------------------------------------------
// Distance of p from the infinite line, positive on the side where
// ParallelLine moves a line for a positive d. A line without length has no
// sides: the answer is then 1 (as for any result that is not finite).
double SignedDistance(const TRealLine &l, const TRealPoint &p);
// The line moved by d across itself; ParallelLine(l, SignedDistance(l, p))
// passes through p. A line without length is returned unchanged.
TRealLine ParallelLine(const TRealLine &l, double d);
// Intersection of the two infinite lines; (kParallelCross, kParallelCross)
// when they are parallel (directions within 1e-12 rad) or either has no length.
TRealPoint LineCross(const TRealLine &l1, const TRealLine &l2);
bool IsParallelCross(const TRealPoint &p);
// Whether the closed segments meet; touching counts, and a segment without
// length meets the other when it lies on it.
bool SegmentsCross(const TRealLine &s1, const TRealLine &s2);
// Orthogonal projection of p on the infinite line; p itself when the line has
// no length.
TRealPoint FootOfPerpendicular(const TRealLine &l, const TRealPoint &p);

// --- angles ---------------------------------------------------------------
// In (-pi, pi]; 0 when A == B or a coordinate is not a number.
double Bearing(const TRealPoint &a, const TRealPoint &b);
// The angle reduced to [0, 2 pi); 0 for a value that is not finite.
double NormalAngle(double radians);
// Bearing of p minus bearing of q about the centre, in [0, 2 pi): how far q
// must turn clockwise to reach p's direction.
double AngleBetween(const TRealPoint &centre, const TRealPoint &p, const TRealPoint &q);
// Exact on the four axes; a degree value that is not finite counts as 0.
TRealPoint PolarPoint(const TRealPoint &centre, double degrees, double r);
TRealPoint RotateAbout(const TRealPoint &p, const TRealPoint &centre, double radians);
TGrabRect RotateAbout(const TGrabRect &points, const TRealPoint &centre, double radians);
// Whole-pixel variant: each turned point is rounded with RoundReal.
std::vector<QPoint> RotateAbout(const std::vector<QPoint> &points, const QPoint &centre, double radians);

// --- ellipse quarters -----------------------------------------------------
// Control points of quarter k (0-3) of the ellipse with half axes a (along its
// own x axis) and b, turned by angle about the centre. Quarter 0 runs from +x
// to +y, each next quarter continues where the last ended.
TArray4Point QuarterBezier(int k, const TRealPoint &centre, double angle, double a, double b);
TRealPoint BezierPoint(const TArray4Point &c, double t);
// The closed ellipse outline: each quarter sampled at steps + 1 even t (steps
// at least 1), a sample closer than 1 to the last kept one being skipped.
TGrabRect EllipseOutline(const TRealPoint &centre, double angle, double a, double b, int steps);

// --- polygons ---------------------------------------------------------------
double PolygonSignedArea(const TGrabRect &points);
double PolygonArea(const TGrabRect &points);
// Area-weighted centroid; when the outline is flat (|signed area| < kFlatArea)
// the midpoint of the closing edge (last point to first). (0, 0) when empty.
TRealPoint PolygonCentroid(const TGrabRect &points);
// Inside when within kPolygonVertexTolerance of a vertex, else when the
// winding number is not zero (a point on an edge counts as the winding test
// finds it). With fewer than 3 points only the tolerance counts.
bool PointInPolygon(const TGrabRect &points, const TRealPoint &p);
// Within halfWidth of any segment of the open polyline (of the point itself
// when there is only one).
bool NearPolyline(const TGrabRect &points, const TRealPoint &p, double halfWidth = kNearBand);
// The points with each run of equal successive points kept once.
TGrabRect WithoutRepeats(const TGrabRect &points);
// No two non-adjacent edges of the closed outline meet. Repeated successive
// points are one vertex; fewer than 4 distinct vertices are always simple.
bool IsSimplePolygon(const TGrabRect &points);
// The same for an open polyline: no two non-adjacent segments meet.
bool IsSimplePolyline(const TGrabRect &points);
// The smallest whole-pixel rectangle holding all points after RoundReal:
// left/top the least, right()/bottom() the largest coordinates. Null when empty.
QRect BoundingRect(const TGrabRect &points);
TRealRect RealBoundingRect(const TGrabRect &points);
// An area in square pixels as square centimetres: whole square millimetres
// (halves to even), divided by 100.
double AreaToSquareCm(double areaPx, double pixelsPerMM);

} // namespace mirtas
