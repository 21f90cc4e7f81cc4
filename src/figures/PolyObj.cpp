/*
 * Implements the polygons whose vertices are handles. The private maker stores the balance centre
 * each time it recomputes the centre. Search first asks TRepreLeaf, then tests a pixel-rounded
 * position grown by the line width, while PtInObj tests the exact point with no growth. Adding or
 * removing a vertex goes through HandlesFollowOutline, which resizes the grab info and Param.Grabs
 * and rebuilds the maker.
 */
#include "figures/PolyObj.h"

#include "figures/FigureMath.h"
#include "figures/FigureSurface.h"
#include "figures/PolygonForms.h"
#include "model/DrawExe.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"

namespace mirtas {

namespace {

// Outlines read from a book with more vertices than this are not taken.
constexpr std::size_t kMaxVertices = 4096;

// The polygons' maker, which also turns them about their balance centre.
class TPolyFigureMake : public TPolyObjMake {
public:
    using TPolyObjMake::TPolyObjMake;
    void SetCenter() override
    {
        TPolyObjMake::SetCenter();
        // Self gives the base type, hence the cast; an object with no points stores no centre.
        if (auto *obj = dynamic_cast<TDrawObj *>(&Self()); obj && !obj->Points().empty())
            StoreBalanceCentre(*obj, obj->BCenter());
    }
};

} // namespace

TPolyObj::TPolyObj(TMakeInfo2 &aInfo, const TObjParam &aParam) : TDrawObj(aInfo, aParam) {}

void TPolyObj::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TPolyFigureMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

bool TPolyObj::Hit(const TRealPoint &aPos, double aGrow) const
{
    return HitClosedFigure(FPolygon, aPos, Param.Coating, aGrow);
}

TCommonObj *TPolyObj::Search(const TRealPoint &aPos, TSearch aKind)
{
    if (!TRepreLeaf::Search(aPos, aKind))
        return nullptr;
    // Grown by Param.Width so that a click on a thick outline still counts.
    return Hit({double(RoundEven(aPos.rx)), double(RoundEven(aPos.ry))}, Param.Width) ? this : nullptr;
}

bool TPolyObj::PtInObj(const TRealPoint &pPoint) const { return TDrawObj::PtInObj(pPoint) && Hit(pPoint, 0.0); }

void TPolyObj::LoadData(TMetaStream &aStream)
{
    TDrawObj::LoadData(aStream);
    // Fewer than kMinCorners, more than kMaxVertices, or an outline fig::sane rejects falls back
    // to the default.
    if (FPolygon.size() < std::size_t(kMinCorners) || FPolygon.size() > kMaxVertices
        || !fig::sane(FPolygon, FPolygon.size()))
        FPolygon = DefaultOutline();
    // The handle count is made to match the loaded vertex count.
    EnsureHandleCount(*this, int(FPolygon.size()));
}

void TPolyObj::GrabToPolygon(const TGrabRect &aGrab)
{
    // A handle set with fewer than kMinCorners points leaves the outline as it was.
    if (aGrab.size() >= std::size_t(kMinCorners))
        FPolygon = aGrab;
}

void TPolyObj::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) { DrawClosedFigure(*this, aCanvas, aPoints); }

bool TPolyObj::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    return FreePolygonCheckForm(pNo, pRect, pOffset);
}

TGrabRect TPolyObj::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth)
{
    return TDrawObj::FormatGrab(pNo, pOffset, pDragRect, pWidth);
}

bool TPolyObj::DelPoint(int pNo)
{
    // FreePolygonCanDelete rules on the count; the index must also name a vertex.
    if (!FreePolygonCanDelete(int(FPolygon.size())) || pNo < 0 || std::size_t(pNo) >= FPolygon.size())
        return false;
    FPolygon.erase(FPolygon.begin() + pNo);
    HandlesFollowOutline();
    return true;
}

void TPolyObj::SupPoint(const TRealPoint &pPoint)
{
    if (FPolygon.empty() || !std::isfinite(pPoint.rx) || !std::isfinite(pPoint.ry))
        return;
    // Side i runs from vertex i to i + 1, the last wrapping to vertex 0; with the strict
    // comparison a tie keeps the earlier side.
    std::size_t best = 0;
    double bestDistance = -1.0;
    for (std::size_t i = 0; i < FPolygon.size(); ++i) {
        const double d = DistanceToSegment(fig::line(FPolygon[i], FPolygon[(i + 1) % FPolygon.size()]), pPoint);
        if (bestDistance < 0.0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    // Inserted after the side's first vertex, e.g. on a square's closing side 3 to 0 it goes in at
    // index 4, the end.
    FPolygon.insert(FPolygon.begin() + std::ptrdiff_t(best + 1), pPoint);
    HandlesFollowOutline();
}

void TPolyObj::HandlesFollowOutline()
{
    // Both the grab info and Param.Grabs take the new count.
    EnsureGrabInfo().SetCount(int(FPolygon.size()));
    Param.Grabs = int(FPolygon.size());
    if (Maker())
        Maker()->Refresh();
}

} // namespace mirtas
