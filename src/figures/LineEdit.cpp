/*
 * Implements the handle rules of the line figures. The check forms test a moved copy made by
 * MovePoint and never change the input. The closed curve's check samples the moved curve at a
 * spacing from ShapeCheckSpacing and asks IsSimplePolygon whether it crosses itself. Anchor
 * functions pick the fixed handle, and InsertIndex finds where a new point goes by the nearest
 * segment.
 */
#include "figures/LineEdit.h"

#include "figures/CurveSampling.h"
#include "figures/LineSampling.h"
#include "platform/GeomFunc.h"
#include "platform/GeomTypes.h"

#include <cmath>
#include <limits>

namespace mirtas {

namespace {

bool IsPoint(const TGrabRect &points, int no) { return no >= 0 && std::size_t(no) < points.size(); }

// kShapeCheckSpacing, widened so that the loop gives at most
// kShapeCheckMaxSamples samples.
int ShapeCheckSpacing(const TGrabRect &points)
{
    // The first point is appended so that the closing segment counts in the length.
    TGrabRect loop = points;
    if (!loop.empty())
        loop.push_back(loop.front());
    // Length divided by spacing must stay within kShapeCheckMaxSamples, so the spacing is rounded
    // up from their quotient.
    const double wanted = std::ceil(PolylineLength(loop) / kShapeCheckMaxSamples);
    if (!(wanted > kShapeCheckSpacing))
        return kShapeCheckSpacing; // also a length that is not a number
    // Clamped so that an enormous length does not overflow the int conversion.
    return wanted < double(std::numeric_limits<int>::max()) ? int(wanted) : std::numeric_limits<int>::max();
}

} // namespace

TGrabRect MovePoint(const TGrabRect &points, int no, const TRealPoint &offset)
{
    TGrabRect out = points;
    if (IsPoint(points, no)) {
        out[std::size_t(no)].rx += offset.rx;
        out[std::size_t(no)].ry += offset.ry;
    }
    return out;
}

bool StraightCheckForm(const TGrabRect &points, int no, const TRealPoint &offset, int width)
{
    if (points.size() < 2 || (no != 0 && no != 1))
        return false;
    // Lines wider than kThinLineWidth accept any end move.
    if (width > kThinLineWidth)
        return true;
    const TGrabRect moved = MovePoint(points, no, offset);
    // Indices 0 and 1 exist because size ≥ 2 was checked.
    return Distance(moved[0], moved[1]) >= kMinLineLength;
}

bool PolylineCheckForm(const TGrabRect &points, int no, const TRealPoint &offset)
{
    if (!IsPoint(points, no))
        return false;
    const TRealRect box = RealBoundingRect(MovePoint(points, no, offset));
    return std::hypot(box.width(), box.height()) > kMinDiagonal;
}

bool ClosedCurveCheckForm(const TGrabRect &points, int no, const TRealPoint &offset, bool creating)
{
    if (!IsPoint(points, no))
        return false;
    if (creating)
        return true;
    const TGrabRect moved = MovePoint(points, no, offset);
    return IsSimplePolygon(ClosedCurveSamples(moved, ShapeCheckSpacing(moved)));
}

int StraightAnchor(int no)
{
    if (no == 0)
        return 1;
    if (no == 1)
        return 0;
    return -1;
}

int PolylineAnchor(int no, int count)
{
    if (no < 0 || no >= count)
        return -1;
    // Point 0 anchors itself; point 3 is anchored by point 2.
    return no == 0 ? 0 : no - 1;
}

int OpenCurveAnchor(int no, int count)
{
    if (no < 0 || no >= count || count < 2)
        return -1;
    // With count 5: point 0 gives 4, point 4 gives 0, point 2 gives 1.
    if (no == 0)
        return count - 1;
    if (no == count - 1)
        return 0;
    return no - 1;
}

int ClosedCurveAnchor(int no, int count)
{
    if (no < 0 || no >= count)
        return -1;
    // The 64-bit sum cannot overflow. Count 6, no 4 gives (4+3)%6 = 1; count 5, no 4 gives (4+2)%5
    // = 1.
    return int((std::int64_t(no) + count / 2) % count);
}

bool CanDeletePoint(int no, int count) { return count >= kMinPointsToDelete && no >= 0 && no < count; }

std::optional<int> InsertIndex(const TGrabRect &points, const TRealPoint &p, bool closed)
{
    const std::size_t n = points.size();
    // Fewer than two points have no segment; kMaxLinePoints or more is full.
    if (n < 2 || n >= std::size_t(kMaxLinePoints))
        return std::nullopt;
    // When closed, the modulo adds the segment from the last point back to point 0.
    const std::size_t segments = closed ? n : n - 1;
    std::size_t best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < segments; ++i) {
        const double d = DistanceToSegment(TRealLine::fromPoints(points[i], points[(i + 1) % n]), p);
        // The strict comparison keeps the first of equally near segments.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // If every distance was NaN or infinite, no index is given.
    if (!std::isfinite(bestDistance))
        return std::nullopt;
    // The index follows the segment's start: the segment from 2 to 3 gives 3, and the closing
    // segment gives n, an append.
    return int(best + 1);
}

} // namespace mirtas
