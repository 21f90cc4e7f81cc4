// The path shapes on the page: their commands, their stored record, hit
// test and drawing, and transforms that leave breaks as breaks.
#include "tracks/TracksFixture.h"

#include "model/DrawExe.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace mirtas::test {
namespace {

TRealPoint at(double x, double y) { return {x, y}; }

class PathShapeTest : public TracksTest {
protected:
    // A path shape of a class, on the page, with the points given as its
    // first n and two spare entries after them.
    TMetaShape *shape(QStringView aName, const TGrabRect &aPoints)
    {
        std::unique_ptr<TCommonObj> made = info().CreateObject(aName.toString());
        auto *s = dynamic_cast<TMetaShape *>(made.get());
        EXPECT_NE(s, nullptr) << aName.toString().toStdString();
        TGrabRect outline = aPoints;
        outline.push_back(kBreakPoint);
        outline.push_back(at(0, 0));
        s->SetPoints(outline);
        s->Param.setObjValue(int(aPoints.size()));
        s->Param.Width = 1;
        s->Param.LineColor = kRed;
        s->ReMake();
        page->AddObj(std::move(made));
        return s;
    }
    // Two strokes: (10,10)-(50,10) and (10,40)-(50,40).
    TMetaShape *twoStrokes(QStringView aName = u"フリー軌跡")
    {
        return shape(aName, {kBreakPoint, at(10, 10), at(50, 10), kBreakPoint, at(10, 40), at(50, 40)});
    }
};

TEST_F(PathShapeTest, FreePathsIgnoreShapeAddWhileOtherPathsStartAStroke)
{
    struct {
        QStringView name;
        bool ignores;
    } const cases[] = {{u"フリー軌跡", true}, {u"トレー軌跡", true}, {u"ペン軌跡", false}, {u"アニメ軌跡", false}};
    for (const auto &c : cases) {
        TMetaShape *s = twoStrokes(c.name);
        const TGrabRect before = s->Points();
        EXPECT_TRUE(send(*s, tracecmd::ShapeAdd, QVariantList{QVariant(), 0, 0, 10, 10}));
        if (c.ignores) {
            EXPECT_EQ(s->PointCount(), 6) << c.name.toString().toStdString();
            EXPECT_EQ(s->Points(), before);
        } else {
            // A break joins the list: the next point starts a new stroke.
            EXPECT_EQ(s->PointCount(), 7) << c.name.toString().toStdString();
            EXPECT_EQ(inUse(s->Points(), 6), inUse(before, 6));
            EXPECT_TRUE(IsBreak(s->Points()[6]) && IsBreak(s->Points()[7]));
        }
        EXPECT_TRUE(send(*s, tracecmd::ShapeUpdate));
        EXPECT_FALSE(send(*s, u"ファイル名"));
    }
    // A free path takes the break after its last point into the list when
    // a tray starts tracing again.
    TMetaShape *free = twoStrokes();
    EXPECT_FALSE(send(*free, tracecmd::Start));
    EXPECT_EQ(free->PointCount(), 7);
}

TEST_F(PathShapeTest, APathIsStoredWithEveryPointAndItsCount)
{
    TMetaShape *s = twoStrokes(u"ペン軌跡");
    s->Param.Layer = 11;
    auto back = readBack(recordOf(*s));
    auto *read = dynamic_cast<TPenShape *>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Points(), s->Points()); // breaks and spare entries included
    EXPECT_EQ(read->PointCount(), 6);
    EXPECT_EQ(read->Param, s->Param);
    EXPECT_EQ(recordOf(*read), recordOf(*s));
}

TEST_F(PathShapeTest, AStoredCountPastThePointsIsCutToThem)
{
    for (std::int32_t stored : {6, 7, 9, 1 << 30, -3}) {
        TMetaShape *s = twoStrokes();
        s->Param.setObjValue(stored);
        auto back = readBack(recordOf(*s));
        auto *read = dynamic_cast<TMetaShape *>(back.get());
        ASSERT_NE(read, nullptr) << stored;
        const int expected = std::clamp(stored, 0, 8);
        EXPECT_EQ(read->PointCount(), expected) << stored;
        EXPECT_EQ(read->Param.objValue(), expected) << stored;
        // Drawing, hit tests and new points stay within the array.
        read->ReMake();
        painted(*read);
        read->Search(at(30, 10), k_All);
        read->MoveTo(at(60, 60), ssLeft);
        send(*read, tracecmd::Start);
        EXPECT_LT(size_t(read->PointCount()), read->Points().size());
    }
}

TEST_F(PathShapeTest, APathIsHitAlongItsSegmentsOnly)
{
    TMetaShape *s = twoStrokes();
    struct {
        TRealPoint p;
        bool hit;
    } const cases[] = {
        {{30, 10}, true},  {{30, 15}, true},  {{30, 16}, false}, {{30, 40}, false}, // the last point is left out
        {{30, 25}, true},  // the strokes are joined across the break
        {{55, 10}, false}, {{10.4, 10}, true}, {{40, 35}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(s->Search(c.p, k_All) == s, c.hit) << c.p.rx << "," << c.p.ry;
    s->Param.Rocking = true;
    EXPECT_EQ(s->Search(at(30, 10), k_noRock), nullptr);
}

TEST_F(PathShapeTest, APathDrawsItsStrokesApartAndNothingBelowThreePoints)
{
    TMetaShape *s = twoStrokes();
    const QImage image = painted(*s);
    EXPECT_EQ(image.pixel(30, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(30, 40), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(30, 25), qRgb(255, 255, 255)); // no line across the break
    EXPECT_EQ(s->BoundsRect(), QRect(10, 10, 40, 30));

    TMetaShape *short_ = shape(u"フリー軌跡", {kBreakPoint, at(10, 10)});
    EXPECT_EQ(inkOf(painted(*short_)), 0);
}

// A repaint copies the shape's kept picture of its path; what it shows must
// be exactly what stroking the points shows, also after every kind of change
// and on painters where a copy would not be exact (scaled, translucent).
TEST_F(PathShapeTest, APathRepaintedFromItsPictureShowsExactlyTheStrokedPoints)
{
    TGrabRect points{kBreakPoint};
    for (int i = 0; i < 300; ++i) {
        if (i == 150)
            points.push_back(kBreakPoint);
        const double t = i * 0.05;
        points.push_back(at(100 + 70 * std::sin(t * 1.3), 100 + 60 * std::cos(t * 0.9)));
    }
    TMetaShape *s = shape(u"ペン軌跡", points);
    // aSetUp prepares the painter; the shape is drawn twice (the second
    // time from the kept picture) and compared with the stroke itself.
    auto check = [&](const char *aWhat, const std::function<void(QPainter &)> &aSetUp) {
        const int n = s->PointCount();
        const int width = s->Param.Width;
        auto render = [&](bool aStroke) {
            QImage image(200, 200, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            aSetUp(painter);
            TCanvas canvas(painter);
            if (aStroke) {
                DrawBrokenPolyline(canvas, s->Points(), n, s->Param.LineColor, width);
            } else {
                s->Paint(canvas);
                painter.save(); // clear what the first paint left
                painter.setOpacity(1.0);
                painter.fillRect(0, 0, 200, 200, Qt::white);
                painter.restore();
                s->Paint(canvas);
            }
            return image;
        };
        EXPECT_EQ(render(false), render(true)) << aWhat;
    };
    const auto plain = [](QPainter &) {};
    for (int width : {1, 3, 10}) {
        s->Param.Width = width;
        s->ReMake();
        check("plain", plain);
    }
    check("shifted", [](QPainter &p) { p.translate(7, -3); });
    check("scaled", [](QPainter &p) { p.scale(0.5, 0.5); });
    check("translucent", [](QPainter &p) { p.setOpacity(0.5); });
    check("clipped", [](QPainter &p) { p.setClipRect(40, 40, 60, 60); });
    s->Move(at(5, 9), nullptr, true);
    check("moved", plain);
    s->Param.LineColor = 0x00FF00;
    check("recoloured", plain);
    s->SetPointCount(s->PointCount() - 40);
    check("shortened", plain);
    s->Rotate(0.3);
    check("turned", plain);
}

TEST_F(PathShapeTest, ActionsMoveTurnAndMirrorThePathWhileBreaksStayBreaks)
{
    TMetaShape *s = twoStrokes();
    auto *exe = dynamic_cast<TDrawExe *>(s->Ex());
    ASSERT_NE(exe, nullptr);
    auto expectBreaks = [&] {
        for (size_t i : {0u, 3u, 6u})
            EXPECT_TRUE(IsBreak(s->Points()[i])) << i;
    };

    exe->Move(at(5, 100));
    expectBreaks();
    EXPECT_EQ(s->Points()[1], at(15, 110));
    EXPECT_EQ(s->Points()[5], at(55, 140));

    s->ReverseObj();
    expectBreaks();
    EXPECT_EQ(s->Points()[1], at(55, 110));
    EXPECT_EQ(s->Points()[5], at(15, 140));

    TActParam turn;
    turn.Angle = M_PI;
    exe->ActRotate(turn); // about the middle of the path
    expectBreaks();
    EXPECT_NEAR(s->Points()[1].rx, 15, 1e-9);
    EXPECT_NEAR(s->Points()[1].ry, 140, 1e-9);
    EXPECT_NEAR(s->Points()[4].rx, 15, 1e-9);
    EXPECT_NEAR(s->Points()[4].ry, 110, 1e-9);

    s->Scaling(2.0, at(0, 0));
    expectBreaks();
    EXPECT_NEAR(s->Points()[1].rx, 30, 1e-9);
}

} // namespace
} // namespace mirtas::test
