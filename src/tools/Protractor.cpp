#include "tools/Protractor.h"

#include "figures/FigureMath.h"
#include "figures/FigureSurface.h"
#include "model/DisplayNames.h"
#include "model/DrawExe.h"
#include "model/PaletteCategories.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"
#include "tools/Graduation.h"

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace mirtas {

using namespace fig;

namespace {

constexpr int kGrabs = 4;
constexpr int kPoints = 7;
enum : int { gTop = 0, gRight = 1, gLeft = 2, gCentre = 3 };
// The strip under the base is this part of the radius deep.
constexpr double kStripPart = 1.0 / 15.0;
// The zones of the top and the base ends: a square of this part of the
// width each way.
constexpr double kEndZone = 0.09;
// The hit test samples each quarter of the arc in at least this many and at
// most kMostSteps steps.
constexpr int kFewestSteps = 5;
constexpr int kMostSteps = 1000;
// Without a face, the arc is hit within this x-plus-y distance.
constexpr double kArcReach = 9.0;
constexpr double kBandHalf = 5.0;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double degrees(double aRadians) { return aRadians * 180.0 / std::numbers::pi; }
QPointF qpt(const TRealPoint &p) { return {p.rx, p.ry}; }

TObjParam protractorParam()
{
    TObjParam p;
    p.Layer = 10;
    p.Priority = 50;
    p.ActType = setOf(atShow, atDrag, atSize, atRotate, atAdsorbPos);
    p.Width = 1;
    p.Grabs = kGrabs;
    p.LineColor = clBlack;
    p.FaceColor = clWhite;
    p.Transparency = 32;
    p.Coating = true;
    return p;
}

// The half disc of the seven points: its centre p4, its radius (half the
// base) and its scale, whose 0 is at the base end from which the scale
// runs over the side of p0.
struct THalfDisc {
    TRealPoint Centre;
    double Radius = 0.0;
    grad::TDial Scale;
};

std::optional<THalfDisc> halfDiscOf(const TGrabRect &aPoints)
{
    if (!sane(aPoints, kPoints))
        return std::nullopt;
    const TRealPoint &p0 = aPoints[0], &p2 = aPoints[2], &p3 = aPoints[3], &c = aPoints[4];
    const double radius = Distance(p2, p3) / 2.0;
    if (!(radius > 0.0))
        return std::nullopt;
    const TRealLine base = line(p3, p2);
    double zero = degrees(Bearing(p3, p2));
    // The middle of the scale must lie on the side of the box's top.
    const double topSide = SignedDistance(base, p0);
    if (!(SignedDistance(base, PolarPoint(c, zero + 90.0, radius)) * topSide > 0.0))
        zero = degrees(Bearing(p2, p3));
    return THalfDisc{c, radius, grad::TDial{c, zero}};
}

// The arc over the scale from 0 to 180 degrees, sampled.
TGrabRect arcSamples(const THalfDisc &aDisc)
{
    const int steps = std::clamp(RoundReal(2.0 * aDisc.Radius) / 9, kFewestSteps, kMostSteps);
    TGrabRect arc;
    arc.reserve(std::size_t(2 * steps + 1));
    for (int k = 0; k <= 2 * steps; ++k)
        arc.push_back(aDisc.Scale.At(180.0 * k / (2 * steps), aDisc.Radius));
    return arc;
}

// The half circle of radius aRadius over the scale, in Qt's angles
// (anticlockwise from three o'clock): the scale's 0 lies at -90 - Zero.
QPainterPath arcPath(const THalfDisc &aDisc, double aRadius)
{
    const QRectF box(aDisc.Centre.rx - aRadius, aDisc.Centre.ry - aRadius, 2.0 * aRadius, 2.0 * aRadius);
    QPainterPath path;
    path.arcMoveTo(box, -90.0 - aDisc.Scale.Zero);
    path.arcTo(box, -90.0 - aDisc.Scale.Zero, -180.0);
    return path;
}

QPainterPath facePath(const THalfDisc &aDisc)
{
    const double r = aDisc.Radius;
    QPainterPath path(qpt(aDisc.Centre));
    path.arcTo(QRectF(aDisc.Centre.rx - r, aDisc.Centre.ry - r, 2.0 * r, 2.0 * r), -90.0 - aDisc.Scale.Zero, -180.0);
    path.closeSubpath();
    return path;
}

// The protractor's own frame from its handles: along the base from the left
// end to the right one, and from the centre towards the top, both of length
// 1 and at right angles. A base within a pixel of an axis lies on it.
struct TFrame {
    TRealPoint Top, Centre, Along, Up;
};

std::optional<TFrame> frameOf(const TGrabRect &aGrabs)
{
    if (!sane(aGrabs, kGrabs))
        return std::nullopt;
    const TRealPoint &right = aGrabs[gRight], &left = aGrabs[gLeft];
    TRealPoint along;
    if (std::abs(right.ry - left.ry) < 1.0)
        along = {right.rx >= left.rx ? 1.0 : -1.0, 0.0};
    else if (std::abs(right.rx - left.rx) < 1.0)
        along = {0.0, right.ry >= left.ry ? 1.0 : -1.0};
    else
        along = unit(sub(right, left));
    // A quarter turn anticlockwise on the screen, then to the top's side.
    TRealPoint up{along.ry, -along.rx};
    if (dot(sub(aGrabs[gTop], aGrabs[gCentre]), up) < 0.0)
        up = mul(up, -1.0);
    return TFrame{aGrabs[gTop], aGrabs[gCentre], along, up};
}

// The four handles of a protractor of radius aRadius: about the centre, or,
// when the centre is dragged, below the top that stays.
TGrabRect rebuilt(const TFrame &aFrame, int aNo, double aRadius)
{
    const TRealPoint c = aNo == gCentre ? sub(aFrame.Top, mul(aFrame.Up, aRadius)) : aFrame.Centre;
    return {add(c, mul(aFrame.Up, aRadius)), add(c, mul(aFrame.Along, aRadius)), sub(c, mul(aFrame.Along, aRadius)), c};
}

} // namespace

// ---- maker ----

void TProtractorMake::SetCenter()
{
    TMakeObj::SetCenter();
    if (auto *obj = dynamic_cast<TDrawObj *>(&Self()); obj && obj->Points().size() >= kPoints)
        StoreBalanceCentre(*obj, obj->Points()[4]);
}

// ---- the protractor ----

TProtractor::TProtractor(TMakeInfo2 &aInfo) : TToolObj(aInfo, protractorParam())
{
    FPolygon = DefaultPoints();
    SetOwnHandles();
    FCaption.SetFontName(TMetaFont::kDefaultFace);
    FCaption.SetFontStyle(1); // bold
    FCaption.SetFontColor(clBlue);
    FCaption.AutoTurn = false;
}

TGrabRect TProtractor::DefaultPoints()
{
    return {{-175, -175}, {175, -175}, {175, 0}, {-175, 0}, {0, 0}, {175, 12}, {-175, 12}};
}

const TObjInfo &TProtractor::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1010, categories::Tools.toString(), QStringLiteral("分度器"),
                                 setOf(otAtLine, otSurface), setOf(atShow, atDrag, atSize, atRotate, atAdsorb),
                                 &MakeAs<TProtractor>);
        i.Caption = QStringLiteral("分度器");
        i.Hint = QStringLiteral("分度器を表示");
        i.FilePath = QStringLiteral("tool_graduat.jpg");
        return i;
    }();
    return info;
}

void TProtractor::SetOwnHandles()
{
    EnsureHandleCount(*this, kGrabs);
    // The top and the base ends are zones of their own; the centre is a
    // plain round handle.
    for (int i = 0; i < kGrabs; ++i)
        ShowHandle(i, i == gCentre ? gfCircle : gfOwn);
}

void TProtractor::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TProtractorMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

void TProtractor::LoadData(TMetaStream &aStream)
{
    TToolObj::LoadData(aStream);
    // Stored points are drawn as they are (also the strip's depth); an
    // outline that is short or unusable gives way to the default.
    if (sane(FPolygon, kPoints) && halfDiscOf(FPolygon))
        FPolygon.resize(kPoints);
    else
        FPolygon = DefaultPoints();
    if (!GrabInfo() || GrabInfo()->Count() != kGrabs || Param.Grabs != kGrabs)
        SetOwnHandles();
}

// ---- drawing ----

void TProtractor::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) { ScaleDrawObj(aCanvas, aPoints, 1.0); }

bool TProtractor::NumbersClockwise() const { return !inSet(Param.transform(), tfLineSym); }

void TProtractor::ScaleDrawObj(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom)
{
    const std::optional<THalfDisc> disc = halfDiscOf(aPoints);
    if (!disc)
        return;
    const double zoom = usable(aZoom, 1.0);
    const double r = disc->Radius;
    const int tickWidth = zoom > 1.0 ? RoundReal(zoom) : 1;
    QPainter &painter = aCanvas.painter();

    // The face without an outline, then the arc.
    SetDrawStyle(aCanvas);
    {
        const QPen pen = painter.pen();
        painter.setPen(Qt::NoPen);
        painter.drawPath(facePath(*disc));
        painter.setPen(pen);
    }
    aCanvas.clearBrush();
    painter.drawPath(arcPath(*disc, r));

    // What is printed on the face stays opaque.
    const grad::TOpaqueMarks printed(painter, IsTranslucent() ? kTransparentOpacity : 1.0);
    aCanvas.setPen(clRed, Param.Width);
    painter.drawPath(arcPath(*disc, r * 13.0 / 25.0));
    painter.drawPath(arcPath(*disc, r * 13.0 / 25.0 * 30.0 / 52.0));

    // The base strip, and the axis up to the top of the arc.
    aCanvas.setPen(clBlack, 1);
    if (Param.Coating)
        aCanvas.setBrush(clBlack);
    painter.drawPolygon(QPolygonF{qpt(aPoints[2]), qpt(aPoints[3]), qpt(aPoints[6]), qpt(aPoints[5])});
    aCanvas.clearBrush();
    aCanvas.setPen(clBlack, 2 * tickWidth);
    painter.drawLine(qpt(disc->Centre), qpt(MidPoint(aPoints[0], aPoints[1])));

    // The marks start from the centre half a pixel left and down.
    const grad::TDial marks{{disc->Centre.rx - 0.5, disc->Centre.ry + 0.5}, disc->Scale.Zero};
    std::vector<QLineF> lines;
    if (r > kDetailRadius) {
        lines.reserve(144);
        for (int d = 1; d < 180; ++d)
            if (d % 5 != 0)
                lines.push_back(marks.Tick(d, r, 0.95 * r));
        aCanvas.setPen(clBlack, tickWidth);
        grad::DrawLines(aCanvas, lines);
        DrawNumbers(aCanvas, aPoints);
    }
    lines.clear();
    for (int i = 0; i < 18; ++i) {
        const double five = 10.0 * i + 5.0;
        lines.push_back(marks.Tick(five, r, 0.93 * r));
        lines.push_back(marks.Tick(five, i == 4 || i == 13 ? 0.0 : 0.3 * r, 0.38 * r));
        if (i >= 1) {
            lines.push_back(marks.Tick(10.0 * i, r, 0.9 * r));
            lines.push_back(marks.Tick(10.0 * i, 0.3 * r, 0.52 * r));
        }
    }
    aCanvas.setPen(clRed, tickWidth);
    grad::DrawLines(aCanvas, lines);
}

std::vector<TProtractor::TScaleNumber> TProtractor::ScaleNumbers(const TGrabRect &aPoints) const
{
    std::vector<TScaleNumber> numbers;
    const std::optional<THalfDisc> disc = halfDiscOf(aPoints);
    if (!disc || !(disc->Radius > kDetailRadius))
        return numbers;
    // 0, 10, ..., 180 at 0.87 of the radius, the middle one larger.
    const int from = NumbersClockwise() ? 180 : 0;
    for (int i = 0; i <= 18; ++i) {
        TScaleNumber n;
        n.Text = QString::number(std::abs(from - 10 * i));
        n.Height = std::max(1, RoundReal(disc->Radius / (i == 9 ? 11.0 : 14.0)));
        const double halfWidth = n.Text.size() * n.Height / 4.0 + 0.5;
        const double halfHeight = n.Height / 2.0 + 0.5;
        n.Box = disc->Scale.LabelBox(10.0 * i, 0.87 * disc->Radius, halfWidth, halfHeight);
        numbers.push_back(std::move(n));
    }
    return numbers;
}

const QPainterPath &TProtractor::NumberOutline(const QString &aText, int aHeight)
{
    for (const TOutline &o : FOutlines)
        if (o.Height == aHeight && o.Text == aText)
            return o.Path;
    // Two heights of nineteen numbers at a time; a new size starts afresh.
    constexpr std::size_t kKept = 64;
    if (FOutlines.size() >= kKept)
        FOutlines.clear();
    FCaption.SetFontHeight(aHeight);
    QPainterPath glyphs;
    glyphs.addText(0.0, 0.0, FCaption.Font().QtFont(), aText);
    // Kept as straight pieces (it is drawn at the size it was made for), so
    // that its curves are not cut up again on every drawing.
    QPainterPath path;
    path.setFillRule(glyphs.fillRule());
    for (const QPolygonF &piece : glyphs.toSubpathPolygons())
        path.addPolygon(piece);
    FOutlines.push_back({aText, aHeight, std::move(path)});
    return FOutlines.back().Path;
}

void TProtractor::DrawNumbers(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    QPainter &painter = aCanvas.painter();
    const QBrush ink(toQColor(FCaption.Font().TxtColor));
    for (const TScaleNumber &n : ScaleNumbers(aPoints)) {
        FCaption.SetFontHeight(n.Height);
        FCaption.SetText(n.Text);
        const std::vector<TLmSimpleText::TPlacedLine> lines = FCaption.Place(n.Box);
        if (lines.empty())
            continue;
        const QPainterPath &outline = NumberOutline(n.Text, n.Height);
        painter.save();
        painter.translate(lines.front().Origin);
        painter.rotate(degrees(lines.front().Angle));
        painter.fillPath(outline, ink);
        painter.restore();
    }
}

void TProtractor::DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    if (!sane(aPoints, kGrabs))
        return;
    const TRealPoint &top = aPoints[gTop], &right = aPoints[gRight], &left = aPoints[gLeft];
    const double depth = Distance(left, right) / 2.0 * kStripPart;
    TRealLine strip = line(left, right);
    strip = ParallelLine(strip, SignedDistance(strip, top) > 0.0 ? -depth : depth);
    QPainter &painter = aCanvas.painter();
    painter.save();
    painter.setOpacity(painter.opacity() * kTransparentOpacity);
    SetDrawStyle(aCanvas);
    aCanvas.clearBrush();
    painter.drawPolygon(QPolygonF{qpt(top), qpt(right), qpt(left)});
    painter.drawLine(qpt(top), qpt(aPoints[gCentre]));
    painter.drawLine(qpt(strip.rPointA()), qpt(strip.rPointB()));
    painter.restore();
}

bool TProtractor::PtInObj(const TRealPoint &pPoint) const
{
    if (!TToolObj::PtInObj(pPoint))
        return false;
    const std::optional<THalfDisc> disc = halfDiscOf(FPolygon);
    if (!disc)
        return false;
    const TGrabRect &p = FPolygon;
    if (!RealBoundingRect({p[0], p[1], p[2], p[3], p[5], p[6]}).contains(pPoint))
        return false;
    const TGrabRect arc = arcSamples(*disc);
    if (Param.Coating) {
        // The face, and the black strip under the base.
        if (PointInPolygon(arc, pPoint) || PointInPolygon({p[2], p[3], p[6], p[5]}, pPoint))
            return true;
    } else if (std::any_of(arc.begin(), arc.end(), [&](const TRealPoint &s) {
                   return std::abs(s.rx - pPoint.rx) + std::abs(s.ry - pPoint.ry) <= kArcReach;
               })) {
        return true;
    }
    return NearPolyline({p[6], p[5]}, pPoint, kBandHalf);
}

// ---- handles ----

void TProtractor::PolygonToGrab(TGrabRect &aGrab) const
{
    if (FPolygon.size() < kPoints) {
        aGrab = FPolygon;
        return;
    }
    aGrab = {MidPoint(FPolygon[0], FPolygon[1]), FPolygon[2], FPolygon[3], FPolygon[4]};
}

void TProtractor::GrabToPolygon(const TGrabRect &aGrab)
{
    if (!sane(aGrab, kGrabs))
        return;
    const TRealPoint &top = aGrab[gTop], &p2 = aGrab[gRight], &p3 = aGrab[gLeft];
    const double radius = Distance(p2, p3) / 2.0;
    const TRealPoint along = unit(sub(p2, p3));
    if (!(radius > 0.0) || along == TRealPoint())
        return;
    const TRealPoint p4 = MidPoint(p2, p3);
    // Across the base towards the top, and as high as the top stands.
    TRealPoint up{along.ry, -along.rx};
    if (dot(sub(top, p4), up) < 0.0)
        up = mul(up, -1.0);
    const TRealPoint rise = mul(up, dot(sub(top, p4), up));
    const TRealPoint strip = mul(up, -radius * kStripPart);
    FPolygon = {add(p3, rise), add(p2, rise), p2, p3, p4, add(p2, strip), add(p3, strip)};
}

void TProtractor::SetPolygon(const TGrabRect &aObjRect)
{
    if (sane(aObjRect, kPoints))
        FPolygon.assign(aObjRect.begin(), aObjRect.begin() + kPoints);
    else
        GrabToPolygon(aObjRect);
}

double TProtractor::ReshapedRadius(int aNo, const TRealPoint &aOffset, const TGrabRect &aGrabs)
{
    const std::optional<TFrame> f = frameOf(aGrabs);
    if (!f || aNo < 0 || aNo >= kGrabs || !std::isfinite(aOffset.rx) || !std::isfinite(aOffset.ry))
        return kNaN;
    // The dragged handle slides on its own line: the top and the centre on
    // the axis, the base ends on the base.
    const TRealPoint at = add(aGrabs[std::size_t(aNo)], aOffset);
    switch (aNo) {
    case gTop: return dot(sub(at, f->Centre), f->Up);
    case gRight: return dot(sub(at, f->Centre), f->Along);
    case gLeft: return dot(sub(f->Centre, at), f->Along);
    default: return dot(sub(f->Top, at), f->Up);
    }
}

bool TProtractor::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    const double radius = ReshapedRadius(pNo, pOffset, pRect);
    return std::isfinite(radius) && radius >= kMinRadius && sane(rebuilt(*frameOf(pRect), pNo, radius), kGrabs);
}

TGrabRect TProtractor::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    const double radius = ReshapedRadius(pNo, pOffset, pDragRect);
    if (!std::isfinite(radius))
        return pDragRect;
    return rebuilt(*frameOf(pDragRect), pNo, radius);
}

int TProtractor::AnchorGrab(int pGrab) const
{
    if (pGrab >= gTop && pGrab < gCentre)
        return gCentre;
    return pGrab == gCentre ? gTop : -1;
}

std::optional<TGrabRect> TProtractor::OwnZone(int aGrab) const
{
    if (aGrab < gTop || aGrab >= gCentre || !sane(FPolygon, kPoints))
        return std::nullopt;
    const double half = RoundReal(kEndZone * Distance(FPolygon[0], FPolygon[1]));
    const TRealPoint at = aGrab == gTop ? MidPoint(FPolygon[0], FPolygon[1]) : FPolygon[aGrab == gRight ? 2 : 3];
    return squareZone(at, half);
}

TRealPoint TProtractor::AdsorbPosition() const { return FPolygon.size() >= kPoints ? FPolygon[4] : BCenter(); }

bool TProtractor::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand == valuenames::OwnValue || aCommand == valuenames::OwnValueUnit)
        return false;
    return TToolObj::Value(aCommand, aArg);
}

bool TProtractor::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand == valuenames::OwnValue)
        return false;
    return TToolObj::Data(aCommand, aArg);
}

} // namespace mirtas
