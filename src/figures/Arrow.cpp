/*
 * Implements the bent arrow, whose four points in FPolygon are the tip, head point, corner and
 * tail. Creation has two steps tracked by FActiveGrabNo: ActiveGrab sets it and IsCreateEnd clears
 * it to -1. While it is set, CheckForm and FormatGrab apply the creation rules here; otherwise
 * they defer to ArrowCheckForm and ArrowFormatGrab. Drawing and hit tests derive the head from the
 * four points through ArrowShape. TArrowMake bounds the arrow by ArrowExtent and centres it on the
 * corner.
 */
#include "figures/Arrow.h"

#include "figures/ArrowShape.h"
#include "figures/LineFigure.h"
#include "figures/LineHitTest.h"
#include "figures/LineValues.h"
#include "model/DrawExe.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"

#include <QPolygon>

namespace mirtas {

namespace {

// The tip is at the origin, the head point 32 along (the creation head length), the corner at 60,
// and the tail bends off to (80, -20).
TGrabRect DefaultOutline() { return {{0, 0}, {32, 0}, {60, 0}, {80, -20}}; }

TRealPoint Moved(const TRealPoint &p, const TRealPoint &offset) { return {p.rx + offset.rx, p.ry + offset.ry}; }

// The head triangle from its tip and the two side ends, in whole pixels.
QPolygon HeadPolygon(const TArrowHead &aHead)
{
    return QPolygon({RealToPoint(aHead.tip), RealToPoint(aHead.side1), RealToPoint(aHead.side2)});
}

} // namespace

TkArrow::TkArrow(TMakeInfo2 &aInfo) : TDrawObj(aInfo, LineDefaultParam(apCount, clNavy))
{
    FPolygon = DefaultOutline();
    // Records the coating at construction; later changes to Param.Coating do not update it.
    FCoating = Param.Coating;
}

const TObjInfo &TkArrow::ClassInfo()
{
    static const TObjInfo info = LineClassInfo(
        1350, QStringLiteral("矢印"), setOf(otAtLine), setOf(atShow, atDrag, atSize, atRotate, atAdsorb),
        QStringLiteral("矢印"), QStringLiteral("矢印をかく"), QStringLiteral("tool_arrow1.jpg"), &MakeAs<TkArrow>);
    return info;
}

void TkArrow::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TArrowMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

void TkArrow::LoadData(TMetaStream &aStream)
{
    TDrawObj::LoadData(aStream);
    // An unusable outline becomes the default; the resize then keeps exactly four points.
    if (!UsableOutline(FPolygon, apCount))
        FPolygon = DefaultOutline();
    FPolygon.resize(apCount);
    FollowPointCount(*this);
}

void TkArrow::GrabToPolygon(const TGrabRect &aGrab)
{
    // Only exactly apCount points are taken; any other size is ignored.
    if (aGrab.size() == apCount)
        FPolygon = aGrab;
}

void TkArrow::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    if (aPoints.size() < apCount)
        return;
    SetDrawStyle(aCanvas);
    const TColor pen = aCanvas.penColor();
    // With no pen colour nothing is drawn, not even the head.
    if (pen == clNone)
        return;
    QPainter &painter = aCanvas.painter();
    // The head is filled in the pen colour. The brush is cleared before the shaft so the polyline
    // is not filled.
    aCanvas.setBrush(pen);
    painter.drawPolygon(HeadPolygon(ArrowHeadOf(aPoints, Param.Width)));
    aCanvas.clearBrush();
    painter.drawPolyline(WholePixels(ArrowShaft(aPoints, Param.Width)));
}

void TkArrow::DrawDragImage(TCanvas &aCanvas, const TGrabRect &aRect)
{
    if (aRect.size() < apCount)
        return;
    QPainter &painter = aCanvas.painter();
    // Uses whatever pen and brush the canvas already has. The shaft runs straight from the tip
    // through the corner to the tail and skips the head point.
    painter.drawPolygon(HeadPolygon(ArrowHeadOf(aRect, Param.Width)));
    painter.drawPolyline(WholePixels({aRect[apTip], aRect[apCorner], aRect[apTail]}));
}

bool TkArrow::PtInObj(const TRealPoint &pPoint) const { return ArrowHit(FPolygon, pPoint, Param.Width); }

bool TkArrow::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    // Outside creation, or with too few points, the general handle rules apply.
    if (FActiveGrabNo < 0 || pRect.size() < apCount)
        return ArrowCheckForm(pRect, pNo, pOffset);
    // During creation the corner must stay kArrowMinSpan from the tip, the tail moves freely, and
    // other handles are refused.
    if (pNo == apCorner)
        return Distance(pRect[apTip], Moved(pRect[apCorner], pOffset)) >= kArrowMinSpan;
    return pNo == apTail;
}

TGrabRect TkArrow::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    if (FActiveGrabNo < 0 || pDragRect.size() < apCount)
        return ArrowFormatGrab(pDragRect, pNo, pOffset);
    TGrabRect out = pDragRect;
    if (pNo == apCorner) {
        // When the corner moves, the head point is recomputed from the tip towards the new corner.
        // The tail moves by the same offset, so the tail arm keeps its shape. For example, with
        // the tip at (0,0) and the corner at (60,0), the head point is (32,0).
        out[apCorner] = Moved(pDragRect[apCorner], pOffset);
        out[apHead] = ArrowHeadAtCreation(out[apTip], out[apCorner]);
        out[apTail] = Moved(pDragRect[apTail], pOffset);
    } else if (pNo == apTail) {
        out[apTail] = Moved(pDragRect[apTail], pOffset);
    }
    return out;
}

int TkArrow::AnchorGrab(int pGrab) const { return ArrowAnchor(pGrab); }

int TkArrow::ActiveGrab(int pSequence) const
{
    // Sequence 0 or below places the corner; any later sequence places the tail.
    FActiveGrabNo = pSequence <= 0 ? apCorner : apTail;
    return FActiveGrabNo;
}

bool TkArrow::IsCreateEnd(Qt::MouseButton pButton, int pSequence, const TGrabRect &, const TRealPoint &)
{
    // A left click at sequence 0 or 1 continues the creation; sequence 2 or the right button ends
    // it.
    if (pButton != Qt::RightButton && pSequence < 2)
        return false;
    FActiveGrabNo = -1;
    return true;
}

bool TkArrow::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Data(aCommand, aArg);
    double v = 0.0;
    if (!OwnValueArg(aArg, v))
        return false;
    // ArrowWithValue can refuse an angle; FPolygon is then left unchanged and false is returned.
    const std::optional<TGrabRect> turned = ArrowWithValue(FPolygon, v);
    if (!turned)
        return false;
    FPolygon = *turned;
    if (Maker())
        Maker()->Refresh();
    return true;
}

bool TkArrow::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Value(aCommand, aArg);
    // Always succeeds; the angle is read from the current FPolygon.
    aArg = ArrowValue(FPolygon);
    return true;
}

void TArrowMake::SetCenter()
{
    // Assumes that the maker's object is a TDrawObj.
    auto &arrow = static_cast<TDrawObj &>(Self());
    const TGrabRect &points = arrow.Points();
    const int width = arrow.Param.Width;
    // The bounds cover the head's side ends as well as the four points, with the kLineHitBand
    // margin that clicks use.
    arrow.SetBoundsRect(LineBounds(ArrowExtent(points, width), width, kLineHitBand));
    // With fewer than four points the centres are left as they are.
    if (points.size() >= apCount) {
        arrow.SetBCenter(points[apCorner]);
        arrow.SetRCenter(points[apCorner]);
    }
}

} // namespace mirtas
