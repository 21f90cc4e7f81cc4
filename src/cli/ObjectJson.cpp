/*
 * Turns a book's object tree into JSON: pagesJson walks the pages, pageJson each page and
 * objectJson each object. childrenJson recurses through compound objects, so each object carries
 * its parts under children. Numbers that are not finite become null, since JSON cannot hold them.
 */
#include "cli/ObjectJson.h"

#include "model/CommonObj.h"
#include "model/CustomCompo.h"
#include "model/DisplayNames.h"
#include "model/MetaBook.h"
#include "model/MetaPage.h"
#include "model/ModelHooks.h"

#include <QJsonValue>
#include <cmath>

namespace mirtas {
namespace {

QJsonValue ownValue(const TCommonObj &obj)
{
    QVariant v;
    // An object that reports no own value, or an invalid one, yields null; any other value is
    // written as its text form.
    if (!obj.Value(valuenames::OwnValue.toString(), v) || !v.isValid())
        return QJsonValue::Null;
    return v.toString();
}

QJsonArray pointsJson(const TGrabRect &points)
{
    QJsonArray out;
    for (const TRealPoint &p : points) {
        // JSON has no NaN or infinity; a damaged coordinate shows as null.
        auto num = [](double d) { return std::isfinite(d) ? QJsonValue(d) : QJsonValue(QJsonValue::Null); };
        out.append(QJsonArray{num(p.rx), num(p.ry)});
    }
    return out;
}

QJsonArray childrenJson(const TCommonObj &obj)
{
    QJsonArray out;
    if (const TCustomCompo *compo = obj.AsCompo())
        for (int i = 0; i < compo->Count(); ++i)
            if (const TCommonObj *child = compo->Objs().GetParts(i))
                out.append(objectJson(*child));
    return out;
}

// What an action does to its target; none for other objects.
QJsonValue actionJson(const TCommonObj &obj)
{
    // Only objects that implement IActionParam have an action; the cast goes from the object type
    // across to that interface.
    const auto *action = dynamic_cast<const IActionParam *>(&obj);
    if (!action)
        return QJsonValue::Null;
    const TActParam a = action->ActValue();
    // Names of the action kinds by position in ExeType; positions with an empty name are not
    // reported.
    static const char *const kEffects[] = {"show", "hide", "alternate", "move", "rotate", "mirror",
                                           "turnUpside", "scale", "", "", "", "exec"};
    QJsonArray effects;
    // Example: an ExeType holding positions 0 and 3 gives effects ["show", "move"].
    for (unsigned i = 0; i < std::size(kEffects); ++i)
        if (inSet(a.ExeType, i) && *kEffects[i])
            effects.append(QLatin1String(kEffects[i]));
    auto num = [](double d) { return std::isfinite(d) ? QJsonValue(d) : QJsonValue(QJsonValue::Null); };
    return QJsonObject{
        {QStringLiteral("effects"), effects},
        {QStringLiteral("move"), QJsonArray{num(a.MovePosX), num(a.MovePosY)}},
        {QStringLiteral("angle"), num(a.Angle)},
        {QStringLiteral("scaling"), num(a.Scaling)},
        {QStringLiteral("value"), a.Value},
    };
}

QJsonValue idFromText(const QString &text)
{
    bool ok = false;
    // The page's Param.Text is read as a page id; e.g. " 42 " gives 42, while empty or non-numeric
    // text gives null.
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? QJsonValue(id) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonObject objectJson(const TCommonObj &obj)
{
    const TObjParam &p = obj.Param;
    return QJsonObject{
        {QStringLiteral("class"), p.ObjName},
        {QStringLiteral("id"), qint64(obj.Id())},
        {QStringLiteral("name"), obj.Name},
        {QStringLiteral("layer"), int(p.Layer)},
        {QStringLiteral("priority"), int(p.Priority)},
        {QStringLiteral("width"), int(p.Width)},
        {QStringLiteral("lineColor"), int(p.LineColor)},
        {QStringLiteral("faceColor"), int(p.FaceColor)},
        {QStringLiteral("transparency"), int(p.Transparency)},
        {QStringLiteral("coating"), p.Coating},
        {QStringLiteral("actType"), qint64(p.ActType)},
        {QStringLiteral("text"), p.Text},
        {QStringLiteral("points"), pointsJson(obj.Points())},
        {QStringLiteral("value"), ownValue(obj)},
        {QStringLiteral("action"), actionJson(obj)},
        {QStringLiteral("children"), childrenJson(obj)},
    };
}

QJsonObject pageJson(const TMetaPage &page, int number)
{
    return QJsonObject{
        {QStringLiteral("number"), number},
        {QStringLiteral("id"), qint64(page.Id())},
        {QStringLiteral("name"), page.Name},
        {QStringLiteral("commonPage"), idFromText(page.Param.Text)},
        {QStringLiteral("objects"), childrenJson(page)},
    };
}

QJsonArray pagesJson(const TMetaBook &book)
{
    QJsonArray out;
    // Missing pages are skipped, but number stays the page's index, so the numbers can have gaps.
    for (int i = 0; i < book.PageCount(); ++i)
        if (const TMetaPage *page = book.Pages(i))
            out.append(pageJson(*page, i));
    return out;
}

} // namespace mirtas
