/*
 * Implements the helpers the line figures share: the palette class record, defaults derived from
 * FigureParam without a face, parsing of the own-value argument, handles matched to the outline
 * points, the validity check of a loaded outline, whole-pixel conversion and the bounds that
 * include the click band. Each function is stateless apart from FollowPointCount, which edits the
 * object's handle set and Param.Grabs.
 */
#include "figures/LineFigure.h"

#include "figures/FigureSurface.h"

#include "model/CustomMaker.h"
#include "model/GrabInfo.h"
#include "model/MetaObj.h"
#include "model/PaletteCategories.h"
#include "platform/GeomFunc.h"

#include <algorithm>
#include <cmath>

namespace mirtas {


TObjInfo LineClassInfo(std::int32_t aIndexNo, const QString &aName, TFormType aFormType, TActType aActType,
                       const QString &aCaption, const QString &aHint, const QString &aFilePath,
                       TObjFactory aClass)
{
    TObjInfo info = ClassInfoOf(aIndexNo, categories::Figures.toString(), aName, aFormType, aActType, aClass);
    info.Caption = aCaption;
    info.Hint = aHint;
    info.FilePath = aFilePath;
    return info;
}

TObjParam LineDefaultParam(std::int32_t aGrabs, TColor aLineColor)
{
    // The figures' defaults, without a face.
    TObjParam p = FigureParam(aGrabs);
    p.LineColor = aLineColor;
    p.FaceColor = clNone;
    p.Coating = false;
    return p;
}

bool OwnValueArg(const QVariant &aArg, double &aValue)
{
    const bool isList = aArg.typeId() == QMetaType::QVariantList;
    const QVariantList list = isList ? aArg.toList() : QVariantList();
    // Unlike OwnValueArgument, a list of fewer than two entries is refused outright instead of
    // being converted whole.
    if (isList && list.size() < 2)
        return false;
    bool ok = false;
    aValue = (isList ? list[1] : aArg).toDouble(&ok);
    return ok && std::isfinite(aValue);
}

void FollowPointCount(TDrawObj &aObj)
{
    // Capped at TGrabInfo::kMaxGrabs, so points beyond that get no handle.
    const int count = int(std::min<std::size_t>(aObj.Points().size(), TGrabInfo::kMaxGrabs));
    aObj.Param.Grabs = count;
    TGrabInfo &grabs = aObj.EnsureGrabInfo();
    // Extra handles are removed from the end.
    while (grabs.Count() > count)
        grabs.DelGrab(grabs.Count() - 1);
    // New handles copy handle 0's form, mode and cursor; an empty set is sized in one SetCount
    // call.
    while (grabs.Count() < count) {
        // A new handle is shaped like the others.
        if (grabs.Count() > 0)
            grabs.AddGrab(grabs.GetGrabForm(0), grabs.GetGrabMode(0), grabs.GetCursor(0));
        else
            grabs.SetCount(count);
    }
}

bool UsableOutline(const TGrabRect &aPoints, std::size_t aMinCount)
{
    if (aPoints.size() < aMinCount)
        return false;
    constexpr double limit = TCustomMaker::kMaxCoordinate;
    for (const TRealPoint &p : aPoints) {
        // The negated comparison also rejects NaN coordinates.
        if (!(std::abs(p.rx) <= limit) || !(std::abs(p.ry) <= limit))
            return false;
    }
    return true;
}

QPolygon WholePixels(const TGrabRect &aPoints)
{
    QPolygon poly;
    poly.reserve(qsizetype(aPoints.size()));
    for (const TRealPoint &p : aPoints)
        poly << RealToPoint(p);
    return poly;
}

QRect LineBounds(const TGrabRect &aPoints, int aWidth, double aHitBand)
{
    // No points give an empty rectangle.
    if (aPoints.empty())
        return {};
    // aWidth / 2 is integer division: width 3 and band 5 give 1 + 1 + 5 = 7, so the box grows by 7
    // on the left and top and by 8 on the right and bottom.
    const int grow = aWidth / 2 + 1 + int(std::ceil(aHitBand));
    return TCustomMaker::PointsBox(aPoints).adjusted(-grow, -grow, grow + 1, grow + 1);
}

} // namespace mirtas
