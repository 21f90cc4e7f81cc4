#pragma once
// Point lists with breaks, as traces and the path shapes they leave keep
// them: the points in use are the first n of the outline (n in
// Param.ObjValue, the array is usually longer), and a point whose two
// coordinates are both negative is a break, after which the next point
// starts a new stroke.
#include "platform/Color.h"
#include "platform/RealPoint.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>

namespace mirtas {

class TCanvas;

// The break every new list holds at point 0.
inline constexpr TRealPoint kBreakPoint{-2147483647.0, -2147483647.0};

// A break: both coordinates negative. A coordinate that is not a number
// (from a damaged book) counts as a break too, so it is never drawn.
bool IsBreak(const TRealPoint &aPoint);

// The thinning rule. q is the last fixed point of a list (point n - 2),
// p the new position, aZoom the page zoom: a new point is kept when the
// move, measured at zoom 1, is longer than 32 pixels in x plus y, or at
// least one pixel on both axes; otherwise p replaces the moving end.
bool KeepsNewPoint(const TRealPoint &q, const TRealPoint &p, double aZoom);

// Appends or replaces by the thinning rule: point n - 2 is q, point n - 1
// the moving end. aThin false always appends. Returns the new n. aPoints
// must hold at least n + 1 entries (checked; nothing happens otherwise).
int PlaceByThinning(TGrabRect &aPoints, int n, const TRealPoint &p, double aZoom, bool aThin);

// n limited to the points the array holds (0 for a negative count).
int PointsInUse(const TGrabRect &aPoints, std::int32_t n);

// The most points a trace or a path shape keeps in use. Past it, the path
// is thinned out (ThinOutStrokes) so that a long lesson can neither use up
// memory nor slow the drawing down.
inline constexpr int kMaxPathPoints = 20000;

// Drops every second interior point of each stroke among the first n; the
// first and last point of every stroke and every break stay. The entries
// from n on follow the kept ones unchanged. Returns the new n.
int ThinOutStrokes(TGrabRect &aPoints, int n);

// n within kMaxPathPoints: thinned out (as often as that still gains
// something) while above it. Returns the new n; aThinned learns whether
// any point went.
int KeepWithinBound(TGrabRect &aPoints, int n, bool *aThinned = nullptr);

// What reading a stored path gave up to stay within the bound: the points
// in use before and after (Before 0: nothing was given up).
struct TReadThinning {
    int Before = 0;
    int After = 0;
};
// A path as read from a book: thinned out within the bound, and spare
// entries beyond its points cut off when the array is longer than the bound
// allows (a stored array holds at most a few dozen of them).
TReadThinning BoundReadPath(TGrabRect &aPoints, int n);
// The warning for the book's reader: which object lost points, how many.
QString ThinnedPathText(const QString &aName, const TReadThinning &aThinning);

// The rounded point, kept within the range the model's boxes can hold.
QPoint PagePixel(const TRealPoint &aPoint);

// The point rectangle: (x - w - 1, y - w - 1) to (x + w + 1, y + w + 1)
// around the rounded point, w the line width.
QRect PointRect(const TRealPoint &aPoint, int aWidth);

// Whether the first n points hold a point that is not a break; aAt, when
// given, learns the first (aLast false) or the last one.
bool FindDrawnPoint(const TGrabRect &aPoints, int n, bool aLast, TRealPoint *aAt = nullptr);

// The box from the smallest to the largest rounded coordinates of the
// points that are not breaks among the first n, as the model keeps boxes
// (width = right - left, see TCustomMaker::PointsBox); a null rectangle
// when there are none.
QRect DrawnPointsBox(const TGrabRect &aPoints, int n);

// Every point that is not a break changes by aChange; breaks stay breaks.
template <typename F>
void ForDrawnPoints(TGrabRect &aPoints, F aChange)
{
    for (TRealPoint &p : aPoints)
        if (!IsBreak(p))
            aChange(p);
}

// The polyline with breaks over the first n points: a solid round pen of
// aColor, aWidth pixels (at least 1), each point scaled by aScale and then
// shifted by aShift. Breaks are found on the points as given, before the
// scaling. A stroke of a single point draws nothing.
void DrawBrokenPolyline(TCanvas &aCanvas, const TGrabRect &aPoints, int n, TColor aColor, int aWidth,
                        double aScale = 1.0, const TRealPoint &aShift = {});

// A path's polyline kept as a picture of its bounds, so that drawing an
// unchanged path again costs a copy instead of a wide round-joined stroke
// (which takes milliseconds for a long lesson's path). The picture is
// drawn only where copying it gives exactly the pixels of stroking: a
// raster page, unscaled (a whole-pixel shift at most), without smoothing,
// fully opaque painting over what is there. Anywhere else (printing,
// recording, zoomed or translucent painting) the path is stroked as
// before. The picture is redrawn when the points in use, the width or the
// colour change.
class TStrokeCache {
public:
    // As DrawBrokenPolyline (unscaled, unshifted).
    void Draw(TCanvas &aCanvas, const TGrabRect &aPoints, int n, TColor aColor, int aWidth);
    // Forget the picture (its memory goes with it).
    void Clear();
    // Whether a picture is kept (for tests and measurements).
    bool HasPicture() const { return !FImage.isNull(); }

private:
    std::uint64_t FKey = 0;
    QPoint FOrigin;
    QImage FImage;
};

} // namespace mirtas
