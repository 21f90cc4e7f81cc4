#pragma once
// The geometry of the bent arrow. Its four points are the tip (0), the head
// point (1) on the shaft where the head ends, the corner (2) where the shaft
// bends, and the tail (3). The head is a triangle with its apex at the tip,
// its two sides as long as tip to head point, opening back towards the corner.
#include "platform/RealPoint.h"

namespace mirtas {

enum TArrowPoint : int { apTip = 0, apHead = 1, apCorner = 2, apTail = 3, apCount = 4 };

// Head length at creation, when the tip and the corner lie further apart.
inline constexpr double kArrowHeadLength = 32.0;
// Shortest head and shortest distances kept between tip, head point and corner.
inline constexpr double kArrowMinSpan = 5.0;

// The angle in degrees between each side of the head and the shaft for a
// line width: w + 14 up to width 4, else w / 5 + 19.
double ArrowHeadAngle(int width);

struct TArrowHead {
    TRealPoint tip;
    TRealPoint side1, side2; // the ends of the two sides (the head's base)
    TRealPoint baseMid;      // where the shaft starts
};

// The head of the arrow of four points (fewer points give a head of no size
// at the first point).
TArrowHead ArrowHeadOf(const TGrabRect &points, int width);
// The shaft: from the middle of the head's base through the head point and
// the corner to the tail.
TGrabRect ArrowShaft(const TGrabRect &points, int width);
// The points the arrow covers: its four points and the ends of the head.
TGrabRect ArrowExtent(const TGrabRect &points, int width);

// Within 5 of the segment tip-corner, of tail-corner, or of the head's base.
bool ArrowHit(const TGrabRect &points, const TRealPoint &p, int width);

// The head point when the corner has been placed at creation: on the line
// from the tip to the corner, 32 from the tip when they lie further apart,
// else at their distance / 1.2, but at least 5.
TRealPoint ArrowHeadAtCreation(const TRealPoint &tip, const TRealPoint &corner);

// Handle drags after creation.
//  tip:    the head point follows onto the new tip-corner line, at its old
//          distance from the tip; the head must stay strictly shorter than
//          the shaft from tip to corner.
//  head:   slides along the tip-corner line (projected); it must lie between
//          tip and corner, at least 5 from each.
//  corner: the head keeps its length on the new tip-corner line, shortened to
//          the distance / 1.2 when the corner comes closer; the corner must
//          stay 5 from the tip and the head at least 5 long.
//  tail:   moves freely.
bool ArrowCheckForm(const TGrabRect &points, int no, const TRealPoint &offset);
TGrabRect ArrowFormatGrab(const TGrabRect &points, int no, const TRealPoint &offset);
// The corner for the tip and the tail, the tip for the head point and the corner.
int ArrowAnchor(int no);

} // namespace mirtas
