#include "figures/TriangleForms.h"

#include "figures/FigureMath.h"
#include "platform/GeomFunc.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

using namespace fig;

namespace {

// Sides shorter than this, or side moves that bring the opposite vertex
// closer than this, are refused.
constexpr double kSideMin = 10.0;
// The longest side must be shorter than the other two together by more.
constexpr double kFlatMargin = 1.0;

// Side handle 3..5: its side (a-b) and the vertex opposite it.
struct TSide {
    int a, b, opposite;
};
constexpr TSide kSides[3] = {{0, 2, 1}, {0, 1, 2}, {1, 2, 0}};

int sign(double v) { return (v > 0.0) - (v < 0.0); }

TRealPoint centroid3(const TGrabRect &r)
{
    return {(r[0].rx + r[1].rx + r[2].rx) / 3.0, (r[0].ry + r[1].ry + r[2].ry) / 3.0};
}

// The side of handle aNo moved parallel through aPos, its ends sliding on the
// other two sides: the triangle scaled about the opposite vertex.
TGrabRect moveSide(int aNo, const TRealPoint &aPos, TGrabRect r)
{
    const TSide &s = kSides[aNo - 3];
    const TRealLine side = line(r[s.a], r[s.b]);
    const TRealLine moved = ParallelLine(side, SignedDistance(side, aPos));
    const TRealPoint a = LineCross(moved, line(r[s.a], r[s.opposite]));
    const TRealPoint b = LineCross(moved, line(r[s.b], r[s.opposite]));
    r[s.a] = a;
    r[s.b] = b;
    return r;
}

// Both legs through the right-angle vertex moved outwards by the larger of
// the position's two outward distances from them; the other two vertices are
// where the moved legs meet the hypotenuse line.
TGrabRect shiftLegs(int apex, int e1, int e2, const TRealPoint &aPos, TGrabRect r)
{
    const TRealLine legA = line(r[apex], r[e1]);
    const TRealLine legB = line(r[apex], r[e2]);
    const TRealLine hyp = line(r[e1], r[e2]);
    // Outwards: away from the vertex on the other leg.
    const double sa = -sign(SignedDistance(legA, r[e2]));
    const double sb = -sign(SignedDistance(legB, r[e1]));
    const double d = std::max(sa * SignedDistance(legA, aPos), sb * SignedDistance(legB, aPos));
    const TRealLine movedA = ParallelLine(legA, sa * d);
    const TRealLine movedB = ParallelLine(legB, sb * d);
    r[apex] = LineCross(movedA, movedB);
    r[e1] = LineCross(movedA, hyp);
    r[e2] = LineCross(movedB, hyp);
    return r;
}

// Vertex aNo of the hypotenuse 0-1 slides on its leg to vertex 2; the
// hypotenuse moves parallel through it and the other end follows on its leg.
TGrabRect slideHypotenuse(int aNo, const TRealPoint &aPos, TGrabRect r)
{
    const int other = 1 - aNo;
    const TRealPoint p = FootOfPerpendicular(line(r[aNo], r[2]), aPos);
    const TRealLine hyp = line(p, add(p, sub(r[1], r[0])));
    r[other] = LineCross(hyp, line(r[other], r[2]));
    r[aNo] = p;
    return r;
}

TRealLine isoscelesAxis(const TGrabRect &r)
{
    const TRealPoint m = MidPoint(r[1], r[2]);
    const TRealPoint d = sub(r[2], r[1]);
    return line(m, add(m, TRealPoint{-d.ry, d.rx}));
}

TGrabRect moveVertex(TTriKind aKind, int aNo, TRealPoint aOffset, TGrabRect r)
{
    if (aKind == TTriKind::RightAt1 || aKind == TTriKind::IsoRight)
        aOffset = widenNudge(aOffset, r[aNo], centroid3(r));
    const TRealPoint pos = add(r[aNo], aOffset);
    switch (aKind) {
    case TTriKind::Free:
    case TTriKind::Equilateral:
        r[aNo] = pos;
        return r;
    case TTriKind::AreaKeeping: {
        // On the line through the vertex parallel to the opposite side.
        const int o1 = (aNo + 1) % 3, o2 = (aNo + 2) % 3;
        r[aNo] = FootOfPerpendicular(line(r[aNo], add(r[aNo], sub(r[o2], r[o1]))), pos);
        return r;
    }
    case TTriKind::RightAt1:
        if (aNo == 1)
            return shiftLegs(1, 0, 2, pos, r);
        r[aNo] = FootOfPerpendicular(line(r[aNo], r[1]), pos);
        return r;
    case TTriKind::IsoRight:
        if (aNo == 2)
            return shiftLegs(2, 0, 1, pos, r);
        return slideHypotenuse(aNo, pos, r);
    case TTriKind::Isosceles: {
        const TRealLine axis = isoscelesAxis(r);
        if (aNo == 0) {
            r[0] = FootOfPerpendicular(axis, pos);
        } else {
            r[aNo] = pos;
            r[3 - aNo] = reflectAcross(axis, pos);
        }
        return r;
    }
    }
    return r;
}

bool validGrab(int aNo, const TGrabRect &aRect)
{
    return aNo >= 0 && aNo < kTriGrabCount && aRect.size() >= std::size_t(kTriGrabCount) && sane(aRect, 3);
}

// Every side longer than kSideMin, and not flat.
bool soundTriangle(const TGrabRect &r)
{
    if (!allFinite(r) || std::any_of(r.begin(), r.begin() + 3, IsParallelCross))
        return false;
    double s[3] = {Distance(r[0], r[1]), Distance(r[1], r[2]), Distance(r[2], r[0])};
    std::sort(s, s + 3);
    return s[0] > kSideMin && s[2] < s[0] + s[1] - kFlatMargin;
}

} // namespace

TGrabRect TriDefault(TTriKind aKind)
{
    switch (aKind) {
    case TTriKind::Free:
    case TTriKind::AreaKeeping:
    case TTriKind::RightAt1:
        return TriWithDerived(aKind, {{12, -48}, {12, 48}, {-36, 48}});
    case TTriKind::IsoRight: {
        const TRealPoint p1{33, 22};
        const TRealPoint p0 = PolarPoint(p1, 135, 100);
        return TriWithDerived(aKind, {p0, p1, {p0.rx, p1.ry}});
    }
    case TTriKind::Equilateral: {
        // Regular about the meeting point of the altitudes of a near-regular
        // stored triangle.
        const TGrabRect s{{0, -36}, {42, 36}, {-42, 36}};
        const TRealLine h0 = line(s[0], FootOfPerpendicular(line(s[1], s[2]), s[0]));
        const TRealLine h1 = line(s[1], FootOfPerpendicular(line(s[0], s[2]), s[1]));
        const TRealPoint h = LineCross(h0, h1);
        const double r = Distance(h, s[0]);
        return TriWithDerived(aKind, {PolarPoint(h, 180, r), PolarPoint(h, 300, r), PolarPoint(h, 60, r)});
    }
    case TTriKind::Isosceles:
        return TriWithDerived(aKind, {{45, -90}, {90, 0}, {0, 0}});
    }
    return {};
}

TGrabRect TriWithDerived(TTriKind aKind, const TGrabRect &aVertices)
{
    TGrabRect r(aVertices.begin(), aVertices.begin() + std::min<std::size_t>(3, aVertices.size()));
    r.resize(3);
    if (aKind == TTriKind::Equilateral) {
        r.push_back(FootOfPerpendicular(line(r[0], r[2]), r[1]));
        r.push_back(FootOfPerpendicular(line(r[0], r[1]), r[2]));
        r.push_back(FootOfPerpendicular(line(r[1], r[2]), r[0]));
    } else {
        r.push_back(MidPoint(r[0], r[2]));
        r.push_back(MidPoint(r[0], r[1]));
        r.push_back(MidPoint(r[1], r[2]));
    }
    return r;
}

bool TriCheckForm(TTriKind aKind, int aNo, const TGrabRect &aRect, const TRealPoint &aOffset)
{
    if (!validGrab(aNo, aRect) || !std::isfinite(aOffset.rx) || !std::isfinite(aOffset.ry))
        return false;
    if (aNo < 3)
        return soundTriangle(moveVertex(aKind, aNo, aOffset, aRect));
    if (aKind == TTriKind::AreaKeeping)
        return false; // its sides do not move
    const TSide &s = kSides[aNo - 3];
    const TRealLine side = line(aRect[s.a], aRect[s.b]);
    const TRealLine moved = ParallelLine(side, SignedDistance(side, add(aRect[aNo], aOffset)));
    const double d = SignedDistance(moved, aRect[s.opposite]);
    // A flat triangle (from a book) has no other sides to slide on.
    const TGrabRect n = moveSide(aNo, add(aRect[aNo], aOffset), aRect);
    return (d > kSideMin || d < -kSideMin) && allFinite(n) && std::none_of(n.begin(), n.begin() + 3, IsParallelCross);
}

TGrabRect TriFormatGrab(TTriKind aKind, int aNo, const TRealPoint &aOffset, const TGrabRect &aRect)
{
    if (!validGrab(aNo, aRect))
        return aRect;
    if (aNo < 3)
        return TriWithDerived(aKind, moveVertex(aKind, aNo, aOffset, aRect));
    if (aKind == TTriKind::AreaKeeping)
        return aRect;
    return TriWithDerived(aKind, moveSide(aNo, add(aRect[aNo], aOffset), aRect));
}

int TriAnchorGrab(TTriKind aKind, int aGrab)
{
    static constexpr int kRightAt1[6] = {1, 3, 1, 5, 3, 4};
    static constexpr int kIsoRight[6] = {2, 2, 4, 5, 3, 4};
    if (aGrab < 0 || aGrab >= kTriGrabCount)
        return -1;
    if (aKind == TTriKind::RightAt1)
        return kRightAt1[aGrab];
    if (aKind == TTriKind::IsoRight)
        return kIsoRight[aGrab];
    return frameAnchor(aGrab);
}

int TriActiveGrab(int aSequence)
{
    static constexpr int kOrder[6] = {5, 3, 4, 1, 2, 0};
    return aSequence >= 0 && aSequence < 6 ? kOrder[aSequence] : -1;
}

} // namespace mirtas
