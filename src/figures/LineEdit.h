#pragma once
// Handle rules of the straight line, the polyline and the two curves: which
// handle drags are acceptable, which handle stays put, and how points are
// taken out of or put into a free outline.
#include "platform/RealPoint.h"

#include <optional>

namespace mirtas {

// A moved end of a line thinner than this keeps its distance from the other end.
inline constexpr int kThinLineWidth = 4;
inline constexpr double kMinLineLength = 5.0;
// A reshaped polyline or curve keeps a bounding box whose diagonal exceeds this.
inline constexpr double kMinDiagonal = 10.0;
// Fewest points of a polyline or curve from which one may be removed.
inline constexpr int kMinPointsToDelete = 4;
// Most points a free outline may grow to (as many as a node has handles).
inline constexpr int kMaxLinePoints = 1 << 16;

// The points with point no moved by the offset; unchanged when no is not a point.
TGrabRect MovePoint(const TGrabRect &points, int no, const TRealPoint &offset);

// The moved end stays at least 5 from the other end, unless the line is
// wider than 4.
bool StraightCheckForm(const TGrabRect &points, int no, const TRealPoint &offset, int width);
// The diagonal of the bounding box after the move exceeds 10.
bool PolylineCheckForm(const TGrabRect &points, int no, const TRealPoint &offset);
// While the curve is being created every move of a point is accepted;
// afterwards the moved curve, sampled at spacing 41 (at most
// kShapeCheckMaxSamples samples), must not cross itself.
bool ClosedCurveCheckForm(const TGrabRect &points, int no, const TRealPoint &offset, bool creating);

// The handle that stays put while handle no is dragged; -1 for none.
int StraightAnchor(int no);
// The previous point; point 0 is its own anchor (Shift keeps it on its own
// vertical or horizontal).
int PolylineAnchor(int no, int count);
// The last point for point 0, the first for the last point, else the previous.
int OpenCurveAnchor(int no, int count);
// The point half-way round.
int ClosedCurveAnchor(int no, int count);

// Whether point no may be removed from a polyline or curve of count points.
bool CanDeletePoint(int no, int count);
// Where a point put into the outline goes: the index it takes, between the
// two ends of the segment nearest to it (the closing segment too when
// closed; the first of equally near ones). None when the outline is full or
// has no segment.
std::optional<int> InsertIndex(const TGrabRect &points, const TRealPoint &p, bool closed);

} // namespace mirtas
