/*
 * Holds the drag rules for six kinds of quadrilateral. Corners 0 to 3 go round the shape, and
 * every kind except the trapezoid and the square adds side handles 4 to 7 at the side midpoints.
 * QuadCheckForm decides whether a drag of grab aNo by aOffset is allowed, and QuadFormatGrab
 * applies it. Both first pass validGrab, and most per-kind checks build the new shape on a copy
 * and test it against the minimum distances. QuadFormatGrab always finishes with QuadWithDerived,
 * so the midpoint handles are recomputed from the new corners.
 */
#include "figures/QuadForms.h"

#include "figures/FigureMath.h"
#include "platform/GeomFunc.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

using namespace fig;

namespace {

// Corners closer than this to each other or to a diagonal's line are refused
// (free quadrilateral, and the side handles of those that move like it).
constexpr double kFreeMin = 10.0;
// Heights and neighbours of the trapezoid, sides of the square, distances of
// the parallelogram.
constexpr double kNarrowMin = 5.0;
// The rhombus: corners from the centre, and the diagonals.
constexpr double kRhombusCentreMin = 10.0;
constexpr double kRhombusDiagonalMin = 20.0;
// The rectangle: smallest side when shrinking, smallest area.
constexpr double kRectSideMin = 9.0;
constexpr double kRectAreaMin = 90.0;

// The trapezoid and the square have only their four corners as handles, so QuadGrabCount gives
// them 4 and the others 8.
bool hasSides(TQuadKind k) { return k != TQuadKind::Trapezoid && k != TQuadKind::Square; }

// A side handle: the side it moves (a-b) and the line each end slides on.
struct TSideMove {
    int a, na; // end a slides on the line a-na
    int b, nb; // end b slides on the line b-nb
};
// Handles 4..7.
constexpr TSideMove kSides[4] = {{3, 2, 0, 1}, {2, 3, 1, 0}, {1, 2, 0, 3}, {3, 0, 2, 1}};
// The side opposite handle 4..7's side.
constexpr int kOpposite[4][2] = {{2, 1}, {3, 0}, {3, 2}, {1, 0}};

// Corner index arithmetic modulo 4: next(3) = 0, prev(0) = 3, opp(1) = 3.
int next(int k) { return (k + 1) % 4; }
int prev(int k) { return (k + 3) % 4; }
int opp(int k) { return (k + 2) % 4; }

bool hasParallelCross(const TGrabRect &r)
{
    return std::any_of(r.begin(), r.end(), [](const TRealPoint &p) { return IsParallelCross(p); });
}

// The side of handle aNo moved parallel through aPos, its ends sliding on the
// neighbouring sides' lines.
TGrabRect moveSide(int aNo, const TRealPoint &aPos, TGrabRect r)
{
    // aNo must be 4 to 7; kSides is indexed by aNo - 4.
    const TSideMove &s = kSides[aNo - 4];
    const TRealLine side = line(r[s.a], r[s.b]);
    // The side's line is offset by aPos's signed distance from it, so the moved line passes
    // through aPos and stays parallel. The new ends are where it meets the neighbouring sides'
    // lines.
    const TRealLine moved = ParallelLine(side, SignedDistance(side, aPos));
    const TRealPoint a = LineCross(moved, line(r[s.a], r[s.na]));
    const TRealPoint b = LineCross(moved, line(r[s.b], r[s.nb]));
    r[s.a] = a;
    r[s.b] = b;
    return r;
}

double oppositeSideDistance(int aNo, const TGrabRect &r, const TRealPoint &aPos)
{
    // Used so that a side cannot be dragged closer than the minimum to the side opposite it.
    return std::abs(SignedDistance(line(r[kOpposite[aNo - 4][0]], r[kOpposite[aNo - 4][1]]), aPos));
}

// --- free quadrilateral -----------------------------------------------------

bool checkFreeCorner(int k, const TGrabRect &r, const TRealPoint &p)
{
    for (int j = 0; j < 4; ++j) {
        // The negated comparison also fails when the distance is NaN; every other corner must be
        // at least 10 away.
        if (j != k && !(Distance(p, r[j]) >= kFreeMin))
            return false;
    }
    return std::abs(SignedDistance(line(r[next(k)], r[opp(k)]), p)) >= kFreeMin
        && std::abs(SignedDistance(line(r[prev(k)], r[opp(k)]), p)) >= kFreeMin;
}

bool checkFree(int aNo, const TGrabRect &r, const TRealPoint &aOffset)
{
    const TRealPoint p = add(r[aNo], aOffset);
    if (aNo < 4)
        return checkFreeCorner(aNo, r, p);
    // A side drag must stay 10 from the opposite side, and the moved shape must have no point that
    // IsParallelCross flags.
    return oppositeSideDistance(aNo, r, p) >= kFreeMin && !hasParallelCross(moveSide(aNo, p, r));
}

TGrabRect formatFree(int aNo, const TRealPoint &aOffset, TGrabRect r)
{
    if (aNo < 4) {
        r[aNo] = add(r[aNo], aOffset);
        return r;
    }
    return moveSide(aNo, add(r[aNo], aOffset), r);
}

// --- parallelogram --------------------------------------------------------

TGrabRect formatParallelogram(int aNo, const TRealPoint &aOffset, TGrabRect r)
{
    // Side handles move a side exactly as in the free quadrilateral.
    if (aNo >= 4)
        return moveSide(aNo, add(r[aNo], aOffset), r);
    // The corner and the one before it move together: the side between them
    // is carried parallel, so opposite sides stay parallel.
    r[aNo] = add(r[aNo], aOffset);
    // For example, dragging corner 0 moves corners 0 and 3 by the same offset.
    r[prev(aNo)] = add(r[prev(aNo)], aOffset);
    return r;
}

bool checkParallelogram(const TGrabRect &r)
{
    if (hasParallelCross(r))
        return false;
    // Opposite sides 1-2 and 0-3, or 3-2 and 0-1, crossing each other would make a crossed,
    // bow-tie shape.
    if (SegmentsCross(line(r[1], r[2]), line(r[0], r[3])) || SegmentsCross(line(r[3], r[2]), line(r[0], r[1])))
        return false;
    return std::abs(SignedDistance(line(r[0], r[3]), r[2])) > kNarrowMin
        && std::abs(SignedDistance(line(r[3], r[2]), r[1])) > kNarrowMin;
}

// --- trapezoid --------------------------------------------------------------

TGrabRect formatTrapezoid(int aNo, const TRealPoint &aOffset, TGrabRect r)
{
    const TRealPoint p = add(r[aNo], aOffset);
    // Corners 0 and 1 make the top base, parallel to the bottom one 3-2;
    // corners 2 and 3 the bottom base, parallel to the top one 1-0.
    const bool top = aNo == 0 || aNo == 1;
    // The new base keeps the direction of the other base. The partner is the other corner on the
    // same base: 0 with 1, 2 with 3.
    const TRealPoint dir = top ? sub(r[2], r[3]) : sub(r[0], r[1]);
    const int other = top ? 1 - aNo : 5 - aNo;
    const TRealLine base = line(p, add(p, dir));
    r[aNo] = p;
    // The partner is projected onto the new base line. With the default shape, dragging corner 0
    // (-15, -33) by (0, 3) moves corner 1 from (15, -33) to (15, -30).
    r[other] = FootOfPerpendicular(base, r[other]);
    return r;
}

bool checkTrapezoid(int aNo, const TGrabRect &r, const TRealPoint &aOffset)
{
    const TGrabRect n = formatTrapezoid(aNo, aOffset, r);
    const bool top = aNo == 0 || aNo == 1;
    // The new shape is tested: the dragged corner must be at least 5 from the other base's line
    // and from both neighbours, and legs 1-2 and 0-3 must not cross.
    const TRealLine oppositeBase = top ? line(n[3], n[2]) : line(n[1], n[0]);
    return std::abs(SignedDistance(oppositeBase, n[aNo])) >= kNarrowMin
        && Distance(n[aNo], n[next(aNo)]) >= kNarrowMin && Distance(n[aNo], n[prev(aNo)]) >= kNarrowMin
        && !SegmentsCross(line(n[1], n[2]), line(n[0], n[3]));
}

// --- square -----------------------------------------------------------------

// The dragged position in the frame of the two sides through the anchor.
struct TSquareFrame {
    // The anchor is the corner opposite the dragged one.
    TRealPoint anchor, u, v; // u towards corner k+1, v towards corner k+3
    double pu = 0.0, pv = 0.0;
};

TSquareFrame squareFrame(int k, const TGrabRect &r, const TRealPoint &p)
{
    TSquareFrame f;
    f.anchor = r[opp(k)];
    f.u = unit(sub(r[next(k)], f.anchor));
    f.v = unit(sub(r[prev(k)], f.anchor));
    f.pu = dot(sub(p, f.anchor), f.u);
    f.pv = dot(sub(p, f.anchor), f.v);
    return f;
}

bool checkSquare(int aNo, const TGrabRect &r, const TRealPoint &aOffset)
{
    const TSquareFrame f = squareFrame(aNo, r, add(r[aNo], aOffset));
    // Each side must be at least 5 long and their product must exceed 25.
    return std::abs(f.pu) >= kNarrowMin && std::abs(f.pv) >= kNarrowMin
        && std::abs(f.pu) * std::abs(f.pv) > kNarrowMin * kNarrowMin;
}

TGrabRect formatSquare(int aNo, const TRealPoint &aOffset, TGrabRect r)
{
    const TSquareFrame f = squareFrame(aNo, r, add(r[aNo], aOffset));
    // The longer projection sets the side length, and the signs let the square flip across the
    // anchor. With the default square, dragging corner 2 by (10, 0) gives anchor (-33, -33), pu =
    // 66 and pv = 76, so side is 76, corner 2 goes to (43, 43), corner 3 to (-33, 43) and corner 1
    // to (43, -33).
    const double side = std::max(std::abs(f.pu), std::abs(f.pv));
    const TRealPoint du = mul(f.u, f.pu < 0.0 ? -side : side);
    const TRealPoint dv = mul(f.v, f.pv < 0.0 ? -side : side);
    r[next(aNo)] = add(f.anchor, du);
    r[prev(aNo)] = add(f.anchor, dv);
    r[aNo] = add(add(f.anchor, du), dv);
    return r;
}

// --- rhombus ----------------------------------------------------------------

// Handles 4..7 scale the rhombus about this corner.
constexpr int kRhombusFixed[4] = {1, 3, 2, 0};

TGrabRect formatRhombus(int aNo, const TRealPoint &aOffset, TGrabRect r)
{
    const TRealPoint pos = add(r[aNo], aOffset);
    if (aNo >= 4) {
        // Side handle aNo scales about the corner kRhombusFixed[aNo - 4]; handle 4, for example,
        // keeps corner 1 fixed.
        const TRealPoint fixed = r[kRhombusFixed[aNo - 4]];
        const TSideMove &s = kSides[aNo - 4];
        const TRealLine side = line(r[s.a], r[s.b]);
        const double d = SignedDistance(side, fixed);
        // A zero distance would make the division below meaningless, so the rhombus is returned
        // unchanged.
        if (!(std::abs(d) > 0.0))
            return r;
        // With d = 60, a position 15 past the side, away from the fixed corner, gives f = 1.25; a
        // position on the side gives 1, and one at the fixed corner gives 0.
        const double f = 1.0 - SignedDistance(side, pos) / d;
        TGrabRect corners(r.begin(), r.begin() + 4);
        corners = scaleAbout(corners, fixed, f);
        // Only the four corners are scaled; QuadFormatGrab rebuilds handles 4 to 7 from them.
        std::copy(corners.begin(), corners.end(), r.begin());
        return r;
    }
    const int o = opp(aNo);
    // A corner moves only along its own diagonal: the drag is projected onto the line through it
    // and the opposite corner.
    const TRealPoint p = FootOfPerpendicular(line(r[aNo], r[o]), pos);
    if (RealToPoint(p) == RealToPoint(r[aNo]))
        return r;
    // Landing on the opposite corner's pixel swaps the two corners instead of making a flat shape.
    if (RealToPoint(p) == RealToPoint(r[o])) {
        std::swap(r[aNo], r[o]);
        return r;
    }
    // The other diagonal stays; the opposite corner is the mirror image.
    r[o] = reflectAcross(line(r[next(aNo)], r[prev(aNo)]), p);
    r[aNo] = p;
    return r;
}

bool checkRhombus(int aNo, const TGrabRect &r, const TRealPoint &aOffset)
{
    const TRealPoint pos = add(r[aNo], aOffset);
    if (aNo >= 4) {
        // A side handle must stay at least 5 from the opposite side.
        if (!(oppositeSideDistance(aNo, r, pos) >= kNarrowMin))
            return false;
    } else {
        const TRealPoint p = FootOfPerpendicular(line(r[aNo], r[opp(aNo)]), pos);
        // These are exactly the cases where formatRhombus leaves the corners as they were or swaps
        // them, so the check refuses them.
        if (RealToPoint(p) == RealToPoint(r[aNo]) || RealToPoint(p) == RealToPoint(r[opp(aNo)]))
            return false;
        // The projected corner must be at least 10 from the midpoint of the other diagonal.
        if (!(Distance(p, MidPoint(r[next(aNo)], r[prev(aNo)])) >= kRhombusCentreMin))
            return false;
    }
    const TGrabRect n = formatRhombus(aNo, aOffset, r);
    // After the move, both diagonals must be longer than 20.
    return Distance(n[0], n[2]) > kRhombusDiagonalMin && Distance(n[1], n[3]) > kRhombusDiagonalMin;
}

// --- rectangle --------------------------------------------------------------

TRealPoint cornerCentre(const TGrabRect &r) { return MidPoint(r[0], r[2]); }

// Squared to the axes when its left side (else its top side) is within 0.9
// of it.
void squareToAxes(TGrabRect &r)
{
    if (!(std::abs(r[0].rx - r[3].rx) < 0.9) && !(std::abs(r[0].ry - r[1].ry) < 0.9))
        return;
    // The four assignments make sides 0-3 and 1-2 vertical and sides 0-1 and 3-2 horizontal.
    r[3].rx = r[0].rx;
    r[2].rx = r[1].rx;
    r[1].ry = r[0].ry;
    r[2].ry = r[3].ry;
}

// Handles 4..7: the side moved (left 0-3, right 1-2, top 0-1, bottom 3-2).
constexpr int kRectSides[4][2] = {{0, 3}, {1, 2}, {0, 1}, {3, 2}};

TGrabRect formatRectangleCorners(int aNo, const TRealPoint &aOffset, TGrabRect r)
{
    if (aNo >= 4) {
        const int a = kRectSides[aNo - 4][0];
        const int b = kRectSides[aNo - 4][1];
        const TRealLine side = line(r[a], r[b]);
        const TRealLine moved = ParallelLine(side, SignedDistance(side, add(r[aNo], aOffset)));
        // The ends are projected perpendicularly onto the moved line, so unlike moveSide the
        // corners stay right angles.
        r[a] = FootOfPerpendicular(moved, r[a]);
        r[b] = FootOfPerpendicular(moved, r[b]);
        return r;
    }
    const TRealPoint widened = widenNudge(aOffset, r[aNo], cornerCentre(r));
    const TRealPoint d = along(widened, sub(r[aNo], r[opp(aNo)]));
    for (int j : {next(aNo), prev(aNo)}) {
        // Across the side the neighbour shares with the corner.
        const TRealPoint sideDir = sub(r[j], r[aNo]);
        const TRealPoint across = sub(d, along(d, sideDir));
        r[j] = add(r[j], across);
    }
    // The corner moves last because the loop above measures each neighbour's side from the
    // corner's old position.
    r[aNo] = add(r[aNo], d);
    return r;
}

TGrabRect formatRectangle(int aNo, const TRealPoint &aOffset, const TGrabRect &r)
{
    TGrabRect n = formatRectangleCorners(aNo, aOffset, r);
    squareToAxes(n);
    return n;
}

bool checkRectangle(int aNo, const TGrabRect &r, const TRealPoint &aOffset)
{
    // A zero offset is accepted at once, without building a new shape.
    if (aOffset.rx == 0.0 && aOffset.ry == 0.0)
        return true;
    const TGrabRect n = formatRectangle(aNo, aOffset, r);
    const double w = Distance(n[0], n[1]);
    const double h = Distance(n[0], n[3]);
    const double area = w * h;
    // A drag that does not shrink the area needs only an area above 90; a shrinking drag also
    // needs each side to be at least 9. The default rectangle of 132 by 66 has an area of 8712.
    if (area >= Distance(r[0], r[1]) * Distance(r[0], r[3]))
        return area > kRectAreaMin;
    return w >= kRectSideMin && h >= kRectSideMin && area > kRectAreaMin;
}

bool validGrab(TQuadKind aKind, int aNo, const TGrabRect &aRect)
{
    // The grab must exist for this kind, the rect must pass sane for 4 corners, and it must hold
    // every grab of the kind.
    return aNo >= 0 && aNo < QuadGrabCount(aKind) && sane(aRect, 4) && aRect.size() >= std::size_t(QuadGrabCount(aKind));
}

} // namespace

int QuadGrabCount(TQuadKind aKind) { return hasSides(aKind) ? 8 : 4; }

TGrabRect QuadDefault(TQuadKind aKind)
{
    switch (aKind) {
    case TQuadKind::Free:
        // Free, parallelogram, rhombus and rectangle get their side midpoints appended; the
        // trapezoid and square list corners only.
        return QuadWithDerived(aKind, {{-50, -35}, {50, -35}, {50, 35}, {-50, 35}});
    case TQuadKind::Parallelogram:
        return QuadWithDerived(aKind, {{0, -40}, {80, -40}, {0, 40}, {-80, 40}});
    case TQuadKind::Trapezoid:
        return {{-15, -33}, {15, -33}, {45, 33}, {-45, 33}};
    case TQuadKind::Square:
        return {{-33, -33}, {33, -33}, {33, 33}, {-33, 33}};
    case TQuadKind::Rhombus:
        return QuadWithDerived(aKind, {{0, -30}, {60, 0}, {0, 30}, {-60, 0}});
    case TQuadKind::Rectangle:
        return QuadWithDerived(aKind, {{0, 0}, {132, 0}, {132, 66}, {0, 66}});
    }
    return {};
}

TGrabRect QuadWithDerived(TQuadKind aKind, const TGrabRect &aCorners)
{
    // At most 4 corners are copied, and a shorter list is padded with default-constructed points.
    // The midpoints follow in the order 4 left 0-3, 5 right 1-2, 6 top 0-1, 7 bottom 3-2.
    TGrabRect r(aCorners.begin(), aCorners.begin() + std::min<std::size_t>(4, aCorners.size()));
    r.resize(4);
    if (hasSides(aKind)) {
        r.push_back(MidPoint(r[0], r[3]));
        r.push_back(MidPoint(r[1], r[2]));
        r.push_back(MidPoint(r[0], r[1]));
        r.push_back(MidPoint(r[3], r[2]));
    }
    return r;
}

bool QuadCheckForm(TQuadKind aKind, int aNo, const TGrabRect &aRect, const TRealPoint &aOffset)
{
    // An invalid grab or a non-finite offset is refused before any geometry is computed.
    if (!validGrab(aKind, aNo, aRect) || !std::isfinite(aOffset.rx) || !std::isfinite(aOffset.ry))
        return false;
    switch (aKind) {
    case TQuadKind::Free: return checkFree(aNo, aRect, aOffset);
    case TQuadKind::Parallelogram: return checkParallelogram(formatParallelogram(aNo, aOffset, aRect));
    case TQuadKind::Trapezoid: return checkTrapezoid(aNo, aRect, aOffset);
    case TQuadKind::Square: return checkSquare(aNo, aRect, aOffset);
    case TQuadKind::Rhombus: return checkRhombus(aNo, aRect, aOffset);
    case TQuadKind::Rectangle: return checkRectangle(aNo, aRect, aOffset);
    }
    return false;
}

TGrabRect QuadFormatGrab(TQuadKind aKind, int aNo, const TRealPoint &aOffset, const TGrabRect &aRect)
{
    // An invalid grab returns the rect unchanged.
    if (!validGrab(aKind, aNo, aRect))
        return aRect;
    TGrabRect r;
    switch (aKind) {
    case TQuadKind::Free: r = formatFree(aNo, aOffset, aRect); break;
    case TQuadKind::Parallelogram: r = formatParallelogram(aNo, aOffset, aRect); break;
    case TQuadKind::Trapezoid: r = formatTrapezoid(aNo, aOffset, aRect); break;
    case TQuadKind::Square: r = formatSquare(aNo, aOffset, aRect); break;
    case TQuadKind::Rhombus: r = formatRhombus(aNo, aOffset, aRect); break;
    case TQuadKind::Rectangle: r = formatRectangle(aNo, aOffset, aRect); break;
    }
    return QuadWithDerived(aKind, r);
}

int QuadAnchorGrab(TQuadKind aKind, int aGrab)
{
    if (aKind == TQuadKind::Square)
        return aGrab >= 0 && aGrab < 4 ? opp(aGrab) : -1;
    return frameAnchor(aGrab);
}

// The last grab index of the kind, one less than QuadGrabCount.
int QuadCreateEndGrab(TQuadKind aKind) { return hasSides(aKind) ? 7 : 3; }

} // namespace mirtas
