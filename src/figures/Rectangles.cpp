/*
 * Binds six quadrilateral classes to one base that stores its kind and passes every shape rule to
 * the QuadForms functions. The outline FPolygon is the handle list: the first four entries are
 * corners, and any further ones are side midpoints that QuadWithDerived recomputes whenever the
 * outline is set, loaded or reshaped. Drawing, hit tests, the own value and the area points read
 * only the corners, so the midpoints never change them. Each leaf class only picks a kind and
 * registers its ClassInfo.
 */
#include "figures/Rectangles.h"

#include "figures/FigureMath.h"
#include "figures/FigureSurface.h"
#include "model/DrawExe.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"

namespace mirtas {

// The base maker sets the bounds first. The balance centre is then replaced by the centroid of the
// first four points; for corners (0,0), (4,0), (4,2), (0,2) that is (2,1). An object with no
// points keeps the base centre.
void TDrawRectMake::SetCenter()
{
    TMakeObj::SetCenter();
    if (auto *obj = dynamic_cast<TDrawObj *>(&Self()); obj && !obj->Points().empty())
        StoreBalanceCentre(*obj, CentroidOfFirst(obj->Points(), 4));
}

// The handle count given to the parameters comes from the kind (8, or 4 without side handles). The
// default shape then replaces whatever outline the base set up.
TCustomRect::TCustomRect(TMakeInfo2 &aInfo, TQuadKind aKind)
    : TDrawObj(aInfo, FigureParam(QuadGrabCount(aKind))), FKind(aKind)
{
    FPolygon = QuadDefault(aKind);
}

// An outline shorter than four points gives a shorter list. Nothing is padded.
TGrabRect TCustomRect::Corners() const
{
    return TGrabRect(FPolygon.begin(), FPolygon.begin() + std::min<std::size_t>(4, FPolygon.size()));
}

// The executor is attached only in smExec; in any other mode the object gets the maker alone.
void TCustomRect::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TDrawRectMake>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

bool TCustomRect::Hit(const TRealPoint &aPos, double aGrow) const
{
    return HitClosedFigure(Corners(), aPos, Param.Coating, aGrow);
}

TCommonObj *TCustomRect::Search(const TRealPoint &aPos, TSearch aKind)
{
    if (!TRepreLeaf::Search(aPos, aKind))
        return nullptr;
    // The position is rounded with RoundEven before the test, and the figure is grown by the line
    // width for it.
    return Hit({double(RoundEven(aPos.rx)), double(RoundEven(aPos.ry))}, Param.Width) ? this : nullptr;
}

// The base test and an exact closed-figure hit, with no growth, must both pass.
bool TCustomRect::PtInObj(const TRealPoint &pPoint) const { return TDrawObj::PtInObj(pPoint) && Hit(pPoint, 0.0); }

bool TCustomRect::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Data(aCommand, aArg);
    // Scaling to a requested area starts from the current area of the four corners.
    return ScaleToArea(*this, PolygonArea(Corners()), aArg);
}

bool TCustomRect::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Value(aCommand, aArg);
    AnswerArea(*this, PolygonArea(Corners()), aArg);
    return true;
}

void TCustomRect::LoadData(TMetaStream &aStream)
{
    TDrawObj::LoadData(aStream);
    // Outlines read from a book are checked: one that is too short or out of
    // range gives way to the default shape.
    FPolygon = fig::sane(FPolygon, 4) ? QuadWithDerived(FKind, FPolygon) : QuadDefault(FKind);
    // This runs after the outline is settled, so the handle count matches the kind whichever
    // branch was taken.
    EnsureHandleCount(*this, QuadGrabCount(FKind));
}

void TCustomRect::GrabToPolygon(const TGrabRect &aGrab)
{
    // A list with fewer than four points is ignored and the outline stays as it was. Otherwise
    // only the corners are kept and the midpoints are rebuilt from them, so any midpoints passed
    // in aGrab are discarded.
    if (aGrab.size() >= 4)
        FPolygon = QuadWithDerived(FKind, aGrab);
}

void TCustomRect::SetPolygon(const TGrabRect &aObjRect) { GrabToPolygon(aObjRect); }

void TCustomRect::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    // Only the first four drawn points form the closed figure; the midpoint handles are not drawn
    // as outline.
    DrawClosedFigure(*this, aCanvas, TGrabRect(aPoints.begin(), aPoints.begin() + std::min<std::size_t>(4, aPoints.size())));
}

bool TCustomRect::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    return QuadCheckForm(FKind, pNo, pRect, pOffset);
}

TGrabRect TCustomRect::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    return QuadFormatGrab(FKind, pNo, pOffset, pDragRect);
}

int TCustomRect::AnchorGrab(int pGrab) const { return QuadAnchorGrab(FKind, pGrab); }

int TCustomRect::AreaPoints(std::span<TRealPoint> aPoints) const
{
    const TGrabRect corners = Corners();
    // At most as many corners as the span holds are copied, and the count written is returned.
    const std::size_t n = std::min(aPoints.size(), corners.size());
    std::copy_n(corners.begin(), n, aPoints.begin());
    return int(n);
}

int TCustomRect::CreateEndGrab() const { return QuadCreateEndGrab(FKind); }

int TCustomRect::MinGrabs() const { return QuadGrabCount(FKind); }

// ---- the classes ----

TkRectanglef::TkRectanglef(TMakeInfo2 &aInfo) : TCustomRect(aInfo, TQuadKind::Free) {}
TkRectangleh::TkRectangleh(TMakeInfo2 &aInfo) : TCustomRect(aInfo, TQuadKind::Parallelogram) {}
TkRectangled::TkRectangled(TMakeInfo2 &aInfo) : TCustomRect(aInfo, TQuadKind::Trapezoid) {}
TkRectangles::TkRectangles(TMakeInfo2 &aInfo) : TCustomRect(aInfo, TQuadKind::Square) {}
TkRecthisi::TkRecthisi(TMakeInfo2 &aInfo) : TCustomRect(aInfo, TQuadKind::Rhombus) {}
TRectangle::TRectangle(TMakeInfo2 &aInfo) : TCustomRect(aInfo, TQuadKind::Rectangle) {}

// The info is built on the first call and kept in a function-local static, so every call returns
// the same reference.
const TObjInfo &TkRectanglef::ClassInfo()
{
    static const TObjInfo info =
        FigureInfo({265, "四角形", "四角形", "四角形をかく", "FIG_FREERECT.bmp", 4}, &MakeAs<TkRectanglef>);
    return info;
}

const TObjInfo &TkRectangleh::ClassInfo()
{
    static const TObjInfo info =
        FigureInfo({295, "平行四辺形", "平行四辺", "平行四辺形をかく", "tool_para.jpg", 4}, &MakeAs<TkRectangleh>);
    return info;
}

const TObjInfo &TkRectangled::ClassInfo()
{
    static const TObjInfo info = FigureInfo({290, "台形", "台形", "台形をかく", "fig_trape.jpg", 4}, &MakeAs<TkRectangled>);
    return info;
}

const TObjInfo &TkRectangles::ClassInfo()
{
    static const TObjInfo info =
        FigureInfo({270, "正方形", "正方形", "正方形をかく", "fig_square.jpg", 4}, &MakeAs<TkRectangles>);
    return info;
}

const TObjInfo &TkRecthisi::ClassInfo()
{
    static const TObjInfo info = FigureInfo({264, "菱形", "菱形", "菱形をかく", "Hishigata.bmp", 4}, &MakeAs<TkRecthisi>);
    return info;
}

const TObjInfo &TRectangle::ClassInfo()
{
    static const TObjInfo info =
        FigureInfo({280, "長方形", "長方形", "長方形をかく", "fig_rectangle.jpg", 4}, &MakeAs<TRectangle>);
    return info;
}

} // namespace mirtas
