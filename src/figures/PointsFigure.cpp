/*
 * Keeps the outline points and the handle count of point figures in step. Loading and handle drags
 * check the new point count before taking it, loading falling back to the default outline;
 * deleting and inserting a point go through PointsChanged, which makes the handle count follow and
 * the maker rebuild. TakeShape takes a reshaped outline from the own-value functions and only
 * rebuilds the maker.
 */
#include "figures/PointsFigure.h"

#include "figures/LineEdit.h"
#include "figures/LineFigure.h"
#include "model/CustomMaker.h"

#include <cmath>

namespace mirtas {

TPointsFigure::TPointsFigure(TMakeInfo2 &aInfo, const TObjParam &aParam, bool aClosed)
    : TDrawObj(aInfo, aParam), FClosed(aClosed)
{
}

void TPointsFigure::LoadData(TMetaStream &aStream)
{
    TDrawObj::LoadData(aStream);
    // A book outline that is unusable for MinPoints or longer than kMaxLinePoints is replaced by
    // the default.
    if (!UsableOutline(FPolygon, std::size_t(MinPoints())) || FPolygon.size() > std::size_t(kMaxLinePoints))
        FPolygon = DefaultOutline();
    FollowPointCount(*this);
}

void TPointsFigure::GrabToPolygon(const TGrabRect &aGrab)
{
    // A handle set of the wrong size is ignored and the old points stay.
    if (aGrab.size() < std::size_t(MinPoints()) || aGrab.size() > std::size_t(kMaxLinePoints))
        return;
    FPolygon = aGrab;
    FollowPointCount(*this);
}

bool TPointsFigure::DeletePoint(int pNo)
{
    // CanDeletePoint rules on both the index and the point count.
    if (!CanDeletePoint(pNo, int(FPolygon.size())))
        return false;
    FPolygon.erase(FPolygon.begin() + pNo);
    PointsChanged();
    return true;
}

void TPointsFigure::SupPoint(const TRealPoint &pPoint)
{
    if (!std::isfinite(pPoint.rx) || !std::isfinite(pPoint.ry))
        return;
    // InsertIndex picks the place; when it gives none, nothing is inserted.
    if (const std::optional<int> at = InsertIndex(FPolygon, pPoint, FClosed)) {
        FPolygon.insert(FPolygon.begin() + *at, pPoint);
        PointsChanged();
    }
}

void TPointsFigure::PointsChanged()
{
    FollowPointCount(*this);
    if (Maker())
        Maker()->Refresh();
}

bool TPointsFigure::TakeShape(const std::optional<TGrabRect> &aPoints)
{
    // An empty optional means the value was refused; the points stay.
    if (!aPoints)
        return false;
    FPolygon = *aPoints;
    if (Maker())
        Maker()->Refresh();
    return true;
}

} // namespace mirtas
