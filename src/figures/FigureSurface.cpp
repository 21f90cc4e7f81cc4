/*
 * Implements what the surface figures share: default parameter and class-info records, drawing and
 * hit-testing a closed outline, and the own value as an area in square centimetres. ScaleToArea
 * chains OwnValueArgument, AreaScaleFactor, scaling about the balance centre and a maker refresh,
 * while AnswerArea is the reading side. The remaining helpers keep the drawn bounds, the centres
 * and the handle count in step with the outline.
 */
#include "figures/FigureSurface.h"

#include "model/CustomMaker.h"
#include "model/PaletteCategories.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"

#include <QPolygon>
#include <cmath>

namespace mirtas {

TObjParam FigureParam(int aGrabs)
{
    TObjParam p;
    p.Layer = 10;
    p.Priority = 50;
    p.ActType = setOf(atShow);
    p.Width = 1;
    p.Grabs = aGrabs;
    p.LineColor = clBlack;
    p.FaceColor = clWhite;
    p.Transparency = 0;
    p.Coating = true;
    return p;
}

TObjInfo FigureInfo(const TFigureRow &aRow, TObjFactory aClass)
{
    // The registry rows hold UTF-8 C strings, so each text is converted with fromUtf8.
    TObjInfo info = ClassInfoOf(aRow.IndexNo, categories::Figures.toString(), QString::fromUtf8(aRow.Name), aRow.FormType,
                                setOf(atShow, atDrag, atSize, atRotate, atAdsorb), aClass);
    info.Caption = QString::fromUtf8(aRow.Caption);
    info.Hint = QString::fromUtf8(aRow.Hint);
    info.FilePath = QString::fromUtf8(aRow.FilePath);
    info.Origin64 = aRow.Origin;
    return info;
}

void DrawClosedFigure(TDrawObj &aObj, TCanvas &aCanvas, const TGrabRect &aOutline)
{
    // An outline of fewer than two points draws nothing.
    if (aOutline.size() < 2)
        return;
    QPolygon poly;
    poly.reserve(qsizetype(aOutline.size()));
    for (const TRealPoint &p : aOutline)
        poly << RealToPoint(p);
    // The object's pen and brush must be set on the canvas before the polygon is painted.
    aObj.SetDrawStyle(aCanvas);
    aCanvas.painter().drawPolygon(poly);
}

bool HitClosedFigure(const TGrabRect &aOutline, const TRealPoint &aPos, bool aPainted, double aGrow)
{
    // The grown box is a cheap first rejection; an empty outline never hits.
    if (aOutline.empty() || !RealBoundingRect(aOutline).inflated(aGrow).contains(aPos))
        return false;
    if (aPainted)
        return PointInPolygon(aOutline, aPos);
    // The first point is appended so that NearPolyline also measures the edge from the last point
    // back to the first.
    TGrabRect closed = aOutline;
    closed.push_back(aOutline.front());
    return NearPolyline(closed, aPos);
}

bool OwnValueArgument(const QVariant &aArg, double &aValue)
{
    const QVariantList list = aArg.toList();
    // A list of at least two entries yields its second entry; anything else is converted as it
    // stands.
    const QVariant value = aArg.typeId() == QMetaType::QVariantList && list.size() >= 2 ? list[1] : aArg;
    bool ok = false;
    aValue = value.toDouble(&ok);
    // Both a failed conversion and an infinite or NaN value are refused.
    return ok && std::isfinite(aValue);
}

std::optional<double> AreaScaleFactor(double aTargetCm2, double aAreaPx, double aPixelsPerMM)
{
    if (!(aTargetCm2 > 0.0) || !(aAreaPx > 0.0) || !(aPixelsPerMM > 0.0))
        return std::nullopt;
    // cm² × 100 gives mm², and × ppmm² gives px². Area grows with the square of the factor, hence
    // the square root. Target 1 cm², 4 px/mm and area 400 px² give 1·100·16/400 = 4, so f = 2.
    const double f = std::sqrt(aTargetCm2 * 100.0 * aPixelsPerMM * aPixelsPerMM / aAreaPx);
    if (!std::isfinite(f) || !(f > 0.0))
        return std::nullopt;
    return f;
}

void AnswerArea(const TDrawObj &aObj, double aAreaPx, QVariant &aArg)
{
    // A zero, negative or NaN area answers the class's Origin64 instead.
    if (std::isfinite(aAreaPx) && aAreaPx > 0.0)
        aArg = AreaToSquareCm(aAreaPx, aObj.PixelsPerMM());
    else
        aArg = QVariant::fromValue<qint64>(aObj.GetObjInfo().Origin64);
}

bool ScaleToArea(TDrawObj &aObj, double aAreaPx, const QVariant &aArg)
{
    double value = 0.0;
    if (!OwnValueArgument(aArg, value))
        return false;
    const std::optional<double> factor = AreaScaleFactor(value, aAreaPx, aObj.PixelsPerMM());
    if (!factor)
        return false;
    // Scaling is about the balance centre; the maker is refreshed only when there is one.
    aObj.Scaling(*factor, aObj.BCenter());
    if (aObj.Maker())
        aObj.Maker()->Refresh();
    return true;
}

QRect DrawnBounds(const TGrabRect &aOutline, int aWidth)
{
    QRect box = TCustomMaker::PointsBox(aOutline);
    // An empty outline gets the box unadjusted.
    if (aOutline.empty())
        return box;
    // Width 4 gives half 2: the box grows by 2 on the left and top and by 3 on the right and
    // bottom.
    const int half = RoundEven(aWidth / 2.0);
    return box.adjusted(-half, -half, half + 1, half + 1);
}

void StoreBalanceCentre(TDrawObj &aObj, const TRealPoint &aCentre)
{
    aObj.SetBCenter(aCentre);
    aObj.SetRCenter(aCentre);
}

TRealPoint CentroidOfFirst(const TGrabRect &aPoints, std::size_t aCount)
{
    // std::min keeps the range inside the list when aCount exceeds its size.
    const TGrabRect first(aPoints.begin(), aPoints.begin() + std::min(aCount, aPoints.size()));
    return PolygonCentroid(first);
}

void EnsureHandleCount(TDrawObj &aObj, int aCount)
{
    TGrabInfo &grabs = aObj.EnsureGrabInfo();
    // The count is reset only when it differs, so a matching handle set keeps its handles.
    if (grabs.Count() != aCount)
        grabs.SetCount(aCount);
    aObj.Param.Grabs = aCount;
}

} // namespace mirtas
