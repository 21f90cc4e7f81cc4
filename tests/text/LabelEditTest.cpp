// Editing a label in its edit window: the caret and the mouse pass a
// fraction as one column, back space and delete take it whole, typing goes
// into plain runs with the digit switch, a selected fraction is painted and
// undone whole, markup typed in is a fraction once the edit ends, the
// line-break rule leaves the items alone; and old label records converted
// into runs and fractions in their fonts.
#include "model/AppContext.h"
#include "model/CustomMaker.h"
#include "model/ObjectRecord.h"
#include "model/RegisterModel.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "stream/MetaStream.h"
#include "text/CharTables.h"
#include "text/LabelItems.h"
#include "text/LabelObject.h"
#include "text/RegisterText.h"
#include "text/TextFixture.h"
#include "text/TextObjectsFixture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace mirtas::test {
namespace {

// Each test builds its own context over a manual clock and scripted messages. It registers the
// model and text classes so that createObject can make a label by its class name.
class LabelEditTest : public ::testing::Test {
protected:
    LabelEditTest() : ctx(std::make_unique<TAppContext>(clock, messages))
    {
        registerModelClasses(ctx->ObjClassList());
        registerTextClasses(ctx->ObjClassList());
    }

    // A label 400 × 100 at the page's origin holding aText, the digit
    // switch on or off.
    std::unique_ptr<TLabelObj> label(const QString &aText, bool aDigitSwitch = true)
    {
        // If the made object is not a TLabelObj, obj still owns it and deletes it on return.
        std::unique_ptr<TCommonObj> obj = createObject(*ctx, QStringLiteral("ラベル"));
        auto *typed = dynamic_cast<TLabelObj *>(obj.get());
        if (!typed)
            return nullptr;
        // Ownership moves to the typed pointer only after the cast succeeded, so exactly one
        // unique_ptr holds the object.
        obj.release();
        std::unique_ptr<TLabelObj> result(typed);
        result->Maker()->CreateName(false);
        result->Maker()->SetCenter();
        result->GrabToPolygon(textFrameOf(QRectF(0, 0, 400, 100)));
        result->Box().Text().SetInputSettings({aDigitSwitch, kMath});
        result->Import(aText);
        return result;
    }
    static TTextModel &text(TLabelObj &aLabel) { return aLabel.Box().Text(); }
    // labelIndexOf turns an item and column into one flat index, and labelPosOf turns one back.
    // The walk test shows that "1@frac(2,3)cm" has the indices 0 to 4, with the fraction as a
    // single column.
    static int caretIndex(TLabelObj &aLabel) { return labelIndexOf(text(aLabel).Lines(), text(aLabel).Caret()); }
    static void putCaret(TLabelObj &aLabel, int aIndex, bool aExtend = false)
    {
        text(aLabel).SetCaret(labelPosOf(text(aLabel).Lines(), aIndex), aExtend);
    }
    static QString itemsText(TLabelObj &aLabel)
    {
        // The items of a label are runs on one line, so their texts are joined with no separator.
        QString all;
        for (const TTextLine &line : text(aLabel).Lines())
            all += line.Text;
        return all;
    }

    // clock and messages are declared before ctx because member order decides construction order,
    // and ctx's constructor is given both.
    TManualClock clock{1704067200000};
    TScriptedMessages messages;
    std::unique_ptr<TAppContext> ctx;
};

TEST_F(LabelEditTest, TheCaretPassesAFractionAsOneColumnOnOneLine)
{
    auto obj = label(QStringLiteral("1@frac(2,3)cm"));
    TLabelObj &l = *obj;
    const auto places = l.ItemPlaces(true);
    ASSERT_EQ(places.size(), 3u);
    // The caret's place at each column: the items' edges, a fraction's
    // whole width at once.
    const double xs[] = {places[0].Rect.left(), places[1].Rect.left(), places[2].Rect.left(), -1,
                         places[2].Rect.right()};
    std::vector<int> walk;
    // Six Right moves over five places; the last shows that Right at the end stays at index 4.
    for (int i = 0; i < 6; ++i) {
        const TCaretPos at = text(l).Caret();
        walk.push_back(caretIndex(l));
        // Item 1 is the fraction; a caret on it may only stand at its column 0.
        if (at.Line == 1) {
            EXPECT_EQ(at.Col, 0) << "the caret stands inside the fraction's markup";
        }
        if (xs[walk.back()] >= 0) {
            EXPECT_DOUBLE_EQ(l.EditCaretRect().left(), xs[walk.back()]) << walk.back();
        }
        l.EditMoveCaret(TCaretMove::Right, false);
    }
    EXPECT_EQ(walk, (std::vector<int>{0, 1, 2, 3, 4, 4}));
    // Two Left moves from the end land at index 2, which is the start of "cm" rather than a place
    // inside the fraction.
    l.EditMoveCaret(TCaretMove::Left, false);
    l.EditMoveCaret(TCaretMove::Left, false);
    EXPECT_EQ(text(l).Caret(), (TCaretPos{2, 0})) << "after the fraction: the start of the next item";
    l.EditMoveCaret(TCaretMove::Left, false);
    EXPECT_EQ(text(l).Caret(), (TCaretPos{0, 1})) << "before it: the end of the run before";
    // The label has a single line, so Up and Down both leave the caret before the fraction.
    for (TCaretMove move : {TCaretMove::Up, TCaretMove::Down}) {
        l.EditMoveCaret(move, false);
        EXPECT_EQ(caretIndex(l), 1);
    }
    l.EditMoveCaret(TCaretMove::End, false);
    EXPECT_EQ(caretIndex(l), 4);
    // Shift Home keeps the old caret, the end of "cm" at (2,2), as the anchor.
    l.EditMoveCaret(TCaretMove::Home, true);
    EXPECT_EQ(text(l).Selection().Anchor, (TCaretPos{2, 2}));
    EXPECT_EQ(caretIndex(l), 0);

    // In the edit window the line stands at the top of the frame, the caret
    // as high as the fraction.
    EXPECT_EQ(places[0].Rect.top(), l.Box().TextRect().top());
    // ItemPlaces(true) gives the edit window's layout, with the line at the top of the frame. The
    // default is the page's layout.
    EXPECT_GT(l.ItemPlaces()[0].Rect.top(), places[0].Rect.top()) << "on the page the label is centred";
    EXPECT_EQ(l.EditCaretRect().top(), places[1].Rect.top());
    EXPECT_EQ(l.EditCaretRect().height(), places[1].Rect.height());

    // A label new from the palette has no items yet: the caret still shows
    // and typing makes the first.
    text(l).Clear();
    // With no items left, the caret rectangle still has a height.
    EXPECT_GT(l.EditCaretRect().height(), 10.0);
    l.EditInsert(QStringLiteral("7"));
    // The typed "7" makes a kMath run, followed by an empty Gothic item as the end.
    EXPECT_EQ(runsOf(text(l)), (Runs{{"7", kMath}, {"", kGothic}}));
}

TEST_F(LabelEditTest, APointGoesBeforeTheColumnWhoseRightHalfItIsIn)
{
    auto obj = label(QStringLiteral("1@frac(2,3)cm"));
    const auto places = obj->ItemPlaces(true);
    ASSERT_EQ(places.size(), 3u);
    const QRectF one = places[0].Rect, frac = places[1].Rect, cm = places[2].Rect;
    struct TCase {
        double x;
        TCaretPos pos;
    } cases[] = {
        {one.left() - 20, {0, 0}},
        {one.left() + one.width() * 0.3, {0, 0}},
        {one.left() + one.width() * 0.7, {0, 1}},
        {frac.left() + frac.width() * 0.4, {0, 1}}, // before the fraction
        {frac.left() + frac.width() * 0.6, {2, 0}}, // past its middle: the next item
        {cm.left() + 1, {2, 0}},
        {cm.right() - 1, {2, 2}},
        {cm.right() + 50, {2, 2}},
    };
    for (const TCase &c : cases)
        for (double y : {-30.0, frac.center().y(), 500.0})
            EXPECT_EQ(obj->EditPosToIdx(QPointF(c.x, y)), c.pos) << c.x << "," << y;
}

TEST_F(LabelEditTest, KeysTakeAFractionWholeAndTypingGoesBesideIt)
{
    // Each case lists the text, the caret index, the key or the typed text, then the expected
    // text, item ends and caret index.
    enum TKey { BackSpace, Delete, Return, Type, Paste };
    struct TCase {
        QString text;
        int at;
        TKey key;
        QString typed;
        QString result;
        std::vector<int> ends;
        int caret;
    } cases[] = {
        {"1@frac(2,3)cm", 2, BackSpace, {}, "1cm", {eaUnKnown, eaEof}, 1},
        {"1@frac(2,3)cm", 1, Delete, {}, "1cm", {eaUnKnown, eaEof}, 1},
        {"1@frac(2,3)cm", 1, BackSpace, {}, "@frac(2,3)cm", {eaCustom, eaUnKnown, eaEof}, 0},
        {"@frac(1,2)@frac(3,4)", 1, Delete, {}, "@frac(1,2)", {eaCustom, eaEof}, 1},
        {"@frac(1,2)@frac(3,4)", 1, Type, "+", "@frac(1,2)+@frac(3,4)", {eaCustom, eaUnKnown, eaCustom, eaEof}, 2},
        {"@frac(1,2)", 0, Type, "x", "x@frac(1,2)", {eaUnKnown, eaCustom, eaEof}, 1},
        {"@frac(1,2)", 1, Type, "x", "@frac(1,2)x", {eaCustom, eaUnKnown, eaEof}, 2},
        {"1@frac(2,3)", 1, Type, "x", "1x@frac(2,3)", {eaUnKnown, eaCustom, eaEof}, 2},
        {"@frac(1,2)", 1, Paste, "a\r\nb", "@frac(1,2)ab", {eaCustom, eaUnKnown, eaEof}, 3},
        {"", 0, Type, "x", "x", {eaUnKnown, eaEof}, 1},
        // Nothing to do: no change and nothing to undo.
        {"@frac(1,2)", 0, BackSpace, {}, "@frac(1,2)", {eaCustom, eaEof}, 0},
        {"@frac(1,2)", 1, Delete, {}, "@frac(1,2)", {eaCustom, eaEof}, 1},
        {"1@frac(2,3)cm", 2, Return, {}, "1@frac(2,3)cm", {eaUnKnown, eaCustom, eaUnKnown, eaEof}, 2},
        {"1", 1, Type, "\t", "1", {eaUnKnown, eaEof}, 1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE((c.text + " @" + QString::number(c.at) + " " + QString::number(c.key)).toStdString());
        auto obj = label(c.text);
        putCaret(*obj, c.at);
        switch (c.key) {
        case BackSpace: obj->EditControlKey(ccBackSpace); break;
        case Delete: obj->EditControlKey(ccDelete); break;
        case Return: obj->EditControlKey(ccReturn); break;
        case Type: obj->EditInsert(c.typed); break;
        case Paste: obj->EditPaste(c.typed); break;
        }
        EXPECT_EQ(itemsText(*obj), c.result);
        EXPECT_EQ(endsOf(text(*obj)), c.ends);
        EXPECT_EQ(caretIndex(*obj), c.caret);
        // An undo step must exist exactly when the text changed, so keys with nothing to do leave
        // none.
        EXPECT_EQ(text(*obj).CanUndo(), c.result != c.text);
    }
}

TEST_F(LabelEditTest, ItemsStoredSplitAreEditedWhereTheCaretIs)
{
    // A book may hold a run in two items of one look, and an empty one.
    auto obj = label(QStringLiteral("@frac(1,2)"));
    TTextLines lines = text(*obj).Lines();
    // none starts as a copy of a and then loses its text. All three items take the last item's
    // attributes with their end set to eaUnKnown.
    TTextLine a{QStringLiteral("a"), lines.back().Attr}, b{QStringLiteral("b"), lines.back().Attr}, none = a;
    a.Attr.EOLAttr = b.Attr.EOLAttr = none.Attr.EOLAttr = eaUnKnown;
    none.Text.clear();
    lines.insert(lines.begin(), {a, none, b});
    // The caret goes to (2,1), the end of "b", with no selection.
    text(*obj).ReplaceLines(lines, {{2, 1}, {2, 1}}, tuAttribute); // after the b
    obj->EditInsert(QStringLiteral("x"));
    // The "x" joins the item the caret is in, and the empty item adds nothing to the text.
    EXPECT_EQ(itemsText(*obj), QStringLiteral("abx@frac(1,2)"));
    EXPECT_EQ(caretIndex(*obj), 3);
    // Delete right after "x" takes the following fraction whole.
    obj->EditControlKey(ccDelete);
    EXPECT_EQ(itemsText(*obj), QStringLiteral("abx"));
}

TEST_F(LabelEditTest, TypedDigitsSwitchToTheArithmeticFontBesideFractions)
{
    auto obj = label(QStringLiteral("あ@frac(1,2)"));
    putCaret(*obj, 1);
    // At index 1, before the fraction, "12" goes into a kMath item of its own and "cm" into a new
    // Gothic item. The caret ends at index 5: あ, 1, 2, c, m.
    obj->EditInsert(QStringLiteral("12"));
    obj->EditInsert(QStringLiteral("cm"));
    EXPECT_EQ(runsOf(text(*obj)), (Runs{{"あ", kGothic}, {"12", kMath}, {"cm", kGothic}, {"@frac(1,2)", kGothic}, {"", kGothic}}));
    EXPECT_EQ(caretIndex(*obj), 5);

    // Before a fraction with no run before it a run of its own is made.
    for (bool digitSwitch : {true, false}) {
        // With no run before the fraction, the typed "3" gets a new item. It is kMath only when
        // the digit switch is on.
        auto frac = label(QStringLiteral("@frac(1,2)"), digitSwitch);
        frac->EditInsert(QStringLiteral("3"));
        EXPECT_EQ(runsOf(text(*frac)),
                  (Runs{{"3", digitSwitch ? kMath : kGothic}, {"@frac(1,2)", kGothic}, {"", kGothic}}));
    }
}

TEST_F(LabelEditTest, ASelectedFractionIsReplacedAndUndoneWhole)
{
    auto obj = label(QStringLiteral("1@frac(2,3)cm"));
    const Runs before = runsOf(text(*obj));
    putCaret(*obj, 1);
    // Shift Right from index 1 selects the fraction alone.
    obj->EditMoveCaret(TCaretMove::Right, true);
    ASSERT_TRUE(text(*obj).HasSelection());
    for (const char *typed : {"x", "y", "z"})
        obj->EditInsert(QString::fromLatin1(typed));
    EXPECT_EQ(itemsText(*obj), QStringLiteral("1xyzcm"));
    // The first undo takes back all three typed letters together, leaving the fraction removed.
    text(*obj).Undo(); // the typing, at once
    EXPECT_EQ(itemsText(*obj), QStringLiteral("1cm"));
    text(*obj).Undo(); // the selection's removal
    EXPECT_EQ(runsOf(text(*obj)), before);
    // The second undo brings the fraction back as its own eaCustom item.
    EXPECT_EQ(endsOf(text(*obj)), (std::vector<int>{eaUnKnown, eaCustom, eaUnKnown, eaEof}));
    text(*obj).Redo();
    text(*obj).Redo();
    EXPECT_EQ(itemsText(*obj), QStringLiteral("1xyzcm"));

    // Back space over a selection ending inside a run.
    putCaret(*obj, 0);
    // From index 0 to 2 the selection covers "1x" and ends inside the run "xyz".
    putCaret(*obj, 2, true);
    obj->EditControlKey(ccBackSpace);
    EXPECT_EQ(itemsText(*obj), QStringLiteral("yzcm"));
    EXPECT_FALSE(text(*obj).HasSelection());
}

TEST_F(LabelEditTest, TheEditWindowPaintsASelectedFractionOnTheHighlight)
{
    auto obj = label(QStringLiteral("1@frac(2,3)cm"));
    const auto places = obj->ItemPlaces(true);
    ASSERT_EQ(places.size(), 3u);
    const QRectF frac = places[1].Rect, cm = places[2].Rect;
    const double c = cm.left() + cm.width() / 4; // inside the "c"
    // Each call paints the edit text afresh on a white 400 × 100 image.
    auto paint = [&] {
        QImage image(400, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        obj->PaintEditText(p);
        return image;
    };
    auto isHighlight = [](const QImage &aImage, double aX, double aY) {
        return QColor(aImage.pixel(int(aX), int(aY))) == TTextDrawer::kHighlight;
    };
    // The rectangle is shrunk by one pixel on each side, so its borders are not counted as dark.
    auto darkIn = [](const QImage &aImage, const QRectF &aRect) {
        for (int y = int(aRect.top()) + 1; y < int(aRect.bottom()) - 1; ++y)
            for (int x = int(aRect.left()) + 1; x < int(aRect.right()) - 1; ++x)
                if (qGray(aImage.pixel(x, y)) < 60)
                    return true;
        return false;
    };

    const QImage plain = paint();
    EXPECT_TRUE(darkIn(plain, frac)) << "the fraction in its colour";
    EXPECT_FALSE(isHighlight(plain, frac.left() + 2, frac.top() + 2));

    putCaret(*obj, 1);
    // Indices 1 to 3 cover the fraction and the "c".
    putCaret(*obj, 3, true); // the fraction and the "c"
    const QImage selected = paint();
    EXPECT_TRUE(isHighlight(selected, frac.left() + 2, frac.top() + 2));
    EXPECT_TRUE(isHighlight(selected, frac.right() - 2, frac.bottom() - 2));
    // While selected, no dark pixels remain inside the fraction.
    EXPECT_FALSE(darkIn(selected, frac)) << "the fraction in the highlight's text colour";
    EXPECT_TRUE(isHighlight(selected, c, cm.top() + 2));
    EXPECT_FALSE(isHighlight(selected, cm.right() - 2, cm.top() + 2)) << "the m is not selected";
    EXPECT_FALSE(isHighlight(selected, places[0].Rect.center().x(), places[0].Rect.top() + 2));
}

TEST_F(LabelEditTest, EndingTheEditMakesTypedMarkupAFraction)
{
    struct TCase {
        QString typed;
        Runs runs;
        std::vector<int> ends;
    } cases[] = {
        // The digits were typed in the arithmetic font: the fraction keeps it.
        {"@frac(1,3)cm", {{"x", kGothic}, {"@frac(1,3)", kMath}, {"cm", kGothic}, {"", kGothic}},
         {eaUnKnown, eaCustom, eaUnKnown, eaEof}},
        {"@frac(a,b)", {{"x", kGothic}, {"@frac(a,b)", kGothic}, {"", kGothic}}, {eaUnKnown, eaCustom, eaEof}},
        {"@frac(1,b)", {{"x", kGothic}, {"@frac(1,b)", kGothic}, {"", kGothic}}, {eaUnKnown, eaCustom, eaEof}},
        // Markup that does not close stays as typed.
        {"@frac(1,3", {{"x@frac(", kGothic}, {"1", kMath}, {",", kGothic}, {"3", kMath}, {"", kGothic}},
         {eaUnKnown, eaUnKnown, eaUnKnown, eaUnKnown, eaEof}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto obj = label(QStringLiteral("x"));
        putCaret(*obj, 1);
        // Typing key by key lets the digit switch split the typed runs as the edit window would.
        for (QChar ch : c.typed) // key by key, as the window sends them
            obj->EditInsert(QString(ch));
        // A selection is left open so the test can check that ending the edit clears it.
        putCaret(*obj, 0, true);
        // Ending the edit turns closed markup into one eaCustom item. The fraction takes kMath
        // only when both of its parts were typed in kMath; "@frac(a,b)" and "@frac(1,b)" stay
        // Gothic.
        obj->EditEnded();
        EXPECT_EQ(runsOf(text(*obj)), c.runs);
        EXPECT_EQ(endsOf(text(*obj)), c.ends);
        EXPECT_TRUE(text(*obj).Modified());
        EXPECT_FALSE(text(*obj).HasSelection());
    }
    // A pasted text with markup, ended without other changes.
    auto obj = label(QStringLiteral("@frac(1,2)"));
    // Pasted markup becomes a Gothic fraction item once the edit ends, even with no other change.
    obj->EditPaste(QStringLiteral("a@frac_(3),4__"));
    obj->EditEnded();
    EXPECT_EQ(runsOf(text(*obj)), (Runs{{"a", kGothic}, {"@frac_(3),4__", kGothic}, {"@frac(1,2)", kGothic}, {"", kGothic}}));
}

TEST_F(LabelEditTest, NeitherWrappingNorTheLineBreakRuleTouchTheItems)
{
    auto obj = label(QStringLiteral("1@frac(2,3)cm"));
    const Runs runs = runsOf(text(*obj));
    const std::vector<int> ends{eaUnKnown, eaCustom, eaUnKnown, eaEof};
    for (int rule : {0, 1}) {
        // The centre layout with the line-break rule off and on must leave the runs and ends as
        // they are.
        ASSERT_TRUE(obj->Data(QStringLiteral("レイアウト"), QVariantList{int(tlCenter), rule}));
        EXPECT_EQ(runsOf(text(*obj)), runs);
        EXPECT_EQ(endsOf(text(*obj)), ends);
    }
    // Wrapping options (as a book may store them) in a frame narrower than
    // a single character.
    TBoxSpec spec = obj->Box().Spec();
    // Word wrap and auto return in a frame 10 wide still leave the items untouched, while the spec
    // keeps the bits.
    spec.WordWrap = (1u << twWordWrap) | (1u << twAutoReturn);
    obj->Box().SetSpec(spec);
    obj->GrabToPolygon(textFrameOf(QRectF(0, 0, 10, 100)));
    EXPECT_EQ(runsOf(text(*obj)), runs);
    EXPECT_EQ(endsOf(text(*obj)), ends);
    EXPECT_EQ(obj->Box().Spec().WordWrap, spec.WordWrap) << "kept for the record";
}

// ---- old records ----

// The record of aLabel as a record older than 2.0 holding aText in aFont:
// the drawable fields as written, the old event names, then the old text
// block (font, byte, byte, four bytes, byte, text).
QByteArray oldRecordOf(const TLabelObj &aLabel, const TMetaFont &aFont, const QString &aText)
{
    TMetaStream now;
    writeObject(now, aLabel);
    // There are four event fields of eight bytes each, coming just before the box's own bytes at
    // the record's end. Cutting at optionAt drops them and everything after.
    constexpr qint64 kEventFields = 8 + 8 + 8 + 8;
    const qint64 optionAt = now.size() - aLabel.Box().SaveToBytes().size() - kEventFields;
    TMetaStream old(now.data().left(optionAt));
    // After the four-byte length at the start comes the version, rewritten here as 1.0.
    old.seek(4);
    old.writeVersion(1.0f);
    old.seek(old.size());
    // The four old event names are written as empty strings.
    for (int i = 0; i < 4; ++i)
        old.writeString(QString());
    writeMetaFont(old, &aFont);
    old.writeByte(0);
    old.writeByte(0);
    old.writeInt32(0);
    old.writeByte(0);
    old.writeString(aText);
    // The leading int32 holds the record's length without itself, so it can only be written once
    // everything else is.
    old.patchInt32(0, std::int32_t(old.size() - 4));
    return old.data();
}

TEST_F(LabelEditTest, OldLabelRecordsBecomeRunsAndFractionsInTheirFonts)
{
    using TItem = std::tuple<QString, QString, float, int>; // text, face, height rate, end
    const QString mincho = QStringLiteral("ＭＳ 明朝");
    const QChar oldP = textchars::legacySymbols()[5]; // the old code of the letter p
    struct TCase {
        QString text;
        QString face;
        int size;
        std::vector<TItem> items;
        double leftMargin;
    } cases[] = {
        {QStringLiteral("１２＋@frac(１,３)c") + oldP + QStringLiteral("@frac(x,２)"), mincho, 20,
         {{"１２＋", kMath, 25.0f, eaUnKnown},
          {"@frac(１,３)", kMath, 40.0f, eaCustom},
          {"c", kGothic, 25.0f, eaUnKnown},
          {"p", kMath, 25.0f, eaUnKnown},
          {"@frac(x,２)", kGothic, 40.0f, eaCustom},
          {"", mincho, 1.0f, eaEof}},
         1.4 + 20 / 10.0},
        {QStringLiteral("あ１㎝ok"), kGothic, 24,
         {{"あ", kGothic, 25.0f, eaUnKnown},
          {"１㎝", kMath, 25.0f, eaUnKnown},
          {"ok", kGothic, 25.0f, eaUnKnown},
          {"", kGothic, 1.0f, eaEof}},
         1.4},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TMetaFont font(c.face);
        font.SetSize(c.size);
        // An empty label serves as the template whose drawable fields the old record reuses.
        const QByteArray record = oldRecordOf(*label(QString()), font, c.text);
        TMetaStream in(record);
        const std::unique_ptr<TCommonObj> read = readObject(in, ctx->MakeInfo()).obj;
        auto *back = dynamic_cast<TLabelObj *>(read.get());
        ASSERT_NE(back, nullptr);
        std::vector<TItem> items;
        for (const TTextLine &line : back->Box().Text().Lines()) {
            items.emplace_back(line.Text, line.Attr.Font.Name(), line.Attr.HeightRate, line.Attr.EOLAttr);
            // Every item keeps the record font's size, whatever its face.
            EXPECT_EQ(line.Attr.Font.Size(), c.size);
        }
        // Full-width digits and signs go to kMath at height rate 25, and fractions to rate 40. A
        // fraction with a non-digit part stays Gothic, and the last eaEof item keeps the record's
        // face at rate 1.
        EXPECT_EQ(items, c.items);
        const TBoxSpec &spec = back->Box().Spec();
        // The expected left margin is 1.4 plus a tenth of the size when the text has fractions,
        // 1.4 + 20/10 = 3.4, and 1.4 without them.
        EXPECT_DOUBLE_EQ(spec.Margin.rLeft, c.leftMargin);
        EXPECT_EQ(spec.Layout, tlCenter);
        EXPECT_FALSE(spec.Kinsoku);
        EXPECT_EQ(spec.WordWrap, 1u << twNon);
        // The text's default font is the face the old record stored.
        EXPECT_EQ(back->Box().Text().DefaultFont().Name(), c.face);
    }
}

} // namespace
} // namespace mirtas::test
