/*
 * Implements the arc and the sector, which share TCustomArc. The handles live in FPolygon and are
 * cut to kArcGrabCount points, with point 0 as the centre. Creation goes one click at a time.
 * ActiveGrab turns the click sequence into the handle being placed. While ActiveGrabNo is not
 * negative, Creating() is true and FormatGrab raises Param.Grabs. IsCreateEnd sets ActiveGrabNo
 * back to -1. Each subclass supplies Outline and Hit; Search and PtInObj reach the subclass
 * through Hit. The central angle is read and set through Value and Data.
 */
#include "figures/Arcs.h"

#include "figures/FigureMath.h"
#include "figures/FigureSurface.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"

#include <QPolygon>
#include <algorithm>

namespace mirtas {

namespace {

// The release of this click places the end and ends creation.
constexpr int kLastCreateStep = 3;

// Converts the real points, in order, to integer points with RealToPoint so QPainter can draw
// them.
QPolygon wholePixels(const TGrabRect &aPoints)
{
    QPolygon poly;
    poly.reserve(qsizetype(aPoints.size()));
    for (const TRealPoint &p : aPoints)
        poly << RealToPoint(p);
    return poly;
}

// Starts from the figure defaults for kArcGrabCount handles but sets no face colour and coating
// off, so a new arc is an unfilled line. The sector uses FigureParam unchanged.
TObjParam arcParam()
{
    TObjParam p = FigureParam(kArcGrabCount);
    p.FaceColor = clNone;
    p.Coating = false;
    return p;
}

} // namespace

void TCirclekoMake::SetCenter()
{
    // Self() may not be an arc, and Outline and Points()[0] need every handle; in either of those
    // cases the base rule runs instead.
    auto *obj = dynamic_cast<TCustomArc *>(&Self());
    if (!obj || obj->Points().size() < kArcGrabCount) {
        TMakeObj::SetCenter();
        return;
    }
    // The bounds come from the outline as drawn, not from the handles, so the arc's bulge is
    // included, and the line width is passed along.
    obj->SetBoundsRect(DrawnBounds(obj->Outline(obj->Points()), obj->Param.Width));
    StoreBalanceCentre(*obj, obj->Points()[0]);
}

// ---- the shared base ----

TCustomArc::TCustomArc(TMakeInfo2 &aInfo, const TObjParam &aParam) : TDrawObj(aInfo, aParam)
{
    // A new object has a full set of handles before the first click.
    FPolygon = ArcDefault();
}

TCommonObj *TCustomArc::Search(const TRealPoint &aPos, TSearch aKind)
{
    // The base search filters first; the shape is tested only for candidates that pass.
    if (!TRepreLeaf::Search(aPos, aKind))
        return nullptr;
    // The position is rounded with RoundEven and then tested with the line width as the margin, so
    // a click on the stroke counts as a hit.
    return Hit({double(RoundEven(aPos.rx)), double(RoundEven(aPos.ry))}, Param.Width) ? this : nullptr;
}

// The outline's own box decides (the handles' box misses the arc's bulge).
bool TCustomArc::PtInObj(const TRealPoint &pPoint) const { return Hit(pPoint, 0.0); }

bool TCustomArc::Data(const QString &aCommand, const QVariant &aArg)
{
    // Every command other than the own value goes to TDrawObj.
    if (aCommand != OwnValueCommand())
        return TDrawObj::Data(aCommand, aArg);
    double degrees = 0.0;
    // An argument that cannot be read, or a short polygon, returns false and leaves FPolygon
    // unchanged.
    if (!OwnValueArgument(aArg, degrees) || FPolygon.size() < kArcGrabCount)
        return false;
    FPolygon = ArcWithAngle(FPolygon, degrees);
    // The maker is refreshed, when there is one, so the handles and bounds follow the new shape.
    if (Maker())
        Maker()->Refresh();
    return true;
}

bool TCustomArc::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Value(aCommand, aArg);
    // Always succeeds; the angle is computed from the current FPolygon.
    aArg = ArcAngleValue(FPolygon);
    return true;
}

void TCustomArc::LoadData(TMetaStream &aStream)
{
    // After the base load, a sane polygon is cut to kArcGrabCount points and any other polygon is
    // replaced by the default. The handle count is then matched to it.
    TDrawObj::LoadData(aStream);
    if (fig::sane(FPolygon, kArcGrabCount))
        FPolygon.resize(kArcGrabCount);
    else
        FPolygon = ArcDefault();
    EnsureHandleCount(*this, kArcGrabCount);
}

void TCustomArc::GrabToPolygon(const TGrabRect &aGrab)
{
    // A list shorter than kArcGrabCount is ignored; points past kArcGrabCount are dropped.
    if (aGrab.size() >= kArcGrabCount)
        FPolygon.assign(aGrab.begin(), aGrab.begin() + kArcGrabCount);
}

void TCustomArc::SetPolygon(const TGrabRect &aObjRect) { GrabToPolygon(aObjRect); }

bool TCustomArc::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    // Passes the creation state so that ArcCheckForm can apply its creation rules.
    return ArcCheckForm(pNo, pRect, pOffset, Creating());
}

TGrabRect TCustomArc::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    // Shows handles 0 to ActiveGrabNo while creating. For example, placing handle 2 sets
    // Param.Grabs to 3. The clamp keeps the value between 1 and kArcGrabCount.
    if (Creating())
        Param.Grabs = std::clamp(ActiveGrabNo + 1, 1, kArcGrabCount);
    return ArcFormatGrab(pNo, pOffset, pDragRect, Creating());
}

int TCustomArc::ActiveGrab(int pSequence) const
{
    // Sequences 0, 1 and 2 give handles 1, 2 and 3. A negative sequence, or one of kLastCreateStep
    // or more, gives -1. The member is mutable because this method is const.
    ActiveGrabNo = pSequence >= 0 && pSequence < kLastCreateStep ? pSequence + 1 : -1;
    return ActiveGrabNo;
}

bool TCustomArc::IsCreateEnd(Qt::MouseButton pButton, int pSequence, const TGrabRect &, const TRealPoint &)
{
    // A left click before step 3 continues the creation; the right button ends it at any step.
    if (pButton != Qt::RightButton && pSequence < kLastCreateStep)
        return false;
    // Clearing ActiveGrabNo makes Creating() false. The handle count is made full even when the
    // right button ends creation early.
    ActiveGrabNo = -1;
    EnsureHandleCount(*this, kArcGrabCount);
    return true;
}

int TCustomArc::AreaPoints(std::span<TRealPoint> aPoints) const
{
    // Uses the stored FPolygon, not drawn points. Copies at most the span's size and returns the
    // number copied.
    const TGrabRect outline = Outline(FPolygon);
    const std::size_t n = std::min(aPoints.size(), outline.size());
    std::copy_n(outline.begin(), n, aPoints.begin());
    return int(n);
}

// ---- 円弧 ----

TkCircleko::TkCircleko(TMakeInfo2 &aInfo) : TCustomArc(aInfo, arcParam()), FCoating(Param.Coating) {}

void TkCircleko::CreateMode(TSysMode aMode)
{
    // The maker is always set; the executor only in smExec.
    SetMaker(std::make_unique<TCirclekoMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TCirclekExe>(*this));
}

void TkCircleko::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    // Fewer than kArcGrabCount points draw nothing.
    if (aPoints.size() < kArcGrabCount)
        return;
    const QPolygon arc = wholePixels(ArcOutline(aPoints));
    QPainter &painter = aCanvas.painter();
    SetDrawStyle(aCanvas);
    // When coated, the fill is drawn with the pen cleared, so the chord is not stroked, and then
    // the pen is restored for the arc line.
    if (Param.Coating) {
        const QPen pen = painter.pen();
        aCanvas.clearPen();
        painter.drawPolygon(arc);
        painter.setPen(pen);
    }
    // Without a line colour only the fill, if any, is drawn.
    if (Param.LineColor == clNone)
        return;
    // The brush is cleared so the polyline is not filled.
    aCanvas.clearBrush();
    painter.drawPolyline(arc);
    // The centre cross reaches kCenterMark to each side of point 0 and is at least 1 pixel wide.
    if (inSet(Param.ActType, atCenter)) {
        const QPoint c = RealToPoint(aPoints[0]);
        aCanvas.setPen(Param.LineColor, std::max<int>(1, Param.Width));
        painter.drawLine(c.x() - kCenterMark, c.y(), c.x() + kCenterMark, c.y());
        painter.drawLine(c.x(), c.y() - kCenterMark, c.x(), c.y() + kCenterMark);
    }
}

bool TkCircleko::Hit(const TRealPoint &aPos, double aGrow) const
{
    const TGrabRect arc = ArcOutline(FPolygon);
    // A coated arc is hit as a closed figure. Otherwise the bounding box, grown by aGrow plus
    // kNearBand, rejects far points cheaply before the polyline test.
    if (Param.Coating)
        return HitClosedFigure(arc, aPos, true, aGrow);
    return RealBoundingRect(arc).inflated(aGrow + kNearBand).contains(aPos) && NearPolyline(arc, aPos);
}

const TObjInfo &TkCircleko::ClassInfo()
{
    // Registered as 550, with otAtLine.
    static const TObjInfo info =
        FigureInfo({550, "円弧", "円弧", "円弧をかく", "fig_arc.jpg", 0, setOf(otAtLine)}, &MakeAs<TkCircleko>);
    return info;
}

// ---- 扇形 ----

TkCircleoug::TkCircleoug(TMakeInfo2 &aInfo) : TCustomArc(aInfo, FigureParam(kArcGrabCount)) {}

void TkCircleoug::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TCircleougMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

void TkCircleoug::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    // Draws nothing with fewer than kArcGrabCount points.
    if (aPoints.size() >= kArcGrabCount)
        DrawClosedFigure(*this, aCanvas, SectorOutline(aPoints));
}

bool TkCircleoug::Hit(const TRealPoint &aPos, double aGrow) const
{
    // The coating decides whether the inside of the sector counts as a hit.
    return HitClosedFigure(SectorOutline(FPolygon), aPos, Param.Coating, aGrow);
}

const TObjInfo &TkCircleoug::ClassInfo()
{
    // Registered as 540.
    static const TObjInfo info = FigureInfo({540, "扇形", "扇形", "扇形をかく", "fig_fan.jpg", 0}, &MakeAs<TkCircleoug>);
    return info;
}

} // namespace mirtas
