/*
 * Freehand paths: TMetaShape keeps a polyline in FPolygon in which kBreakPoint entries split
 * strokes, and Param's object value feeds the count of points in use. Points come in through
 * MoveTo or ThinTo and commands through Data. They are drawn as broken polylines, hit-tested by
 * bands around segments, and moved, scaled, turned and mirrored at drawn points only, so breaks
 * survive. After changes, TShapeMake recomputes the bounds and both centres from the drawn points,
 * and it keeps only an empty picture as a sign that there is something to paint. The registered
 * subclasses differ in their kinds and in how they take points and commands.
 */
#include "tracks/PathShapes.h"

#include "model/DrawExe.h"
#include "model/MakeInfo.h"
#include "model/PaletteCategories.h"
#include "model/SysInfo.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"
#include "stream/MetaStream.h"
#include "tracks/TraceCommands.h"
#include "tracks/TracePoints.h"

#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <cmath>
#include <complex>

namespace mirtas {

namespace {

// How far around a segment a click still hits the path.
constexpr double kHitBand = 5.0;
// A point this close to the band's edge still counts as inside.
constexpr double kHitSlack = 0.5;
// Search looks only this far beyond the bounds.
constexpr int kSearchMargin = 9;

// Every shape goes under the figures category with otNoThumb; only the index, name, kinds and
// factory differ.
TObjInfo shapeInfo(std::int32_t aIndexNo, const QString &aName, TActType aKinds, TObjFactory aClass)
{
    return ClassInfoOf(aIndexNo, categories::Figures.toString(), aName, setOf(otNoThumb), aKinds, aClass);
}

bool finite(const TRealPoint &p) { return std::isfinite(p.rx) && std::isfinite(p.ry); }

// Whether aPos lies in the band of half-width kHitBand around a segment.
bool inBand(const TRealPoint &a, const TRealPoint &b, const TRealPoint &aPos)
{
    const double dx = b.rx - a.rx, dy = b.ry - a.ry;
    const double length = std::hypot(dx, dy);
    // A segment of zero or not-a-number length is hit only within kHitSlack of its start.
    if (!(length > 0.0))
        return std::hypot(aPos.rx - a.rx, aPos.ry - a.ry) <= kHitSlack;
    // along is the projection onto the segment from a, and across is the distance from its line,
    // by the cross product. For a=(0,0), b=(10,0), pos=(5,3): along 5, across 3, inside the limit
    // of 5.5.
    const double along = ((aPos.rx - a.rx) * dx + (aPos.ry - a.ry) * dy) / length;
    const double across = std::abs((aPos.rx - a.rx) * dy - (aPos.ry - a.ry) * dx) / length;
    return along >= -kHitSlack && along <= length + kHitSlack && across <= kHitBand + kHitSlack;
}

// Whether a search of kind aKind may find aObj at all (the kind rules of
// every node, without its bounds).
bool searchable(const TCommonObj &aObj, TSearch aKind)
{
    // A k_Coat search never finds a path, and any kind not listed passes.
    switch (aKind) {
    case k_noRock:
        return !aObj.Param.Rocking;
    case k_DrawObj:
        return aObj.ICan(atShow) && !aObj.Param.Rocking;
    case k_Visible:
        return aObj.GetVisible();
    case k_Coat: // a path is no surface
        return false;
    default:
        return true;
    }
}

} // namespace

// ---- the common base ----

TMetaShape::TMetaShape(TMakeInfo2 &aInfo, TActType aKinds)
    : TDrawObj(aInfo, [aKinds] {
          // The pen width starts at 0 and the kinds come from the subclass.
          TObjParam p;
          p.Width = 0;
          p.ActType = aKinds;
          return p;
      }())
{
}

const TObjInfo &TMetaShape::ClassInfo()
{
    // The base is registered with a null factory.
    static const TObjInfo info =
        shapeInfo(5300, QStringLiteral("フリーハンド"), setOf(atShow, atSelectable), nullptr);
    return info;
}

void TMetaShape::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TShapeMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

double TMetaShape::PageZoom() const
{
    const TSysInfo *sys = Info().SysInfo();
    const double zoom = sys ? sys->Zoom() : 1.0;
    // Missing system info, or a zoom that is not finite and positive, gives 1.
    return std::isfinite(zoom) && zoom > 0.0 ? zoom : 1.0;
}

int TMetaShape::PointCount() const { return PointsInUse(FPolygon, Param.objValue()); }

void TMetaShape::GrowTo(std::size_t aCount)
{
    // Only grows; new slots are filled with breaks.
    if (FPolygon.size() < aCount)
        FPolygon.resize(aCount, kBreakPoint);
}

void TMetaShape::SetPointCount(int aCount)
{
    // A negative count becomes 0. The array keeps one slot past the count, so a count of 5 needs
    // at least 6 slots.
    aCount = std::max(aCount, 0);
    GrowTo(std::size_t(aCount) + 1);
    Param.setObjValue(aCount);
}

void TMetaShape::AddPolygon(const TRealPoint &aPoint)
{
    const int n = PointCount();
    // When the slot after the count would be the last one, 16 spare slots are added: with n=10 and
    // a size of 11, the array grows to 27.
    if (std::size_t(n) + 1 >= FPolygon.size())
        GrowTo(std::size_t(n) + 17);
    // The point goes into slot n-1 and a break into slot n; with no points in use, only the break
    // is written.
    if (n >= 1)
        FPolygon[std::size_t(n - 1)] = aPoint;
    FPolygon[std::size_t(n)] = kBreakPoint;
}

void TMetaShape::MoveTo(const TRealPoint &aLocate, TShiftState)
{
    // Every point is taken unthinned.
    AddPolygon(aLocate);
    if (Maker())
        Maker()->Update();
}

void TMetaShape::ThinTo(const TRealPoint &aLocate, TShiftState aShift)
{
    int n = PointCount();
    // Room for the placed point and its closing break: 50 slots past the count once fewer than two
    // remain spare.
    if (std::size_t(n) + 2 >= FPolygon.size())
        GrowTo(std::size_t(n) + 50);
    // The last argument is true only when at least two points exist and the middle button is not
    // held.
    n = PlaceByThinning(FPolygon, n, aLocate, PageZoom(), n > 1 && !held(aShift, ssMiddle));
    FPolygon[std::size_t(n)] = kBreakPoint;
    // The count stored is what KeepWithinBound returns for the placed points.
    Param.setObjValue(KeepWithinBound(FPolygon, n));
    if (Maker())
        Maker()->Update();
}

bool TMetaShape::Data(const QString &aCommand, const QVariant &)
{
    // ShapeAdd starts a new stroke: the count grows by one and a break follows.
    if (aCommand == tracecmd::ShapeAdd) {
        SetPointCount(PointCount() + 1);
        AddPolygon(kBreakPoint);
    } else if (aCommand != tracecmd::ShapeUpdate && aCommand != tracecmd::ShapeUndo) {
        // Commands other than ShapeAdd, ShapeUpdate and ShapeUndo are not handled and give false.
        return false;
    }
    // The maker's update recomputes the bounds from the points.
    if (Maker())
        Maker()->Update();
    return true;
}

// ---- drawing and hit test ----

void TMetaShape::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    // The count is cut to aPoints' size, and fewer than three points draws nothing.
    const int n = std::min(PointCount(), int(aPoints.size()));
    if (n < 3)
        return;
    const int width = RoundEven(Param.Width * PageZoom());
    // Only the shape's own list, compared by address, goes through FStroke; any other list is
    // drawn directly.
    if (&aPoints == &FPolygon)
        FStroke.Draw(aCanvas, aPoints, n, Param.LineColor, width);
    else
        DrawBrokenPolyline(aCanvas, aPoints, n, Param.LineColor, width);
}

void TMetaShape::ZoomDraw(TCanvas &aCanvas, double aZoom, double px, double py)
{
    const int n = PointCount();
    if (!ZoomDrawable(aZoom, px, py) || n < 3)
        return;
    QPainter &painter = aCanvas.painter();
    painter.save();
    if (IsTranslucent())
        painter.setOpacity(painter.opacity() * kTransparentOpacity);
    // The pen width is scaled by aZoom rather than by the page's zoom.
    DrawBrokenPolyline(aCanvas, FPolygon, n, Param.LineColor, RoundEven(Param.Width * aZoom), aZoom, {px, py});
    painter.restore();
}

TCommonObj *TMetaShape::Search(const TRealPoint &aPos, TSearch aKind)
{
    // Cheapest test first: kind rules, then bounds padded by kSearchMargin at the rounded
    // position, then the precise test.
    if (!searchable(*this, aKind) || !finite(aPos))
        return nullptr;
    const QRect area = BoundsRect().adjusted(-kSearchMargin, -kSearchMargin, kSearchMargin, kSearchMargin);
    if (!area.contains(QPoint(RoundEven(aPos.rx), RoundEven(aPos.ry))))
        return nullptr;
    return PtInObj(aPos) ? this : nullptr;
}

bool TMetaShape::PtInObj(const TRealPoint &pPoint) const
{
    // Breaks are dropped and the points before the last counted one are tested as a single chain.
    const int n = PointCount() - 1;
    TGrabRect joined;
    for (int i = 0; i < n; ++i)
        if (!IsBreak(FPolygon[std::size_t(i)]))
            joined.push_back(FPolygon[std::size_t(i)]);
    if (joined.size() < 2 || !finite(pPoint))
        return false;
    const int w = Param.Width;
    // The quick box is grown by the pen width. Its right and bottom are taken as left+width and
    // top+height, one pixel beyond QRect's right() and bottom().
    const QRect box = DrawnPointsBox(joined, int(joined.size())).adjusted(-w, -w, w, w);
    const QPoint at(RoundEven(pPoint.rx), RoundEven(pPoint.ry));
    if (at.x() < box.left() || at.x() > box.left() + box.width() || at.y() < box.top()
        || at.y() > box.top() + box.height())
        return false;
    for (std::size_t i = 1; i < joined.size(); ++i)
        if (inBand(joined[i - 1], joined[i], pPoint))
            return true;
    return false;
}

void TMetaShape::ReMake()
{
    // Without points there is nothing to rebuild.
    if (!FPolygon.empty() && Maker())
        Maker()->Update();
}

// ---- handles and transforms ----

void TMetaShape::PolygonToGrab(TGrabRect &aGrab) const
{
    TRealPoint first, last;
    const int n = PointCount();
    // The handles are the first and last drawn points; with none, aGrab is left as it was.
    if (FindDrawnPoint(FPolygon, n, false, &first) && FindDrawnPoint(FPolygon, n, true, &last))
        aGrab = {first, last};
}

void TMetaShape::GrabToPolygon(const TGrabRect &aGrab)
{
    // A whole list of the same size, other than a pair, replaces the points as given; a pair of
    // handles moves every drawn point instead.
    if (aGrab.size() == FPolygon.size() && aGrab.size() != 2) {
        FPolygon = aGrab;
        return;
    }
    TGrabRect before;
    PolygonToGrab(before);
    if (aGrab.size() != 2 || before.size() != 2 || !finite(aGrab[0]) || !finite(aGrab[1]))
        return;
    // The similarity that takes the old end points to the new ones.
    using C = std::complex<double>;
    const C a(before[0].rx, before[0].ry), b(before[1].rx, before[1].ry);
    const C a2(aGrab[0].rx, aGrab[0].ry), b2(aGrab[1].rx, aGrab[1].ry);
    // The map is z' = a2 + (z-a)·factor. For a=0, b=1 and a2=0, b2=i the factor is i, a quarter
    // turn, so 1+i goes to -1+i. Ends closer than 1e-9 give factor 1, a plain shift.
    const C factor = std::abs(b - a) > 1e-9 ? (b2 - a2) / (b - a) : C(1.0, 0.0);
    if (!std::isfinite(factor.real()) || !std::isfinite(factor.imag()))
        return;
    ForDrawnPoints(FPolygon, [&](TRealPoint &p) {
        const C z = a2 + (C(p.rx, p.ry) - a) * factor;
        p = {z.real(), z.imag()};
    });
}

void TMetaShape::Move(const TRealPoint &aOffset, TObjList *aVList, bool)
{
    // Nothing is collected: the list is only emptied.
    if (aVList)
        aVList->clear();
    if (!finite(aOffset))
        return;
    ForDrawnPoints(FPolygon, [&](TRealPoint &p) {
        p.rx += aOffset.rx;
        p.ry += aOffset.ry;
    });
    // The centres follow the moved points.
    if (Maker())
        Maker()->SetCenter();
}

void TMetaShape::Scaling(double aRate, const TRealPoint &aOrg)
{
    if (!(std::isfinite(aRate) && aRate > 0.0) || !finite(aOrg))
        return;
    // For example, a rate of 2 about (10,10) takes (15,10) to (20,10).
    ForDrawnPoints(FPolygon, [&](TRealPoint &p) {
        p.rx = aOrg.rx + (p.rx - aOrg.rx) * aRate;
        p.ry = aOrg.ry + (p.ry - aOrg.ry) * aRate;
    });
    if (Maker())
        Maker()->SetCenter();
}

void TMetaShape::Rotate(double aAngle, TGrabRect *aPoints)
{
    if (!std::isfinite(aAngle))
        return;
    TGrabRect &points = aPoints ? *aPoints : FPolygon;
    // All points are turned about FRCenter, but only non-break entries are copied back, so the
    // breaks keep their marker value.
    TGrabRect turned = RotateAbout(points, FRCenter, aAngle);
    for (std::size_t i = 0; i < points.size() && i < turned.size(); ++i)
        if (!IsBreak(points[i]))
            points[i] = turned[i];
}

void TMetaShape::ZoomPolygon(double aRate)
{
    if (!(std::isfinite(aRate) && aRate > 0.0))
        return;
    ForDrawnPoints(FPolygon, [&](TRealPoint &p) {
        // The scale is about the origin, not about a centre.
        p.rx *= aRate;
        p.ry *= aRate;
    });
}

void TMetaShape::ReverseObj()
{
    const QRect box = DrawnPointsBox(FPolygon, PointCount());
    if (!box.isNull()) {
        // The mirror line is the box's middle: for left 10 and width 20, c is 20 and x 12 goes to
        // 28. The flag toggles even with no points.
        const double c = box.left() + box.width() / 2.0;
        ForDrawnPoints(FPolygon, [&](TRealPoint &p) { p.rx = c - (p.rx - c); });
    }
    Param.setTransform(TTransform(Param.transform() ^ setOf(tfLineSym)));
}

void TMetaShape::TurnUpside()
{
    const QRect box = DrawnPointsBox(FPolygon, PointCount());
    if (!box.isNull()) {
        const double c = box.top() + box.height() / 2.0;
        ForDrawnPoints(FPolygon, [&](TRealPoint &p) { p.ry = c - (p.ry - c); });
    }
    // Toggling means that turning twice gives back the flag it started with.
    Param.setTransform(TTransform(Param.transform() ^ setOf(tfUpend)));
}

bool TMetaShape::LoadFromStream(TMetaStream &aStream)
{
    const qint64 start = aStream.position();
    // Cleared before reading, so the counts of an earlier load are never reported again.
    FReadThinning = {};
    const bool ok = TDrawObj::LoadFromStream(aStream);
    // A path thinned while it was read is reported at the object's start position.
    if (FReadThinning.Before > 0)
        Info().ReportDamage(start, ThinnedPathText(Param.ObjName, FReadThinning));
    return ok;
}

void TMetaShape::LoadData(TMetaStream &aStream)
{
    TDrawObj::LoadData(aStream);
    FReadThinning = BoundReadPath(FPolygon, PointCount());
    // After thinning the stored count is the thinned count; otherwise the count read stands.
    Param.setObjValue(FReadThinning.Before > 0 ? FReadThinning.After : PointCount());
}

// ---- the maker ----

void TShapeMake::SetBounds()
{
    auto &shape = static_cast<TMetaShape &>(Self());
    QRect box = DrawnPointsBox(shape.Points(), shape.PointCount());
    // With no drawn points the bounds become empty and the centres are left as they were.
    if (box.isNull()) {
        shape.SetBoundsRect(QRect());
        return;
    }
    const TSysInfo *sys = Info().SysInfo();
    const double zoom = sys && std::isfinite(sys->Zoom()) && sys->Zoom() > 0.0 ? sys->Zoom() : 1.0;
    // The box grows by half the pen width at the zoom: width 4 at zoom 1.5 adds 3 on each side.
    const int grow = RoundEven(shape.Param.Width * zoom / 2.0);
    box.adjust(-grow, -grow, grow, grow);
    shape.SetBoundsRect(box);
    const TRealPoint middle{box.left() + box.width() / 2.0, box.top() + box.height() / 2.0};
    // The balance and turning centres are both the padded box's middle.
    shape.SetBCenter(middle);
    shape.SetRCenter(middle);
}

void TShapeMake::Update()
{
    SetBounds();
    // What TMakeObj::Update would record is the shape's DrawObj; an empty
    // picture only marks that there is a drawing to paint.
    FGraphic.reset();
    // No picture at all is kept when ClearsPicture is true, so Paint draws nothing.
    if (!ClearsPicture())
        FGraphic = std::make_unique<QPicture>();
}

void TShapeMake::Paint(TCanvas &aCanvas)
{
    if (HasPicture())
        Draw(aCanvas);
}

// ---- the registered shapes ----

const TObjInfo &TAnimShape::ClassInfo()
{
    // Unlike the base, this shape has no atSelectable.
    static const TObjInfo info = shapeInfo(5301, QStringLiteral("アニメ軌跡"), setOf(atShow), &MakeAs<TAnimShape>);
    return info;
}

const TObjInfo &TFreeShape::ClassInfo()
{
    // Shares index 5302 with the pen and tray shapes.
    static const TObjInfo info =
        shapeInfo(5302, QStringLiteral("フリー軌跡"), setOf(atShow, atSelectable), &MakeAs<TFreeShape>);
    return info;
}

void TFreeShape::MoveTo(const TRealPoint &aLocate, TShiftState aShift) { ThinTo(aLocate, aShift); }

bool TFreeShape::Data(const QString &aCommand, const QVariant &aArg)
{
    // ShapeAdd is accepted but starts no stroke here.
    if (aCommand == tracecmd::ShapeAdd)
        return true;
    if (aCommand == tracecmd::Start && PointCount() > 1)
        SetPointCount(PointCount() + 1);
    return TMetaShape::Data(aCommand, aArg);
}

const TObjInfo &TPenShape::ClassInfo()
{
    // Not selectable, but drawn with thinning like the free shape.
    static const TObjInfo info = shapeInfo(5302, QStringLiteral("ペン軌跡"), setOf(atShow), &MakeAs<TPenShape>);
    return info;
}

void TPenShape::MoveTo(const TRealPoint &aLocate, TShiftState aShift) { ThinTo(aLocate, aShift); }

const TObjInfo &TTRayShape::ClassInfo()
{
    static const TObjInfo info =
        shapeInfo(5302, QStringLiteral("トレー軌跡"), setOf(atShow, atSelectable), &MakeAs<TTRayShape>);
    return info;
}

} // namespace mirtas
