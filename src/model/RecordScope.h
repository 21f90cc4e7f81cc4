#pragma once
// The way a change is recorded for undo: open a step, record each object
// as it is before the change (the records keep the order they are made in),
// make the change, and leave the scope. The step is kept when the scope is
// left, also when the change throws half way (undo then gives back the
// state before it); Drop() withdraws it when nothing changed after all.
//
//     TUndoStep step(handler.Undo());
//     step.Record(uoEdit, obj);
//     step.KeepIf(draw->DelPoint(n));
//
// Steps opened while another is open join it; the outermost decides.
#include "model/ModelHooks.h"

#include <exception>
#include <vector>

namespace mirtas {

class TUndoStep {
public:
    explicit TUndoStep(IAuthorRecord &aRecord) : FRecord(aRecord), FExceptions(std::uncaught_exceptions())
    {
        FRecord.BeginStep();
    }
    ~TUndoStep() { FRecord.EndStep(!FDropped || std::uncaught_exceptions() > FExceptions); }
    TUndoStep(const TUndoStep &) = delete;
    TUndoStep &operator=(const TUndoStep &) = delete;

    // aObj as it is now, before the change aOperator makes to it.
    void Record(int aOperator, TCommonObj *aObj, bool aPriority = false) { FRecord.Add(aOperator, aObj, aPriority); }
    // Every object of a selection, ordered as a selection is.
    void RecordAll(int aOperator, const std::vector<TCommonObj *> &aObjs, bool aPriority = false)
    {
        FRecord.AddMulti(aOperator, aObjs, aPriority);
    }
    // The link from the action aClient to aTarget, before it is made.
    void RecordLink(TCommonObj *aClient, TCommonObj *aTarget) { FRecord.AddLink(aClient, aTarget); }

    // Nothing changed: the step's records go when the scope is left.
    void Drop() { FDropped = true; }
    void KeepIf(bool aChanged)
    {
        if (!aChanged)
            Drop();
    }

private:
    IAuthorRecord &FRecord;
    int FExceptions;
    bool FDropped = false;
};

} // namespace mirtas
