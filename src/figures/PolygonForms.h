#pragma once
// The shape rules of the polygons: the free polygon placed vertex by vertex,
// the regular pentagon and hexagon, and the regular polygon of N corners.
#include "platform/RealPoint.h"

namespace mirtas {

// --- free polygon -----------------------------------------------------------
TGrabRect FreePolygonDefault();
// While creating: whether a vertex at aPos may follow the aPlaced ones (not
// on vertex 0's pixel; from the third vertex on, at least 5 from the line
// through vertices 0 and 1).
bool FreePolygonAccepts(const TGrabRect &aPlaced, const TRealPoint &aPos);
// Vertex k turns about the vertex before it (the last one for vertex 0).
int FreePolygonAnchor(int aGrab, int aCount);
// A vertex may be deleted while the polygon has at least 4.
inline bool FreePolygonCanDelete(int aCount) { return aCount >= 4; }
// A vertex drag moves that vertex; refused on a neighbour's pixel.
bool FreePolygonCheckForm(int aNo, const TGrabRect &aRect, const TRealPoint &aOffset);

// --- regular polygons -----------------------------------------------------
inline constexpr int kMinCorners = 3;
inline constexpr int kMaxCorners = 50;
inline constexpr int kDefaultCorners = 7;
// N kept within 3..50.
int ClampCorners(int aCount);

// N vertices at 360 / N degree steps from aFirst round aCentre, clockwise on
// screen unless aClockwise is false.
TGrabRect RegularVertices(int aCount, const TRealPoint &aCentre, const TRealPoint &aFirst, bool aClockwise = true);

TGrabRect PentagonDefault();
TGrabRect HexagonDefault();
// N vertices from straight up, at distance 50 from the origin.
TGrabRect NGonDefault(int aCount);

// A vertex of the pentagon slides along its axis of symmetry; the side
// opposite it stays on its line; rebuilt regular round the new centre.
bool PentagonCheckForm(int aNo, const TGrabRect &aRect, const TRealPoint &aOffset);
TGrabRect PentagonFormatGrab(int aNo, const TRealPoint &aOffset, const TGrabRect &aRect);
// A vertex of the hexagon slides along the long diagonal; the opposite
// vertex stays; rebuilt regular.
bool HexagonCheckForm(int aNo, const TGrabRect &aRect, const TRealPoint &aOffset);
TGrabRect HexagonFormatGrab(int aNo, const TRealPoint &aOffset, const TGrabRect &aRect);

// The centre of a regular polygon from its vertices.
TRealPoint NGonCentre(const TGrabRect &aRect);
// Any vertex dragged: all rebuilt from vertex 0's direction at the dragged
// position's distance from the centre (scaling without turning).
bool NGonCheckForm(int aNo, const TGrabRect &aRect, const TRealPoint &aOffset);
TGrabRect NGonFormatGrab(int aNo, const TRealPoint &aOffset, const TGrabRect &aRect);
// The same polygon with another number of corners: same centre, radius and
// first direction.
TGrabRect NGonWithCorners(const TGrabRect &aRect, int aCount);

} // namespace mirtas
