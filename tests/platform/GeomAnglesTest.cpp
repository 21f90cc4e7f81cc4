/*
 * Tests the angle helpers of GeomFunc in screen coordinates, where y grows downward. Bearing gives
 * radians clockwise from straight up, while PolarPoint places a point at degrees clockwise from
 * straight down. Because of this, a round trip through both ends half a turn away. NormalAngle and
 * AngleBetween fold angles into [0, 2π). RotateAbout is checked on single points, point lists and
 * rounded integer points, and QuarterBezier and EllipseOutline on how they join and sample an
 * ellipse.
 */
#include "platform/GeomFunc.h"

#include "platform/GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <utility>

using namespace mirtas;
using mirtas::test::PointNear;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(GeomAngles, BearingIsClockwiseFromStraightUp)
{
    // Both a zero-length direction and a NaN coordinate give a bearing of 0.
    struct Case { const char *name; TRealPoint b; double bearing; };
    const TRealPoint a{100, 100};
    const Case cases[] = {
        {"above", {100, 40}, 0.0},
        {"right", {130, 100}, kPi / 2},
        {"below", {100, 160}, kPi},
        {"left", {70, 100}, -kPi / 2},
        {"up and right", {110, 90}, kPi / 4},
        {"same point", {100, 100}, 0.0},
        {"not a number", {kNaN, 0}, 0.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Bearing(a, c.b), c.bearing) << c.name;
    // Negative zeros do not turn straight down into -pi.
    EXPECT_DOUBLE_EQ(Bearing({-0.0, 0.0}, {0.0, 5.0}), kPi);
}

TEST(GeomAngles, PolarPointFromStraightDown)
{
    struct Case { double degrees; TRealPoint want; };
    const TRealPoint c{10, 20};
    // h is the offset along each axis for radius 5 at a diagonal: 5/√2 ≈ 3.536.
    const double h = 5.0 / std::numbers::sqrt2;
    // Angles wrap: 360 behaves like 0, 450 like 90 and -90 like 270. NaN degrees behave like 0,
    // which is straight down.
    const Case cases[] = {
        {0, {10, 25}},   // down
        {90, {5, 20}},   // left
        {180, {10, 15}}, // up
        {270, {15, 20}}, // right
        {360, {10, 25}},
        {-90, {15, 20}},
        {450, {5, 20}},
        {45, {10 - h, 20 + h}},
        {135, {10 - h, 20 - h}},
        {225, {10 + h, 20 - h}},
        {315, {10 + h, 20 + h}},
        {kNaN, {10, 25}},
    };
    for (const Case &k : cases)
        EXPECT_TRUE(PointNear(PolarPoint(c, k.degrees, 5), k.want, 1e-12)) << k.degrees;
    // The axes are exact, with no sine residue.
    EXPECT_EQ(PolarPoint(c, 180, 80), (TRealPoint{10, -60}));
    // (10,20) at 270° with radius 80 lands on x 10+80 = 90, and y stays exactly 20.
    EXPECT_EQ(PolarPoint(c, 270, 80), (TRealPoint{90, 20}));
}

TEST(GeomAngles, BearingAndPolarPointMeetHalfATurnApart)
{
    const TRealPoint c{-30, 55};
    // Across three full turns in 15° steps, the bearing of a polar point equals d in radians plus
    // π. remainder compares them modulo 2π, so a result of -π still matches π.
    for (double d = -360; d <= 720; d += 15) {
        const double got = NormalAngle(Bearing(c, PolarPoint(c, d, 40)));
        const double want = NormalAngle(d * kPi / 180 + kPi);
        EXPECT_NEAR(std::remainder(got - want, 2 * kPi), 0.0, 1e-12) << d;
    }
}

TEST(GeomAngles, AngleBetween)
{
    // AngleBetween is the bearing of p minus the bearing of q, folded into [0, 2π). For example, q
    // right (π/2) and p up (0) give -π/2, which becomes 3π/2.
    const TRealPoint c{0, 0};
    const TRealPoint up{0, -10}, right{10, 0}, down{0, 10}, left{-10, 0};
    struct Case { const char *name; TRealPoint p, q; double angle; };
    const Case cases[] = {
        {"q up, p right", right, up, kPi / 2},
        {"q right, p up", up, right, 3 * kPi / 2},
        {"q left, p up", up, left, kPi / 2}, // across the wrap of the bearings
        {"q down, p left", left, down, kPi / 2},
        {"same direction", right, {50, 0}, 0.0},
        {"p at the centre", c, up, 0.0},
    };
    for (const Case &k : cases)
        EXPECT_NEAR(AngleBetween(c, k.p, k.q), k.angle, 1e-12) << k.name;
    // NormalAngle maps -π/2 to 3π/2 and 5π to π, and a non-finite angle to 0.
    EXPECT_DOUBLE_EQ(NormalAngle(-kPi / 2), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(NormalAngle(5 * kPi), kPi);
    EXPECT_DOUBLE_EQ(NormalAngle(std::numeric_limits<double>::infinity()), 0.0);
}

TEST(GeomAngles, RotateAboutTurnsClockwiseOnScreen)
{
    const TRealPoint c{5, 5};
    // A positive angle turns up into right on screen, which is clockwise.
    EXPECT_TRUE(PointNear(RotateAbout(TRealPoint{5, -5}, c, kPi / 2), {15, 5}, 1e-12)); // up -> right
    EXPECT_TRUE(PointNear(RotateAbout(TRealPoint{15, 5}, c, kPi / 2), {5, 15}, 1e-12)); // right -> down
    // For any angle, including negative ones and turns beyond 2π, rotation keeps the distance to
    // the centre and adds exactly w to the bearing.
    for (double w : {0.3, 1.0, -2.0, 4.0}) {
        const TRealPoint p{12, -7};
        const TRealPoint r = RotateAbout(p, c, w);
        EXPECT_NEAR(Distance(r, c), Distance(p, c), 1e-12);
        EXPECT_NEAR(std::remainder(Bearing(c, r) - Bearing(c, p) - w, 2 * kPi), 0.0, 1e-12) << w;
    }

    // The list overload rotates each point: a half turn sends (0,-1) to (0,1) and (1,0) to (-1,0).
    const TGrabRect turned = RotateAbout(TGrabRect{{0, -1}, {1, 0}, {0, 0}}, {0, 0}, kPi);
    ASSERT_EQ(turned.size(), 3u);
    EXPECT_TRUE(PointNear(turned[0], {0, 1}, 1e-12));
    EXPECT_TRUE(PointNear(turned[1], {-1, 0}, 1e-12));

    // The integer overload rounds each rotated point to the nearest whole pixel.
    const std::vector<QPoint> whole = RotateAbout(std::vector<QPoint>{{10, 0}, {-10, 0}}, QPoint(0, 0), kPi / 6);
    EXPECT_EQ(whole, (std::vector<QPoint>{{9, 5}, {-9, -5}})); // (8.66, 5) and its mirror
}

TEST(GeomBezier, QuarterBezierOfTheDefaultEllipse)
{
    // Axis ends (0,-48) (60,0) (0,48) (-60,0): a = 48 along the turned x
    // axis, b = 60, turned by the bearing from the left end to the right end.
    const TRealPoint c{0, 0};
    // Bearing from (-60,0) to (60,0) is π/2. That quarter turn puts the a = 48 axis vertical and
    // the b = 60 axis horizontal.
    const double turn = Bearing({-60, 0}, {60, 0});
    std::set<std::pair<long, long>> ends;
    // Quarter 4 is requested when k is 3; its start must equal the end of quarter 3, so quarter
    // indices wrap around the ellipse.
    for (int k = 0; k < 4; ++k) {
        const TArray4Point q = QuarterBezier(k, c, turn, 48, 60);
        const TArray4Point next = QuarterBezier(k + 1, c, turn, 48, 60);
        EXPECT_TRUE(PointNear(q[3], next[0], 1e-9)) << "quarter " << k << " joins the next";
        EXPECT_TRUE(PointNear(BezierPoint(q, 0), q[0], 1e-12));
        EXPECT_TRUE(PointNear(BezierPoint(q, 1), q[3], 1e-12));
        // Rounded start points go into a set, so each of the four axis ends has to appear exactly
        // once.
        ends.insert({std::lround(q[0].rx), std::lround(q[0].ry)});
    }
    EXPECT_EQ(ends, (std::set<std::pair<long, long>>{{0, -48}, {60, 0}, {0, 48}, {-60, 0}}));

    // Unturned quarter 0 runs from +x to +y; its middle lies on the circle.
    const TArray4Point unit = QuarterBezier(0, {0, 0}, 0, 1, 1);
    EXPECT_EQ(unit[0], (TRealPoint{1, 0}));
    EXPECT_EQ(unit[3], (TRealPoint{0, 1}));
    // 0.5523 is the usual control-point distance for a quarter circle drawn as a cubic Bézier. Its
    // midpoint misses the unit circle by less than 3e-4.
    EXPECT_NEAR(unit[1].ry, 0.5523, 1e-4);
    const TRealPoint mid = BezierPoint(unit, 0.5);
    EXPECT_NEAR(std::hypot(mid.rx, mid.ry), 1.0, 3e-4);
}

TEST(GeomBezier, EllipseOutlineSampling)
{
    // Step counts of -3, 0 and 1 still yield at least five points. Each outline returns to its
    // first point, and neighbouring samples are never nearer than 1.
    for (int steps : {-3, 0, 1, 8, 40}) {
        const TGrabRect o = EllipseOutline({100, 50}, 0.4, 30, 12, steps);
        ASSERT_GE(o.size(), 5u) << steps;
        EXPECT_TRUE(PointNear(o.front(), o.back(), 1e-9)) << steps;
        for (std::size_t i = 1; i < o.size(); ++i)
            EXPECT_GE(Distance(o[i - 1], o[i]), 1.0) << steps << " at " << i;
    }
    // Samples closer than 1 are dropped: a tiny ellipse is one point.
    const TGrabRect tiny = EllipseOutline({0, 0}, 0, 0.2, 0.2, 10);
    EXPECT_EQ(tiny.size(), 1u);
    // With 8 steps per quarter, an ellipse too large to drop samples has 4 × 8 points plus the
    // closing one, 33 in total.
    EXPECT_EQ(EllipseOutline({0, 0}, 0, 30, 12, 8).size(), 4u * 8 + 1);
}
