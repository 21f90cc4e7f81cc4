// The property box's pages as the objects offer them: entries typed into
// them, what each stores, what each refuses, and the undo step each leaves.
#include "interact/AuthorFixture.h"

#include "actions/ForAction.h"
#include "actions/RegisterActions.h"
#include "figures/Polygons.h"
#include "figures/Rectangles.h"
#include "model/PropertyEdit.h"
#include "platform/Color.h"
#include "stream/MetaStream.h"
#include "undo/AbUndo.h"

#include <cmath>
#include <optional>

namespace mirtas::test {
namespace {

// The box runs clockwise from its top-left corner and is 100 wide and 60 tall, so its left edge is
// at 100; the place and size cases later move that edge to 150 and widen the box to 201.
const TGrabRect kBox{{100, 100}, {200, 100}, {200, 160}, {100, 160}};

// Each test gets a page, the action classes registered with their click links installed, and a
// history bound to that page; every property edit below records its steps into this history.
class PropertyEditTest : public AuthorTest {
protected:
    PropertyEditTest()
    {
        // Registration has to come before action() runs, because action() creates its object by
        // class name from this class list.
        registerActionClasses(ctx->ObjClassList());
        installActionLinks(info());
        // The history lives in an optional so that it is built once the page exists and can be
        // destroyed in the derived destructor.
        history.emplace(info());
        history->SetWorkPage(page);
    }
    // The history is destroyed here, before any cleanup that the base fixture does.
    ~PropertyEditTest() override { history.reset(); }

    // Searches every page and field, and matches only when the page caption, group and field
    // caption are all exactly equal, so an empty group finds only ungrouped fields; it returns
    // null when nothing matches.
    static const TPropField *find(const TPropertyEdit &aEdit, const QString &aPage, const QString &aGroup,
                                  const QString &aCaption)
    {
        for (const TPropPage &p : aEdit.Pages())
            if (p.Caption == aPage)
                for (const TPropField &f : p.Fields)
                    if (f.Caption == aCaption && f.Group == aGroup)
                        return &f;
        return nullptr;
    }
    // Serialises the whole object so that a test can compare its complete stored record byte for
    // byte, not just the one property it changed.
    static QByteArray bytes(const TCommonObj &aObj)
    {
        TMetaStream s;
        aObj.SaveToStream(s);
        return s.data();
    }
    // Creates an action by class name, moves it to 400,300 and rebuilds its shape before adding
    // it; the page takes ownership, and the page's pointer is returned.
    TCommonObj *action()
    {
        std::unique_ptr<TCommonObj> made = info().CreateObject(QStringLiteral("アクション"));
        made->Move(TRealPoint(400, 300));
        made->Maker()->ReMake(nullptr);
        return page->AddObj(std::move(made));
    }

    std::optional<TAbUndo> history;
};

// Fills the two limits into the range refusal text; for example, rangeOf(0, 100) gives the message
// that the line-width case expects for the entry 101.
QString rangeOf(double aMin, double aMax) { return QStringLiteral("%1～%2 を入力して下さい。").arg(aMin).arg(aMax); }

// Each entry is typed into one field of a fresh object: accepted entries are
// stored as one step, refused ones leave the object's record as it was.
TEST_F(PropertyEditTest, EntriesAreStoredOrRefusedAsEachPageSays)
{
    // Refusal texts are compared verbatim; an empty refusal means the entry was accepted.
    const QString notNumber = QStringLiteral("数値を入力して下さい。");
    const QString badColour = QStringLiteral("色は #RRGGBB の形（例 #FF0000）で入力して下さい。");
    struct Case {
        const char *what;
        // Kind 1 is placed from an empty point list, so the loop rebuilds it with ReMake before
        // using it.
        int kind; // 0 rectangle, 1 regular polygon, 2 action
        const char16_t *page, *group, *caption, *entry;
        QString refusal;
        // Null for refused cases; the loop calls it only when the expected refusal is empty.
        std::function<bool(const TCommonObj &)> stored;
    };
    auto rect = [](const TCommonObj &o) -> const TCommonObj & { return o; };
    (void)rect;
    // The cast assumes a TFor_Action, so only kind 2 cases use act.
    auto act = [](const TCommonObj &o) -> const TActParam & { return static_cast<const TFor_Action &>(o).ActParam; };
    // The action entries are converted: an angle of 90 is stored as pi/2 within 1e-9, and a
    // scaling of 50 is stored as 0.5, while 0 and -20 fall outside 0.1 to 10000.0 and are refused.
    const Case cases[] = {
        {"face colour", 0, u"線と面", u"", u"面の色", u"#FF0000", {},
         [](const TCommonObj &o) { return o.Param.FaceColor == rgbToColor(255, 0, 0); }},
        {"face colour none", 0, u"線と面", u"", u"面の色", u"なし", {},
         [](const TCommonObj &o) { return o.Param.FaceColor == clNone; }},
        {"colour that does not parse", 0, u"線と面", u"", u"面の色", u"赤っぽい", badColour, nullptr},
        {"line width", 0, u"線と面", u"", u"線の太さ", u"3", {}, [](const TCommonObj &o) { return o.Param.Width == 3; }},
        {"full-width digits", 0, u"線と面", u"", u"透明度", u"２００", {},
         [](const TCommonObj &o) { return o.Param.Transparency == 200; }},
        {"text for a number", 0, u"線と面", u"", u"線の太さ", u"太い", notNumber, nullptr},
        {"width out of range", 0, u"線と面", u"", u"線の太さ", u"101", rangeOf(0, 100), nullptr},
        {"fraction for a whole number", 0, u"オブジェクト", u"", u"レイヤー", u"1.5", QStringLiteral("整数を入力して下さい。"),
         nullptr},
        {"not finite", 0, u"オブジェクト", u"", u"優先順位", u"inf", notNumber, nullptr},
        {"place", 0, u"オブジェクト", u"位置と大きさ", u"X", u"150", {},
         [](const TCommonObj &o) { return o.BoundsRect().left() == 150; }},
        {"size", 0, u"オブジェクト", u"位置と大きさ", u"幅", u"201", {},
         [](const TCommonObj &o) { return std::abs(o.BoundsRect().width() - 201) <= 1; }},
        {"own value", 0, u"オブジェクト", u"", u"固有値", u"12", {},
         [](const TCommonObj &o) {
             QVariant v;
             return o.Value(QStringLiteral("固有値"), v) && std::abs(v.toDouble() - 12) < 0.05;
         }},
        {"corners", 1, u"正n角形", u"", u"角数", u"9", {},
         [](const TCommonObj &o) { return static_cast<const TkOctagonfs &>(o).Corners() == 9 && o.Points().size() == 9; }},
        {"too many corners", 1, u"正n角形", u"", u"角数", u"51", QStringLiteral("3～50 を入力して下さい。"), nullptr},
        {"too few corners", 1, u"正n角形", u"", u"角数", u"2", QStringLiteral("3～50 を入力して下さい。"), nullptr},
        {"move X", 2, u"アクション", u"移 動", u"X", u"100", {}, [act](const TCommonObj &o) { return act(o).MovePosX == 100; }},
        {"angle in degrees", 2, u"アクション", u"回 転", u"角度", u"90", {},
         [act](const TCommonObj &o) { return std::abs(act(o).Angle - 3.14159265358979 / 2) < 1e-9; }},
        {"scaling in per cent", 2, u"アクション", u"拡 縮", u"倍率", u"50", {},
         [act](const TCommonObj &o) { return act(o).Scaling == 0.5; }},
        {"scaling of 0", 2, u"アクション", u"拡 縮", u"倍率", u"0", QStringLiteral("0.1～10000.0 を入力して下さい。"), nullptr},
        {"negative scaling", 2, u"アクション", u"拡 縮", u"倍率", u"-20", QStringLiteral("0.1～10000.0 を入力して下さい。"),
         nullptr},
    };
    // Every case makes a fresh object on the same page, so earlier cases' edits never reach the
    // field under test.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Chooses the object by kind: a rectangle on kBox, an empty regular polygon, or a new
        // action.
        TCommonObj *obj = c.kind == 0   ? static_cast<TCommonObj *>(place<TRectangle>(kBox))
                          : c.kind == 1 ? static_cast<TCommonObj *>(place<TkOctagonfs>(TGrabRect{}))
                                        : action();
        if (c.kind == 1)
            obj->Maker()->ReMake(nullptr);
        // The edit covers only this one object, so fields offered only for a single object, such
        // as place and own value, are present.
        TPropertyEdit edit(*history, {obj});
        const TPropField *field = find(edit, QString::fromUtf16(c.page), QString::fromUtf16(c.group),
                                       QString::fromUtf16(c.caption));
        ASSERT_NE(field, nullptr);
        // The record and step count are taken before the entry, so both outcomes can be checked
        // against them.
        const QByteArray before = bytes(*obj);
        const int steps = history->StepCount();
        // ApplyText returns the refusal text, which is empty when the entry is stored.
        const QString refusal = edit.ApplyText(*field, QString::fromUtf16(c.entry));
        EXPECT_EQ(refusal, c.refusal);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(c.stored(*obj));
            EXPECT_EQ(history->StepCount(), steps + 1);
            // One undo gives the record back as it was.
            const std::int64_t id = obj->Id();
            // After the undo, the object is looked up again by id rather than through obj, because
            // the undo may put the record back as a different object.
            history->ExecuteUndo();
            EXPECT_EQ(bytes(*page->GetObjs(id)), before);
        } else {
            // A refused entry must leave the record and the step count exactly as they were.
            EXPECT_EQ(bytes(*obj), before);
            EXPECT_EQ(history->StepCount(), steps);
        }
    }
}

TEST_F(PropertyEditTest, TheActionPageSwitchesEffectsAndANewActionScalesByAHundredPerCent)
{
    // A new action starts with a scaling of 1.0, which is a hundred per cent.
    auto *obj = static_cast<TFor_Action *>(action());
    EXPECT_EQ(obj->ActParam.Scaling, 1.0);
    TPropertyEdit edit(*history, {obj});
    struct Effect {
        const char16_t *group, *caption;
        TExeKind kind;
    };
    // Each field switches one TExeKind: turning it on sets ExeType to exactly that kind, and
    // turning it off clears ExeType to 0, so no effect carries over into the next iteration.
    const Effect effects[] = {
        {u"表 示", u"表示", exShow},     {u"表 示", u"非表示", exHide}, {u"表 示", u"ON/OFF交互", exAlt},
        {u"反 転", u"左右", exLineSymm}, {u"反 転", u"上下", exTurnUpside}, {u"回 転", u"適用", exRotate},
        {u"移 動", u"適用", exMove},     {u"拡 縮", u"適用", exScaling},
    };
    for (const Effect &e : effects) {
        SCOPED_TRACE(QString::fromUtf16(e.caption).toStdString());
        const TPropField *f = find(edit, QStringLiteral("アクション"), QString::fromUtf16(e.group), QString::fromUtf16(e.caption));
        ASSERT_NE(f, nullptr);
        // Apply with a bool sets a check field, and an empty result means it was accepted.
        EXPECT_EQ(edit.Apply(*f, true), QString());
        EXPECT_EQ(obj->ActParam.ExeType, TExeType(setOf(e.kind)));
        EXPECT_EQ(edit.Apply(*f, false), QString());
        EXPECT_EQ(obj->ActParam.ExeType, 0);
    }
    // Choosing what is already there leaves no step.
    const int steps = history->StepCount();
    // The move effect is already off after the loop, so applying false changes nothing and must
    // not add a step.
    EXPECT_EQ(edit.Apply(*find(edit, QStringLiteral("アクション"), QStringLiteral("移 動"), QStringLiteral("適用")), false),
              QString());
    EXPECT_EQ(history->StepCount(), steps);
}

TEST_F(PropertyEditTest, SeveralObjectsAreEditedInOneStep)
{
    TRectangle *a = place<TRectangle>(kBox);
    TRectangle *b = place<TRectangle>({{300, 100}, {400, 100}, {400, 160}, {300, 160}});
    const TColor was = a->Param.FaceColor;
    // With two objects, fields that apply to a single object, such as name and place, are not
    // offered.
    TPropertyEdit edit(*history, {a, b});
    // No name, place or own value for a selection.
    EXPECT_EQ(find(edit, QStringLiteral("オブジェクト"), {}, QStringLiteral("名前")), nullptr);
    EXPECT_EQ(find(edit, QStringLiteral("オブジェクト"), QStringLiteral("位置と大きさ"), QStringLiteral("X")), nullptr);
    const TPropField *face = find(edit, QStringLiteral("線と面"), {}, QStringLiteral("面の色"));
    ASSERT_NE(face, nullptr);
    const int steps = history->StepCount();
    // One entry recolours both objects and adds exactly one step, so a single undo restores both
    // colours.
    EXPECT_EQ(edit.ApplyText(*face, QStringLiteral("#00FF00")), QString());
    EXPECT_EQ(a->Param.FaceColor, rgbToColor(0, 255, 0));
    EXPECT_EQ(b->Param.FaceColor, rgbToColor(0, 255, 0));
    EXPECT_EQ(history->StepCount(), steps + 1);
    // The ids are kept so that both objects can be found again after the undo.
    const std::int64_t ia = a->Id(), ib = b->Id();
    history->ExecuteUndo();
    EXPECT_EQ(page->GetObjs(ia)->Param.FaceColor, was);
    EXPECT_EQ(page->GetObjs(ib)->Param.FaceColor, was);
}

TEST_F(PropertyEditTest, TheHandleGridMovesAHandleAndHidesIt)
{
    TRectangle *r = place<TRectangle>(kBox);
    TPropertyEdit edit(*history, {r});
    // The grid has one row per grab point, with columns for visibility, X and Y.
    const TPropField *grid = find(edit, QStringLiteral("ハンドル"), {}, QStringLiteral("ハンドル"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Columns, (QStringList{QStringLiteral("表示"), QStringLiteral("X"), QStringLiteral("Y")}));
    TGrabRect grabs;
    r->PolygonToGrab(grabs);
    ASSERT_EQ(edit.Current(*grid).toList().size(), int(grabs.size()));

    const int steps = history->StepCount();
    // ApplyCell takes row then column: row 2, column 1 sets the X of the third grab point to 230.
    EXPECT_EQ(edit.ApplyCell(*grid, 2, 1, QStringLiteral("230")), QString());
    TGrabRect after;
    r->PolygonToGrab(after);
    EXPECT_EQ(after[2].rx, 230);
    EXPECT_EQ(history->StepCount(), steps + 1);
    // Refused: a word, a place off any page, a row that is not there.
    const QByteArray before = bytes(*r);
    EXPECT_EQ(edit.ApplyCell(*grid, 2, 1, QStringLiteral("右")), QStringLiteral("数値を入力して下さい。"));
    // A Y of 99999 is refused as off the page, and row 99 is refused because no such handle
    // exists.
    EXPECT_FALSE(edit.ApplyCell(*grid, 2, 2, QStringLiteral("99999")).isEmpty());
    EXPECT_FALSE(edit.ApplyCell(*grid, 99, 1, QStringLiteral("10")).isEmpty());
    EXPECT_EQ(bytes(*r), before);
    EXPECT_EQ(history->StepCount(), steps + 1);
    // The first column shows or hides the handle.
    EXPECT_EQ(edit.ApplyCell(*grid, 0, 0, false), QString());
    EXPECT_FALSE(r->GrabInfo()->GetVisible(0));
}

// ParseEntry is tested without the fixture, against a file-name field that allows only .wav and
// .mp3.
TEST(PropertyEntryTest, FileNamesMustBeBareWithAnAllowedExtension)
{
    TPropField f;
    f.Kind = TPropKind::FileName;
    f.Extensions = {QStringLiteral(".wav"), QStringLiteral(".mp3")};
    const struct {
        const char16_t *entry;
        bool accepted;
    } cases[] = {
        {u"拍手.wav", true}, {u"SONG.MP3", true},      {u"../拍手.wav", false}, {u"C:\\音\\a.wav", false},
        {u"/tmp/a.wav", false}, {u"a.exe", false},     {u"", false},            {u"..", false},
        {u"a.wav\n", true}, // the line break is trimmed away
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.entry).toStdString());
        // Only whether Refusal is empty is checked; its text is printed when the check fails.
        const TPropEntry e = ParseEntry(f, QString::fromUtf16(c.entry));
        EXPECT_EQ(e.Refusal.isEmpty(), c.accepted) << e.Refusal.toStdString();
    }
}

} // namespace
} // namespace mirtas::test
