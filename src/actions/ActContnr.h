#pragma once
// Containers that link: the base of the animations, and the container
// action whose children it carries along.
#include "actions/ActionObj.h"
#include "model/CustomCompo.h"
#include "model/Link.h"
#include "model/ModelHooks.h"
#include "model/ObjInfo.h"

#include <cstdint>
#include <memory>

namespace mirtas {

// A container with a link holder of its own. Its point 0 is its anchor and
// link centre.
class TLinkableContnr : public TCustomCompo {
public:
    using TCustomCompo::TCustomCompo;
    // The executor, the link holder and the maker go before the children.
    ~TLinkableContnr() override;

    TLink *GetLink() const override { return FLink.get(); }
    void SetLink(std::unique_ptr<TLink> aLink) { FLink = std::move(aLink); }
    // As leaves: the target of a single holder, the last of a multi holder.
    TCommonObj *LinkedObj() const override;
    void SetLinkedObj(TCommonObj *aValue) override;
    // The container itself takes part in link gestures, not its children.
    TCommonObj *LinkObjFrom(TCommonObj *, int, int) override { return this; }
    TRealPoint BCenter() const override { return FPolygon.empty() ? FRCenter : FPolygon.front(); }

protected:
    std::unique_ptr<TLink> FLink;
};

// The container action ("Nullアクション"): an effect record and one target
// that can be shown; its subclasses add what runs.
class TActContnr : public TLinkableContnr, public IActionParam {
public:
    explicit TActContnr(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    TActParam ActValue() const override { return ActParam; }

    // The maker only (TActContnrMake); subclasses add executors.
    void CreateMode(TSysMode aMode) override;
    // The action box around point 0.
    void DrawObj(TCanvas &aCanvas) override;
    void Paint(TCanvas &aCanvas) override;
    // Never hit in a lesson; otherwise its box.
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    // Point 0 and the children move together (an offset that is not finite
    // moves nothing).
    void Move(const TRealPoint &aOffset) override;
    void ReMake() override;

    std::int64_t TargetId() const { return FTargetId; }
    std::int64_t GetLinkedId() const override { return FTargetId; }
    // aId when above 0; otherwise the current target's id, or 0.
    void SetLinkedId(std::int64_t aId) override;
    void UpdateLinkId() override;
    // Its own target (the node of the stored id in aCompo's subtree, or in
    // its own when none), then its children's links.
    void UpdateLink(TCustomCompo *aCompo) override;

    // The effect record, then (with a link holder) the int64 target id,
    // which older files leave out.
    void LoadOption(TMetaStream &aStream) override;
    void SaveOption(TMetaStream &aStream) const override;

    TActParam ActParam;

protected:
    std::int64_t FTargetId = 0;
};

// Keeps the container action's box as the single actions' maker does.
class TActContnrMake : public TActMake {
public:
    using TActMake::TActMake;
};

} // namespace mirtas
