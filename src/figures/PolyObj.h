#pragma once
// Polygons with their vertices as handles (多角形, 正多角形): drawn filled
// and outlined in whole pixels, hit inside or near the outline, a dragged
// vertex moves alone, and vertices can be added and taken away.
#include "model/MakeObj.h"
#include "model/MetaObj.h"

namespace mirtas {

class TPolyObj : public TDrawObj {
public:
    TPolyObj(TMakeInfo2 &aInfo, const TObjParam &aParam);

    // The outline a polygon falls back to when a book's is unusable.
    virtual TGrabRect DefaultOutline() const = 0;

    void CreateMode(TSysMode aMode) override;
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    void LoadData(TMetaStream &aStream) override;

    void GrabToPolygon(const TGrabRect &aGrab) override;
    using TDrawObj::DrawObj;
    void DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) override;
    bool PtInObj(const TRealPoint &pPoint) const override;
    // The vertex may not land on a neighbour's pixel.
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    // The vertex alone moves.
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    // Removes vertex pNo while 4 or more remain.
    bool DelPoint(int pNo) override;
    // Adds a vertex at pPoint into the nearest side.
    void SupPoint(const TRealPoint &pPoint) override;
    int MinGrabs() const override { return int(FPolygon.size()); }

protected:
    // The vertex count changed: the handles follow it (forms reset).
    void HandlesFollowOutline();

private:
    bool Hit(const TRealPoint &aPos, double aGrow) const;
};

} // namespace mirtas
