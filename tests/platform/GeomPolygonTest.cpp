/*
 * Tests the polygon helpers of GeomFunc on TGrabRect point lists. They cover signed area and
 * centroid, including flat and tiny shapes, and the conversion to square centimetres. Also covered
 * are point-in-polygon by non-zero winding with a vertex tolerance, nearness to an open polyline,
 * and simplicity of closed outlines and open polylines. Bounding rectangles are tested too. The
 * concave kU and a pentagram are shared shapes, and a brute-force check over every pair of edges
 * confirms IsSimplePolygon on long outlines.
 */
#include "platform/GeomFunc.h"

#include "platform/GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mirtas;
using mirtas::test::PointNear;

namespace {

// 96 pixels per inch divided by 25.4 mm per inch is about 3.7795 pixels per millimetre.
constexpr double kPixelsPerMM96 = 96.0 / 25.4;

// A U open at the bottom: two arms joined by a top bar, the notch between
// the arms at x 10..20, y 10..30.
const TGrabRect kU{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};

// Starts at 180° (straight up) with radius 50 and steps 144° each time, so joining the points in
// order draws a five-pointed star whose edges cross.
TGrabRect pentagram()
{
    TGrabRect star;
    for (int k = 0; k < 5; ++k)
        star.push_back(PolarPoint({0, 0}, 180 + 144 * k, 50));
    return star;
}

} // namespace

TEST(GeomPolygon, AreaSignAndCentroidOfTheDefaultTriangle)
{
    // A right triangle with legs 48 and 96 has area 2304. The signed area is positive for a
    // clockwise order on screen and negative for the reverse.
    const TGrabRect tri{{12, -48}, {12, 48}, {-36, 48}};
    // Down the right side, then left along the bottom: clockwise on screen.
    EXPECT_DOUBLE_EQ(PolygonSignedArea(tri), 2304.0);
    EXPECT_DOUBLE_EQ(PolygonSignedArea({tri[2], tri[1], tri[0]}), -2304.0);
    EXPECT_DOUBLE_EQ(PolygonArea({tri[2], tri[1], tri[0]}), 2304.0);
    // 2304 px² ÷ 3.7795² ≈ 161.29 mm², which is 1.6129 cm², rounded to two places as 1.61.
    EXPECT_DOUBLE_EQ(AreaToSquareCm(PolygonArea(tri), kPixelsPerMM96), 1.61); // 161.29 mm²
    // The centroid is ((12+12-36)/3, (-48+48+48)/3) = (-4,16), whichever way the triangle winds.
    EXPECT_TRUE(PointNear(PolygonCentroid(tri), {-4, 16}));
    EXPECT_TRUE(PointNear(PolygonCentroid({tri[2], tri[1], tri[0]}), {-4, 16}));
}

TEST(GeomPolygon, AreaAndCentroidCases)
{
    // Far from the origin the result stays exact.
    const double o = 1e7;
    // A square at 1e7 checks that large coordinates do not eat into the precision of area and
    // centroid.
    const TGrabRect far{{o, o}, {o + 10, o}, {o + 10, o + 10}, {o, o + 10}};
    EXPECT_DOUBLE_EQ(PolygonArea(far), 100.0);
    EXPECT_TRUE(PointNear(PolygonCentroid(far), {o + 5, o + 5}));

    // The 30×30 square minus the 10×20 notch leaves 700.
    EXPECT_DOUBLE_EQ(PolygonArea(kU), 30 * 30 - 10 * 20);
    // The top bar (area 300, centre y 5) and the two arms (area 400 together, centre y 20) give a
    // weighted centroid y; x is 15 by symmetry.
    EXPECT_TRUE(PointNear(PolygonCentroid(kU), {15, 300.0 * 5 / 700 + 400.0 * 20 / 700}));

    struct Flat { const char *name; TGrabRect points; TRealPoint centroid; };
    // A degenerate shape falls back to a simple point. A flat shape gives the midpoint of its
    // closing edge, so (4,4)→(0,0) gives (2,2). A sliver of area 0.05 is also treated as flat and
    // gives (5,0.005) instead of its true centroid. Two points give their midpoint, one point
    // gives itself, and an empty list gives the origin.
    const Flat flats[] = {
        {"collinear: midpoint of the closing edge", {{0, 0}, {10, 10}, {4, 4}}, {2, 2}},
        {"area 0.05", {{0, 0}, {10, 0}, {10, 0.01}}, {5, 0.005}},
        {"two points", {{2, 2}, {6, 8}}, {4, 5}},
        {"one point", {{7, -3}}, {7, -3}},
        {"none", {}, {0, 0}},
    };
    for (const Flat &f : flats)
        EXPECT_TRUE(PointNear(PolygonCentroid(f.points), f.centroid)) << f.name;
    EXPECT_DOUBLE_EQ(PolygonArea({{0, 0}, {5, 5}}), 0.0);

    // 142848 px² at 96 DPI is 10000 mm², which is 100 cm². A scale of 0 yields 0 without dividing
    // by zero.
    EXPECT_DOUBLE_EQ(AreaToSquareCm(142848.0, kPixelsPerMM96), 100.0);
    EXPECT_DOUBLE_EQ(AreaToSquareCm(500.0, 0.0), 0.0);
}

TEST(GeomPolygon, PointInPolygon)
{
    // Within 0.5 of a vertex is inside; anywhere else the winding count
    // decides, so of the points on an edge those on a top or left edge are
    // inside and those on a bottom or right edge are not.
    struct Case { const char *name; TRealPoint p; bool inside; };
    // (19.7,10.3) is 0.42 from vertex (20,10), so it is inside by tolerance even though it lies in
    // the notch. (30.6,0) is 0.6 from a corner and falls outside.
    const Case cases[] = {
        {"vertex", {20, 10}, true},
        {"0.42 from a vertex, in the notch", {19.7, 10.3}, true},
        {"0.42 from a corner, outside", {30.3, -0.3}, true},
        {"0.6 from a corner, outside", {30.6, 0}, false},
        {"0.6 from both notch edges", {19.4, 10.6}, false},
        {"on the top edge", {15, 0}, true},
        {"on the left edge", {0, 15}, true},
        {"on a notch edge, left of the right arm", {20, 20}, true},
        {"on the right edge", {30, 15}, false},
        {"on the bottom of an arm", {25, 30}, false},
        {"0.4 outside an edge", {15, -0.4}, false},
        {"left arm", {5, 20}, true},
        {"right arm", {25, 20}, true},
        {"top bar", {15, 5}, true},
        {"notch", {15, 20}, false},
        {"below the notch", {15, 31}, false},
        {"right of the shape", {40, 15}, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PointInPolygon(kU, c.p), c.inside) << c.name;
        // Reversing the vertex order must not change any answer, so the winding direction does not
        // matter.
        const TGrabRect reversed(kU.rbegin(), kU.rend());
        EXPECT_EQ(PointInPolygon(reversed, c.p), c.inside) << c.name << " (reversed)";
    }
    // Non-zero winding: the centre of a pentagram is wound twice, so inside.
    EXPECT_TRUE(PointInPolygon(pentagram(), {0, 0}));
    // Too few points for an inside: only the vertices count.
    EXPECT_TRUE(PointInPolygon({{0, 0}, {10, 0}}, {10.3, 0.3}));
    // With fewer than three points, only the vertex tolerance can make a point inside; (5,0.3) is
    // near no vertex.
    EXPECT_FALSE(PointInPolygon({{0, 0}, {10, 0}}, {5, 0.3}));
    EXPECT_FALSE(PointInPolygon({}, {0, 0}));
}

TEST(GeomPolygon, NearPolyline)
{
    // An open L-shaped polyline. The cases place the default tolerance at 5: a distance of 5 is
    // near and 5.1 is not, measured to the nearest segment or end.
    const TGrabRect line{{0, 0}, {100, 0}, {100, 100}};
    struct Case { TRealPoint p; bool near; };
    const Case cases[] = {
        {{50, 4.9}, true},  {{50, 5}, true},    {{50, 5.1}, false}, {{95.5, 50}, true},
        {{104, 50}, true},  {{106, 50}, false}, {{-4, 0}, true},    {{-6, 0}, false},
        {{50, 50}, false}, // between the segments: the outline is not closed
    };
    for (const Case &c : cases)
        EXPECT_EQ(NearPolyline(line, c.p), c.near) << c.p.rx << "," << c.p.ry;
    // A single point uses plain distance: (3,4) is exactly 5 away and counts as near.
    EXPECT_TRUE(NearPolyline({{0, 0}}, {3, 4}));
    EXPECT_FALSE(NearPolyline({{0, 0}}, {3, 4.1}));
    EXPECT_FALSE(NearPolyline({}, {0, 0}));
    // An explicit tolerance of 1 rejects a point 2 away.
    EXPECT_FALSE(NearPolyline(line, {50, 2}, 1.0));
}

TEST(GeomPolygon, IsSimplePolygon)
{
    struct Case { const char *name; TGrabRect points; bool simple; };
    // Repeated points and a closing point equal to the start do not break simplicity. A vertex
    // touching a non-adjacent edge does. Five copies of one point count as simple.
    const Case cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {"bow tie", {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, false},
        {"triangle", {{0, 0}, {10, 0}, {5, 9}}, true},
        {"concave U", kU, true},
        {"repeated and closing points", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true},
        {"vertex on a far edge", {{0, 0}, {20, 0}, {20, 20}, {10, 0}}, false},
        {"pentagram", pentagram(), false},
        {"all one point", {{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsSimplePolygon(c.points), c.simple) << c.name;

    // Open polylines have no closing edge, so the bow tie is a plain Z. Returning to the start
    // point makes the last edge meet the first, so that is not simple.
    const Case open[] = {
        {"zigzag", {{0, 0}, {10, 10}, {20, 0}, {30, 10}}, true},
        {"bow tie is an open Z", {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, true},
        {"loop crossing itself", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, -5}}, false},
        {"back to the start", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, false},
        {"repeated points", {{0, 0}, {10, 10}, {10, 10}, {20, 0}}, true},
    };
    for (const Case &c : open)
        EXPECT_EQ(IsSimplePolyline(c.points), c.simple) << c.name;
    // Only consecutive duplicates are removed; the (1,1) that comes back after (2,2) stays.
    EXPECT_EQ(WithoutRepeats({{1, 1}, {1, 1}, {2, 2}, {1, 1}, {1, 1}}), (TGrabRect{{1, 1}, {2, 2}, {1, 1}}));
}

TEST(GeomPolygon, LongOutlinesAnswerAsEveryPairWouldSay)
{
    // Two non-adjacent edges that meet, looked for among every pair.
    auto crossingSomewhere = [](const TGrabRect &v) {
        const std::size_t n = v.size();
        auto edge = [&](std::size_t i) { return TRealLine::fromPoints(v[i], v[(i + 1) % n]); };
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 2; j < n; ++j)
                if (!(i == 0 && j == n - 1) && SegmentsCross(edge(i), edge(j)))
                    return true;
        return false;
    };
    // A circle of n points with seven bumps of size wobble; with a wobble small against r the
    // outline never crosses itself.
    auto ring = [](int n, double r, double wobble) {
        TGrabRect pts;
        for (int i = 0; i < n; ++i) {
            const double w = 2 * 3.141592653589793 * i / n;
            const double k = r + wobble * std::sin(7 * w);
            pts.push_back({k * std::cos(w), k * std::sin(w)});
        }
        return pts;
    };
    TGrabRect pulled = ring(400, 300, 20);
    pulled[100] = {-400, 10}; // from the top across the ring and out on the left
    TGrabRect eight;
    for (int i = 0; i < 300; ++i) {
        // A 1:2 Lissajous figure eight crosses itself at the origin. The half-step offset keeps
        // every sample off the crossing point itself.
        const double w = 2 * 3.141592653589793 * (i + 0.5) / 300;
        eight.push_back({200 * std::cos(w), 100 * std::sin(2 * w)});
    }
    // A comb of long teeth, one pixel apart, every point on whole pixels.
    TGrabRect comb{{0, 0}};
    // Each pass adds one tooth: up to y 100, across 1, down to y 1, across 1. Neighbouring
    // vertical edges lie one pixel apart without touching, so exact whole-pixel coordinates must
    // not be mistaken for crossings.
    for (int x = 0; x < 100; x += 2) {
        comb.push_back({double(x), 100});
        comb.push_back({double(x + 1), 100});
        comb.push_back({double(x + 1), 1});
        comb.push_back({double(x + 2), 1});
    }
    comb.push_back({100, 0});
    TGrabRect touching = comb;
    touching[103] = {52, 1.5}; // the foot of the gap after tooth 25 onto the next tooth's side
    struct Case { const char *name; TGrabRect points; bool simple; };
    const Case cases[] = {
        {"wavy ring", ring(400, 300, 20), true},
        {"a point pulled across", pulled, false},
        {"figure eight", eight, false},
        {"comb", comb, true},
        {"comb with touching teeth", touching, false},
        {"huge ring", ring(2000, 1e6, 1e4), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSimplePolygon(c.points), c.simple);
        // Whatever IsSimplePolygon does internally on long outlines, its answer must match the
        // brute-force pair check.
        EXPECT_EQ(IsSimplePolygon(c.points), !crossingSomewhere(c.points));
    }
}

TEST(GeomPolygon, BoundingRects)
{
    const TGrabRect pts{{1.5, -2.5}, {10.4, 3.49}, {4, 0}};
    // Each bound rounds to the nearest pixel, with halves going away from zero: 1.5 becomes 2,
    // -2.5 becomes -3, 10.4 becomes 10 and 3.49 becomes 3.
    const QRect r = BoundingRect(pts);
    EXPECT_EQ(r.left(), 2);
    EXPECT_EQ(r.top(), -3);
    EXPECT_EQ(r.right(), 10);
    EXPECT_EQ(r.bottom(), 3);
    // An empty list gives a null rectangle, and a default TRealRect for the real version.
    EXPECT_TRUE(BoundingRect({}).isNull());
    EXPECT_EQ(RealBoundingRect(pts), (TRealRect{1.5, -2.5, 10.4, 3.49}));
    EXPECT_EQ(RealBoundingRect({}), TRealRect{});
    // Inflating by 1 reaches (0.5,4.49), just inside the new corner; the uninflated box does not
    // contain x 0.5.
    EXPECT_TRUE(RealBoundingRect(pts).inflated(1).contains({0.5, 4.49}));
    EXPECT_FALSE(RealBoundingRect(pts).contains({0.5, 0}));
}
