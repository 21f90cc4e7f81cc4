/*
 * Builds the field lists of the property box and converts between typed text and stored values.
 * Each TPropField carries Get and Set (or SetCell) closures over TCommonObj, so the editor never
 * needs to know which parameter a field touches. ParseEntry turns entered text into the QVariant
 * those closures expect (qint64 for integers and colours, double for reals, bool, a choice index,
 * a file name), and EntryText turns a value back into text. PagePages serves a page on its own;
 * CommonPages builds the object, lines-and-faces, handles and lesson pages, and leaves out the
 * fields for one object when several are edited at once.
 */
#include "model/PropertyPages.h"

#include "model/CommonObj.h"
#include "model/CustomMaker.h"
#include "model/DisplayNames.h"
#include "model/ObjInfo.h"
#include "model/ObjKinds.h"
#include "platform/Color.h"

#include <QColor>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace mirtas {

namespace {

QString number(double aValue, int aDecimals)
{
    // Fixed decimals in the C locale, or rounded to the nearest whole number when there are none:
    // 2.5 with 0 decimals gives "3", and 0.01 with 2 decimals gives "0.01".
    return aDecimals > 0 ? QLocale::c().toString(aValue, 'f', aDecimals) : QString::number(std::llround(aValue));
}

QString rangeMessage(const TPropField &aField)
{
    // The field's own message when it has one; otherwise a range built from Min and Max at the
    // field's decimals, so Min 0 and Max 255 give 0～255.
    if (!aField.RangeMessage.isEmpty())
        return aField.RangeMessage;
    return QStringLiteral("%1～%2 を入力して下さい。").arg(number(aField.Min, aField.Decimals), number(aField.Max, aField.Decimals));
}

std::optional<TColor> parseColour(const QString &aText)
{
    // Empty text or the word for none gives clNone; exactly # followed by six hex digits goes
    // through QColor; any other text is passed to colorFromText, and its result is returned as it
    // is.
    if (aText.isEmpty() || aText == QStringLiteral("なし"))
        return clNone;
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (hex.match(aText).hasMatch())
        return fromQColor(QColor::fromString(aText));
    return colorFromText(aText);
}

// A bare name: no folder, no drive, nothing a path could climb with.
bool bareName(const QString &aName)
{
    // Refuses an empty name, "." and "..", then any slash, backslash, drive colon or control
    // character, so "a/b.png" and "C:x.png" both fail.
    if (aName.isEmpty() || aName == QStringLiteral(".") || aName == QStringLiteral(".."))
        return false;
    for (const QChar c : aName)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return true;
}

// The handle points of aObj scaled about the top-left of its box.
bool resize(TCommonObj &aObj, double aWidth, double aHeight)
{
    IRepresent *shape = aObj.AsRepresent();
    const QRect box = aObj.BoundsRect();
    // Refused when the object has no handle shape, or when its box is 1 or less in width or
    // height, which keeps the divisions below away from zero.
    if (!shape || box.width() <= 1 || box.height() <= 1)
        return false;
    TGrabRect grabs;
    shape->PolygonToGrab(grabs);
    // Each handle keeps its share of the box measured from the top-left: with box left 10, width
    // 100 and new width 50, a handle at x 110 moves to 10 + 100 × 0.5 = 60.
    const double sx = aWidth / box.width(), sy = aHeight / box.height();
    for (TRealPoint &p : grabs) {
        p.rx = box.left() + (p.rx - box.left()) * sx;
        p.ry = box.top() + (p.ry - box.top()) * sy;
    }
    // The scaled handles are written back as the shape's outline.
    shape->GrabToPolygon(grabs);
    return true;
}

TPropField field(QString aGroup, QString aCaption, TPropKind aKind)
{
    TPropField f;
    f.Group = std::move(aGroup);
    f.Caption = std::move(aCaption);
    f.Kind = aKind;
    return f;
}

TPropField integer(QString aGroup, QString aCaption, double aMin, double aMax)
{
    // Min and Max bound the values that ParseEntry accepts for this field.
    TPropField f = field(std::move(aGroup), std::move(aCaption), TPropKind::Integer);
    f.Min = aMin;
    f.Max = aMax;
    return f;
}

// A check box for one of the lesson permissions.
TPropField permission(const QString &aCaption, TActKind aKind)
{
    TPropField f = field(QStringLiteral("授業で"), aCaption, TPropKind::Check);
    // Get and Set read and toggle one bit of Param.ActType and leave the rest: for atDrag (3),
    // checking sets bit 3 and unchecking clears only that bit.
    f.Get = [aKind](const TCommonObj &o) { return inSet(o.Param.ActType, aKind); };
    f.Set = [aKind](TCommonObj &o, const QVariant &v) {
        o.Param.ActType = v.toBool() ? include(o.Param.ActType, aKind) : exclude(o.Param.ActType, aKind);
        return QString();
    };
    return f;
}

} // namespace

TPropEntry ParseEntry(const TPropField &aField, const QString &aText)
{
    // NFKC folds full-width digits and signs to ASCII before trimming, so numbers typed with a
    // Japanese input method parse too; Text fields use the raw aText instead.
    const QString text = aText.normalized(QString::NormalizationForm_KC).trimmed();
    switch (aField.Kind) {
    case TPropKind::Integer:
    case TPropKind::Real: {
        bool ok = false;
        // In the C locale a dot is the only decimal separator; NaN and infinity are refused even
        // when they parse.
        const double v = QLocale::c().toDouble(text, &ok);
        if (!ok || !std::isfinite(v))
            return {{}, QStringLiteral("数値を入力して下さい。")};
        // Integer fields take whole values only: "3.0" passes as 3 and "3.5" is refused; the range
        // is checked after that, on the parsed value.
        if (aField.Kind == TPropKind::Integer && v != std::floor(v))
            return {{}, QStringLiteral("整数を入力して下さい。")};
        if (v < aField.Min || v > aField.Max)
            return {{}, rangeMessage(aField)};
        // Integers leave as qint64, the same type the integer Get closures return, so Apply's
        // equality test compares values of one type.
        return {aField.Kind == TPropKind::Integer ? QVariant(qint64(v)) : QVariant(v), {}};
    }
    case TPropKind::Colour:
        if (const std::optional<TColor> c = parseColour(text))
            return {QVariant::fromValue(qint64(*c)), {}};
        return {{}, QStringLiteral("色は #RRGGBB の形（例 #FF0000）で入力して下さい。")};
    case TPropKind::FileName: {
        // The suffix is lower-cased and gets its dot, so "Pic.PNG" matches a ".png" entry; the
        // name itself must also pass bareName.
        const QString suffix = QStringLiteral(".") + QFileInfo(text).suffix().toLower();
        if (!bareName(text) || !aField.Extensions.contains(suffix))
            return {{}, QStringLiteral("ファイル名（%1）だけを入力して下さい。").arg(aField.Extensions.join(QStringLiteral("、")))};
        return {text, {}};
    }
    case TPropKind::Check:
        // Only "1" or "true", in any case, checks the box; any other text, empty text included,
        // unchecks it instead of being refused.
        return {QVariant(text == QStringLiteral("1") || text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0), {}};
    case TPropKind::Choice: {
        // The normalised text must match a choice exactly; its index is the value stored.
        const int i = aField.Choices.indexOf(text);
        if (i < 0)
            return {{}, QStringLiteral("選択肢から選んで下さい。")};
        return {i, {}};
    }
    case TPropKind::Text:
        // Text fields keep aText exactly as entered, surrounding spaces included.
        return {aText, {}};
    case TPropKind::Label:
        // Labels, and any kind not handled above (Grid among them), fall through to the refusal
        // below.
        break;
    }
    return {{}, QStringLiteral("この項目は変更できません。")};
}

QString EntryText(const TPropField &aField, const QVariant &aValue)
{
    // Turns a value back into the text ParseEntry would accept: integers as whole numbers, reals
    // at the field's decimals, colours as upper-case #RRGGBB or the word for none when no valid
    // QColor results, checks as 1 or 0, and a choice by its index; an index out of range gives
    // empty text.
    switch (aField.Kind) {
    case TPropKind::Integer:
        return QString::number(aValue.toLongLong());
    case TPropKind::Real:
        return number(aValue.toDouble(), aField.Decimals);
    case TPropKind::Colour: {
        const TColor c = TColor(aValue.toLongLong());
        const QColor q = toQColor(c);
        return q.isValid() ? q.name().toUpper() : QStringLiteral("なし");
    }
    case TPropKind::Check:
        return aValue.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case TPropKind::Choice:
        return aField.Choices.value(aValue.toInt());
    default:
        return aValue.toString();
    }
}

TPropPages PagePages(const TCommonObj &)
{
    // Name and size are Labels with no Set, so they are shown only and Apply refuses them; only
    // the colour and the covering check write to the page.
    TPropField name = field({}, QStringLiteral("名前"), TPropKind::Label);
    name.Get = [](const TCommonObj &o) { return o.Name; };
    TPropField size = field({}, QStringLiteral("大きさ"), TPropKind::Label);
    size.Get = [](const TCommonObj &o) {
        return QStringLiteral("%1 × %2").arg(o.BoundsRect().width()).arg(o.BoundsRect().height());
    };
    TPropField colour = field({}, QStringLiteral("ページの色"), TPropKind::Colour);
    colour.Get = [](const TCommonObj &o) { return qint64(o.Param.FaceColor); };
    colour.Set = [](TCommonObj &o, const QVariant &v) {
        o.Param.FaceColor = TColor(v.toLongLong());
        return QString();
    };
    // A painted page covers the common page beneath it.
    TPropField own = field({}, QStringLiteral("共通ページを隠す"), TPropKind::Check);
    own.Get = [](const TCommonObj &o) { return o.Param.Coating; };
    own.Set = [](TCommonObj &o, const QVariant &v) {
        o.Param.Coating = v.toBool();
        return QString();
    };
    return {{QStringLiteral("ページ"), {name, size, colour, own}}};
}

TPropPages CommonPages(const TCommonObj &aObj, bool aSeveral)
{
    TPropPages pages;

    TPropPage object{QStringLiteral("オブジェクト"), {}};
    // The name is shown for one object only, since the box always shows the first object's value.
    if (!aSeveral) {
        TPropField name = field({}, QStringLiteral("名前"), TPropKind::Label);
        name.Get = [](const TCommonObj &o) { return o.Name; };
        object.Fields.push_back(name);
    }
    TPropField layer = integer({}, QStringLiteral("レイヤー"), 0, 255);
    // Layer and priority are Priority fields: Store hands that flag on with the undo record.
    layer.Priority = true;
    layer.Get = [](const TCommonObj &o) { return qint64(o.Param.Layer); };
    layer.Set = [](TCommonObj &o, const QVariant &v) {
        // ParseEntry's range of 0 to 255 keeps this narrowing to uint8 exact.
        o.Param.Layer = std::uint8_t(v.toLongLong());
        return QString();
    };
    object.Fields.push_back(layer);
    TPropField priority = integer({}, QStringLiteral("優先順位"), -999999, 999999);
    priority.Priority = true;
    priority.Get = [](const TCommonObj &o) { return qint64(o.Param.Priority); };
    priority.Set = [](TCommonObj &o, const QVariant &v) {
        o.Param.Priority = std::int32_t(v.toLongLong());
        return QString();
    };
    object.Fields.push_back(priority);
    TPropField lock = field({}, QStringLiteral("編集時ロック"), TPropKind::Check);
    lock.Get = [](const TCommonObj &o) { return o.Param.Rocking; };
    lock.Set = [](TCommonObj &o, const QVariant &v) {
        o.Param.Rocking = v.toBool();
        return QString();
    };
    object.Fields.push_back(lock);

    if (!aSeveral) {
        const QString place = QStringLiteral("位置と大きさ");
        TPropField x = integer(place, QStringLiteral("X"), -20000, 20000);
        x.Get = [](const TCommonObj &o) { return qint64(o.BoundsRect().left()); };
        x.Set = [](TCommonObj &o, const QVariant &v) {
            // X and Y move by the difference from the current box: with left 40, entering 100
            // moves the object 60 in x and 0 in y.
            o.Move(TRealPoint(double(v.toLongLong() - o.BoundsRect().left()), 0));
            return QString();
        };
        TPropField y = integer(place, QStringLiteral("Y"), -20000, 20000);
        y.Get = [](const TCommonObj &o) { return qint64(o.BoundsRect().top()); };
        y.Set = [](TCommonObj &o, const QVariant &v) {
            o.Move(TRealPoint(0, double(v.toLongLong() - o.BoundsRect().top())));
            return QString();
        };
        object.Fields.push_back(x);
        object.Fields.push_back(y);
        // Only objects whose outline follows their handles change size here.
        const bool sizable = const_cast<TCommonObj &>(aObj).AsRepresent() != nullptr;
        TPropField w = integer(place, QStringLiteral("幅"), 2, 20000);
        TPropField h = integer(place, QStringLiteral("高さ"), 2, 20000);
        // Objects without a handle shape still show their size, but as Labels with no Set, so
        // Apply refuses a change.
        if (!sizable)
            w.Kind = h.Kind = TPropKind::Label;
        w.Get = [](const TCommonObj &o) { return qint64(o.BoundsRect().width()); };
        h.Get = [](const TCommonObj &o) { return qint64(o.BoundsRect().height()); };
        if (sizable) {
            w.Set = [](TCommonObj &o, const QVariant &v) {
                // Each setter keeps the other side at its current value; when resize fails the
                // refusal comes back, and Store answers it by dropping the step.
                return resize(o, double(v.toLongLong()), o.BoundsRect().height()) ? QString()
                                                                                 : QStringLiteral("大きさを変えられません。");
            };
            h.Set = [](TCommonObj &o, const QVariant &v) {
                return resize(o, o.BoundsRect().width(), double(v.toLongLong())) ? QString()
                                                                                : QStringLiteral("大きさを変えられません。");
            };
        }
        object.Fields.push_back(w);
        object.Fields.push_back(h);

        QVariant own;
        bool numeric = false;
        // An own value counts only when the object reports a valid one; numeric becomes true only
        // when its text parses as a C-locale number, and never for a text class, whose value
        // always goes to the text field.
        if (aObj.Value(valuenames::OwnValue.toString(), own) && own.isValid() && !inSet(aObj.GetObjInfo().FormType, otText))
            QLocale::c().toDouble(own.toString(), &numeric);
        if (own.isValid() && !numeric) {
            // A value that is not a number (a text, a time) is edited as text.
            TPropField value = field({}, QStringLiteral("固有値"), TPropKind::Text);
            value.Get = [](const TCommonObj &o) {
                QVariant v;
                o.Value(valuenames::OwnValue.toString(), v);
                return QVariant(v.toString());
            };
            value.Set = [](TCommonObj &o, const QVariant &v) {
                return o.Data(valuenames::OwnValue.toString(), v) ? QString()
                                                                 : QStringLiteral("この値にはできません。");
            };
            object.Fields.push_back(value);
        } else if (own.isValid()) {
            // A numeric own value is edited as a real from 0.01 to 1e6 with two decimals, with the
            // unit the object reports, if any.
            TPropField value = field({}, QStringLiteral("固有値"), TPropKind::Real);
            value.Min = 0.01;
            value.Max = 1e6;
            value.Decimals = 2;
            QVariant unit;
            if (aObj.Value(valuenames::OwnValueUnit.toString(), unit))
                value.Unit = unit.toString();
            value.Get = [](const TCommonObj &o) {
                QVariant v;
                o.Value(valuenames::OwnValue.toString(), v);
                // Get converts the stored text to a double, so 0 is shown when the text no longer
                // parses.
                return QVariant(QLocale::c().toDouble(v.toString()));
            };
            value.Set = [](TCommonObj &o, const QVariant &v) {
                // Set hands the value on to Data; a false result refuses the change.
                return o.Data(valuenames::OwnValue.toString(), v) ? QString()
                                                                 : QStringLiteral("この値にはできません。");
            };
            object.Fields.push_back(value);
        }
    }
    pages.push_back(std::move(object));

    TPropPage lines{QStringLiteral("線と面"), {}};
    TPropField lineColour = field({}, QStringLiteral("線の色"), TPropKind::Colour);
    lineColour.Get = [](const TCommonObj &o) { return qint64(o.Param.LineColor); };
    lineColour.Set = [](TCommonObj &o, const QVariant &v) {
        o.Param.LineColor = TColor(v.toLongLong());
        return QString();
    };
    lines.Fields.push_back(lineColour);
    TPropField width = integer({}, QStringLiteral("線の太さ"), 0, 100);
    width.Get = [](const TCommonObj &o) { return qint64(o.Param.Width); };
    width.Set = [](TCommonObj &o, const QVariant &v) {
        // ParseEntry's range of 0 to 100 keeps this narrowing to uint8 exact.
        o.Param.Width = std::uint8_t(v.toLongLong());
        return QString();
    };
    lines.Fields.push_back(width);
    TPropField faceColour = field({}, QStringLiteral("面の色"), TPropKind::Colour);
    faceColour.Get = [](const TCommonObj &o) { return qint64(o.Param.FaceColor); };
    faceColour.Set = [](TCommonObj &o, const QVariant &v) {
        o.Param.FaceColor = TColor(v.toLongLong());
        return QString();
    };
    lines.Fields.push_back(faceColour);
    TPropField coating = field({}, QStringLiteral("塗る"), TPropKind::Check);
    coating.Get = [](const TCommonObj &o) { return o.Param.Coating; };
    coating.Set = [](TCommonObj &o, const QVariant &v) {
        o.Param.Coating = v.toBool();
        return QString();
    };
    lines.Fields.push_back(coating);
    TPropField transparency = integer({}, QStringLiteral("透明度"), 0, 255);
    transparency.Get = [](const TCommonObj &o) { return qint64(o.Param.Transparency); };
    transparency.Set = [](TCommonObj &o, const QVariant &v) {
        o.Param.Transparency = std::uint8_t(v.toLongLong());
        // ParseEntry's range of 0 to 255 keeps this narrowing to uint8 exact.
        return QString();
    };
    lines.Fields.push_back(transparency);
    pages.push_back(std::move(lines));

    // The handles: shown or not, and where each is ("表示", "X", "Y").
    if (!aSeveral && const_cast<TCommonObj &>(aObj).AsRepresent()) {
        TPropField grid = field({}, QStringLiteral("ハンドル"), TPropKind::Grid);
        grid.Columns = {QStringLiteral("表示"), QStringLiteral("X"), QStringLiteral("Y")};
        grid.Min = -20000;
        grid.Max = 20000;
        grid.Decimals = 1;
        // One row per handle: visible flag, x and y; a handle past GrabInfo's count, or any handle
        // when there is no GrabInfo, shows as visible.
        grid.Get = [](const TCommonObj &o) {
            TGrabRect grabs;
            const_cast<TCommonObj &>(o).AsRepresent()->PolygonToGrab(grabs);
            const TGrabInfo *info = o.GrabInfo();
            QVariantList rows;
            for (int i = 0; i < int(grabs.size()); ++i)
                rows.append(QVariant(QVariantList{info && i < info->Count() ? info->GetVisible(i) : true,
                                                  grabs[size_t(i)].rx, grabs[size_t(i)].ry}));
            return QVariant(rows);
        };
        grid.SetCell = [](TCommonObj &o, int aRow, int aColumn, const QVariant &v) {
            IRepresent *shape = o.AsRepresent();
            TGrabRect grabs;
            shape->PolygonToGrab(grabs);
            if (aRow < 0 || aRow >= int(grabs.size()))
                return QStringLiteral("そのハンドルはありません。");
            if (aColumn == 0) {
                // Visibility can change only for rows that EnsureGrabInfo's count covers, though
                // the position of any handle can still change.
                if (aRow >= o.EnsureGrabInfo().Count())
                    return QStringLiteral("このハンドルの表示は変えられません。");
                o.EnsureGrabInfo().SetVisible(aRow, v.toBool());
                return QString();
            }
            (aColumn == 1 ? grabs[size_t(aRow)].rx : grabs[size_t(aRow)].ry) = v.toDouble();
            shape->GrabToPolygon(grabs);
            return QString();
        };
        TPropPage handles{QStringLiteral("ハンドル"), {grid}};
        pages.push_back(std::move(handles));
    }

    TPropPage lesson{QStringLiteral("授業での操作"), {}};
    // Each check toggles one TActKind bit; the other bits of ActType, the link kinds among them,
    // are left as they are.
    lesson.Fields = {
        permission(QStringLiteral("表示する"), atShow),
        permission(QStringLiteral("ドラッグ"), atDrag),
        permission(QStringLiteral("大きさを変える"), atSize),
        permission(QStringLiteral("回転"), atRotate),
        permission(QStringLiteral("線の色を変える"), atLineColor),
        permission(QStringLiteral("面の色を変える"), atFaceColor),
        permission(QStringLiteral("選択できる"), atSelectable),
        permission(QStringLiteral("吸着する"), atAdsorb),
    };
    pages.push_back(std::move(lesson));
    return pages;
}

} // namespace mirtas
