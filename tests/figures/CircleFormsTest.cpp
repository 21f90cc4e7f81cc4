#include "figures/ArcForms.h"
#include "figures/EllipseForms.h"
#include "platform/GeomFunc.h"

#include "platform/GeomTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace mirtas;
using mirtas::test::AllFinite;
using mirtas::test::PointNear;

// ---- ellipse and circle ----

TEST(EllipseForms, AxisEndSlidesAlongItsAxis)
{
    const TGrabRect def = EllipseDefault(TEllipseKind::Ellipse); // (0,-48) (60,0) (0,48) (-60,0)
    // The ellipse keeps its other axis, re-centred.
    const TGrabRect e = EllipseFormatGrab(TEllipseKind::Ellipse, 1, {20, 7}, def);
    EXPECT_TRUE(PointNear(e[1], {80, 0}));
    EXPECT_TRUE(PointNear(e[3], {-60, 0}));
    EXPECT_TRUE(PointNear(e[0], {10, -48}));
    EXPECT_TRUE(PointNear(e[2], {10, 48}));
    // The circle gives its other axis the new length too.
    const TGrabRect c = EllipseFormatGrab(TEllipseKind::Circle, 1, {20, 7}, def);
    EXPECT_TRUE(PointNear(c[0], {10, -70}));
    EXPECT_TRUE(PointNear(c[2], {10, 70}));
}

TEST(EllipseForms, AxesMustKeepALength)
{
    const TGrabRect def = EllipseDefault(TEllipseKind::Ellipse);
    struct Case { TEllipseKind kind; int grab; TRealPoint offset; bool accepted; };
    const Case cases[] = {
        {TEllipseKind::Ellipse, 0, {0, 93}, false}, // axis 0-2 down to 3
        {TEllipseKind::Ellipse, 0, {0, 91}, true},  // 5
        {TEllipseKind::Circle, 0, {0, 91}, false},  // a diameter of 5 is not enough
        {TEllipseKind::Circle, 0, {0, 90}, true},
        {TEllipseKind::Ellipse, 2, {0, -200}, true}, // across the other end
    };
    for (const Case &c : cases)
        EXPECT_EQ(EllipseCheckForm(c.kind, c.grab, def, c.offset), c.accepted) << c.grab << " " << c.offset.ry;
    const TGrabRect flat{{0, -48}, {2, 0}, {0, 48}, {-2, 0}}; // other axis 4
    EXPECT_FALSE(EllipseCheckForm(TEllipseKind::Ellipse, 0, flat, {0, -10}));
}

TEST(EllipseForms, ShapeOfATurnedEllipse)
{
    const TEllipseShape s = EllipseShapeOf(EllipseDefault(TEllipseKind::Ellipse));
    EXPECT_TRUE(PointNear(s.centre, {0, 0}));
    EXPECT_NEAR(s.a, 48, 1e-12);
    EXPECT_NEAR(s.b, 60, 1e-12);
    // The outline passes through the four axis ends.
    const TGrabRect outline = EllipseDrawOutline(s);
    for (const TRealPoint &end : EllipseDefault(TEllipseKind::Ellipse)) {
        double best = 1e9;
        for (const TRealPoint &p : outline)
            best = std::min(best, Distance(p, end));
        EXPECT_LT(best, 1e-9);
    }
    // A tiny ellipse still has an outline.
    EXPECT_GE(EllipseDrawOutline({{0, 0}, 0, 0.2, 0.2}).size(), 1u);
}

TEST(EllipseForms, HitInsideWhenPaintedNearTheOutlineWhenNot)
{
    const TEllipseShape s = EllipseShapeOf(EllipseDefault(TEllipseKind::Ellipse));
    EXPECT_TRUE(EllipseHit(s, {0, 0}, true));
    EXPECT_TRUE(EllipseHit(s, {0, 45}, true));
    EXPECT_FALSE(EllipseHit(s, {50, 40}, true));
    EXPECT_FALSE(EllipseHit(s, {0, 0}, false));
    EXPECT_TRUE(EllipseHit(s, {58, 3}, false));
    EXPECT_FALSE(EllipseHit(s, {75, 0}, false));
}

TEST(EllipseForms, BoundsHoldTheWholeCurve)
{
    const TEllipseShape s = EllipseShapeOf(EllipseDefault(TEllipseKind::Ellipse));
    EXPECT_EQ(EllipseBounds(s, 1), QRect(QPoint(-61, -49), QPoint(62, 50)));
    // Turned by 45 degrees the box grows beyond the axis ends.
    const TGrabRect turned = RotateAbout(EllipseDefault(TEllipseKind::Ellipse), {0, 0}, std::numbers::pi / 4);
    const QRect box = EllipseBounds(EllipseShapeOf(turned), 1);
    for (const TRealPoint &p : EllipseDrawOutline(EllipseShapeOf(turned)))
        EXPECT_TRUE(box.contains(RealToPoint(p)));
}

// ---- arc and sector ----

TEST(ArcForms, DefaultArcIsAQuarter)
{
    const TGrabRect def = ArcDefault();
    EXPECT_TRUE(PointNear(def[1], {0, -80}));
    EXPECT_TRUE(PointNear(def[3], {80, 0}));
    EXPECT_EQ(ArcAngleValue(def), 90);
    // n = 2 r s 1.22 / pi = 97.6 -> 98 steps, 99 points, all on the circle.
    const TGrabRect outline = ArcOutline(def);
    EXPECT_EQ(outline.size(), 99u);
    EXPECT_TRUE(PointNear(outline.front(), def[1], 1e-9));
    EXPECT_TRUE(PointNear(outline.back(), def[3], 1e-9));
}

TEST(ArcForms, SettingTheAngleTurnsMiddleAndEnd)
{
    struct Case { double given; int value; };
    for (const Case c : {Case{180, 180}, {45.9, 45}, {300, 300}, {-90, 270}, {360, 360}}) {
        const TGrabRect r = ArcWithAngle(ArcDefault(), c.given);
        EXPECT_EQ(ArcAngleValue(r), c.value) << c.given;
        EXPECT_TRUE(PointNear(r[1], ArcDefault()[1])) << c.given;
    }
    const TGrabRect half = ArcWithAngle(ArcDefault(), 180);
    EXPECT_TRUE(PointNear(half[2], {80, 0}, 1e-5));
    EXPECT_TRUE(PointNear(half[3], {0, 80}, 1e-5));
    EXPECT_EQ(ArcWithAngle(ArcDefault(), NAN), ArcDefault());
}

TEST(ArcForms, EndsAreRebuiltOnTheCircle)
{
    const TGrabRect def = ArcDefault();
    // The end dragged to the bottom: a half circle, the middle on the right.
    const TGrabRect half = ArcFormatGrab(3, {-80, 80}, def, false);
    EXPECT_TRUE(PointNear(half[3], {0, 80}, 1e-9));
    EXPECT_TRUE(PointNear(half[2], {80, 0}, 1e-9));
    EXPECT_EQ(ArcAngleValue(half), 180);
    // The end dragged off the circle is put on it at its bearing.
    const TGrabRect far = ArcFormatGrab(3, {80, 0}, def, false);
    EXPECT_TRUE(PointNear(far[3], {80, 0}, 1e-9));
    // The start dragged past the end: the arc runs on through the old start.
    const TGrabRect past = ArcFormatGrab(1, {80, 160}, def, false); // towards bearing 135
    EXPECT_EQ(ArcAngleValue(past), 315);
    // The middle sets the radius; start and end keep their bearings.
    const TGrabRect wide = ArcFormatGrab(2, {100 / std::sqrt(2.0) - def[2].rx, -100 / std::sqrt(2.0) - def[2].ry}, def, false);
    EXPECT_TRUE(PointNear(wide[1], {0, -100}, 1e-9));
    EXPECT_TRUE(PointNear(wide[3], {100, 0}, 1e-9));
    // The centre carries everything.
    const TGrabRect moved = ArcFormatGrab(0, {5, 6}, def, false);
    EXPECT_TRUE(PointNear(moved[3], {85, 6}));
}

TEST(ArcForms, CheckForm)
{
    const TGrabRect def = ArcDefault();
    EXPECT_TRUE(ArcCheckForm(0, def, {500, 500}, false));
    EXPECT_FALSE(ArcCheckForm(3, def, {-78, -78}, false)); // end within 5 of the start
    EXPECT_TRUE(ArcCheckForm(3, def, {-70, -70}, false));
    EXPECT_FALSE(ArcCheckForm(1, def, {78, 78}, false));   // start within 5 of the end
    EXPECT_FALSE(ArcCheckForm(2, def, {-52, 52}, false));  // radius 8
    EXPECT_TRUE(ArcCheckForm(2, def, {-45, 45}, false));
    EXPECT_FALSE(ArcCheckForm(4, def, {0, 0}, false));
}

TEST(ArcForms, CreationLetsTheHandleFollowTheMouse)
{
    const TGrabRect def = ArcDefault();
    const TGrabRect start = ArcFormatGrab(1, {30, 10}, def, true);
    EXPECT_TRUE(PointNear(start[1], {30, -70}));
    // Placing the middle also moves the start to the middle's radius.
    const TGrabRect middle = ArcFormatGrab(2, {-56.568542494923804 + 30, 56.568542494923804 - 30}, def, true);
    EXPECT_NEAR(Distance(middle[0], middle[1]), Distance(middle[0], middle[2]), 1e-9);
    EXPECT_EQ(ArcAnchorGrab(2), 0);
}

TEST(ArcForms, SectorOutlineRunsAlongTheArcAndBackThroughTheCentre)
{
    const TGrabRect def = ArcDefault();
    const TGrabRect outline = SectorOutline(def);
    ASSERT_GE(outline.size(), 5u);
    EXPECT_TRUE(PointNear(outline.front(), def[1], 1e-9));
    EXPECT_TRUE(PointNear(outline[outline.size() - 2], def[3], 1e-9));
    EXPECT_TRUE(PointNear(outline.back(), def[0]));
    EXPECT_NE(std::find(outline.begin(), outline.end(), def[2]), outline.end());
    for (std::size_t i = 0; i + 1 < outline.size(); ++i)
        EXPECT_NEAR(Distance(outline[i], def[0]), 80, 0.05) << i;
    EXPECT_NEAR(PolygonArea(outline), std::numbers::pi * 80 * 80 / 4, 20);
}

TEST(ArcForms, WildHandlesGiveBoundedOutlines)
{
    const TGrabRect zero{{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    EXPECT_GE(ArcOutline(zero).size(), 2u);
    EXPECT_EQ(ArcAngleValue(zero), 0);
    const TGrabRect huge{{0, 0}, {0, -1e12}, {1e12, 0}, {0, 1e12}};
    const TGrabRect outline = ArcOutline(huge);
    EXPECT_LE(outline.size(), (1u << 16) + 1);
    EXPECT_TRUE(AllFinite(outline));
}
