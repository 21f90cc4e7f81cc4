/*
 * Exercises the figure classes through the shared FigureTest fixture, whose make builds a figure
 * with its name, bounds and centres already computed. Most tests drive a figure through its own
 * value, read with Value and written with Data under one item name. Data returns false when a
 * figure refuses a value, and the points are then expected unchanged. roundTrip writes a figure as
 * a record and reads it back in whatever system mode the context is in at that moment, so a test
 * that switches mode must do so before the round trip.
 */
#include "FigureFixture.h"

#include "figures/Arcs.h"
#include "figures/Circles.h"
#include "figures/Polygons.h"
#include "figures/Rectangles.h"
#include "figures/Triangles.h"
#include "platform/GeomFunc.h"

#include "platform/GeomTestUtil.h"

#include <cmath>
#include <cstring>
#include <numbers>

using namespace mirtas;
using mirtas::test::FigureTest;
using mirtas::test::PointNear;

namespace {

// The single item name that both Value and Data take for a figure's own value: its area, an arc's
// angle, or the class's origin value when there is no area.
const QString kOwnValue = QStringLiteral("固有値");

// EXPECT_TRUE only records a failure, so a figure that does not answer the item still returns,
// giving an empty QVariant that then fails the caller's comparison.
QVariant valueOf(const TCommonObj &aObj)
{
    QVariant v;
    EXPECT_TRUE(aObj.Value(kOwnValue, v));
    return v;
}

} // namespace

TEST_F(FigureTest, RegistryRowsAndDefaultParameters)
{
    // One expected registry entry per figure name; grabs is the handle count that a new object of
    // the class starts with, and origin is the class's Origin64.
    struct Row {
        const char *name;
        int indexNo;
        const char *caption;
        const char *filePath;
        int grabs;
        std::int64_t origin;
    };
    const Row rows[] = {
        {"四角形", 265, "四角形", "FIG_FREERECT.bmp", 8, 4},   {"平行四辺形", 295, "平行四辺", "tool_para.jpg", 8, 4},
        {"台形", 290, "台形", "fig_trape.jpg", 4, 4},           {"正方形", 270, "正方形", "fig_square.jpg", 4, 4},
        {"菱形", 264, "菱形", "Hishigata.bmp", 8, 4},           {"長方形", 280, "長方形", "fig_rectangle.jpg", 8, 4},
        {"三角形", 260, "三角形", "fig_triangle.jpg", 6, 3},    {"等積三角形", 263, "等積三角", "tool_areatri.jpg", 6, 3},
        {"直角三角形", 250, "直角3角形", "fig_triangle.jpg", 6, 3},
        {"直角2等辺3角形", 262, "直角2等辺3角形", "Chonitouhen.bmp", 6, 3},
        {"正三角形", 240, "正三角形", "fig_regtri.jpg", 6, 3},   {"二等辺三角形", 250, "2等辺3角", "fig_anitri.jpg", 6, 3},
        {"楕円", 510, "楕円", "fig_oval.jpg", 4, 0},             {"真円", 500, "真円", "fig_circle.jpg", 4, 0},
        {"円弧", 550, "円弧", "fig_arc.jpg", 4, 0},              {"扇形", 540, "扇形", "fig_fan.jpg", 4, 0},
        {"多角形", 335, "多角形", "fig_polygon.jpg", 8, 0},      {"正五角形", 300, "正五角形", "fig_penta.jpg", 5, 5},
        {"正六角形", 310, "正六角形", "fig_hexa.jpg", 6, 6},     {"正多角形", 330, "正多角形", "Npgon.jpg", 7, 0},
    };
    // Each name is looked up in author mode, then an object is created by that same name so that
    // its starting parameters can be checked against the row.
    for (const Row &r : rows) {
        const QString name = QString::fromUtf8(r.name);
        SCOPED_TRACE(name.toStdString());
        const TObjInfo *cls = ctx->ObjClassList().GetObjClass(name, otAuthor);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->IndexNo, r.indexNo);
        EXPECT_EQ(cls->ClassName, QStringLiteral("図形"));
        EXPECT_EQ(cls->Caption, QString::fromUtf8(r.caption));
        EXPECT_EQ(cls->Hint, name + QStringLiteral("をかく"));
        EXPECT_EQ(cls->FilePath, QString::fromUtf8(r.filePath));
        EXPECT_EQ(cls->Origin64, r.origin);
        EXPECT_EQ(cls->ActType, setOf(atShow, atDrag, atSize, atRotate, atAdsorb));

        // The registry row and the created object are separate things, so this checks that the
        // Grabs count in Param and the handles in GrabInfo agree.
        const std::unique_ptr<TCommonObj> obj = info().CreateObject(name);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->Param.ObjName, name);
        EXPECT_EQ(obj->Param.Grabs, r.grabs);
        EXPECT_EQ(obj->GrabInfo()->Count(), r.grabs);
        EXPECT_EQ(obj->Param.Layer, 10);
        EXPECT_EQ(obj->Param.Priority, 50);
        EXPECT_EQ(obj->Param.Width, 1);
        EXPECT_EQ(obj->Param.LineColor, clBlack);
        // The arc is the one row drawn as a bare line, with no face colour and no coating; every
        // other figure starts filled in white.
        const bool arc = name == QStringLiteral("円弧");
        EXPECT_EQ(obj->Param.FaceColor, arc ? clNone : clWhite);
        EXPECT_EQ(obj->Param.Coating, !arc);
        // Only the area-keeping triangle starts with atSize, so a lesson user can resize it; every
        // other figure starts with show only.
        EXPECT_EQ(obj->Param.ActType, name == QStringLiteral("等積三角形") ? setOf(atShow, atSize) : setOf(atShow));
    }
    EXPECT_EQ(ctx->ObjClassList().GetObjClass(QStringLiteral("円弧"), otAuthor)->FormType, setOf(otAtLine));
    auto ngon = info().CreateObject(QStringLiteral("正多角形"));
    // The regular n-gon keeps its corner count as text, and a new one has seven, which matches its
    // seven grabs in the table.
    EXPECT_EQ(ngon->Param.Text, QStringLiteral("7"));
}

TEST_F(FigureTest, AreaKeepingTriangleChangesClassWithTheMode)
{
    // In author mode this name creates TkTriangle. After the switch to exec mode, the same record
    // reads back as TkTrianglep, with the points kept and an Ex part attached.
    auto author = info().CreateObject(QStringLiteral("等積三角形"));
    EXPECT_NE(dynamic_cast<TkTriangle *>(author.get()), nullptr);
    // The mode has to change before roundTrip, because readBack chooses the class for the mode
    // that is current when it reads.
    ctx->SysInfo().SetSysMode(smExec);
    auto lesson = roundTrip(*author);
    ASSERT_NE(dynamic_cast<TkTrianglep *>(lesson.get()), nullptr);
    EXPECT_EQ(lesson->Points(), author->Points());
    EXPECT_NE(lesson->Ex(), nullptr);
    EXPECT_EQ(TkTrianglep::ClassInfo().IndexNo, 1301);
    EXPECT_EQ(TkTrianglep::ClassInfo().Caption, QStringLiteral("等積変形"));
    EXPECT_EQ(TkTrianglep::ClassInfo().Hint, QStringLiteral("三角形の等積変形"));
}

TEST_F(FigureTest, OwnValuesAt96Dpi)
{
    // Every figure at its default shape: the area in cm² (whole mm² / 100 at
    // 96 / 25.4 pixels per mm, worked out from the default points), or the
    // arc's angle; then a value set through the command reads back.
    struct Case {
        // value is the own value expected at the default shape, and set is a value written through
        // Data that must read back within 1e-9.
        std::unique_ptr<TCommonObj> obj;
        QVariant value;
        double set;
    };
    // Worked example for the first case: 100 × 70 is 7000 px². At 96 / 25.4 ≈ 3.78 px per mm that
    // is about 489.9 mm², kept as 490 whole mm², which reads as 4.9 cm².
    Case cases[] = {
        {make<TkRectanglef>(), 4.9, 12.5},   // 100 × 70
        {make<TkRectangleh>(), 4.48, 3.0},   // base 80, height 80
        {make<TkRectangled>(), 2.77, 7.25},  // (30 + 90) / 2 × 66
        {make<TkRectangles>(), 3.05, 1.0},   // 66 × 66
        {make<TkRecthisi>(), 2.52, 20.0},    // diagonals 120 and 60
        {make<TRectangle>(), 6.1, 0.5},      // 132 × 66
        {make<TkTriangl>(), 1.61, 4.0},      // 96 × 48 / 2
        {make<TkTriangle>(), 1.61, 4.0},
        {make<TkTrianglep>(), 1.61, 4.0},
        {make<TkTriangle3>(), 1.61, 9.99},
        {make<TkTriangle4>(), 1.75, 2.5},    // legs 100 / √2
        {make<TkTriangles>(), 2.05, 6.0},    // circumradius 47.5
        {make<TIsoscelesTriangle>(), 2.84, 6.0}, // base 90, height 90
        {make<TkCircle>(), 6.33, 50.0},      // π × 60 × 48
        {make<TkCircles>(), 2.25, 50.0},     // π × 32²
        {make<TkOctagonf>(), 4.9, 2.0},      // eight triangles of 70 × 35 × sin 45°, rounded points
        {make<TkOctagons5>(), 4.16, 2.0},    // radius 50
        {make<TkOctagons6>(), 4.18, 8.0},
        {make<TkOctagonfs>(), 4.79, 8.0},    // seven corners, radius 50
        {make<TkCircleko>(), 90, 135.0},
        {make<TkCircleoug>(), 90, 45.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.obj->Param.ObjName.toStdString());
        EXPECT_EQ(valueOf(*c.obj), c.value);
        // ASSERT is used because, after a refused set, the read-back comparison would say nothing.
        ASSERT_TRUE(c.obj->Data(kOwnValue, c.set));
        EXPECT_NEAR(valueOf(*c.obj).toDouble(), c.set, 1e-9);
    }
    // The page zoom does not enter the value.
    ctx->SysInfo().SetZoom(2.0);
    // The figure is made after the zoom has changed and still answers 1.61, so the area is
    // measured at 96 dpi and not in zoomed screen pixels.
    auto tri = make<TkTriangl>();
    EXPECT_EQ(valueOf(*tri), QVariant(1.61));
}

TEST_F(FigureTest, SettingTheAreaScalesAboutTheBalanceCentre)
{
    // An ellipse of exactly 100 square centimetres at 96 dpi.
    const double ppmm = 96.0 / 25.4;
    const double a = 150.0;
    // b is chosen so that π·a·b equals 100 cm² in pixels, that is 10000 mm² × ppmm² / (π·a).
    const double b = 10000.0 * ppmm * ppmm / (std::numbers::pi * a);
    auto e = make<TkCircle>();
    // The four points are the axis ends (top, right, bottom, left) about (0, 0). SetCenter then
    // puts the balance centre there before any scaling.
    e->SetPoints({{0, -a}, {b, 0}, {0, a}, {-b, 0}});
    e->Maker()->SetCenter();
    EXPECT_EQ(valueOf(*e), QVariant(100.0));
    // A quarter of the area halves each half axis about the balance centre (0, 0), so the top
    // point moves to −a/2 and the right point to b/2.
    ASSERT_TRUE(e->Data(kOwnValue, 25));
    EXPECT_TRUE(PointNear(e->Points()[0], {0, -a / 2}, 1e-9));
    EXPECT_TRUE(PointNear(e->Points()[1], {b / 2, 0}, 1e-9));
    EXPECT_EQ(valueOf(*e), QVariant(25.0));
    // Conductors pass [source, value, tag].
    ASSERT_TRUE(e->Data(kOwnValue, QVariantList{QString(), 100, QStringLiteral("計算値")}));
    EXPECT_EQ(valueOf(*e), QVariant(100.0));

    // A quadrilateral's area comes from its corners, not its side handles.
    auto r = make<TRectangle>();
    ASSERT_TRUE(r->Data(kOwnValue, 24.4));
    EXPECT_EQ(valueOf(*r), QVariant(24.4));
    // After scaling to 24.4, side handle 4 still lies midway between corners 0 and 3, so the side
    // handles follow the scaled corners.
    EXPECT_TRUE(PointNear(r->Points()[4], MidPoint(r->Points()[0], r->Points()[3]), 1e-9));
}

TEST_F(FigureTest, FigureWithoutAreaAnswersItsOriginAndCannotBeScaled)
{
    auto t = make<TkTriangl>();
    // Three collinear points give the triangle no area.
    t->GrabToPolygon({{0, 0}, {50, 0}, {100, 0}});
    const TGrabRect before = t->Points();
    // With no area, the value falls back to the class's origin value, which is 3 for triangles
    // (see the registry rows), answered as a 64-bit integer.
    EXPECT_EQ(valueOf(*t), QVariant::fromValue<qint64>(3));
    EXPECT_FALSE(t->Data(kOwnValue, 5));
    EXPECT_EQ(t->Points(), before);
    auto sq = make<TkRectangles>();
    // A zero, a negative and a non-numeric area are each refused.
    EXPECT_FALSE(sq->Data(kOwnValue, 0));
    EXPECT_FALSE(sq->Data(kOwnValue, -4));
    EXPECT_FALSE(sq->Data(kOwnValue, QStringLiteral("abc")));
}

TEST_F(FigureTest, ArcValueIsItsAngle)
{
    auto arc = make<TkCircleko>();
    // An arc's value is its angle in whole degrees: 180.7 reads back as 180, and −90 wraps round
    // to 270.
    ASSERT_TRUE(arc->Data(kOwnValue, 180.7));
    EXPECT_EQ(valueOf(*arc), QVariant(180));
    auto sector = make<TkCircleoug>();
    ASSERT_TRUE(sector->Data(kOwnValue, -90));
    EXPECT_EQ(valueOf(*sector), QVariant(270));
}

TEST_F(FigureTest, RegularPolygonCornersFromABookStayWithinRange)
{
    struct Case { const char *text; int corners; };
    // Corner counts read from a record are clamped to 3..50, and text that is not a number gives
    // the default of 7. The text, points and grabs all follow the clamped count, for example "99"
    // → 50 and "-7" → 3.
    for (const Case c : {Case{"99", 50}, {"2", 3}, {"-7", 3}, {"12", 12}, {"x", 7}}) {
        auto n = make<TkOctagonfs>();
        n->Param.Text = QString::fromLatin1(c.text);
        auto back = roundTrip(*n);
        auto *read = dynamic_cast<TkOctagonfs *>(back.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Corners(), c.corners) << c.text;
        EXPECT_EQ(read->Points().size(), std::size_t(c.corners)) << c.text;
        EXPECT_EQ(read->Param.Text, QString::number(c.corners)) << c.text;
        EXPECT_EQ(read->GrabInfo()->Count(), c.corners) << c.text;
    }
}

TEST_F(FigureTest, RegularPolygonPanelAcceptsThreeToFifty)
{
    auto n = make<TkOctagonfs>();
    // 2 and 51 lie just outside the accepted 3..50. Each is refused with its own message, and the
    // corner count stays at 7.
    for (int bad : {2, 51}) {
        EXPECT_FALSE(n->Rs_NumberSpec(bad, messages));
        EXPECT_EQ(n->Corners(), 7);
    }
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("3～50 を入力して下さい。"));
    EXPECT_EQ(messages.shown()[0].kind, TMsgKind::Information);
    EXPECT_EQ(messages.shown()[0].buttons, TMsgButtons::Ok);

    // The first corner is kept so that the test can check it stays in place when the corner count
    // changes.
    const TRealPoint first = n->Points()[0];
    ASSERT_TRUE(n->Rs_NumberSpec(5, messages));
    EXPECT_EQ(n->Param.Text, QStringLiteral("5"));
    ASSERT_EQ(n->Points().size(), 5u);
    EXPECT_TRUE(PointNear(n->Points()[0], first, 1e-9));
    // Four deletions from five corners stop at three, the least a regular polygon keeps.
    for (int i = 0; i < 4; ++i)
        n->DelPoint(0);
    EXPECT_EQ(n->Corners(), 3);
    EXPECT_EQ(n->Points().size(), 3u);
}

TEST_F(FigureTest, FreePolygonCreationAndDeletion)
{
    auto p = make<TkOctagonf>();
    TGrabRect grabs = p->Points();
    grabs[0] = {0, 0};
    // After the press, vertex 1 follows the mouse; click 1 places it.
    ASSERT_EQ(p->ActiveGrab(0), 1);
    // The offset is chosen so that vertex 1 lands on (100, 0). The outline then holds just the two
    // placed vertices.
    grabs = p->FormatGrab(1, {100 - grabs[1].rx, -grabs[1].ry}, grabs, 1);
    ASSERT_EQ(grabs.size(), 2u);
    p->GrabToPolygon({{0, 0}, {100, 0}, {100, 0}});
    // A right click with two vertices placed does not end creation.
    ASSERT_EQ(p->ActiveGrab(1), 2);
    EXPECT_FALSE(p->IsCreateEnd(Qt::RightButton, 1, grabs, {100, 0}));
    TRealPoint offset{0, 3};
    // CheckForm refuses a third vertex that lies on the line through vertices 0 and 1.
    EXPECT_FALSE(p->CheckForm(2, {{0, 0}, {100, 0}, {50, 0}}, offset)); // on the line 0-1
    // The fourth point repeats the third, because it is the point that follows the mouse.
    p->GrabToPolygon({{0, 0}, {100, 0}, {50, 60}, {50, 60}});
    ASSERT_EQ(p->ActiveGrab(2), 3);
    EXPECT_FALSE(p->IsCreateEnd(Qt::LeftButton, 2, p->Points(), {50, 60}));
    // Ending with three vertices drops the following point, which leaves three points and three
    // grabs.
    ASSERT_TRUE(p->IsCreateEnd(Qt::RightButton, 2, p->Points(), {50, 60}));
    EXPECT_EQ(p->Points(), (TGrabRect{{0, 0}, {100, 0}, {50, 60}}));
    EXPECT_EQ(p->Param.Grabs, 3);
    EXPECT_EQ(p->GrabInfo()->Count(), 3);
    // Three vertices are the least.
    p->DelPoint(1);
    EXPECT_EQ(p->Points().size(), 3u);
    // SupPoint puts (50, −10) at index 1, between vertices 0 and 1.
    p->SupPoint({50, -10});
    ASSERT_EQ(p->Points().size(), 4u);
    EXPECT_EQ(p->Points()[1], (TRealPoint{50, -10}));
    p->DelPoint(1);
    EXPECT_EQ(p->Points().size(), 3u);
}

TEST_F(FigureTest, ArcCreationEndsWithTheThirdClick)
{
    auto arc = make<TkCircleko>();
    // Each of the first three clicks activates the next grab and keeps the arc in creation. The
    // left click at step 3 then ends creation with four grabs.
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(arc->ActiveGrab(step), step + 1);
        EXPECT_TRUE(arc->Creating());
        EXPECT_FALSE(arc->IsCreateEnd(Qt::LeftButton, step, arc->Points(), {}));
    }
    EXPECT_TRUE(arc->IsCreateEnd(Qt::LeftButton, 3, arc->Points(), {}));
    EXPECT_FALSE(arc->Creating());
    EXPECT_EQ(arc->Param.Grabs, 4);
}

TEST_F(FigureTest, OldIsoscelesRecordsAreReordered)
{
    auto t = make<TIsoscelesTriangle>();
    const TGrabRect stored{{0, 0}, {45, -90}, {90, 0}}; // apex stored second in old records
    t->GrabToPolygon(stored);
    // The grab form is set on handle 1, the apex, so the test can check that the form moves with
    // the apex when an old record is reordered.
    t->SetGrabForm(1, gfCircle);
    TMetaStream out;
    writeObject(out, *t);
    QByteArray record = out.data();
    float version = 0.0f;
    // The record's version is the float in bytes 4 to 7, and current records carry 2.12.
    std::memcpy(&version, record.constData() + 4, 4);
    EXPECT_FLOAT_EQ(version, 2.12f);

    auto current = readBack(record);
    EXPECT_EQ(TGrabRect(current->Points().begin(), current->Points().begin() + 3), stored);

    // Patching the version to 2.11 makes the reader treat the record as an old one. The apex moves
    // to index 0 and takes its circle grab form with it, while handle 1 gets the rectangle form.
    version = 2.11f;
    std::memcpy(record.data() + 4, &version, 4);
    auto old = readBack(record);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(TGrabRect(old->Points().begin(), old->Points().begin() + 3), (TGrabRect{{45, -90}, {90, 0}, {0, 0}}));
    // Index 5 is recomputed as the midpoint of the base from (90, 0) to (0, 0).
    EXPECT_TRUE(PointNear(old->Points()[5], {45, 0})); // base midpoint
    EXPECT_EQ(old->GetGrabForm(0), gfCircle);
    EXPECT_EQ(old->GetGrabForm(1), gfRect);
}

TEST_F(FigureTest, UnusableOutlinesFromABookGiveWayToTheDefault)
{
    auto t = make<TkTriangl>();
    // When a record's outline cannot make the figure, whether from too few points, a NaN or an
    // out-of-range coordinate, reading it back gives the class's default outline instead.
    t->SetPoints({{1, 2}, {3, 4}}); // too short for a triangle
    auto back = roundTrip(*t);
    ASSERT_NE(dynamic_cast<TkTriangl *>(back.get()), nullptr);
    EXPECT_EQ(back->Points(), TriDefault(TTriKind::Free));

    auto c = make<TkCircle>();
    c->SetPoints({{0, NAN}, {1, 0}, {0, 1}, {-1, 0}});
    EXPECT_EQ(roundTrip(*c)->Points(), EllipseDefault(TEllipseKind::Ellipse));

    auto r = make<TkRectanglef>();
    r->SetPoints({{0, 0}, {1e300, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(roundTrip(*r)->Points(), QuadDefault(TQuadKind::Free));
}

TEST_F(FigureTest, MakersKeepTheBalanceCentre)
{
    auto r = make<TRectangle>();
    // The default rectangle spans (0, 0) to (132, 66), so both of its centres sit at the middle.
    EXPECT_TRUE(PointNear(r->BCenter(), {66, 33}));
    EXPECT_TRUE(PointNear(r->RCenter(), {66, 33}));
    auto t = make<TkTriangl>();
    // This is the centroid of the default corners (12, −48), (12, 48) and (−36, 48): (−12 / 3, 48
    // / 3) = (−4, 16).
    EXPECT_TRUE(PointNear(t->BCenter(), {-4, 16}));
    auto e = make<TkCircle>();
    EXPECT_TRUE(PointNear(e->BCenter(), {0, 0}));
    EXPECT_EQ(e->BoundsRect(), QRect(QPoint(-61, -49), QPoint(62, 50)));
    auto ngon = make<TkOctagonfs>();
    // For the n-gon, the pentagon and the arc, the rotation centre follows a move to (10, 20).
    ngon->Move({10, 20});
    EXPECT_TRUE(PointNear(ngon->RCenter(), {10, 20}, 1e-9));
    auto penta = make<TkOctagons5>();
    penta->Move({10, 20});
    EXPECT_TRUE(PointNear(penta->RCenter(), {10, 20}, 1e-9));
    auto arc = make<TkCircleko>();
    arc->Move({10, 20});
    EXPECT_TRUE(PointNear(arc->RCenter(), {10, 20}));
    EXPECT_TRUE(arc->BoundsRect().contains(QPoint(57, -57)));
}
