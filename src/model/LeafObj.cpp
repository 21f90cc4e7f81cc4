/*
 * Leaves own their link holder. The linked object is read and written through LastLinkOf and
 * PutLinkTo, so single and multi holders behave differently. UpdateLink turns a stored id into a
 * link after reading, and remembers an id it could not resolve. TLinkedObjIterator steps through a
 * node's link slots, skipping empty ones.
 */
#include "model/LeafObj.h"

#include "model/CustomCompo.h"
#include "model/CustomMaker.h"

namespace mirtas {

TLeafObj::~TLeafObj() = default;

TCommonObj *TLeafObj::LinkedObj() const { return LastLinkOf(FLink.get()); }

void TLeafObj::SetLinkedObj(TCommonObj *aValue)
{
    // Setting a link explicitly drops any unresolved stored id that was kept for writing back.
    FKeepStoredLink = false;
    PutLinkTo(FLink.get(), aValue);
}

void TLeafObj::UpdateLink(TCustomCompo *aCompo)
{
    // Multi holders, a missing holder or a null aCompo skip resolution, but UpdateLinkId still
    // runs.
    if (FLink && !FLink->IsMultiLink() && aCompo) {
        const std::int64_t id = GetLinkedId();
        if (id > 0) {
            if (TCommonObj *target = aCompo->GetObjs(id))
                SetLinkedObj(target);
            else
                FKeepStoredLink = true;
        }
    }
    UpdateLinkId();
}

TCommonObj *TLeafObj::Search(const TRealPoint &aPos, TSearch aKind)
{
    return PtinSelf(aPos, aKind) ? this : nullptr;
}

void TLeafObj::Move(const TRealPoint &aOffset, TObjList *aVList, bool)
{
    // aRelative is ignored: the offset is always added to every outline point. SetCenter then runs
    // on the maker.
    if (aVList)
        aVList->clear();
    for (TRealPoint &p : FPolygon) {
        p.rx += aOffset.rx;
        p.ry += aOffset.ry;
    }
    if (FMaker)
        FMaker->SetCenter();
}

void TLeafObj::SetLink(std::unique_ptr<TLink> aLink) { FLink = std::move(aLink); }

// SetCount clamps Param.Grabs to between 0 and kMaxGrabs.
TRepreLeaf::TRepreLeaf(TMakeInfo2 &aInfo) : TLeafObj(aInfo) { EnsureGrabInfo().SetCount(Param.Grabs); }

TRepreLeaf::TRepreLeaf(TMakeInfo2 &aInfo, const TObjParam &aParam) : TLeafObj(aInfo, aParam)
{
    EnsureGrabInfo().SetCount(Param.Grabs);
}

TLinkedObjIterator::TLinkedObjIterator(TCommonObj &aObj, const QRect &aClipRect)
    : FObj(aObj), FClipRect(aClipRect)
{
}

bool TLinkedObjIterator::HasNext()
{
    // The holder is fetched on each call. With no holder there are no targets, and null slots are
    // skipped.
    TLink *link = FObj.GetLink();
    if (!link)
        return false;
    while (++FId < link->LinkCount()) {
        FinedObj = link->GetLink(FId);
        if (FinedObj)
            return true;
    }
    FinedObj = nullptr;
    return false;
}

} // namespace mirtas
