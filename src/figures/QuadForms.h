#pragma once
// The shape rules of the quadrilaterals: default shapes, derived handles, and
// what dragging each handle does (CheckForm / FormatGrab over a grab list).
//
// Handles: corners 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left in
// the default shape; kinds with eight handles add the side midpoints
// 4 = mid(0,3), 5 = mid(1,2), 6 = mid(0,1), 7 = mid(3,2).
#include "platform/RealPoint.h"

namespace mirtas {

enum class TQuadKind { Free, Parallelogram, Trapezoid, Square, Rhombus, Rectangle };

// 8, or 4 for the trapezoid and the square (no side handles).
int QuadGrabCount(TQuadKind aKind);
// The default handles, centred near the origin.
TGrabRect QuadDefault(TQuadKind aKind);
// The first four points as corners, the side midpoints recomputed.
TGrabRect QuadWithDerived(TQuadKind aKind, const TGrabRect &aCorners);

// Whether moving handle aNo of aRect by aOffset gives an acceptable figure.
bool QuadCheckForm(TQuadKind aKind, int aNo, const TGrabRect &aRect, const TRealPoint &aOffset);
// The handles after moving handle aNo by aOffset (aRect unchanged for a
// handle the kind does not have).
TGrabRect QuadFormatGrab(TQuadKind aKind, int aNo, const TRealPoint &aOffset, const TGrabRect &aRect);

// The handle that stays while aGrab is dragged: the square keeps the opposite
// corner; the others use the frame rule 0-2, 1-3, 4-5, 6-7.
int QuadAnchorGrab(TQuadKind aKind, int aGrab);
// The handle checked at the end of creation: 7, or 3 without side handles.
int QuadCreateEndGrab(TQuadKind aKind);

} // namespace mirtas
