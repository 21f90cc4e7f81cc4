// Own values of the line figures: lengths, the closed curve's area, the
// arrow's bend, and the shapes that give a wanted value.
#include "figures/ArrowShape.h"
#include "figures/LineSampling.h"
#include "figures/LineValues.h"
#include "platform/GeomFunc.h"

#include "platform/GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mirtas;
using mirtas::test::PointNear;

namespace {

constexpr double kPxPerMM = 96.0 / 25.4; // tests run at 96 dpi
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;

const TGrabRect kOpenCurve = {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}, {50, 10}, {60, 0}, {70, 10}};
const TGrabRect kClosedCurve = {{26, 0}, {62, 0}, {88, 26}, {88, 62}, {62, 88}, {26, 88}, {0, 62}, {0, 26}};

} // namespace

TEST(LineValues, StraightLineLengthInMillimetres)
{
    const TGrabRect line = {{10, 20}, {110, 20}};
    const auto set = StraightWithValue(line, 50, kPxPerMM);
    ASSERT_TRUE(set);
    EXPECT_NEAR(Distance((*set)[0], (*set)[1]), 188.98, 0.005);
    EXPECT_EQ((*set)[0], line[0]); // the first end stays
    EXPECT_NEAR((*set)[1].ry, 20.0, 1e-12);
    EXPECT_EQ(StraightValue(*set, kPxPerMM), 50);
    EXPECT_EQ(StraightValue(line, kPxPerMM), 26); // 100 px = 26.46 mm

    // Below 1 mm is refused, even where it would round up to 1.
    for (double v : {0.0, -3.0, 0.4, 0.6, 0.99, kNaN})
        EXPECT_FALSE(StraightWithValue(line, v, kPxPerMM)) << v;
    const auto shortest = StraightWithValue(line, 1.0, kPxPerMM);
    ASSERT_TRUE(shortest);
    EXPECT_NEAR(Distance((*shortest)[0], (*shortest)[1]), kPxPerMM, 1e-9);
    EXPECT_FALSE(StraightWithValue({{5, 5}, {5, 5}}, 50, kPxPerMM)); // no direction to grow in
    EXPECT_FALSE(StraightWithValue(line, 50, 0.0));
    EXPECT_EQ(StraightValue(line, 0.0), 0);
}

TEST(LineValues, LengthsReadBackAsSet)
{
    const TRealPoint centre{35, 5};
    for (double v : {80.0, 3.0, 250.0}) {
        const auto curve = OpenCurveWithValue(kOpenCurve, centre, v, kPxPerMM);
        ASSERT_TRUE(curve);
        EXPECT_EQ(OpenCurveValue(*curve, kPxPerMM), int(v)) << v;

        const auto polyline = PolylineWithValue(kOpenCurve, centre, v, kPxPerMM);
        ASSERT_TRUE(polyline);
        EXPECT_EQ(PolylineValue(*polyline, kPxPerMM), int(v)) << v;
    }
    // The polyline's length is the plain sum.
    EXPECT_EQ(PolylineValue({{0, 0}, {30, 40}, {60, 0}}, kPxPerMM), 26); // 100 px
    // The curve through points on a line is the line itself.
    EXPECT_NEAR(OpenCurveLength({{0, 0}, {30, 0}, {100, 0}}), 100.0, 1e-9);
    // Through 33 points of a half circle of radius 100 it is sampled in 35
    // steps that follow the circle: 35 chords of π/35, 314.05 px.
    TGrabRect half;
    for (int i = 0; i <= 32; ++i)
        half.push_back({100 * std::cos(kPi * i / 32), 100 * std::sin(kPi * i / 32)});
    EXPECT_NEAR(OpenCurveLength(half), 70 * 100 * std::sin(kPi / 70), 0.01);
    EXPECT_EQ(OpenCurveValue(half, kPxPerMM), 83);
}

TEST(LineValues, ScalingIsRefusedWithoutLengthOrAPositiveValue)
{
    const TGrabRect flat(4, TRealPoint{3, 3});
    for (double v : {0.0, -1.0, kNaN}) {
        EXPECT_FALSE(PolylineWithValue(kOpenCurve, {0, 0}, v, kPxPerMM)) << v;
        EXPECT_FALSE(OpenCurveWithValue(kOpenCurve, {0, 0}, v, kPxPerMM)) << v;
        EXPECT_FALSE(ClosedCurveWithValue(kClosedCurve, {0, 0}, v, kPxPerMM)) << v;
    }
    EXPECT_FALSE(PolylineWithValue(flat, {3, 3}, 10, kPxPerMM));
    EXPECT_FALSE(OpenCurveWithValue(flat, {3, 3}, 10, kPxPerMM));
    EXPECT_FALSE(ClosedCurveWithValue(flat, {3, 3}, 10, kPxPerMM));
    EXPECT_FALSE(ClosedCurveWithValue({{0, 0}, {50, 0}}, {0, 0}, 10, kPxPerMM)); // a loop with no area
    EXPECT_EQ(ClosedCurveValue(flat, kPxPerMM), 0.0);
    EXPECT_EQ(OpenCurveValue(flat, kPxPerMM), 0);
}

TEST(LineValues, ClosedCurveAreaReadsBackAsSet)
{
    // Through 64 points of a circle of radius 100 the loop is sampled in 70
    // steps on the circle: the 70-gon's area, 31373.8 px² = 2196 mm².
    TGrabRect circle;
    for (int i = 0; i < 64; ++i)
        circle.push_back({100 * std::cos(2 * kPi * i / 64), 100 * std::sin(2 * kPi * i / 64)});
    EXPECT_NEAR(PolygonArea(ClosedCurveAreaPoints(circle)), 35 * 100 * 100 * std::sin(2 * kPi / 70), 0.5);
    EXPECT_EQ(ClosedCurveValue(circle, kPxPerMM), 21.96);

    const TRealPoint centre = PolygonCentroid(kClosedCurve);
    for (double v : {25.0, 0.5, 12.34, 400.0}) {
        const auto curve = ClosedCurveWithValue(kClosedCurve, centre, v, kPxPerMM);
        ASSERT_TRUE(curve);
        EXPECT_NEAR(ClosedCurveValue(*curve, kPxPerMM), v, 0.011) << v;
        EXPECT_TRUE(PointNear(PolygonCentroid(*curve), centre, 1e-9));
    }
}

TEST(LineValues, ArrowBend)
{
    // Tip arm to the left, tail arm straight up: a right angle.
    const TGrabRect arrow = {{0, 100}, {32, 100}, {100, 100}, {100, 0}};
    EXPECT_EQ(ArrowValue(arrow), 90);
    // The mirror image bends the other way round.
    EXPECT_EQ(ArrowValue({{200, 100}, {168, 100}, {100, 100}, {100, 0}}), 270);

    const auto turned = ArrowWithValue(arrow, 45);
    ASSERT_TRUE(turned);
    EXPECT_EQ(ArrowValue(*turned), 45);
    EXPECT_EQ((*turned)[apTail], arrow[apTail]);
    EXPECT_EQ((*turned)[apCorner], arrow[apCorner]);
    // The tip arm turned about the corner; the head point went with it.
    EXPECT_NEAR(Distance((*turned)[apTip], arrow[apCorner]), 100.0, 1e-9);
    EXPECT_NEAR(Distance((*turned)[apTip], (*turned)[apHead]), 32.0, 1e-9);
    EXPECT_NEAR(std::abs(SignedDistance(TRealLine::fromPoints((*turned)[apTip], arrow[apCorner]), (*turned)[apHead])),
                0.0, 1e-9);

    for (double v : {0.0, 359.0, 405.0, -90.0}) {
        const auto a = ArrowWithValue(arrow, v);
        ASSERT_TRUE(a);
        EXPECT_EQ(ArrowValue(*a), (int(v) % 360 + 360) % 360) << v;
    }
    EXPECT_FALSE(ArrowWithValue(arrow, kNaN));
    EXPECT_FALSE(ArrowWithValue({{100, 100}, {100, 100}, {100, 100}, {100, 0}}, 45)); // no tip arm
}
