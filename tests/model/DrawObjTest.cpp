// The drawable object base: mirroring, snapping distance, links and colour,
// the own value, the option fields, zoomed drawing and the lesson executor.
#include "ModelFixture.h"

#include "model/DrawExe.h"
#include "model/DummyDrawObj.h"
#include "model/Link.h"
#include "model/NullObj.h"
#include "platform/Canvas.h"
#include "platform/Cp932.h"
#include "platform/Version.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>

namespace mirtas::test {
namespace {

// A link to one object at most (the link holders of the actions library
// are richer; the walk needs only the target).
class TOneLink : public TLink {
public:
    // Only link slot 0 exists. Any other id yields null.
    TCommonObj *GetLink(int aId) const override { return aId == 0 ? FTarget : nullptr; }
    void SetLink(int aId, TCommonObj *aValue) override
    {
        if (aId == 0)
            FTarget = aValue;
    }
    bool IsLinked() const override { return FTarget != nullptr; }
    bool CanLink(TCommonObj *) const override { return true; }
    // The comma expression stores the object through SetLink(0) and then reports success.
    bool DoLink(TCommonObj *aObj) override { return SetLink(0, aObj), true; }
    void DragLinkLine(double, double) override {}
    void AddLink(TCommonObj *aObj) override { FTarget = aObj; }
    void RemoveLink(TCommonObj *) override { FTarget = nullptr; }
    QRect DrawLinkLine(TCanvas &, const QRect &) override { return {}; }
    int LinkCount() const override { return 1; }

private:
    // The single linked object. It is not owned, so it may outlive nothing the test doesn't keep
    // alive itself.
    TCommonObj *FTarget = nullptr;
};

// Non-finite values fed to operations that must ignore them.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

QImage whiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

class DrawObjTest : public ModelTest {
protected:
    // Every drawable made after this gets a TOneLink holder. Setting MakeDrawLink to null later
    // makes the following objects holderless.
    DrawObjTest()
    {
        info().MakeDrawLink = [](TCommonObj &) { return std::make_unique<TOneLink>(); };
    }
    // Returns a named test action carrying the given set of effects.
    std::unique_ptr<TTestAction> action(TExeType aExe)
    {
        auto a = MakeObj<TTestAction>(info());
        info().CreateName(*a);
        a->Act.ExeType = aExe;
        return a;
    }
    // The object's executor, viewed as the drawable executor that applies action effects.
    TDrawExe &exe(TTestRect &aObj) { return *dynamic_cast<TDrawExe *>(aObj.Ex()); }
    // Action effects and walks are exercised in lesson mode.
    void lessonMode() { ctx->SysInfo().SetSysMode(smExec); }
};

constexpr TExeType bits(std::initializer_list<TExeKind> aKinds)
{
    // Sets bit k for each kind k. For example, {exMove, exRotate} sets those two bits. The set
    // carries no order; the executor applies effects in its own fixed order.
    TExeType set = 0;
    for (TExeKind k : aKinds)
        set |= TExeType(1u << k);
    return set;
}

TEST_F(DrawObjTest, MirroringIsAboutTheOutlinesOwnRangeAndTogglesTransform)
{
    // Wholly at negative x: mirrored about its own middle (-25), not about 0.
    auto obj = rect(-40, 10, 30, 20);
    // The x range is -40..-10, so mirroring maps x to -50 - x. For example, -20 becomes -30.
    obj->SetPoints({{-40, 10}, {-10, 10}, {-20, 30}, {-40, 30}});
    const TGrabRect before = obj->Points();
    obj->ReverseObj();
    EXPECT_EQ(obj->Points(), (TGrabRect{{-10, 10}, {-40, 10}, {-30, 30}, {-10, 30}}));
    EXPECT_EQ(obj->Param.transform(), setOf(tfLineSym));
    // A second mirror restores the points and clears tfLineSym, so the flag toggles rather than
    // accumulates.
    obj->ReverseObj();
    EXPECT_EQ(obj->Points(), before);
    EXPECT_EQ(obj->Param.transform(), 0);

    // Turning upside down flips y within the own range 10..30, mapping y to 40 - y.
    obj->TurnUpside();
    EXPECT_EQ(obj->Points(), (TGrabRect{{-40, 30}, {-10, 30}, {-20, 10}, {-40, 10}}));
    EXPECT_EQ(obj->Param.transform(), setOf(tfUpend));
}

TEST_F(DrawObjTest, NewObjectSnapsWithin23PixelsAtZoom1And46AtZoom2)
{
    auto obj = rect(0, 0, 10, 10);
    EXPECT_DOUBLE_EQ(obj->EventParam.Adsorb, 23.0);
    EXPECT_DOUBLE_EQ(obj->AdsorbRange(), 23.0);
    // The snapping range is Adsorb times the screen zoom: 23 × 2 = 46.
    ctx->SysInfo().SetZoom(2.0);
    EXPECT_DOUBLE_EQ(obj->AdsorbRange(), 46.0);
}

TEST_F(DrawObjTest, LinkedIdAndColourTool)
{
    auto obj = rect(0, 0, 10, 10);
    obj->Param.ActType = setOf(atShow, atAction);
    // With no linked object, the id is 0 and atAction is dropped from ActType.
    obj->SetLinkedId(0); // no link, no id: the action kind goes
    EXPECT_EQ(obj->GetLinkedId(), 0);
    EXPECT_EQ(obj->Param.ActType, setOf(atShow));

    auto target = rect(50, 0, 10, 10);
    obj->SetLinkedObj(target.get());
    obj->Param.ActType = setOf(atShow, atAction);
    // With a link, the id comes from the target, whatever argument was passed, and atAction stays.
    obj->SetLinkedId(0);
    EXPECT_EQ(obj->GetLinkedId(), target->Id());
    EXPECT_EQ(obj->Param.ActType, setOf(atShow, atAction));

    // Without a link holder, the id read from a file stays until links exist.
    info().MakeDrawLink = nullptr;
    auto unlinked = rect(0, 0, 10, 10);
    unlinked->EventParam.Click = 42;
    unlinked->Param.ActType = setOf(atShow, atAction);
    // Without a link holder, UpdateLinkId keeps the id read into Click.
    unlinked->UpdateLinkId();
    EXPECT_EQ(unlinked->GetLinkedId(), 42);
    EXPECT_EQ(unlinked->Param.ActType, setOf(atShow, atAction));

    bool more = false;
    obj->Param.Coating = false;
    // Taking clNone clears both the face colour and Coating and sets more. A real colour turns
    // Coating back on.
    EXPECT_TRUE(obj->TakeColor({}, clNone, more));
    EXPECT_EQ(obj->Param.FaceColor, clNone);
    EXPECT_FALSE(obj->Param.Coating);
    EXPECT_TRUE(more);
    obj->TakeColor({}, clRed, more);
    EXPECT_EQ(obj->Param.FaceColor, clRed);
    EXPECT_TRUE(obj->Param.Coating);
}

TEST_F(DrawObjTest, OwnValueIsTheAreaInSquareCentimetres)
{
    const QString own = QStringLiteral("固有値");
    struct Case { double side; double cm2; };
    // 96 dpi: 100 px = 26.46 mm, 700.04 mm²; 37 px: 95.84 mm² rounds up to 96.
    for (const Case c : {Case{100, 7.0}, Case{37, 0.96}}) {
        QVariant v;
        // The area is given in square centimetres, rounded to hundredths.
        ASSERT_TRUE(rect(0, 0, c.side, c.side)->Value(own, v));
        EXPECT_DOUBLE_EQ(v.toDouble(), c.cm2) << c.side;
    }

    // Data scales about the link centre to the area asked for, given plainly
    // or as the conductors give it.
    for (const QVariant &arg : {QVariant(25.0), QVariant(QVariantList{QVariant(), 25, QString()})}) {
        auto obj = rect(0, 0, 100, 100);
        ASSERT_TRUE(obj->Data(own, arg));
        const double p = 96.0 / 25.4; // pixels per millimetre
        const double side = 100.0 * std::sqrt(25.0 * p * p * 100.0 / 10000.0);
        EXPECT_NEAR(obj->Points()[2].rx - obj->Points()[0].rx, side, 1e-3);
        EXPECT_NEAR(obj->BCenter().rx, 50.0, 1e-9);
        QVariant v;
        obj->Value(own, v);
        EXPECT_DOUBLE_EQ(v.toDouble(), 25.0);
    }

    // No area: the class's origin value, and nothing can be scaled to an area.
    auto flat = rect(0, 0, 100, 0);
    QVariant v;
    flat->Value(own, v);
    // A zero-height outline has no area, so Value returns the class's origin value instead.
    EXPECT_EQ(v.toLongLong(), TTestRect::kOrigin);
    const TGrabRect before = flat->Points();
    EXPECT_FALSE(flat->Data(own, 25.0));
    EXPECT_EQ(flat->Points(), before);
    auto square = rect(0, 0, 100, 100);
    // Zero, negative, infinite, NaN or non-numeric areas are refused, and the square keeps its
    // corner at (100,100).
    for (const QVariant &bad : {QVariant(0.0), QVariant(-3.0), QVariant(kInf), QVariant(kNaN), QVariant("abc")})
        EXPECT_FALSE(square->Data(own, bad)) << bad.toString().toStdString();
    EXPECT_EQ(square->Points()[2], (TRealPoint{100, 100}));
}

TEST_F(DrawObjTest, OptionFieldsFollowTheDataBlock)
{
    auto obj = rect(0, 0, 10, 10);
    obj->EventParam = {123456789012LL, 17.5, -2, 0x0102030405060708LL};
    // The record's last 32 bytes are the four option fields: Click, Adsorb as a double, the third
    // field, and Option2.
    const QByteArray bytes = bytesOf(*obj);
    TMetaStream tail(bytes.right(32));
    EXPECT_EQ(tail.readInt64(), 123456789012LL);
    EXPECT_EQ(tail.readDouble(), 17.5);
    EXPECT_EQ(tail.readInt64(), -2);
    EXPECT_EQ(tail.readInt64(), 0x0102030405060708LL);
    // Value(3) and Value(4) are the low and high 32 bits of Option2.
    EXPECT_EQ(obj->EventParam.Value(3), 0x05060708);
    EXPECT_EQ(obj->EventParam.Value(4), 0x01020304);

    // Linked: the linked object's id is written, whatever was stored.
    auto target = rect(50, 0, 10, 10);
    obj->SetLinkedObj(target.get());
    TMetaStream linked(bytesOf(*obj).right(32));
    EXPECT_EQ(linked.readInt64(), target->Id());

    TMetaStream in(bytes);
    TObjRead read = readObject(in, info());
    auto *back = dynamic_cast<TTestRect *>(read.obj.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->EventParam.Click, 123456789012LL);
    EXPECT_EQ(back->EventParam.Adsorb, 17.5);
    EXPECT_EQ(back->EventParam.Option2, 0x0102030405060708LL);
    // FOldEvent is set only for records older than version 2, so a current record leaves it null
    // and saves back identically.
    EXPECT_FALSE(back->FOldEvent);
    EXPECT_EQ(bytesOf(*back), bytes);
}

TEST_F(DrawObjTest, RecordsOlderThan2ReadTheOldEventBlock)
{
    auto obj = rect(0, 0, 10, 10);
    TMetaStream s;
    s.writeInt32(0);
    s.writeVersion(1.9f);
    s.writeParam(obj->Param);
    s.writeInt32(10);
    s.writeInt64(obj->Id());
    s.writeString(obj->Name);
    s.writePoints(obj->Points());
    TGrabInfo().SaveToStream(s);
    for (const char16_t *text : {u"図形[クリック]", u"二", u"三", u"四"})
        s.writeString(QString::fromUtf16(text));
    // The length field counts every byte after itself, so the record size minus 4 is patched into
    // offset 0.
    s.patchInt32(0, std::int32_t(s.size() - 4));
    s.seek(0);

    // The reader consumes the old event block's four strings into FOldEvent. Adsorb keeps the
    // default 23 because old records have no such field.
    TObjRead read = readObject(s, info());
    auto *back = dynamic_cast<TTestRect *>(read.obj.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(s.remaining(), 0);
    ASSERT_TRUE(back->FOldEvent);
    EXPECT_EQ(back->FOldEvent->Click, QStringLiteral("図形[クリック]"));
    EXPECT_EQ(back->EventParam.Adsorb, 23.0);
    EXPECT_EQ(back->Points(), obj->Points());

    // A current record whose snapping distance is not a distance keeps the default.
    obj->EventParam.Adsorb = kNaN;
    TMetaStream damaged(bytesOf(*obj));
    EXPECT_EQ(dynamic_cast<TTestRect &>(*readObject(damaged, info()).obj).EventParam.Adsorb, 23.0);
}

TEST_F(DrawObjTest, HandlesAnchorsHitsAndTurning)
{
    auto obj = rect(0, 0, 40, 20);
    // Corner handles anchor at the opposite corner (0↔2, 1↔3), and edge handles at the opposite
    // edge (4↔5, 6↔7). Handle 8 and -1 have no anchor.
    const std::pair<int, int> anchors[] = {{0, 2}, {1, 3}, {2, 0}, {3, 1}, {4, 5},
                                           {5, 4}, {6, 7}, {7, 6}, {8, -1}, {-1, -1}};
    for (const auto &[grab, anchor] : anchors)
        EXPECT_EQ(obj->GrabAnchor(grab), anchor) << grab;

    // The outline's box grown by 5 pixels: 0..40 becomes -5..44 inclusive.
    EXPECT_TRUE(obj->PtInObj({-5, -5}));
    EXPECT_TRUE(obj->PtInObj({44.4, 24}));
    EXPECT_FALSE(obj->PtInObj({45, 10}));
    EXPECT_FALSE(obj->PtInObj({10, -6}));

    // Dragging corner 1 (40, 0) about its anchor 3 (0, 20) to (20, -20).
    const TGrabRect grabs = obj->Points();
    // The second argument is the drag offset, so the corner moves from (40,0) to (20,-20). From
    // the anchor (0,20), the bearing goes from atan2(40,20) to atan2(20,40). The angle is new
    // minus old, and RCenter is set to the anchor.
    const double angle = obj->RotateAngle(1, {-20, -20}, grabs);
    EXPECT_EQ(obj->RCenter(), (TRealPoint{0, 20}));
    EXPECT_NEAR(angle, std::atan2(20, 40) - std::atan2(40, 20), 1e-12); // bearings from straight up
    // Handle 9 has no anchor, so no angle results.
    EXPECT_EQ(obj->RotateAngle(9, {5, 5}, grabs), 0.0);
    obj->SetRCenter({0, 0});
    // With y pointing down, a quarter turn about (0,0) takes (40,0) to (0,40). A NaN angle leaves
    // the points unchanged.
    obj->Rotate(M_PI / 2);
    EXPECT_NEAR(obj->Points()[1].ry, 40, 1e-9); // (40, 0) turns clockwise on the screen
    EXPECT_NEAR(obj->Points()[1].rx, 0, 1e-9);
    const TGrabRect turned = obj->Points();
    obj->Rotate(kNaN);
    EXPECT_EQ(obj->Points(), turned);

    // Creation by clicks: the right button ends it, otherwise the second click.
    EXPECT_TRUE(obj->IsCreateEnd(Qt::RightButton, 0, grabs, {}));
    EXPECT_FALSE(obj->IsCreateEnd(Qt::LeftButton, 0, grabs, {}));
    EXPECT_TRUE(obj->IsCreateEnd(Qt::LeftButton, 1, grabs, {50, 50}));
}

TEST_F(DrawObjTest, MovesBelowAThousandthOrNotFiniteDoNothing)
{
    auto obj = rect(0, 0, 10, 10);
    TObjList carried{obj.get()};
    // Moves under 0.001 on both axes are dropped. The list handed in comes back empty and the
    // points stay put.
    obj->Move({0.0009, -0.001}, &carried, true);
    EXPECT_TRUE(carried.empty());
    EXPECT_EQ(obj->Points()[0], (TRealPoint{0, 0}));
    // An infinite move, and a NaN or zero scaling, leave the outline unchanged. A 0.002 move is
    // applied.
    obj->Move({kInf, 1});
    obj->Scaling(kNaN, {0, 0});
    obj->Scaling(0.0, {0, 0});
    EXPECT_EQ(obj->Points()[2], (TRealPoint{10, 10}));
    obj->Move({0, 0.002});
    EXPECT_EQ(obj->Points()[0], (TRealPoint{0, 0.002}));
    obj->Move({0, 5});
    EXPECT_EQ(obj->BoundsRect().top(), 5); // recomputed by the maker
}

TEST_F(DrawObjTest, ZoomDrawScalesOutlineAndWidthAndShifts)
{
    auto obj = rect(10, 10, 20, 10);
    obj->Param.Width = 1;
    obj->Param.LineColor = clBlue;
    QImage image = whiteImage(80, 60);
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        // Each point becomes point × 2 plus the shift. For example, (10,10) becomes (25,23), and
        // the 1 px pen becomes 2 px. Param.Width is back to 1 afterwards.
        obj->ZoomDraw(canvas, 2.0, 5, 3); // outline (25, 23)-(65, 43), 2 px wide
    }
    EXPECT_EQ(obj->Param.Width, 1);
    // Blue pixels along one row or column, and where they are.
    auto blueAt = [&](bool aColumn, int aFixed, int aFrom, int aTo) {
        std::vector<int> at;
        for (int i = aFrom; i <= aTo; ++i)
            if (image.pixelColor(aColumn ? aFixed : i, aColumn ? i : aFixed) == QColor(Qt::blue))
                at.push_back(i);
        return at;
    };
    // Column 45 crosses the top and bottom edges, and row 33 the left and right ones. Each line
    // must show two adjacent blue pixels within 1 px of the expected place.
    const std::vector<int> column = blueAt(true, 45, 0, 59), row = blueAt(false, 33, 0, 79);
    ASSERT_EQ(column.size(), 4u); // two lines of two pixels each
    EXPECT_TRUE(std::abs(column[0] - 23) <= 1 && column[1] == column[0] + 1 && std::abs(column[2] - 43) <= 1);
    ASSERT_EQ(row.size(), 4u);
    EXPECT_TRUE(std::abs(row[0] - 25) <= 1 && row[1] == row[0] + 1 && std::abs(row[2] - 65) <= 1);
    EXPECT_EQ(image.pixelColor(45, 33), QColor(Qt::white)); // no face

    // A painted face fills; at zoom 1 the screen zoom does not widen the pen.
    obj->Param.Coating = true;
    obj->Param.FaceColor = clRed;
    ctx->SysInfo().SetZoom(3.0);
    QImage filled = whiteImage(80, 60);
    {
        QPainter painter(&filled);
        TCanvas canvas(painter);
        obj->ZoomDraw(canvas, 1.0, 0, 0);
    }
    // Drawn at zoom 1 even though the screen zoom is 3, the edge at y=10 stays one pixel: red
    // inside at 11, white outside at 9.
    EXPECT_EQ(filled.pixelColor(20, 15), QColor(Qt::red));
    EXPECT_EQ(filled.pixelColor(20, 11), QColor(Qt::red));
    EXPECT_EQ(filled.pixelColor(20, 10), QColor(Qt::blue));
    EXPECT_EQ(filled.pixelColor(20, 9), QColor(Qt::white));
}

TEST_F(DrawObjTest, PlaceholderDrawsAFramedWhiteBoxWithCentredText)
{
    TDummyDrawObj dummy(info());
    dummy.Param.Text = QStringLiteral("円柱");
    dummy.SetPoints({{10, 10}, {170, 10}, {170, 90}, {10, 90}});
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::gray);
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        dummy.DrawObj(canvas);
    }
    // The frame is black on the outline's edges, the inside is white, and the grey beyond the
    // outline is untouched.
    EXPECT_EQ(image.pixelColor(10, 50), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(90, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(12, 12), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::gray));
    // The text: dark pixels inside the frame, in three bands, centred.
    int left = 200, right = -1;
    std::vector<int> rows;
    for (int y = 12; y < 89; ++y) {
        bool dark = false;
        for (int x = 12; x < 169; ++x)
            if (image.pixelColor(x, y).lightness() < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                dark = true;
            }
        // Runs of consecutive dark rows are grouped into bands. A new entry starts after a gap,
        // and the entry is then moved to the band's last row.
        if (dark && (rows.empty() || rows.back() != y - 1))
            rows.push_back(y);
        else if (dark)
            rows.back() = y;
    }
    ASSERT_GE(right, 0);
    // The text's dark extent is centred within 3 px of the outline's middle, 90.
    EXPECT_NEAR((left + right) / 2.0, 90.0, 3.0);
    EXPECT_EQ(rows.size(), 3u);
}

TEST_F(DrawObjTest, ActionEffectsApplyInTheirOrder)
{
    lessonMode();
    struct Case {
        const char *what;
        TExeType exe;
        TGrabRect outline;
    };
    // The rectangle (0,0)-(40,20) turns by 90° about (0,0); the move is (10, 0).
    const Case cases[] = {
        {"move, then turn", bits({exMove, exRotate}), {{0, 10}, {0, 50}, {-20, 50}, {-20, 10}}},
        {"turn, then mirror", bits({exRotate, exLineSymm}), {{-20, 0}, {-20, 40}, {0, 40}, {0, 0}}},
        {"turn, then upside down", bits({exRotate, exTurnUpside}), {{0, 40}, {0, 0}, {-20, 0}, {-20, 40}}},
        {"scale about the centre", bits({exScaling}), {{-20, -10}, {60, -10}, {60, 30}, {-20, 30}}},
        {"nothing that is not finite", bits({exMove, exRotate, exScaling}), {{0, 0}, {40, 0}, {40, 20}, {0, 20}}},
    };
    for (const Case &c : cases) {
        auto obj = rect(0, 0, 40, 20);
        auto act = action(c.exe);
        // The case chosen by its name gets an infinite move, a NaN angle and a -2 scaling.
        const bool wild = std::string(c.what).starts_with("nothing");
        act->Act.MovePosX = wild ? kInf : 10;
        act->Act.Angle = wild ? kNaN : M_PI / 2;
        act->Act.Scaling = wild ? -2 : 2;
        exe(*obj).DoAct(act.get());
        ASSERT_EQ(obj->Points().size(), 4u) << c.what;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(obj->Points()[i].rx, c.outline[i].rx, 1e-9) << c.what << " " << i;
            EXPECT_NEAR(obj->Points()[i].ry, c.outline[i].ry, 1e-9) << c.what << " " << i;
        }
    }
    // Zero or negative scalings do nothing either, and neither does an object
    // that is not an action.
    auto obj = rect(0, 0, 40, 20);
    for (double rate : {0.0, -1.0, kInf}) {
        auto act = action(bits({exScaling}));
        act->Act.Scaling = rate;
        exe(*obj).DoAct(act.get());
    }
    // An object that is not an action is passed in and has no effect.
    exe(*obj).DoAct(rect(0, 0, 1, 1).get());
    EXPECT_EQ(obj->Points()[2], (TRealPoint{40, 20}));
}

TEST_F(DrawObjTest, ShowHideAndToggleRecordVisibilityInActType)
{
    lessonMode();
    auto obj = rect(0, 0, 40, 20);
    obj->Param.ActType = setOf(atShow);
    struct Step { TExeType exe; bool visible; };
    // Alt toggles visibility. When show and hide are both set, the object ends hidden. Hide with
    // alt ends visible, so the toggle is applied after the hide. atShow in ActType follows
    // visibility at every step.
    const Step steps[] = {
        {bits({exHide}), false}, {bits({exAlt}), true}, {bits({exAlt}), false},
        {bits({exShow}), true},  {bits({exShow, exHide}), false}, {bits({exHide, exAlt}), true},
    };
    for (const Step &s : steps) {
        exe(*obj).DoAct(action(s.exe).get());
        EXPECT_EQ(obj->GetVisible(), s.visible) << s.exe;
        EXPECT_EQ(inSet(obj->Param.ActType, atShow), s.visible) << s.exe;
    }
}

TEST_F(DrawObjTest, WalksFollowLinksOnceAndPassActionsOnlyToConductors)
{
    lessonMode();
    auto a = rect(0, 0, 10, 10), b = rect(20, 0, 10, 10), c = rect(40, 0, 10, 10);
    a->SetLinkedObj(b.get());
    b->SetLinkedObj(c.get());
    c->SetLinkedObj(a.get()); // a loop

    auto start = MakeObj<TNullObj>(info(), TRealPoint{});
    TObjList circuit{start.get()};
    // The walk appends each linked object once after the start object: a, b, c. The link from c
    // back to a ends it.
    a->Ex()->Exec(circuit, nullptr);
    EXPECT_EQ(circuit, (TObjList{start.get(), a.get(), b.get(), c.get()}));

    // An action goes no further than the first object unless the next one
    // passes it on: b is moved, c is not.
    auto act = action(bits({exMove}));
    act->Act.MovePosX = 5;
    TObjList walk{start.get(), act.get()};
    b->Ex()->Exec(walk, act.get());
    EXPECT_EQ(b->Points()[0], (TRealPoint{25, 0}));
    EXPECT_EQ(c->Points()[0], (TRealPoint{40, 0}));
    // The walk list is not extended when an action is passed, staying at its two entries.
    EXPECT_EQ(walk.size(), 2u);
}

} // namespace
} // namespace mirtas::test
