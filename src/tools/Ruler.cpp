#include "tools/Ruler.h"

#include "figures/FigureMath.h"
#include "figures/FigureSurface.h"
#include "figures/QuadForms.h"
#include "model/DrawExe.h"
#include "model/PaletteCategories.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"
#include "platform/Version.h"
#include "tools/Graduation.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirtas {

using namespace fig;

namespace {

constexpr int kGrabs = 8;
constexpr int kLeftEnd = 4;
constexpr int kRightEnd = 5;
// The dimension being dragged, and the other one, may not go below these.
constexpr double kDraggedMin = 25.0;
constexpr double kOtherMin = 10.0;
// The zones of the two ends: a square of this part of the height each way.
constexpr double kEndZone = 0.41;
// A millimetre smaller than this many pixels gets no graduation.
constexpr double kSmallestMM = 1.0;

TObjParam rulerParam()
{
    TObjParam p;
    p.Layer = 10;
    p.Priority = 50;
    p.ActType = setOf(atShow, atDrag, atSize, atRotate, atAdsorbPos);
    p.Width = 1;
    p.Grabs = kGrabs;
    p.LineColor = clBlack;
    p.FaceColor = rgbToColor(224, 208, 48);
    p.Transparency = 10;
    p.Coating = true;
    return p;
}

QPointF qpt(const TRealPoint &p) { return {p.rx, p.ry}; }

QPolygonF polygonOf(const TGrabRect &aPoints, std::size_t aCount)
{
    QPolygonF poly;
    for (std::size_t i = 0; i < aCount && i < aPoints.size(); ++i)
        poly << qpt(aPoints[i]);
    return poly;
}

// The tick lengths at zoom aZoom for a ruler aHeight high (device pixels):
// 20, 15 and 10 times the zoom; a ruler too low for the long tick to end
// within its upper half gets half its height and three quarters and half of
// that (30 pixels high: 15, 11 and 8).
grad::TTickDepths tickDepths(double aZoom, double aHeight)
{
    grad::TTickDepths d{double(RoundReal(20.0 * aZoom)), double(RoundReal(15.0 * aZoom)),
                        double(RoundReal(10.0 * aZoom))};
    if (aHeight * 0.5 < d.Long) {
        d.Long = RoundReal(aHeight * 0.5);
        d.Middle = RoundReal(d.Long * 0.75);
        d.Short = RoundReal(d.Long * 0.5);
    }
    return d;
}

// A quarter circle round aCentre from the direction aFrom to the direction
// aTo (unit vectors at right angles) as ten straight pieces.
QPolygonF quarter(const TRealPoint &aCentre, const TRealPoint &aFrom, const TRealPoint &aTo, double aRadius)
{
    constexpr int kPieces = 10;
    QPolygonF arc;
    for (int k = 0; k <= kPieces; ++k) {
        const double t = k * std::numbers::pi / 2.0 / kPieces;
        const double c = std::cos(t) * aRadius, s = std::sin(t) * aRadius;
        arc << QPointF(aCentre.rx + aFrom.rx * c + aTo.rx * s, aCentre.ry + aFrom.ry * c + aTo.ry * s);
    }
    return arc;
}

// The mark of every tenth centimetre at tick aTick: red dots at the tick's
// end and 5 mm either side of it; when the ruler is high enough, the tick
// goes on to twice its depth between two pairs of quarter circles.
void decorate(TCanvas &aCanvas, const grad::TEdgeScale &aScale, int aTick, double aDepth, double aHeight,
              double aZoom, const std::function<void()> &aTickPen)
{
    const double at = aTick * aScale.Step;
    const double half = 5.0 * aScale.Step;
    const double radius = RoundReal(5.0 * aZoom);
    const TRealPoint t = aScale.At(at, aDepth);
    const bool after = at + half < aScale.Length;
    grad::DrawDot(aCanvas, t, radius, clRed);
    grad::DrawDot(aCanvas, aScale.At(at - half, aDepth), radius, clRed);
    if (after)
        grad::DrawDot(aCanvas, aScale.At(at + half, aDepth), radius, clRed);
    if (!(2.0 * std::abs(aDepth) <= aHeight) || aDepth == 0.0)
        return;
    const TRealPoint d = aScale.At(at, 2.0 * aDepth);
    aTickPen();
    aCanvas.painter().drawLine(qpt(t), qpt(d));
    const double td = std::abs(aDepth);
    const TRealPoint deeper = unit(sub(d, t));
    const TRealPoint back = unit(sub(aScale.At(at - 1.0, aDepth), t));
    const int width = aCanvas.penWidth();
    aCanvas.setPen(clRed, width);
    aCanvas.clearBrush();
    for (const double r : {0.8 * td, 1.1 * td}) {
        aCanvas.painter().drawPolyline(quarter(t, deeper, back, r));
        if (after)
            aCanvas.painter().drawPolyline(quarter(t, deeper, mul(back, -1.0), r));
    }
    grad::DrawDot(aCanvas, d, radius, clRed);
}

} // namespace

// ---- maker ----

void TRulerMake::SetCenter()
{
    TMakeObj::SetCenter();
    if (auto *obj = dynamic_cast<TDrawObj *>(&Self()); obj && obj->Points().size() >= 4)
        StoreBalanceCentre(*obj, CentroidOfFirst(obj->Points(), 4));
}

// ---- the ruler ----

TRuler::TRuler(TMakeInfo2 &aInfo) : TToolObj(aInfo, rulerParam())
{
    FPolygon = DefaultPoints();
    SetOwnHandles();
}

TGrabRect TRuler::DefaultPoints()
{
    return QuadWithDerived(TQuadKind::Rectangle, {{0, 0}, {400, 0}, {400, 64}, {0, 64}});
}

const TObjInfo &TRuler::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1000, categories::Tools.toString(), QStringLiteral("定規"), setOf(otAtLine, otSurface),
                                 setOf(atShow, atDrag, atSize, atRotate, atAdsorb), &MakeAs<TRuler>);
        i.Caption = QStringLiteral("定規");
        i.Hint = QStringLiteral("定規を表示");
        i.FilePath = QStringLiteral("tool_ruler.bmp");
        return i;
    }();
    return info;
}

void TRuler::SetOwnHandles()
{
    EnsureHandleCount(*this, kGrabs);
    for (const int end : {kLeftEnd, kRightEnd})
        ShowHandle(end, gfOwn);
}

void TRuler::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TRulerMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

void TRuler::LoadData(TMetaStream &aStream)
{
    TToolObj::LoadData(aStream);
    // The points of a book are used as stored when they are whole; side
    // middles are made again for a short list, and an outline that is
    // unusable gives way to the default ruler.
    if (sane(FPolygon, kGrabs))
        FPolygon.resize(kGrabs);
    else if (sane(FPolygon, 4))
        FPolygon = QuadWithDerived(TQuadKind::Rectangle, FPolygon);
    else
        FPolygon = DefaultPoints();
    if (!GrabInfo() || GrabInfo()->Count() != kGrabs || Param.Grabs != kGrabs)
        SetOwnHandles();
}

void TRuler::LoadOption(TMetaStream &aStream)
{
    if (VersionBelow(FVersion, 2.0))
        LoadOption_Old(aStream);
    else
        TToolObj::LoadOption(aStream);
}

void TRuler::LoadOption_Old(TMetaStream &aStream)
{
    TToolObj::LoadOption(aStream);
    TTransform t = TTransform(Param.transform() | setOf(tfUpend));
    if (FPolygon.size() >= 3 && SignedDistance(line(FPolygon[1], FPolygon[0]), FPolygon[2]) > 0.0)
        t = TTransform(t | setOf(tfLineSym));
    Param.setTransform(t);
}

// ---- drawing ----

void TRuler::ScaleDrawObj(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom)
{
    if (!sane(aPoints, 4))
        return;
    const double zoom = usable(aZoom, 1.0);
    const TRealPoint &p0 = aPoints[0], &p1 = aPoints[1], &p2 = aPoints[2], &p3 = aPoints[3];
    const double height = Distance(p1, p2);
    grad::TTickDepths depths = tickDepths(zoom, height);
    // A ruler turned over hangs its ticks the other way, into its body.
    if (SignedDistance(line(p1, p0), p2) < 0.0)
        depths = depths.Negated();

    SetDrawStyle(aCanvas);
    aCanvas.painter().drawPolygon(polygonOf(aPoints, 4));

    const grad::TEdgeScale scale{p0, Bearing(p0, p1), zoom * PixelsPerMM(), Distance(p3, p2)};
    if (!(scale.Step >= kSmallestMM))
        return;
    const grad::TOpaqueMarks printed(aCanvas.painter(), IsTranslucent() ? kTransparentOpacity : 1.0);
    // The pen of the outline draws the ticks; SetDrawStyle gives it back
    // after the red marks.
    const auto tickPen = [this, &aCanvas] { SetDrawStyle(aCanvas); aCanvas.clearBrush(); };
    tickPen();
    // The line where the long ticks end, along the whole ruler.
    aCanvas.painter().drawLine(qpt(scale.At(0.0, depths.Long)), qpt(scale.At(Distance(p0, p1), depths.Long)));
    grad::DrawLines(aCanvas, grad::EdgeTicks(scale, depths));

    const int count = scale.Count();
    const double dot5cm = RoundReal(4.0 * zoom);
    for (int i = 50; i <= count; i += 50) {
        if (i % 100 == 0)
            decorate(aCanvas, scale, i, depths.Long, height, zoom, tickPen);
        else
            grad::DrawDot(aCanvas, scale.At(i * scale.Step, depths.Long), dot5cm, clRed);
    }
}

void TRuler::DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    if (!sane(aPoints, 4))
        return;
    QPainter &painter = aCanvas.painter();
    painter.save();
    painter.setOpacity(painter.opacity() * kTransparentOpacity);
    SetDrawStyle(aCanvas);
    painter.drawPolygon(polygonOf(aPoints, 4));
    painter.restore();
}

bool TRuler::PtInObj(const TRealPoint &pPoint) const
{
    return TToolObj::PtInObj(pPoint) && sane(FPolygon, 4)
        && HitClosedFigure(TGrabRect(FPolygon.begin(), FPolygon.begin() + 4), pPoint, Param.Coating);
}

// ---- handles ----

void TRuler::PolygonToGrab(TGrabRect &aGrab) const
{
    aGrab = FPolygon.size() >= 4 ? QuadWithDerived(TQuadKind::Rectangle, FPolygon) : FPolygon;
}

void TRuler::GrabToPolygon(const TGrabRect &aGrab)
{
    if (sane(aGrab, 4))
        FPolygon = QuadWithDerived(TQuadKind::Rectangle, aGrab);
}

bool TRuler::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    if (pNo < 0 || pNo >= kGrabs || !sane(pRect, 4) || !std::isfinite(pOffset.rx) || !std::isfinite(pOffset.ry))
        return false;
    if (pOffset.rx == 0.0 && pOffset.ry == 0.0)
        return true;
    const TGrabRect r = QuadWithDerived(TQuadKind::Rectangle, pRect);
    const TGrabRect n = QuadFormatGrab(TQuadKind::Rectangle, pNo, pOffset, r);
    if (!sane(n, 4))
        return false;
    // Measured in the ruler's frame before the drag, so that a side dragged
    // over the other one counts as negative.
    const TRealPoint along = unit(sub(r[1], r[0]));
    const TRealPoint across = unit(sub(r[3], r[0]));
    if (along == TRealPoint() || across == TRealPoint())
        return false;
    const double length = dot(sub(n[1], n[0]), along);
    const double height = dot(sub(n[3], n[0]), across);
    const bool sideways = pNo == 6 || pNo == 7;
    const double dragged = sideways ? height : length;
    const double other = sideways ? length : height;
    return dragged >= kDraggedMin && other >= kOtherMin;
}

TGrabRect TRuler::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    if (!sane(pDragRect, 4))
        return pDragRect;
    return QuadFormatGrab(TQuadKind::Rectangle, pNo, pOffset, QuadWithDerived(TQuadKind::Rectangle, pDragRect));
}

int TRuler::AnchorGrab(int pGrab) const
{
    static constexpr int kAnchor[kGrabs] = {1, 0, 3, 2, 5, 4, 7, 6};
    return pGrab >= 0 && pGrab < kGrabs ? kAnchor[pGrab] : -1;
}

int TRuler::AreaPoints(std::span<TRealPoint> aPoints) const
{
    const std::size_t n = std::min({aPoints.size(), FPolygon.size(), std::size_t(4)});
    std::copy_n(FPolygon.begin(), n, aPoints.begin());
    return int(n);
}

std::optional<TGrabRect> TRuler::OwnZone(int aGrab) const
{
    if ((aGrab != kLeftEnd && aGrab != kRightEnd) || !sane(FPolygon, kGrabs))
        return std::nullopt;
    const double half = RoundReal(kEndZone * Distance(FPolygon[0], FPolygon[3]));
    return squareZone(FPolygon[std::size_t(aGrab)], half);
}

TRealPoint TRuler::AdsorbPosition() const { return FPolygon.empty() ? BCenter() : FPolygon[0]; }

// ---- own value ----

int TRuler::LengthMM() const
{
    if (FPolygon.size() < 4)
        return 0;
    const double mm = PixelsPerMM() * SystemZoom();
    return RoundReal(Distance(FPolygon[2], FPolygon[3]) / mm);
}

bool TRuler::SetLengthMM(double aMM)
{
    if (!std::isfinite(aMM) || !sane(FPolygon, kGrabs))
        return false;
    const double n = std::trunc(aMM);
    const double zoom = SystemZoom();
    if (!(n * zoom >= 1.0))
        return false;
    const double target = RoundReal(PixelsPerMM() * n * zoom);
    TGrabRect grabs;
    PolygonToGrab(grabs);
    const TRealPoint along = unit(sub(grabs[kRightEnd], grabs[kLeftEnd]));
    if (along == TRealPoint())
        return false;
    TRealPoint offset = mul(along, target - Distance(grabs[kLeftEnd], grabs[kRightEnd]));
    if (!CheckForm(kRightEnd, grabs, offset))
        return false;
    const TGrabRect moved = FormatGrab(kRightEnd, offset, grabs, 0);
    if (!sane(moved, kGrabs))
        return false;
    GrabToPolygon(moved);
    if (Maker())
        Maker()->Refresh();
    return true;
}

bool TRuler::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand != OwnValueCommand())
        return TToolObj::Value(aCommand, aArg);
    aArg = LengthMM();
    return true;
}

bool TRuler::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand != OwnValueCommand())
        return TToolObj::Data(aCommand, aArg);
    double value = 0.0;
    return OwnValueArgument(aArg, value) && SetLengthMM(value);
}

} // namespace mirtas
