#include "figures/EllipseForms.h"

#include "figures/FigureMath.h"
#include "platform/GeomFunc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirtas {

using namespace fig;

namespace {

constexpr double kAxisMin = 5.0;
// Outline samples per quarter are never more than this.
constexpr double kMaxSteps = double(1 << 16);
// An empty ellipse is hit this close to a sample (x and y distances together).
constexpr double kEmptyHit = 9.0;

int steps(double n) { return int(std::clamp(std::isfinite(n) ? n : 1.0, 1.0, kMaxSteps)); }

// The dragged end slid along its axis; the opposite end stays.
struct TAxisDrag {
    TRealPoint moved;   // the new position of the dragged end
    TRealPoint centre;  // the new centre
    double length = 0;  // the new length of the dragged axis
    double other = 0;   // the length of the other axis
};

TAxisDrag axisDrag(int k, const TGrabRect &r, const TRealPoint &aOffset)
{
    const int o = (k + 2) % 4;
    TAxisDrag d;
    d.moved = FootOfPerpendicular(line(r[k], r[o]), add(r[k], aOffset));
    d.centre = MidPoint(d.moved, r[o]);
    d.length = Distance(d.moved, r[o]);
    d.other = Distance(r[(k + 1) % 4], r[(k + 3) % 4]);
    return d;
}

bool validGrab(int aNo, const TGrabRect &aRect)
{
    return aNo >= 0 && aNo < kEllipseGrabCount && sane(aRect, kEllipseGrabCount);
}

} // namespace

TGrabRect EllipseDefault(TEllipseKind aKind)
{
    if (aKind == TEllipseKind::Circle)
        return {{0, -32}, {32, 0}, {0, 32}, {-32, 0}};
    return {{0, -48}, {60, 0}, {0, 48}, {-60, 0}};
}

TEllipseShape EllipseShapeOf(const TGrabRect &aRect)
{
    TEllipseShape s;
    if (aRect.size() < 4)
        return s;
    s.centre = LineCross(line(aRect[0], aRect[2]), line(aRect[1], aRect[3]));
    if (IsParallelCross(s.centre))
        s.centre = MidPoint(aRect[0], aRect[2]);
    s.turn = Bearing(aRect[3], aRect[1]);
    s.a = Distance(aRect[0], aRect[2]) / 2.0;
    s.b = Distance(aRect[1], aRect[3]) / 2.0;
    return s;
}

double EllipseArea(const TEllipseShape &aShape) { return std::numbers::pi * aShape.a * aShape.b; }

TGrabRect EllipseDrawOutline(const TEllipseShape &s)
{
    return EllipseOutline(s.centre, s.turn, s.a, s.b, steps(RoundReal(s.a * 3.0 * 2.0 / 5.0)));
}

TGrabRect EllipseHitOutline(const TEllipseShape &s)
{
    return EllipseOutline(s.centre, s.turn, s.a, s.b, steps(std::max(5.0, std::floor((s.a + s.b) / 9.0))));
}

bool EllipseHit(const TEllipseShape &aShape, const TRealPoint &aPos, bool aFilled, double aGrow)
{
    const TGrabRect outline = EllipseHitOutline(aShape);
    if (outline.empty() || !RealBoundingRect(outline).inflated(aGrow).contains(aPos))
        return false;
    if (aFilled)
        return PointInPolygon(outline, aPos);
    return std::any_of(outline.begin(), outline.end(), [&](const TRealPoint &p) {
        return std::abs(p.rx - aPos.rx) + std::abs(p.ry - aPos.ry) <= kEmptyHit;
    });
}

QRect EllipseBounds(const TEllipseShape &s, int aWidth)
{
    // Half extents of the turned ellipse (the axis a runs along the turn).
    const double c = std::cos(s.turn), sn = std::sin(s.turn);
    const double ex = std::hypot(s.a * c, s.b * sn);
    const double ey = std::hypot(s.a * sn, s.b * c);
    const int grow = aWidth / 2 + 1;
    const QPoint topLeft(RoundReal(std::floor(s.centre.rx - ex)) - grow, RoundReal(std::floor(s.centre.ry - ey)) - grow);
    const QPoint bottomRight(RoundReal(std::ceil(s.centre.rx + ex)) + grow + 1,
                             RoundReal(std::ceil(s.centre.ry + ey)) + grow + 1);
    return QRect(topLeft, bottomRight);
}

TGrabRect EllipseAreaPoints(const TEllipseShape &aShape)
{
    const TGrabRect drawn = EllipseDrawOutline(aShape);
    const double spacing = std::max(1.0, double(drawn.size() / 23));
    TGrabRect out;
    for (const TRealPoint &p : drawn) {
        if (out.empty() || Distance(out.back(), p) >= spacing)
            out.push_back(p);
    }
    return out;
}

bool EllipseCheckForm(TEllipseKind aKind, int aNo, const TGrabRect &aRect, const TRealPoint &aOffset)
{
    if (!validGrab(aNo, aRect) || !std::isfinite(aOffset.rx) || !std::isfinite(aOffset.ry))
        return false;
    const TAxisDrag d = axisDrag(aNo, aRect, aOffset);
    if (aKind == TEllipseKind::Circle)
        return d.length > kAxisMin;
    return d.length >= kAxisMin && d.other >= kAxisMin && d.length * d.other > kAxisMin * kAxisMin;
}

TGrabRect EllipseFormatGrab(TEllipseKind aKind, int aNo, const TRealPoint &aOffset, const TGrabRect &aRect)
{
    if (!validGrab(aNo, aRect))
        return aRect;
    TGrabRect r = aRect;
    const TAxisDrag d = axisDrag(aNo, r, aOffset);
    const int j1 = (aNo + 1) % 4, j2 = (aNo + 3) % 4;
    // The other axis, re-centred on the new centre.
    TRealPoint half = mul(sub(r[j1], r[j2]), 0.5);
    if (aKind == TEllipseKind::Circle) {
        // ... and as long as the dragged one; across it when it had no length.
        TRealPoint dir = unit(half);
        if (dir == TRealPoint{}) {
            const TRealPoint axis = unit(sub(d.moved, r[(aNo + 2) % 4]));
            dir = {-axis.ry, axis.rx};
        }
        half = mul(dir, d.length / 2.0);
    }
    r[aNo] = d.moved;
    r[j1] = add(d.centre, half);
    r[j2] = sub(d.centre, half);
    return r;
}

} // namespace mirtas
