// The line figures as page objects: registry entries, defaults, the own
// value command, point edits, creation steps and the lesson pen's lines.
#include "LineFixture.h"

#include "figures/Arrow.h"
#include "figures/ArrowShape.h"
#include "figures/ClosedCurve.h"
#include "figures/ConicCurves.h"
#include "figures/Curve.h"
#include "figures/CurveSampling.h"
#include "figures/LineSampling.h"
#include "figures/MultiLine.h"
#include "figures/Straight.h"
#include "model/GrabInfo.h"
#include "platform/GeomFunc.h"

#include "platform/GeomTestUtil.h"

using namespace mirtas;
using namespace mirtas::test;

namespace {

const QString kOwnValue = QStringLiteral("固有値");

QVariant valueOf(const TCommonObj &aObj)
{
    QVariant v;
    EXPECT_TRUE(aObj.Value(kOwnValue, v));
    return v;
}

} // namespace

TEST_F(LineTest, RegistryEntries)
{
    struct Case { QString name; int number; TFormType forms; TActType acts; const TObjInfo *info; };
    const TActType all = setOf(atShow, atDrag, atSize, atRotate, atAdsorb);
    const Case cases[] = {
        {QStringLiteral("直線"), 210, setOf(otAtLine), all, &TStraight::ClassInfo()},
        {QStringLiteral("実直線"), 210, setOf(otAtLine, otNoThumb), setOf(atShow, atDrag, atSize, atRotate),
         &TStraightEx::ClassInfo()},
        {QStringLiteral("折れ線"), 220, setOf(otAtLine), setOf(atShow, atDrag, atSize, atRotate),
         &TMultiLine::ClassInfo()},
        {QStringLiteral("実折れ線"), -1, setOf(otAtLine), setOf(atShow, atDrag), &TMultiLineEx::ClassInfo()},
        {QStringLiteral("開曲線"), 600, setOf(otAtLine), all, &TCurve::ClassInfo()},
        {QStringLiteral("閉曲線"), 610, setOf(otLine, otSurface), all, &TClosedCurve::ClassInfo()},
        {QStringLiteral("矢印"), 1350, setOf(otAtLine), all, &TkArrow::ClassInfo()},
        {QStringLiteral("楕円弧"), 511, setOf(otAtLine), all, &TEllipticArc::ClassInfo()},
        {QStringLiteral("双曲線"), 511, setOf(otAtLine), all, &THyperbola::ClassInfo()},
    };
    for (const Case &c : cases) {
        for (TSysMode mode : {smAuthor, smExec}) {
            const TObjInfo got = ctx->ObjClassList().GetInfo(c.name, mode);
            EXPECT_EQ(got.ObjClass, c.info->ObjClass) << c.name.toStdString() << " mode " << int(mode);
        }
        EXPECT_EQ(c.info->IndexNo, c.number) << c.name.toStdString();
        EXPECT_EQ(c.info->FormType, c.forms) << c.name.toStdString();
        EXPECT_EQ(c.info->ActType, c.acts) << c.name.toStdString();
        EXPECT_EQ(c.info->ClassName, QStringLiteral("図形"));
    }
    EXPECT_EQ(TkArrow::ClassInfo().Hint, QStringLiteral("矢印をかく"));
    EXPECT_EQ(TCurve::ClassInfo().FilePath, QStringLiteral("fig_open.jpg"));
}

TEST_F(LineTest, DefaultsOfANewFigure)
{
    const auto arrow = make<TkArrow>();
    EXPECT_EQ(arrow->Param.LineColor, clNavy);
    EXPECT_EQ(arrow->Param.Grabs, 4);
    EXPECT_EQ(arrow->Points(), (TGrabRect{{0, 0}, {32, 0}, {60, 0}, {80, -20}}));
    EXPECT_EQ(arrow->BCenter(), (TRealPoint{60, 0}));

    const auto closed = make<TClosedCurve>();
    EXPECT_TRUE(closed->Param.Coating);
    EXPECT_EQ(closed->Param.FaceColor, clWhite);
    EXPECT_EQ(closed->GrabInfo()->Count(), 8);
    EXPECT_EQ(closed->SplPoints(), ClosedCurveSamples(closed->Points(), kDrawSpacing));

    const auto line = make<TStraight>();
    EXPECT_EQ(line->Param.Layer, 10);
    EXPECT_EQ(line->Param.Priority, 50);
    EXPECT_EQ(line->Param.ActType, setOf(atShow));
    EXPECT_EQ(line->Param.FaceColor, clNone);
    EXPECT_EQ(line->Points(), (TGrabRect{{0, 0}, {96, 0}}));
    EXPECT_EQ(line->BCenter(), (TRealPoint{48, 0}));
    EXPECT_EQ(line->EventParam.Adsorb, 23.0);
}

TEST_F(LineTest, OwnValuesThroughTheCommand)
{
    // A straight line set to 50 mm at 96 dpi is 188.98 pixels long, whatever
    // the page zoom.
    const auto line = make<TStraight>();
    ctx->SysInfo().SetZoom(2.0);
    ASSERT_TRUE(line->Data(kOwnValue, 50));
    EXPECT_NEAR(Distance(line->Points()[0], line->Points()[1]), 188.98, 0.005);
    EXPECT_EQ(valueOf(*line).toInt(), 50);
    EXPECT_FALSE(line->Data(kOwnValue, 0));
    EXPECT_FALSE(line->Data(kOwnValue, QStringLiteral("abc")));
    EXPECT_EQ(valueOf(*line).toInt(), 50);

    // An open curve set to 80 reads back 80; a conductor's [source, value, tag] works too.
    const auto curve = make<TCurve>();
    ASSERT_TRUE(curve->Data(kOwnValue, 80));
    EXPECT_EQ(valueOf(*curve).toInt(), 80);
    ASSERT_TRUE(curve->Data(kOwnValue, QVariantList{QString(), 30, QStringLiteral("計算値")}));
    EXPECT_EQ(valueOf(*curve).toInt(), 30);

    const auto polyline = make<TMultiLine>();
    ASSERT_TRUE(polyline->Data(kOwnValue, 120));
    EXPECT_EQ(valueOf(*polyline).toInt(), 120);

    const auto closed = make<TClosedCurve>();
    ASSERT_TRUE(closed->Data(kOwnValue, 25));
    EXPECT_NEAR(valueOf(*closed).toDouble(), 25.0, 0.011);

    // An arrow bent at a right angle answers 90; set to 45, the tip arm turns
    // and the tail stays.
    const auto arrow = make<TkArrow>({{0, 100}, {32, 100}, {100, 100}, {100, 0}});
    EXPECT_EQ(valueOf(*arrow).toInt(), 90);
    ASSERT_TRUE(arrow->Data(kOwnValue, 45));
    EXPECT_EQ(valueOf(*arrow).toInt(), 45);
    EXPECT_EQ(arrow->Points()[apTail], (TRealPoint{100, 0}));
    EXPECT_EQ(arrow->Points()[apCorner], (TRealPoint{100, 100}));
}

TEST_F(LineTest, FiguresWithoutLengthRefuseAValue)
{
    const TRealPoint p{40, 40};
    const auto line = make<TStraight>({p, p});
    EXPECT_FALSE(line->Data(kOwnValue, 50));
    EXPECT_EQ(valueOf(*line).toInt(), 0);
    const auto polyline = make<TMultiLine>({p, p, p});
    EXPECT_FALSE(polyline->Data(kOwnValue, 50));
    const auto curve = make<TCurve>({p, p, p});
    EXPECT_FALSE(curve->Data(kOwnValue, 50));
    const auto closed = make<TClosedCurve>({p, p, p});
    EXPECT_FALSE(closed->Data(kOwnValue, 5));
    EXPECT_EQ(valueOf(*closed).toLongLong(), 0); // no area: the class's origin value
    for (const TRealPoint &q : closed->Points())
        EXPECT_EQ(q, p);
}

TEST_F(LineTest, PointRemovalAndInsertionOnAPolyline)
{
    auto polyline = make<TMultiLine>({{0, 0}, {50, 0}, {50, 50}});
    EXPECT_FALSE(polyline->DeletePoint(1)); // three points cannot lose one
    polyline->SupPoint({25, 2});
    ASSERT_EQ(polyline->Points().size(), 4u);
    EXPECT_EQ(polyline->Points()[1], (TRealPoint{25, 2}));
    EXPECT_EQ(polyline->Param.Grabs, 4);
    EXPECT_EQ(polyline->GrabInfo()->Count(), 4);

    EXPECT_FALSE(polyline->DeletePoint(4));
    EXPECT_TRUE(polyline->DeletePoint(2));
    EXPECT_EQ(polyline->Points(), (TGrabRect{{0, 0}, {25, 2}, {50, 50}}));
    EXPECT_EQ(polyline->Param.Grabs, 3);
    EXPECT_EQ(polyline->GrabInfo()->Count(), 3);

    // The closed curve may take a point into its closing segment.
    auto closed = make<TClosedCurve>({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    closed->SupPoint({-3, 50});
    EXPECT_EQ(closed->Points().back(), (TRealPoint{-3, 50}));
    EXPECT_TRUE(closed->DeletePoint(0));
    EXPECT_EQ(closed->Points().size(), 4u);
}

TEST_F(LineTest, CreationSteps)
{
    // Polyline: every click adds a point that follows the mouse; only the
    // right button ends it. The handles follow the points.
    auto polyline = make<TMultiLine>();
    EXPECT_EQ(polyline->ActiveGrab(0), 1);
    EXPECT_EQ(polyline->ActiveGrab(4), 5);
    polyline->GrabToPolygon({{0, 0}, {30, 0}, {30, 30}});
    EXPECT_EQ(polyline->GrabInfo()->Count(), 3);
    EXPECT_FALSE(polyline->IsCreateEnd(Qt::LeftButton, 2, polyline->Points(), {30, 30}));
    EXPECT_TRUE(polyline->IsCreateEnd(Qt::RightButton, 2, polyline->Points(), {30, 30}));

    // Curves need three points before the right button ends them.
    auto curve = make<TCurve>();
    EXPECT_FALSE(curve->IsCreateEnd(Qt::RightButton, 1, {{0, 0}, {9, 9}}, {9, 9}));
    EXPECT_TRUE(curve->IsCreateEnd(Qt::RightButton, 2, {{0, 0}, {9, 9}, {20, 0}}, {20, 0}));

    // Closed curve: a figure-eight is accepted while creating, refused afterwards.
    auto closed = make<TClosedCurve>();
    const TGrabRect outline = closed->Points();
    TRealPoint across{44, 130};
    EXPECT_FALSE(closed->CheckForm(0, outline, across));
    EXPECT_EQ(closed->ActiveGrab(2), 3);
    EXPECT_TRUE(closed->CheckForm(0, outline, across));
    EXPECT_TRUE(closed->IsCreateEnd(Qt::RightButton, 7, outline, outline[7]));
    EXPECT_EQ(closed->ActiveGrabNo(), -1);
    EXPECT_FALSE(closed->CheckForm(0, outline, across));

    // Straight line: the end follows; creation ends once it is 5 pixels away.
    auto line = make<TStraight>();
    EXPECT_EQ(line->ActiveGrab(0), 1);
    EXPECT_FALSE(line->IsCreateEnd(Qt::LeftButton, 1, {{0, 0}, {0, 0}}, {3, 0}));
    EXPECT_TRUE(line->IsCreateEnd(Qt::LeftButton, 1, {{0, 0}, {0, 0}}, {8, 0}));
}

TEST_F(LineTest, ArrowCreation)
{
    auto arrow = make<TkArrow>();
    TGrabRect rect = {{0, 0}, {0, 0}, {0, 0}, {0, 0}}; // all at the press point
    EXPECT_EQ(arrow->ActiveGrab(0), apCorner);
    TRealPoint toCorner{120, 0};
    ASSERT_TRUE(arrow->CheckForm(apCorner, rect, toCorner));
    rect = arrow->FormatGrab(apCorner, toCorner, rect, 1);
    EXPECT_TRUE(PointNear(rect[apHead], {32, 0}));
    EXPECT_FALSE(arrow->IsCreateEnd(Qt::LeftButton, 1, rect, rect[apTail]));

    EXPECT_EQ(arrow->ActiveGrab(1), apTail);
    rect = arrow->FormatGrab(apTail, {0, -50}, rect, 1);
    EXPECT_EQ(rect[apTail], (TRealPoint{120, -50}));
    EXPECT_TRUE(arrow->IsCreateEnd(Qt::LeftButton, 2, rect, rect[apTail]));
    EXPECT_EQ(arrow->ActiveGrabNo(), -1);

    // Afterwards the head point slides along the shaft.
    arrow->GrabToPolygon(rect);
    const TGrabRect moved = arrow->FormatGrab(apHead, {10, 7}, rect, 1);
    EXPECT_TRUE(PointNear(moved[apHead], {42, 0}));
    EXPECT_EQ(arrow->AnchorGrab(apTail), apCorner);
}

TEST_F(LineTest, LessonPenStrokes)
{
    // 実直線 while drawn: a relative move drags the pen end, an absolute
    // move puts both ends at the position.
    auto line = make<TStraightEx>({{10, 10}, {10, 10}});
    line->Move({5, 7}, nullptr, true);
    EXPECT_EQ(line->Points(), (TGrabRect{{10, 10}, {15, 17}}));
    line->Move({50, 60}, nullptr, false);
    EXPECT_EQ(line->Points(), (TGrabRect{{50, 60}, {50, 60}}));
    // Finished, it is a 直線 and moves as a whole.
    line->Move({20, 0}, nullptr, true);
    line->Param.ObjName = QStringLiteral("直線");
    line->Move({1, 1}, nullptr, true);
    EXPECT_EQ(line->Points(), (TGrabRect{{51, 61}, {71, 61}}));

    auto stroke = make<TMultiLineEx>({{0, 0}, {0, 0}});
    EXPECT_TRUE(stroke->IsCreateEnd(Qt::LeftButton, 0, stroke->Points(), {0, 0}));
    stroke->Move({4, 0}, nullptr, true);
    stroke->SupPoint({8, 3});
    stroke->SupPoint({9, 9});
    EXPECT_EQ(stroke->Points(), (TGrabRect{{0, 0}, {4, 0}, {8, 3}, {9, 9}}));
    stroke->Move({30, 30}, nullptr, false); // more than 3 points: the last one goes there
    EXPECT_EQ(stroke->Points().back(), (TRealPoint{30, 30}));
    EXPECT_EQ(stroke->Points().front(), (TRealPoint{0, 0}));
}
