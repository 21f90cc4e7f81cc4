#pragma once
// Undo of animation editing. While the teacher edits an animator, changes
// to its key copies are recorded here rather than as page objects: a key
// copy is never on the page, so its records find it through its animator.
// Each record is wrapped in a TUndoAnim that names the animator by id; undo
// finds the animator on the page, runs the wrapped record on its keys and
// rebuilds it. A record whose animator has gone is dropped: there is
// nothing left to give its keys back to.
#include "model/ModelHooks.h"
#include "undo/AnimUndoHook.h"
#include "undo/UndoRecords.h"

#include <cstdint>
#include <memory>

namespace mirtas {

class TAbUndo;
class TAnimator;

// A record of one animator's keys, and the animator's id.
class TUndoAnim final : public TUndo {
public:
    TUndoAnim(std::int64_t aAnimId, std::unique_ptr<TUndo> aUndo);

    bool IsDisuse(const TUndo &aNew) const override { return FUndo->IsDisuse(aNew); }
    TCommonObj *ExecuteUndo(IUndoOwner &aOwner) override;
    int UndoNo() const override { return FUndo->UndoNo(); }
    const TUndo &Subject() const override { return *FUndo; }
    std::int64_t AnimId() const { return FAnimId; }

private:
    std::int64_t FAnimId;
    std::unique_ptr<TUndo> FUndo;
};

// The records below are run by their wrapper with an owner whose GetTarget
// finds the animator's key copies by id; run any other way they do nothing.

// A key was added: undo takes it out again.
class TUndoCreate_V final : public TUndoCreate {
public:
    using TUndoCreate::TUndoCreate;
    TCommonObj *ExecuteUndo(IUndoOwner &aOwner) override;
};

// A key copy's whole state before an edit (kind 20).
class TUndoEdit_V final : public TUndoEdit {
public:
    TUndoEdit_V(int aUndoNo, const TCommonObj &aCopy) : TUndoEdit(aUndoNo, aCopy, uoEdit) {}
    TCommonObj *ExecuteUndo(IUndoOwner &aOwner) override;
};

// A key copy about to move (3 by the arrow keys, 5 by the mouse).
class TUndoMove_V final : public TUndoMove {
public:
    using TUndoMove::TUndoMove;
    // Arrow-key moves collapse as a page object's do; so does any move of
    // the same copy recorded again within one step.
    bool IsDisuse(const TUndo &aNew) const override;
    TCommonObj *ExecuteUndo(IUndoOwner &aOwner) override;
};

// A key was deleted: undo makes its copy again from the saved bytes and
// puts it back at its index with its time.
class TUndoDelete_V final : public TUndoDelete {
public:
    TUndoDelete_V(int aUndoNo, const TCommonObj &aCopy, int aKeyIndex, std::int32_t aTime);
    TCommonObj *ExecuteUndo(IUndoOwner &aOwner) override;
    std::int32_t Time() const { return FTime; }

private:
    std::int32_t FTime;
};

// The animator itself was deleted, keys and all: undo makes it again at its
// place in the page and links it to its target.
class TUndoDelete_M final : public TUndoDelete {
public:
    using TUndoDelete::TUndoDelete;
    TCommonObj *ExecuteUndo(IUndoOwner &aOwner) override;
};

// The animation share of the authoring history.
class TAnimUndo final : public IAnimUndo, private IObjWatcher {
public:
    explicit TAnimUndo(TAbUndo &aStack);
    ~TAnimUndo() override;
    TAnimUndo(const TAnimUndo &) = delete;
    TAnimUndo &operator=(const TAnimUndo &) = delete;

    // Takes operations on the current animator's key copies.
    bool Offer(int aOperator, TCommonObj &aClient) override;
    // Records aOperator on aTarget (a key copy of the current animator, or
    // the animator itself) as a step of its own; nothing while no animator
    // is current, nor for the animator's target.
    void AddAnim(int aOperator, TCommonObj *aTarget) override;
    void SetAnim(TCommonObj *aAnimator) override;
    void Leave() override { SetAnim(nullptr); }
    // An animator's box was dragged by its point alone (its keys stayed):
    // the point is put back the same way.
    bool RestoreFirstPoint(TCommonObj &aObj, const TRealPoint &aPoint) override;

    TAnimator *Animator() const { return FAnimator; }

private:
    void ObjectGone(const TCommonObj *aObj) override;
    // The record for aOperator on key copy aCopy; none when the top record
    // already gives back what it would.
    std::unique_ptr<TUndo> KeyRecord(int aOperator, const TCommonObj &aCopy);
    void RecordDelete(TAnimator &aAnimator);

    TAbUndo &FStack;
    TAnimator *FAnimator = nullptr;
};

// Gives aUndo its animation share.
void installAnimUndo(TAbUndo &aUndo);

} // namespace mirtas
