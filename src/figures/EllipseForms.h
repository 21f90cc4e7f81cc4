#pragma once
// The shape rules of the ellipse and the circle. Handles 0 top, 1 right,
// 2 bottom, 3 left in the default shape: the ends of two axes 0-2 and 1-3.
#include "platform/RealPoint.h"

#include <QRect>

namespace mirtas {

enum class TEllipseKind { Ellipse, Circle };

inline constexpr int kEllipseGrabCount = 4;
inline constexpr int kEllipseCreateEndGrab = 3;

// Centre (where the axis lines meet), turn (bearing from handle 3 to 1) and
// half axes a = |p0 - p2| / 2, b = |p1 - p3| / 2.
struct TEllipseShape {
    TRealPoint centre;
    double turn = 0.0;
    double a = 0.0;
    double b = 0.0;
};

TGrabRect EllipseDefault(TEllipseKind aKind);
TEllipseShape EllipseShapeOf(const TGrabRect &aRect);
double EllipseArea(const TEllipseShape &aShape);

// The outline as drawn: each Bézier quarter at n + 1 samples, n = 6a / 5
// rounded (at least 1); the drag image uses 3.
TGrabRect EllipseDrawOutline(const TEllipseShape &aShape);
inline constexpr int kEllipseDragSteps = 3;
// Samples a little coarser, for hit tests: max(5, (a + b) div 9) per quarter.
TGrabRect EllipseHitOutline(const TEllipseShape &aShape);
// Within the box of the sampled outline grown by aGrow on every side, and
// then, filled: inside the sampled outline; empty: within 9 (x and y
// distances together) of a sample. The box is the outline's own, which for
// an ellipse along the axes is the box of its four axis ends, and for a
// turned one holds the whole figure (its axis ends' box would cut it).
bool EllipseHit(const TEllipseShape &aShape, const TRealPoint &aPos, bool aFilled, double aGrow = 0.0);
// The outer box of the curve grown by width div 2 + 1 on every side, right
// and bottom one pixel more.
QRect EllipseBounds(const TEllipseShape &aShape, int aWidth);
// The drawn outline thinned so that successive points are at least
// max(1, count / 23) apart (for measuring and snapping).
TGrabRect EllipseAreaPoints(const TEllipseShape &aShape);

bool EllipseCheckForm(TEllipseKind aKind, int aNo, const TGrabRect &aRect, const TRealPoint &aOffset);
TGrabRect EllipseFormatGrab(TEllipseKind aKind, int aNo, const TRealPoint &aOffset, const TGrabRect &aRect);

} // namespace mirtas
