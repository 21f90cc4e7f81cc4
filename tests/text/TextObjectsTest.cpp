// The text objects on a page: the text box and the label made from the
// registry with their defaults, their text set and answered through "固有値",
// stored byte for byte, a label's fraction drawn with its bar, no file read
// through "ファイル名", and a damaged box record read as an empty box.
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/CustomMaker.h"
#include "model/ObjectRecord.h"
#include "model/RegisterModel.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "stream/MetaStream.h"
#include "text/FractionDraw.h"
#include "text/LabelObject.h"
#include "text/RegisterText.h"
#include "text/TextObjects.h"
#include "text/TextObjectsFixture.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mirtas::test {
namespace {

// Each test gets a context built on its own manual clock and scripted messages. The model and text
// classes are registered in its class list before any object is made or read by name.
class TextObjectsTest : public ::testing::Test {
protected:
    // ctx is declared after clock and messages, so both already exist when the context is built
    // from them.
    TextObjectsTest() : ctx(std::make_unique<TAppContext>(clock, messages))
    {
        registerModelClasses(ctx->ObjClassList());
        registerTextClasses(ctx->ObjClassList());
    }
    TMakeInfo2 &info() { return ctx->MakeInfo(); }

    template <typename T>
    std::unique_ptr<T> make(const QString &aName)
    {
        // If the object is not a T, obj still owns it and deletes it on return. Only after the
        // cast succeeds is ownership released to the typed pointer, which then gets a name and its
        // centre from its maker.
        std::unique_ptr<TCommonObj> obj = createObject(*ctx, aName);
        auto *typed = dynamic_cast<T *>(obj.get());
        if (!typed)
            return nullptr;
        obj.release();
        typed->Maker()->CreateName(false);
        typed->Maker()->SetCenter();
        return std::unique_ptr<T>(typed);
    }
    static QByteArray recordOf(const TCommonObj &aObj)
    {
        TMetaStream out;
        writeObject(out, aObj);
        return out.data();
    }
    // Only the object part of readObject's result is kept.
    std::unique_ptr<TCommonObj> readBack(const QByteArray &aRecord)
    {
        TMetaStream in(aRecord);
        return readObject(in, info()).obj;
    }
    static QImage paint(TCommonObj &aObj)
    {
        // A white 320 by 200 page, so the dark-pixel checks see only what the object draws.
        QImage page(320, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        TCanvas canvas(p);
        aObj.DrawObj(canvas);
        return page;
    }
    // Whether the area holds dark pixels.
    static bool darkIn(const QImage &aImage, int aY0, int aY1, int aX0, int aX1)
    {
        // The row and column ranges are half open and clipped to the image; for example, rows bar
        // - 1 to bar + 2 cover three rows. A gray level under 100 counts as dark.
        for (int y = std::max(0, aY0); y < std::min(aImage.height(), aY1); ++y)
            for (int x = std::max(0, aX0); x < std::min(aImage.width(), aX1); ++x)
                if (qGray(aImage.pixel(x, y)) < 100)
                    return true;
        return false;
    }
    static std::vector<int> endsOf(const TCustomEditor &aObj)
    {
        std::vector<int> ends;
        for (const TTextLine &line : aObj.Box().Text().Lines())
            ends.push_back(line.Attr.EOLAttr);
        return ends;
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

// The box and the label share the class name "文字" and the parameter defaults, and differ in index
// number, frame size and layout. Of the eight points, index 4 is the middle of the left side and
// index 7 the middle of the bottom; for the 160 by 56 frame these are (0, 28) and (80, 56).
TEST_F(TextObjectsTest, NewObjectsHaveTheirClassesDefaultsAndFrames)
{
    struct Case {
        QString name;
        int number;
        QRectF frame;
        TTextLayout layout;
    };
    for (const Case &c : {Case{QStringLiteral("文字編集"), 3100, QRectF(0, 0, 160, 56), textObjDefaults().TextLayout},
                          Case{QStringLiteral("ラベル"), 3000, QRectF(0, 0, 140, 41), tlCenter}}) {
        SCOPED_TRACE(c.name.toStdString());
        auto obj = make<TCustomEditor>(c.name);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->GetObjInfo().IndexNo, c.number);
        EXPECT_EQ(obj->GetObjInfo().ClassName, QStringLiteral("文字"));
        EXPECT_EQ(obj->Param.Layer, 10);
        EXPECT_EQ(obj->Param.Priority, 50);
        EXPECT_EQ(obj->Param.Grabs, 8);
        EXPECT_TRUE(obj->Param.Coating);
        ASSERT_EQ(obj->Points().size(), 8u);
        EXPECT_EQ(obj->FrameRect(), c.frame);
        EXPECT_EQ(obj->Points()[4], TRealPoint(c.frame.left(), c.frame.center().y()));
        EXPECT_EQ(obj->Points()[7], TRealPoint(c.frame.center().x(), c.frame.bottom()));
        EXPECT_EQ(obj->Box().TextRect(), c.frame); // no margins
        EXPECT_EQ(obj->Box().Spec().Layout, c.layout);
        EXPECT_EQ(obj->Box().Text().DefaultFont().Size(), 24);
    }
}

TEST_F(TextObjectsTest, OwnValueSetsAndAnswersTheText)
{
    auto box = make<TEditorObj>(QStringLiteral("文字編集"));
    // The outer spaces are left out of the answer, and the break splits the text into two lines.
    ASSERT_TRUE(box->Data(QStringLiteral("固有値"), QStringLiteral("  一行目\n二行目 ")));
    EXPECT_EQ(box->Box().Text().Count(), 2);
    EXPECT_EQ(ownValue(*box), QStringLiteral("一行目\n二行目"));
    // A number given through a conductor becomes its text.
    ASSERT_TRUE(box->Data(QStringLiteral("固有値"), QVariantList{QVariant(), 12.5, QString()}));
    EXPECT_EQ(ownValue(*box), QStringLiteral("12.5"));

    // A label: plain runs, the fraction as one item, the closing item.
    auto label = make<TLabelObj>(QStringLiteral("ラベル"));
    ASSERT_TRUE(label->Data(QStringLiteral("固有値"), QStringLiteral("1@frac(2,3)cm")));
    // "1@frac(2,3)cm" becomes four items ending eaUnKnown, eaCustom, eaUnKnown and eaEof, with the
    // whole fraction as item 1. The answer joins them back into the string that was given.
    ASSERT_EQ(label->Box().Text().Count(), 4);
    EXPECT_EQ(label->Box().Text().Lines()[1].Text, QStringLiteral("@frac(2,3)"));
    EXPECT_EQ(endsOf(*label), (std::vector<int>{eaUnKnown, eaCustom, eaUnKnown, eaEof}));
    EXPECT_EQ(ownValue(*label), QStringLiteral("1@frac(2,3)cm"));

    // A like source gives its lines (with their fonts); a computed value
    // or an unlike source gives the value as text.
    auto other = make<TLabelObj>(QStringLiteral("ラベル"));
    TCommonObj *source = label.get();
    // With no third entry, a label given another label as its source takes that label's lines, so
    // the end marks match too.
    ASSERT_TRUE(other->Data(QStringLiteral("固有値"), QVariantList{QVariant::fromValue(source), QStringLiteral("x"), QString()}));
    EXPECT_EQ(ownValue(*other), QStringLiteral("1@frac(2,3)cm"));
    EXPECT_EQ(endsOf(*other), endsOf(*label));
    // The third entry "計算値" makes the second entry, "x", the new text even though the source is
    // like.
    ASSERT_TRUE(other->Data(QStringLiteral("固有値"),
                            QVariantList{QVariant::fromValue(source), QStringLiteral("x"), QStringLiteral("計算値")}));
    EXPECT_EQ(ownValue(*other), QStringLiteral("x"));
    // For a text box the label is an unlike source, so the box takes "y".
    ASSERT_TRUE(box->Data(QStringLiteral("固有値"), QVariantList{QVariant::fromValue(source), QStringLiteral("y"), QString()}));
    EXPECT_EQ(ownValue(*box), QStringLiteral("y"));
}

// "レイアウト" takes either a list of the layout and a second entry (0 here, which leaves Kinsoku off)
// or a lone layout number. The value 99 is refused and the layout stays tlTop.
TEST_F(TextObjectsTest, LayoutSetsPlacementAndLineBreakRule)
{
    auto box = make<TEditorObj>(QStringLiteral("文字編集"));
    ASSERT_TRUE(box->Data(QStringLiteral("レイアウト"), QVariantList{int(tlBottom), 0}));
    EXPECT_EQ(box->Box().Spec().Layout, tlBottom);
    EXPECT_FALSE(box->Box().Spec().Kinsoku);
    ASSERT_TRUE(box->Data(QStringLiteral("レイアウト"), int(tlTop)));
    EXPECT_EQ(box->Box().Spec().Layout, tlTop);
    EXPECT_FALSE(box->Data(QStringLiteral("レイアウト"), 99));
    EXPECT_EQ(box->Box().Spec().Layout, tlTop);
}

TEST_F(TextObjectsTest, RecordsComeBackByteForByte)
{
    auto box = make<TEditorObj>(QStringLiteral("文字編集"));
    box->GrabToPolygon(textFrameOf(QRectF(30, 40, 200, 80)));
    box->SetMargin(TRealRect{3, 4, 5, 6});
    box->Data(QStringLiteral("固有値"), QStringLiteral("さんすう\n1+2=3"));
    auto label = make<TLabelObj>(QStringLiteral("ラベル"));
    label->Data(QStringLiteral("固有値"), QStringLiteral("1@frac_(2),3__cm"));
    // For each object, writing, reading back and writing again must give the same bytes. The
    // object read must refer to the very same class info entry, compared by address.
    for (TCommonObj *obj : {static_cast<TCommonObj *>(box.get()), static_cast<TCommonObj *>(label.get())}) {
        const QByteArray bytes = recordOf(*obj);
        const std::unique_ptr<TCommonObj> back = readBack(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(&back->GetObjInfo(), &obj->GetObjInfo());
        EXPECT_EQ(ownValue(*back), ownValue(*obj));
        EXPECT_EQ(recordOf(*back), bytes);
    }
    // A memo comes back as a text box with the same text.
    auto memo = make<TMemoObj>(QStringLiteral("メモ"));
    memo->Data(QStringLiteral("固有値"), QStringLiteral("古いメモ"));
    // The memo record reads back as a TEditorObj that holds the memo's text.
    const std::unique_ptr<TCommonObj> back = readBack(recordOf(*memo));
    ASSERT_NE(dynamic_cast<TEditorObj *>(back.get()), nullptr);
    EXPECT_EQ(ownValue(*back), QStringLiteral("古いメモ"));
    EXPECT_EQ(memo->Param.ObjName, QStringLiteral("メモ"));
}

// The frame (20, 20, 240, 120) has its middle at y 80, where the fraction item is expected to be
// centred, within 1. The three items sit edge to edge, with the fraction in the middle.
TEST_F(TextObjectsTest, ALabelDrawsItsFractionOverABarBetweenPlainRuns)
{
    auto label = make<TLabelObj>(QStringLiteral("ラベル"));
    label->GrabToPolygon(textFrameOf(QRectF(20, 20, 240, 120)));
    label->Param.LineColor = clNone;
    label->Data(QStringLiteral("固有値"), QStringLiteral("1@frac(2,3)cm"));
    const auto places = label->ItemPlaces();
    ASSERT_EQ(places.size(), 3u);
    EXPECT_TRUE(places[1].Fraction);
    // Left to right on one line, placed in the middle of the frame.
    EXPECT_DOUBLE_EQ(places[0].Rect.right(), places[1].Rect.left());
    EXPECT_DOUBLE_EQ(places[1].Rect.right(), places[2].Rect.left());
    EXPECT_NEAR(places[1].Rect.center().y(), 80, 1.0);

    const QImage page = paint(*label);
    const QRectF frac = places[1].Rect;
    const TFracDraw draw(label->Box().Text().Lines()[1].Attr.Font.QtFont());
    // The bar row comes from a TFracDraw on the fraction's own font. The bar band is three rows
    // high, inset 3 pixels on each side. The numerator is looked for above bar - 2 and the
    // denominator from bar + 3 down, which leaves the rows next to the bar out.
    const int bar = int(draw.BarY(frac.top()));
    const int l = int(frac.left()), r = int(frac.right());
    EXPECT_TRUE(darkIn(page, bar - 1, bar + 2, l + 3, r - 3)) << "the bar";
    EXPECT_TRUE(darkIn(page, int(frac.top()), bar - 2, l, r)) << "the numerator";
    EXPECT_TRUE(darkIn(page, bar + 3, int(frac.bottom()), l, r)) << "the denominator";
    // The 1 sits level with the bar, not at the numerator's height.
    const int h = draw.LineHeight();
    // Left of the fraction, the rows from the top down to half a line height less 2 must be blank,
    // while one line height centred on the bar must hold the "1".
    EXPECT_FALSE(darkIn(page, int(frac.top()), int(frac.top()) + h / 2 - 2, int(places[0].Rect.left()), l - 1));
    EXPECT_TRUE(darkIn(page, bar - h / 2, bar + h / 2, int(places[0].Rect.left()), l - 1));
}

// "ー" is drawn as a band of rows; the first and last dark rows between y 20 and 75 give its
// middle. With tlTop that middle must lie above 52. With tlCenter it must lie within 8 of 48, the
// middle of the frame (20 + 56 / 2).
TEST_F(TextObjectsTest, ATextBoxPlacesItsLineByItsLayout)
{
    for (TTextLayout layout : {tlTop, tlCenter}) {
        auto box = make<TEditorObj>(QStringLiteral("文字編集"));
        box->GrabToPolygon(textFrameOf(QRectF(20, 20, 160, 56)));
        box->Param.LineColor = clNone;
        box->Data(QStringLiteral("レイアウト"), int(layout));
        box->Data(QStringLiteral("固有値"), QStringLiteral("ー"));
        const QImage page = paint(*box);
        int first = -1, last = -1;
        for (int y = 20; y < 76; ++y)
            if (darkIn(page, y, y + 1, 20, 180)) {
                first = first < 0 ? y : first;
                last = y;
            }
        ASSERT_GE(first, 0);
        const double middle = (first + last) / 2.0;
        if (layout == tlTop)
            EXPECT_LT(middle, 20 + 32) << middle;
        else
            EXPECT_NEAR(middle, 48, 8) << middle;
    }
}

TEST_F(TextObjectsTest, AFileNameIsNeverRead)
{
    // The file exists and holds text, yet both objects refuse its path: the box keeps "もとの文" and
    // the label stays empty.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.TXT"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("secret\r\n");
    f.close();
    auto box = make<TEditorObj>(QStringLiteral("文字編集"));
    box->Data(QStringLiteral("固有値"), QStringLiteral("もとの文"));
    EXPECT_FALSE(box->Data(QStringLiteral("ファイル名"), path));
    EXPECT_EQ(ownValue(*box), QStringLiteral("もとの文"));
    auto label = make<TLabelObj>(QStringLiteral("ラベル"));
    EXPECT_FALSE(label->Data(QStringLiteral("ファイル名"), path));
    EXPECT_EQ(ownValue(*label), QString());
}

TEST_F(TextObjectsTest, ADamagedBoxRecordLeavesAnEmptyBoxAndThePageReadsOn)
{
    auto box = make<TEditorObj>(QStringLiteral("文字編集"));
    box->GrabToPolygon(textFrameOf(QRectF(10, 10, 100, 50)));
    box->Data(QStringLiteral("固有値"), QStringLiteral("消える文"));
    const QByteArray good = recordOf(*box);
    // The box's own bytes end the record, so the record size less their count is where they start.
    const qint64 boxAt = good.size() - box->Box().SaveToBytes().size();
    const qint64 blockAt = boxAt + 4 + 1 + 32 + 6; // after the box options

    QByteArray badLength = good; // a text block longer than the record
    {
        TMetaStream s(badLength);
        s.seek(blockAt);
        // A block length of 0x7fffffff runs far past the end of the record.
        s.writeInt32(0x7fffffff);
        badLength = s.data();
    }
    QByteArray cut = good.left(boxAt + 10); // the box record cut short
    {
        TMetaStream s(cut);
        // The length word is rewritten to the cut record's size less the 4 bytes of the word
        // itself.
        s.writeInt32(std::int32_t(cut.size() - 4));
        cut = s.data();
    }
    auto label = make<TLabelObj>(QStringLiteral("ラベル"));
    label->Data(QStringLiteral("固有値"), QStringLiteral("つぎ"));
    for (const QByteArray &damaged : {badLength, cut}) {
        // A good label record follows each damaged box, so the second read shows whether the
        // reader got past the damage and onto the label.
        TMetaStream in(damaged + recordOf(*label));
        const std::unique_ptr<TCommonObj> first = readObject(in, info()).obj;
        auto *read = dynamic_cast<TEditorObj *>(first.get());
        ASSERT_NE(read, nullptr);
        // The damaged box is still made, marked Damaged and empty, and keeps its frame.
        EXPECT_TRUE(read->Box().Damaged());
        EXPECT_TRUE(read->Box().Text().Empty());
        EXPECT_EQ(read->FrameRect(), QRectF(10, 10, 100, 50));
        const std::unique_ptr<TCommonObj> next = readObject(in, info()).obj;
        ASSERT_NE(dynamic_cast<TLabelObj *>(next.get()), nullptr);
        EXPECT_EQ(ownValue(*next), QStringLiteral("つぎ"));
    }
}

TEST_F(TextObjectsTest, HandlesKeepAFrameOfNineAndScalingGrowsTheText)
{
    auto box = make<TEditorObj>(QStringLiteral("文字編集"));
    const TGrabRect frame = textFrameOf(QRectF(0, 0, 160, 56));
    // Corner 2 drags its two sides; the middles follow.
    const TGrabRect moved = box->FormatGrab(2, TRealPoint(20, 10), frame, 1);
    EXPECT_EQ(moved, textFrameOf(QRectF(0, 0, 180, 66)));
    struct Case {
        int grab;
        TRealPoint offset;
        bool ok;
    };
    // A frame may shrink to 9 but not to 8. Corner 2 pulled left by 151 leaves a width of 9, and
    // by 152 a width of 8. Point 7 pulled up by 47 leaves a height of 9, and by 48 a height of 8.
    // Point 0 pushed right by 200 is refused as well.
    for (const Case &c : {Case{2, {-151, 0}, true}, Case{2, {-152, 0}, false}, Case{7, {0, -47}, true},
                          Case{7, {0, -48}, false}, Case{0, {200, 0}, false}}) {
        TRealPoint offset = c.offset;
        EXPECT_EQ(box->CheckForm(c.grab, frame, offset), c.ok) << c.grab << " " << c.offset.rx << "," << c.offset.ry;
    }

    box->SetMargin(TRealRect{1, 2, 3, 4});
    box->Data(QStringLiteral("固有値"), QStringLiteral("あ"));
    const int height = box->Box().Text().Lines()[0].Attr.Font.Height();
    // Scaling by 2 about (0, 0) doubles the font height and the margins, so the bottom margin of 4
    // becomes 8, and makes the frame 320 by 112.
    box->Scaling(2.0, TRealPoint(0, 0));
    EXPECT_EQ(box->Box().Text().Lines()[0].Attr.Font.Height(), 2 * height);
    EXPECT_EQ(box->Box().Spec().Margin.rBottom, 8.0);
    EXPECT_EQ(box->FrameRect(), QRectF(0, 0, 320, 112));
}

} // namespace
} // namespace mirtas::test
