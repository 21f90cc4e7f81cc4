/*
 * Draws, hit-tests, reshapes and measures a closed smooth loop whose every control point is a
 * handle. It is filled when Coating is set and outlined otherwise. ActiveGrab, IsCreateEnd and
 * CheckForm share FActiveGrabNo. It holds a point number from the first creation step until a
 * right-button release ends creation, and that tells CheckForm whether the loop is still being
 * made. TClosedCurveMake::SetCenter stores the samples at the drawing spacing, then derives the
 * bounds and both centres from the points.
 */
#include "figures/ClosedCurve.h"

#include "figures/CurveSampling.h"
#include "figures/LineEdit.h"
#include "figures/LineFigure.h"
#include "figures/LineHitTest.h"
#include "figures/LineSampling.h"
#include "figures/LineValues.h"
#include "model/DrawExe.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"

#include <algorithm>

namespace mirtas {

namespace {

// Manhattan reach of the unpainted loop's hit test on a long loop.
constexpr double kClosedHitReach = 14.0;

} // namespace

TClosedCurve::TClosedCurve(TMakeInfo2 &aInfo) : TPointsFigure(aInfo, LineDefaultParam(8), true)
{
    // Coating is on from the start, so a new loop is drawn as a filled polygon and PtInObj tests
    // its inside.
    Param.FaceColor = clWhite;
    Param.Coating = true;
    SetDefaultOutline();
}

const TObjInfo &TClosedCurve::ClassInfo()
{
    static const TObjInfo info =
        LineClassInfo(610, QStringLiteral("閉曲線"), setOf(otLine, otSurface),
                      setOf(atShow, atDrag, atSize, atRotate, atAdsorb), QStringLiteral("閉曲線"),
                      QStringLiteral("閉じた曲線をかく"), QStringLiteral("fig_close.jpg"), &MakeAs<TClosedCurve>);
    return info;
}

TGrabRect TClosedCurve::DefaultOutline() const
{
    // Eight points on an 88-pixel square with each corner cut back by 26 pixels.
    return {{26, 0}, {62, 0}, {88, 26}, {88, 62}, {62, 88}, {26, 88}, {0, 62}, {0, 26}};
}

void TClosedCurve::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TClosedCurveMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

void TClosedCurve::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    if (aPoints.size() < 2)
        return;
    SetDrawStyle(aCanvas);
    // The samples are rounded to whole pixels before drawing.
    const QPolygon drawn = WholePixels(ClosedCurveDrawPoints(ClosedCurveSamples(aPoints, kDrawSpacing)));
    if (Param.Coating)
        aCanvas.painter().drawPolygon(drawn);
    else
        aCanvas.painter().drawPolyline(drawn);
}

void TClosedCurve::DrawDragImage(TCanvas &aCanvas, const TGrabRect &aRect)
{
    if (aRect.size() >= 2)
        aCanvas.painter().drawPolyline(WholePixels(ClosedCurveSamples(aRect, kDragSpacing)));
}

bool TClosedCurve::PtInObj(const TRealPoint &pPoint) const { return ClosedCurveHit(FPolygon, pPoint, Param.Coating); }

bool TClosedCurve::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    // FActiveGrabNo is 0 or more only between the first ActiveGrab and IsCreateEnd, so this tells
    // the check whether creation is still going on.
    return ClosedCurveCheckForm(pRect, pNo, pOffset, FActiveGrabNo >= 0);
}

int TClosedCurve::AnchorGrab(int pGrab) const { return ClosedCurveAnchor(pGrab, int(FPolygon.size())); }

int TClosedCurve::ActiveGrab(int pSequence) const
{
    // Negative sequences clamp to 0. Step 0 gives point 1, step 4 gives point 5. The field is
    // mutable because this method is const.
    FActiveGrabNo = std::max(0, pSequence + 1);
    return FActiveGrabNo;
}

bool TClosedCurve::IsCreateEnd(Qt::MouseButton pButton, int, const TGrabRect &pRect, const TRealPoint &)
{
    if (pButton != Qt::RightButton || pRect.size() < 3)
        return false;
    // After creation, CheckForm sees -1 and applies the edit rule.
    FActiveGrabNo = -1;
    return true;
}

int TClosedCurve::AreaPoints(std::span<TRealPoint> aPoints) const
{
    const TGrabRect outline = ClosedCurveAreaPoints(FPolygon);
    // A span shorter than the outline gets only its first n points, and the count returned says
    // how many were written.
    const std::size_t n = std::min(aPoints.size(), outline.size());
    std::copy_n(outline.begin(), n, aPoints.begin());
    return int(n);
}

bool TClosedCurve::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Data(aCommand, aArg);
    double v = 0.0;
    // TakeShape runs only when the argument converts to a number, and its result becomes the
    // result.
    return OwnValueArg(aArg, v) && TakeShape(ClosedCurveWithValue(FPolygon, BCenter(), v, PixelsPerMM()));
}

bool TClosedCurve::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Value(aCommand, aArg);
    const double area = ClosedCurveValue(FPolygon, PixelsPerMM());
    // A loop without positive area reports the class info's Origin64 as a 64-bit integer instead;
    // either way the call succeeds.
    if (area > 0.0)
        aArg = area;
    else
        aArg = QVariant::fromValue<qint64>(GetObjInfo().Origin64);
    return true;
}

void TClosedCurveMake::SetCenter()
{
    // The cast holds because only TClosedCurve::CreateMode makes this maker.
    auto &curve = static_cast<TClosedCurve &>(Self());
    // The samples are stored before the bounds, which are built from them.
    curve.SetSplPoints(ClosedCurveSamples(curve.Points(), kDrawSpacing));
    const int width = curve.Param.Width;
    // The hit band adds the line width to the fixed reach: width 8 gives 8 + 14 = 22.
    curve.SetBoundsRect(LineBounds(curve.SplPoints(), width, double(width) + kClosedHitReach));
    // With no points the old centres stay. The centroid is taken from the control points, not from
    // the samples.
    if (!curve.Points().empty()) {
        const TRealPoint centre = PolygonCentroid(curve.Points());
        curve.SetBCenter(centre);
        curve.SetRCenter(centre);
    }
}

} // namespace mirtas
