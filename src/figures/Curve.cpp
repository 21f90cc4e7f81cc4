/*
 * Draws, hit-tests, reshapes and measures an open smooth curve through its points. Its own value
 * is the length. DrawObj and DrawDragImage share one sampling helper and differ in spacing.
 * TCurveMake first runs the base centring, then replaces the bounds with those of the sampled
 * curve. It also widens repaints, since the curve can swing outside its points' box.
 */
#include "figures/Curve.h"

#include "figures/CurveSampling.h"
#include "figures/LineEdit.h"
#include "figures/LineFigure.h"
#include "figures/LineHitTest.h"
#include "figures/LineSampling.h"
#include "figures/LineValues.h"
#include "model/DrawExe.h"
#include "platform/Canvas.h"

#include <cmath>

namespace mirtas {

namespace {

// Manhattan reach of the curve's hit test on a long curve.
constexpr double kCurveHitReach = 9.0;

void DrawCourse(TCanvas &aCanvas, const TGrabRect &aPoints, int aSpacing)
{
    // Fewer than two points draw nothing in either the drawing or the drag image.
    if (aPoints.size() >= 2)
        aCanvas.painter().drawPolyline(WholePixels(OpenCurveSamples(aPoints, aSpacing)));
}

} // namespace

TCurve::TCurve(TMakeInfo2 &aInfo) : TPointsFigure(aInfo, LineDefaultParam(8), false) { SetDefaultOutline(); }

const TObjInfo &TCurve::ClassInfo()
{
    static const TObjInfo info = LineClassInfo(
        600, QStringLiteral("開曲線"), setOf(otAtLine), setOf(atShow, atDrag, atSize, atRotate, atAdsorb),
        QStringLiteral("開曲線"), QStringLiteral("開いた曲線をかく"), QStringLiteral("fig_open.jpg"), &MakeAs<TCurve>);
    return info;
}

TGrabRect TCurve::DefaultOutline() const
{
    // A zigzag of eight points, 70 pixels wide and 10 high.
    return {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}, {50, 10}, {60, 0}, {70, 10}};
}

void TCurve::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TCurveMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

void TCurve::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    SetDrawStyle(aCanvas);
    // Without clearing the brush, the polyline could be filled with whatever brush the style left.
    aCanvas.clearBrush();
    DrawCourse(aCanvas, aPoints, kDrawSpacing);
}

void TCurve::DrawDragImage(TCanvas &aCanvas, const TGrabRect &aRect) { DrawCourse(aCanvas, aRect, kDragSpacing); }

bool TCurve::PtInObj(const TRealPoint &pPoint) const { return OpenCurveHit(FPolygon, pPoint); }

bool TCurve::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    return PolylineCheckForm(pRect, pNo, pOffset);
}

int TCurve::AnchorGrab(int pGrab) const { return OpenCurveAnchor(pGrab, int(FPolygon.size())); }

bool TCurve::IsCreateEnd(Qt::MouseButton pButton, int, const TGrabRect &pRect, const TRealPoint &)
{
    // Unlike the closed curve, there is no creation state to reset here.
    return pButton == Qt::RightButton && pRect.size() >= 3;
}

bool TCurve::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Data(aCommand, aArg);
    double v = 0.0;
    return OwnValueArg(aArg, v) && TakeShape(OpenCurveWithValue(FPolygon, BCenter(), v, PixelsPerMM()));
}

bool TCurve::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Value(aCommand, aArg);
    aArg = OpenCurveValue(FPolygon, PixelsPerMM());
    return true;
}

void TCurveMake::SetCenter()
{
    // The base call comes first. The bounds it sets are then overwritten by the samples' bounds,
    // with a fixed reach of 9 regardless of width.
    TDrawMake::SetCenter();
    const TCommonObj &obj = Self();
    Self().SetBoundsRect(LineBounds(OpenCurveSamples(obj.Points(), kDrawSpacing), obj.Param.Width, kCurveHitReach));
}

QRect TCurveMake::InvalidRect() const
{
    const QRect bounds = Self().BoundsRect();
    // Example: bounds 30 × 40 have a diagonal of 50, so grow is 10 and the repaint covers 50 × 60.
    const int grow = int(std::ceil(std::hypot(double(bounds.width()), double(bounds.height())) / 5.0));
    return bounds.adjusted(-grow, -grow, grow, grow);
}

} // namespace mirtas
