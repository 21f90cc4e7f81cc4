/*
 * Implements the polyline figure and its lesson-pen stroke on top of TPointsFigure. TMultiLine
 * draws its points as one solid polyline, leaves hit testing, form checks and anchors to the
 * shared polyline helpers, and reads or reshapes its length through the LineValues functions when
 * asked for its own value. TMultiLineEx, while its object name still equals its class name, grows
 * or moves the stroke's last point instead of reshaping the outline; otherwise it acts as
 * TMultiLine. TMultiLineMake widens the bounds so that a click within the hit band finds the line.
 */
#include "figures/MultiLine.h"

#include "figures/LineEdit.h"
#include "figures/LineFigure.h"
#include "figures/LineHitTest.h"
#include "figures/LineValues.h"
#include "model/DrawExe.h"
#include "model/StyleLine.h"
#include "platform/Canvas.h"

#include <QPolygonF>
#include <cmath>

namespace mirtas {

namespace {

// Rejects NaN and infinite coordinates, so a bad offset or pen point never reaches FPolygon.
bool Finite(const TRealPoint &p) { return std::isfinite(p.rx) && std::isfinite(p.ry); }

} // namespace

// The outline is set here rather than in the base constructor, where the virtual DefaultOutline
// would not reach this class; false makes the outline open, so a point put in never goes into a
// closing segment.
TMultiLine::TMultiLine(TMakeInfo2 &aInfo) : TPointsFigure(aInfo, LineDefaultParam(8), false) { SetDefaultOutline(); }

TGrabRect TMultiLine::DefaultOutline() const
{
    // Eight points zig-zagging 14 pixels up and down, 14 pixels apart: a 98 by 14 outline.
    return {{0, 0}, {14, 14}, {28, 0}, {42, 14}, {56, 0}, {70, 14}, {84, 0}, {98, 14}};
}

const TObjInfo &TMultiLine::ClassInfo()
{
    // A function-local static, built once on the first call and shared by every polyline.
    static const TObjInfo info =
        LineClassInfo(220, QStringLiteral("折れ線"), setOf(otAtLine), setOf(atShow, atDrag, atSize, atRotate),
                      QStringLiteral("折れ線"), QStringLiteral("折れ線をかく"), QStringLiteral("fig_turn.jpg"),
                      &MakeAs<TMultiLine>);
    return info;
}

void TMultiLine::CreateMode(TSysMode aMode)
{
    // The maker is always set; the executor only in smExec.
    SetMaker(std::make_unique<TMultiLineMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

void TMultiLine::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    // With fewer than two points there is no segment to draw.
    if (aPoints.size() < 2)
        return;
    SetDrawStyle(aCanvas);
    TStyleLine(aCanvas, lsSolid).polyLine(QPolygonF(WholePixels(aPoints)));
}

void TMultiLine::DrawDragImage(TCanvas &aCanvas, const TGrabRect &aRect)
{
    QPainter &painter = aCanvas.painter();
    // Copies the painter's current pen and changes only its width, so the drag image keeps the
    // current colour.
    QPen pen = painter.pen();
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawPolyline(WholePixels(aRect));
}

bool TMultiLine::PtInObj(const TRealPoint &pPoint) const { return PolylineHit(FPolygon, pPoint); }

bool TMultiLine::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    return PolylineCheckForm(pRect, pNo, pOffset);
}

int TMultiLine::AnchorGrab(int pGrab) const { return PolylineAnchor(pGrab, int(FPolygon.size())); }

double TMultiLine::RotateAngle(int aGrabNo, const TRealPoint &aOffSet, const TGrabRect &aRect)
{
    // A handle that is its own anchor has no centre to turn about, so it turns by 0.
    if (AnchorGrab(aGrabNo) == aGrabNo)
        return 0.0;
    return TPointsFigure::RotateAngle(aGrabNo, aOffSet, aRect);
}

bool TMultiLine::IsCreateEnd(Qt::MouseButton pButton, int, const TGrabRect &pRect, const TRealPoint &)
{
    // Other buttons keep adding points; a right click ends creation only once there are two
    // points.
    return pButton == Qt::RightButton && pRect.size() >= 2;
}

bool TMultiLine::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Data(aCommand, aArg);
    double v = 0.0;
    // Fails when the argument gives no number or PolylineWithValue refuses it (v not above 0);
    // otherwise the points are scaled about BCenter, e.g. a 100 mm polyline given 50 is scaled by
    // 0.5.
    return OwnValueArg(aArg, v) && TakeShape(PolylineWithValue(FPolygon, BCenter(), v, PixelsPerMM()));
}

bool TMultiLine::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Value(aCommand, aArg);
    // The length in whole millimetres, as an int.
    aArg = PolylineValue(FPolygon, PixelsPerMM());
    return true;
}

const TObjInfo &TMultiLineEx::ClassInfo()
{
    static const TObjInfo info = LineClassInfo(-1, QStringLiteral("実折れ線"), setOf(otAtLine), setOf(atShow, atDrag),
                                               QString(), QString(), QString(), &MakeAs<TMultiLineEx>);
    return info;
}

// The stroke is recognised only by its name; once Param.ObjName differs from the class name, moves
// and added points behave as an ordinary polyline's.
bool TMultiLineEx::IsStroke() const { return Param.ObjName == ClassInfo().Name; }

void TMultiLineEx::Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative)
{
    // The empty case goes to the base as well, since the stroke code below uses back().
    if (!IsStroke() || FPolygon.empty()) {
        TMultiLine::Move(aOffset, aVList, aRelative);
        return;
    }
    // aVList is cleared for every stroke move, even one whose offset is then ignored.
    if (aVList)
        aVList->clear();
    if (!Finite(aOffset))
        return;
    if (aRelative) {
        FPolygon.back().rx += aOffset.rx;
        FPolygon.back().ry += aOffset.ry;
    } else if (FPolygon.size() > 3) {
        FPolygon.back() = aOffset;
    } else {
        for (TRealPoint &p : FPolygon)
            p = aOffset;
    }
    // The maker recomputes its centre and bounds from the moved points.
    if (Maker())
        Maker()->SetCenter();
}

void TMultiLineEx::SupPoint(const TRealPoint &pPoint)
{
    if (!IsStroke()) {
        TMultiLine::SupPoint(pPoint);
        return;
    }
    // Stroke points are only appended, and once kMaxLinePoints is reached further points are
    // dropped.
    if (!Finite(pPoint) || FPolygon.size() >= std::size_t(kMaxLinePoints))
        return;
    FPolygon.push_back(pPoint);
    PointsChanged();
}

void TMultiLineMake::SetCenter()
{
    TPolyObjMake::SetCenter();
    const TCommonObj &obj = Self();
    // The base centre comes first; the bounds it set are then replaced with LineBounds over the
    // points, line width and kLineHitBand.
    Self().SetBoundsRect(LineBounds(obj.Points(), obj.Param.Width, kLineHitBand));
}

} // namespace mirtas
