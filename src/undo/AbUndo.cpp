/*
 * Records authoring changes as undo records grouped into numbered steps and takes them back one
 * step at a time. Each recording call builds a batch under one step number (a fresh one from
 * IncNo, or the open step's number between BeginStep and EndStep), and Commit moves the batch onto
 * FItems and then drops whole steps beyond kDepth. ExecuteUndo pops every record of the top step,
 * and RunStep runs them so that deleted objects come back before the links that join them.
 * Recording is off while an undo runs, and SetWorkPage and ObjectGone turn it off when there is no
 * page.
 */
#include "undo/AbUndo.h"

#include "model/CustomCompo.h"
#include "model/Link.h"
#include "model/MakeInfo.h"
#include "undo/UndoLinks.h"

#include <algorithm>
#include <optional>

namespace mirtas {

// Registers with the maker context so that ObjectGone hears when the work page is freed; the
// destructor unregisters, so the context must still exist when the history is destroyed.
TAbUndo::TAbUndo(TMakeInfo2 &aInfo) : FInfo(aInfo) { FInfo.AddWatcher(this); }

TAbUndo::~TAbUndo() { FInfo.RemoveWatcher(this); }

bool TAbUndo::Recordable(const TCommonObj *aObj)
{
    // Null objects, and objects whose class form type includes otNoSave, are never recorded by
    // Add, AddLink, AddMulti or AddMultiCreate.
    return aObj && !inSet(aObj->GetObjInfo().FormType, otNoSave);
}

// ---- recording ----

int TAbUndo::IncNo()
{
    // Outside any step each call opens a new number. Inside a step the first call takes a new
    // number and later calls reuse it: with FUndoNo 4, BeginStep, IncNo gives 5, IncNo gives 5
    // again, EndStep, and IncNo gives 6.
    if (FStepDepth == 0)
        return ++FUndoNo;
    if (FStepNo == 0)
        FStepNo = ++FUndoNo;
    return FStepNo;
}

void TAbUndo::BeginStep() { ++FStepDepth; }

void TAbUndo::EndStep(bool aKeep)
{
    // Steps nest, and only the outermost EndStep closes one; an EndStep without an open step does
    // nothing.
    if (FStepDepth == 0 || --FStepDepth > 0)
        return;
    // The step is the newest and its records were pushed together, so popping from the top while
    // the number matches discards exactly that step. FStepNo 0 means nothing was numbered in it.
    // FUndoNo is not rolled back.
    if (!aKeep && FStepNo != 0)
        while (!FItems.empty() && FItems.back()->Subject().UndoNo() == FStepNo)
            FItems.pop_back();
    FStepNo = 0;
}

void TAbUndo::Add(int aOperator, TCommonObj *aClient, bool aPriority)
{
    if (!FEnabled || !Recordable(aClient))
        return;
    try {
        // The animation library gets each single-object operation first; when it takes it, no
        // record of it is made here.
        if (FAnimUndo && FAnimUndo->Offer(aOperator, *aClient))
            return;
        TBatch batch;
        AppendOne(batch, aOperator, *aClient, aPriority);
        Commit(batch);
    } catch (...) {
        // A change that cannot be recorded is still made; it only cannot be undone.
    }
}

void TAbUndo::AppendOne(TBatch &aBatch, int aOperator, const TCommonObj &aObj, bool aPriority)
{
    // Objects of negative id are the program's own and not the teacher's.
    const bool own = aObj.Id() < 0;
    switch (aOperator) {
    // Creations of objects with a negative id are not recorded, but their deletes and moves are.
    case uoCreate:
        if (!own)
            aBatch.push_back(std::make_unique<TUndoCreate>(IncNo(), aObj));
        break;
    case uoDelete:
        AppendDelete(aBatch, IncNo(), aObj);
        break;
    case uoKeyMove:
    case uoMouseMove:
        // A move that the newest record already covers is skipped, so repeated moves of one object
        // can collapse into one record.
        AppendUnlessDisuse(aBatch, std::make_unique<TUndoMove>(IncNo(), aObj, aOperator));
        break;
    case uoLink:
        break; // links come through AddLink
    case uoPriority:
        if (!own)
            aBatch.push_back(std::make_unique<TUndoPriority>(IncNo(), aObj));
        break;
    // Any other operator is recorded as an edit. With aPriority a priority record goes first under
    // the same number, and the edit is then compared against that priority record for redundancy.
    default:
        if (own)
            break;
        // The number is spent even when both records turn out to be redundant and nothing is
        // pushed.
        const int no = IncNo();
        if (aPriority)
            AppendUnlessDisuse(aBatch, std::make_unique<TUndoPriority>(no, aObj));
        AppendUnlessDisuse(aBatch, std::make_unique<TUndoEdit>(no, aObj, aOperator));
        break;
    }
}

void TAbUndo::AddLink(TCommonObj *aClient, TCommonObj *aTarget)
{
    if (!FEnabled || !Recordable(aClient) || !aTarget)
        return;
    try {
        const TLink *link = aClient->GetLink();
        // A client without a link records nothing, and no step number is spent because IncNo comes
        // after this check.
        if (!link)
            return;
        TBatch batch;
        const int no = IncNo();
        if (link->IsMultiLink())
            batch.push_back(std::make_unique<TUndoGroupLink>(no, *aClient, *aTarget));
        else
            batch.push_back(std::make_unique<TUndoLink>(no, *aClient, *aTarget));
        Commit(batch);
    } catch (...) {
    }
}

void TAbUndo::AddMulti(int aOperator, const std::vector<TCommonObj *> &aObjs, bool aPriority)
{
    if (!FEnabled || aObjs.empty())
        return;
    try {
        std::vector<TCommonObj *> list;
        std::copy_if(aObjs.begin(), aObjs.end(), std::back_inserter(list), Recordable);
        if (list.empty())
            return;
        // Ordered by ascending priority, and within one priority by descending id. For example,
        // (priority 2, id 5), (1, 3), (1, 7) becomes (1, 7), (1, 3), (2, 5).
        std::stable_sort(list.begin(), list.end(), [](const TCommonObj *a, const TCommonObj *b) {
            if (a->Param.Priority != b->Param.Priority)
                return a->Param.Priority < b->Param.Priority;
            return a->Id() > b->Id();
        });
        // All the objects share one number. Unlike Add, these records skip the redundancy check
        // and include objects with a negative id.
        const int no = IncNo();
        TBatch batch;
        for (const TCommonObj *obj : list)
            AppendOfMulti(batch, no, aOperator, *obj, aPriority);
        Commit(batch);
    } catch (...) {
    }
}

void TAbUndo::AppendOfMulti(TBatch &aBatch, int aNo, int aOperator, const TCommonObj &aObj, bool aPriority) const
{
    switch (aOperator) {
    case uoCreate:
        aBatch.push_back(std::make_unique<TUndoCreate>(aNo, aObj));
        break;
    case uoDelete:
        AppendDelete(aBatch, aNo, aObj);
        break;
    case uoKeyMove:
    case uoMouseMove:
        aBatch.push_back(std::make_unique<TUndoMove>(aNo, aObj, aOperator));
        break;
    case uoEdit:
        if (aPriority)
            aBatch.push_back(std::make_unique<TUndoPriority>(aNo, aObj));
        aBatch.push_back(std::make_unique<TUndoEdit>(aNo, aObj, aOperator));
        break;
    case uoPriority:
        aBatch.push_back(std::make_unique<TUndoPriority>(aNo, aObj));
        break;
    // Only the listed operators record anything here; any other operator is dropped, whereas
    // AppendOne turns it into an edit.
    default:
        break;
    }
}

void TAbUndo::AddMultiCreate(const TCustomCompo &aContainer)
{
    if (!FEnabled)
        return;
    try {
        // Only the container's direct parts are recorded. The number is taken even when none of
        // them is recordable, and the empty batch then commits nothing.
        const int no = IncNo();
        TBatch batch;
        for (const TCommonObj *obj : aContainer.Objs())
            if (Recordable(obj))
                batch.push_back(std::make_unique<TUndoCreate>(no, *obj));
        Commit(batch);
    } catch (...) {
    }
}

void TAbUndo::AppendDelete(TBatch &aBatch, int aNo, const TCommonObj &aObj) const
{
    // The object's own targets; those of a multi-link action from the last
    // to the first, so that undo puts each back at its place in turn.
    if (const TLink *link = aObj.GetLink()) {
        if (link->IsMultiLink()) {
            for (int i = link->LinkCount() - 1; i >= 0; --i)
                if (const TCommonObj *target = link->GetLink(i))
                    aBatch.push_back(std::make_unique<TUndoGroupLink>(aNo, aObj, *target));
        } else if (const TCommonObj *target = link->GetLink(0)) {
            aBatch.push_back(std::make_unique<TUndoLink>(aNo, aObj, *target));
        }
    }
    // The links of others that point at it.
    for (const TLinkSource &source : LinkIterator(aObj)) {
        if (source.action->GetLink()->IsMultiLink())
            aBatch.push_back(std::make_unique<TUndoGroupLink>(aNo, *source.action, aObj));
        else
            aBatch.push_back(std::make_unique<TUndoLink>(aNo, *source.action, aObj));
    }
    // This is the object's place in the work page's own list, or -1 without a page or when the
    // object is not a direct part of it. RunStep orders the deletes of a step by this index.
    const int index = FWorkPage ? FWorkPage->Objs().IndexOf(&aObj) : -1;
    aBatch.push_back(std::make_unique<TUndoDelete>(aNo, aObj, index));
}

const TUndo *TAbUndo::Newest(const TBatch &aBatch) const
{
    // The first record of a batch is compared with the top of the history, so a record can be
    // found redundant against the previous step.
    return aBatch.empty() ? Top() : aBatch.back().get();
}

void TAbUndo::AppendUnlessDisuse(TBatch &aBatch, std::unique_ptr<TUndo> aRecord) const
{
    const TUndo *newest = Newest(aBatch);
    if (newest && newest->Subject().IsDisuse(*aRecord))
        return;
    aBatch.push_back(std::move(aRecord));
}

void TAbUndo::Push(std::unique_ptr<TUndo> aRecord)
{
    if (!FEnabled || !aRecord)
        return;
    try {
        TBatch batch;
        batch.push_back(std::move(aRecord));
        Commit(batch);
    } catch (...) {
    }
}

void TAbUndo::Commit(TBatch &aBatch)
{
    if (aBatch.empty())
        return;
    FItems.reserve(FItems.size() + aBatch.size()); // the pushes below cannot fail half way
    for (auto &record : aBatch)
        FItems.push_back(std::move(record));
    aBatch.clear();
    // Runs after every commit, so the history never holds more than kDepth steps once a batch is
    // in.
    DropOldSteps();
}

int TAbUndo::StepCount() const
{
    int steps = 0;
    // Counts runs of equal numbers, assuming each step's records are contiguous: the numbers 3, 3,
    // 4, 5, 5 make 3 steps.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (i == 0 || FItems[i]->Subject().UndoNo() != FItems[i - 1]->Subject().UndoNo())
            ++steps;
    return steps;
}

void TAbUndo::DropOldSteps()
{
    int excess = StepCount() - kDepth;
    if (excess <= 0)
        return;
    // The records of one step lie together, the oldest steps at the bottom.
    size_t cut = 0;
    // Each pass moves cut past one whole run from the bottom. With 100 steps and kDepth 99, excess
    // is 1 and only the oldest step's records are erased.
    while (excess > 0 && cut < FItems.size()) {
        const int no = FItems[cut]->Subject().UndoNo();
        while (cut < FItems.size() && FItems[cut]->Subject().UndoNo() == no)
            ++cut;
        --excess;
    }
    FItems.erase(FItems.begin(), FItems.begin() + std::ptrdiff_t(cut));
}

void TAbUndo::RemoveTop(int aOperator, TCommonObj *aObj)
{
    if (!FEnabled || !aObj || FItems.empty())
        return;
    // Only the single top record is removed, and only when it is an object record with the same
    // operator and the object's id; the rest of its step stays.
    const auto *top = dynamic_cast<const TUndoObj *>(&FItems.back()->Subject());
    if (top && top->Operator() == aOperator && top->ObjIdx() == aObj->Id())
        FItems.pop_back();
}

void TAbUndo::LeaveAnimation()
{
    if (FAnimUndo)
        FAnimUndo->Leave();
}

void TAbUndo::AddAnim(int aOperator, TCommonObj *aTarget)
{
    if (!FEnabled || !FAnimUndo)
        return;
    try {
        FAnimUndo->AddAnim(aOperator, aTarget);
    } catch (...) {
    }
}

void TAbUndo::SetAnim(TCommonObj *aAnimator)
{
    if (FAnimUndo)
        FAnimUndo->SetAnim(aAnimator);
}

// ---- undo ----

TCommonObj *TAbUndo::ExecuteUndo()
{
    if (!CanUndo() || !FWorkPage)
        return nullptr;
    // Turned off so that the changes the records make while restoring are not recorded themselves.
    FEnabled = false;
    // Recording comes back on however the step ends.
    struct TReenable {
        TAbUndo &self;
        ~TReenable() { self.FEnabled = true; }
    } reenable{*this};

    TBatch step;
    // The top step is moved out newest first, so RunStep sees its records in reverse order of
    // recording.
    const int no = FItems.back()->Subject().UndoNo();
    while (!FItems.empty() && FItems.back()->Subject().UndoNo() == no) {
        step.push_back(std::move(FItems.back()));
        FItems.pop_back();
    }
    const std::optional<std::int64_t> result = RunStep(step);
    step.clear();
    // The object that RunStep picked is remade once more after the link records have run, and it
    // is the one returned for selection.
    if (result)
        RemakeById(*result);
    if (ReleaseButtons)
        ReleaseButtons();
    return result ? GetTarget(*result) : nullptr;
}

std::optional<std::int64_t> TAbUndo::RunStep(TBatch &aStep)
{
    // Link records wait until the objects they join are back; a link met
    // twice (two deleted objects linked to each other) is run once.
    std::vector<TUndo *> pending;
    std::vector<TUndo *> deletes;
    for (const auto &record : aStep) {
        const TUndo &subject = record->Subject();
        if (const auto *link = dynamic_cast<const TUndoLink *>(&subject)) {
            // Link records are compared with SameLink; two deleted objects linked to each other
            // produce the link from both sides, and only the first copy is kept.
            const bool again = std::any_of(pending.begin(), pending.end(), [link](const TUndo *p) {
                return static_cast<const TUndoLink &>(p->Subject()).SameLink(*link);
            });
            if (!again)
                pending.push_back(record.get());
        } else if (dynamic_cast<const TUndoDelete *>(&subject)) {
            deletes.push_back(record.get());
        }
    }
    // Deleted objects come back from the backmost on, so that each finds
    // the objects behind it in place and returns to its own position.
    std::stable_sort(deletes.begin(), deletes.end(), [](const TUndo *a, const TUndo *b) {
        return static_cast<const TUndoDelete &>(a->Subject()).Index()
            < static_cast<const TUndoDelete &>(b->Subject()).Index();
    });

    std::optional<std::int64_t> result;
    auto run = [&](TUndo &aRecord) {
        TCommonObj *obj = RunRecord(aRecord);
        // The id of the first object any record returns is kept, and that object is remade after
        // each later record as well.
        if (obj && !result)
            result = obj->Id();
        if (result)
            RemakeById(*result);
    };
    bool deletesRun = false;
    for (const auto &record : aStep) {
        const TUndo &subject = record->Subject();
        if (dynamic_cast<const TUndoLink *>(&subject))
            continue;
        if (dynamic_cast<const TUndoDelete *>(&subject)) {
            // All deletes run together at the place of the first delete record, in ascending index
            // order: indices 7, 2, 5 run as 2, 5, 7.
            if (!deletesRun)
                for (TUndo *del : deletes)
                    run(*del);
            deletesRun = true;
            continue;
        }
        run(*record);
    }
    // Links run last, once every object they join is back. Each action a link record returns is
    // remade.
    for (TUndo *link : pending)
        if (TCommonObj *action = RunRecord(*link))
            action->ReMake();
    return result;
}

TCommonObj *TAbUndo::RunRecord(TUndo &aRecord)
{
    try {
        return aRecord.ExecuteUndo(*this);
    } catch (...) {
        // A record that cannot be undone any more is passed over; the rest
        // of the step still runs.
        return nullptr;
    }
}

void TAbUndo::RemakeById(std::int64_t aId)
{
    if (TCommonObj *obj = GetTarget(aId))
        obj->ReMake();
}

void TAbUndo::Clear()
{
    // FPageId is kept, so setting the same page again afterwards does not clear the history again.
    FItems.clear();
    FUndoNo = 0;
    FStepNo = 0;
}

// ---- the page ----

void TAbUndo::SetWorkPage(TCustomCompo *aPage)
{
    // Recording is off first, and only a page accepted outside lesson mode turns it back on.
    FEnabled = false;
    if (!aPage) {
        FWorkPage = nullptr;
        return;
    }
    // In lesson mode the previous page and its history stay as they were, and recording stays off.
    if (FInfo.SysMode == smExec)
        return;
    FWorkPage = aPage;
    if (aPage->Id() != FPageId) {
        FPageId = aPage->Id();
        Clear();
    }
    FEnabled = true;
}

void TAbUndo::ObjectGone(const TCommonObj *aObj)
{
    // Only the loss of the work page matters here. The records and FPageId are kept, so reopening
    // a page with the same id finds the history unchanged.
    if (aObj && aObj == FWorkPage) {
        FWorkPage = nullptr;
        FEnabled = false;
    }
}

TCommonObj *TAbUndo::GetTarget(std::int64_t aId) const
{
    if (!FWorkPage)
        return nullptr;
    try {
        return FWorkPage->GetObjs(aId);
    } catch (...) {
        return nullptr; // a page whose nesting loops: the object is not found
    }
}

TLinkSources TAbUndo::LinkIterator(const TCommonObj &aClient) const
{
    TLinkSources sources;
    if (!FWorkPage)
        return sources;
    // Only the work page's direct objects are searched. Each object whose link holds aClient is
    // paired with its position in that link.
    for (TCommonObj *obj : FWorkPage->Objs()) {
        if (obj == &aClient)
            continue;
        if (const TLink *link = obj->GetLink()) {
            const int at = linkIndexOf(*link, &aClient);
            if (at >= 0)
                sources.push_back({obj, at});
        }
    }
    return sources;
}

} // namespace mirtas
