#pragma once
// Leaves of the object tree, and the leaves whose handles are their outline.
#include "model/CommonObj.h"
#include "model/Link.h"

namespace mirtas {

class TLeafObj : public TCommonObj {
public:
    using TCommonObj::TCommonObj;
    ~TLeafObj() override;

    TLink *GetLink() const override { return FLink.get(); }
    // The target of a single holder; the last target of a multi holder.
    TCommonObj *LinkedObj() const override;
    // A single holder's target becomes aValue (none clears it); a multi
    // holder adds aValue to its targets.
    void SetLinkedObj(TCommonObj *aValue) override;
    // After reading: a single holder takes the node of the stored linked id
    // (when above 0) found in aCompo's subtree, then UpdateLinkId. An id
    // that names no node leaves no link but is kept as stored (it may name
    // a node inside a record kept unread), until a link is set.
    void UpdateLink(TCustomCompo *aCompo) override;
    // Whether the stored id named no node and is kept for writing back.
    bool KeepsStoredLink() const { return FKeepStoredLink; }
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    TRealPoint BCenter() const override { return FBCenter; }
    void SetBCenter(TRealPoint p) { FBCenter = p; }

    void Move(const TRealPoint &aOffset) override { Move(aOffset, nullptr, true); }
    // Translates the outline; the maker then recomputes the bounds.
    // aVList: the nodes moved along (cleared here; classes that carry
    // others fill it).
    virtual void Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative);
    // Recompute after a change.
    virtual void Update() {}

    void SetLink(std::unique_ptr<TLink> aLink);

protected:
    TRealPoint FBCenter;
    std::unique_ptr<TLink> FLink;
    bool FKeepStoredLink = false;
};

class TRepreLeaf : public TLeafObj, public IRepresent {
public:
    // The handle set starts with Param.Grabs handles.
    explicit TRepreLeaf(TMakeInfo2 &aInfo);
    TRepreLeaf(TMakeInfo2 &aInfo, const TObjParam &aParam);

    IRepresent *AsRepresent() override { return this; }
    void GrabToPolygon(const TGrabRect &aGrab) override { FPolygon = aGrab; }
    void PolygonToGrab(TGrabRect &aGrab) const override { aGrab = FPolygon; }
    // Options of older records are read like current ones.
    void LoadOption_Old(TMetaStream &aStream) override { LoadOption(aStream); }

    bool RedrawRequest = false;
};

} // namespace mirtas
