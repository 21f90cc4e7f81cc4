#pragma once
// The own values ("固有値") of the line figures as functions of their points:
// lengths in whole millimetres, the closed curve's area in square
// centimetres, the arrow's bend in whole degrees, and the reshaped points
// that give a wanted value. Points are page pixels at zoom 1, so no value
// depends on the zoom the page is shown at. pixelsPerMM is the screen's scale.
// A figure that cannot take the value (no length, no area, a value out of
// range, a scale that is not positive) gets none.
#include "platform/RealPoint.h"

#include <optional>

namespace mirtas {

// The points scaled by k about the centre.
TGrabRect ScaleAbout(const TGrabRect &points, const TRealPoint &centre, double k);

// Straight line: round(length / pixelsPerMM).
int StraightValue(const TGrabRect &points, double pixelsPerMM);
// The second end moved along the line so that the length becomes v mm
// (v rounded to whole millimetres); v below 1 is refused.
std::optional<TGrabRect> StraightWithValue(const TGrabRect &points, double v, double pixelsPerMM);

// Polyline: round(sum of the segment lengths / pixelsPerMM).
int PolylineValue(const TGrabRect &points, double pixelsPerMM);
// Scaled about the centre so that the length becomes v mm (v > 0).
std::optional<TGrabRect> PolylineWithValue(const TGrabRect &points, const TRealPoint &centre, double v,
                                           double pixelsPerMM);

// Open curve: round(length of the drawn curve / pixelsPerMM).
int OpenCurveValue(const TGrabRect &points, double pixelsPerMM);
// As the polyline; since the samples follow the curve's size, the scaling is
// taken again on the scaled curve until the length holds (a few times at most).
std::optional<TGrabRect> OpenCurveWithValue(const TGrabRect &points, const TRealPoint &centre, double v,
                                            double pixelsPerMM);

// Closed curve: the area of the drawn curve in square centimetres (whole
// square millimetres / 100); 0 when it has none.
double ClosedCurveValue(const TGrabRect &points, double pixelsPerMM);
// Scaled about the centre so that the area becomes v cm² (v > 0); the
// factor is taken twice, the second time on the scaled curve, since the
// sampling follows the size.
std::optional<TGrabRect> ClosedCurveWithValue(const TGrabRect &points, const TRealPoint &centre, double v,
                                              double pixelsPerMM);

// Arrow: the angle at the corner from the tail arm round to the tip arm, in
// whole degrees (0 ... 359).
int ArrowValue(const TGrabRect &points);
// The tip and the head point turned about the corner so that the angle
// becomes v degrees (rounded); the tail stays. None when an arm has no length.
std::optional<TGrabRect> ArrowWithValue(const TGrabRect &points, double v);

} // namespace mirtas
