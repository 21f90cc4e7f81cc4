#pragma once
// The lesson executors of actions: an action passes a walk on to its
// target, handing itself over as the action the target applies.
#include "model/Exe.h"

namespace mirtas {

class TActEx : public TExe {
public:
    using TExe::TExe;
    // The walk goes on only when the action has a target, the circuit was
    // begun (ExecRoot) and holds fewer than kMaxRuns objects, and the action
    // has not been passed yet.
    bool StopChain(const TObjList &aCircuit, const TCommonObj *aAction) const override;
};

// The executor of the general action (TFor_Action).
class TForActEx : public TActEx {
public:
    using TActEx::TActEx;

protected:
    // Unless the walk stops here, the action joins the circuit and its
    // target runs with the action to apply; the page is then rebuilt once
    // the walk ends. Whatever fails on the way ends the run (false): the
    // page stays as far as the effect got.
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;
};

} // namespace mirtas
