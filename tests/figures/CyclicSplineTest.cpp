#include "figures/CurveSampling.h"
#include "figures/CyclicSpline.h"
#include "platform/GeomFunc.h"

#include "platform/GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace mirtas;
using mirtas::test::AllFinite;
using mirtas::test::PointNear;

namespace {

constexpr double kPi = std::numbers::pi;

// A 100 x 50 rectangle through its corners and side midpoints: 300 round.
const TGrabRect kRect{{0, 0}, {50, 0}, {100, 0}, {100, 25}, {100, 50}, {50, 50}, {0, 50}, {0, 25}};

TGrabRect circle(int n, double r)
{
    TGrabRect pts;
    for (int i = 0; i < n; ++i)
        pts.push_back({r * std::cos(2 * kPi * i / n), r * std::sin(2 * kPi * i / n)});
    return pts;
}

} // namespace

TEST(CyclicSpline, StepsFromTheClosedControlPolygon)
{
    EXPECT_DOUBLE_EQ(TCyclicSpline(kRect, kDrawSpacing).RoughLength(), 300.0);
    EXPECT_EQ(TCyclicSpline(kRect, kDrawSpacing).NumDivide(), 33);
    EXPECT_EQ(TCyclicSpline(kRect, kShapeCheckSpacing).NumDivide(), 23);
    EXPECT_EQ(TCyclicSpline(kRect, kDrawSpacing).Samples().size(), 34u);
    EXPECT_EQ(TCyclicSpline({}, kDrawSpacing).NumDivide(), 50);
    EXPECT_EQ(TCyclicSpline({{1, 1}}, kDrawSpacing).NumDivide(), 50);
}

TEST(CyclicSpline, RunsOnceRoundThroughEveryPoint)
{
    const TCyclicSpline s(kRect, kDrawSpacing);
    double run = 0.0;
    for (std::size_t i = 0; i < kRect.size(); ++i) {
        EXPECT_TRUE(PointNear(s.SplinePositon(run / 300.0), kRect[i], 1e-9)) << i;
        run += Distance(kRect[i], kRect[(i + 1) % kRect.size()]);
    }
    EXPECT_TRUE(PointNear(s.SplinePositon(1), kRect[0], 1e-9));
    // Wrapping round.
    EXPECT_TRUE(PointNear(s.SplinePositon(1.25), s.SplinePositon(0.25), 1e-9));
    EXPECT_TRUE(PointNear(s.SplinePositon(-0.25), s.SplinePositon(0.75), 1e-9));
    EXPECT_EQ(s.SplinePositon(std::nan("")), s.SplinePositon(0));

    // The join at point 0 is smooth: the course into it and out of it agree.
    const double e = 1e-4;
    const TRealPoint p0 = s.SplinePositon(0);
    const double out = Bearing(p0, s.SplinePositon(e));
    const double in = Bearing(s.SplinePositon(1 - e), p0);
    EXPECT_NEAR(std::remainder(out - in, 2 * kPi), 0.0, 2 * kPi / 180);
}

TEST(CyclicSpline, TheLoopIsPaddedWithThreePointsInFrontAndFourBehind)
{
    // The natural spline over the last three points, the loop closed by
    // point 0 and the four points after it (n + 8 points), parameters by
    // chord length from point 0; the values come from an independent
    // solution of that spline. The padding shows most near the end of the
    // loop, where a shorter tail would move the course by 0.06 pixel.
    const TGrabRect loop{{0, 0}, {120, 10}, {150, 90}, {60, 130}, {-20, 70}};
    const TCyclicSpline s(loop, kDrawSpacing);
    EXPECT_TRUE(PointNear(s.SplinePositon(0.05), {20.336651, -12.346729}, 1e-6));
    EXPECT_TRUE(PointNear(s.SplinePositon(0.5), {130.442261, 113.585307}, 1e-6));
    EXPECT_TRUE(PointNear(s.SplinePositon(0.9), {-21.180204, 43.988067}, 1e-6));
    EXPECT_TRUE(PointNear(s.SplinePositon(0.97), {-9.273122, 11.151485}, 1e-6));
}

TEST(CyclicSpline, ACircleOfPointsGivesACircle)
{
    const TCyclicSpline s(circle(12, 100), kDrawSpacing);
    const TGrabRect samples = s.Samples();
    for (const TRealPoint &q : samples)
        EXPECT_NEAR(std::hypot(q.rx, q.ry), 100.0, 0.5);
    EXPECT_TRUE(IsSimplePolygon(samples));
}

TEST(CyclicSpline, AFigureEightIsNotSimple)
{
    TGrabRect eight;
    for (int k = 0; k < 12; ++k) {
        const double s = 2 * kPi * (k + 0.5) / 12;
        eight.push_back({200 + 100 * std::cos(s), 200 + 50 * std::sin(2 * s)});
    }
    EXPECT_FALSE(IsSimplePolygon(TCyclicSpline(eight, kShapeCheckSpacing).Samples()));
    EXPECT_TRUE(IsSimplePolygon(TCyclicSpline(kRect, kShapeCheckSpacing).Samples()));
}

TEST(CyclicSpline, FewAndRepeatedPoints)
{
    // Two points: there and back along the segment.
    const TCyclicSpline two({{0, 0}, {100, 40}}, kDrawSpacing);
    EXPECT_DOUBLE_EQ(two.RoughLength(), 2 * std::hypot(100, 40));
    EXPECT_TRUE(PointNear(two.SplinePositon(0.25), {50, 20}));
    EXPECT_TRUE(PointNear(two.SplinePositon(0.5), {100, 40}));
    EXPECT_TRUE(PointNear(two.SplinePositon(0.75), {50, 20}));
    EXPECT_TRUE(PointNear(two.SplinePositon(1), {0, 0}));

    const TGrabRect three{{0, 0}, {60, 0}, {30, 50}};
    const TCyclicSpline tri(three, kDrawSpacing);
    EXPECT_TRUE(AllFinite(tri.Samples()));
    EXPECT_TRUE(PointNear(tri.SplinePositon(60 / tri.RoughLength()), three[1], 1e-9));

    const TGrabRect repeated[] = {
        {{0, 0}, {60, 0}, {60, 0}, {60, 60}, {0, 60}},
        {{0, 0}, {60, 0}, {60, 60}, {0, 60}, {0, 0}}, // closed by repeating point 0
        {{0, 0}, {60, 0}, {60, 0}, {60, 0}, {0, 60}},
    };
    for (const TGrabRect &pts : repeated) {
        const TCyclicSpline s(pts, kDrawSpacing);
        EXPECT_TRUE(AllFinite(s.Samples()));
        EXPECT_TRUE(PointNear(s.SplinePositon(60 / s.RoughLength()), {60, 0}, 1e-9));
    }

    const TCyclicSpline same({{5, 6}, {5, 6}, {5, 6}}, kDrawSpacing);
    EXPECT_EQ(same.NumDivide(), kMinDivide);
    for (const TRealPoint &q : same.Samples())
        EXPECT_EQ(q, (TRealPoint{5, 6}));
    EXPECT_EQ(TCyclicSpline({}, kDrawSpacing).SplinePositon(0.3), (TRealPoint{0, 0}));
    EXPECT_EQ(TCyclicSpline({{8, 9}}, kDrawSpacing).SplinePositon(0.3), (TRealPoint{8, 9}));
}
