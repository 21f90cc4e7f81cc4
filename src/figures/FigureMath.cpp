/*
 * Implements the vector helpers declared in the header: normalising, projecting, reflecting
 * through the foot of a perpendicular, scaling a point list about a centre and placing a point by
 * bearing. It also checks point lists for finite and in-range coordinates, and holds two handle
 * rules for frame editing. Every function is stateless and stands alone; reflectAcross and
 * scaleAbout are built from the inline add, sub, mul and dot.
 */
#include "figures/FigureMath.h"

#include <cmath>

namespace mirtas::fig {

namespace {

// Page coordinates beyond this are not a figure any more (about 16 km).
constexpr double kMaxCoordinate = double(1 << 26);

// Subtracting the two bool comparisons gives -1, 0 or +1; NaN gives 0 because both comparisons are
// false.
int sign(double v) { return (v > 0.0) - (v < 0.0); }

} // namespace

TRealPoint unit(const TRealPoint &v)
{
    const double len = std::hypot(v.rx, v.ry);
    // The negated comparison also rejects a NaN length, and an infinite length from huge
    // coordinates gives (0, 0) instead of dividing by it.
    if (!(len > 0.0) || !std::isfinite(len))
        return {};
    return {v.rx / len, v.ry / len};
}

TRealPoint along(const TRealPoint &v, const TRealPoint &d)
{
    const double len2 = dot(d, d);
    if (!(len2 > 0.0) || !std::isfinite(len2))
        return {};
    // d is scaled by (v·d)/|d|²; for v = (3, 4) and d = (2, 0), dot is 6 and len2 is 4, which
    // gives (3, 0).
    return mul(d, dot(v, d) / len2);
}

TRealPoint reflectAcross(const TRealLine &l, const TRealPoint &p)
{
    const TRealPoint foot = FootOfPerpendicular(l, p);
    // The mirror lies as far beyond the foot as p lies before it, so it is 2·foot − p; p = (1, 3)
    // across the x axis has foot (1, 0) and gives (1, −3).
    return sub(mul(foot, 2.0), p);
}

TGrabRect scaleAbout(const TGrabRect &points, const TRealPoint &centre, double f)
{
    TGrabRect out;
    out.reserve(points.size());
    for (const TRealPoint &p : points)
        out.push_back(add(centre, mul(sub(p, centre), f)));
    return out;
}

TRealPoint atBearing(const TRealPoint &centre, double bearing, double r)
{
    // Bearing 0 gives (cx, cy − r), and π/2 gives (cx + r, cy).
    return {centre.rx + r * std::sin(bearing), centre.ry - r * std::cos(bearing)};
}

bool allFinite(const TGrabRect &points)
{
    for (const TRealPoint &p : points) {
        if (!std::isfinite(p.rx) || !std::isfinite(p.ry))
            return false;
    }
    return true;
}

bool sane(const TGrabRect &points, std::size_t n)
{
    if (points.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        // The negated test rejects NaN as well as coordinates beyond kMaxCoordinate; points past
        // the first n are not looked at.
        if (!(std::abs(points[i].rx) <= kMaxCoordinate) || !(std::abs(points[i].ry) <= kMaxCoordinate))
            return false;
    }
    return true;
}

TRealPoint widenNudge(const TRealPoint &offset, const TRealPoint &corner, const TRealPoint &centre)
{
    // Exact float comparisons: only a purely horizontal offset of exactly 1 or 10 counts.
    const bool onX = offset.ry == 0.0 && (std::abs(offset.rx) == 1.0 || std::abs(offset.rx) == 10.0);
    const bool onY = offset.rx == 0.0 && (std::abs(offset.ry) == 1.0 || std::abs(offset.ry) == 10.0);
    if (onX) {
        // +1: away from the centre, -1: towards it.
        const int sense = sign(offset.rx) * sign(corner.rx - centre.rx);
        // Offset (1, 0), corner (10, 20), centre (0, 0): sense 1, result (1, 1), diagonally away.
        // Offset (−1, 0) gives sense −1 and (−1, −1), towards the centre. A corner level with the
        // centre on x gives sense 0, so nothing is added on the other axis.
        return {offset.rx, std::abs(offset.rx) * sense * sign(corner.ry - centre.ry)};
    }
    if (onY) {
        const int sense = sign(offset.ry) * sign(corner.ry - centre.ry);
        return {std::abs(offset.ry) * sense * sign(corner.rx - centre.rx), offset.ry};
    }
    return offset;
}

int frameAnchor(int aGrab)
{
    switch (aGrab) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 0;
    case 3: return 1;
    case 4: return 5;
    case 5: return 4;
    case 6: return 7;
    case 7: return 6;
    default: return -1;
    }
}

} // namespace mirtas::fig
