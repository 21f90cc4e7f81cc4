// Sampling, hit tests and handle rules of the straight line, the polyline
// and the two curves.
#include "figures/CurveSampling.h"
#include "figures/LineEdit.h"
#include "figures/LineHitTest.h"
#include "figures/LineSampling.h"
#include "platform/GeomFunc.h"

#include "platform/GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mirtas;
using mirtas::test::AllFinite;
using mirtas::test::PointNear;

namespace {

const TGrabRect kOpenCurve = {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}, {50, 10}, {60, 0}, {70, 10}};
const TGrabRect kClosedCurve = {{26, 0}, {62, 0}, {88, 26}, {88, 62}, {62, 88}, {26, 88}, {0, 62}, {0, 26}};

// A regular octagon whose sides add up to the given length.
TGrabRect Octagon(double perimeter)
{
    const double r = perimeter / 8.0 / (2.0 * std::sin(std::numbers::pi / 8.0));
    TGrabRect pts;
    for (int i = 0; i < 8; ++i)
        pts.push_back(PolarPoint({200, 200}, 45.0 * i, r));
    return pts;
}

} // namespace

TEST(LineSampling, StepCountsFollowTheSpacing)
{
    // Eight points 300 pixels round: 33 steps at the drawing spacing, the
    // minimum 23 at the shape-check spacing; the loop starts and ends at point 0.
    const TGrabRect oct = Octagon(300.0);
    const TGrabRect drawn = ClosedCurveSamples(oct, kDrawSpacing);
    EXPECT_EQ(drawn.size(), 34u);
    EXPECT_EQ(ClosedCurveSamples(oct, kShapeCheckSpacing).size(), 24u);
    EXPECT_TRUE(PointNear(drawn.front(), oct.front(), 1e-9));
    EXPECT_TRUE(PointNear(drawn.back(), oct.front(), 1e-6));

    const TGrabRect open = OpenCurveSamples(kOpenCurve, kDrawSpacing);
    EXPECT_TRUE(PointNear(open.front(), kOpenCurve.front()));
    EXPECT_TRUE(PointNear(open.back(), kOpenCurve.back(), 1e-9));
}

TEST(LineSampling, DrawnClosedCurveRepeatsTheSecondSample)
{
    const TGrabRect samples = ClosedCurveSamples(kClosedCurve, kDrawSpacing);
    const TGrabRect drawn = ClosedCurveDrawPoints(samples);
    ASSERT_EQ(drawn.size(), samples.size() + 1);
    EXPECT_EQ(drawn.back(), samples[1]);
    const TGrabRect area = ClosedCurveAreaPoints(kClosedCurve);
    EXPECT_TRUE(PointNear(area.back(), kClosedCurve.front(), 1e-6));
}

TEST(LineSampling, DegenerateOutlinesStayFinite)
{
    const TGrabRect same(5, TRealPoint{7, 7});
    for (const TGrabRect &pts : {same, TGrabRect{}, TGrabRect{{1, 1}}, TGrabRect{{1, 1}, {1, 1}}}) {
        EXPECT_TRUE(AllFinite(OpenCurveSamples(pts, kDrawSpacing)));
        EXPECT_TRUE(AllFinite(ClosedCurveSamples(pts, kDrawSpacing)));
        EXPECT_EQ(OpenCurveLength(pts), 0.0);
        EXPECT_EQ(PolygonArea(ClosedCurveAreaPoints(pts)), 0.0);
    }
    // Two points of an open curve are the segment itself.
    EXPECT_EQ(OpenCurveSamples({{0, 0}, {30, 40}}, kDrawSpacing), (TGrabRect{{0, 0}, {30, 40}}));
}

TEST(LineHitTest, StraightLineBandGrowsWithTheWidth)
{
    const TGrabRect line = {{0, 0}, {100, 0}};
    struct Case { TRealPoint p; int width; bool hit; };
    const Case cases[] = {
        {{50, 6}, 1, true},  {{50, 6.5}, 1, false}, {{50, 14}, 10, true}, {{50, 16}, 10, false},
        {{104, 3}, 1, true}, {{110, 0}, 1, false},  {{-5, 0}, 0, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StraightHit(line, c.p, c.width), c.hit) << c.p.rx << "," << c.p.ry << " w" << c.width;
}

TEST(LineHitTest, PolylineBandAndBendWedge)
{
    const TGrabRect pl = {{0, 0}, {50, 50}, {100, 0}};
    EXPECT_TRUE(PolylineHit(pl, {25, 28}));
    EXPECT_TRUE(PolylineHit(pl, {50, 54}));  // just outside the bend
    EXPECT_FALSE(PolylineHit(pl, {50, 40})); // inside the V, away from both arms
    EXPECT_FALSE(PolylineHit(pl, {50, 57}));
}

TEST(LineHitTest, NearTheCurveNotTheControlPolygon)
{
    // A wide arch: its control polygon's corner lies off the drawn curve.
    const TGrabRect arch = {{0, 100}, {100, 0}, {200, 100}};
    const TGrabRect samples = OpenCurveSamples(arch, kDrawSpacing);
    const TRealPoint onCurve = samples[samples.size() / 3];
    EXPECT_TRUE(OpenCurveHit(arch, onCurve));
    EXPECT_TRUE(OpenCurveHit(arch, {onCurve.rx + 2, onCurve.ry + 2}));
    EXPECT_FALSE(OpenCurveHit(arch, {onCurve.rx, onCurve.ry + 20}));
    EXPECT_FALSE(OpenCurveHit(arch, {-60, 100})); // outside the grown box
    EXPECT_TRUE(OpenCurveHit({{0, 0}, {100, 0}}, {50, 3})); // two points: the segment

    const TRealPoint centre{44, 44};
    EXPECT_TRUE(ClosedCurveHit(kClosedCurve, centre, true));
    EXPECT_FALSE(ClosedCurveHit(kClosedCurve, centre, false));
    const TRealPoint rim = ClosedCurveSamples(kClosedCurve, kClosedHitSpacing)[3];
    EXPECT_TRUE(ClosedCurveHit(kClosedCurve, rim, false));
}

TEST(LineEdit, StraightLineKeepsItsLengthUnlessWide)
{
    const TGrabRect line = {{0, 0}, {50, 0}};
    struct Case { int no; TRealPoint offset; int width; bool ok; };
    const Case cases[] = {
        {1, {-46, 0}, 1, false}, // 4 pixels long
        {1, {-46, 0}, 4, false},
        {1, {-46, 0}, 5, true},
        {1, {-45, 0}, 1, true},  // 5 pixels long
        {0, {47, 3}, 1, false},
        {0, {0, 30}, 1, true},
        {2, {0, 0}, 1, false},   // no such handle
    };
    for (const Case &c : cases)
        EXPECT_EQ(StraightCheckForm(line, c.no, c.offset, c.width), c.ok) << c.no << " w" << c.width;
}

TEST(LineEdit, PolylineNeedsADiagonalOverTen)
{
    const TGrabRect pl = {{0, 0}, {6, 0}, {6, 6}};
    EXPECT_FALSE(PolylineCheckForm(pl, 2, {0, -6})); // 6 x 0
    EXPECT_FALSE(PolylineCheckForm(pl, 2, {1, 1}));  // 7 x 7: 9.9
    EXPECT_TRUE(PolylineCheckForm(pl, 2, {2, 2}));   // 8 x 8: 11.3
    EXPECT_FALSE(PolylineCheckForm(pl, 3, {50, 50}));
}

TEST(LineEdit, ClosedCurveRefusesAFigureEightOnceCreated)
{
    // Pulling point 0 down across the far side makes the loop cross itself.
    const TRealPoint across{44, 130};
    EXPECT_FALSE(ClosedCurveCheckForm(kClosedCurve, 0, across, false));
    EXPECT_TRUE(ClosedCurveCheckForm(kClosedCurve, 0, across, true));
    EXPECT_TRUE(ClosedCurveCheckForm(kClosedCurve, 0, {-10, -10}, false));

    // A loop a hundred thousand times as large (29 million pixels round)
    // answers the same: checked on at most 2048 samples instead of the
    // 100,000 (the most any curve takes) its length gives at spacing 41.
    TGrabRect huge = kClosedCurve;
    for (TRealPoint &p : huge)
        p = {p.rx * 1e5, p.ry * 1e5};
    EXPECT_FALSE(ClosedCurveCheckForm(huge, 0, {across.rx * 1e5, across.ry * 1e5}, false));
    EXPECT_TRUE(ClosedCurveCheckForm(huge, 0, {-1e6, -1e6}, false));
}

TEST(LineEdit, Anchors)
{
    EXPECT_EQ(StraightAnchor(0), 1);
    EXPECT_EQ(StraightAnchor(1), 0);
    EXPECT_EQ(StraightAnchor(2), -1);
    EXPECT_EQ(PolylineAnchor(0, 8), 0); // its own: Shift keeps it on its own axis
    EXPECT_EQ(PolylineAnchor(5, 8), 4);
    EXPECT_EQ(PolylineAnchor(8, 8), -1);
    EXPECT_EQ(OpenCurveAnchor(0, 8), 7);
    EXPECT_EQ(OpenCurveAnchor(7, 8), 0);
    EXPECT_EQ(OpenCurveAnchor(3, 8), 2);
    EXPECT_EQ(ClosedCurveAnchor(0, 8), 4);
    EXPECT_EQ(ClosedCurveAnchor(6, 8), 2);
    EXPECT_EQ(ClosedCurveAnchor(2, 5), 4);
    EXPECT_EQ(ClosedCurveAnchor(0, 0), -1);
}

TEST(LineEdit, PointRemovalAndInsertion)
{
    EXPECT_FALSE(CanDeletePoint(1, 3)); // three points cannot lose one
    EXPECT_TRUE(CanDeletePoint(1, 4));
    EXPECT_FALSE(CanDeletePoint(4, 4));
    EXPECT_FALSE(CanDeletePoint(-1, 8));

    const TGrabRect pl = {{0, 0}, {100, 0}, {100, 100}};
    EXPECT_EQ(InsertIndex(pl, {50, 3}, false), 1);
    EXPECT_EQ(InsertIndex(pl, {97, 60}, false), 2);
    // Near the closing segment: only a closed outline has it.
    EXPECT_EQ(InsertIndex(pl, {40, 55}, true), 3);
    EXPECT_EQ(InsertIndex(pl, {40, 55}, false), 1);
    EXPECT_EQ(InsertIndex({{0, 0}}, {1, 1}, false), std::nullopt);
    EXPECT_EQ(InsertIndex(pl, {std::numeric_limits<double>::quiet_NaN(), 0}, false), std::nullopt);
}
