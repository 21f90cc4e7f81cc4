// The ruler: its reading in millimetres, its graduation at true size, its
// reshaping, the zones of its ends, and its record.
#include "PaintRecorder.h"
#include "ToolFixture.h"

#include "platform/GeomFunc.h"
#include "tools/Graduation.h"
#include "tools/Ruler.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace mirtas::test {
namespace {

constexpr double kMM = 96.0 / 25.4; // pixels per millimetre at 96 dpi
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

class RulerTest : public ToolTest {
protected:
    // A default ruler (400 × 64) with its corner p0 at (50, 50).
    std::unique_ptr<TDrawObj> ruler() { return place(QStringLiteral("定規"), TRealPoint(50, 50)); }
};

bool finite(const QLineF &l) { return std::isfinite(l.x1() + l.y1() + l.x2() + l.y2()); }

// The black ticks: vertical lines whose foot is on the edge y = aEdge.
std::vector<QLineF> ticksFrom(const std::vector<TRecordedShape> &aShapes, double aEdge)
{
    std::vector<QLineF> ticks;
    for (const TRecordedShape &s : only(aShapes, TRecordedShape::Line, kBlack))
        if (std::abs(s.Segment.dx()) < 1e-9 && std::abs(s.Segment.y1() - aEdge) < 1e-9)
            ticks.push_back(s.Segment);
    return ticks;
}

int countDots(const std::vector<TRecordedShape> &aShapes, double aRadius)
{
    int n = 0;
    for (const TRecordedShape &s : only(aShapes, TRecordedShape::Ellipse))
        n += s.Brush == kRed && std::abs(s.Box.width() / 2.0 - aRadius) < 1e-9;
    return n;
}

TEST_F(RulerTest, ReadsItsLengthInWholeMillimetres)
{
    struct Case {
        double stretch; // the right end dragged by this
        double zoom;    // the page's zoom
        const char *mm;
    };
    for (const Case &c : {Case{0, 1, "106"}, Case{-22, 1, "100"}, Case{167, 1, "150"}, Case{-302, 1, "26"},
                          Case{0, 2, "53"}}) {
        auto r = ruler();
        ctx->SysInfo().SetZoom(c.zoom);
        ASSERT_TRUE(dragHandle(*r, 5, {c.stretch, 0}));
        EXPECT_EQ(reading(*r), QString::fromLatin1(c.mm)) << c.stretch << " at zoom " << c.zoom;
        QVariant unit;
        EXPECT_TRUE(r->Value(QStringLiteral("固有値単位"), unit));
        EXPECT_EQ(unit.toString(), QStringLiteral("mm"));
    }
}

TEST_F(RulerTest, SettingTheLengthMovesTheRightEndOnly)
{
    for (const double turn : {0.0, std::numbers::pi / 6}) {
        auto r = ruler();
        r->Rotate(turn);
        const TGrabRect before = r->Points();
        ASSERT_TRUE(r->Data(QStringLiteral("固有値"), 150));
        EXPECT_EQ(reading(*r), QStringLiteral("150"));
        const TGrabRect &after = r->Points();
        for (const int kept : {0, 3, 4}) // the left side and the left end
            EXPECT_LT(Distance(after[kept], before[kept]), 1e-9) << kept << " turned " << turn;
        EXPECT_NEAR(Distance(after[2], after[3]), 567.0, 1e-6) << turn; // RoundReal(150 × 3.7795)
        EXPECT_NEAR(Distance(after[1], after[2]), 64.0, 1e-6);
    }
    // Given as a conductor gives it.
    auto r = ruler();
    EXPECT_TRUE(r->Data(QStringLiteral("固有値"), QVariantList{QStringLiteral("src"), 120, 0}));
    EXPECT_EQ(reading(*r), QStringLiteral("120"));
}

TEST_F(RulerTest, LengthsThatCannotBeAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const QVariant &v : {QVariant(0), QVariant(-30), QVariant(nan), QVariant(QStringLiteral("abc")), QVariant(5),
                              QVariant(std::numeric_limits<double>::infinity())}) {
        auto r = ruler();
        const TGrabRect before = r->Points();
        EXPECT_FALSE(r->Data(QStringLiteral("固有値"), v)) << v.toString().toStdString();
        EXPECT_EQ(r->Points(), before);
    }
}

TEST_F(RulerTest, TickLengthsFollowTheHeightAndTheZoom)
{
    struct Case {
        double height, zoom;
        double l, m, s;
    };
    for (const Case &c : {Case{64, 1, 20, 15, 10}, Case{30, 1, 15, 11, 8}, Case{64, 2, 40, 30, 20}}) {
        auto r = ruler();
        ASSERT_TRUE(dragHandle(*r, 7, {0, c.height - 64}));
        const std::vector<QLineF> ticks = ticksFrom(drawingOf(*r, c.zoom), 50 * c.zoom);
        // One tick a millimetre, none at the zero: 105 of them in 400 pixels.
        ASSERT_EQ(ticks.size(), 105u) << c.height;
        for (const QLineF &t : ticks) {
            const int i = int(std::lround((t.x1() - 50 * c.zoom) / (kMM * c.zoom)));
            const double want = i % 10 == 0 ? c.l : i % 5 == 0 ? c.m : c.s;
            EXPECT_DOUBLE_EQ(t.dy(), want) << "tick " << i << " at height " << c.height << " zoom " << c.zoom;
        }
    }
}

TEST_F(RulerTest, TenCentimetreMarkOnlyOnRulersLongEnough)
{
    struct Case {
        double length, height;
        int fiveCm, tenCmDots, arcs;
    };
    // 400 px: marks at 100 mm with dots at the tick, 5 mm either side and at
    // the extended tick; 380 px: no room for the dot after it; height 27:
    // twice the tick (14) does not fit, so neither the extension nor arcs.
    for (const Case &c : {Case{370, 64, 1, 0, 0}, Case{400, 64, 1, 4, 4}, Case{380, 64, 1, 3, 2},
                          Case{400, 27, 1, 3, 0}}) {
        auto r = ruler();
        ASSERT_TRUE(dragHandle(*r, 5, {c.length - 400, 0}));
        ASSERT_TRUE(dragHandle(*r, 7, {0, c.height - 64}));
        const std::vector<TRecordedShape> shapes = drawingOf(*r);
        EXPECT_EQ(countDots(shapes, 4), c.fiveCm) << c.length;
        EXPECT_EQ(countDots(shapes, 5), c.tenCmDots) << c.length << " x " << c.height;
        EXPECT_EQ(only(shapes, TRecordedShape::Polyline, kRed).size(), std::size_t(c.arcs)) << c.length;
    }
}

TEST_F(RulerTest, TicksHangIntoTheBodyHoweverTheRulerLies)
{
    struct Case {
        const char *name;
        void (*turn)(TDrawObj &);
    };
    for (const Case &c : {Case{"as made", [](TDrawObj &) {}}, Case{"mirrored", [](TDrawObj &o) { o.ReverseObj(); }},
                          Case{"upside down", [](TDrawObj &o) { o.TurnUpside(); }},
                          Case{"both", [](TDrawObj &o) { o.ReverseObj(); o.TurnUpside(); }},
                          Case{"turned", [](TDrawObj &o) { o.Rotate(2.0); }}}) {
        auto r = ruler();
        c.turn(*r);
        const TGrabRect body(r->Points().begin(), r->Points().begin() + 4);
        const TRealLine edge = TRealLine::fromPoints(body[0], body[1]);
        int onEdge = 0;
        for (const TRecordedShape &s : only(drawingOf(*r), TRecordedShape::Line, kBlack)) {
            const QPointF mid = s.Segment.center();
            EXPECT_TRUE(PointInPolygon(body, TRealPoint(mid.x(), mid.y()))) << c.name;
            onEdge += std::abs(SignedDistance(edge, TRealPoint(s.Segment.x1(), s.Segment.y1()))) < 1e-6;
        }
        // The ticks stand on the measuring edge p0-p1, counted from p0.
        EXPECT_EQ(onEdge, 105) << c.name;
    }
}

TEST_F(RulerTest, MarksStayDarkOnTheTranslucentFace)
{
    auto r = ruler(); // translucent as made: painted without a kept picture
    ASSERT_TRUE(r->IsTranslucent());
    QImage image(500, 130, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        TCanvas canvas(painter, 96);
        r->Paint(canvas);
    }
    // The face lets the white through; the ticks along a row just inside
    // the edge (the first ten millimetres) are as dark as ink.
    const QRgb face = image.pixel(250, 100);
    EXPECT_GT(qGray(face), qGray(qRgb(224, 208, 48)) + 10);
    int darkest = 255;
    for (int x = 52; x < 88; ++x)
        darkest = std::min(darkest, qGray(image.pixel(x, 55)));
    EXPECT_LT(darkest, 60);
}

TEST_F(RulerTest, ReshapesAsARectangleWithinItsLimits)
{
    struct Case {
        int grab;
        TRealPoint offset;
        bool accepted;
        double length, height;
    };
    for (const Case &c : {Case{5, {-375, 0}, true, 25, 64}, Case{5, {-376, 0}, false, 400, 64},
                          Case{4, {380, 0}, false, 400, 64}, Case{5, {-420, 0}, false, 400, 64},
                          Case{7, {0, -39}, true, 400, 25}, Case{7, {0, -40}, false, 400, 64},
                          Case{6, {0, 40}, false, 400, 64}, Case{6, {5, 20}, true, 400, 44},
                          Case{2, {40, 0}, true, 400 * 1.0975, 64 * 1.0975}}) {
        auto r = ruler();
        EXPECT_EQ(dragHandle(*r, c.grab, c.offset), c.accepted) << c.grab << " by " << c.offset.rx << ", " << c.offset.ry;
        const TGrabRect &p = r->Points();
        EXPECT_NEAR(Distance(p[0], p[1]), c.length, 0.05) << c.grab;
        EXPECT_NEAR(Distance(p[0], p[3]), c.height, 0.05) << c.grab;
        // Squared to the axes, middles recomputed.
        EXPECT_EQ(p[0].ry, p[1].ry);
        EXPECT_EQ(p[0].rx, p[3].rx);
        EXPECT_EQ(p[5], MidPoint(p[1], p[2]));
    }
}

TEST_F(RulerTest, EndsAreCaughtWithinTheirZonesAndTurnAboutTheOtherEnd)
{
    auto r = ruler();
    IOwnGrab *own = r->AsOwnGrab();
    ASSERT_NE(own, nullptr);
    // The left end is (50, 82); its zone reaches RoundReal(0.41 × 64) = 26.
    struct Case {
        int grab;
        QPoint at;
        bool caught;
    };
    for (const Case &c : {Case{4, {50 - 25, 82 + 25}, true}, Case{4, {50 - 27, 82}, false}, Case{5, {450 + 20, 82 - 20}, true},
                          Case{5, {50, 82}, false}, Case{0, {50, 50}, false}, Case{6, {250, 50}, false}})
        EXPECT_EQ(own->PtInOwnGrab(c.grab, c.at), c.caught) << c.grab << " at " << c.at.x() << ", " << c.at.y();
    for (const auto &[grab, anchor] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {2, 3}, {3, 2}, {4, 5}, {5, 4}, {6, 7}, {7, 6}, {8, -1}})
        EXPECT_EQ(r->AnchorGrab(grab), anchor) << grab;
    EXPECT_EQ(r->AdsorbPosition(), TRealPoint(50, 50));
    EXPECT_EQ(r->GetGrabForm(4), gfOwn);
    EXPECT_EQ(r->GetGrabForm(0), gfRect);
}

TEST_F(RulerTest, RecordReadsBackToTheSameBytes)
{
    for (int variant = 0; variant < 3; ++variant) {
        auto r = ruler();
        if (variant >= 1) {
            ASSERT_TRUE(dragHandle(*r, 5, {-37.5, 0}));
            r->ReverseObj();
        }
        if (variant == 2)
            r->Rotate(0.7);
        const QByteArray saved = recordOf(*r);
        std::unique_ptr<TCommonObj> back = readBack(saved);
        ASSERT_NE(dynamic_cast<TRuler *>(back.get()), nullptr);
        EXPECT_EQ(recordOf(*back), saved) << variant;
        EXPECT_EQ(back->Points(), r->Points());
        EXPECT_EQ(back->GetGrabForm(5), gfOwn);
    }
}

// The bytes of aRecord as a record older than 2.0 would hold them: that
// version, and the old event block (four empty strings) for the options.
QByteArray asOldRecord(QByteArray aRecord)
{
    const float version = 1.5f;
    std::memcpy(aRecord.data() + 4, &version, 4);
    aRecord.chop(32); // Click, Adsorb, Option1, Option2
    aRecord.append(QByteArray(16, '\0'));
    const std::int32_t length = std::int32_t(aRecord.size() - 4);
    std::memcpy(aRecord.data(), &length, 4);
    return aRecord;
}

TEST_F(RulerTest, OldRecordsAreTakenAsTurnedOver)
{
    auto plain = ruler();
    std::unique_ptr<TCommonObj> back = readBack(asOldRecord(recordOf(*plain)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Param.transform(), setOf(tfUpend, tfLineSym));

    auto upside = ruler();
    upside->TurnUpside(); // stored with tfUpend, p2 now on the negative side
    back = readBack(asOldRecord(recordOf(*upside)));
    EXPECT_EQ(back->Param.transform(), setOf(tfUpend));
}

TEST_F(RulerTest, DamagedPointsAndNumbersNeverDrawNonsense)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Points read from a book: not finite, too few, out of range.
    for (const TGrabRect &bad : {TGrabRect{{nan, 0}, {400, 0}, {400, 64}, {0, 64}}, TGrabRect{{0, 0}, {10, 0}},
                                 TGrabRect{{0, 0}, {1e300, 0}, {1e300, 64}, {0, 64}}}) {
        auto r = ruler();
        r->SetPoints(bad);
        std::unique_ptr<TCommonObj> back = readBack(recordOf(*r));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Points(), TRuler::DefaultPoints());
    }
    // A stored ruler of five kilometres draws a bounded number of ticks.
    auto longRuler = ruler();
    longRuler->SetPoints(TRuler::DefaultPoints());
    longRuler->GrabToPolygon({{0, 0}, {5e6, 0}, {5e6, 64}, {0, 64}});
    // (the ticks, the line along them, and the extended tick of each 10 cm)
    EXPECT_LE(only(drawingOf(*longRuler), TRecordedShape::Line).size(), std::size_t(grad::kMaxTicks) * 102 / 100);
    // Zooms that are no zoom draw as zoom 1.
    auto r = ruler();
    const std::size_t plain = drawingOf(*r).size();
    auto *tool = dynamic_cast<TToolObj *>(r.get());
    for (const double zoom : {0.0, -2.0, nan, std::numeric_limits<double>::infinity()}) {
        TPaintRecorder recorder;
        {
            QPainter painter(&recorder);
            TCanvas canvas(painter, 96);
            tool->ScaleDrawObj(canvas, r->Points(), zoom);
        }
        EXPECT_EQ(recorder.Shapes().size(), plain) << zoom;
        for (const TRecordedShape &s : recorder.Shapes())
            EXPECT_TRUE(s.Kind != TRecordedShape::Line || finite(s.Segment));
    }
}

TEST(GraduationScale, CountsTicksStrictlyInsideAndRefusesBadSteps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double step, length;
        int count;
    };
    for (const Case &c : {Case{10, 100, 9}, Case{10, 100.5, 10}, Case{3.7795, 400, 105}, Case{0, 100, 0},
                          Case{-1, 100, 0}, Case{nan, 100, 0}, Case{1, nan, 0}, Case{1e-9, 100, grad::kMaxTicks},
                          Case{1, 1e300, grad::kMaxTicks}})
        EXPECT_EQ((grad::TEdgeScale{{0, 0}, 0, c.step, c.length}.Count()), c.count) << c.step << " in " << c.length;
    // Along a bearing of 90° (to the right), a positive depth lies below.
    const grad::TEdgeScale right{{10, 10}, std::numbers::pi / 2, 5, 100};
    const TRealPoint p = right.At(20, 3);
    EXPECT_NEAR(p.rx, 30, 1e-12);
    EXPECT_NEAR(p.ry, 13, 1e-12);
}

} // namespace
} // namespace mirtas::test
