/*
 * Six triangle classes share one base that keeps its kind and forwards each shape rule (default
 * shape, derived side handles, what a dragged handle does, creation order) to the TriangleForms
 * functions. The outline array holds six points: vertices 0 to 2, then side handles 3 to 5, which
 * are recomputed from the vertices whenever the outline is set or loaded. Drawing, hit testing,
 * area and the area points use only the first three points. The isosceles class also reorders the
 * points and handle settings of records older than kReorderedVersion as they are read.
 */
#include "figures/Triangles.h"

#include "figures/FigureMath.h"
#include "figures/FigureSurface.h"
#include "model/DrawExe.h"
#include "model/GrabInfo.h"
#include "platform/GeomFunc.h"
#include "platform/Rounding.h"
#include "platform/Version.h"

#include <algorithm>

namespace mirtas {

void TTrianglMake::SetCenter()
{
    // The base sets the bounds first; only then is the balance centre replaced by the centroid of
    // the first three points, and this is skipped for an empty outline.
    TMakeObj::SetCenter();
    if (auto *obj = dynamic_cast<TDrawObj *>(&Self()); obj && !obj->Points().empty())
        StoreBalanceCentre(*obj, CentroidOfFirst(obj->Points(), 3));
}

TCustomTriangl::TCustomTriangl(TMakeInfo2 &aInfo, TTriKind aKind)
    : TDrawObj(aInfo, FigureParam(kTriGrabCount)), FKind(aKind)
{
    // The default shape holds all six points, so the handle functions have a full list from the
    // start.
    FPolygon = TriDefault(aKind);
    SideHandlesDoNotSnap();
}

void TCustomTriangl::SideHandlesDoNotSnap()
{
    TGrabInfo &grabs = EnsureGrabInfo();
    // Clearing the adsorb bit on handles 3 to 5 leaves only the vertices as snap handles.
    for (int i = 3; i < kTriGrabCount; ++i)
        grabs.SetGrabMode(i, TGrabMode(grabs.GetGrabMode(i) & ~grabMode(gmAdsorb)));
}

TGrabRect TCustomTriangl::Vertices() const
{
    // Takes at most three points, so an outline shorter than three yields fewer vertices instead
    // of reading past its end.
    return TGrabRect(FPolygon.begin(), FPolygon.begin() + std::min<std::size_t>(3, FPolygon.size()));
}

void TCustomTriangl::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TTrianglMake>(*this));
    // Every mode gets the maker; only exec mode also gets a TDrawExe.
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

bool TCustomTriangl::Hit(const TRealPoint &aPos, double aGrow) const
{
    // Only the vertices form the closed outline; the side handles lie on or inside it and add
    // nothing to the test.
    return HitClosedFigure(Vertices(), aPos, Param.Coating, aGrow);
}

TCommonObj *TCustomTriangl::Search(const TRealPoint &aPos, TSearch aKind)
{
    if (!TRepreLeaf::Search(aPos, aKind))
        return nullptr;
    // The base search decides first; the position is then rounded to whole units and the hit area
    // grows by the line width.
    return Hit({double(RoundEven(aPos.rx)), double(RoundEven(aPos.ry))}, Param.Width) ? this : nullptr;
}

bool TCustomTriangl::PtInObj(const TRealPoint &pPoint) const { return TDrawObj::PtInObj(pPoint) && Hit(pPoint, 0.0); }

bool TCustomTriangl::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Data(aCommand, aArg);
    // The own value is the area of the vertices; setting it scales the figure to reach the new
    // area, and any other command goes to the base.
    return ScaleToArea(*this, PolygonArea(Vertices()), aArg);
}

bool TCustomTriangl::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand != OwnValueCommand())
        return TDrawObj::Value(aCommand, aArg);
    AnswerArea(*this, PolygonArea(Vertices()), aArg);
    return true;
}

void TCustomTriangl::LoadData(TMetaStream &aStream)
{
    TDrawObj::LoadData(aStream);
    // A stored outline with at least three usable points keeps its vertices and gets fresh side
    // handles; otherwise the kind's default shape is used.
    FPolygon = fig::sane(FPolygon, 3) ? TriWithDerived(FKind, FPolygon) : TriDefault(FKind);
    // When the handle count had to be set here, the side handles must lose their snap again, as in
    // the constructor.
    if (!GrabInfo() || GrabInfo()->Count() != kTriGrabCount) {
        EnsureHandleCount(*this, kTriGrabCount);
        SideHandlesDoNotSnap();
    }
    Param.Grabs = kTriGrabCount;
}

void TCustomTriangl::GrabToPolygon(const TGrabRect &aGrab)
{
    // An outline with fewer than three points is ignored and the current shape stays.
    if (aGrab.size() >= 3)
        FPolygon = TriWithDerived(FKind, aGrab);
}

void TCustomTriangl::SetPolygon(const TGrabRect &aObjRect) { GrabToPolygon(aObjRect); }

void TCustomTriangl::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints)
{
    // Only the first three points are drawn, so the side handles never show as outline corners.
    DrawClosedFigure(*this, aCanvas, TGrabRect(aPoints.begin(), aPoints.begin() + std::min<std::size_t>(3, aPoints.size())));
}

bool TCustomTriangl::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    return TriCheckForm(FKind, pNo, pRect, pOffset);
}

TGrabRect TCustomTriangl::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    return TriFormatGrab(FKind, pNo, pOffset, pDragRect);
}

int TCustomTriangl::AnchorGrab(int pGrab) const { return TriAnchorGrab(FKind, pGrab); }

int TCustomTriangl::ActiveGrab(int pSequence) const { return TriActiveGrab(pSequence); }

int TCustomTriangl::AreaPoints(std::span<TRealPoint> aPoints) const
{
    const TGrabRect v = Vertices();
    // Copies no more than the span holds: a span of 2 gets vertices 0 and 1 and the result is 2.
    const std::size_t n = std::min(aPoints.size(), v.size());
    std::copy_n(v.begin(), n, aPoints.begin());
    return int(n);
}

// ---- the classes ----

TkTriangl::TkTriangl(TMakeInfo2 &aInfo) : TCustomTriangl(aInfo, TTriKind::Free) {}

TkTriangle::TkTriangle(TMakeInfo2 &aInfo) : TCustomTriangl(aInfo, TTriKind::Free)
{
    Param.ActType = setOf(atShow, atSize);
}

TkTrianglep::TkTrianglep(TMakeInfo2 &aInfo) : TCustomTriangl(aInfo, TTriKind::AreaKeeping)
{
    Param.ActType = setOf(atShow, atSize);
    // Keeps the fill flag as it stood at construction.
    FCoating = Param.Coating;
}

TkTriangle3::TkTriangle3(TMakeInfo2 &aInfo) : TCustomTriangl(aInfo, TTriKind::RightAt1) {}
TkTriangle4::TkTriangle4(TMakeInfo2 &aInfo) : TCustomTriangl(aInfo, TTriKind::IsoRight) {}
TkTriangles::TkTriangles(TMakeInfo2 &aInfo) : TCustomTriangl(aInfo, TTriKind::Equilateral) {}
TIsoscelesTriangle::TIsoscelesTriangle(TMakeInfo2 &aInfo) : TCustomTriangl(aInfo, TTriKind::Isosceles) {}

// Never below kReorderedVersion, since LoadOption has already put older points in the current
// order.
float TIsoscelesTriangle::GetVersion() const { return std::max(FVersion, kReorderedVersion); }

void TIsoscelesTriangle::LoadOption(TMetaStream &aStream)
{
    TCustomTriangl::LoadOption(aStream);
    // Runs after the base has read the options, so FVersion holds the record's version.
    if (VersionBelow(FVersion, kReorderedVersion))
        ReorderOldPoints();
}

void TIsoscelesTriangle::ReorderOldPoints()
{
    // Worked trace: new vertex 0 takes old vertex 1, new 1 takes old 2, new 2 takes old 0.
    constexpr int kFrom[3] = {1, 2, 0}; // new i <- old kFrom[i]
    const TGrabRect old = Vertices();
    if (old.size() < 3)
        return;
    TGrabRect v(3);
    for (int i = 0; i < 3; ++i)
        v[std::size_t(i)] = old[std::size_t(kFrom[i])];
    // The side handles are rebuilt from the reordered vertices rather than moved, so they match
    // the new order.
    FPolygon = TriWithDerived(TTriKind::Isosceles, v);
    TGrabInfo &grabs = EnsureGrabInfo();
    struct TGrabSetting {
        TGrabType form;
        TGrabMode mode;
        std::int16_t cursor;
    };
    // All three settings are copied before any is written; writing in place would overwrite an old
    // setting that a later index still has to read.
    TGrabSetting was[3];
    for (int i = 0; i < 3; ++i)
        was[i] = {grabs.GetGrabForm(i), grabs.GetGrabMode(i), grabs.GetCursor(i)};
    for (int i = 0; i < 3; ++i) {
        const TGrabSetting &s = was[kFrom[i]];
        grabs.SetGrabForm(i, s.form);
        grabs.SetGrabMode(i, s.mode);
        grabs.SetCursor(i, s.cursor);
    }
}

const TObjInfo &TkTriangl::ClassInfo()
{
    // Each ClassInfo builds its description once, on first call, as a function-local static.
    static const TObjInfo info =
        FigureInfo({260, "三角形", "三角形", "三角形をかく", "fig_triangle.jpg", 3}, &MakeAs<TkTriangl>);
    return info;
}

const TObjInfo &TkTriangle::ClassInfo()
{
    static const TObjInfo info = FigureInfo({263, "等積三角形", "等積三角", "等積三角形をかく", "tool_areatri.jpg", 3,
                                             setOf(otLine, otSurface, otAuthor)},
                                            &MakeAs<TkTriangle>);
    return info;
}

const TObjInfo &TkTrianglep::ClassInfo()
{
    static const TObjInfo info = FigureInfo({1301, "等積三角形", "等積変形", "三角形の等積変形", "tool_areatri.jpg", 3,
                                             setOf(otLine, otSurface, otExec)},
                                            &MakeAs<TkTrianglep>);
    return info;
}

const TObjInfo &TkTriangle3::ClassInfo()
{
    static const TObjInfo info =
        FigureInfo({250, "直角三角形", "直角3角形", "直角三角形をかく", "fig_triangle.jpg", 3}, &MakeAs<TkTriangle3>);
    return info;
}

const TObjInfo &TkTriangle4::ClassInfo()
{
    static const TObjInfo info = FigureInfo(
        {262, "直角2等辺3角形", "直角2等辺3角形", "直角2等辺3角形をかく", "Chonitouhen.bmp", 3}, &MakeAs<TkTriangle4>);
    return info;
}

const TObjInfo &TkTriangles::ClassInfo()
{
    static const TObjInfo info =
        FigureInfo({240, "正三角形", "正三角形", "正三角形をかく", "fig_regtri.jpg", 3}, &MakeAs<TkTriangles>);
    return info;
}

const TObjInfo &TIsoscelesTriangle::ClassInfo()
{
    static const TObjInfo info = FigureInfo({250, "二等辺三角形", "2等辺3角", "二等辺三角形をかく", "fig_anitri.jpg", 3},
                                            &MakeAs<TIsoscelesTriangle>);
    return info;
}

} // namespace mirtas
