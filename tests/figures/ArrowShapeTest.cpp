// The bent arrow's head, hit test, creation and handle rules.
#include "figures/ArrowShape.h"
#include "platform/GeomFunc.h"

#include "platform/GeomTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace mirtas;
using mirtas::test::PointNear;

namespace {

// Tip on the left, shaft to the right, tail bending up.
const TGrabRect kArrow = {{0, 0}, {32, 0}, {100, 0}, {100, -60}};

double DegreesAt(const TRealPoint &apex, const TRealPoint &a, const TRealPoint &b)
{
    const double ux = a.rx - apex.rx, uy = a.ry - apex.ry, vx = b.rx - apex.rx, vy = b.ry - apex.ry;
    return std::acos((ux * vx + uy * vy) / std::hypot(ux, uy) / std::hypot(vx, vy)) * 180.0 / std::numbers::pi;
}

} // namespace

TEST(ArrowShape, HeadAngleByWidth)
{
    struct Case { int width; double degrees; };
    for (const Case c : {Case{1, 15}, Case{4, 18}, Case{5, 20}, Case{10, 21}, Case{30, 25}})
        EXPECT_DOUBLE_EQ(ArrowHeadAngle(c.width), c.degrees) << c.width;
}

TEST(ArrowShape, HeadOpensBackAlongTheShaft)
{
    for (int width : {1, 10}) {
        const TArrowHead h = ArrowHeadOf(kArrow, width);
        EXPECT_NEAR(Distance(h.tip, h.side1), 32.0, 1e-9);
        EXPECT_NEAR(Distance(h.tip, h.side2), 32.0, 1e-9);
        EXPECT_NEAR(DegreesAt(h.tip, h.side1, kArrow[apCorner]), ArrowHeadAngle(width), 1e-9);
        EXPECT_NEAR(DegreesAt(h.tip, h.side2, kArrow[apCorner]), ArrowHeadAngle(width), 1e-9);
        EXPECT_NEAR(h.baseMid.ry, 0.0, 1e-9);
        EXPECT_GT(h.baseMid.rx, 0.0);
        EXPECT_LT(h.baseMid.rx, 32.0);
    }
    const TGrabRect shaft = ArrowShaft(kArrow, 1);
    ASSERT_EQ(shaft.size(), 4u);
    EXPECT_EQ(shaft[1], kArrow[apHead]);
    EXPECT_EQ(shaft[3], kArrow[apTail]);
    EXPECT_EQ(ArrowExtent(kArrow, 1).size(), 6u);
}

TEST(ArrowShape, HitTestCoversShaftTailAndHeadBase)
{
    const TArrowHead h = ArrowHeadOf(kArrow, 1);
    EXPECT_TRUE(ArrowHit(kArrow, {60, 4}, 1));
    EXPECT_TRUE(ArrowHit(kArrow, {104, -30}, 1));
    EXPECT_TRUE(ArrowHit(kArrow, h.side1, 1));
    EXPECT_FALSE(ArrowHit(kArrow, {60, 10}, 1));
    EXPECT_FALSE(ArrowHit(kArrow, {130, -30}, 1));
    EXPECT_FALSE(ArrowHit({{0, 0}}, {0, 0}, 1));
}

TEST(ArrowShape, HeadPointAtCreation)
{
    struct Case { TRealPoint corner; double length; };
    const Case cases[] = {{{100, 0}, 32}, {{0, 33}, 32}, {{30, 0}, 25}, {{3, 0}, 5}, {{0, 0}, 5}};
    for (const Case &c : cases) {
        const TRealPoint h = ArrowHeadAtCreation({0, 0}, c.corner);
        EXPECT_NEAR(Distance({0, 0}, h), c.length, 1e-9) << c.corner.rx << "," << c.corner.ry;
        EXPECT_TRUE(std::isfinite(h.rx) && std::isfinite(h.ry));
    }
}

TEST(ArrowShape, CheckForm)
{
    struct Case { int no; TRealPoint offset; bool ok; };
    const Case cases[] = {
        {apHead, {10, 7}, true},    // slides to 42 on the shaft
        {apHead, {-28, 0}, false},  // 4 from the tip
        {apHead, {64, 20}, false},  // 4 from the corner
        {apHead, {-40, 0}, false},  // behind the tip
        {apTip, {-50, 50}, true},
        {apTip, {70, 0}, false},    // the head would reach past the corner
        {apCorner, {-90, 0}, true}, // shaft 10: the head shrinks to 8.3
        {apCorner, {-96, 0}, false},// 4 from the tip
        {apTail, {-500, 500}, true},
        {4, {0, 0}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ArrowCheckForm(kArrow, c.no, c.offset), c.ok) << c.no << " " << c.offset.rx << "," << c.offset.ry;
}

TEST(ArrowShape, HandleMovesKeepTheHeadOnTheShaft)
{
    // The tip moves: the head point follows at its old distance.
    TGrabRect a = ArrowFormatGrab(kArrow, apTip, {0, -100});
    EXPECT_NEAR(Distance(a[apTip], a[apHead]), 32.0, 1e-9);
    EXPECT_NEAR(std::abs(SignedDistance(TRealLine::fromPoints(a[apTip], a[apCorner]), a[apHead])), 0.0, 1e-9);

    // The head point is projected onto the shaft.
    a = ArrowFormatGrab(kArrow, apHead, {10, 7});
    EXPECT_TRUE(PointNear(a[apHead], {42, 0}));

    // The corner moves: the head keeps its length, shortened on a short shaft.
    a = ArrowFormatGrab(kArrow, apCorner, {0, 100});
    EXPECT_NEAR(Distance(a[apTip], a[apHead]), 32.0, 1e-9);
    a = ArrowFormatGrab(kArrow, apCorner, {-70, 0});
    EXPECT_TRUE(PointNear(a[apHead], {25, 0}));

    a = ArrowFormatGrab(kArrow, apTail, {5, 5});
    EXPECT_EQ(a[apTail], (TRealPoint{105, -55}));
    EXPECT_EQ(a[apTip], kArrow[apTip]);

    EXPECT_EQ(ArrowAnchor(apTip), apCorner);
    EXPECT_EQ(ArrowAnchor(apTail), apCorner);
    EXPECT_EQ(ArrowAnchor(apHead), apTip);
    EXPECT_EQ(ArrowAnchor(apCorner), apTip);
}
