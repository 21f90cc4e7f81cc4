#pragma once
// Action objects: the invisible machinery of a lesson. In authoring mode an
// action is a small box with an in-port above and an out-port below that the
// teacher links to the objects it changes; in a lesson it is not drawn and
// not hit, and runs when a walk reaches it. Its effect record (ActParam) is
// what the objects it reaches apply to themselves.
#include "model/LeafObj.h"
#include "model/MakeObj.h"
#include "model/ModelHooks.h"

#include <QRect>
#include <cstdint>
#include <vector>

namespace mirtas {

class TActionObj : public TLeafObj, public IActionParam {
public:
    using TLeafObj::TLeafObj;

    TActParam ActValue() const override { return ActParam; }
    // In a lesson actions are never hit; otherwise as any leaf.
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;

    TActParam ActParam;
};

// The record an action object starts from: layer 10, priority 30, the given
// kinds, width 1, no handles, a black line and no face.
TObjParam ActionDefaults(TActType aKinds);

// The box every action shows in authoring mode.
class TCustomActionObj : public TActionObj {
public:
    static constexpr int kBoxWidth = 37;
    static constexpr int kBoxHeight = 23;
    // The colour of the out-port of actions that keep several targets.
    static constexpr TColor kMultiPortColor = 0x8080F0;

    // Starts as one point at (0, 0) with empty bounds, visible.
    TCustomActionObj(TMakeInfo2 &aInfo, const TObjParam &aParam);
    ~TCustomActionObj() override;

    // The 37 × 23 box centred on aCenter (rounded half away from zero).
    static QRect ActionRect(const TRealPoint &aCenter);
    // The in-port (a circle across the top edge) and the out-port (across
    // the bottom edge, filled in kMultiPortColor when aFilledOut).
    static void DrawPorts(TCanvas &aCanvas, const QRect &aBox, bool aIn, bool aOut, bool aFilledOut);
    // Ports (those asked for), then the box, in the line colour over white.
    static void DrawBox(TCanvas &aCanvas, const QRect &aBox, TColor aLineColor, bool aFilledOut, bool aIn = true,
                        bool aOut = true);

    // The maker (TActMake) in both modes; executors come with the classes.
    void CreateMode(TSysMode aMode) override;
    // The box around the action's point.
    void DrawObj(TCanvas &aCanvas) override;
    // Only atAction: actions are never shown, dragged, sized or turned as
    // figures are.
    bool ICan(TActKind aTask) const override { return aTask == atAction; }
    using TActionObj::Move;
    // The point moves (an offset that is not finite moves nothing); the
    // picture follows.
    void Move(const TRealPoint &aOffset, TObjList *aVList, bool aRelative) override;
    void ReMake() override;
    void Update() override;
    // Actions keep their size.
    void Scaling(double, const TRealPoint &) override {}
    void ReMakeFrontObj(TCustomCompo *aObjList, TObjList *aOverTopList) override;
    // Whether the out-port is filled: the action keeps several targets.
    bool MultiTarget() const { return GetLink() && GetLink()->IsMultiLink(); }
};

// The maker of actions: it keeps the box's picture in authoring mode and
// makes nothing in a lesson, where actions are invisible. The action's
// point is its link centre, and its bounds are the box.
class TActMake : public TMakeObj {
public:
    TActMake(TCommonObj &aSelf, TSysMode aMode) : TMakeObj(aSelf), FSysMode(aMode) {}

    TSysMode SysMode() const { return FSysMode; }
    void Paint(TCanvas &aCanvas) override;
    void SetCenter() override;
    // The point moves to handle 0; then SetCenter, Update, Invalidate.
    void ReMake(const TGrabRect *aGrab) override;
    void Update() override;
    void Invalidate(bool aEraseBack) override;

protected:
    // The box grown by w + 1 across and w + 5 up and down (the ports stick
    // out), w = half the line width.
    QRect InvalidRect() const override;

private:
    bool Authoring() const { return FSysMode != smExec; }
    TSysMode FSysMode;
};

// An action with at most one target, stored as its id.
class TSingleLinkAction : public TCustomActionObj {
public:
    // The size word of the oldest form of the effect record.
    static constexpr std::int32_t kOldestActImage = 80;

    // Made with a TActLink.
    TSingleLinkAction(TMakeInfo2 &aInfo, const TObjParam &aParam);

    // The target id as last read or stored.
    std::int64_t TargetId() const { return FTargetId; }
    std::int64_t GetLinkedId() const override { return FTargetId; }
    // aId when above 0; otherwise the current target's id, or 0.
    void SetLinkedId(std::int64_t aId) override;
    void UpdateLinkId() override
    {
        if (GetLink() && !KeepsStoredLink())
            SetLinkedId(0);
    }

    // The effect record, then (with a link holder) int64 target id. A record
    // in the oldest form is read as LoadOption_Old reads it.
    void LoadOption(TMetaStream &aStream) override;
    void SaveOption(TMetaStream &aStream) const override;
    // The oldest effect record, then the target's name (LinkedName).
    void LoadOption_Old(TMetaStream &aStream) override;

    QString LinkedName; // the target of the oldest files, by name

protected:
    std::int64_t FTargetId = 0;
};

// An action with any number of targets, stored as their ids.
class TMultiLinkAction : public TCustomActionObj {
public:
    // Made with a TMultiLink.
    TMultiLinkAction(TMakeInfo2 &aInfo, const TObjParam &aParam);

    // The ids read and not yet resolved.
    const std::vector<std::int64_t> &TargetIds() const { return FTargetId; }

    // int32 count, then that many int64 ids (the targets in link order).
    // Counts are believed only as far as the bytes present.
    void LoadOption(TMetaStream &aStream) override;
    void SaveOption(TMetaStream &aStream) const override;
    // Every stored id found in aCompo's subtree becomes a target (in key
    // order). Ids that name no node are kept and written back after the
    // targets (they may name nodes inside a record kept unread).
    void UpdateLink(TCustomCompo *aCompo) override;
    const std::vector<std::int64_t> &KeptIds() const { return FKeptIds; }

protected:
    // For subclasses that store the effect record before the ids.
    void ReadActParam(TMetaStream &aStream);
    void WriteActParam(TMetaStream &aStream) const;

    std::vector<std::int64_t> FTargetId;
    std::vector<std::int64_t> FKeptIds;
};

} // namespace mirtas
