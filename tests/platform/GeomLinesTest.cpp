/*
 * Tests the line helpers of GeomFunc on TRealLine, a pair of endpoints (rxa,rya) to (rxb,ryb).
 * Covered are lengths and distances to a segment, and a signed distance whose sign follows the
 * line's direction. ParallelLine shifts a line by such a distance, and LineCross returns the
 * kParallelCross sentinel when lines never meet. SegmentsCross and FootOfPerpendicular are tested
 * as well. Zero-length and NaN inputs each get a fixed result that the cases pin down.
 */
#include "platform/GeomFunc.h"

#include "platform/GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mirtas;
using mirtas::test::PointNear;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds a line from its start point and then its end point.
TRealLine L(double xa, double ya, double xb, double yb) { return {xa, ya, xb, yb}; }

} // namespace

TEST(GeomLengths, DistancesAndRounding)
{
    EXPECT_DOUBLE_EQ(Distance({0, 0}, {3, 4}), 5.0);
    EXPECT_DOUBLE_EQ(LineLength(L(1, 1, 4, 5)), 5.0);
    EXPECT_EQ(MidPoint({-2, 4}, {6, 10}), (TRealPoint{2, 7}));
    EXPECT_DOUBLE_EQ(PolylineLength({{0, 0}, {3, 4}, {3, 10}}), 11.0);
    // A polyline of a single point has no segments, so its length is 0.
    EXPECT_DOUBLE_EQ(PolylineLength({{7, 7}}), 0.0);

    struct Case { TRealLine seg; TRealPoint p; double d; };
    // The distance is clamped to the segment: beyond either end it is the distance to that end,
    // and a zero-length segment acts as a point.
    const Case cases[] = {
        {L(0, 0, 10, 0), {5, 3}, 3.0},   // beside the segment
        {L(0, 0, 10, 0), {13, 4}, 5.0},  // past the end: distance to the end
        {L(0, 0, 10, 0), {-3, -4}, 5.0}, // before the start
        {L(1, 1, 1, 1), {4, 5}, 5.0},    // no length: distance to the point
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(DistanceToSegment(c.seg, c.p), c.d) << c.p.rx << "," << c.p.ry;

    // Halves round away from zero (2.5 becomes 3, -2.5 becomes -3), and a NaN coordinate becomes
    // 0.
    EXPECT_EQ(RealToPoint({2.5, -2.5}), QPoint(3, -3));
    EXPECT_EQ(RealToPoint({kNaN, 1.49}), QPoint(0, 1));
}

TEST(GeomLines, SignedDistanceSides)
{
    struct Case { TRealLine l; TRealPoint p; double d; };
    // The sign is positive on the upper side of a rightward line on screen and flips when the line
    // is reversed. The distance is measured to the infinite line, so (42,0) gives 0.
    const Case cases[] = {
        {L(0, 0, 10, 0), {5, -3}, 3.0},  // above a rightward line: positive
        {L(0, 0, 10, 0), {5, 3}, -3.0},
        {L(10, 0, 0, 0), {5, -3}, -3.0}, // the line reversed: the other sign
        {L(0, 0, 10, 0), {42, 0}, 0.0},  // on the infinite line
        {L(0, 0, 3, 4), {4, -3}, 5.0},
        // No length, or not a number: the failure value 1.
        {L(2, 2, 2, 2), {9, 9}, 1.0},
        {L(0, 0, kNaN, 0), {1, 1}, 1.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(SignedDistance(c.l, c.p), c.d) << c.p.rx << "," << c.p.ry;
}

TEST(GeomLines, ParallelLinePassesThroughThePointAtItsSignedDistance)
{
    // Shifting a rightward line by +3 moves it to y -3, the positive side.
    EXPECT_EQ(ParallelLine(L(0, 0, 10, 0), 3), L(0, -3, 10, -3));
    const TRealLine lines[] = {L(0, 0, 10, 0), L(10, 0, 0, 0), L(-5, 7, 30, -41), L(3, 3, 3, 90)};
    const TRealPoint points[] = {{4, -9}, {-20, 33}, {100, 2}};
    for (const TRealLine &l : lines) {
        for (const TRealPoint &p : points) {
            // Moving the line by the point's own signed distance must put the point on the new
            // line, with the length and direction left unchanged.
            const TRealLine m = ParallelLine(l, SignedDistance(l, p));
            EXPECT_NEAR(SignedDistance(m, p), 0.0, 1e-9);
            EXPECT_NEAR(LineLength(m), LineLength(l), 1e-9);
            EXPECT_NEAR(m.rxb - m.rxa, l.rxb - l.rxa, 1e-9);
            EXPECT_NEAR(m.ryb - m.rya, l.ryb - l.rya, 1e-9);
        }
    }
    // A line without length has no direction to move across: unchanged.
    EXPECT_EQ(ParallelLine(L(4, 4, 4, 4), 10), L(4, 4, 4, 4));
}

TEST(GeomLines, LineCrossAndTheParallelSentinel)
{
    struct Case { const char *name; TRealLine a, b; TRealPoint want; };
    // The sentinel sets both coordinates to kParallelCross.
    const TRealPoint none{kParallelCross, kParallelCross};
    // Only exactly parallel lines give the sentinel. The nearly parallel line drops 0.001 over
    // 1000, so it reaches y 0 at x 1e6. Collinear lines and lines running in opposite directions
    // count as parallel, as does a line with no length.
    const Case cases[] = {
        {"diagonals", L(0, 0, 10, 10), L(0, 10, 10, 0), {5, 5}},
        {"beyond both segments", L(0, 0, 1, 0), L(5, -3, 5, 7), {5, 0}},
        {"nearly parallel still crosses", L(0, 0, 1000, 0), L(0, 1, 1000, 0.999), {1e6, 0}},
        {"parallel", L(0, 0, 10, 0), L(0, 5, 10, 5), none},
        {"collinear", L(0, 0, 10, 10), L(20, 20, 30, 30), none},
        {"opposite directions", L(0, 0, 10, 3), L(10, 8, 0, 5), none},
        {"no length", L(3, 3, 3, 3), L(0, 0, 10, 10), none},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(PointNear(LineCross(c.a, c.b), c.want, 1e-6)) << c.name;
        // Swapping the arguments must give the same point.
        EXPECT_TRUE(PointNear(LineCross(c.b, c.a), c.want, 1e-6)) << c.name;
    }
    EXPECT_TRUE(IsParallelCross(LineCross(L(0, 0, 10, 0), L(0, 5, 10, 5))));
    // Both coordinates have to equal the sentinel; one alone is not enough.
    EXPECT_FALSE(IsParallelCross({kParallelCross, 0}));
}

TEST(GeomLines, SegmentsCross)
{
    struct Case { const char *name; TRealLine a, b; bool cross; };
    // Touching counts as crossing, including at a shared end. Collinear segments cross only if
    // they overlap. A zero-length segment crosses only when it lies on the other segment.
    const Case cases[] = {
        {"X", L(0, 0, 10, 10), L(0, 10, 10, 0), true},
        {"T touching", L(0, 0, 10, 0), L(5, 0, 5, 5), true},
        {"shared end", L(0, 0, 10, 0), L(10, 0, 10, 10), true},
        {"near miss", L(0, 0, 10, 0), L(5, 0.01, 5, 5), false},
        {"lines cross beyond a segment", L(0, 0, 4, 4), L(0, 10, 10, 0), false},
        {"parallel, boxes overlap", L(0, 0, 10, 10), L(1, 0, 10, 9), false},
        {"collinear overlapping", L(0, 0, 10, 0), L(5, 0, 15, 0), true},
        {"collinear apart", L(0, 0, 4, 0), L(5, 0, 15, 0), false},
        {"collinear diagonal apart", L(0, 0, 4, 4), L(5, 5, 9, 9), false},
        {"point on the segment", L(5, 5, 5, 5), L(0, 0, 10, 10), true},
        {"point beside the segment", L(5, 6, 5, 6), L(0, 0, 10, 10), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SegmentsCross(c.a, c.b), c.cross) << c.name;
        EXPECT_EQ(SegmentsCross(c.b, c.a), c.cross) << c.name << " (swapped)";
    }
}

TEST(GeomLines, FootOfPerpendicular)
{
    struct Case { TRealLine l; TRealPoint p, foot; };
    // The foot lies on the infinite line and is not clamped to the segment; a zero-length line
    // returns the point itself.
    const Case cases[] = {
        {L(0, 0, 10, 0), {3, 7}, {3, 0}},
        {L(0, 0, 10, 0), {15, -2}, {15, 0}}, // on the infinite line, past the end
        {L(0, 0, 10, 10), {10, 0}, {5, 5}},
        {L(4, 4, 4, 4), {9, -1}, {9, -1}},   // no length: the point itself
    };
    for (const Case &c : cases)
        EXPECT_TRUE(PointNear(FootOfPerpendicular(c.l, c.p), c.foot));
}
