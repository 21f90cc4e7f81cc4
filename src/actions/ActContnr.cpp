/*
 * Links a container to one target object and carries an effect record. It draws as an action box
 * around its first point and moves that point together with its children. A stored target id goes
 * through three stages. LoadOption reads it. UpdateLink later finds the object with that id and
 * sets the link. SetLinkedId(0) then re-derives the id from whatever target was actually set.
 * SaveOption writes the current target's id, or 0 when there is none.
 */
#include "actions/ActContnr.h"

#include "actions/Links.h"
#include "model/Exe.h"
#include "model/MakeInfo.h"
#include "model/PaletteCategories.h"
#include "stream/MetaStream.h"

#include <cmath>

namespace mirtas {

// ---- containers that link ----

TLinkableContnr::~TLinkableContnr()
{
    // These run in the destructor body, so they finish before the base destructor releases the
    // children.
    SetEx(nullptr);
    FLink.reset();
    SetMaker(nullptr);
}

TCommonObj *TLinkableContnr::LinkedObj() const { return LastLinkOf(FLink.get()); }

void TLinkableContnr::SetLinkedObj(TCommonObj *aValue) { PutLinkTo(FLink.get(), aValue); }

// ---- the container action ----

TActContnr::TActContnr(TMakeInfo2 &aInfo) : TLinkableContnr(aInfo)
{
    Param.Layer = 10;
    Param.Priority = 30;
    Param.ActType = setOf(awAction);
    Param.Width = 1;
    Param.LineColor = clBlack;
    Param.FaceColor = clNone;
    // A single point at the origin serves as the anchor BCenter returns, and the action box is
    // centred on it.
    FPolygon = {TRealPoint{0.0, 0.0}};
    SetLink(std::make_unique<TContnrLink>(*this));
}

// Read from books and made by its subclasses; not offered on the palette.
const TObjInfo &TActContnr::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(5400, categories::Dummy.toString(), QStringLiteral("Nullアクション"), setOf(otAction),
                                 setOf(awAction), &MakeAs<TActContnr>);
        i.Caption = QStringLiteral("テスト");
        i.Hint = QStringLiteral("表示/非表示/移動などを行う");
        i.FilePath = QStringLiteral("func_action.jpg");
        return i;
    }();
    return info;
}

void TActContnr::CreateMode(TSysMode aMode) { SetMaker(std::make_unique<TActContnrMake>(*this, aMode)); }

void TActContnr::DrawObj(TCanvas &aCanvas)
{
    TCustomActionObj::DrawBox(aCanvas, TCustomActionObj::ActionRect(BCenter()), Param.LineColor,
                              GetLink() && GetLink()->IsMultiLink());
}

void TActContnr::Paint(TCanvas &aCanvas)
{
    if (Maker())
        Maker()->Paint(aCanvas);
}

TCommonObj *TActContnr::Search(const TRealPoint &aPos, TSearch aKind)
{
    // In exec mode it is never found, so a lesson cannot pick it.
    if (Info().SysMode == smExec)
        return nullptr;
    return PtinSelf(aPos, aKind) ? this : nullptr;
}

void TActContnr::Move(const TRealPoint &aOffset)
{
    // The early return keeps the polygon and the children aligned: neither of them moves.
    if (!std::isfinite(aOffset.rx) || !std::isfinite(aOffset.ry))
        return;
    for (TRealPoint &p : FPolygon) {
        p.rx += aOffset.rx;
        p.ry += aOffset.ry;
    }
    // The base moves the children. The maker is recentred only after both parts have moved.
    TLinkableContnr::Move(aOffset);
    if (Maker()) {
        Maker()->SetCenter();
        Maker()->Update();
    }
}

void TActContnr::ReMake()
{
    if (Maker())
        Maker()->Update();
}

void TActContnr::SetLinkedId(std::int64_t aId)
{
    // SetLinkedId(5) stores 5. SetLinkedId(0) stores the target's id, for example 7, or 0 with no
    // target.
    if (aId <= 0)
        aId = LinkedObj() ? LinkedObj()->Id() : 0;
    FTargetId = aId;
}

void TActContnr::UpdateLink(TCustomCompo *aCompo)
{
    TCustomCompo *where = aCompo ? aCompo : this;
    // If no node carries the stored id, the link is left as it was.
    if (GetLink() && FTargetId > 0)
        if (TCommonObj *target = where->GetObjs(FTargetId))
            SetLinkedObj(target);
    TLinkableContnr::UpdateLink(aCompo);
    // If no target ended up set, this resets FTargetId to 0, and the unresolved id is lost.
    if (GetLink())
        SetLinkedId(0);
}

void TActContnr::UpdateLinkId()
{
    TLinkableContnr::UpdateLinkId();
    if (GetLink())
        SetLinkedId(0);
}

void TActContnr::LoadOption(TMetaStream &aStream)
{
    ActParam = aStream.readActParam();
    // With only 7 bytes left, nothing is read and FTargetId keeps its value.
    if (GetLink() && aStream.remaining() >= qint64(sizeof(std::int64_t)))
        FTargetId = aStream.readInt64();
}

void TActContnr::SaveOption(TMetaStream &aStream) const
{
    aStream.writeActParam(ActParam);
    if (GetLink()) {
        const TCommonObj *target = LinkedObj();
        // A 0 written here is later skipped by UpdateLink, which only resolves ids above 0.
        aStream.writeInt64(target ? target->Id() : 0);
    }
}

} // namespace mirtas
