/*
 * Records and undoes edits to an animator's key copies. SetAnim makes TAnimUndo watch one
 * animator, and it turns each operation on that animator's keys into a key record. The key record
 * is wrapped in a TUndoAnim that carries the animator's id and is pushed on the shared stack. On
 * undo the wrapper finds the animator by that id and runs the inner record through a TKeyOwner,
 * whose GetTarget searches the key copies instead of the page. Deleting the animator itself is
 * recorded as one step together with the links that point at it.
 */
#include "anim/AnimUndo.h"

#include "anim/Animator.h"
#include "model/CustomCompo.h"
#include "model/Link.h"
#include "model/ObjectRecord.h"
#include "model/RecordScope.h"
#include "undo/AbUndo.h"
#include "undo/UndoLinks.h"

namespace mirtas {

namespace {

// The owner a wrapped record runs with: its objects are the key copies of
// one animator; the page is the history's.
class TKeyOwner final : public IUndoOwner {
public:
    TKeyOwner(TAnimator &aAnimator, IUndoOwner &aPageOwner) : FAnimator(aAnimator), FPageOwner(aPageOwner) {}

    TCommonObj *GetTarget(std::int64_t aId) const override { return FAnimator.GetVirtObj(aId); }
    TCustomCompo *WorkPage() const override { return FPageOwner.WorkPage(); }
    // Key copies take no links, so there are no link sources and no nested animation undo.
    TLinkSources LinkIterator(const TCommonObj &) const override { return {}; }
    IAnimUndo *AnimUndo() const override { return nullptr; }
    TAnimator &Animator() const { return FAnimator; }

private:
    TAnimator &FAnimator;
    IUndoOwner &FPageOwner;
};

// Only a TKeyOwner yields an animator, so any other owner gives null and makes a key record do
// nothing.
TAnimator *animatorOf(IUndoOwner &aOwner)
{
    auto *keys = dynamic_cast<TKeyOwner *>(&aOwner);
    return keys ? &keys->Animator() : nullptr;
}

} // namespace

// ---- the wrapper ----

TUndoAnim::TUndoAnim(std::int64_t aAnimId, std::unique_ptr<TUndo> aUndo) : FAnimId(aAnimId), FUndo(std::move(aUndo)) {}

TCommonObj *TUndoAnim::ExecuteUndo(IUndoOwner &aOwner)
{
    // The animator is what this record brings back.
    if (dynamic_cast<TUndoDelete_M *>(FUndo.get()))
        return FUndo->ExecuteUndo(aOwner);
    // Every other record needs the animator to be on the page already; if it is gone, the record
    // does nothing and returns null.
    auto *animator = dynamic_cast<TAnimator *>(aOwner.GetTarget(FAnimId));
    if (!animator)
        return nullptr;
    // The key owner lives only for this one inner undo. Afterwards the animator is refreshed and
    // returned, rather than the key.
    TKeyOwner keys(*animator, aOwner);
    FUndo->ExecuteUndo(keys);
    refreshObj(*animator);
    return animator;
}

// ---- the key records ----

TCommonObj *TUndoCreate_V::ExecuteUndo(IUndoOwner &aOwner)
{
    TAnimator *animator = animatorOf(aOwner);
    TCommonObj *copy = aOwner.GetTarget(FObjIdx);
    if (!animator || !copy)
        return nullptr;
    // The copy is invalidated before DeleteKey removes it from the key list that owns it.
    invalidateObj(*copy);
    animator->DeleteKey(animator->KeyIndexOf(copy));
    return animator;
}

TCommonObj *TUndoEdit_V::ExecuteUndo(IUndoOwner &aOwner)
{
    return animatorOf(aOwner) ? TUndoEdit::ExecuteUndo(aOwner) : nullptr;
}

bool TUndoMove_V::IsDisuse(const TUndo &aNew) const
{
    const auto *other = dynamic_cast<const TUndoMove_V *>(&aNew.Subject());
    if (!other || other->ObjIdx() != ObjIdx() || other->Operator() != Operator())
        return false;
    // E.g. two mouse-move records of one copy numbered 7 and 7 merge, but 7 and 8 do not;
    // arrow-key moves merge whatever their numbers.
    return Operator() == uoKeyMove || other->UndoNo() == UndoNo();
}

TCommonObj *TUndoMove_V::ExecuteUndo(IUndoOwner &aOwner)
{
    return animatorOf(aOwner) ? TUndoMove::ExecuteUndo(aOwner) : nullptr;
}

TUndoDelete_V::TUndoDelete_V(int aUndoNo, const TCommonObj &aCopy, int aKeyIndex, std::int32_t aTime)
    : TUndoDelete(aUndoNo, aCopy, aKeyIndex), FTime(aTime)
{
}

TCommonObj *TUndoDelete_V::ExecuteUndo(IUndoOwner &aOwner)
{
    TAnimator *animator = animatorOf(aOwner);
    // A key still there was not deleted after all.
    if (!animator || aOwner.GetTarget(FObjIdx))
        return nullptr;
    // Rewinds so the saved bytes are read from their start.
    FObjStream.seek(0);
    std::unique_ptr<TCommonObj> made = readObject(FObjStream, animator->Info()).obj;
    if (!made)
        return nullptr;
    // If the old index is now past the end of the key list, the key is appended instead.
    TCommonObj *copy = animator->InsertNewObj(Index(), std::move(made), FTime);
    refreshObj(*copy);
    return copy;
}

TCommonObj *TUndoDelete_M::ExecuteUndo(IUndoOwner &aOwner)
{
    // The base record remakes the animator on the page.
    TCommonObj *animator = TUndoDelete::ExecuteUndo(aOwner);
    if (!animator)
        return nullptr;
    // Its record names the target by id; the keys came back with the record.
    if (TCustomCompo *page = aOwner.WorkPage())
        animator->UpdateLink(page);
    refreshObj(*animator);
    return animator;
}

// ---- recording ----

TAnimUndo::TAnimUndo(TAbUndo &aStack) : FStack(aStack) {}

// Unregisters from the current animator before going.
TAnimUndo::~TAnimUndo() { SetAnim(nullptr); }

void TAnimUndo::SetAnim(TCommonObj *aAnimator)
{
    auto *next = dynamic_cast<TAnimator *>(aAnimator);
    if (next == FAnimator)
        return;
    if (FAnimator)
        FAnimator->RemoveWatcher(this);
    FAnimator = next;
    if (FAnimator)
        FAnimator->AddWatcher(this);
}

void TAnimUndo::ObjectGone(const TCommonObj *aObj)
{
    // The animator was destroyed: it is forgotten without unwatching, and nothing more is recorded
    // until SetAnim picks another.
    if (aObj == FAnimator)
        FAnimator = nullptr;
}

bool TAnimUndo::Offer(int aOperator, TCommonObj &aClient)
{
    // Only copies in the current animator's key list are taken; false tells the caller the
    // operation was not taken.
    if (!FAnimator || FAnimator->KeyIndexOf(&aClient) < 0)
        return false;
    AddAnim(aOperator, &aClient);
    return true;
}

void TAnimUndo::AddAnim(int aOperator, TCommonObj *aTarget)
{
    // Nothing is recorded while the stack is off, for the animator's target, or for an object
    // whose id is negative.
    if (!FStack.Enabled() || !FAnimator || !aTarget || aTarget == FAnimator->Target() || aTarget->Id() < 0)
        return;
    if (aTarget == FAnimator) {
        // Anything but its deletion is an ordinary change of a page object.
        if (aOperator == uoDelete)
            RecordDelete(*FAnimator);
        else
            FStack.Add(aOperator, aTarget);
        return;
    }
    if (FAnimator->KeyIndexOf(aTarget) < 0)
        return;
    // KeyRecord gives none for a link or for a duplicate of the top record; then nothing is
    // pushed.
    if (std::unique_ptr<TUndo> record = KeyRecord(aOperator, *aTarget))
        FStack.Push(std::make_unique<TUndoAnim>(FAnimator->Id(), std::move(record)));
}

std::unique_ptr<TUndo> TAnimUndo::KeyRecord(int aOperator, const TCommonObj &aCopy)
{
    if (aOperator == uoLink)
        return nullptr; // key copies take no links
    // The number is taken even when the record is dropped below as a duplicate.
    const int no = FStack.IncNo();
    std::unique_ptr<TUndo> record;
    switch (aOperator) {
    case uoCreate:
        return std::make_unique<TUndoCreate_V>(no, aCopy);
    case uoDelete: {
        const int index = FAnimator->KeyIndexOf(&aCopy);
        return std::make_unique<TUndoDelete_V>(no, aCopy, index, FAnimator->GetTime(index));
    }
    case uoKeyMove:
    case uoMouseMove:
        record = std::make_unique<TUndoMove_V>(no, aCopy, aOperator);
        break;
    default:
        record = std::make_unique<TUndoEdit_V>(no, aCopy);
        break;
    }
    // The top record's subject is compared, so a wrapped record on top is compared through its
    // inner record.
    const TUndo *top = FStack.Top();
    if (top && top->Subject().IsDisuse(*record))
        return nullptr;
    return record;
}

void TAnimUndo::RecordDelete(TAnimator &aAnimator)
{
    // One step: the animator, and the links of the actions that run it,
    // which undo joins again once it is back.
    TUndoStep step(FStack);
    // The link records and the deletion share one number inside one step, so they undo together.
    const int no = FStack.IncNo();
    for (const TLinkSource &source : FStack.LinkIterator(aAnimator)) {
        // Multi-link actions get a group-link record; single-link actions get a plain link record.
        if (source.action->GetLink()->IsMultiLink())
            FStack.Push(std::make_unique<TUndoGroupLink>(no, *source.action, aAnimator));
        else
            FStack.Push(std::make_unique<TUndoLink>(no, *source.action, aAnimator));
    }
    const TCustomCompo *page = FStack.WorkPage();
    // -1 when no page is open or the animator is not among its objects.
    const int index = page ? page->Objs().IndexOf(&aAnimator) : -1;
    FStack.Push(std::make_unique<TUndoAnim>(aAnimator.Id(), std::make_unique<TUndoDelete_M>(no, aAnimator, index)));
}

bool TAnimUndo::RestoreFirstPoint(TCommonObj &aObj, const TRealPoint &aPoint)
{
    // Only animators are handled; false for any other object.
    if (!dynamic_cast<TAnimatorBase *>(&aObj))
        return false;
    TGrabRect points = aObj.Points();
    // An object with no points gets this point as its first.
    if (points.empty())
        points.push_back(aPoint);
    else
        points.front() = aPoint;
    aObj.SetPoints(std::move(points));
    return true;
}

void installAnimUndo(TAbUndo &aUndo) { aUndo.SetAnimUndo(std::make_unique<TAnimUndo>(aUndo)); }

} // namespace mirtas
