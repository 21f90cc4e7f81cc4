#include "figures/QuadForms.h"
#include "platform/GeomFunc.h"

#include "platform/GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mirtas;
using mirtas::test::PointNear;

namespace {

struct CheckCase {
    int grab;
    TRealPoint offset;
    bool accepted;
};

void expectChecks(TQuadKind kind, const TGrabRect &rect, std::initializer_list<CheckCase> cases)
{
    for (const CheckCase &c : cases)
        EXPECT_EQ(QuadCheckForm(kind, c.grab, rect, c.offset), c.accepted)
            << "grab " << c.grab << " by (" << c.offset.rx << ", " << c.offset.ry << ")";
}

void expectCorners(const TGrabRect &got, const TGrabRect &want, double eps = 1e-9)
{
    ASSERT_GE(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(PointNear(got[i], want[i], eps)) << "corner " << i;
}

// The side handles sit on the midpoints of the moved corners.
void expectMidpoints(const TGrabRect &r)
{
    ASSERT_EQ(r.size(), 8u);
    EXPECT_TRUE(PointNear(r[4], MidPoint(r[0], r[3])));
    EXPECT_TRUE(PointNear(r[5], MidPoint(r[1], r[2])));
    EXPECT_TRUE(PointNear(r[6], MidPoint(r[0], r[1])));
    EXPECT_TRUE(PointNear(r[7], MidPoint(r[3], r[2])));
}

} // namespace

TEST(QuadForms, DefaultShapesCarryTheirSideHandles)
{
    EXPECT_EQ(QuadDefault(TQuadKind::Trapezoid).size(), 4u);
    EXPECT_EQ(QuadDefault(TQuadKind::Square).size(), 4u);
    for (TQuadKind k : {TQuadKind::Free, TQuadKind::Parallelogram, TQuadKind::Rhombus, TQuadKind::Rectangle})
        expectMidpoints(QuadDefault(k));
    expectCorners(QuadDefault(TQuadKind::Rectangle), {{0, 0}, {132, 0}, {132, 66}, {0, 66}});
}

TEST(QuadForms, FreeCornerKeepsItsDistances)
{
    // Corners (-50,-35) (50,-35) (50,35) (-50,35).
    expectChecks(TQuadKind::Free, QuadDefault(TQuadKind::Free),
                 {
                     {0, {0, 0}, true},
                     {0, {0, 59}, true},   // 11 from corner 3 and from side 3-2
                     {0, {0, 61}, false},  // 9 from corner 3
                     {0, {95, 65}, false}, // 7 from corner 2
                     {0, {95, 35}, false}, // 5 from the line of side 1-2
                     {7, {0, -61}, false}, // bottom side 9 from the top side
                     {7, {0, -59}, true},
                 });
}

TEST(QuadForms, FreeSideSlidesItsEndsAlongTheNeighbouringSides)
{
    const TGrabRect r = QuadWithDerived(TQuadKind::Free, {{0, 0}, {100, 0}, {120, 50}, {-20, 50}});
    // Top side (handle 6) lifted to y = -10: its ends stay on the slanted sides.
    const TGrabRect moved = QuadFormatGrab(TQuadKind::Free, 6, {0, -10}, r);
    expectCorners(moved, {{4, -10}, {96, -10}, {120, 50}, {-20, 50}});
    expectMidpoints(moved);
}

TEST(QuadForms, ParallelogramCarriesASideAndRefusesAFlatShape)
{
    const TGrabRect r = QuadDefault(TQuadKind::Parallelogram); // (0,-40) (80,-40) (0,40) (-80,40)
    const TGrabRect moved = QuadFormatGrab(TQuadKind::Parallelogram, 1, {10, 5}, r);
    expectCorners(moved, {{10, -35}, {90, -35}, {0, 40}, {-80, 40}});
    expectMidpoints(moved);
    // Corner 2 (with corner 1) pushed onto the line 0-3, or within 5 of it.
    expectChecks(TQuadKind::Parallelogram, r, {{2, {-80, 0}, false}, {2, {-75, 0}, false}, {2, {-70, 0}, true}, {1, {10, 5}, true}});
}

TEST(QuadForms, TrapezoidKeepsItsBasesParallel)
{
    const TGrabRect r = QuadDefault(TQuadKind::Trapezoid); // (-15,-33) (15,-33) (45,33) (-45,33)
    expectCorners(QuadFormatGrab(TQuadKind::Trapezoid, 0, {-5, 10}, r), {{-20, -23}, {15, -23}, {45, 33}, {-45, 33}});
    expectCorners(QuadFormatGrab(TQuadKind::Trapezoid, 2, {5, 7}, r), {{-15, -33}, {15, -33}, {50, 40}, {-45, 40}});
    expectChecks(TQuadKind::Trapezoid, r,
                 {
                     {0, {0, 63}, false}, // 3 above the bottom base
                     {0, {0, 60}, true},
                     {0, {70, 0}, false}, // the legs would cross
                     {0, {27, 0}, false}, // 3 from corner 1
                 });
}

TEST(QuadForms, SquareGrowsByTheLargerProjection)
{
    const TGrabRect r = QuadDefault(TQuadKind::Square); // side 66 round the origin
    // Corner 2 dragged by (30, 10): the opposite corner stays, the side becomes 66 + 30.
    expectCorners(QuadFormatGrab(TQuadKind::Square, 2, {30, 10}, r), {{-33, -33}, {63, -33}, {63, 63}, {-33, 63}});
    EXPECT_EQ(QuadAnchorGrab(TQuadKind::Square, 2), 0);
    EXPECT_EQ(QuadAnchorGrab(TQuadKind::Square, 1), 3);
    expectChecks(TQuadKind::Square, r, {{2, {-64, 0}, false}, {2, {-61, -61}, false}, {2, {-58, -58}, true}});
}

TEST(QuadForms, RhombusCornerSlidesOnItsDiagonal)
{
    const TGrabRect r = QuadDefault(TQuadKind::Rhombus); // (0,-30) (60,0) (0,30) (-60,0)
    // Off the diagonal: only the part along it counts; the opposite corner mirrors.
    const TGrabRect slid = QuadFormatGrab(TQuadKind::Rhombus, 1, {10, 7}, r);
    expectCorners(slid, {{0, -30}, {70, 0}, {0, 30}, {-70, 0}});
    expectMidpoints(slid);
}

TEST(QuadForms, RhombusCornerDraggedAcrossTheOppositeOneSwapsThem)
{
    const TGrabRect r = QuadDefault(TQuadKind::Rhombus);
    ASSERT_TRUE(QuadCheckForm(TQuadKind::Rhombus, 3, r, {140, 0}));
    expectCorners(QuadFormatGrab(TQuadKind::Rhombus, 3, {140, 0}, r), {{0, -30}, {-80, 0}, {0, 30}, {80, 0}});
    // Exactly onto the opposite corner: the two change places, but the move is refused.
    expectCorners(QuadFormatGrab(TQuadKind::Rhombus, 3, {120, 0}, r), {{0, -30}, {-60, 0}, {0, 30}, {60, 0}});
    expectChecks(TQuadKind::Rhombus, r,
                 {
                     {3, {120, 0}, false}, // onto the opposite corner
                     {3, {0, 9}, false},   // no move along the diagonal
                     {1, {-55, 0}, false}, // 5 from the centre
                     {0, {0, 21}, false},  // 9 from the centre, diagonal 0-2 down to 18
                 });
}

TEST(QuadForms, RhombusSideScalesAboutTheFixedCorner)
{
    const TGrabRect r = QuadDefault(TQuadKind::Rhombus);
    // Handle 6 (side 0-1) keeps corner 2 and doubles the rhombus.
    const TGrabRect big = QuadFormatGrab(TQuadKind::Rhombus, 6, {30, -45}, r);
    expectCorners(big, {{0, -90}, {120, -30}, {0, 30}, {-120, -30}});
    EXPECT_FALSE(QuadCheckForm(TQuadKind::Rhombus, 6, r, {-27, 45})); // onto the opposite side
}

TEST(QuadForms, RectangleNudgeMovesTheCornerDiagonally)
{
    const TGrabRect square = QuadWithDerived(TQuadKind::Rectangle, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    expectCorners(QuadFormatGrab(TQuadKind::Rectangle, 2, {1, 0}, square), {{0, 0}, {101, 0}, {101, 101}, {0, 101}});
    expectCorners(QuadFormatGrab(TQuadKind::Rectangle, 0, {10, 0}, square), {{10, 10}, {100, 10}, {100, 100}, {10, 100}});
    expectCorners(QuadFormatGrab(TQuadKind::Rectangle, 1, {0, -1}, square), {{0, -1}, {101, -1}, {101, 100}, {0, 100}});
    // A drag offset is projected on the diagonal: the rectangle stays similar.
    const TGrabRect r = QuadDefault(TQuadKind::Rectangle);
    const TGrabRect moved = QuadFormatGrab(TQuadKind::Rectangle, 2, {30, 0}, r);
    expectCorners(moved, {{0, 0}, {156, 0}, {156, 78}, {0, 78}});
    expectMidpoints(moved);
}

TEST(QuadForms, RectangleSquaresItselfToTheAxes)
{
    // Left side off vertical by half a pixel (a true rectangle, slightly turned).
    const TGrabRect r = QuadWithDerived(TQuadKind::Rectangle, {{0, 0}, {132, -1}, {132.5, 65}, {0.5, 66}});
    for (int grab : {2, 7}) {
        const TGrabRect n = QuadFormatGrab(TQuadKind::Rectangle, grab, {0, 10}, r);
        EXPECT_EQ(n[0].rx, n[3].rx) << grab;
        EXPECT_EQ(n[1].rx, n[2].rx) << grab;
        EXPECT_EQ(n[0].ry, n[1].ry) << grab;
        EXPECT_EQ(n[3].ry, n[2].ry) << grab;
        expectMidpoints(n);
    }
}

TEST(QuadForms, RectangleRefusesToShrinkTooFar)
{
    const TGrabRect r = QuadDefault(TQuadKind::Rectangle);
    expectChecks(TQuadKind::Rectangle, r,
                 {
                     {5, {0, 0}, true},
                     {5, {-124, 0}, false}, // 8 wide
                     {5, {-122, 0}, true},  // 10 wide, area 660
                     {7, {0, -57}, true},   // 9 high
                     {7, {0, -58}, false},
                     {5, {100, 0}, true},   // growing
                 });
    // A tiny rectangle may grow but not past an area of 90.
    const TGrabRect tiny = QuadWithDerived(TQuadKind::Rectangle, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    expectChecks(TQuadKind::Rectangle, tiny, {{5, {10, 0}, false}, {5, {20, 0}, true}});
}

TEST(QuadForms, UnknownHandlesAndShortListsChangeNothing)
{
    const TGrabRect sq = QuadDefault(TQuadKind::Square);
    EXPECT_FALSE(QuadCheckForm(TQuadKind::Square, 5, sq, {1, 1}));
    EXPECT_EQ(QuadFormatGrab(TQuadKind::Square, 5, {1, 1}, sq), sq);
    const TGrabRect two{{0, 0}, {1, 1}};
    EXPECT_FALSE(QuadCheckForm(TQuadKind::Free, 0, two, {1, 1}));
    EXPECT_EQ(QuadFormatGrab(TQuadKind::Free, 0, {1, 1}, two), two);
    EXPECT_FALSE(QuadCheckForm(TQuadKind::Free, 0, QuadDefault(TQuadKind::Free), {NAN, 0}));
}
