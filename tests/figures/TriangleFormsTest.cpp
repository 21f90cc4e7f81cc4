/*
 * Checks the triangle form rules: where each kind's default shape lies, whether a grab handle may
 * move by an offset (TriCheckForm), and where the vertices land after the move (TriFormatGrab).
 * Handles 0 to 2 are the vertices and 3 to 5 the derived handles that sit on the sides. For a Free
 * triangle these are mid(0,2), mid(0,1) and mid(1,2). Each check builds its shape with TriDefault
 * or with TriWithDerived, so the derived handles are filled in before a grab is tried.
 */
#include "figures/TriangleForms.h"
#include "platform/GeomFunc.h"

#include "platform/GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mirtas;
using mirtas::test::PointNear;

namespace {

// Adds the derived handles 3 to 5 after the three given vertices, so the side grabs used below
// have points to work from.
TGrabRect triangle(TTriKind kind, TGrabRect v) { return TriWithDerived(kind, v); }

// A zero dot product of the two legs from a vertex shows a right angle there.
double dot(const TRealPoint &a, const TRealPoint &b) { return a.rx * b.rx + a.ry * b.ry; }
TRealPoint sub(const TRealPoint &a, const TRealPoint &b) { return {a.rx - b.rx, a.ry - b.ry}; }

} // namespace

TEST(TriangleForms, DefaultShapes)
{
    const TGrabRect free = TriDefault(TTriKind::Free);
    EXPECT_TRUE(PointNear(free[0], {12, -48}));
    EXPECT_TRUE(PointNear(free[3], {-12, 0})); // mid(0,2)
    EXPECT_TRUE(PointNear(free[4], {12, 0}));  // mid(0,1)
    EXPECT_TRUE(PointNear(free[5], {-12, 48})); // mid(1,2)

    // Regular round the meeting point (0, 11.5) of the stored triangle's
    // altitudes, at vertex 0's distance 47.5: up, then clockwise.
    const TGrabRect eq = TriDefault(TTriKind::Equilateral);
    // The regular triangle has circumradius 47.5, so its half side is 47.5·√3/2 ≈ 41.14. Its lower
    // side lies 47.5/2 below the centre, at y = 11.5 + 23.75 = 35.25, and its top vertex is at
    // 11.5 − 47.5 = −36.
    const double half = 47.5 * std::sqrt(3.0) / 2.0;
    EXPECT_TRUE(PointNear(eq[0], {0, -36}, 1e-9));
    EXPECT_TRUE(PointNear(eq[1], {half, 35.25}, 1e-9));
    EXPECT_TRUE(PointNear(eq[2], {-half, 35.25}, 1e-9));
    EXPECT_TRUE(PointNear(eq[5], {0, 35.25}, 1e-9)); // foot of the altitude from vertex 0

    // Right angle at vertex 2, legs 100 / sqrt 2.
    const TGrabRect iso = TriDefault(TTriKind::IsoRight);
    EXPECT_TRUE(PointNear(iso[1], {33, 22}));
    // Legs of 100/√2 give a hypotenuse of 100.
    EXPECT_NEAR(Distance(iso[0], iso[2]), 100 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(Distance(iso[1], iso[2]), 100 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(dot(sub(iso[0], iso[2]), sub(iso[1], iso[2])), 0.0, 1e-9);
}

TEST(TriangleForms, VertexNeedsLongSidesAndAMargin)
{
    // Sides 36.25, 36.25 and 71.5: the longest is the others' sum minus 1.
    const TGrabRect thin = triangle(TTriKind::Free, {{0, 0}, {71.5, 0}, {35.75, 30}});
    // Vertex 2 ends at (35.75, 6), so the check judges the triangle after the move. A margin of 1
    // is refused and 1.5 is accepted, so the limit lies between them.
    EXPECT_FALSE(TriCheckForm(TTriKind::Free, 2, thin, {0, -24}));
    // Sides 24.375, 24.375 and 47.25: a margin of 1.5.
    const TGrabRect ok = triangle(TTriKind::Free, {{0, 0}, {47.25, 0}, {23.625, 30}});
    EXPECT_TRUE(TriCheckForm(TTriKind::Free, 2, ok, {0, -24}));
    // Within 10 of another vertex.
    const TGrabRect def = TriDefault(TTriKind::Free);
    // Vertex 0 (12,-48) would land at (12,38), exactly 10 from vertex 1 (12,48), and the move is
    // refused.
    EXPECT_FALSE(TriCheckForm(TTriKind::Free, 0, def, {0, 86}));
    EXPECT_TRUE(TriCheckForm(TTriKind::Free, 0, def, {0, -20}));
}

TEST(TriangleForms, SideMovesParallelAndMayCrossOver)
{
    const TGrabRect def = TriDefault(TTriKind::Free); // side 0-1 on x = 12, vertex 2 at x = -36
    struct Case { double dx; bool accepted; };
    // Side 0-1 moves to x = 12 + dx, and vertex 2 is at x = −36. For dx = −38 the side is 10 away
    // and refused, and for −37 it is 11 away and accepted. At −100 it has crossed to the far side,
    // 52 past the vertex, and is accepted.
    for (const Case c : {Case{-40, false}, {-38, false}, {-37, true}, {-100, true}, {20, true}})
        EXPECT_EQ(TriCheckForm(TTriKind::Free, 4, def, {c.dx, 0}), c.accepted) << c.dx;
    // A flat triangle (only a book can hold one) has no sides to slide on.
    const TGrabRect flat = triangle(TTriKind::Free, {{0, 0}, {50, 0}, {100, 0}});
    EXPECT_FALSE(TriCheckForm(TTriKind::Free, 5, flat, {0, 30}));
    // Handle 5 (side 1-2) scales about vertex 0.
    const TGrabRect moved = TriFormatGrab(TTriKind::Free, 5, {0, 48}, def);
    EXPECT_TRUE(PointNear(moved[0], {12, -48}));
    // The midpoint of side 1-2 moves from 96 to 144 below vertex 0, a factor of 1.5. Vertex 1
    // therefore goes from y 48 to −48 + 96·1.5 = 96, and vertex 2 goes from x −36 to 12 − 48·1.5 =
    // −60.
    EXPECT_TRUE(PointNear(moved[1], {12, 96}));
    EXPECT_TRUE(PointNear(moved[2], {-60, 96}));
    EXPECT_TRUE(PointNear(moved[5], {-24, 96}));
}

TEST(TriangleForms, AreaKeepingVertexSlidesParallelToItsOppositeSide)
{
    const TGrabRect def = TriDefault(TTriKind::AreaKeeping);
    // Vertex 2 (-36, 48) stays on x = -36, parallel to side 0-1.
    const TGrabRect moved = TriFormatGrab(TTriKind::AreaKeeping, 2, {30, 20}, def);
    // Only the y part of the offset, along side 0-1, is kept. Base and height stay the same, so
    // the area does too.
    EXPECT_TRUE(PointNear(moved[2], {-36, 68}));
    EXPECT_NEAR(PolygonArea({moved[0], moved[1], moved[2]}), PolygonArea({def[0], def[1], def[2]}), 1e-9);
    // Side handle 4 is fixed for this kind: the shape comes back unchanged and the check refuses
    // the move.
    EXPECT_EQ(TriFormatGrab(TTriKind::AreaKeeping, 4, {10, 0}, def), def);
    EXPECT_FALSE(TriCheckForm(TTriKind::AreaKeeping, 4, def, {10, 0}));
}

TEST(TriangleForms, RightTrianglesKeepTheirRightAngle)
{
    struct Case {
        TTriKind kind;
        int corner; // where the right angle is
        int grab;
        TRealPoint offset;
    };
    const Case cases[] = {
        {TTriKind::RightAt1, 1, 0, {10, -10}}, {TTriKind::RightAt1, 1, 2, {-7, 3}},
        {TTriKind::RightAt1, 1, 1, {5, 0}},    {TTriKind::RightAt1, 1, 1, {-3, -4}},
        {TTriKind::IsoRight, 2, 0, {3, -20}},  {TTriKind::IsoRight, 2, 1, {9, 2}},
        {TTriKind::IsoRight, 2, 2, {-6, 4}},   {TTriKind::IsoRight, 2, 5, {10, 10}},
    };
    for (const Case &c : cases) {
        const TGrabRect r = TriFormatGrab(c.kind, c.grab, c.offset, TriDefault(c.kind));
        const TRealPoint a = r[std::size_t(c.corner)];
        // p and q are the two other vertices in cyclic order after the right-angle corner.
        const TRealPoint p = r[std::size_t((c.corner + 1) % 3)], q = r[std::size_t((c.corner + 2) % 3)];
        EXPECT_NEAR(dot(sub(p, a), sub(q, a)), 0.0, 1e-6) << int(c.kind) << " grab " << c.grab;
        if (c.kind == TTriKind::IsoRight) {
            EXPECT_NEAR(Distance(p, a), Distance(q, a), 1e-9) << "grab " << c.grab;
        }
    }
    // Vertex 0 of 直角三角形 slides on its leg (x = 12).
    const TGrabRect r = TriFormatGrab(TTriKind::RightAt1, 0, {10, -10}, TriDefault(TTriKind::RightAt1));
    // Default vertex 0 (12,-48) keeps only the −10 along its leg x = 12.
    EXPECT_TRUE(PointNear(r[0], {12, -58}));
}

TEST(TriangleForms, RightAngleVertexNudgeMovesBothLegs)
{
    // Vertex 1 (12, 48) nudged right: widened to (1, 1), both legs move out by 1
    // and the hypotenuse stays on its line.
    const TGrabRect def = TriDefault(TTriKind::RightAt1);
    const TGrabRect r = TriFormatGrab(TTriKind::RightAt1, 1, {1, 0}, def);
    // The offset (1,0) becomes (1,1), so vertex 1 moves from (12,48) to (13,49). Vertices 0 and 2
    // stay on the old hypotenuse line.
    EXPECT_TRUE(PointNear(r[1], {13, 49}));
    EXPECT_NEAR(SignedDistance(TRealLine::fromPoints(def[0], def[2]), r[0]), 0.0, 1e-9);
    EXPECT_NEAR(SignedDistance(TRealLine::fromPoints(def[0], def[2]), r[2]), 0.0, 1e-9);
    EXPECT_EQ(TriAnchorGrab(TTriKind::RightAt1, 1), 3);
    EXPECT_EQ(TriAnchorGrab(TTriKind::IsoRight, 2), 4);
}

TEST(TriangleForms, IsoscelesStaysIsosceles)
{
    const TGrabRect def = TriDefault(TTriKind::Isosceles); // apex (45,-90), base (90,0) (0,0)
    const TGrabRect apex = TriFormatGrab(TTriKind::Isosceles, 0, {20, -10}, def);
    // The apex stays on its axis x = 45 and keeps only the vertical −10.
    EXPECT_TRUE(PointNear(apex[0], {45, -100}));
    const TGrabRect base = TriFormatGrab(TTriKind::Isosceles, 1, {10, 5}, def);
    EXPECT_TRUE(PointNear(base[0], {45, -90}));
    EXPECT_TRUE(PointNear(base[1], {100, 5}));
    // Vertex 1 (90,0) moves by (10,5), and vertex 2 mirrors it about x = 45 to (−10,5). The apex
    // stays where it was.
    EXPECT_TRUE(PointNear(base[2], {-10, 5}));
    for (int grab : {3, 4, 5}) {
        const TGrabRect r = TriFormatGrab(TTriKind::Isosceles, grab, {-6, 8}, def);
        EXPECT_NEAR(Distance(r[0], r[1]), Distance(r[0], r[2]), 1e-9) << grab;
    }
}

TEST(TriangleForms, CreationOrder)
{
    // Index 6 gives −1, which ends the sequence.
    const int order[] = {5, 3, 4, 1, 2, 0, -1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(TriActiveGrab(i), order[i]) << i;
}
