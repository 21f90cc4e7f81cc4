/*
 * Implements the link holders declared in Links.h. Every holder keeps its targets as plain
 * pointers and registers itself as a watcher on each one, so ObjectGone can drop a target that is
 * destroyed. Single holders keep at most one target and replace or clear it; multi holders insert
 * new targets sorted by layer, then priority. The per-class CanLink rules decide what may be
 * linked, and TDrawLink also keeps the owner's atAction kind and click id in step with whether it
 * is linked. installActionLinks puts TDrawLink into the make info as the factory for click links.
 */
#include "actions/Links.h"

#include "actions/ActionObj.h"
#include "actions/RegisterActions.h"
#include "model/CustomCompo.h"
#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/MetaObj.h"
#include "model/ObjInfo.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

// ---- every holder with targets ----

TConcretaLink::TConcretaLink(TCommonObj &aSelf) : FSelf(aSelf) {}

// Unregisters from every remaining target, so no target can call back into a destroyed holder.
TConcretaLink::~TConcretaLink() { ClearTargets(); }

TCommonObj *TConcretaLink::GetLink(int aId) const
{
    return aId >= 0 && aId < int(FTargets.size()) ? FTargets[size_t(aId)] : nullptr;
}

bool TConcretaLink::IsLinked(const TCommonObj *aObj) const
{
    if (!aObj)
        return false;
    // A composite counts as linked when it holds a target, so clicking the container of a linked
    // object finds the link too.
    return std::any_of(FTargets.begin(), FTargets.end(),
                       [&](const TCommonObj *t) { return t == aObj || Holds(aObj, t); });
}

void TConcretaLink::DragLinkLine(double aX, double aY)
{
    // Pointer positions are whole pixels; anything else ends the line.
    if (!std::isfinite(aX) || !std::isfinite(aY)) {
        // Same value as the initial FLinkPos, which stands for no line.
        FLinkPos = QPoint(-1, -1);
        return;
    }
    // Rounds to the nearest pixel and clamps to ±2^30, so the narrowing to int keeps the value in
    // range; for example, 12.6 becomes 13.
    FLinkPos = QPoint(int(std::clamp(std::lround(aX), -(1L << 30), 1L << 30)),
                      int(std::clamp(std::lround(aY), -(1L << 30), 1L << 30)));
}

bool TConcretaLink::Holds(const TCommonObj *aContainer, const TCommonObj *aTarget)
{
    const TCustomCompo *compo = aContainer ? aContainer->AsCompo() : nullptr;
    return compo && compo->IndexOf(aTarget) >= 0;
}

void TConcretaLink::InsertTarget(int aAt, TCommonObj *aObj)
{
    if (!aObj)
        return;
    // An out-of-range position prepends or appends instead of being refused.
    aAt = std::clamp(aAt, 0, int(FTargets.size()));
    // Each registration here is undone by RemoveWatcher in EraseTarget, ReplaceTarget or
    // ClearTargets.
    aObj->AddWatcher(this);
    FTargets.insert(FTargets.begin() + aAt, aObj);
}

void TConcretaLink::ReplaceTarget(int aAt, TCommonObj *aObj)
{
    if (!aObj || aAt < 0 || aAt >= int(FTargets.size()))
        return;
    aObj->AddWatcher(this);
    // After the swap, aObj holds the old target, which is the one that loses the watcher.
    std::swap(FTargets[size_t(aAt)], aObj);
    aObj->RemoveWatcher(this);
}

void TConcretaLink::EraseTarget(int aAt)
{
    if (aAt < 0 || aAt >= int(FTargets.size()))
        return;
    FTargets[size_t(aAt)]->RemoveWatcher(this);
    FTargets.erase(FTargets.begin() + aAt);
}

void TConcretaLink::ClearTargets()
{
    for (TCommonObj *target : FTargets)
        target->RemoveWatcher(this);
    FTargets.clear();
}

// The target has gone and has already let go of this holder.
void TConcretaLink::ObjectGone(const TCommonObj *aObj)
{
    FTargets.erase(std::remove(FTargets.begin(), FTargets.end(), aObj), FTargets.end());
}

// ---- single holders ----

void TSingleLink::SetLink(int, TCommonObj *aValue) { PutLink(aValue); }

void TSingleLink::PutLink(TCommonObj *aObj)
{
    if (!aObj) {
        ClearTargets();
        return;
    }
    // Replaces in place, so a single holder never grows past one entry.
    if (LinkCount() > 0)
        ReplaceTarget(0, aObj);
    else
        InsertTarget(0, aObj);
}

bool TSingleLink::IsLinked(const TCommonObj *aObj) const
{
    const TCommonObj *target = LastLink();
    return aObj && target && (aObj == target || Holds(aObj, target));
}

bool TSingleLink::CanLink(TCommonObj *aObj) const
{
    return aObj && (LinkCount() == 0 || aObj == LastLink());
}

bool TSingleLink::DoLink(TCommonObj *aObj)
{
    if (!aObj)
        return false;
    const bool can = CanLink(aObj);
    // Holder on A, click A: CanLink is true, A is unlinked, and the call answers true. Click a
    // container holding A: CanLink is false, A is still unlinked, and the call answers false.
    if (IsLinked(aObj)) {
        RemoveLink(aObj);
        return can;
    }
    // The empty check matters because CanLink is also true when aObj is already the target.
    if (LinkCount() == 0 && can) {
        PutLink(aObj);
        return true;
    }
    return can;
}

void TSingleLink::RemoveLink(TCommonObj *aObj)
{
    if (IsLinked(aObj))
        ClearTargets();
}

// ---- multi holders ----

void TMultiLink::SetLink(int aId, TCommonObj *aValue)
{
    // Duplicates are found by identity only; a container of a target is not treated as one.
    if (!aValue || aId < 0 || std::find(Targets().begin(), Targets().end(), aValue) != Targets().end())
        return;
    // Any id past the count appends.
    InsertTarget(std::min(aId, LinkCount()), aValue);
}

bool TMultiLink::IsLinked(const TCommonObj *aObj) const { return TConcretaLink::IsLinked(aObj); }

bool TMultiLink::DoLink(TCommonObj *aObj)
{
    if (!CanLink(aObj))
        return false;
    // Answers false here because aObj is no longer linked.
    if (IsLinked(aObj)) {
        RemoveLink(aObj);
        return false;
    }
    AddLink(aObj);
    return true;
}

void TMultiLink::AddLink(TCommonObj *aObj)
{
    const TObjList &targets = Targets();
    if (!aObj || std::find(targets.begin(), targets.end(), aObj) != targets.end())
        return;
    // In front of the first target with a higher layer, or the same layer
    // and a higher priority.
    const auto at = std::find_if(targets.begin(), targets.end(), [&](const TCommonObj *t) {
        return t->Param.Layer > aObj->Param.Layer
            || (t->Param.Layer == aObj->Param.Layer && t->Param.Priority > aObj->Param.Priority);
    });
    InsertTarget(int(at - targets.begin()), aObj);
}

void TMultiLink::RemoveLink(TCommonObj *aObj)
{
    if (!aObj)
        return;
    const TObjList &targets = Targets();
    auto at = std::find(targets.begin(), targets.end(), aObj);
    // aObj is not itself a target, so a container removes the first target it holds.
    if (at == targets.end())
        at = std::find_if(targets.begin(), targets.end(), [&](const TCommonObj *t) { return Holds(aObj, t); });
    if (at != targets.end())
        EraseTarget(int(at - targets.begin()));
}

// ---- the holders of actions ----

bool TActLink::CanLink(TCommonObj *aObj) const
{
    // Rejects both action objects and classes whose kind includes awCustom.
    return aObj && !dynamic_cast<const TActionObj *>(aObj) && !inSet(aObj->GetObjInfo().ActType, awCustom);
}

bool TFor_ActLink::CanLink(TCommonObj *aObj) const
{
    if (!aObj)
        return false;
    const TObjInfo &info = aObj->GetObjInfo();
    static constexpr QStringView kMachinery[] = {names::Group, names::Conductor, names::Distributor,
                                                 names::OriginInput};
    // Its own rule replaces TActLink's; it tests neither the action-object exclusion nor whether
    // the holder is empty.
    return aObj->ICan(atShow) || std::find(std::begin(kMachinery), std::end(kMachinery), info.Name) != std::end(kMachinery)
        || inSet(info.ActType, awTray);
}

bool TContnrLink::CanLink(TCommonObj *aObj) const
{
    // The single-holder rule, plus the target must not be complex and must be able to show.
    return TSingleLink::CanLink(aObj) && !inSet(aObj->GetObjInfo().FormType, otComplex) && aObj->ICan(atShow);
}

// ---- the click link of drawable objects ----

namespace {

// Classes whose objects do something when a click reaches them.
constexpr TActType kRunsSomething =
    setOf(awPage, awAction, awAnimate, awSound, awMPEG, awCustom, awUser) | setOf(etAll, etOrder, etOrder2);

} // namespace

bool TDrawLink::CanLink(TCommonObj *aObj) const { return TSingleLink::CanLink(aObj) && !aObj->ICan(atShow); }

bool TDrawLink::DoLink(TCommonObj *aObj)
{
    if (!aObj)
        return false;
    // DoLink decides by the holder's state alone: the current target unlinks, an occupied holder
    // refuses, and an empty one links.
    if (aObj == LastLink()) {
        RemoveLink(aObj);
        return false;
    }
    if (LinkCount() > 0)
        return false;
    PutLink(aObj);
    // Any shared bit with kRunsSomething is enough, so a class that is both showable and etOrder
    // still makes the owner clickable.
    if (dynamic_cast<const TActionObj *>(aObj) || (aObj->GetObjInfo().ActType & kRunsSomething) != 0)
        Self().Param.ActType = include(Self().Param.ActType, atAction);
    return true;
}

void TDrawLink::RemoveLink(TCommonObj *aObj)
{
    if (!IsLinked(aObj))
        return;
    ClearTargets();
    // Only drawable owners carry a click id to reset.
    if (auto *owner = dynamic_cast<TDrawObj *>(&Self()))
        owner->EventParam.Click = -1;
    Self().Param.ActType = exclude(Self().Param.ActType, atAction);
}

void installActionLinks(TMakeInfo2 &aInfo)
{
    // Every drawable object created with this make info gets a TDrawLink as its click link.
    aInfo.MakeDrawLink = [](TCommonObj &aOwner) -> std::unique_ptr<TLink> { return std::make_unique<TDrawLink>(aOwner); };
}

} // namespace mirtas
