#pragma once
// The base of the polyline and the two curves: a drawable whose every outline
// point is a handle. Creation adds a point with each click; points can be
// taken out (from 4 points on) and put in; the handle count follows the
// points. (The polygons' base TPolyObj does not fit them: its drawing, hit
// test and loading rules are those of closed polygons of 3 or more corners.)
#include "model/MetaObj.h"

#include <optional>

namespace mirtas {

class TPointsFigure : public TDrawObj {
public:
    // aClosed: the outline is a loop (a point put in may go into the
    // closing segment).
    TPointsFigure(TMakeInfo2 &aInfo, const TObjParam &aParam, bool aClosed);

    // The outline a figure starts from, and falls back to when a book's is
    // unusable.
    virtual TGrabRect DefaultOutline() const = 0;
    // Fewest points the figure keeps.
    virtual int MinPoints() const { return 2; }

    void LoadData(TMetaStream &aStream) override;
    // The handles become the points (when there are enough), and the handle
    // count follows.
    void GrabToPolygon(const TGrabRect &aGrab) override;
    // Each click adds a point, which then follows the mouse.
    int ActiveGrab(int pSequence) const override { return pSequence + 1; }

    // Removes point pNo when it is one and at least 4 points are there.
    virtual bool DeletePoint(int pNo);
    bool DelPoint(int pNo) override { return DeletePoint(pNo); }
    // Puts a point into the segment nearest to it.
    void SupPoint(const TRealPoint &pPoint) override;

protected:
    // Call from the constructor of the final class.
    void SetDefaultOutline() { FPolygon = DefaultOutline(); }
    // The points changed: handles follow, the maker rebuilds.
    void PointsChanged();
    // Sets the points to a scaled copy that gives the own value, and rebuilds.
    bool TakeShape(const std::optional<TGrabRect> &aPoints);

private:
    bool FClosed;
};

} // namespace mirtas
