#pragma once
// The plain geometry records of the figures: lines, rectangles and four-point
// groups over real page coordinates (pixels at zoom 1, y growing downwards).
// The stored field order is kept; the alternative views of a record (its end
// points, its corners, its two lines) are accessors instead of overlays.
#include "platform/RealPoint.h"

#include <QPoint>

#include <array>

namespace mirtas {

using TArray4Point = std::array<TRealPoint, 4>;

struct TRealLine {
    double rxa = 0.0;
    double rya = 0.0;
    double rxb = 0.0;
    double ryb = 0.0;

    static TRealLine fromPoints(const TRealPoint &a, const TRealPoint &b) { return {a.rx, a.ry, b.rx, b.ry}; }
    TRealPoint rPointA() const { return {rxa, rya}; }
    TRealPoint rPointB() const { return {rxb, ryb}; }
    void setPointA(const TRealPoint &p) { rxa = p.rx; rya = p.ry; }
    void setPointB(const TRealPoint &p) { rxb = p.rx; ryb = p.ry; }

    friend bool operator==(const TRealLine &, const TRealLine &) = default;
};

// A line in whole pixels.
struct TLine {
    int xa = 0;
    int ya = 0;
    int xb = 0;
    int yb = 0;

    QPoint PointA() const { return {xa, ya}; }
    QPoint PointB() const { return {xb, yb}; }

    friend bool operator==(const TLine &, const TLine &) = default;
};

struct TRealRect {
    double rLeft = 0.0;
    double rTop = 0.0;
    double rRight = 0.0;
    double rBottom = 0.0;

    TRealPoint rTopLeft() const { return {rLeft, rTop}; }
    TRealPoint rBottomRight() const { return {rRight, rBottom}; }
    double width() const { return rRight - rLeft; }
    double height() const { return rBottom - rTop; }
    // Grown by d on every side (shrunk when d is negative).
    TRealRect inflated(double d) const { return {rLeft - d, rTop - d, rRight + d, rBottom + d}; }
    // Edges count as inside.
    bool contains(const TRealPoint &p) const
    {
        return p.rx >= rLeft && p.rx <= rRight && p.ry >= rTop && p.ry <= rBottom;
    }

    friend bool operator==(const TRealRect &, const TRealRect &) = default;
};

// Four points, seen as points A-D, as two lines (A-B and C-D) or as an array.
struct TReal4Point {
    double rx1 = 0.0, ry1 = 0.0;
    double rx2 = 0.0, ry2 = 0.0;
    double rx3 = 0.0, ry3 = 0.0;
    double rx4 = 0.0, ry4 = 0.0;

    static TReal4Point fromPoints(const TArray4Point &p)
    {
        return {p[0].rx, p[0].ry, p[1].rx, p[1].ry, p[2].rx, p[2].ry, p[3].rx, p[3].ry};
    }
    TRealPoint rPointA() const { return {rx1, ry1}; }
    TRealPoint rPointB() const { return {rx2, ry2}; }
    TRealPoint rPointC() const { return {rx3, ry3}; }
    TRealPoint rPointD() const { return {rx4, ry4}; }
    TRealLine rLineA() const { return {rx1, ry1, rx2, ry2}; }
    TRealLine rLineB() const { return {rx3, ry3, rx4, ry4}; }
    TArray4Point rPoints() const { return {rPointA(), rPointB(), rPointC(), rPointD()}; }

    friend bool operator==(const TReal4Point &, const TReal4Point &) = default;
};

} // namespace mirtas
