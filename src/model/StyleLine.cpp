/*
 * Turns each shape into a QPainterPath and strokes it with the canvas's painter in the chosen
 * style, so line, polyLine, polygon, ellipse and bezier all end in path. path skips clear styles
 * and pen-less painters and brackets the drawing with save and restore. stroke draws the double
 * and wave styles itself and hands the rest to a Qt dash pattern built from FPattern, or draws
 * solid when the pattern sums to zero. FPattern and FUnitLength come from patternFor in the
 * constructor, or from setPattern.
 */
#include "model/StyleLine.h"

#include "platform/Rounding.h"

#include <QPainterPathStroker>
#include <QPen>
#include <cmath>
#include <numeric>

namespace mirtas {

namespace {
constexpr int MaxPattern = 100;

int sum(const std::vector<int> &v) { return std::accumulate(v.begin(), v.end(), 0); }
} // namespace

std::vector<int> TStyleLine::patternFor(TLStyle style, int penWidth, double dpiX, bool screen)
{
    // c is device pixels per 1/72 inch; a factor f becomes f·w·c pixels before rounding, e.g.
    // lsDash at pen width 2 on a 96 dpi screen asks for about 18.7 and exactly 4.
    const double c = dpiX / 72.0;
    // Off screen w·c comes back to about the pen width in device pixels; on a screen it is the pen
    // width enlarged by c.
    const double w = screen ? penWidth : RoundEven(penWidth / c);
    auto p = [&](std::initializer_list<double> factors) {
        std::vector<int> out;
        for (double f : factors)
            out.push_back(RoundEven(f * w * c));
        return out;
    };
    switch (style) {
    case lsDot: return p({1.5, 1});
    case lsDash: return p({7, 1.5});
    case lsDashDot: return p({7, 1.5, 1, 1.5});
    case lsDashDotDot: return p({7, 1, 1, 1, 1, 1});
    case lsRailroad1: {
        // Railroad ties get relatively shorter as the line widens: w of 15 gives k = 1.8.
        const double k = w <= 10 ? 2.3 : w <= 20 ? 1.8 : w <= 30 ? 1.4 : 1.5;
        return p({k, k});
    }
    case lsRailroad2: return p({1, 0.5});
    default: return {};
    }
}

TStyleLine::TStyleLine(TCanvas &canvas, TLStyle style) : FCanvas(canvas), FStyle(style)
{
    FPattern = patternFor(style, canvas.penWidth(), canvas.dpiX(), canvas.isScreen());
    FUnitLength = sum(FPattern);
}

void TStyleLine::setPattern(const std::vector<int> &pattern96)
{
    FStyle = lsCustom;
    FPattern.clear();
    const double scale = FCanvas.dpiX() / 96.0;
    for (int v : pattern96) {
        // Stops at the first 0 or after MaxPattern elements, e.g. at 192 dpi {4, 2, 0, 8} keeps
        // only 4 and 2, each doubled before RoundEven.
        if (v == 0 || int(FPattern.size()) >= MaxPattern)
            break;
        FPattern.push_back(RoundEven(v * scale));
    }
    // An odd count loses its last element so dashes and gaps stay paired; a single element leaves
    // an empty pattern, which strokes solid.
    if (FPattern.size() % 2)
        FPattern.pop_back();
    FUnitLength = sum(FPattern);
}

void TStyleLine::line(const TRealPoint &a, const TRealPoint &b)
{
    QPainterPath p(QPointF(a.rx, a.ry));
    p.lineTo(b.rx, b.ry);
    path(p);
}

void TStyleLine::polyLine(const QPolygonF &points)
{
    QPainterPath p;
    p.addPolygon(points);
    path(p);
}

void TStyleLine::polygon(const QPolygonF &points)
{
    QPainterPath p;
    p.addPolygon(points);
    p.closeSubpath();
    path(p);
}

void TStyleLine::ellipse(const QRectF &bounds)
{
    QPainterPath p;
    p.addEllipse(bounds);
    path(p);
}

void TStyleLine::bezier(const QPolygonF &points)
{
    if (points.isEmpty())
        return;
    QPainterPath p(points.first());
    // Only complete groups of three are drawn: with six points the curve uses points 1 to 3 and
    // ignores 4 and 5.
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        p.cubicTo(points[i], points[i + 1], points[i + 2]);
    path(p);
}

void TStyleLine::path(const QPainterPath &path)
{
    QPainter &painter = FCanvas.painter();
    // save and restore keep the brush and the pen changes that stroke makes from reaching later
    // drawing on the canvas.
    if (FStyle == lsClear || painter.pen().style() == Qt::NoPen)
        return;
    // The line only: a fill is the caller's, drawn before the outline.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    stroke(path);
    painter.restore();
}

void TStyleLine::stroke(const QPainterPath &path)
{
    QPainter &painter = FCanvas.painter();
    const int w = std::max(1, FCanvas.penWidth());
    switch (FStyle) {
    case lsDouble1:
    case lsDouble2: {
        // Two thin lines along the edges of a band as wide as the pen (at least 3 px).
        QPainterPathStroker band;
        // The band is max(3, w) wide for lsDouble1 and max(3, 2w) for lsDouble2, e.g. 4 and 8 at
        // pen width 4; its outline is drawn with a 1-pixel pen.
        band.setWidth(std::max(3, FStyle == lsDouble2 ? 2 * w : w));
        band.setCapStyle(Qt::FlatCap);
        QPen thin = painter.pen();
        thin.setWidth(1);
        painter.setPen(thin);
        painter.drawPath(band.createStroke(path).simplified());
        return;
    }
    case lsCurve: {
        // A wave along the path: amplitude and period grow with the width.
        const qreal len = path.length();
        if (len <= 0)
            return;
        const qreal period = 6.0 * w + 6.0, amp = 1.5 * w + 1.5;
        QPainterPath wave;
        const int steps = std::max(2, int(len / 2.0));
        for (int i = 0; i <= steps; ++i) {
            const qreal t = path.percentAtLength(len * i / steps);
            const QPointF at = path.pointAtPercent(t);
            const qreal a = qDegreesToRadians(path.angleAtPercent(t));
            const qreal off = amp * std::sin(2 * M_PI * (len * i / steps) / period);
            const QPointF pt(at.x() - off * std::sin(a), at.y() - off * std::cos(a));
            if (i == 0)
                wave.moveTo(pt);
            else
                wave.lineTo(pt);
        }
        painter.drawPath(wave);
        return;
    }
    default:
        break;
    }
    if (FUnitLength <= 0) {
        painter.drawPath(path); // no pattern (or a pattern of length 0): solid
        return;
    }
    strokeDashed(path);
}

void TStyleLine::strokeDashed(const QPainterPath &path)
{
    QPainter &painter = FCanvas.painter();
    // Qt's dash lengths are in pen widths; the walk runs on across the
    // segments of one path, as the pattern walk of a polyline does.
    QPen pen = painter.pen();
    // Qt measures dash lengths in pen widths, so each pixel length is divided by the width (0
    // counted as 1), e.g. {12, 4} with a 4 px pen becomes {3, 1}.
    const qreal w = std::max(1, pen.width());
    QList<qreal> dashes;
    for (int v : FPattern)
        dashes << std::max<qreal>(v, 0.0) / w;
    pen.setDashPattern(dashes);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawPath(path);
}

} // namespace mirtas
