#pragma once
// The authoring history: every change made in authoring is recorded here
// before it is made, and the undo command takes back one step — all the
// records of one user action — at a time. The history belongs to one page;
// opening another page empties it. There is no redo.
#include "model/ModelHooks.h"
#include "undo/AnimUndoHook.h"
#include "undo/UndoRecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mirtas {

class TMakeInfo2;

class TAbUndo final : public IAuthorRecord, public IUndoOwner, private IObjWatcher {
public:
    // The most steps kept; recording one more drops the oldest.
    static constexpr int kDepth = 99;

    // Disabled and without a page until the first page is opened. aInfo is
    // the maker context the pages live in; it must outlive the history.
    explicit TAbUndo(TMakeInfo2 &aInfo);
    ~TAbUndo() override;
    TAbUndo(const TAbUndo &) = delete;
    TAbUndo &operator=(const TAbUndo &) = delete;

    // ---- recording (none of these throws) ----
    void Add(int aOperator, TCommonObj *aClient, bool aPriority = false) override;
    void AddLink(TCommonObj *aClient, TCommonObj *aTarget) override;
    // Sorted by priority, then by id from the highest; one step for all.
    void AddMulti(int aOperator, const std::vector<TCommonObj *> &aObjs, bool aPriority = false) override;
    // The creation of every part of a container, as one step.
    void AddMultiCreate(const TCustomCompo &aContainer);
    void RemoveTop(int aOperator, TCommonObj *aObj) override;
    void LeaveAnimation() override;
    void AddAnim(int aOperator, TCommonObj *aTarget) override;
    void SetAnim(TCommonObj *aAnimator) override;
    // Puts a record made elsewhere (the animation records) on top as it is.
    void Push(std::unique_ptr<TUndo> aRecord);
    void BeginStep() override;
    void EndStep(bool aKeep) override;
    // Starts a new step and answers its number; inside an open step, the
    // step's number.
    int IncNo();

    // ---- undo ----
    // Takes back one step; answers the object to select afterwards.
    TCommonObj *ExecuteUndo();
    bool CanUndo() const { return FEnabled && !FItems.empty(); }
    // Frees every record; steps are numbered from 0 again.
    void Clear();

    // ---- the page ----
    // The page opened in authoring (none: no page). The history is kept
    // when it is the page it belongs to (the same page object, by id) and
    // emptied for any other. Recording stays off without a page and in
    // lesson mode.
    void SetWorkPage(TCustomCompo *aPage);
    TCustomCompo *WorkPage() const override { return FWorkPage; }
    TCommonObj *GetTarget(std::int64_t aId) const override;
    TLinkSources LinkIterator(const TCommonObj &aClient) const override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool aValue) { FEnabled = aValue; }

    IAnimUndo *AnimUndo() const override { return FAnimUndo.get(); }
    void SetAnimUndo(std::unique_ptr<IAnimUndo> aAnimUndo) { FAnimUndo = std::move(aAnimUndo); }
    // Called at the end of each undo to release the tool buttons.
    std::function<void()> ReleaseButtons;

    // ---- what is kept ----
    int Count() const { return int(FItems.size()); }
    int StepCount() const;
    int UndoNo() const { return FUndoNo; }
    const TUndo *Top() const { return FItems.empty() ? nullptr : FItems.back().get(); }

private:
    using TBatch = std::vector<std::unique_ptr<TUndo>>;

    void ObjectGone(const TCommonObj *aObj) override;

    // The record a new one is compared with: the last of the batch, else the top.
    const TUndo *Newest(const TBatch &aBatch) const;
    // Appends aRecord unless the newest record makes it redundant.
    void AppendUnlessDisuse(TBatch &aBatch, std::unique_ptr<TUndo> aRecord) const;
    // The records of Add (one step each) and of AddMulti (step aNo).
    void AppendOne(TBatch &aBatch, int aOperator, const TCommonObj &aObj, bool aPriority);
    void AppendOfMulti(TBatch &aBatch, int aNo, int aOperator, const TCommonObj &aObj, bool aPriority) const;
    // The delete record of aObj, after the records of its links.
    void AppendDelete(TBatch &aBatch, int aNo, const TCommonObj &aObj) const;
    // Pushes the batch and drops the oldest steps beyond the depth.
    void Commit(TBatch &aBatch);
    void DropOldSteps();
    // Runs the records of one step and answers the id of the object to
    // select: the first one a record other than a link answered.
    std::optional<std::int64_t> RunStep(TBatch &aStep);
    // Runs one record; a record that fails answers none.
    TCommonObj *RunRecord(TUndo &aRecord);
    void RemakeById(std::int64_t aId);

    static bool Recordable(const TCommonObj *aObj);

    TMakeInfo2 &FInfo;
    std::vector<std::unique_ptr<TUndo>> FItems; // oldest first
    bool FEnabled = false;
    std::int64_t FPageId = -1;
    int FUndoNo = 0;
    int FStepDepth = 0; // open steps (BeginStep)
    int FStepNo = 0;    // the number of the open step, once it has a record
    TCustomCompo *FWorkPage = nullptr;
    std::unique_ptr<IAnimUndo> FAnimUndo;
};

} // namespace mirtas
