/*
 * Works out where graduation marks go and draws them. A TEdgeScale counts its ticks, and each tick
 * runs from a point on the edge to a point at its depth across it. A TDial turns scale angles into
 * points and label boxes around a centre. TOpaqueMarks lifts the painter's opacity while marks are
 * drawn and restores it when it goes out of scope. DrawLines and DrawDot then paint these shapes
 * on the canvas.
 */
#include "tools/Graduation.h"

#include "platform/Canvas.h"
#include "platform/GeomFunc.h"

#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirtas::grad {

namespace {

bool positive(double v) { return std::isfinite(v) && v > 0.0; }

QPointF qpt(const TRealPoint &p) { return {p.rx, p.ry}; }

} // namespace

int TEdgeScale::Count() const
{
    if (!positive(Step) || !positive(Length))
        return 0;
    const double ratio = Length / Step;
    // An infinite ratio from a tiny step also ends here, before the int cast could overflow.
    if (!(ratio < double(kMaxTicks) + 1.0))
        return kMaxTicks;
    // Example: Length 10, Step 2 gives ratio 5, but 5 × 2 is not below 10, so the count drops to
    // 4.
    int n = int(std::floor(ratio));
    // Ticks stand strictly inside the length.
    while (n > 0 && !(n * Step < Length))
        --n;
    return n;
}

TRealPoint TEdgeScale::At(double aAlong, double aAcross) const
{
    // With Bearing 0, along is (0, -1) and across is (1, 0), so At(10, 3) is Origin + (3, -10).
    const double s = std::sin(Bearing), c = std::cos(Bearing);
    // Along: (sin b, -cos b); to the right of it on the screen: (cos b, sin b).
    return {Origin.rx + aAlong * s + aAcross * c, Origin.ry - aAlong * c + aAcross * s};
}

std::vector<QLineF> EdgeTicks(const TEdgeScale &aScale, const std::function<double(int)> &aDepth)
{
    std::vector<QLineF> lines;
    const int n = aScale.Count();
    // A depth that is not finite is not rejected here; its tick is drawn with no length (depth 0).
    if (n <= 0 || !aDepth || !std::isfinite(aScale.Bearing) || !std::isfinite(aScale.Origin.rx)
        || !std::isfinite(aScale.Origin.ry))
        return lines;
    lines.reserve(std::size_t(n));
    for (int i = 1; i <= n; ++i) {
        const double along = i * aScale.Step;
        const double depth = aDepth(i);
        lines.emplace_back(qpt(aScale.At(along, 0.0)), qpt(aScale.At(along, std::isfinite(depth) ? depth : 0.0)));
    }
    return lines;
}

std::vector<QLineF> EdgeTicks(const TEdgeScale &aScale, const TTickDepths &aDepths)
{
    // The lambda holds aDepths by reference and is used only within this call.
    return EdgeTicks(aScale, [&aDepths](int i) { return aDepths.Of(i); });
}

TRealPoint TDial::At(double aDegrees, double aRadius) const { return PolarPoint(Centre, Zero + aDegrees, aRadius); }

QLineF TDial::Tick(double aDegrees, double aFrom, double aTo) const
{
    return {qpt(At(aDegrees, aFrom)), qpt(At(aDegrees, aTo))};
}

TArray4Point TDial::LabelBox(double aDegrees, double aRadius, double aHalfWidth, double aHalfHeight) const
{
    const TRealPoint c = At(aDegrees, aRadius);
    // Upright the label's top faces straight up (PolarPoint 180); turning it
    // clockwise by the difference makes it face the label's direction.
    const double turn = (Zero + aDegrees - 180.0) * std::numbers::pi / 180.0;
    // The box is built upright about c, then turned. A turn that is not finite leaves it upright.
    const TGrabRect corners = RotateAbout(TGrabRect{{c.rx - aHalfWidth, c.ry - aHalfHeight},
                                                    {c.rx + aHalfWidth, c.ry - aHalfHeight},
                                                    {c.rx + aHalfWidth, c.ry + aHalfHeight},
                                                    {c.rx - aHalfWidth, c.ry + aHalfHeight}},
                                          c, std::isfinite(turn) ? turn : 0.0);
    return {corners[0], corners[1], corners[2], corners[3]};
}

TOpaqueMarks::TOpaqueMarks(QPainter &aPainter, double aFaceFactor) : FPainter(aPainter), FOpacity(aPainter.opacity())
{
    // Example: opacity 0.5 and factor 0.25 give min(1, 2) = 1. A factor that is 1, above 1 or not
    // positive leaves the opacity as it is.
    const double marks = positive(aFaceFactor) && aFaceFactor < 1.0 ? std::min(1.0, FOpacity / aFaceFactor) : FOpacity;
    if (marks != FOpacity)
        FPainter.setOpacity(marks);
}

TOpaqueMarks::~TOpaqueMarks()
{
    // Puts back the opacity recorded at construction, so this object must not outlive the painter.
    if (FPainter.opacity() != FOpacity)
        FPainter.setOpacity(FOpacity);
}

void DrawLines(TCanvas &aCanvas, const std::vector<QLineF> &aLines)
{
    if (aLines.empty())
        return;
    QPainter &painter = aCanvas.painter();
    const QPen pen = painter.pen();
    // A pen that is already flat draws at once. Otherwise a flat copy is used and the caller's pen
    // is put back afterwards.
    if (pen.capStyle() == Qt::FlatCap) {
        painter.drawLines(aLines.data(), int(aLines.size()));
        return;
    }
    // Marks end where they are measured to (a round cap would lengthen
    // each by half the pen's width), and flat ends are quicker to fill.
    QPen flat = pen;
    flat.setCapStyle(Qt::FlatCap);
    painter.setPen(flat);
    painter.drawLines(aLines.data(), int(aLines.size()));
    painter.setPen(pen);
}

void DrawDot(TCanvas &aCanvas, const TRealPoint &aCentre, double aRadius, TColor aColor)
{
    if (!positive(aRadius) || !std::isfinite(aCentre.rx) || !std::isfinite(aCentre.ry))
        return;
    aCanvas.clearPen();
    aCanvas.setBrush(aColor);
    aCanvas.painter().drawEllipse(qpt(aCentre), aRadius, aRadius);
    aCanvas.clearBrush();
}

} // namespace mirtas::grad
