/*
 * Implements the ellipse and the circle, which share TCustomCircle. FKind selects the default
 * shape and is passed to the handle rules in EllipseCheckForm and EllipseFormatGrab. Shape()
 * derives the ellipse from FPolygon, and hit tests, area and drawing all go through that shape.
 * The own value is the area, set through ScaleToArea and read through AnswerArea. TCircleMake
 * bounds the figure by its drawn curve and centres it on the centroid of the four handles.
 */
#include "figures/Circles.h"

#include "figures/FigureMath.h"
#include "figures/FigureSurface.h"
#include "model/DrawExe.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"

#include <QPolygon>
#include <algorithm>

namespace mirtas {

void TCircleMake::SetCenter()
{
    // The full base rule runs unless Self() is a circle with at least four points.
    auto *obj = dynamic_cast<TCustomCircle *>(&Self());
    if (!obj || obj->Points().size() < 4) {
        TMakeObj::SetCenter();
        return;
    }
    obj->SetBoundsRect(EllipseBounds(obj->Shape(), obj->Param.Width));
    StoreBalanceCentre(*obj, CentroidOfFirst(obj->Points(), 4));
}

TCustomCircle::TCustomCircle(TMakeInfo2 &aInfo, TEllipseKind aKind)
    : TDrawObj(aInfo, FigureParam(kEllipseGrabCount)), FKind(aKind)
{
    // The default shape depends on the kind, so a new circle and a new ellipse start differently.
    FPolygon = EllipseDefault(aKind);
}

void TCustomCircle::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TCircleMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

TCommonObj *TCustomCircle::Search(const TRealPoint &aPos, TSearch aKind)
{
    if (!TRepreLeaf::Search(aPos, aKind))
        return nullptr;
    // The position is rounded with RoundEven before the test. Search passes the line width as a
    // margin; PtInObj does not.
    const TRealPoint at{double(RoundEven(aPos.rx)), double(RoundEven(aPos.ry))};
    return EllipseHit(Shape(), at, Param.Coating, Param.Width) ? this : nullptr;
}

bool TCustomCircle::PtInObj(const TRealPoint &pPoint) const { return EllipseHit(Shape(), pPoint, Param.Coating); }

bool TCustomCircle::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Data(aCommand, aArg);
    // ScaleToArea receives the current area in order to scale the shape to the requested one.
    return ScaleToArea(*this, EllipseArea(Shape()), aArg);
}

bool TCustomCircle::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Value(aCommand, aArg);
    AnswerArea(*this, EllipseArea(Shape()), aArg);
    return true;
}

void TCustomCircle::LoadData(TMetaStream &aStream)
{
    TDrawObj::LoadData(aStream);
    // A sane polygon is cut to kEllipseGrabCount points; any other polygon is replaced by the
    // default for this kind.
    if (fig::sane(FPolygon, kEllipseGrabCount))
        FPolygon.resize(kEllipseGrabCount);
    else
        FPolygon = EllipseDefault(FKind);
    EnsureHandleCount(*this, kEllipseGrabCount);
}

void TCustomCircle::GrabToPolygon(const TGrabRect &aGrab)
{
    // Fewer than four points are ignored; any extra points are dropped.
    if (aGrab.size() >= 4)
        FPolygon.assign(aGrab.begin(), aGrab.begin() + 4);
}

void TCustomCircle::SetPolygon(const TGrabRect &aObjRect) { GrabToPolygon(aObjRect); }

void TCustomCircle::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    if (aPoints.size() < 4)
        return;
    // Drawn from the points passed in, not from FPolygon, so drag previews use the same code.
    const TGrabRect outline = EllipseDrawOutline(EllipseShapeOf(aPoints));
    QPolygon poly;
    poly.reserve(qsizetype(outline.size()));
    for (const TRealPoint &p : outline)
        poly << RealToPoint(p);
    SetDrawStyle(aCanvas);
    // Filled with no line: the outline is drawn one pixel wide in the face colour so the edge
    // matches the fill.
    if (Param.LineColor == clNone && Param.Coating)
        aCanvas.setPen(Param.FaceColor, 1);
    aCanvas.painter().drawPolygon(poly);
}

bool TCustomCircle::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    return EllipseCheckForm(FKind, pNo, pRect, pOffset);
}

TGrabRect TCustomCircle::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    return EllipseFormatGrab(FKind, pNo, pOffset, pDragRect);
}

int TCustomCircle::AreaPoints(std::span<TRealPoint> aPoints) const
{
    // Copies at most the span's size and returns the number copied.
    const TGrabRect outline = EllipseAreaPoints(Shape());
    const std::size_t n = std::min(aPoints.size(), outline.size());
    std::copy_n(outline.begin(), n, aPoints.begin());
    return int(n);
}

// ---- the classes ----

TkCircle::TkCircle(TMakeInfo2 &aInfo) : TCustomCircle(aInfo, TEllipseKind::Ellipse) {}
TkCircles::TkCircles(TMakeInfo2 &aInfo) : TCustomCircle(aInfo, TEllipseKind::Circle) {}

const TObjInfo &TkCircle::ClassInfo()
{
    // Registered as 510.
    static const TObjInfo info = FigureInfo({510, "楕円", "楕円", "楕円をかく", "fig_oval.jpg", 0}, &MakeAs<TkCircle>);
    return info;
}

const TObjInfo &TkCircles::ClassInfo()
{
    // Registered as 500.
    static const TObjInfo info = FigureInfo({500, "真円", "真円", "真円をかく", "fig_circle.jpg", 0}, &MakeAs<TkCircles>);
    return info;
}

} // namespace mirtas
