// The speech balloon: its class and new outline, the rounded body and the
// tail cut into it, reshaping by its six handles, the end of creation, the
// hit test, the areas its maker repaints, its drawing, and its record.
#include "model/AppContext.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/MetaFont.h"
#include "model/ModelHooks.h"
#include "model/ObjInfo.h"
#include "model/ObjectRecord.h"
#include "model/RegisterModel.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/GeomFunc.h"
#include "platform/MessageService.h"
#include "stream/MetaStream.h"
#include "text/Balloon.h"
#include "text/RegisterText.h"
#include "text/TextObjectsFixture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace mirtas::test {
namespace {

// The class name that creates a balloon; the tests also expect it as the name, caption and hint.
const QString kBalloon = QStringLiteral("吹き出し");
// A new balloon's points: four body corners clockwise from the top-left, then the tail's root at
// the middle of the bottom and its tip 13 pixels below.
const TGrabRect kNewPoints{{0, 0}, {160, 0}, {160, 59}, {0, 59}, {80, 59}, {80, 72}};

class BalloonTest : public ::testing::Test {
protected:
    // Each test gets its own context with the model and text classes registered, so createObject
    // can find the balloon and the text boxes by name.
    BalloonTest() : ctx(std::make_unique<TAppContext>(clock, messages))
    {
        registerModelClasses(ctx->ObjClassList());
        registerTextClasses(ctx->ObjClassList());
    }
    TMakeInfo2 &info() { return ctx->MakeInfo(); }

    template <typename T = TBalloonMemo>
    std::unique_ptr<T> make(const QString &aName = kBalloon)
    {
        // If the object is not a T, obj frees it on return and null comes back. Otherwise
        // ownership moves to the typed pointer before the maker names and centres it.
        std::unique_ptr<TCommonObj> obj = createObject(*ctx, aName);
        auto *typed = dynamic_cast<T *>(obj.get());
        if (!typed)
            return nullptr;
        obj.release();
        typed->Maker()->CreateName(false);
        typed->Maker()->SetCenter();
        return std::unique_ptr<T>(typed);
    }
    // The full record as writeObject makes it, so tests can compare bytes.
    static QByteArray recordOf(const TCommonObj &aObj)
    {
        TMetaStream out;
        writeObject(out, aObj);
        return out.data();
    }
    // Only the object is kept from readObject's result.
    std::unique_ptr<TCommonObj> readBack(const QByteArray &aRecord)
    {
        TMetaStream in(aRecord);
        return readObject(in, info()).obj;
    }
    // A 320x200 white page lets pixel checks tell the face colour and dark strokes from the
    // background.
    static QImage paint(TCommonObj &aObj)
    {
        QImage page(320, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        TCanvas canvas(p);
        aObj.DrawObj(canvas);
        return page;
    }
    static QString ownValue(const TCommonObj &aObj)
    {
        QVariant v;
        return aObj.Value(QStringLiteral("固有値"), v) ? v.toString() : QStringLiteral("<none>");
    }

    TManualClock clock{1704067200000};
    TScriptedMessages messages;
    std::unique_ptr<TAppContext> ctx;
};

// The points of a balloon whose body is aBody, with its tail's root and tip.
TGrabRect pointsOf(const QRectF &aBody, TRealPoint aRoot, TRealPoint aTip)
{
    // Starts from balloonFrameOf's frame for the body, then puts the tail's root and tip where the
    // case wants them.
    TGrabRect points = balloonFrameOf(aBody, 0);
    points[TBalloonMemo::kRoot] = aRoot;
    points[TBalloonMemo::kTip] = aTip;
    return points;
}

// Points closer than 1e-9 count as equal, which absorbs rounding on the arcs.
bool near(const TRealPoint &a, const TRealPoint &b) { return Distance(a, b) < 1e-9; }

TEST_F(BalloonTest, ANewBalloonHasItsClassSixHandlesAndACentredBox)
{
    auto balloon = make();
    ASSERT_NE(balloon, nullptr);
    const TObjInfo &i = balloon->GetObjInfo();
    EXPECT_EQ(i.Name, kBalloon);
    EXPECT_EQ(i.Caption, kBalloon);
    EXPECT_EQ(i.Hint, kBalloon);
    EXPECT_EQ(i.FilePath, QStringLiteral("func_balloon.jpg"));
    EXPECT_EQ(i.IndexNo, 3100);
    EXPECT_EQ(i.ClassName, QStringLiteral("文字"));
    EXPECT_EQ(i.ActType, setOf(atShow, atDrag, atSize, atLineColor, atFaceColor, atAdsorb));

    // Balloon defaults: layer 10, a painted face, and six grab points.
    EXPECT_EQ(balloon->Param.Layer, 10);
    EXPECT_TRUE(balloon->Param.Coating);
    EXPECT_EQ(balloon->Param.Grabs, 6);
    ASSERT_NE(balloon->GrabInfo(), nullptr);
    EXPECT_EQ(balloon->GrabInfo()->Count(), 6);
    EXPECT_EQ(balloon->Points(), kNewPoints);
    EXPECT_EQ(balloon->Box().Spec().Layout, tlCenter);
    EXPECT_EQ(balloon->Box().TextRect(), QRectF(0, 0, 160, 59));
    EXPECT_EQ(balloon->Box().Text().DefaultFont().Height(), TMetaFont::kDefaultHeight);
    // The bounds are the body's, grown by half the line width and a pixel;
    // the centres are the body's middle.
    EXPECT_EQ(balloon->BoundsRect(), QRect(QPoint(-1, -1), QPoint(160, 59)));
    // The middle of the 160x59 body is (0 + 160) / 2 = 80 and (0 + 59) / 2 = 29.5.
    EXPECT_EQ(balloon->BCenter(), TRealPoint(80, 29.5));
    EXPECT_EQ(balloon->RCenter(), TRealPoint(80, 29.5));
}

TEST(BalloonShapeTest, TheBodyIsRoundedByItsFontAndItsSize)
{
    struct Case {
        double w, h, font;
        double radius;
        int count;
    };
    // Each quarter of the outline has m + 1 points and one more closes it, so 77 points mean m =
    // (77 - 5) / 4 = 18 and 4 × 19 + 1 = 77.
    for (const Case &c : {Case{100, 40, 32, 16.0, 77}, Case{100, 30, 32, 12.3, 77}, Case{160, 59, 32, 16.0, 77},
                          Case{100, 40, 10, 5.6, 25}, Case{300, 200, 32, 28.0, 97}, Case{300, 300, 100, 50.0, 169},
                          Case{60, 200, 32, 19.2, 77}, Case{300, 100, 60, 30.0, 169}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " font " << c.font);
        // The body sits at (10, 20), yet the first outline point is (0, radius), so the outline is
        // relative to the body's top-left. The font height is passed negated.
        const TBalloonShape shape = balloonShape(balloonFrameOf(QRectF(10, 20, c.w, c.h), 13), -c.font);
        EXPECT_NEAR(shape.Radius, c.radius, 1e-9);
        EXPECT_EQ(shape.DtCount, c.count);
        ASSERT_EQ(int(shape.OutLine.size()), c.count);
        // The outline is closed: its first point is repeated at the end.
        EXPECT_EQ(shape.OutLine.front(), shape.OutLine.back());
        EXPECT_TRUE(near(shape.OutLine.front(), {0, c.radius}));
        // Quarter k: m + 1 points on the circle about its corner's centre.
        const int m = (c.count - 5) / 4;
        const TRealPoint centres[4] = {{c.radius, c.radius}, {c.w - c.radius, c.radius},
                                       {c.w - c.radius, c.h - c.radius}, {c.radius, c.h - c.radius}};
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j <= m; ++j)
                EXPECT_NEAR(Distance(shape.OutLine[std::size_t(k * (m + 1) + j)], centres[k]), c.radius, 1e-9)
                    << k << "/" << j;
        // Clockwise: the first quarter ends at the top, the second begins there.
        EXPECT_TRUE(near(shape.OutLine[std::size_t(m)], {c.radius, 0}));
        EXPECT_TRUE(near(shape.OutLine[std::size_t(m + 1)], {c.w - c.radius, 0}));
    }
}

TEST(BalloonShapeTest, ABodyWithoutSizeHasNoOutline)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero width, zero height, a NaN coordinate, or only two points all give an empty shape
    // instead of a degenerate outline.
    for (const TGrabRect &points : {balloonFrameOf(QRectF(0, 0, 0, 40), 13), balloonFrameOf(QRectF(5, 5, 100, 0), 13),
                                    TGrabRect{{0, 0}, {nan, 0}, {100, 40}, {0, 40}, {50, 40}, {50, 50}},
                                    TGrabRect{{0, 0}, {100, 0}}}) {
        const TBalloonShape shape = balloonShape(points, 32);
        EXPECT_EQ(shape.DtCount, 0);
        EXPECT_TRUE(shape.OutLine.empty());
        EXPECT_TRUE(shape.DrawLine.empty());
    }
    // A font height that is not a number leaves the radius to the body.
    EXPECT_NEAR(balloonShape(balloonFrameOf(QRectF(0, 0, 100, 50), 13), nan).Radius, 7.0, 1e-9);
}

TEST(BalloonShapeTest, TheTailIsCutIntoTheBodyNearestItsTip)
{
    struct Case {
        const char *what;
        TRealPoint root, tip;
        bool tail;
        std::optional<std::pair<TRealPoint, TRealPoint>> cuts; // left or upper one first
    };
    const QRectF body(0, 0, 160, 59); // radius 16 with a 32-pixel font
    // For the new balloon, the cuts lie 8 pixels either side of the root on the bottom edge. The
    // cases without cuts check only the general rules, and the three without a tail have a tip
    // inside the body, a tail of zero length, or side lines that miss the body.
    const Case cases[] = {
        {"new balloon", {80, 59}, {80, 72}, true, {{{72, 59}, {88, 59}}}},
        {"root inside: the bottom, not the top", {80, 20}, {80, 90}, true,
         {{{80 - 248.0 / 70, 59}, {80 + 248.0 / 70, 59}}}},
        {"to the right", {160, 30}, {200, 30}, true, {{{160, 22}, {160, 38}}}},
        {"root outside, the body behind it", {80, 65}, {80, 90}, true, {{{70.08, 59}, {89.92, 59}}}},
        {"slanting from near a corner", {150, 55}, {190, 95}, true, std::nullopt},
        {"slanting up and left", {10, 10}, {-30, -40}, true, std::nullopt},
        {"tip inside the body", {80, 59}, {80, 30}, false, std::nullopt},
        {"root on the tip", {80, 80}, {80, 80}, false, std::nullopt},
        {"side lines passing the body by", {80, 100}, {200, 100}, false, std::nullopt},
    };
    // Orders points by x and then y, so the pair of cuts always compares in the same order.
    auto byPlace = [](const TRealPoint &p, const TRealPoint &q) { return std::tie(p.rx, p.ry) < std::tie(q.rx, q.ry); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TBalloonShape shape = balloonShape(pointsOf(body, c.root, c.tip), 32);
        ASSERT_EQ(shape.DtCount, 77);
        const TGrabRect &line = shape.DrawLine;
        // With no tail, the drawn line is the outline itself.
        if (!c.tail) {
            EXPECT_EQ(line, shape.OutLine);
            continue;
        }
        // The tip appears exactly once, and the points on either side of it are the cuts.
        ASSERT_EQ(std::count(line.begin(), line.end(), c.tip), 1);
        EXPECT_EQ(line.front(), line.back());
        // The tip sits between its two cuts, both on the body's outline.
        const auto at = std::find(line.begin(), line.end(), c.tip);
        ASSERT_TRUE(at != line.begin() && at + 1 != line.end());
        const auto [first, second] = std::minmax(*(at - 1), *(at + 1), byPlace);
        for (const TRealPoint &cut : {first, second})
            EXPECT_TRUE(NearPolyline(shape.OutLine, cut, 1e-6)) << cut.rx << "," << cut.ry;
        // Only the short stretch between the cuts gave way to the tail.
        EXPECT_GT(PolygonArea(line), PolygonArea(shape.OutLine));
        if (c.cuts) {
            EXPECT_NEAR(first.rx, c.cuts->first.rx, 1e-6);
            EXPECT_NEAR(first.ry, c.cuts->first.ry, 1e-6);
            EXPECT_NEAR(second.rx, c.cuts->second.rx, 1e-6);
            EXPECT_NEAR(second.ry, c.cuts->second.ry, 1e-6);
        }
    }
}

TEST_F(BalloonTest, CornersMoveTheBodyAndCarryTheTailAlong)
{
    auto balloon = make();
    struct Case {
        int grab;
        TRealPoint offset;
        TGrabRect expected;
    };
    // FormatGrab(grab, offset, points, 1) moves one handle. Dragging corner 2 by (-60, -19) turns
    // the 160x59 body into 100x40; the root stays at the middle of the bottom, (50, 40), and the
    // tip's 13-pixel drop shrinks to 9 with the smaller height.
    const Case cases[] = {
        // Made smaller: the tail keeps its place relative to the body.
        {2, {-60, -19}, {{0, 0}, {100, 0}, {100, 40}, {0, 40}, {50, 40}, {50, 49}}},
        {0, {20, 10}, {{20, 10}, {160, 10}, {160, 59}, {20, 59}, {90, 59}, {90, 70}}},
        {1, {40, -10}, {{0, -10}, {200, -10}, {200, 59}, {0, 59}, {100, 59}, {100, 74}}},
        {3, {-20, 0}, {{-20, 0}, {160, 0}, {160, 59}, {-20, 59}, {70, 59}, {70, 72}}},
        // The root and the tip move alone.
        {4, {-10, -30}, {{0, 0}, {160, 0}, {160, 59}, {0, 59}, {70, 29}, {80, 72}}},
        {5, {30, 5}, {{0, 0}, {160, 0}, {160, 59}, {0, 59}, {80, 59}, {110, 77}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(balloon->FormatGrab(c.grab, c.offset, kNewPoints, 1), c.expected) << c.grab;

    struct Check {
        int grab;
        TRealPoint offset;
        bool ok;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The limits show a minimum body of 23x23: 160 - 137 = 23 and 59 - 36 = 23 pass, while one
    // pixel more is refused. Tail handles accept any finite offset but not NaN, and grab 6 does
    // not exist.
    for (const Check &c : {Check{2, {-137, 0}, true}, Check{2, {-138, 0}, false}, Check{2, {0, -36}, true},
                           Check{2, {0, -37}, false}, Check{0, {137, 36}, true}, Check{0, {200, 0}, false},
                           Check{5, {500, 500}, true}, Check{4, {-300, 0}, true}, Check{4, {nan, 0}, false},
                           Check{6, {0, 0}, false}}) {
        // CheckForm takes the offset by reference, so it gets a copy and the case stays unchanged.
        TRealPoint offset = c.offset;
        EXPECT_EQ(balloon->CheckForm(c.grab, kNewPoints, offset), c.ok)
            << c.grab << " " << c.offset.rx << "," << c.offset.ry;
    }
}

TEST_F(BalloonTest, CreationEndsWithTheTailBelowTheMiddleOfTheBottom)
{
    auto balloon = make();
    // Dragged out from (100, 100) to (200, 140).
    TGrabRect start = kNewPoints;
    // Shifts the new points by (100, 100), as if the drag had started there.
    for (TRealPoint &p : start)
        p = {p.rx + 100, p.ry + 100};
    // Corner 2 moved by (-60, -19) gives the body (100, 100)–(200, 140).
    const TGrabRect dragged = balloon->FormatGrab(2, {-60, -19}, start, 1);
    balloon->GrabToPolygon(dragged);
    ASSERT_TRUE(balloon->IsCreateEnd(Qt::LeftButton, 1, dragged, {200, 140}));
    // Ending creation puts the root at the bottom's middle, (100 + 200) / 2 = 150, and the tip 8
    // pixels below, at 148.
    EXPECT_EQ(balloon->Points()[4], TRealPoint(150, 140));
    EXPECT_EQ(balloon->Points()[5], TRealPoint(150, 148));

    // Too small a body does not end it with the left button; the right one does.
    const TGrabRect tiny = balloon->FormatGrab(2, {-90, 0}, dragged, 1);
    balloon->GrabToPolygon(tiny);
    EXPECT_FALSE(balloon->IsCreateEnd(Qt::LeftButton, 1, tiny, {110, 140}));
    EXPECT_EQ(balloon->Points(), tiny);
    // The right button ends creation anyway, with the root at (100 + 110) / 2 = 105.
    ASSERT_TRUE(balloon->IsCreateEnd(Qt::RightButton, 0, tiny, {110, 140}));
    EXPECT_EQ(balloon->Points()[4], TRealPoint(105, 140));
    EXPECT_EQ(balloon->Points()[5], TRealPoint(105, 148));
}

TEST_F(BalloonTest, OnlyTheBodyIsHit)
{
    auto balloon = make();
    // (80, 66) and (80, 62) lie on the tail below the body and (-3, 30) lies left of it, so they
    // miss; Search must agree with PtInObj at every point.
    for (const auto &[point, hit] : {std::pair{TRealPoint{80, 30}, true}, {TRealPoint{159, 58}, true},
                                     {TRealPoint{1, 1}, true}, {TRealPoint{80, 66}, false},
                                     {TRealPoint{-3, 30}, false}, {TRealPoint{80, 62}, false}}) {
        EXPECT_EQ(balloon->PtInObj(point), hit) << point.rx << "," << point.ry;
        EXPECT_EQ(balloon->Search(point, k_All) == balloon.get(), hit) << point.rx << "," << point.ry;
    }
}

TEST_F(BalloonTest, ReshapingRepaintsWhereTheTailWasAndWhereItGoes)
{
    // A page surface that records every rectangle passed to InvalidateRect.
    struct TSurface : IPageSurface {
        std::vector<QRect> rects;
        void InvalidateRect(const QRect &aRect, bool) override { rects.push_back(aRect); }
        bool covered(QPoint p) const
        {
            return std::any_of(rects.begin(), rects.end(), [p](const QRect &r) { return r.contains(p); });
        }
    } surface;
    auto balloon = make();
    // Base points at the surface only during ReMake and is cleared before the local surface goes
    // out of scope.
    info().Base = &surface;
    // The tail turned up over the body.
    const TGrabRect moved = balloon->FormatGrab(5, {40, -132}, kNewPoints, 1);
    balloon->Maker()->ReMake(&moved);
    info().Base = nullptr;
    EXPECT_EQ(balloon->Points()[5], TRealPoint(120, -60));
    EXPECT_TRUE(surface.covered({80, 72})) << "the old tip";
    EXPECT_TRUE(surface.covered({120, -60})) << "the new tip";
    // The bounds stay the body's, so the repainted areas, not the bounds, must cover both the old
    // and the new tip.
    EXPECT_EQ(balloon->BoundsRect(), QRect(QPoint(-1, -1), QPoint(160, 59)));
}

TEST_F(BalloonTest, DrawsTheRoundedBodyWithItsTailAndTheTextInTheMiddle)
{
    auto balloon = make();
    // After the move, the body spans 20..180 by 20..79, the root is at (100, 79) and the tip at
    // (100, 92), which the pixel checks below rely on.
    balloon->Move(TRealPoint(20, 20));
    balloon->Param.FaceColor = 0x0000FF; // red
    balloon->Data(QStringLiteral("固有値"), QStringLiteral("一"));
    const QImage page = paint(*balloon);
    auto isFace = [&](int x, int y) { return page.pixel(x, y) == qRgb(255, 0, 0); };
    auto isWhite = [&](int x, int y) { return page.pixel(x, y) == qRgb(255, 255, 255); };
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 100; };
    EXPECT_TRUE(isFace(150, 30)) << "the body";
    // (21, 21) falls in the rounded-off corner, outside the outline.
    EXPECT_TRUE(isWhite(21, 21)) << "the rounded-off corner";
    EXPECT_TRUE(isFace(100, 84)) << "the tail";
    EXPECT_TRUE(isWhite(85, 84) && isWhite(115, 84)) << "beside the tail";
    EXPECT_TRUE(dark(100, 91) || dark(100, 92)) << "the tip";
    EXPECT_TRUE(dark(100, 20)) << "the top side";
    // The text's stroke lies about the middle of the body (y 20-79).
    int first = -1, last = -1;
    for (int y = 23; y < 77; ++y)
        for (int x = 40; x < 160; ++x)
            if (dark(x, y)) {
                first = first < 0 ? y : first;
                last = y;
            }
    ASSERT_GE(first, 0);
    EXPECT_NEAR((first + last) / 2.0, 49.5, 6);

    // Not painted: the outline only.
    balloon->Param.Coating = false;
    const QImage bare = paint(*balloon);
    // Without coating, the tail's inside stays white while the top side stays dark.
    EXPECT_EQ(bare.pixel(100, 84), qRgb(255, 255, 255));
    EXPECT_LT(qGray(bare.pixel(100, 20)), 100);
}

TEST_F(BalloonTest, ABalloonTakesTheTextOfATextBoxOrABalloon)
{
    auto box = make<TEditorObj>(QStringLiteral("文字編集"));
    box->Data(QStringLiteral("固有値"), QStringLiteral("箱の文"));
    auto other = make();
    other->Data(QStringLiteral("固有値"), QStringLiteral("ほかの\n吹き出し"));
    auto label = make<TCustomEditor>(QStringLiteral("ラベル"));
    label->Data(QStringLiteral("固有値"), QStringLiteral("ラベルの文"));
    auto balloon = make();
    // A source object is given with the value 値 and an empty third item. A text box or another
    // balloon hands over its own text, whereas for the label the given value is used.
    auto give = [&](TCommonObj *aSource) {
        return balloon->Data(QStringLiteral("固有値"),
                             QVariantList{QVariant::fromValue(aSource), QStringLiteral("値"), QString()});
    };
    ASSERT_TRUE(give(box.get()));
    EXPECT_EQ(ownValue(*balloon), QStringLiteral("箱の文"));
    ASSERT_TRUE(give(other.get()));
    EXPECT_EQ(ownValue(*balloon), QStringLiteral("ほかの\n吹き出し"));
    ASSERT_TRUE(give(label.get()));
    EXPECT_EQ(ownValue(*balloon), QStringLiteral("値"));
    // A plain value is split into lines.
    ASSERT_TRUE(balloon->Data(QStringLiteral("固有値"), QStringLiteral("一\n二")));
    EXPECT_EQ(balloon->Box().Text().Count(), 2);
}

TEST_F(BalloonTest, RecordsComeBackByteForByte)
{
    auto balloon = make();
    // Reshaped by corner 2 and then by the tip, moved a fractional amount, recoloured and given
    // two lines of text, so the record covers points, colour and text. Writing the object that was
    // read back must reproduce the same bytes.
    const TGrabRect shaped = balloon->FormatGrab(5, {-50, 40}, balloon->FormatGrab(2, {40, 20}, kNewPoints, 1), 1);
    balloon->Maker()->ReMake(&shaped);
    balloon->Move(TRealPoint(30.5, 12));
    balloon->Param.FaceColor = 0x00FFFF;
    balloon->Data(QStringLiteral("固有値"), QStringLiteral("ふきだし\n1+2=3"));
    const QByteArray bytes = recordOf(*balloon);
    const std::unique_ptr<TCommonObj> back = readBack(bytes);
    auto *read = dynamic_cast<TBalloonMemo *>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Points(), balloon->Points());
    EXPECT_EQ(ownValue(*read), ownValue(*balloon));
    EXPECT_EQ(read->GrabInfo()->Count(), 6);
    EXPECT_EQ(read->Box().Spec(), balloon->Box().Spec());
    EXPECT_EQ(read->BoundsRect(), balloon->BoundsRect());
    EXPECT_EQ(recordOf(*read), bytes);
}

TEST_F(BalloonTest, AnOutlineThatCannotBeABalloonsGivesWayToANewOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Stored outlines that are not finite, far out, a text box's frame, only four points, or
    // empty.
    TGrabRect withNan = kNewPoints, far = kNewPoints, withInf = kNewPoints;
    withNan[5].ry = nan;
    far[1].rx = 1e9;
    withInf[2] = {inf, -inf};
    for (const TGrabRect &stored : {withNan, far, withInf, textFrameOf(QRectF(10, 10, 100, 50)),
                                    TGrabRect(kNewPoints.begin(), kNewPoints.begin() + 4), TGrabRect{}}) {
        auto balloon = make();
        balloon->Data(QStringLiteral("固有値"), QStringLiteral("残る文"));
        // The bad outline goes into the record, and reading it back must replace it with
        // kNewPoints and six handles while keeping the text.
        balloon->SetPoints(stored);
        const std::unique_ptr<TCommonObj> back = readBack(recordOf(*balloon));
        auto *read = dynamic_cast<TBalloonMemo *>(back.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Points(), kNewPoints);
        EXPECT_EQ(read->Param.Grabs, 6);
        EXPECT_EQ(read->GrabInfo()->Count(), 6);
        EXPECT_EQ(read->Shape().DtCount, 77);
        EXPECT_EQ(ownValue(*read), QStringLiteral("残る文"));
        // The replacement outline must also paint.
        paint(*read);
    }
}

TEST_F(BalloonTest, AnOldRecordIsConvertedLikeAMemo)
{
    auto balloon = make();
    const QByteArray current = recordOf(*balloon);
    // The drawable record up to its option fields, as version 1.5 wrote it:
    // four event strings, then the old text block.
    const qint64 optionsAt = current.size() - 32 - balloon->Box().SaveToBytes().size();
    TMetaStream old(current.left(optionsAt));
    // Offset 4 holds the version, after the 4-byte size word that is patched last.
    old.seek(4);
    old.writeVersion(1.5f);
    old.seek(optionsAt);
    // Four empty event strings, then the old text block: a font, two bytes, an int32, a byte, and
    // the text with CRLF line breaks.
    for (int i = 0; i < 4; ++i)
        old.writeString(QString());
    TMetaFont font(QStringLiteral("ＭＳ 明朝"));
    font.SetHeight(-20);
    writeMetaFont(old, &font);
    old.writeByte(1);
    old.writeByte(1);
    old.writeInt32(0);
    old.writeByte(0);
    old.writeString(QStringLiteral("むかしの\r\n吹き出し"));
    // The leading size word counts every byte after itself.
    old.patchInt32(0, std::int32_t(old.size() - 4));

    const std::unique_ptr<TCommonObj> back = readBack(old.data());
    auto *read = dynamic_cast<TBalloonMemo *>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Points(), kNewPoints);
    // Conversion gives a left margin of 1, turns Kinsoku off, splits the CRLF text into 2 lines
    // and keeps the font height of -20.
    EXPECT_EQ(read->Box().Spec().Margin.rLeft, 1.0);
    EXPECT_FALSE(read->Box().Spec().Kinsoku);
    EXPECT_EQ(read->Box().Text().Count(), 2);
    EXPECT_EQ(read->Box().Text().DefaultFont().Height(), -20);
    EXPECT_EQ(read->Box().Text().Lines()[0].Text, QStringLiteral("むかしの"));
}

} // namespace
} // namespace mirtas::test
