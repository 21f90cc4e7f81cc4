#pragma once
// Graduations the classroom tools share: ticks along a straight edge at a
// fixed step (rulers, set squares, number lines, scales), and marks and
// numbers set round a centre (protractors, dials). The helpers say where the
// marks go, in device pixels of the drawing; what a mark means (its length,
// colour and pen) is the tool's. Every step, length and radius is checked:
// one that is not a positive finite number gives no marks, and no scale
// gives more than kMaxTicks.
#include "platform/Color.h"
#include "platform/GeomTypes.h"

#include <QLineF>
#include <QPainter>
#include <functional>
#include <vector>

namespace mirtas {

class TCanvas;

namespace grad {

// More marks than this are never made (a damaged book cannot make a
// drawing loop for ever).
inline constexpr int kMaxTicks = 20000;

// A straight edge graduated from its origin: tick i (i = 1, 2, ...) stands
// at i × Step along the direction Bearing (radians, clockwise from straight
// up, as GeomFunc's Bearing) while i × Step < Length. Across the edge a
// positive distance lies to the right of the direction of travel as seen on
// the screen (y downwards), a negative one to its left.
struct TEdgeScale {
    TRealPoint Origin;
    double Bearing = 0.0;
    double Step = 0.0;
    double Length = 0.0;

    // How many ticks the edge holds (0 when the step or the length is not a
    // positive finite number), at most kMaxTicks.
    int Count() const;
    // The point aAlong along the edge and aAcross across it.
    TRealPoint At(double aAlong, double aAcross) const;
};

// The millimetre rule: whole centimetres (every tenth tick) are Long, half
// centimetres Middle, the other millimetres Short.
struct TTickDepths {
    double Long = 0.0;
    double Middle = 0.0;
    double Short = 0.0;

    double Of(int aTick) const { return aTick % 10 == 0 ? Long : aTick % 5 == 0 ? Middle : Short; }
    TTickDepths Negated() const { return {-Long, -Middle, -Short}; }
};

// The ticks of the edge, each from the edge to its depth (aDepth of its
// number), in order.
std::vector<QLineF> EdgeTicks(const TEdgeScale &aScale, const std::function<double(int)> &aDepth);
std::vector<QLineF> EdgeTicks(const TEdgeScale &aScale, const TTickDepths &aDepths);

// A scale round a centre: the angle a on the scale (degrees) points in the
// direction Zero + a counted as PolarPoint counts (clockwise on the screen,
// 0 straight down, 90 left, 180 up).
struct TDial {
    TRealPoint Centre;
    double Zero = 0.0;

    TRealPoint At(double aDegrees, double aRadius) const;
    // The mark at scale angle aDegrees from radius aFrom to aTo.
    QLineF Tick(double aDegrees, double aFrom, double aTo) const;
    // The box of a label centred at scale angle aDegrees and radius aRadius,
    // aHalfWidth by aHalfHeight, turned so that its top faces away from the
    // centre (upright at the top of the dial). Corners: top left, top
    // right, bottom right, bottom left as the label reads.
    TArray4Point LabelBox(double aDegrees, double aRadius, double aHalfWidth, double aHalfHeight) const;
};

// Marks printed on a translucent face are as dark as on an opaque one: the
// drawable base draws a translucent object with the painter's opacity
// lowered by a factor; while this lives the opacity is raised back (never
// above 1), and it is restored on leaving.
class TOpaqueMarks {
public:
    // aFaceFactor: the factor the face was drawn at (1 for an opaque face).
    TOpaqueMarks(QPainter &aPainter, double aFaceFactor);
    ~TOpaqueMarks();
    TOpaqueMarks(const TOpaqueMarks &) = delete;
    TOpaqueMarks &operator=(const TOpaqueMarks &) = delete;

private:
    QPainter &FPainter;
    double FOpacity;
};

// The lines in one call with the canvas's pen, ends cut square.
void DrawLines(TCanvas &aCanvas, const std::vector<QLineF> &aLines);
// A dot filled in aColor without an outline; the canvas's pen and brush are
// left cleared.
void DrawDot(TCanvas &aCanvas, const TRealPoint &aCentre, double aRadius, TColor aColor);

} // namespace grad
} // namespace mirtas
