/*
 * Computes the arrow's geometry from its four points. The head is never stored: its sides are as
 * long as the distance from the tip to the head point. They are turned by plus and minus
 * ArrowHeadAngle from the direction from the tip to the corner. The shaft, the extent, the hit
 * test and the drag rules are all built on ArrowHeadOf and Toward. Each entry point first checks
 * for apCount points.
 */
#include "figures/ArrowShape.h"

#include "platform/GeomFunc.h"
#include "platform/GeomTypes.h"

#include <algorithm>
#include <numbers>

namespace mirtas {

namespace {

// Converts degrees to radians.
constexpr double kDegree = std::numbers::pi / 180.0;

// The point at distance d from a towards b; towards +x when a and b coincide.
TRealPoint Toward(const TRealPoint &a, const TRealPoint &b, double d)
{
    const double len = Distance(a, b);
    // The negated test also catches NaN. When the points coincide, the result falls back to the +x
    // direction.
    if (!(len > 0.0))
        return {a.rx + d, a.ry};
    // For example, a (0,0), b (60,0) and d 32 give (32,0).
    return {a.rx + (b.rx - a.rx) * d / len, a.ry + (b.ry - a.ry) * d / len};
}

bool IsArrow(const TGrabRect &points) { return points.size() >= apCount; }

} // namespace

double ArrowHeadAngle(int width)
{
    // Width 1 gives 15 degrees and width 4 gives 18. Width 5 gives 20 and width 10 gives 21.
    if (width <= 4)
        return double(width) + 14.0;
    return double(width) / 5.0 + 19.0;
}

TArrowHead ArrowHeadOf(const TGrabRect &points, int width)
{
    if (!IsArrow(points)) {
        // With too few points the head collapses to the first point, or to a default point when
        // there are none.
        const TRealPoint at = points.empty() ? TRealPoint{} : points.front();
        return {at, at, at, at};
    }
    const TRealPoint &tip = points[apTip];
    const TRealPoint &head = points[apHead];
    const TRealPoint &corner = points[apCorner];
    const double length = Distance(tip, head);
    // The head opens along the shaft towards the corner (towards the head
    // point when the corner sits on the tip).
    const TRealPoint back = Distance(tip, corner) > 0.0 ? Toward(tip, corner, length) : head;
    const double w = ArrowHeadAngle(width) * kDegree;
    TArrowHead h;
    h.tip = tip;
    // For example, with the tip at (0,0), the head point at (32,0), the corner at (60,0) and width
    // 1, back is (32,0). The sides are back turned by plus and minus 15 degrees about the tip.
    h.side1 = RotateAbout(back, tip, w);
    h.side2 = RotateAbout(back, tip, -w);
    h.baseMid = MidPoint(h.side1, h.side2);
    return h;
}

TGrabRect ArrowShaft(const TGrabRect &points, int width)
{
    // Input with too few points is returned unchanged.
    if (!IsArrow(points))
        return points;
    // The shaft starts at the middle of the head's base so it does not poke through the tip.
    return {ArrowHeadOf(points, width).baseMid, points[apHead], points[apCorner], points[apTail]};
}

TGrabRect ArrowExtent(const TGrabRect &points, int width)
{
    TGrabRect out = points;
    if (IsArrow(points)) {
        const TArrowHead h = ArrowHeadOf(points, width);
        out.push_back(h.side1);
        out.push_back(h.side2);
    }
    return out;
}

bool ArrowHit(const TGrabRect &points, const TRealPoint &p, int width)
{
    if (!IsArrow(points))
        return false;
    const TArrowHead h = ArrowHeadOf(points, width);
    // The tip arm, the tail arm and the head's base are tested; the width acts only through the
    // size of the head.
    const TRealLine lines[] = {
        TRealLine::fromPoints(points[apTip], points[apCorner]),
        TRealLine::fromPoints(points[apTail], points[apCorner]),
        TRealLine::fromPoints(h.side1, h.side2),
    };
    return std::any_of(std::begin(lines), std::end(lines),
                       [&](const TRealLine &l) { return DistanceToSegment(l, p) <= kNearBand; });
}

TRealPoint ArrowHeadAtCreation(const TRealPoint &tip, const TRealPoint &corner)
{
    const double d = Distance(tip, corner);
    // A distance of 60 gives 32, 24 gives 20 and 4 gives 5. In the last case the head point lies
    // past the corner.
    const double length = d > kArrowHeadLength ? kArrowHeadLength : std::max(kArrowMinSpan, d / 1.2);
    return Toward(tip, corner, length);
}

namespace {

// The corner drag's head length: kept, but shortened with a short shaft.
double CornerHeadLength(const TGrabRect &points, const TRealPoint &newCorner)
{
    // For example, a head of 32 with the corner dragged to 30 from the tip becomes 25.
    return std::min(Distance(points[apTip], points[apHead]), Distance(points[apTip], newCorner) / 1.2);
}

TRealPoint Moved(const TRealPoint &p, const TRealPoint &offset) { return {p.rx + offset.rx, p.ry + offset.ry}; }

} // namespace

bool ArrowCheckForm(const TGrabRect &points, int no, const TRealPoint &offset)
{
    if (!IsArrow(points))
        return false;
    const TRealPoint &tip = points[apTip];
    const TRealPoint &corner = points[apCorner];
    switch (no) {
    case apTip: {
        const double head = Distance(tip, points[apHead]);
        // The head must have a length and stay strictly shorter than the new distance from the tip
        // to the corner.
        return head > 0.0 && head < Distance(Moved(tip, offset), corner);
    }
    case apHead: {
        // The dragged point is projected onto the unchanged line from the tip to the corner.
        const TRealPoint h = FootOfPerpendicular(TRealLine::fromPoints(tip, corner), Moved(points[apHead], offset));
        const double shaft = Distance(tip, corner);
        const double fromTip = Distance(tip, h);
        const double fromCorner = Distance(corner, h);
        // Between the two: the distances add up to the shaft.
        const bool between = fromTip + fromCorner <= shaft * (1.0 + 1e-9);
        return between && fromTip >= kArrowMinSpan && fromCorner >= kArrowMinSpan;
    }
    case apCorner: {
        const TRealPoint c = Moved(corner, offset);
        return Distance(tip, c) >= kArrowMinSpan && CornerHeadLength(points, c) >= kArrowMinSpan;
    }
    case apTail:
        return true;
    default:
        return false;
    }
}

TGrabRect ArrowFormatGrab(const TGrabRect &points, int no, const TRealPoint &offset)
{
    TGrabRect out = points;
    // An out-of-range handle returns an unchanged copy.
    if (!IsArrow(points) || no < 0 || no >= apCount)
        return out;
    switch (no) {
    case apTip:
        out[apTip] = Moved(points[apTip], offset);
        // The head keeps its old length along the new direction from the tip to the corner.
        out[apHead] = Toward(out[apTip], points[apCorner], Distance(points[apTip], points[apHead]));
        break;
    case apHead:
        out[apHead] = FootOfPerpendicular(TRealLine::fromPoints(points[apTip], points[apCorner]),
                                          Moved(points[apHead], offset));
        break;
    case apCorner:
        out[apCorner] = Moved(points[apCorner], offset);
        out[apHead] = Toward(points[apTip], out[apCorner], CornerHeadLength(points, out[apCorner]));
        break;
    default:
        // Only apTail reaches this branch after the range check.
        out[apTail] = Moved(points[apTail], offset);
        break;
    }
    return out;
}

int ArrowAnchor(int no)
{
    // Any other number gives -1.
    switch (no) {
    case apTip:
    case apTail:
        return apCorner;
    case apHead:
    case apCorner:
        return apTip;
    default:
        return -1;
    }
}

} // namespace mirtas
