/*
 * Works on point lists where an entry with both coordinates negative, or not finite, breaks one
 * stroke from the next. Live paths grow through the thinning rule of PlaceByThinning, while stored
 * paths pass BoundReadPath, which thins stroke interiors in rounds until the count fits
 * kMaxPathPoints. The box and handle helpers skip breaks and round through pixel, so boxes stay
 * within the model's coordinate range. Drawing splits the list at breaks into polylines, and
 * TStrokeCache keeps one rendered image, keyed by a hash of points, colour and width, and copies
 * it only where the painter reproduces the stroke pixel for pixel.
 */
#include "tracks/TracePoints.h"

#include "model/CustomMaker.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <bit>
#include <cmath>

namespace mirtas {

namespace {

// Whole page pixels, kept within the range boxes can hold.
int pixel(double v)
{
    // Rounds first, then clamps to plus or minus TCustomMaker::kMaxCoordinate, so a far-off point
    // still gives a box the model can hold.
    return std::clamp(RoundReal(v), -TCustomMaker::kMaxCoordinate, TCustomMaker::kMaxCoordinate);
}

// A picture larger than this (in pixels) is not kept: the path is stroked.
constexpr qint64 kMaxCachedPixels = qint64(4096) * 4096;

std::uint64_t mix(std::uint64_t aHash, std::uint64_t aValue)
{
    aHash ^= aValue + 0x9E3779B97F4A7C15ull + (aHash << 6) + (aHash >> 2);
    return aHash * 0xFF51AFD7ED558CCDull;
}

// What the kept picture depends on: the points in use, the width, the colour.
std::uint64_t strokeKey(const TGrabRect &aPoints, int n, TColor aColor, int aWidth)
{
    // Only the first n points count, so spare entries growing behind them keep the picture; any
    // change to a point in use, even below a pixel, alters the exact bits hashed.
    std::uint64_t h = mix(mix(mix(0, std::uint64_t(n)), std::uint64_t(aColor)), std::uint64_t(aWidth));
    for (int i = 0; i < n; ++i) {
        const TRealPoint &p = aPoints[std::size_t(i)];
        h = mix(mix(h, std::bit_cast<std::uint64_t>(p.rx)), std::bit_cast<std::uint64_t>(p.ry));
    }
    return h;
}

// Whether copying a picture onto aPainter gives the pixels drawing would:
// the shift it applies when so.
bool copiesExactly(const QPainter &aPainter, QPoint *aShift)
{
    // A null or non-raster engine (printing, recording), antialiasing, partial opacity, another
    // blend mode, or any scale, rotation or fractional offset would make a copied image differ
    // from stroking.
    const QPaintEngine *engine = aPainter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    if (aPainter.testRenderHint(QPainter::Antialiasing) || aPainter.opacity() != 1.0
        || aPainter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform t = aPainter.combinedTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
        return false;
    *aShift = QPoint(int(t.dx()), int(t.dy()));
    return true;
}

} // namespace

bool IsBreak(const TRealPoint &aPoint)
{
    // Checked before the sign test because NaN compares false against 0 and would otherwise pass
    // as a drawn point.
    if (!std::isfinite(aPoint.rx) || !std::isfinite(aPoint.ry))
        return true;
    return aPoint.rx < 0.0 && aPoint.ry < 0.0;
}

bool KeepsNewPoint(const TRealPoint &q, const TRealPoint &p, double aZoom)
{
    const double z = std::isfinite(aZoom) && aZoom > 0.0 ? aZoom : 1.0;
    const double dx = std::abs(p.rx - q.rx) / z;
    const double dy = std::abs(p.ry - q.ry) / z;
    // Example at zoom 2: a move of (40, 30) is (20, 15) at zoom 1, sum 35 > 32, kept; a move of
    // (10, 0) is (5, 0), so p replaces the moving end.
    return dx + dy > 32.0 || (dx >= 1.0 && dy >= 1.0);
}

int PlaceByThinning(TGrabRect &aPoints, int n, const TRealPoint &p, double aZoom, bool aThin)
{
    if (n < 0 || std::size_t(n) >= aPoints.size())
        return n;
    // With fewer than two points there is no fixed q, so p appends. Example: n = 5, q is point 3;
    // kept means n = 6 with p at index 5, else p overwrites index 4.
    if (!aThin || n < 2 || KeepsNewPoint(aPoints[std::size_t(n - 2)], p, aZoom))
        ++n;
    aPoints[std::size_t(n - 1)] = p;
    return n;
}

int PointsInUse(const TGrabRect &aPoints, std::int32_t n)
{
    return int(std::clamp<std::int64_t>(n, 0, std::int64_t(aPoints.size())));
}

int ThinOutStrokes(TGrabRect &aPoints, int n)
{
    n = PointsInUse(aPoints, n);
    std::size_t out = 0;
    // Compacts in place: out never passes i, so each write lands on an entry already read.
    // Example: stroke a b c d e keeps a c e; a b c d keeps a c d.
    for (int i = 0; i < n;) {
        if (IsBreak(aPoints[std::size_t(i)])) {
            aPoints[out++] = aPoints[std::size_t(i++)];
            continue;
        }
        int last = i; // the stroke is i .. last
        while (last + 1 < n && !IsBreak(aPoints[std::size_t(last + 1)]))
            ++last;
        for (int k = i; k <= last; ++k)
            if (k == last || (k - i) % 2 == 0)
                aPoints[out++] = aPoints[std::size_t(k)];
        i = last + 1;
    }
    const int kept = int(out);
    // Entries from n on slide down behind the kept points, so the array shrinks by exactly the
    // number dropped.
    for (std::size_t k = std::size_t(n); k < aPoints.size(); ++k)
        aPoints[out++] = aPoints[k];
    aPoints.resize(out);
    return kept;
}

int KeepWithinBound(TGrabRect &aPoints, int n, bool *aThinned)
{
    n = PointsInUse(aPoints, n);
    const int before = n;
    // Strokes of one or two points cannot be thinned: a path made of
    // nothing else stays as it is.
    while (n > kMaxPathPoints) {
        // A round that drops nothing ends the loop, so the result may still exceed kMaxPathPoints.
        const int kept = ThinOutStrokes(aPoints, n);
        if (kept == n)
            break;
        n = kept;
    }
    if (aThinned)
        *aThinned = n != before;
    return n;
}

TReadThinning BoundReadPath(TGrabRect &aPoints, int n)
{
    n = PointsInUse(aPoints, n);
    bool thinned = false;
    const int kept = KeepWithinBound(aPoints, n, &thinned);
    // Room for the growth steps of a live path; more is no path's.
    constexpr std::size_t kSpare = 64;
    const bool spare = aPoints.size() > std::size_t(kMaxPathPoints) && aPoints.size() > std::size_t(kept) + kSpare;
    if (spare)
        aPoints.resize(std::size_t(kept) + 1, kBreakPoint);
    if (!thinned && !spare)
        return {};
    // Before is at least 1, so a report is never read as nothing given up, even when only spare
    // entries of an empty path were cut.
    return {std::max(n, 1), kept};
}

QString ThinnedPathText(const QString &aName, const TReadThinning &aThinning)
{
    return QStringLiteral("「%1」の点が多すぎるため間引きました（%2 点 → %3 点）")
        .arg(aName)
        .arg(aThinning.Before)
        .arg(aThinning.After);
}

QPoint PagePixel(const TRealPoint &aPoint) { return QPoint(pixel(aPoint.rx), pixel(aPoint.ry)); }

QRect PointRect(const TRealPoint &aPoint, int aWidth)
{
    // Example: width 3 gives w = 4, so around pixel (10, 10) the rectangle starts at (6, 6) and is
    // 8 by 8; a negative width counts as 0.
    const int w = std::max(aWidth, 0) + 1;
    const QPoint p = PagePixel(aPoint);
    return QRect(p.x() - w, p.y() - w, 2 * w, 2 * w);
}

bool FindDrawnPoint(const TGrabRect &aPoints, int n, bool aLast, TRealPoint *aAt)
{
    n = std::min(n, int(aPoints.size()));
    for (int k = 0; k < n; ++k) {
        const TRealPoint &p = aPoints[std::size_t(aLast ? n - 1 - k : k)];
        if (IsBreak(p))
            continue;
        if (aAt)
            *aAt = p;
        return true;
    }
    return false;
}

QRect DrawnPointsBox(const TGrabRect &aPoints, int n)
{
    n = std::min(n, int(aPoints.size()));
    bool any = false;
    int l = 0, t = 0, r = 0, b = 0;
    for (int i = 0; i < n; ++i) {
        const TRealPoint &p = aPoints[std::size_t(i)];
        if (IsBreak(p))
            continue;
        const int x = pixel(p.rx), y = pixel(p.ry);
        if (!any) {
            l = r = x;
            t = b = y;
            any = true;
        }
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
    }
    // Width is right minus left, not plus one: drawn points at x 3 and 10 give width 7.
    return any ? QRect(l, t, r - l, b - t) : QRect();
}

void DrawBrokenPolyline(TCanvas &aCanvas, const TGrabRect &aPoints, int n, TColor aColor, int aWidth,
                        double aScale, const TRealPoint &aShift)
{
    n = std::min(n, int(aPoints.size()));
    if (n < 2 || aColor == clNone)
        return;
    QPainter &painter = aCanvas.painter();
    painter.save();
    QPen pen(toQColor(aColor));
    pen.setWidth(std::max(aWidth, 1));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPolygon stroke;
    auto flush = [&] {
        if (stroke.size() >= 2)
            painter.drawPolyline(stroke);
        stroke.clear();
    };
    for (int i = 0; i < n; ++i) {
        const TRealPoint &p = aPoints[std::size_t(i)];
        if (IsBreak(p)) {
            flush();
            continue;
        }
        stroke << QPoint(pixel(p.rx * aScale + aShift.rx), pixel(p.ry * aScale + aShift.ry));
    }
    flush();
    painter.restore();
}

void TStrokeCache::Clear()
{
    FImage = QImage();
    FKey = 0;
}

void TStrokeCache::Draw(TCanvas &aCanvas, const TGrabRect &aPoints, int n, TColor aColor, int aWidth)
{
    n = std::min(n, int(aPoints.size()));
    QPainter &painter = aCanvas.painter();
    QPoint shift;
    // Whatever the image cannot reproduce exactly is stroked directly, and the kept picture stays
    // for the next exact paint.
    if (n < 2 || aColor == clNone || !copiesExactly(painter, &shift)) {
        DrawBrokenPolyline(aCanvas, aPoints, n, aColor, aWidth);
        return;
    }
    // The old image is released before the new one is made, so two pictures are never held at
    // once.
    const std::uint64_t key = strokeKey(aPoints, n, aColor, aWidth);
    if (FImage.isNull() || key != FKey) {
        Clear();
        // The round caps reach half the width beyond the points; a pixel
        // more on every side covers the rasteriser's rounding.
        const int grow = std::max(aWidth, 1) / 2 + 2;
        const QRect box = DrawnPointsBox(aPoints, n).adjusted(-grow, -grow, grow + 1, grow + 1);
        if (box.isEmpty() || qint64(box.width()) * box.height() > kMaxCachedPixels) {
            DrawBrokenPolyline(aCanvas, aPoints, n, aColor, aWidth);
            return;
        }
        QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) { // out of memory: stroke as before
            DrawBrokenPolyline(aCanvas, aPoints, n, aColor, aWidth);
            return;
        }
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.translate(-box.left(), -box.top());
        TCanvas canvas(p);
        DrawBrokenPolyline(canvas, aPoints, n, aColor, aWidth);
        p.end();
        FImage = std::move(image);
        FOrigin = box.topLeft();
        FKey = key;
    }
    // drawImage goes through the painter's transform, which copiesExactly allowed only as a
    // whole-pixel translation, so pixels land where stroking would put them.
    painter.drawImage(FOrigin, FImage);
}

} // namespace mirtas
