#pragma once
// The shape rules of the triangles: default shapes, derived handles, and what
// dragging each handle does (CheckForm / FormatGrab over a grab list).
//
// Handles: vertices 0, 1, 2, then the side handles 3 (side 0-2), 4 (side
// 0-1) and 5 (side 1-2): the side midpoints, or for the equilateral triangle
// the feet of the altitudes from vertices 1, 2 and 0.
#include "platform/RealPoint.h"

namespace mirtas {

enum class TTriKind {
    Free,         // 三角形, and 等積三角形 while authoring
    AreaKeeping,  // 等積三角形 in a lesson: vertices slide parallel to the opposite side
    RightAt1,     // 直角三角形: right angle at vertex 1
    IsoRight,     // 直角2等辺3角形: right angle at vertex 2, hypotenuse 0-1
    Equilateral,  // 正三角形
    Isosceles     // 二等辺三角形: apex 0, base 1-2
};

inline constexpr int kTriGrabCount = 6;
// The handle checked at the end of creation.
inline constexpr int kTriCreateEndGrab = 5;

TGrabRect TriDefault(TTriKind aKind);
// The first three points as vertices, the side handles recomputed.
TGrabRect TriWithDerived(TTriKind aKind, const TGrabRect &aVertices);

bool TriCheckForm(TTriKind aKind, int aNo, const TGrabRect &aRect, const TRealPoint &aOffset);
TGrabRect TriFormatGrab(TTriKind aKind, int aNo, const TRealPoint &aOffset, const TGrabRect &aRect);

// The handle that stays while aGrab is dragged (the right triangles have
// their own table; the others use the frame rule).
int TriAnchorGrab(TTriKind aKind, int aGrab);
// The handle that follows the mouse at creation step aSequence (0 = the drag
// after the press): 5, then 3, 4, 1, 2, 0; -1 after that.
int TriActiveGrab(int aSequence);

} // namespace mirtas
