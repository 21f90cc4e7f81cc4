#include "figures/PolygonForms.h"
#include "platform/GeomFunc.h"

#include "platform/GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mirtas;
using mirtas::test::PointNear;

namespace {

// Every side as long as the first, every vertex as far from the centre.
void expectRegular(const TGrabRect &r, const TRealPoint &centre, double eps = 1e-9)
{
    const double side = Distance(r[0], r[1]);
    const double radius = Distance(r[0], centre);
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_NEAR(Distance(r[i], r[(i + 1) % r.size()]), side, eps) << i;
        EXPECT_NEAR(Distance(r[i], centre), radius, eps) << i;
    }
}

} // namespace

TEST(PolygonForms, CornerCountsStayWithinThreeToFifty)
{
    struct Case { int given, kept; };
    for (const Case c : {Case{2, 3}, {3, 3}, {7, 7}, {50, 50}, {51, 50}, {-5, 3}, {1 << 30, 50}})
        EXPECT_EQ(ClampCorners(c.given), c.kept) << c.given;
    EXPECT_EQ(NGonDefault(99).size(), 50u);
}

TEST(PolygonForms, NGonDefaultStartsStraightUp)
{
    const TGrabRect r = NGonDefault(7);
    ASSERT_EQ(r.size(), 7u);
    EXPECT_TRUE(PointNear(r[0], {0, -50}));
    expectRegular(r, {0, 0});
    EXPECT_GT(PolygonSignedArea(r), 0.0); // clockwise on screen
}

TEST(PolygonForms, NGonCentreForOddAndEvenCounts)
{
    for (int n : {3, 4, 7, 8, 50}) {
        const TGrabRect r = RegularVertices(n, {30, -20}, {30, -90});
        EXPECT_TRUE(PointNear(NGonCentre(r), {30, -20}, 1e-9)) << n;
    }
}

TEST(PolygonForms, NGonDragScalesWithoutTurning)
{
    const TGrabRect r = NGonDefault(7);
    // Vertex 3 pulled out to distance 100: all vertices at 100, vertex 0 still up.
    const TRealPoint to = PolarPoint({0, 0}, 180 + 360.0 * 3 / 7, 100);
    const TGrabRect big = NGonFormatGrab(3, {to.rx - r[3].rx, to.ry - r[3].ry}, r);
    EXPECT_TRUE(PointNear(big[0], {0, -100}, 1e-9));
    expectRegular(big, {0, 0});
    EXPECT_TRUE(NGonCheckForm(3, r, {to.rx - r[3].rx, to.ry - r[3].ry}));
    // Dragged sideways, it scales by the distance alone.
    const TGrabRect side = NGonFormatGrab(3, {-r[3].rx - 80, -r[3].ry}, r); // to (-80, 0)
    EXPECT_TRUE(PointNear(side[0], {0, -80}, 1e-9));
    // Onto the centre: nothing would be left.
    EXPECT_FALSE(NGonCheckForm(3, r, {-r[3].rx, -r[3].ry}));
    // Within 7 of the next vertex.
    EXPECT_FALSE(NGonCheckForm(3, r, {r[4].rx - r[3].rx + 3, r[4].ry - r[3].ry}));
}

TEST(PolygonForms, NGonWithAnotherCount)
{
    const TGrabRect r = RegularVertices(7, {10, 10}, {10, -40});
    const TGrabRect six = NGonWithCorners(r, 6);
    ASSERT_EQ(six.size(), 6u);
    EXPECT_TRUE(PointNear(six[0], {10, -40}));
    expectRegular(six, {10, 10});
    EXPECT_EQ(NGonWithCorners(r, 80).size(), 50u);
}

TEST(PolygonForms, PentagonVertexSlidesOnItsAxis)
{
    const TGrabRect r = PentagonDefault();
    // Vertex 0 (straight up) pulled up by 20 and sideways: only the axis part counts.
    const TGrabRect n = PentagonFormatGrab(0, {7, -20}, r);
    EXPECT_NEAR(n[0].rx, 0.0, 1e-9);
    EXPECT_NEAR(n[0].ry, -70.0, 1e-9);
    // The opposite side stays on its line.
    EXPECT_NEAR(n[2].ry, r[2].ry, 1e-9);
    EXPECT_NEAR(n[3].ry, r[3].ry, 1e-9);
    const double side = Distance(n[0], n[1]);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(Distance(n[std::size_t(i)], n[std::size_t((i + 1) % 5)]), side, 1e-9) << i;
    // Pushed down onto the opposite side: refused.
    EXPECT_FALSE(PentagonCheckForm(0, r, {0, r[2].ry - r[0].ry}));
    EXPECT_TRUE(PentagonCheckForm(0, r, {7, -20}));
}

TEST(PolygonForms, HexagonKeepsTheOppositeVertex)
{
    const TGrabRect r = HexagonDefault();
    const TGrabRect n = HexagonFormatGrab(2, {11, 5}, r); // vertex 2 (49, 0), opposite (-47, 0)
    EXPECT_TRUE(PointNear(n[5], r[5]));
    EXPECT_TRUE(PointNear(n[2], {60, 0}));
    expectRegular(n, {6.5, 0});
    EXPECT_FALSE(HexagonCheckForm(2, r, {-100, 0})); // across the opposite vertex
    EXPECT_FALSE(HexagonCheckForm(2, r, {-85, 0}));  // sides of 5.5
}

TEST(PolygonForms, FreePolygonCreationRefusesDegenerateVertices)
{
    const TGrabRect placed{{0, 0}, {100, 0}};
    EXPECT_FALSE(FreePolygonAccepts(placed, {0.3, -0.2}));  // on vertex 0's pixel
    EXPECT_FALSE(FreePolygonAccepts(placed, {50, 4.9}));    // close to the line 0-1
    EXPECT_FALSE(FreePolygonAccepts(placed, {300, -3}));
    EXPECT_TRUE(FreePolygonAccepts(placed, {50, 5}));
    EXPECT_TRUE(FreePolygonAccepts({{0, 0}}, {1, 0}));      // the second vertex may be anywhere else
    EXPECT_FALSE(FreePolygonAccepts(placed, {NAN, 50}));
    EXPECT_EQ(FreePolygonAnchor(0, 5), 4);
    EXPECT_EQ(FreePolygonAnchor(3, 5), 2);
    EXPECT_FALSE(FreePolygonCanDelete(3));
    EXPECT_TRUE(FreePolygonCanDelete(4));
}

TEST(PolygonForms, FreePolygonDefaultIsAStarOfWholePixels)
{
    const TGrabRect r = FreePolygonDefault();
    ASSERT_EQ(r.size(), 8u);
    EXPECT_TRUE(PointNear(r[0], {0, -70}));
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].rx, std::round(r[i].rx));
        EXPECT_NEAR(Distance(r[i], {0, 0}), i % 2 == 0 ? 70 : 35, 0.71) << i;
    }
}
