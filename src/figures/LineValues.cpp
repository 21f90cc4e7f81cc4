/*
 * Converts between line figure geometry and own values: lengths in millimetres for the straight
 * line, polyline and open curve, area in square centimetres for the closed curve, and degrees for
 * the arrow. Each WithValue function returns new points or nullopt and leaves the input alone.
 * Polyline and open curve go through the iterative ScaledToLength; the closed curve takes at most
 * two area scalings about the given centre.
 */
#include "figures/LineValues.h"

#include "figures/ArrowShape.h"
#include "figures/LineSampling.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"

#include <cmath>
#include <numbers>

namespace mirtas {

namespace {

// Multiplies degrees into radians.
constexpr double kDegree = std::numbers::pi / 180.0;
// Most scalings taken to reach a wanted length.
constexpr int kScalingPasses = 4;

bool ValidScale(double pixelsPerMM) { return std::isfinite(pixelsPerMM) && pixelsPerMM > 0.0; }

int Millimetres(double lengthPx, double pixelsPerMM)
{
    // An unusable scale reads as 0 mm.
    return ValidScale(pixelsPerMM) ? RoundEven(lengthPx / pixelsPerMM) : 0;
}

// Scaled so that a length measured by lengthOf becomes v mm. A curve is
// measured on samples whose number follows its size, so one scaling can
// miss; the factor is taken again on the scaled points until it holds.
template <typename Length>
std::optional<TGrabRect> ScaledToLength(const TGrabRect &points, const TRealPoint &centre, double v,
                                        double pixelsPerMM, Length lengthOf)
{
    if (!(v > 0.0) || !std::isfinite(v) || !ValidScale(pixelsPerMM))
        return std::nullopt;
    // Wanted pixels: 50 mm at 4 px/mm is 200 px.
    const double wanted = v * pixelsPerMM;
    TGrabRect out = points;
    for (int pass = 0; pass < kScalingPasses; ++pass) {
        const double length = lengthOf(out);
        const double k = wanted / length;
        // A zero length makes k infinite, which is caught here. A failure on the first pass gives
        // none; a later one keeps the scalings already made.
        if (!(length > 0.0) || !std::isfinite(k) || !(k > 0.0)) {
            if (pass == 0)
                return std::nullopt; // no length to scale
            break;
        }
        // A factor within 1e-12 of 1 means the length already holds.
        if (std::abs(k - 1.0) < 1e-12)
            break;
        out = ScaleAbout(out, centre, k);
    }
    return out;
}

double ClosedArea(const TGrabRect &points) { return PolygonArea(ClosedCurveAreaPoints(points)); }

} // namespace

TGrabRect ScaleAbout(const TGrabRect &points, const TRealPoint &centre, double k)
{
    TGrabRect out;
    out.reserve(points.size());
    for (const TRealPoint &p : points)
        out.push_back({centre.rx + (p.rx - centre.rx) * k, centre.ry + (p.ry - centre.ry) * k});
    return out;
}

int StraightValue(const TGrabRect &points, double pixelsPerMM)
{
    if (points.size() < 2)
        return 0;
    return Millimetres(Distance(points[0], points[1]), pixelsPerMM);
}

std::optional<TGrabRect> StraightWithValue(const TGrabRect &points, double v, double pixelsPerMM)
{
    // Values below 1 mm are refused.
    if (points.size() < 2 || !(v >= 1.0) || !std::isfinite(v) || !ValidScale(pixelsPerMM))
        return std::nullopt;
    // The value is rounded to whole mm, and only point 1 moves, along its direction from point 0:
    // 30 mm at 2 px/mm with length 20 gives k = 3, so point 1 ends 60 px away.
    const int mm = RoundEven(v);
    const double length = Distance(points[0], points[1]);
    if (!(length > 0.0) || !std::isfinite(length))
        return std::nullopt;
    const double k = mm * pixelsPerMM / length;
    TGrabRect out = points;
    out[1] = {points[0].rx + (points[1].rx - points[0].rx) * k, points[0].ry + (points[1].ry - points[0].ry) * k};
    return out;
}

int PolylineValue(const TGrabRect &points, double pixelsPerMM)
{
    return Millimetres(PolylineLength(points), pixelsPerMM);
}

std::optional<TGrabRect> PolylineWithValue(const TGrabRect &points, const TRealPoint &centre, double v,
                                           double pixelsPerMM)
{
    return ScaledToLength(points, centre, v, pixelsPerMM, PolylineLength);
}

int OpenCurveValue(const TGrabRect &points, double pixelsPerMM)
{
    return Millimetres(OpenCurveLength(points), pixelsPerMM);
}

std::optional<TGrabRect> OpenCurveWithValue(const TGrabRect &points, const TRealPoint &centre, double v,
                                            double pixelsPerMM)
{
    return ScaledToLength(points, centre, v, pixelsPerMM, OpenCurveLength);
}

double ClosedCurveValue(const TGrabRect &points, double pixelsPerMM)
{
    if (!ValidScale(pixelsPerMM))
        return 0.0;
    return AreaToSquareCm(ClosedArea(points), pixelsPerMM);
}

std::optional<TGrabRect> ClosedCurveWithValue(const TGrabRect &points, const TRealPoint &centre, double v,
                                              double pixelsPerMM)
{
    if (!(v > 0.0) || !std::isfinite(v) || !ValidScale(pixelsPerMM))
        return std::nullopt;
    // The target cm² becomes px² through ×100 and ×ppmm².
    const double wanted = v * 100.0 * pixelsPerMM * pixelsPerMM;
    auto factor = [&](const TGrabRect &pts) -> std::optional<double> {
        const double area = ClosedArea(pts);
        if (!(area > 0.0) || !std::isfinite(area))
            return std::nullopt;
        const double k = std::sqrt(wanted / area);
        if (!std::isfinite(k) || !(k > 0.0))
            return std::nullopt;
        return k;
    };
    const std::optional<double> k1 = factor(points);
    if (!k1)
        return std::nullopt;
    TGrabRect out = ScaleAbout(points, centre, *k1);
    // The second factor corrects the area the resampled curve measures; if it fails, the first
    // scaling stands.
    if (const std::optional<double> k2 = factor(out))
        out = ScaleAbout(out, centre, *k2);
    return out;
}

int ArrowValue(const TGrabRect &points)
{
    if (points.size() < apCount)
        return 0;
    // The corner's angle between tail and tip, in degrees, rounded and taken modulo 360.
    const double degrees = AngleBetween(points[apCorner], points[apTail], points[apTip]) / kDegree;
    return RoundEven(degrees) % 360;
}

std::optional<TGrabRect> ArrowWithValue(const TGrabRect &points, double v)
{
    if (points.size() < apCount || !std::isfinite(v))
        return std::nullopt;
    const TRealPoint &corner = points[apCorner];
    // An arm of zero length has no angle, so it is refused.
    if (!(Distance(corner, points[apTip]) > 0.0) || !(Distance(corner, points[apTail]) > 0.0))
        return std::nullopt;
    // v is reduced modulo 360, rounded to whole degrees and turned into a normalised angle in
    // radians.
    const double wanted = NormalAngle(double(RoundEven(std::fmod(v, 360.0))) * kDegree);
    // Tip and head turn by the same amount about the corner, so the head follows the tip while the
    // corner and tail stay put.
    const double turn = AngleBetween(corner, points[apTail], points[apTip]) - wanted;
    TGrabRect out = points;
    out[apTip] = RotateAbout(points[apTip], corner, turn);
    out[apHead] = RotateAbout(points[apHead], corner, turn);
    return out;
}

} // namespace mirtas
