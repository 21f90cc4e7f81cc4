/*
 * Implements the free polygon (多角形), the regular N-gon (正多角形) and the regular pentagon and
 * hexagon, leaving their shape rules to the PolygonForms functions. TkOctagonf keeps the index of
 * the vertex being placed in ActiveGrabNo. Its CheckForm and FormatGrab treat only that grab
 * specially while creating and hand every other drag to TPolyObj; IsCreateEnd trims the outline
 * and sets ActiveGrabNo back to -1. TkOctagonfs keeps N both in F角数 and in Param.Text, and
 * SetCorners is the route that clamps N, writes the text and rebuilds the outline. TCustomOctagon
 * gives the pentagon and hexagon a fixed corner count, hit testing and repair of loaded outlines.
 */
#include "figures/Polygons.h"

#include "figures/FigureMath.h"
#include "figures/FigureSurface.h"
#include "model/PropertyPages.h"
#include "model/DrawExe.h"
#include "platform/GeomFunc.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"

namespace mirtas {

// ---- 多角形 ----

TkOctagonf::TkOctagonf(TMakeInfo2 &aInfo) : TPolyObj(aInfo, FigureParam(8)) { FPolygon = FreePolygonDefault(); }

int TkOctagonf::ActiveGrab(int pSequence) const
{
    // Sequence n maps to grab n + 1, because the press has already put vertex 0; for example,
    // sequence 0 makes vertex 1 the active one. A negative sequence gives -1, which ends
    // Creating(). The field is mutable, so this const method can set it.
    ActiveGrabNo = pSequence >= 0 ? pSequence + 1 : -1;
    return ActiveGrabNo;
}

bool TkOctagonf::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    // Only the vertex being placed during creation gets the free-polygon acceptance rule; later
    // drags and other grabs keep TPolyObj's rules.
    if (!Creating() || pNo != ActiveGrabNo)
        return TPolyObj::CheckForm(pNo, pRect, pOffset);
    if (pRect.empty() || pNo < 1)
        return false;
    // The vertices before pNo count as placed, clipped to what the rect holds; with pNo 3 and 4
    // points these are vertices 0 to 2. The moving vertex starts at index pNo, or at the last
    // point if the rect does not reach that far yet.
    const TGrabRect placed(pRect.begin(), pRect.begin() + std::min<std::size_t>(std::size_t(pNo), pRect.size()));
    const TRealPoint from = std::size_t(pNo) < pRect.size() ? pRect[std::size_t(pNo)] : pRect.back();
    return FreePolygonAccepts(placed, fig::add(from, pOffset));
}

TGrabRect TkOctagonf::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth)
{
    if (!Creating() || pNo != ActiveGrabNo)
        return TPolyObj::FormatGrab(pNo, pOffset, pDragRect, pWidth);
    if (pDragRect.empty() || pNo < 1)
        return pDragRect;
    // The placed vertices, and the one following the mouse (it starts where
    // the last placed one is, until it has a place of its own).
    const std::size_t placed = std::min<std::size_t>(std::size_t(pNo), pDragRect.size());
    TGrabRect r(pDragRect.begin(), pDragRect.begin() + std::ptrdiff_t(placed));
    const TRealPoint from = std::size_t(pNo) < pDragRect.size() ? pDragRect[std::size_t(pNo)] : pDragRect.back();
    r.push_back(fig::add(from, pOffset));
    // The grab count follows the outline, placed vertices plus the follower, so it grows by one
    // with each click.
    Param.Grabs = int(r.size());
    return r;
}

bool TkOctagonf::IsCreateEnd(Qt::MouseButton pButton, int, const TGrabRect &, const TRealPoint &)
{
    if (pButton != Qt::RightButton)
        return false;
    // While creating, ActiveGrabNo equals the number of placed vertices, so the follower at that
    // index is cut off; for example, ActiveGrabNo 3 with 4 points resizes the outline to 3. Fewer
    // than 3 vertices, or a count beyond the outline, refuses the end.
    const std::size_t placed = Creating() ? std::size_t(ActiveGrabNo) : FPolygon.size();
    if (placed < std::size_t(kMinCorners) || placed > FPolygon.size())
        return false;
    FPolygon.resize(placed);
    // With ActiveGrabNo at -1, Creating() is false, so any later drag goes through TPolyObj.
    ActiveGrabNo = -1;
    HandlesFollowOutline();
    return true;
}

const TObjInfo &TkOctagonf::ClassInfo()
{
    // Built once on the first call and shared by every later call; MakeAs<TkOctagonf> is the maker
    // it carries.
    static const TObjInfo info =
        FigureInfo({335, "多角形", "多角形", "多角形をかく", "fig_polygon.jpg", 0}, &MakeAs<TkOctagonf>);
    return info;
}

// ---- 正多角形 ----

TkOctagonfs::TkOctagonfs(TMakeInfo2 &aInfo) : TPolyObj(aInfo, FigureParam(kDefaultCorners))
{
    // N is also kept as text so that ReMake and CornersFromText can read it back.
    Param.Text = QString::number(F角数);
    FPolygon = NGonDefault(F角数);
}

int TkOctagonfs::CornersFromText() const
{
    bool ok = false;
    const int n = Param.Text.trimmed().toInt(&ok);
    // Text that is not a number leaves N unchanged; a number is clamped, so "60" gives 50 and "2"
    // gives 3.
    return ok ? ClampCorners(n) : F角数;
}

void TkOctagonfs::SetCorners(int aCount)
{
    F角数 = ClampCorners(aCount);
    Param.Text = QString::number(F角数);
    // The polygon is rebuilt only when the vertex count differs, so setting the same N keeps a
    // dragged shape.
    if (FPolygon.size() != std::size_t(F角数))
        FPolygon = NGonWithCorners(FPolygon, F角数);
    HandlesFollowOutline();
}

void TkOctagonfs::ReMake()
{
    const int n = CornersFromText();
    // This also runs when only the text is not in its plain form, such as " 7 " or "60", so the
    // text is rewritten as well.
    if (n != F角数 || FPolygon.size() != std::size_t(n) || Param.Text != QString::number(n))
        SetCorners(n);
    TPolyObj::ReMake();
}

void TkOctagonfs::LoadData(TMetaStream &aStream)
{
    TPolyObj::LoadData(aStream);
    // The parameters were read before the outline: N from a book is kept
    // within 3-50 and the outline made to match it.
    F角数 = CornersFromText();
    Param.Text = QString::number(F角数);
    if (FPolygon.size() != std::size_t(F角数))
        FPolygon = NGonWithCorners(FPolygon, F角数);
    // EnsureHandleCount gets the settled N only after the outline matches it.
    EnsureHandleCount(*this, F角数);
}

void TkOctagonfs::GrabToPolygon(const TGrabRect &aGrab)
{
    // An outline with fewer than 3 or more than 50 vertices is ignored, and both the outline and N
    // stay as they were.
    if (aGrab.size() < std::size_t(kMinCorners) || aGrab.size() > std::size_t(kMaxCorners))
        return;
    FPolygon = aGrab;
    F角数 = int(aGrab.size());
    Param.Text = QString::number(F角数);
}

bool TkOctagonfs::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    return NGonCheckForm(pNo, pRect, pOffset);
}

TGrabRect TkOctagonfs::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    return NGonFormatGrab(pNo, pOffset, pDragRect);
}

bool TkOctagonfs::DelPoint(int)
{
    // The vertex number is not used, because deleting any vertex removes one corner; at N = 3 the
    // delete is refused.
    if (F角数 <= kMinCorners)
        return false;
    SetCorners(F角数 - 1);
    return true;
}

bool TkOctagonfs::Rs_NumberSpec(int aValue, IMessageService &aMessages)
{
    // A value out of range only shows RangeMessage() and leaves N unchanged.
    if (aValue < kMinCorners || aValue > kMaxCorners) {
        aMessages.show(TMsgKind::Information, RangeMessage(), TMsgButtons::Ok);
        return false;
    }
    SetCorners(aValue);
    return true;
}

void TkOctagonfs::AddCustomPanels(std::vector<TPropPage> &aPages) const
{
    TPropField corners;
    corners.Caption = QStringLiteral("角数");
    corners.Kind = TPropKind::Integer;
    corners.Min = kMinCorners;
    corners.Max = kMaxCorners;
    corners.RangeMessage = RangeMessage();
    // Both lambdas cast the object to TkOctagonfs. Set goes through SetCorners, so a value from
    // the panel is clamped and copied into the text, and the empty string it returns carries no
    // message.
    corners.Get = [](const TCommonObj &o) { return qint64(static_cast<const TkOctagonfs &>(o).F角数); };
    corners.Set = [](TCommonObj &o, const QVariant &v) {
        static_cast<TkOctagonfs &>(o).SetCorners(int(v.toLongLong()));
        return QString();
    };
    aPages.push_back({PageCaption(), {corners}});
}

const TObjInfo &TkOctagonfs::ClassInfo()
{
    static const TObjInfo info =
        FigureInfo({330, "正多角形", "正多角形", "正多角形をかく", "Npgon.jpg", 0}, &MakeAs<TkOctagonfs>);
    return info;
}

// ---- 正五角形, 正六角形 ----

TCustomOctagon::TCustomOctagon(TMakeInfo2 &aInfo, int aCorners)
    : TDrawObj(aInfo, FigureParam(aCorners)), FCorners(aCorners)
{
}

bool TCustomOctagon::Hit(const TRealPoint &aPos, double aGrow) const
{
    return HitClosedFigure(FPolygon, aPos, Param.Coating, aGrow);
}

TCommonObj *TCustomOctagon::Search(const TRealPoint &aPos, TSearch aKind)
{
    if (!TRepreLeaf::Search(aPos, aKind))
        return nullptr;
    // The base Search filters first; the position is then rounded with RoundEven and tested with
    // the line width as the margin.
    return Hit({double(RoundEven(aPos.rx)), double(RoundEven(aPos.ry))}, Param.Width) ? this : nullptr;
}

// A point counts only when the base test passes and it hits the closed figure with no margin.
bool TCustomOctagon::PtInObj(const TRealPoint &pPoint) const { return TDrawObj::PtInObj(pPoint) && Hit(pPoint, 0.0); }

void TCustomOctagon::LoadData(TMetaStream &aStream)
{
    TDrawObj::LoadData(aStream);
    // When fig::sane accepts the loaded outline for FCorners corners, it is only cut to that many
    // points; otherwise the default outline replaces it.
    if (fig::sane(FPolygon, std::size_t(FCorners)))
        FPolygon.resize(std::size_t(FCorners));
    else
        FPolygon = DefaultOutline();
    EnsureHandleCount(*this, FCorners);
}

void TCustomOctagon::GrabToPolygon(const TGrabRect &aGrab)
{
    // A grab list shorter than FCorners is ignored, and points beyond the corners are never copied
    // into the outline.
    if (aGrab.size() >= std::size_t(FCorners))
        FPolygon.assign(aGrab.begin(), aGrab.begin() + FCorners);
}

void TCustomOctagon::DrawObj(TCanvas &aCanvas, const TGrabRect &aPoints) { DrawClosedFigure(*this, aCanvas, aPoints); }

void TOctagons5Make::SetCenter()
{
    TMakeObj::SetCenter();
    // The base centre is set first, then the balance centre is overwritten with the centroid of
    // the points; an object that is not a TDrawObj, or has no points, keeps the base result.
    if (auto *obj = dynamic_cast<TDrawObj *>(&Self()); obj && !obj->Points().empty())
        StoreBalanceCentre(*obj, PolygonCentroid(obj->Points()));
}

TkOctagons5::TkOctagons5(TMakeInfo2 &aInfo) : TCustomOctagon(aInfo, 5) { FPolygon = PentagonDefault(); }

void TkOctagons5::CreateMode(TSysMode aMode)
{
    SetMaker(std::make_unique<TOctagons5Make>(*this));
    // The maker is always set, but a TDrawExe is attached only in smExec mode.
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

bool TkOctagons5::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    return PentagonCheckForm(pNo, pRect, pOffset);
}

TGrabRect TkOctagons5::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    return PentagonFormatGrab(pNo, pOffset, pDragRect);
}

const TObjInfo &TkOctagons5::ClassInfo()
{
    static const TObjInfo info =
        FigureInfo({300, "正五角形", "正五角形", "正五角形をかく", "fig_penta.jpg", 5}, &MakeAs<TkOctagons5>);
    return info;
}

TkOctagons6::TkOctagons6(TMakeInfo2 &aInfo) : TCustomOctagon(aInfo, 6) { FPolygon = HexagonDefault(); }

void TkOctagons6::CreateMode(TSysMode aMode)
{
    // TOctagons6Make adds nothing of its own, so the hexagon gets the same centroid balance centre
    // as the pentagon.
    SetMaker(std::make_unique<TOctagons6Make>(*this));
    if (aMode == smExec)
        SetEx(std::make_unique<TDrawExe>(*this));
}

bool TkOctagons6::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    return HexagonCheckForm(pNo, pRect, pOffset);
}

TGrabRect TkOctagons6::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    return HexagonFormatGrab(pNo, pOffset, pDragRect);
}

const TObjInfo &TkOctagons6::ClassInfo()
{
    static const TObjInfo info =
        FigureInfo({310, "正六角形", "正六角形", "正六角形をかく", "fig_hexa.jpg", 6}, &MakeAs<TkOctagons6>);
    return info;
}

} // namespace mirtas
