/*
 * Implements the geometry declared in GeomFunc.h with double arithmetic built around one 2-D cross
 * product, which drives the side tests, signed areas, intersections and distances. Most results
 * that would come out NaN or infinite are replaced by fixed fallbacks (1, 0, the input point,
 * kParallelCross) rather than passed on. IsSimplePolygon picks between an all-pairs edge test and
 * a grid-bucketed one by outline length. EllipseOutline samples four cubic Bézier quarters built
 * by QuarterBezier through BezierPoint.
 */
#include "platform/GeomFunc.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <vector>

namespace mirtas {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Lines whose directions differ by less than this (as a sine) are parallel.
constexpr double kParallelSine = 1e-12;
// One ellipse quarter is never sampled finer than this.
constexpr int kMaxQuarterSteps = 1 << 16;

// Positive when b turns clockwise on screen from a (y downwards): a = (1, 0) right, b = (0, 1)
// down gives 1.
double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// NaN fails both comparisons and so counts as 0.
int sign(double v) { return (v > 0.0) - (v < 0.0); }

// Which side of the line a-b the point p lies on: -1, 0 or 1.
int side(const TRealPoint &a, const TRealPoint &b, const TRealPoint &p)
{
    return sign(cross(b.rx - a.rx, b.ry - a.ry, p.rx - a.rx, p.ry - a.ry));
}

TRealLine edge(const TGrabRect &points, std::size_t i)
{
    // The modulo makes the last edge run back to vertex 0, closing the outline.
    return TRealLine::fromPoints(points[i], points[(i + 1) % points.size()]);
}

} // namespace

// --- points and lengths -----------------------------------------------------

QPoint RealToPoint(const TRealPoint &p) { return {RoundReal(p.rx), RoundReal(p.ry)}; }

TRealPoint PointToReal(const QPoint &p) { return {double(p.x()), double(p.y())}; }

TRealPoint MidPoint(const TRealPoint &a, const TRealPoint &b)
{
    return {(a.rx + b.rx) / 2.0, (a.ry + b.ry) / 2.0};
}

double Distance(const TRealPoint &a, const TRealPoint &b) { return std::hypot(b.rx - a.rx, b.ry - a.ry); }

double LineLength(const TRealLine &l) { return std::hypot(l.rxb - l.rxa, l.ryb - l.rya); }

double PolylineLength(const TGrabRect &points)
{
    double sum = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
        sum += Distance(points[i - 1], points[i]);
    return sum;
}

double DistanceToSegment(const TRealLine &segment, const TRealPoint &p)
{
    const TRealPoint a = segment.rPointA();
    const TRealPoint b = segment.rPointB();
    const double dx = b.rx - a.rx;
    const double dy = b.ry - a.ry;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0.0)
        return Distance(a, p);
    // t is the projection of p onto the segment, clamped to its ends. For a = (0, 0), b = (10, 0),
    // p = (15, 3): t = 1.5 is clamped to 1, so the distance is from (10, 0), about 5.83.
    const double t = std::clamp(((p.rx - a.rx) * dx + (p.ry - a.ry) * dy) / len2, 0.0, 1.0);
    return Distance({a.rx + t * dx, a.ry + t * dy}, p);
}

// --- lines ----------------------------------------------------------------

double SignedDistance(const TRealLine &l, const TRealPoint &p)
{
    const double len = LineLength(l);
    // For l from (0, 0) to (10, 0) and p = (0, 5), below on screen, c = -50 and the result is -5;
    // ParallelLine(l, -5) then moves l down by 5, through p.
    const double c = cross(l.rxb - p.rx, l.ryb - p.ry, l.rxa - p.rx, l.rya - p.ry);
    const double d = c / len;
    // A line without length gives 0 / 0, a NaN, which this turns into 1.
    return std::isfinite(d) ? d : 1.0;
}

TRealLine ParallelLine(const TRealLine &l, double d)
{
    const double len = LineLength(l);
    // The negated comparison also turns away a NaN length.
    if (!(len > 0.0) || !std::isfinite(len))
        return l;
    // The unit normal (dy, -dx) / len is the side SignedDistance counts positive.
    const double nx = (l.ryb - l.rya) / len * d;
    const double ny = -(l.rxb - l.rxa) / len * d;
    return {l.rxa + nx, l.rya + ny, l.rxb + nx, l.ryb + ny};
}

TRealPoint LineCross(const TRealLine &l1, const TRealLine &l2)
{
    const double d1x = l1.rxb - l1.rxa, d1y = l1.ryb - l1.rya;
    const double d2x = l2.rxb - l2.rxa, d2y = l2.ryb - l2.rya;
    const double det = cross(d1x, d1y, d2x, d2y);
    const TRealPoint none{kParallelCross, kParallelCross};
    // The bound is relative, |det| against the product of both lengths, so it tests the sine of
    // the angle between the lines whatever their scale. A line without length makes both sides 0,
    // and 0 > 0 fails.
    if (!(std::abs(det) > kParallelSine * std::hypot(d1x, d1y) * std::hypot(d2x, d2y)))
        return none;
    // Crossing both sides of l1.a + t d1 = l2.a + s d2 with d2 removes s. For l1 (0, 0)-(10, 0)
    // and l2 (5, -5)-(5, 5): det = 100, t = 50 / 100 = 0.5, giving (5, 0).
    const double t = cross(l2.rxa - l1.rxa, l2.rya - l1.rya, d2x, d2y) / det;
    const TRealPoint p{l1.rxa + t * d1x, l1.rya + t * d1y};
    return std::isfinite(p.rx) && std::isfinite(p.ry) ? p : none;
}

bool IsParallelCross(const TRealPoint &p) { return p.rx == kParallelCross && p.ry == kParallelCross; }

bool SegmentsCross(const TRealLine &s1, const TRealLine &s2)
{
    const bool boxes = std::max(std::min(s1.rxa, s1.rxb), std::min(s2.rxa, s2.rxb))
                           <= std::min(std::max(s1.rxa, s1.rxb), std::max(s2.rxa, s2.rxb))
                       && std::max(std::min(s1.rya, s1.ryb), std::min(s2.rya, s2.ryb))
                              <= std::min(std::max(s1.rya, s1.ryb), std::max(s2.rya, s2.ryb));
    // The box test is needed because collinear segments give side 0 for every end; without it, two
    // disjoint pieces of one line would count as meeting.
    if (!boxes)
        return false;
    const TRealPoint a1 = s1.rPointA(), b1 = s1.rPointB();
    const TRealPoint a2 = s2.rPointA(), b2 = s2.rPointB();
    // Each segment's ends must lie on opposite sides of the other's line or on it; a product of 0
    // lets touching count.
    return side(a1, b1, a2) * side(a1, b1, b2) <= 0 && side(a2, b2, a1) * side(a2, b2, b1) <= 0;
}

TRealPoint FootOfPerpendicular(const TRealLine &l, const TRealPoint &p)
{
    const double dx = l.rxb - l.rxa;
    const double dy = l.ryb - l.rya;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0.0) || !std::isfinite(len2))
        return p;
    // t is not clamped, so the foot may lie beyond either end.
    const double t = ((p.rx - l.rxa) * dx + (p.ry - l.rya) * dy) / len2;
    return {l.rxa + t * dx, l.rya + t * dy};
}

// --- angles ---------------------------------------------------------------

double Bearing(const TRealPoint &a, const TRealPoint &b)
{
    // Adding 0.0 turns a negative zero into zero, so that straight down is +pi.
    const double dx = (b.rx - a.rx) + 0.0;
    // The same on dy keeps A == B at atan2(0, 0) = 0, where a negative zero would give pi.
    const double dy = (a.ry - b.ry) + 0.0;
    // The arguments are swapped (dx first, upward dy second) so that 0 is straight up and angles
    // grow clockwise: B to the right gives atan2(1, 0) = pi/2.
    const double r = std::atan2(dx, dy);
    return std::isfinite(r) ? r : 0.0;
}

double NormalAngle(double radians)
{
    if (!std::isfinite(radians))
        return 0.0;
    // fmod keeps the sign of its argument, so negatives need 2 pi added.
    double r = std::fmod(radians, kTwoPi);
    if (r < 0.0)
        r += kTwoPi;
    // A tiny negative such as -1e-20 plus 2 pi rounds to exactly 2 pi, which this maps to 0 to
    // keep the range half-open.
    return r < kTwoPi ? r : 0.0;
}

double AngleBetween(const TRealPoint &centre, const TRealPoint &p, const TRealPoint &q)
{
    // Example: centre (0, 0), p = (1, 0) (bearing pi/2), q = (0, -1) (bearing 0) gives pi/2, a
    // quarter turn clockwise from q to p.
    double d = NormalAngle(Bearing(centre, p)) - NormalAngle(Bearing(centre, q));
    if (d < 0.0)
        d += kTwoPi;
    return d < kTwoPi ? d : 0.0;
}

TRealPoint PolarPoint(const TRealPoint &centre, double degrees, double r)
{
    double a = std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0.0;
    if (a < 0.0)
        a += 360.0;
    // The same guard as in NormalAngle, for a tiny negative rounded up to 360.
    if (a >= 360.0)
        a = 0.0;
    const int quadrant = std::clamp(int(a / 90.0), 0, 3);
    // The angle within the quadrant, so that the axes come out exact.
    const double w = (a - 90.0 * quadrant) * std::numbers::pi / 180.0;
    const double s = r * std::sin(w);
    const double c = r * std::cos(w);
    switch (quadrant) {
    case 0: return {centre.rx - s, centre.ry + c}; // down towards left
    case 1: return {centre.rx - c, centre.ry - s}; // left towards up
    case 2: return {centre.rx + s, centre.ry - c}; // up towards right
    default: return {centre.rx + c, centre.ry + s}; // right towards down
    }
}

TRealPoint RotateAbout(const TRealPoint &p, const TRealPoint &centre, double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double dx = p.rx - centre.rx;
    const double dy = p.ry - centre.ry;
    // The plain rotation matrix; with y growing downwards a positive angle turns clockwise on
    // screen.
    return {centre.rx + dx * c - dy * s, centre.ry + dx * s + dy * c};
}

TGrabRect RotateAbout(const TGrabRect &points, const TRealPoint &centre, double radians)
{
    TGrabRect out;
    out.reserve(points.size());
    for (const TRealPoint &p : points)
        out.push_back(RotateAbout(p, centre, radians));
    return out;
}

std::vector<QPoint> RotateAbout(const std::vector<QPoint> &points, const QPoint &centre, double radians)
{
    std::vector<QPoint> out;
    out.reserve(points.size());
    for (const QPoint &p : points)
        out.push_back(RealToPoint(RotateAbout(PointToReal(p), PointToReal(centre), radians)));
    return out;
}

// --- ellipse quarters -----------------------------------------------------

TArray4Point QuarterBezier(int k, const TRealPoint &centre, double angle, double a, double b)
{
    // About 0.5523; these inner control points put the cubic's midpoint exactly on the unit
    // quarter circle.
    constexpr double kappa = (std::numbers::sqrt2 - 1.0) * 4.0 / 3.0;
    TArray4Point unit{TRealPoint{1.0, 0.0}, {1.0, kappa}, {kappa, 1.0}, {0.0, 1.0}};
    // Normalised so that a negative k works too: k = -1 gives 3 turns.
    const int turns = ((k % 4) + 4) % 4;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (TRealPoint &p : unit) {
        // Swapping coordinates keeps the unit control points exact, where cos and sin of multiples
        // of pi/2 would not.
        for (int i = 0; i < turns; ++i) // exact quarter turns: (x, y) -> (-y, x)
            p = {-p.ry, p.rx};
        // Stretch by the half axes first, then turn by angle and move to the centre, so the axes
        // turn with the ellipse.
        const double x = p.rx * a;
        const double y = p.ry * b;
        p = {centre.rx + x * c - y * s, centre.ry + x * s + y * c};
    }
    return unit;
}

TRealPoint BezierPoint(const TArray4Point &c, double t)
{
    const double u = 1.0 - t;
    // The cubic Bernstein weights; they sum to 1 for any t.
    const double w0 = u * u * u, w1 = 3.0 * t * u * u, w2 = 3.0 * t * t * u, w3 = t * t * t;
    return {w0 * c[0].rx + w1 * c[1].rx + w2 * c[2].rx + w3 * c[3].rx,
            w0 * c[0].ry + w1 * c[1].ry + w2 * c[2].ry + w3 * c[3].ry};
}

TGrabRect EllipseOutline(const TRealPoint &centre, double angle, double a, double b, int steps)
{
    // Zero or negative steps become 1, and the upper cap bounds the reserve below.
    steps = std::clamp(steps, 1, kMaxQuarterSteps);
    TGrabRect out;
    out.reserve(std::size_t(steps) * 4 + 1);
    for (int k = 0; k < 4; ++k) {
        const TArray4Point c = QuarterBezier(k, centre, angle, a, b);
        for (int i = 0; i <= steps; ++i) {
            const TRealPoint p = BezierPoint(c, double(i) / steps);
            // Each quarter starts where the last ended, so its first sample is always dropped
            // here. The end of quarter 3 repeats the very first point and is kept as the closing
            // point unless it lies within 1 of the sample before it.
            if (out.empty() || !(Distance(out.back(), p) < 1.0))
                out.push_back(p);
        }
    }
    return out;
}

// --- polygons ---------------------------------------------------------------

double PolygonSignedArea(const TGrabRect &points)
{
    if (points.size() < 3)
        return 0.0;
    // Measured from the first point, which keeps far-off outlines precise.
    const TRealPoint o = points.front();
    double sum = 0.0;
    // A fan of triangles from the first point (the shoelace sum). Square (0, 0), (10, 0), (10,
    // 10), (0, 10), clockwise on screen: 100 + 100, halved, gives 100.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        sum += cross(points[i].rx - o.rx, points[i].ry - o.ry, points[i + 1].rx - o.rx, points[i + 1].ry - o.ry);
    return sum / 2.0;
}

double PolygonArea(const TGrabRect &points) { return std::abs(PolygonSignedArea(points)); }

TRealPoint PolygonCentroid(const TGrabRect &points)
{
    if (points.empty())
        return {};
    const double area = PolygonSignedArea(points);
    // The negated comparison also sends a NaN area to the fallback.
    if (!(std::abs(area) >= kFlatArea))
        return MidPoint(points.back(), points.front());
    const TRealPoint o = points.front();
    double cx = 0.0, cy = 0.0;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const double x0 = points[i].rx - o.rx, y0 = points[i].ry - o.ry;
        const double x1 = points[i + 1].rx - o.rx, y1 = points[i + 1].ry - o.ry;
        const double c = cross(x0, y0, x1, y1);
        cx += (x0 + x1) * c;
        cy += (y0 + y1) * c;
    }
    // Each fan triangle's centroid weighted by its doubled area, divided by 6 times the area, then
    // shifted back from o. For the square above: cx = 3000 / 600 = 5, cy = 5.
    return {o.rx + cx / (6.0 * area), o.ry + cy / (6.0 * area)};
}

bool PointInPolygon(const TGrabRect &points, const TRealPoint &p)
{
    // The vertex test runs first, so it also covers outlines of one or two points.
    for (const TRealPoint &vertex : points) {
        if (Distance(vertex, p) <= kPolygonVertexTolerance)
            return true;
    }
    if (points.size() < 3)
        return false;
    int winding = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TRealPoint &a = points[i];
        const TRealPoint &b = points[(i + 1) % points.size()];
        // Counts edges that cross the horizontal through p: upward crossings with p on one side
        // add 1, downward ones with p on the other side subtract 1. The half-open test on y counts
        // a vertex shared by two edges once.
        if (a.ry <= p.ry) {
            if (b.ry > p.ry && side(a, b, p) > 0)
                ++winding;
        } else if (b.ry <= p.ry && side(a, b, p) < 0) {
            --winding;
        }
    }
    return winding != 0;
}

bool NearPolyline(const TGrabRect &points, const TRealPoint &p, double halfWidth)
{
    // An empty list skips the loop below and answers false.
    if (points.size() == 1)
        return Distance(points.front(), p) <= halfWidth;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (DistanceToSegment(TRealLine::fromPoints(points[i - 1], points[i]), p) <= halfWidth)
            return true;
    }
    return false;
}

TGrabRect WithoutRepeats(const TGrabRect &points)
{
    TGrabRect v;
    v.reserve(points.size());
    for (const TRealPoint &p : points) {
        // Only neighbours are compared, so equal points that are not next to each other both stay.
        if (v.empty() || !(v.back() == p))
            v.push_back(p);
    }
    return v;
}

namespace {

// Edges a < b of a closed outline of n edges that are not neighbours (the
// closing edge n - 1 meets edge 0 at vertex 0).
bool apart(std::size_t a, std::size_t b, std::size_t n) { return b > a + 1 && !(a == 0 && b == n - 1); }

// Quadratic. j starts at i + 2 to skip neighbours, and apart also drops the pair (0, n - 1), which
// meets at vertex 0.
bool anyCrossingAllPairs(const TGrabRect &v)
{
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j)
            if (apart(i, j, n) && SegmentsCross(edge(v, i), edge(v, j)))
                return true;
    return false;
}

// The same answer in about linear time for long outlines (sampled curves):
// each edge is filed under the cells of a grid that its box covers, and only
// edges that share a cell are compared. Two edges that meet share the cell of
// the point where they meet, since that point lies in both boxes. The cells
// are at least as large as the longest edge, so a box covers at most 2 × 2
// cells, and there are about as many cells as edges.
bool anyCrossingByGrid(const TGrabRect &v)
{
    const std::size_t n = v.size();
    const TRealRect box = RealBoundingRect(v);
    double longest = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        longest = std::max(longest, LineLength(edge(v, i)));
    const double perSide = std::ceil(std::sqrt(double(n)));
    // Example: 100 edges in a 1000 × 500 box, longest 20: perSide = 10 and cell = max(20, 100, 50)
    // = 100, so the grid is 11 × 6 cells.
    const double cell = std::max({longest, box.width() / perSide, box.height() / perSide});
    if (!(cell > 0.0) || !std::isfinite(cell))
        return anyCrossingAllPairs(v);
    const auto column = [&](double x) { return std::size_t((x - box.rLeft) / cell); };
    const auto row = [&](double y) { return std::size_t((y - box.rTop) / cell); };
    // rRight maps to the last column, so every coordinate inside the box indexes in range.
    const std::size_t columns = column(box.rRight) + 1;
    const std::size_t rows = row(box.rBottom) + 1;

    // Counting sort of the (cell, edge) memberships: counts, starts, fill.
    std::vector<std::uint32_t> start(columns * rows + 1, 0);
    // Calls aVisit with the row-major index of each cell the edge's box covers.
    const auto forCells = [&](std::size_t i, auto &&aVisit) {
        const TRealLine e = edge(v, i);
        const std::size_t c0 = column(std::min(e.rxa, e.rxb)), c1 = column(std::max(e.rxa, e.rxb));
        const std::size_t r0 = row(std::min(e.rya, e.ryb)), r1 = row(std::max(e.rya, e.ryb));
        for (std::size_t r = r0; r <= r1; ++r)
            for (std::size_t c = c0; c <= c1; ++c)
                aVisit(r * columns + c);
    };
    // First pass: count each cell's memberships one slot to the right.
    for (std::size_t i = 0; i < n; ++i)
        forCells(i, [&](std::size_t at) { ++start[at + 1]; });
    // The running sum makes start[at] the first slot of cell at in filed, and start.back() the
    // total.
    for (std::size_t at = 1; at < start.size(); ++at)
        start[at] += start[at - 1];
    std::vector<std::uint32_t> filed(start.back());
    // Write cursors, one per cell, copied from the starts.
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
        forCells(i, [&](std::size_t at) { filed[next[at]++] = std::uint32_t(i); });

    for (std::size_t at = 0; at + 1 < start.size(); ++at) {
        for (std::uint32_t p = start[at]; p < start[at + 1]; ++p) {
            for (std::uint32_t q = p + 1; q < start[at + 1]; ++q) {
                // Ordered because apart expects a < b. A pair sharing two cells is tested twice,
                // with the same answer.
                const std::size_t a = std::min(filed[p], filed[q]), b = std::max(filed[p], filed[q]);
                if (apart(a, b, n) && SegmentsCross(edge(v, a), edge(v, b)))
                    return true;
            }
        }
    }
    return false;
}

// Below this many edges the plain all-pairs test is as quick.
constexpr std::size_t kGridFromEdges = 64;

} // namespace

bool IsSimplePolygon(const TGrabRect &points)
{
    TGrabRect v = WithoutRepeats(points);
    while (v.size() > 1 && v.back() == v.front())
        v.pop_back();
    // With three or fewer edges every pair is adjacent, so nothing can cross.
    if (v.size() < 4)
        return true;
    const bool finitePoints =
        std::all_of(v.begin(), v.end(), [](const TRealPoint &p) { return std::isfinite(p.rx) && std::isfinite(p.ry); });
    // Non-finite coordinates would break the grid's cell indexing, so they use the all-pairs test.
    if (v.size() < kGridFromEdges || !finitePoints)
        return !anyCrossingAllPairs(v);
    return !anyCrossingByGrid(v);
}

bool IsSimplePolyline(const TGrabRect &points)
{
    const TGrabRect v = WithoutRepeats(points);
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        const TRealLine a = TRealLine::fromPoints(v[i], v[i + 1]);
        // No wrap-around here: the first and last segments are compared like any other pair that
        // is not adjacent.
        for (std::size_t j = i + 2; j + 1 < v.size(); ++j) {
            if (SegmentsCross(a, TRealLine::fromPoints(v[j], v[j + 1])))
                return false;
        }
    }
    return true;
}

QRect BoundingRect(const TGrabRect &points)
{
    if (points.empty())
        return {};
    QPoint lo = RealToPoint(points.front());
    QPoint hi = lo;
    for (const TRealPoint &rp : points) {
        const QPoint p = RealToPoint(rp);
        lo = {std::min(lo.x(), p.x()), std::min(lo.y(), p.y())};
        hi = {std::max(hi.x(), p.x()), std::max(hi.y(), p.y())};
    }
    // QRect(lo, hi) is inclusive: right() is hi.x() and width() is hi.x() - lo.x() + 1.
    return QRect(lo, hi);
}

TRealRect RealBoundingRect(const TGrabRect &points)
{
    if (points.empty())
        return {};
    // Starting from the first point, not from zero, keeps far-off outlines from stretching the box
    // to the origin.
    TRealRect r{points.front().rx, points.front().ry, points.front().rx, points.front().ry};
    for (const TRealPoint &p : points) {
        r.rLeft = std::min(r.rLeft, p.rx);
        r.rTop = std::min(r.rTop, p.ry);
        r.rRight = std::max(r.rRight, p.rx);
        r.rBottom = std::max(r.rBottom, p.ry);
    }
    return r;
}

double AreaToSquareCm(double areaPx, double pixelsPerMM)
{
    // Also catches zero, negative and NaN scales.
    if (!(pixelsPerMM > 0.0))
        return 0.0;
    // Example: 12345 px² at 4 px/mm is 771.5625 mm², rounded to 772, giving 7.72 cm².
    return double(RoundEven64(areaPx / (pixelsPerMM * pixelsPerMM))) / 100.0;
}

} // namespace mirtas
