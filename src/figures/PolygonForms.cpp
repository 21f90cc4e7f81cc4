/*
 * Shape rules for free and regular polygons: their default outlines, which new or dragged vertices
 * are accepted, and how dragging one vertex rebuilds a whole pentagon, hexagon or n-gon. Rebuilds
 * go through RegularVertices, which turns a first vertex about a centre in steps of 360/n degrees
 * in the outline's current winding; rebuiltFrom shifts the indices so the dragged vertex keeps its
 * own. Each CheckForm validates with validGrab and refuses regular shapes with sides shorter than
 * kRegularSideMin; each FormatGrab returns the input unchanged when validGrab fails.
 */
#include "figures/PolygonForms.h"

#include "figures/FigureMath.h"
#include "platform/GeomFunc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirtas {

using namespace fig;

namespace {

constexpr double kPi = std::numbers::pi;
// A new free vertex this close to the line through vertices 0 and 1 is refused.
constexpr double kFreeLineMin = 5.0;
// Sides of the regular polygons are never shorter than this.
constexpr double kRegularSideMin = 7.0;
// Default distances of the free polygon's vertices from the centre.
constexpr double kFreeOuter = 70.0;
// Radii alternate 70 and 35, giving a star-like outline.
constexpr double kFreeInner = kFreeOuter - 35.0;
constexpr double kPentagonRadius = 50.0;
constexpr double kNGonRadius = 50.0;

// Zero signed area counts as clockwise.
bool clockwise(const TGrabRect &r) { return PolygonSignedArea(r) >= 0.0; }

bool validGrab(int aNo, const TGrabRect &aRect, std::size_t aCount)
{
    // aCount is the fewest points required; the whole outline must also pass sane.
    return aNo >= 0 && std::size_t(aNo) < aRect.size() && aRect.size() >= aCount && sane(aRect, aRect.size());
}

bool finite(const TRealPoint &p) { return std::isfinite(p.rx) && std::isfinite(p.ry); }

// The polygon rebuilt regular with vertex aFrom at aFirst round aCentre,
// keeping the order the vertices ran in.
TGrabRect rebuiltFrom(const TGrabRect &r, int aFrom, const TRealPoint &aCentre, const TRealPoint &aFirst)
{
    const int n = int(r.size());
    const TGrabRect v = RegularVertices(n, aCentre, aFirst, clockwise(r));
    TGrabRect out(r.size());
    // Vertex aFrom gets v[0], e.g. n 5 and aFrom 3: out[3] = v[0], out[4] = v[1], out[0] = v[2].
    for (int i = 0; i < n; ++i)
        out[std::size_t((aFrom + i) % n)] = v[std::size_t(i)];
    return out;
}

// The pentagon: where the dragged vertex goes on its axis, and the new
// height above the midpoint of the opposite side (negative: crossed over).
struct TPentaDrag {
    TRealPoint apex, base;
    double height = 0.0;
};

TPentaDrag pentaDrag(int k, const TGrabRect &r, const TRealPoint &aOffset)
{
    TPentaDrag d;
    // The midpoint of the side opposite vertex k, e.g. vertices 2 and 3 for k 0.
    d.base = MidPoint(r[std::size_t((k + 2) % 5)], r[std::size_t((k + 3) % 5)]);
    // The dragged position is projected onto the axis from the vertex through that midpoint, so
    // only movement along the axis counts.
    d.apex = FootOfPerpendicular(line(r[std::size_t(k)], d.base), add(r[std::size_t(k)], aOffset));
    const double len = Distance(d.apex, d.base);
    // Positive while the new apex is on the same side of the base as the old vertex.
    d.height = dot(sub(d.apex, d.base), sub(r[std::size_t(k)], d.base)) >= 0.0 ? len : -len;
    return d;
}

// The circumradius of a regular pentagon of this vertex-to-opposite-side height.
double pentaRadius(double height) { return height / (1.0 + std::cos(kPi / 5.0)); }

} // namespace

// --- free polygon -----------------------------------------------------------

TGrabRect FreePolygonDefault()
{
    TGrabRect r;
    for (int i = 0; i < 8; ++i) {
        // Angles from 180° in 45° steps; even i at the outer radius, odd at the inner, each
        // rounded to whole pixels.
        const TRealPoint p = PolarPoint({0, 0}, 180.0 + 45.0 * i, i % 2 == 0 ? kFreeOuter : kFreeInner);
        r.push_back(PointToReal(RealToPoint(p)));
    }
    return r;
}

bool FreePolygonAccepts(const TGrabRect &aPlaced, const TRealPoint &aPos)
{
    if (!finite(aPos))
        return false;
    if (aPlaced.empty())
        return true;
    // The second vertex may not land on the first one's pixel.
    if (RealToPoint(aPos) == RealToPoint(aPlaced[0]))
        return false;
    // From two vertices on, a point within 5 of the whole line through vertices 0 and 1, not just
    // the segment, is refused.
    if (aPlaced.size() >= 2 && std::abs(SignedDistance(line(aPlaced[0], aPlaced[1]), aPos)) < kFreeLineMin)
        return false;
    return true;
}

int FreePolygonAnchor(int aGrab, int aCount)
{
    if (aGrab < 0 || aGrab >= aCount)
        return -1;
    // Each vertex is anchored by the one before, vertex 0 by the last; e.g. with 8 vertices grab 0
    // gives 7, grab 3 gives 2.
    return aGrab == 0 ? aCount - 1 : aGrab - 1;
}

bool FreePolygonCheckForm(int aNo, const TGrabRect &aRect, const TRealPoint &aOffset)
{
    if (!validGrab(aNo, aRect, 3) || !finite(aOffset))
        return false;
    const std::size_t n = aRect.size();
    const QPoint p = RealToPoint(add(aRect[std::size_t(aNo)], aOffset));
    // The dragged vertex may not round to either neighbour's pixel.
    return p != RealToPoint(aRect[(std::size_t(aNo) + 1) % n]) && p != RealToPoint(aRect[(std::size_t(aNo) + n - 1) % n]);
}

// --- regular polygons -------------------------------------------------------

int ClampCorners(int aCount) { return std::clamp(aCount, kMinCorners, kMaxCorners); }

TGrabRect RegularVertices(int aCount, const TRealPoint &aCentre, const TRealPoint &aFirst, bool aClockwise)
{
    aCount = std::max(aCount, 0);
    // The winding sets the sign of the step; max(aCount, 1) avoids dividing by zero, and a count
    // of 0 gives no vertices.
    const double step = (aClockwise ? 2.0 : -2.0) * kPi / std::max(aCount, 1);
    TGrabRect r;
    r.reserve(std::size_t(aCount));
    for (int i = 0; i < aCount; ++i)
        r.push_back(i == 0 ? aFirst : RotateAbout(aFirst, aCentre, step * i));
    return r;
}

TGrabRect PentagonDefault()
{
    TGrabRect r;
    // Five vertices 72° apart, starting at 180°.
    for (double deg : {180.0, 252.0, 324.0, 36.0, 108.0})
        r.push_back(PolarPoint({0, 0}, deg, kPentagonRadius));
    return r;
}

TGrabRect HexagonDefault() { return {{-23, -42}, {23, -42}, {49, 0}, {23, 42}, {-23, 42}, {-47, 0}}; }

TGrabRect NGonDefault(int aCount)
{
    aCount = ClampCorners(aCount);
    TGrabRect r;
    for (int i = 0; i < aCount; ++i) {
        // Keeps the angle within 360, e.g. n 4, i 3: 450 becomes 90.
        double deg = 180.0 + 360.0 * i / aCount;
        if (deg > 360.0)
            deg -= 360.0;
        r.push_back(PolarPoint({0, 0}, deg, kNGonRadius));
    }
    return r;
}

bool PentagonCheckForm(int aNo, const TGrabRect &aRect, const TRealPoint &aOffset)
{
    if (!validGrab(aNo, aRect, 5) || aNo >= 5 || !finite(aOffset))
        return false;
    const TPentaDrag d = pentaDrag(aNo, aRect, aOffset);
    // The side of a regular pentagon is 2R sin 36°; height 90 gives about 58.5, and a crossed-over
    // (negative) height gives a negative side and is refused.
    return 2.0 * pentaRadius(d.height) * std::sin(kPi / 5.0) >= kRegularSideMin;
}

TGrabRect PentagonFormatGrab(int aNo, const TRealPoint &aOffset, const TGrabRect &aRect)
{
    if (!validGrab(aNo, aRect, 5) || aNo >= 5)
        return aRect;
    const TPentaDrag d = pentaDrag(aNo, aRect, aOffset);
    const TRealPoint up = unit(sub(d.apex, d.base));
    // The centre sits on the axis at the apothem, R cos 36°, above the base towards the new apex.
    const TRealPoint centre = add(d.base, mul(up, pentaRadius(Distance(d.apex, d.base)) * std::cos(kPi / 5.0)));
    // Only the first five points are rebuilt; any after them are kept as they were.
    TGrabRect five(aRect.begin(), aRect.begin() + 5);
    five = rebuiltFrom(five, aNo, centre, d.apex);
    TGrabRect r = aRect;
    std::copy(five.begin(), five.end(), r.begin());
    return r;
}

bool HexagonCheckForm(int aNo, const TGrabRect &aRect, const TRealPoint &aOffset)
{
    if (!validGrab(aNo, aRect, 6) || aNo >= 6 || !finite(aOffset))
        return false;
    // The opposite vertex stays and the drag is projected onto the long diagonal through it.
    const TRealPoint stay = aRect[std::size_t((aNo + 3) % 6)];
    const TRealPoint p = FootOfPerpendicular(line(aRect[std::size_t(aNo)], stay), add(aRect[std::size_t(aNo)], aOffset));
    // Not across the opposite vertex, and sides (half the diagonal) long enough.
    return dot(sub(p, stay), sub(aRect[std::size_t(aNo)], stay)) > 0.0 && Distance(p, stay) / 2.0 >= kRegularSideMin;
}

TGrabRect HexagonFormatGrab(int aNo, const TRealPoint &aOffset, const TGrabRect &aRect)
{
    if (!validGrab(aNo, aRect, 6) || aNo >= 6)
        return aRect;
    const TRealPoint stay = aRect[std::size_t((aNo + 3) % 6)];
    const TRealPoint p = FootOfPerpendicular(line(aRect[std::size_t(aNo)], stay), add(aRect[std::size_t(aNo)], aOffset));
    TGrabRect six(aRect.begin(), aRect.begin() + 6);
    // The centre is the diagonal's midpoint; a regular hexagon's side equals that radius.
    six = rebuiltFrom(six, aNo, MidPoint(p, stay), p);
    TGrabRect r = aRect;
    std::copy(six.begin(), six.end(), r.begin());
    return r;
}

TRealPoint NGonCentre(const TGrabRect &aRect)
{
    const int n = int(aRect.size());
    // With fewer than 3 points the first point, or the origin when empty, stands for the centre.
    if (n < 3)
        return aRect.empty() ? TRealPoint{} : aRect.front();
    // For even n, vertices 0 and n/2 are opposite, so their midpoint is the centre.
    if (n % 2 == 0)
        return MidPoint(aRect[0], aRect[std::size_t(n / 2)]);
    auto oppositeMid = [&](int i) {
        // For odd n, the line from vertex i to the midpoint of the opposite side, e.g. n 5, i 0
        // uses vertices 2 and 3.
        return MidPoint(aRect[std::size_t((i + (n - 1) / 2) % n)], aRect[std::size_t((i + (n + 1) / 2) % n)]);
    };
    const TRealPoint c = LineCross(line(aRect[0], oppositeMid(0)), line(aRect[1], oppositeMid(1)));
    // Two such lines meet at the centre; when they are parallel the centroid is taken.
    return IsParallelCross(c) ? PolygonCentroid(aRect) : c;
}

TGrabRect NGonFormatGrab(int aNo, const TRealPoint &aOffset, const TGrabRect &aRect)
{
    if (!validGrab(aNo, aRect, kMinCorners))
        return aRect;
    const TRealPoint c = NGonCentre(aRect);
    // Every vertex takes the distance from the centre to the dragged position; vertex 0 keeps its
    // direction, so the drag scales the polygon about its centre.
    const double radius = Distance(c, add(aRect[std::size_t(aNo)], aOffset));
    const TRealPoint first = add(c, mul(unit(sub(aRect[0], c)), radius));
    return RegularVertices(int(aRect.size()), c, first, clockwise(aRect));
}

bool NGonCheckForm(int aNo, const TGrabRect &aRect, const TRealPoint &aOffset)
{
    if (!validGrab(aNo, aRect, kMinCorners) || !finite(aOffset))
        return false;
    const std::size_t n = aRect.size();
    const std::size_t k = std::size_t(aNo);
    // The handles as dragged ...
    TGrabRect moved = aRect;
    moved[k] = add(moved[k], aOffset);
    // First the dragged outline: its next side must be long enough and it must not cross itself.
    if (!(Distance(moved[k], moved[(k + 1) % n]) >= kRegularSideMin) || !IsSimplePolygon(moved))
        return false;
    // ... and the polygon they make.
    const TGrabRect rebuilt = NGonFormatGrab(aNo, aOffset, aRect);
    return Distance(rebuilt[0], rebuilt[1]) >= kRegularSideMin;
}

TGrabRect NGonWithCorners(const TGrabRect &aRect, int aCount)
{
    aCount = ClampCorners(aCount);
    // Too few points give the default n-gon; otherwise the new count is laid out round the current
    // centre, starting at vertex 0 and keeping the winding.
    if (aRect.size() < std::size_t(kMinCorners))
        return NGonDefault(aCount);
    return RegularVertices(aCount, NGonCentre(aRect), aRect[0], clockwise(aRect));
}

} // namespace mirtas
