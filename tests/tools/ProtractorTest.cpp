// The protractor: its shape and reshaping about the centre, its scale and
// numbers, its hit test and zones, and its record.
#include "PaintRecorder.h"
#include "ToolFixture.h"

#include "platform/GeomFunc.h"
#include "tools/Protractor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace mirtas::test {
namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
// 175 from the placement corner (25, 25), as the default points show.
const TRealPoint kCentre(200, 200);

class ProtractorTest : public ToolTest {
protected:
    // The default protractor (radius 175) with its centre at (200, 200).
    std::unique_ptr<TDrawObj> protractor() { return place(QStringLiteral("分度器"), TRealPoint(25, 25)); }

    // The handles come back in the order top, base right end, base left end, centre.
    static TGrabRect grabsOf(const TDrawObj &aTool)
    {
        TGrabRect grabs;
        aTool.PolygonToGrab(grabs);
        return grabs;
    }
};

TEST_F(ProtractorTest, MadeWithItsSevenPointsAndFourHandles)
{
    auto p = protractor();
    // Points 0 to 3 are the box above the base and point 4 is the centre. Points 5 and 6 close a
    // strip 12 below the base.
    EXPECT_EQ(p->Points(), (TGrabRect{{25, 25}, {375, 25}, {375, 200}, {25, 200}, {200, 200}, {375, 212}, {25, 212}}));
    EXPECT_EQ(grabsOf(*p), (TGrabRect{{200, 25}, {375, 200}, {25, 200}, kCentre}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p->GetGrabForm(i), i == 3 ? gfCircle : gfOwn) << i;
        EXPECT_TRUE(p->GrabInfo()->GetGrabMode(i) & grabMode(gmShow)) << i;
    }
    EXPECT_EQ(p->AdsorbPosition(), kCentre);
    EXPECT_EQ(p->BCenter(), kCentre);
    // A left press at count 0 ends creation, so one click places it.
    EXPECT_TRUE(p->IsCreateEnd(Qt::LeftButton, 0, p->Points(), TRealPoint(0, 0)));
    EXPECT_EQ(reading(*p), QStringLiteral("<none>"));
    EXPECT_FALSE(p->Data(QStringLiteral("固有値"), 90));
}

// The expected radius follows from where the dragged handle ends. Base end 1 moved by -145 leaves
// a radius of 30, which is accepted; by -146 it leaves 29, which is refused and keeps 175. Moving
// the centre 25 down with the top fixed gives 225 - 25 = 200.
TEST_F(ProtractorTest, HandlesOnlyGrowAndShrinkItAboutTheCentre)
{
    struct Case {
        int grab;
        TRealPoint offset;
        bool accepted;
        double radius;
        TRealPoint centre;
    };
    for (const Case &c : {
             Case{1, {25, 0}, true, 200, kCentre},
             Case{1, {25, 7}, true, 200, kCentre},       // the base end slides on the base
             Case{0, {3, -25}, true, 200, kCentre},      // the top slides on the axis
             Case{2, {-25, 0}, true, 200, kCentre},
             Case{1, {-145, 0}, true, 30, kCentre},
             Case{1, {-146, 0}, false, 175, kCentre},
             Case{1, {-155, 0}, false, 175, kCentre},    // 20 from the centre
             Case{3, {0, 25}, true, 200, {200, 225}},    // the top stays
             Case{3, {0, -160}, false, 175, kCentre},
             Case{0, {0, 200}, false, 175, kCentre},     // the top below the centre
         }) {
        auto p = protractor();
        EXPECT_EQ(dragHandle(*p, c.grab, c.offset), c.accepted) << c.grab << " by " << c.offset.rx << ", " << c.offset.ry;
        const double r = c.radius;
        const TRealPoint o = c.centre;
        // The handles are rebuilt from the expected centre and radius, so any drift of the top or
        // the base ends fails here.
        EXPECT_EQ(grabsOf(*p), (TGrabRect{{o.rx, o.ry - r}, {o.rx + r, o.ry}, {o.rx - r, o.ry}, o})) << c.grab;
        // The box above the base, the strip a fifteenth of the radius below
        // it (12 as made).
        const TGrabRect &pt = p->Points();
        EXPECT_EQ(pt[0], TRealPoint(o.rx - r, o.ry - r));
        EXPECT_EQ(pt[1], TRealPoint(o.rx + r, o.ry - r));
        // After an accepted drag the strip is radius / 15 deep, for example 200 / 15 ≈ 13.33. A
        // refused drag keeps the 12 it was made with, not 175 / 15.
        EXPECT_NEAR(pt[5].ry - o.ry, c.accepted ? r / 15 : 12.0, 1e-9);
        EXPECT_EQ(pt[5].rx, o.rx + r);
    }
}

TEST_F(ProtractorTest, AnAxisParallelProtractorStaysExactlySo)
{
    // Lying nearly flat: the base ends differ by 0.6 in y.
    auto flat = protractor();
    // The grabs are set directly, slightly off axis, to check that a drag snaps them back to exact
    // equality.
    flat->GrabToPolygon({{200, 25.3}, {375, 200.6}, {25, 200}, {200, 200.3}});
    ASSERT_TRUE(dragHandle(*flat, 1, {10, 0}));
    TGrabRect g = grabsOf(*flat);
    EXPECT_EQ(g[1].ry, g[3].ry);
    EXPECT_EQ(g[2].ry, g[3].ry);
    EXPECT_EQ(g[0].rx, g[3].rx);
    // Standing on its end after a quarter turn (which leaves rounding
    // errors): the base ends share their x, the top the centre's y.
    auto upright = protractor();
    upright->Rotate(std::numbers::pi / 2);
    ASSERT_TRUE(dragHandle(*upright, 1, {0, 10}));
    g = grabsOf(*upright);
    EXPECT_EQ(g[1].rx, g[3].rx);
    EXPECT_EQ(g[2].rx, g[3].rx);
    EXPECT_EQ(g[0].ry, g[3].ry);
    // The drag by 10 along the turned base takes the radius from 175 to 185.
    EXPECT_NEAR(Distance(g[0], g[3]), 185, 1e-9);
}

TEST_F(ProtractorTest, OneDegreeTicksAndNumbersOnlyAboveRadius100)
{
    struct Case {
        double radius, zoom;
        std::size_t oneDegree, numbers;
    };
    // The threshold uses the drawn radius: 60 at zoom 1 draws nothing fine, while 60 at zoom 2 is
    // drawn as 120 and gets the one-degree ticks and numbers.
    for (const Case &c : {Case{100, 1, 0, 0}, Case{101, 1, 144, 19}, Case{175, 1, 144, 19}, Case{60, 1, 0, 0},
                          Case{60, 2, 144, 19}}) {
        auto p = protractor();
        ASSERT_TRUE(dragHandle(*p, 1, {c.radius - 175, 0}));
        const std::vector<TRecordedShape> shapes = drawingOf(*p, c.zoom);
        // The expected one-degree pen width is the rounded zoom above 1, otherwise 1. The widths
        // are compared exactly.
        const double tickWidth = c.zoom > 1 ? std::round(c.zoom) : 1;
        std::size_t oneDegree = 0;
        for (const TRecordedShape &s : only(shapes, TRecordedShape::Line, kBlack))
            oneDegree += s.PenWidth == tickWidth; // the axis is twice as wide
        EXPECT_EQ(oneDegree, c.oneDegree) << c.radius << " at zoom " << c.zoom;
        std::size_t numbers = 0;
        // Numbers are recorded as paths filled in blue.
        for (const TRecordedShape &s : only(shapes, TRecordedShape::Path))
            numbers += s.Brush == kBlue;
        EXPECT_EQ(numbers, c.numbers) << c.radius << " at zoom " << c.zoom;
        // Five- and ten-degree marks, outer and inner, always.
        EXPECT_EQ(only(shapes, TRecordedShape::Line, kRed).size(), 70u) << c.radius;
    }
}

// The numbers in the order of the scale from the left end over the top.
QStringList numbersFromTheLeft(const TProtractor &aTool)
{
    std::vector<std::pair<double, QString>> placed;
    for (const TProtractor::TScaleNumber &n : aTool.ScaleNumbers(aTool.Points())) {
        const TRealPoint c = MidPoint(n.Box[0], n.Box[2]);
        // 0 to the left, a quarter turn straight up, a half turn to the right.
        double angle = std::atan2(kCentre.ry - c.ry, kCentre.rx - c.rx);
        // A number right of the centre and slightly below it gives just over -π. Wrapping it to
        // just under π makes it sort after the top instead of before the left end.
        if (angle < -std::numbers::pi / 2)
            angle += 2 * std::numbers::pi;
        placed.emplace_back(angle, n.Text);
    }
    std::sort(placed.begin(), placed.end());
    QStringList out;
    for (const auto &[angle, text] : placed)
        out << text;
    return out;
}

TEST_F(ProtractorTest, MirroredProtractorNumbersFromTheOtherEnd)
{
    QStringList rising;
    for (int a = 0; a <= 180; a += 10)
        rising << QString::number(a);
    QStringList falling = rising;
    std::reverse(falling.begin(), falling.end());

    auto p = protractor();
    auto &tool = dynamic_cast<TProtractor &>(*p);
    EXPECT_TRUE(p->Points()[3].rx < p->Points()[2].rx);
    // Made as it is, the left end reads 180 and the right end 0.
    EXPECT_EQ(numbersFromTheLeft(tool), falling);
    // Each Mirror(false) swaps the sides of points 2 and 3, so two calls restore the original
    // order.
    p->Mirror(false);
    EXPECT_TRUE(p->Points()[3].rx > p->Points()[2].rx); // turned over about its own middle
    EXPECT_EQ(numbersFromTheLeft(tool), rising);
    p->Mirror(false);
    EXPECT_EQ(numbersFromTheLeft(tool), falling);
}

TEST_F(ProtractorTest, NumbersStandUprightAtTheTopOfTheArc)
{
    auto p = protractor();
    auto &tool = dynamic_cast<TProtractor &>(*p);
    const std::vector<TProtractor::TScaleNumber> numbers = tool.ScaleNumbers(p->Points());
    ASSERT_EQ(numbers.size(), 19u);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const TProtractor::TScaleNumber &n = numbers[i];
        // 175 / 14 and 175 / 11 for the middle number.
        EXPECT_EQ(n.Height, i == 9 ? 16 : 13) << i;
        const TRealPoint c = MidPoint(n.Box[0], n.Box[2]);
        // Each box's centre lies on a circle of 0.87 × 175 = 152.25 around the centre.
        EXPECT_NEAR(Distance(c, kCentre), 0.87 * 175, 1e-9) << i;
        // The box's top edge faces away from the centre.
        const TRealPoint top = MidPoint(n.Box[0], n.Box[1]);
        EXPECT_GT(Distance(top, kCentre), Distance(c, kCentre)) << i;
        // A box is one larger than its height each way, and a character counts as half a height
        // wide. "180" at height 13 gives a box 3 × 6.5 + 1 = 20.5 long.
        EXPECT_NEAR(Distance(n.Box[0], n.Box[3]), n.Height + 1.0, 1e-9) << i;
        EXPECT_NEAR(Distance(n.Box[0], n.Box[1]), n.Text.size() * n.Height / 2.0 + 1.0, 1e-9) << i;
    }
    // The middle number stands straight up.
    EXPECT_NEAR(numbers[9].Box[0].ry, numbers[9].Box[1].ry, 1e-9);
    EXPECT_LT(numbers[9].Box[0].rx, numbers[9].Box[1].rx);
}

TEST_F(ProtractorTest, HitOnItsFaceStripAndArc)
{
    struct Case {
        bool coated;
        TRealPoint at;
        bool hit;
    };
    // Coated, the strip reaches y 212, so 211 hits and 214 misses. (360, 40) lies inside the box
    // but about 226 from the centre, beyond the arc.
    for (const Case &c : {Case{true, {200, 150}, true}, Case{true, {200, 203}, true}, Case{true, {200, 211}, true}, Case{true, {200, 214}, false},
                          Case{true, {360, 40}, false}, Case{true, {200, 230}, false}, Case{false, {200, 150}, false},
                          Case{false, {205, 27}, true}, Case{false, {200, 210}, true}, Case{false, {300, 80}, false}}) {
        auto p = protractor();
        p->Param.Coating = c.coated;
        EXPECT_EQ(p->PtInObj(c.at), c.hit) << c.at.rx << ", " << c.at.ry << (c.coated ? " coated" : " bare");
    }
}

TEST_F(ProtractorTest, TopAndBaseEndsAreCaughtWithinTheirZones)
{
    auto p = protractor();
    IOwnGrab *own = p->AsOwnGrab();
    ASSERT_NE(own, nullptr);
    // Zones of RoundReal(0.09 × 350) = 32 each way.
    struct Case {
        int grab;
        QPoint at;
        bool caught;
    };
    // (406, 231) is 31 off along each axis, about 44 away in a straight line, and is still caught.
    for (const Case &c : {Case{1, {375 + 31, 200 + 31}, true}, Case{1, {375 + 33, 200}, false},
                          Case{2, {25 - 30, 200 - 30}, true}, Case{0, {200, 25 - 31}, true}, Case{0, {200, 25 + 33}, false},
                          Case{3, {200, 200}, false}})
        EXPECT_EQ(own->PtInOwnGrab(c.grab, c.at), c.caught) << c.grab << " at " << c.at.x() << ", " << c.at.y();
    // The three outer handles anchor at the centre, and the centre anchors at the top. Index 4 has
    // no handle and gives -1.
    for (const auto &[grab, anchor] : std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 0}, {4, -1}})
        EXPECT_EQ(p->AnchorGrab(grab), anchor) << grab;
}

TEST_F(ProtractorTest, RecordReadsBackToTheSameBytes)
{
    // The variants are plain, top raised by 40 (radius 215), mirrored, and turned by 1.1 radians.
    for (int variant = 0; variant < 4; ++variant) {
        auto p = protractor();
        if (variant == 1) {
            ASSERT_TRUE(dragHandle(*p, 0, {0, -40}));
        }
        if (variant == 2)
            p->Mirror(false);
        if (variant == 3)
            p->Rotate(1.1);
        const QByteArray saved = recordOf(*p);
        std::unique_ptr<TCommonObj> back = readBack(saved);
        ASSERT_NE(dynamic_cast<TProtractor *>(back.get()), nullptr);
        // A record written from the read-back object must match the first record byte for byte.
        EXPECT_EQ(recordOf(*back), saved) << variant;
        // Read points are kept as stored, the strip's depth with them.
        EXPECT_EQ(back->Points(), p->Points()) << variant;
        EXPECT_EQ(back->GetGrabForm(3), gfCircle);
        EXPECT_EQ(back->Param.transform(), p->Param.transform());
    }
}

TEST_F(ProtractorTest, DamagedPointsAndZoomsNeverDrawNonsense)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The three bad sets are a NaN coordinate, only four points, and collapsed points with all
    // handles on one spot.
    for (const TGrabRect &bad : {TGrabRect{{nan, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}},
                                 TGrabRect{{0, 0}, {10, 0}, {20, 0}, {30, 0}},
                                 TGrabRect{{-5, -5}, {5, -5}, {7, 0}, {7, 0}, {7, 0}, {7, 1}, {7, 1}}}) {
        auto p = protractor();
        p->SetPoints(bad);
        std::unique_ptr<TCommonObj> back = readBack(recordOf(*p));
        ASSERT_NE(back, nullptr);
        // Reading any of them back replaces the points with the default seven.
        EXPECT_EQ(back->Points(), TProtractor::DefaultPoints());
        // Drawn as they are, such points draw nothing at all.
        EXPECT_TRUE(drawingOf(*p).empty());
    }
    auto p = protractor();
    auto *tool = dynamic_cast<TToolObj *>(p.get());
    // The shape count at zoom 1 on the unscaled points is the reference for the bad zooms below.
    const std::size_t plain = drawingOf(*p).size();
    for (const double zoom : {0.0, -1.0, nan}) {
        TPaintRecorder recorder;
        {
            QPainter painter(&recorder);
            TCanvas canvas(painter, 96);
            tool->ScaleDrawObj(canvas, p->Points(), zoom);
        }
        // A zero, negative or NaN zoom must draw as many shapes as that reference.
        EXPECT_EQ(recorder.Shapes().size(), plain) << zoom;
    }
}

} // namespace
} // namespace mirtas::test
