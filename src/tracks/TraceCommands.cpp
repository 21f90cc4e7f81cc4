/*
 * Packs and unpacks the QVariant arguments of trace commands: an object with its tag as a list, a
 * point read back from [x, y].
 */
#include "tracks/TraceCommands.h"

#include "model/CommonObj.h"

#include <QVariantList>
#include <cmath>

namespace mirtas::tracecmd {

QVariant ObjectArg(TCommonObj *aObj, int aTag) { return QVariantList{QVariant::fromValue(aObj), aTag}; }

bool PointOf(const QVariant &aArg, TRealPoint &aPoint)
{
    if (aArg.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = aArg.toList();
    if (list.size() < 2)
        return false;
    bool okX = false, okY = false;
    const double x = list[0].toDouble(&okX), y = list[1].toDouble(&okY);
    // Infinities and NaN are refused like non-numbers, so a damaged argument never yields a point.
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y))
        return false;
    aPoint = {x, y};
    return true;
}

TCommonObj *ObjectOf(const QVariant &aArg)
{
    // A bare variant holding the pointer works like a list; any other first element gives null.
    const QVariant first = aArg.typeId() == QMetaType::QVariantList ? aArg.toList().value(0) : aArg;
    return first.metaType() == QMetaType::fromType<TCommonObj *>() ? first.value<TCommonObj *>() : nullptr;
}

} // namespace mirtas::tracecmd
