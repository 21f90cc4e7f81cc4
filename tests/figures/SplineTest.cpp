#include "figures/CurveSampling.h"
#include "platform/GeomFunc.h"
#include "figures/Spline.h"

#include "platform/GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace mirtas;
using mirtas::test::AllFinite;
using mirtas::test::PointNear;

namespace {

constexpr double kPi = std::numbers::pi;

// The curve parameter of each point: running chord length over the total.
std::vector<double> chordParameters(const TGrabRect &pts)
{
    std::vector<double> p{0.0};
    for (std::size_t i = 1; i < pts.size(); ++i)
        p.push_back(p.back() + Distance(pts[i - 1], pts[i]));
    for (double &v : p)
        v /= p.back();
    return p;
}

TGrabRect arc(int n, double r, double from, double to)
{
    TGrabRect pts;
    for (int i = 0; i < n; ++i) {
        const double w = from + (to - from) * i / (n - 1);
        pts.push_back({r * std::cos(w), r * std::sin(w)});
    }
    return pts;
}

} // namespace

TEST(CurveSampling, DivideCount)
{
    struct Case { double length; int spacing; int n; };
    const Case cases[] = {
        {300, 9, 33},  {300, 41, 23}, {0, 9, 23},       {1000, 9, 111},
        {49, 2, 24},   {51, 2, 26},   // halves to even
        {30, 0, 30},   {30, -5, 30},  // spacing below 1 counts as 1
        {std::numeric_limits<double>::quiet_NaN(), 9, kMinDivide},
        {std::numeric_limits<double>::infinity(), 9, kMaxDivide},
        {1e12, 1, kMaxDivide},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DivideCount(c.length, c.spacing), c.n) << c.length << " / " << c.spacing;
}

TEST(Spline, TwoPointsMakeTheSegment)
{
    const TSpline s({{0, 0}, {100, 0}}, kDrawSpacing);
    EXPECT_EQ(s.NumDivide(), 23); // 100 / 9 is below the minimum
    EXPECT_TRUE(PointNear(s.SplinePositon(0.25), {25, 0}));
    EXPECT_TRUE(PointNear(s.SplinePositon(1), {100, 0}));
    const TGrabRect samples = s.Samples();
    ASSERT_EQ(samples.size(), 24u);
    for (std::size_t k = 0; k < samples.size(); ++k)
        EXPECT_TRUE(PointNear(samples[k], {100.0 * k / 23, 0}, 1e-9)) << k;
    EXPECT_EQ(TSpline({{0, 0}, {1000, 0}}, kDrawSpacing).NumDivide(), 111);
}

TEST(Spline, ThreePointsFollowTheNaturalCubic)
{
    // Equal chords give the parameters 0, 1/2, 1; x is linear in t and
    // y(t) = 3t - 4t^3 on the first half (zero curvature at the ends, a level
    // top in the middle).
    const TSpline s({{-1, 0}, {0, 1}, {1, 0}}, kDrawSpacing);
    for (double t : {0.0, 0.1, 0.25, 0.4, 0.5}) {
        EXPECT_TRUE(PointNear(s.SplinePositon(t), {2 * t - 1, 3 * t - 4 * t * t * t}, 1e-12)) << t;
        EXPECT_TRUE(PointNear(s.SplinePositon(1 - t), {1 - 2 * t, 3 * t - 4 * t * t * t}, 1e-12)) << t;
    }
}

TEST(Spline, ManyPointsPassThroughEveryPointAndStayOnTheShape)
{
    const TGrabRect pts = arc(20, 100, 0, kPi);
    const TSpline s(pts, kDrawSpacing);
    const std::vector<double> p = chordParameters(pts);
    for (std::size_t i = 0; i < pts.size(); ++i)
        EXPECT_TRUE(PointNear(s.SplinePositon(p[i]), pts[i], 1e-9)) << i;
    EXPECT_EQ(s.NumDivide(), RoundEven(PolylineLength(pts) / 9)); // 313.7 / 9
    const TGrabRect samples = s.Samples();
    for (const TRealPoint &q : samples)
        EXPECT_NEAR(std::hypot(q.rx, q.ry), 100.0, 0.5);
    // A straight run of points stays exactly straight.
    const TSpline straight({{0, 0}, {10, 5}, {30, 15}, {34, 17}}, kDrawSpacing);
    for (const TRealPoint &q : straight.Samples())
        EXPECT_NEAR(q.ry, q.rx / 2, 1e-9);
}

TEST(Spline, RepeatedPointsMakeACornerWithoutNaN)
{
    const TGrabRect cases[] = {
        {{0, 0}, {50, 0}, {50, 0}, {50, 50}},
        {{0, 0}, {50, 0}, {50, 0}, {50, 0}, {50, 50}},
        {{0, 0}, {0, 0}, {40, 30}},
        {{0, 0}, {40, 30}, {40, 30}},
    };
    for (const TGrabRect &pts : cases) {
        const TSpline s(pts, kDrawSpacing);
        const TGrabRect samples = s.Samples();
        EXPECT_TRUE(AllFinite(samples));
        EXPECT_EQ(samples.front(), pts.front());
        EXPECT_TRUE(PointNear(samples.back(), pts.back(), 1e-9));
    }
    // The two sides of the repeated point are independent pieces: the curve
    // runs straight into the corner and straight out of it.
    const TSpline corner(cases[0], kDrawSpacing);
    EXPECT_TRUE(PointNear(corner.SplinePositon(0.5), {50, 0}, 1e-9));
    EXPECT_NEAR(corner.SplinePositon(0.3).ry, 0.0, 1e-9);
    EXPECT_NEAR(corner.SplinePositon(0.7).rx, 50.0, 1e-9);
}

TEST(Spline, DegenerateInputs)
{
    const TSpline same({{7, 7}, {7, 7}, {7, 7}}, kDrawSpacing);
    EXPECT_EQ(same.NumDivide(), kMinDivide);
    EXPECT_DOUBLE_EQ(same.ChordLength(), 0.0);
    for (const TRealPoint &q : same.Samples())
        EXPECT_EQ(q, (TRealPoint{7, 7}));
    EXPECT_EQ(same.LeftPositon(10, 0.5), (TRealPoint{7, 7}));
    EXPECT_FALSE(same.BandSelfCrosses(10));

    EXPECT_EQ(TSpline({}, kDrawSpacing).SplinePositon(0.5), (TRealPoint{0, 0}));
    EXPECT_EQ(TSpline({{3, 4}}, kDrawSpacing).SplinePositon(0.5), (TRealPoint{3, 4}));
    EXPECT_EQ(TSpline({{0, 0}, {10, 0}}, 0).NumDivide(), kMinDivide);

    const TSpline s({{0, 0}, {10, 0}, {20, 10}}, kDrawSpacing);
    EXPECT_EQ(s.SplinePositon(std::nan("")), (TRealPoint{0, 0}));
    EXPECT_TRUE(PointNear(s.SplinePositon(-1), {0, 0}));
    EXPECT_TRUE(PointNear(s.SplinePositon(2), {20, 10}, 1e-9));
}

TEST(Spline, BandEdgesAndSlices)
{
    const TSpline right({{0, 0}, {100, 0}}, kDrawSpacing);
    EXPECT_TRUE(PointNear(right.LeftPositon(10, 0.5), {50, -5})); // left of a rightward course is up
    EXPECT_TRUE(PointNear(right.RightPositon(10, 0.5), {50, 5}));
    EXPECT_TRUE(PointNear(right.LeftPositon(10, 1), {100, -5})); // from the previous sample
    const TSpline left({{100, 0}, {0, 0}}, kDrawSpacing);
    EXPECT_TRUE(PointNear(left.LeftPositon(10, 0.5), {50, 5}));

    const double step = 100.0 / right.NumDivide();
    const TReal4Point slice = right.RoadSlice(10, 0);
    EXPECT_TRUE(PointNear(slice.rPointA(), {0, -5}));
    EXPECT_TRUE(PointNear(slice.rPointB(), {step, -5}));
    EXPECT_TRUE(PointNear(slice.rPointC(), {step, 5}));
    EXPECT_TRUE(PointNear(slice.rPointD(), {0, 5}));
    const TReal4Point last = right.RoadSlice(10, 1);
    EXPECT_TRUE(PointNear(last.rPointA(), last.rPointB()));

    // A half circle of radius 50: a band narrower than the diameter keeps
    // its edges clear; a band wider than it folds the inner edge over.
    const TSpline bend(arc(9, 50, 0, kPi), kDrawSpacing);
    EXPECT_FALSE(right.BandSelfCrosses(40));
    EXPECT_FALSE(bend.BandSelfCrosses(40));
    EXPECT_TRUE(bend.BandSelfCrosses(150));
}
