#pragma once
// Line styles: dash patterns walked along lines, polylines, ellipses and
// Bézier curves, in device pixels, plus the curved, railroad and double
// renderings. One TStyleLine is set up per drawing call; it holds no state
// between drawings.
#include "platform/Canvas.h"
#include "platform/RealPoint.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <cstdint>
#include <vector>

namespace mirtas {

enum TLStyle : std::uint8_t {
    lsCustom = 0, lsSolid = 1, lsDot = 2, lsDash = 3, lsDashDot = 4, lsDashDotDot = 5,
    lsCurve = 6, lsRailroad1 = 7, lsRailroad2 = 8, lsClear = 9, lsDouble1 = 10, lsDouble2 = 11
};

class TStyleLine {
public:
    // Takes the canvas and its current pen (colour and width), then the style.
    TStyleLine(TCanvas &canvas, TLStyle style);

    // A custom dash pattern in pixels at 96 dpi; it ends at the first 0 and
    // keeps an even number of elements. Selects lsCustom.
    void setPattern(const std::vector<int> &pattern96);

    TLStyle style() const { return FStyle; }
    // Dash lengths in device pixels (drawn, skipped, ...); empty = solid.
    const std::vector<int> &pattern() const { return FPattern; }
    int unitLength() const { return FUnitLength; }

    void line(const TRealPoint &a, const TRealPoint &b);
    void polyLine(const QPolygonF &points);
    void polygon(const QPolygonF &points);
    void ellipse(const QRectF &bounds);
    // Cubic Bézier: start point, then groups of three (two controls, end).
    void bezier(const QPolygonF &points);
    // Any path (the other calls build one and come here).
    void path(const QPainterPath &path);

    // The pattern of a style for pen width w on a device of dpiX; exposed
    // for tests. Styles without a pattern of their own give an empty one.
    static std::vector<int> patternFor(TLStyle style, int penWidth, double dpiX, bool screen);

private:
    void stroke(const QPainterPath &path);
    void strokeDashed(const QPainterPath &path);
    TCanvas &FCanvas;
    TLStyle FStyle;
    std::vector<int> FPattern;
    int FUnitLength = 0;
};

} // namespace mirtas
