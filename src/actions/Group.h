#pragma once
// The group ("グループ"): binds several objects, its members, in the order
// they were linked. A walk that reaches it runs all of them, the next one in
// turn, one at random, or the one an action chose by number; in a lesson a
// pupil who drags one member drags them all when the group allows it.
#include "actions/ActionObj.h"
#include "actions/Links.h"
#include "model/Exe.h"
#include "model/ObjInfo.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

namespace mirtas {

// The members of a group: anything but another group, a page action or
// event (awPage) or a copy action; kept in the order they were linked.
class TGroupLink : public TMultiLink {
public:
    using TMultiLink::TMultiLink;
    bool CanLink(TCommonObj *aObj) const override;
    // None: true. A member is let go and any other object joins; the answer
    // is CanLink's.
    bool DoLink(TCommonObj *aObj) override;
    // At the end, unless already a member.
    void AddLink(TCommonObj *aObj) override;
};

// The group's lesson executor.
class TFor_GrpEx : public TExe {
public:
    explicit TFor_GrpEx(TCommonObj &aSelf);
    ~TFor_GrpEx() override;

    // A group without members, or one the walk has passed already, ends it.
    bool StopChain(const TObjList &aCircuit, const TCommonObj *aAction) const override;

    // The number (from 1) of the member the next run in turn starts; 0
    // before the first run.
    int Order() const { return FOrder; }
    // A number drawn from 0 .. aCount - 1, each equally likely. The
    // executor's own generator unless replaced.
    std::function<int(int aCount)> Draw;
    // Starts the executor's own generator again from aSeed.
    void Seed(std::uint32_t aSeed) { FRandom.seed(aSeed); }

protected:
    // A run chosen by an action (exExec, Value n: member n alone), else by
    // the group's kinds: etAll before etOrder before etOrder2; none of them
    // runs nothing. False only when the walk ends here.
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;

private:
    // The member chosen by the last runnable action of the walk (1 ..
    // count); 0 when none chose.
    int ChosenMember(const TObjList &aCircuit, int aCount) const;
    // Member FOrder runs with the walk itself; afterwards, also when that run
    // fails, FOrder moves on to the next member when aAdvance.
    void RunInTurn(TCircuit &aCircuit, TCommonObj *aAction, bool aAdvance);
    void RunAll(TCircuit &aCircuit, TCommonObj *aAction);
    const TConcretaLink *Members() const;

    int FOrder = 0;
    std::mt19937 FRandom;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TFor_Group : public TMultiLinkAction {
public:
    // Layer 10, priority 30, atDrag + etAll + etOriginal, line width 1, no
    // handles, black line, no face colour.
    static TObjParam DefaultParam();

    explicit TFor_Group(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // The members in link order.
    const TObjList &Members() const;

    // The maker; in a lesson also the executor TFor_GrpEx.
    void CreateMode(TSysMode aMode) override;
    // Only etOrder.
    bool ICan(TActKind aTask) const override { return aTask == etOrder; }
    // The box and "ｸﾞﾙｰﾌﾟ".
    void DrawObj(TCanvas &aCanvas) override;
    // A link starts at the group (no object, at (-1, -1)); it ends at the
    // group when it comes from a general action, a conductor, a user
    // object's output or the click link of an object that can be shown.
    TCommonObj *LinkObjFrom(TCommonObj *aObj, int aX, int aY) override;
    // In a lesson: the state offered for dragging a member (the lesson
    // registers the group drag for this class); none otherwise.
    const TEventClassInfo *OwnEvent(IGrabHandle *aHandle, const TEventClassInfo *aEvent) override;
    // Records below version 2 keep their members by name.
    void LoadOption(TMetaStream &aStream) override;
    // int32 count (believed only as far as the bytes present), then that
    // many names into LinkNames.
    void LoadOption_Old(TMetaStream &aStream) override;
    // Stored ids, then stored names, become members in stored order.
    void UpdateLink(TCustomCompo *aCompo) override;
    // The page "グループ": "ドラッグ可" and the three ways of running.
    void AddCustomPanels(std::vector<TPropPage> &aPages) const override;

    QStringList LinkNames; // the members of the oldest records, by name
};

} // namespace mirtas
