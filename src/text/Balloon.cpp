/*
 * Builds, edits, draws and loads a speech balloon whose six points are four body corners, a tail
 * root and a tail tip. balloonShape takes the body's size from its corner distances, picks a
 * corner radius and an arc density, and lays out a rounded outline with corner 0 at the origin.
 * withTail then cuts two side lines, one on either side of the root, against that outline and
 * replaces the shorter stretch between the cuts with the tip. TBalloonMemo keeps the six points in
 * FPolygon: FormatGrab and CheckForm reshape them during a drag, DrawAt and DrawDragImage move the
 * shape back to corner 0 on a whole pixel, and LoadData rebuilds an unusable stored frame before
 * KeepSixHandles and SyncBox run.
 */
#include "text/Balloon.h"

#include "model/MakeInfo.h"
#include "model/ObjInfo.h"
#include "model/PaletteCategories.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"
#include "stream/MetaStream.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <optional>

namespace mirtas {

namespace {

const QString kBalloonName = QStringLiteral("吹き出し");

// Coordinates beyond this are not a place a page can hold.
constexpr double kMaxCoord = 1e6;
// Lengths and cross products below this count as none.
constexpr double kTiny = 1e-9;

bool finite(const TRealPoint &p) { return std::isfinite(p.rx) && std::isfinite(p.ry); }
// False for NaN, for infinities and for any coordinate beyond kMaxCoord in either axis; used to
// refuse a moved root or tip and a stored frame.
bool withinReach(const TRealPoint &p)
{
    return finite(p) && std::abs(p.rx) <= kMaxCoord && std::abs(p.ry) <= kMaxCoord;
}

TRealPoint plus(const TRealPoint &a, const TRealPoint &b) { return {a.rx + b.rx, a.ry + b.ry}; }
TRealPoint minus(const TRealPoint &a, const TRealPoint &b) { return {a.rx - b.rx, a.ry - b.ry}; }
TRealPoint times(const TRealPoint &a, double k) { return {a.rx * k, a.ry * k}; }
double cross(const TRealPoint &a, const TRealPoint &b) { return a.rx * b.ry - a.ry * b.rx; }

TGrabRect cornersOf(const TGrabRect &aPoints)
{
    return TGrabRect(aPoints.begin(), aPoints.begin() + std::min<std::ptrdiff_t>(4, std::ssize(aPoints)));
}

// The rectangle round the body corners, on whole pixels.
QRectF bodyRectOf(const TGrabRect &aPoints)
{
    QPolygonF poly;
    // Each corner is rounded before the box is taken: corners at x 10.4 and 50.5 give left 10 and
    // right 51.
    for (const TRealPoint &p : cornersOf(aPoints))
        poly << QPointF(std::round(p.rx), std::round(p.ry));
    return poly.boundingRect();
}

// ---- the body ----

// The four quarter arcs of a body W x H with corners of radius r, m + 1
// points each, clockwise from the top-left corner, closed. Arc k runs from
// direction kDirs[k] to kDirs[k + 1] about its corner's centre; the ends
// are exact, so the straight sides are exactly straight.
TGrabRect bodyOutline(double W, double H, double r, int m)
{
    // The outward direction at the start of each arc (left, up, right, down), with left repeated
    // so that arc 3 can end on kDirs[4].
    static constexpr TRealPoint kDirs[5] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const TRealPoint centres[4] = {{r, r}, {W - r, r}, {W - r, H - r}, {r, H - r}};
    TGrabRect outline;
    outline.reserve(std::size_t(4 * m + 5));
    for (int k = 0; k < 4; ++k) {
        // For arc 0 the start is atan2(0, -1) = π, so its points run from π to 3π/2, from (0, r)
        // round to (r, 0).
        const double start = std::atan2(kDirs[k].ry, kDirs[k].rx);
        for (int j = 0; j <= m; ++j) {
            TRealPoint dir;
            // The ends are taken from the table because cos and sin of the computed end angles are
            // not exactly 0 or 1 in doubles.
            if (j == 0)
                dir = kDirs[k];
            else if (j == m)
                dir = kDirs[k + 1];
            else {
                const double a = start + M_PI / 2 * j / m;
                dir = {std::cos(a), std::sin(a)};
            }
            outline.push_back(plus(centres[k], times(dir, r)));
        }
    }
    outline.push_back(outline.front());
    return outline;
}

// ---- the tail ----

// Where a side line meets the outline: the segment (from point Seg to the
// next), the place along the outline's length, and the point.
struct TCut {
    std::size_t Seg = 0;
    double Along = 0.0;
    TRealPoint At;
};

// Searching from aTip through aFrom (and on past it), the first crossing
// with the closed outline aOutline (its last point equal to its first).
std::optional<TCut> cutNearestTip(const TGrabRect &aOutline, const std::vector<double> &aStarts,
                                  const TRealPoint &aFrom, const TRealPoint &aTip)
{
    // The side line is tip + t * dir: t is 0 at the tip and 1 at aFrom, and is above 1 past aFrom.
    const TRealPoint dir = minus(aFrom, aTip);
    std::optional<TCut> best;
    double bestT = 0.0;
    for (std::size_t i = 0; i + 1 < aOutline.size(); ++i) {
        const TRealPoint a = aOutline[i];
        const TRealPoint edge = minus(aOutline[i + 1], a);
        const double denom = cross(dir, edge);
        if (std::abs(denom) < kTiny)
            continue;
        const TRealPoint toA = minus(a, aTip);
        // t places the crossing on the side line and u places it on the segment (0 to 1). Example:
        // tip (0, 10), aFrom (0, 0), segment (-5, 5) to (5, 5) give denom 100, t = 0.5, u = 0.5
        // and At (0, 5).
        const double t = cross(toA, edge) / denom;
        const double u = cross(toA, dir) / denom;
        // A line through a point of the outline meets both its segments
        // there; rounding must not let it slip between them.
        if (t < 0.0 || u < -kTiny || u > 1.0 + kTiny || (best && t >= bestT))
            continue;
        // Only a crossing ahead of the tip and strictly nearer than the best so far replaces it,
        // so on a tie the earlier segment wins.
        bestT = t;
        // u is clamped because the tolerance can let it stray just past 0 or 1, which would put
        // Along outside the segment.
        const double on = std::clamp(u, 0.0, 1.0);
        best = TCut{i, aStarts[i] + on * std::hypot(edge.rx, edge.ry), plus(aTip, times(dir, t))};
    }
    return best;
}

// The outline with the tail from aRoot to aTip (both in the outline's frame)
// put in; the outline itself when the tail has no place.
TGrabRect withTail(const TGrabRect &aOutline, const TRealPoint &aRoot, const TRealPoint &aTip, double aRadius)
{
    const TRealPoint along = minus(aTip, aRoot);
    const double length = std::hypot(along.rx, along.ry);
    if (aOutline.size() < 4 || !(length > kTiny) || !finite(aRoot) || !finite(aTip) || PointInPolygon(aOutline, aTip))
        return aOutline;
    // The outline's length up to each point.
    std::vector<double> starts(aOutline.size(), 0.0);
    // starts[i] is the outline's length up to point i; because the last point repeats the first,
    // starts.back() is the perimeter.
    for (std::size_t i = 1; i < aOutline.size(); ++i)
        starts[i] = starts[i - 1] + Distance(aOutline[i - 1], aOutline[i]);
    const double perimeter = starts.back();
    // Perpendicular to along, with length r / 2: r = 20 and along (0, 30) give across (-10, 0).
    const TRealPoint across = times(TRealPoint{-along.ry, along.rx}, aRadius / 2 / length);
    const std::optional<TCut> one = cutNearestTip(aOutline, starts, plus(aRoot, across), aTip);
    const std::optional<TCut> other = cutNearestTip(aOutline, starts, minus(aRoot, across), aTip);
    if (!one || !other || !(perimeter > kTiny))
        return aOutline;
    // The outline is kept from `from` on round to `to`: the longer part.
    auto forward = [perimeter](const TCut &a, const TCut &b) {
        // The distance going forward along the outline from a to b, in [0, perimeter): with
        // perimeter 100, a at 90 and b at 10 give 20.
        return std::fmod(b.Along - a.Along + perimeter, perimeter);
    };
    // If the stretch forward from one to other is shorter or equal, that stretch is dropped and
    // the outline is kept from other round to one; otherwise the roles swap.
    const bool keepFromOther = forward(*one, *other) <= forward(*other, *one);
    const TCut &from = keepFromOther ? *other : *one;
    const TCut &to = keepFromOther ? *one : *other;

    // Wrapping with % count skips the repeated closing point, so index count - 1 is followed by 0.
    const std::size_t count = aOutline.size() - 1; // distinct points
    TGrabRect line;
    line.reserve(aOutline.size() + 3);
    line.push_back(from.At);
    // Points from.Seg + 1 up to to.Seg are added, wrapping: with count 24, from.Seg 22 and to.Seg
    // 1, that is 23, 0, 1. When both cuts share a segment and to lies ahead of from, no outline
    // point lies between them.
    if (from.Seg != to.Seg || to.Along < from.Along) {
        std::size_t j = from.Seg;
        do {
            j = (j + 1) % count;
            line.push_back(aOutline[j]);
        } while (j != to.Seg);
    }
    // The kept part ends at the second cut, runs to the tip and back to the first cut, so the line
    // is closed as the body outline is.
    line.push_back(to.At);
    line.push_back(aTip);
    line.push_back(from.At);
    return line;
}

} // namespace

double balloonRadius(double aWidth, double aHeight, double aFontHeight)
{
    // Half the font height, with a non-finite height taken as 0, then bounded. Example: W 160, H
    // 59 and font 16 give 8, which is raised to 8.26 (0.14 H) and stays under 24.19 (0.41 H) and
    // 51.2 (0.32 W). The width bound is applied last, so it wins over the 0.14 H floor.
    double r = std::isfinite(aFontHeight) ? std::abs(aFontHeight) / 2 : 0.0;
    r = std::max(r, 0.14 * aHeight);
    r = std::min(r, 0.41 * aHeight);
    return std::min(r, 0.32 * aWidth);
}

int balloonArcPoints(double aRadius)
{
    if (aRadius < 10)
        return 5;
    if (aRadius < 20)
        return 18;
    if (aRadius < 30)
        return 23;
    return 41;
}

TBalloonShape balloonShape(const TGrabRect &aPoints, double aFontHeight)
{
    TBalloonShape shape;
    if (aPoints.size() < 4)
        return shape;
    // The size comes from side lengths, so a tilted body keeps its size; the outline itself is
    // always axis-aligned in the body's frame.
    const double W = Distance(aPoints[0], aPoints[1]);
    const double H = Distance(aPoints[1], aPoints[2]);
    if (!(std::isfinite(W) && std::isfinite(H) && W > 0.0 && H > 0.0 && W <= 2 * kMaxCoord && H <= 2 * kMaxCoord))
        return shape;
    shape.Radius = balloonRadius(W, H, aFontHeight);
    const int m = balloonArcPoints(shape.Radius);
    shape.OutLine = bodyOutline(W, H, shape.Radius, m);
    shape.DtCount = int(shape.OutLine.size());
    if (aPoints.size() < std::size_t(TBalloonMemo::kPointCount)) {
        shape.DrawLine = shape.OutLine;
        return shape;
    }
    // Root and tip are moved into the body's frame by subtraction only; they are not turned with a
    // tilted body.
    const TRealPoint origin = aPoints[0];
    shape.DrawLine = withTail(shape.OutLine, minus(aPoints[TBalloonMemo::kRoot], origin),
                              minus(aPoints[TBalloonMemo::kTip], origin), shape.Radius);
    return shape;
}

TGrabRect balloonFrameOf(const QRectF &aBody, double aTail)
{
    const double l = aBody.left(), t = aBody.top(), r = aBody.right(), b = aBody.bottom();
    const double mx = (l + r) / 2;
    // For a kNewWidth x kNewHeight body with tail kNewTail: root (80, 59), tip (80, 72).
    return {{l, t}, {r, t}, {r, b}, {l, b}, {mx, b}, {mx, b + aTail}};
}

bool saneBalloonFrame(const TGrabRect &aFrame)
{
    return aFrame.size() == std::size_t(TBalloonMemo::kPointCount)
           && std::all_of(aFrame.begin(), aFrame.end(), withinReach);
}

// ---- TBalloonMemo ----

TBalloonMemo::TBalloonMemo(TMakeInfo2 &aInfo) : TCustomEditor(aInfo, QRectF(0, 0, kNewWidth, kNewHeight), TMetaFont())
{
    FPolygon = balloonFrameOf(QRectF(0, 0, kNewWidth, kNewHeight), kNewTail);
    KeepSixHandles();
    TBoxSpec spec = FBox.Spec();
    spec.Layout = tlCenter;
    FBox.SetSpec(spec);
    SyncBox();
}

const TObjInfo &TBalloonMemo::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(3100, categories::Text.toString(), kBalloonName, setOf(otSurface, otText),
                                 setOf(atShow, atDrag, atSize, atLineColor, atFaceColor, atAdsorb),
                                 &MakeAs<TBalloonMemo>);
        i.Caption = kBalloonName;
        i.Hint = kBalloonName;
        i.FilePath = QStringLiteral("func_balloon.jpg");
        return i;
    }();
    return info;
}

void TBalloonMemo::CreateMode(TSysMode aMode)
{
    TCustomEditor::CreateMode(aMode);
    SetMaker(std::make_unique<TBalloonMake>(*this));
}

void TBalloonMemo::KeepSixHandles()
{
    Param.Grabs = kPointCount;
    TGrabInfo &grabs = EnsureGrabInfo();
    if (grabs.Count() != kPointCount)
        grabs.SetCount(kPointCount);
}

double TBalloonMemo::FontHeight() const { return std::abs(double(FBox.Text().DefaultFont().Height())); }

TBalloonShape TBalloonMemo::Shape() const { return balloonShape(FPolygon, FontHeight() * PageZoom()); }

// ---- geometry ----

void TBalloonMemo::GrabToPolygon(const TGrabRect &aGrab)
{
    if (aGrab.size() < std::size_t(kPointCount))
        return;
    FPolygon.assign(aGrab.begin(), aGrab.begin() + kPointCount);
    SyncBox();
}

TGrabRect TBalloonMemo::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    if (pDragRect.size() < std::size_t(kPointCount) || pNo < 0 || pNo >= kPointCount || !finite(pOffset))
        return pDragRect;
    const TGrabRect old(pDragRect.begin(), pDragRect.begin() + kPointCount);
    TGrabRect grabs = old;
    if (pNo >= kRoot) {
        grabs[std::size_t(pNo)] = plus(old[std::size_t(pNo)], pOffset);
        return grabs;
    }
    // The corner and its two neighbours; the opposite corner stays.
    const std::size_t k = std::size_t(pNo), next = (k + 1) % 4, prev = (k + 3) % 4, opposite = (k + 2) % 4;
    const TRealPoint corner = plus(old[k], pOffset);
    const TRealPoint o = old[opposite];
    const TRealPoint toNext = minus(old[next], o), toPrev = minus(old[prev], o);
    // The new corner, taken relative to the opposite one, is split along the two sides from it by
    // Cramer's rule, and each neighbour moves to its share. Example: corners (0,0), (100,0),
    // (100,50), (0,50) with corner 0 dragged to (10,20) give shares 0.6 and 0.9, so corner 1 goes
    // to (100,20) and corner 3 to (10,50).
    const double det = cross(toNext, toPrev);
    if (std::abs(det) > kTiny) {
        const TRealPoint rel = minus(corner, o);
        grabs[next] = plus(o, times(toNext, cross(rel, toPrev) / det));
        grabs[prev] = plus(o, times(toPrev, cross(toNext, rel) / det));
        grabs[k] = corner;
    } else {
        // A body without area has no sides to keep parallel: it is taken
        // as the rectangle through corners 0 and 2.
        double l = old[0].rx, t = old[0].ry, r = old[2].rx, b = old[2].ry;
        (k == 0 || k == 3 ? l : r) += pOffset.rx;
        (k == 0 || k == 1 ? t : b) += pOffset.ry;
        grabs[0] = {l, t};
        grabs[1] = {r, t};
        grabs[2] = {r, b};
        grabs[3] = {l, b};
    }
    // The root and the tip at the same place in the body's own frame.
    const TRealPoint u = minus(old[1], old[0]), v = minus(old[3], old[0]);
    const TRealPoint nu = minus(grabs[1], grabs[0]), nv = minus(grabs[3], grabs[0]);
    const double body = cross(u, v);
    if (std::abs(body) > kTiny)
        for (const int i : {kRoot, kTip}) {
            const TRealPoint d = minus(old[std::size_t(i)], old[0]);
            const double a = cross(d, v) / body, b = cross(u, d) / body;
            const TRealPoint p = plus(grabs[0], plus(times(nu, a), times(nv, b)));
            if (withinReach(p))
                grabs[std::size_t(i)] = {std::round(p.rx), std::round(p.ry)};
        }
    return grabs;
}

bool TBalloonMemo::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    if (pRect.size() < std::size_t(kPointCount) || pNo < 0 || pNo >= kPointCount || !finite(pOffset))
        return false;
    // The resulting frame is what is tested; pOffset is never changed here.
    const TGrabRect next = FormatGrab(pNo, pOffset, pRect, 1);
    if (pNo >= kRoot)
        return withinReach(next[std::size_t(pNo)]);
    const double w = next[1].rx - next[0].rx, h = next[3].ry - next[0].ry;
    // Sides are measured along x and y from corner 0: the frame in the FormatGrab example gives w
    // 90 and h 30 and passes.
    return w >= kMinBodySide && h >= kMinBodySide && next[2].rx > next[0].rx && next[2].ry > next[0].ry;
}

bool TBalloonMemo::IsCreateEnd(Qt::MouseButton pButton, int pSequence, const TGrabRect &pRect, const TRealPoint &pNew)
{
    if (!TCustomEditor::IsCreateEnd(pButton, pSequence, pRect, pNew))
        return false;
    if (FPolygon.size() >= std::size_t(kPointCount)) {
        const TRealPoint root = MidPoint(FPolygon[2], FPolygon[3]);
        FPolygon[kRoot] = root;
        FPolygon[kTip] = {root.rx, root.ry + kCreatedTail};
    }
    return true;
}

bool TBalloonMemo::PtInObj(const TRealPoint &pPoint) const
{
    return FPolygon.size() >= 4 && TCustomEditor::PtInObj(pPoint) && PointInPolygon(cornersOf(FPolygon), pPoint);
}

// ---- drawing ----

namespace {

// The shape's line moved to the body's place (corner 0 on a whole pixel).
QPolygonF placed(const TGrabRect &aLine, const TRealPoint &aCorner0)
{
    // Corner 0 is rounded, so the outline sits on the same whole pixels as the rounded body
    // rectangle that holds the text.
    const double x = std::round(aCorner0.rx), y = std::round(aCorner0.ry);
    QPolygonF poly;
    poly.reserve(qsizetype(aLine.size()));
    for (const TRealPoint &p : aLine)
        poly << QPointF(p.rx + x, p.ry + y);
    return poly;
}

} // namespace

void TBalloonMemo::DrawAt(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom)
{
    const TGrabRect corners = cornersOf(aPoints);
    if (!std::all_of(corners.begin(), corners.end(), finite))
        return;
    const double zoom = std::isfinite(aZoom) && aZoom > 0.0 ? aZoom : 1.0;
    const TBalloonShape shape = balloonShape(aPoints, FontHeight() * zoom);
    QPainter &p = aCanvas.painter();
    if (!shape.DrawLine.empty()) {
        const QPolygonF line = placed(shape.DrawLine, aPoints[0]);
        SetDrawStyle(aCanvas);
        if (Param.Coating) {
            // The fill is drawn with no pen and the outline with no brush, so the line lies on top
            // of the fill; save and restore keep SetDrawStyle's pen and brush for each.
            p.save();
            p.setPen(Qt::NoPen);
            p.drawPolygon(line);
            p.restore();
        }
        p.save();
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(line);
        p.restore();
    }
    // The text is clipped to the body's rectangle, so it never spills into the tail.
    const QRectF body = bodyRectOf(aPoints);
    p.save();
    p.setClipRect(body, Qt::IntersectClip);
    DrawBoxText(p, body, zoom);
    p.restore();
}

void TBalloonMemo::DrawDragImage(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    const TBalloonShape shape = balloonShape(aPoints, FontHeight() * PageZoom());
    if (shape.DrawLine.empty()) {
        // With no outline (a body without size, or fewer than four points) the base drag image is
        // drawn instead.
        TCustomEditor::DrawDragImage(aCanvas, aPoints);
        return;
    }
    QPainter &p = aCanvas.painter();
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(placed(shape.DrawLine, aPoints[0]));
    p.restore();
}

// ---- storage and own value ----

void TBalloonMemo::LoadData(TMetaStream &aStream)
{
    // The drawable record as every node reads it; the text objects' check
    // of an eight-point frame does not apply.
    TDrawObj::LoadData(aStream);
    // A frame that is not six finite points within reach is rebuilt from the box's rectangle, or
    // from a new balloon's body when that rectangle is empty, with the new tail.
    if (!saneBalloonFrame(FPolygon)) {
        const QRectF last = FBox.CanvasRect();
        FPolygon = balloonFrameOf(last.isEmpty() ? QRectF(0, 0, kNewWidth, kNewHeight) : last, kNewTail);
    }
    KeepSixHandles();
    SyncBox();
}

bool TBalloonMemo::LikeSource(const TCustomEditor &aSource) const
{
    return dynamic_cast<const TEditorObj *>(&aSource) != nullptr
           || dynamic_cast<const TBalloonMemo *>(&aSource) != nullptr;
}

// ---- TBalloonMake ----

void TBalloonMake::SetCenter()
{
    TCommonObj &self = Self();
    const TGrabRect &points = self.Points();
    if (points.size() < 4) {
        TDrawMake::SetCenter();
        return;
    }
    // A line width of 3, for example, grows the box by 2 pixels on each side.
    const int grow = self.Param.Width / 2 + 1;
    self.SetBoundsRect(PointsBox(cornersOf(points)).adjusted(-grow, -grow, grow, grow));
    const TRealPoint middle = MidPoint(points[0], points[2]);
    self.SetRCenter(middle);
    if (auto *leaf = dynamic_cast<TLeafObj *>(&self))
        leaf->SetBCenter(middle);
}

void TBalloonMake::ReMake(const TGrabRect *aGrab)
{
    // Called before the base ReMake, while the points are still the old ones.
    Invalidate(false);
    TDrawMake::ReMake(aGrab);
}

QRect TBalloonMake::InvalidRect() const
{
    const int grow = Self().Param.Width / 2 + 1;
    return PointsBox(Self().Points()).adjusted(-grow, -grow, grow, grow);
}

} // namespace mirtas
