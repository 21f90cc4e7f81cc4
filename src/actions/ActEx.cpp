#include "actions/ActEx.h"

#include <algorithm>

namespace mirtas {

bool TActEx::StopChain(const TObjList &aCircuit, const TCommonObj *) const
{
    return !Self().LinkedObj() || aCircuit.empty() || aCircuit.size() >= size_t(TCircuit::kMaxRuns)
        || std::find(aCircuit.begin(), aCircuit.end(), &Self()) != aCircuit.end();
}

bool TForActEx::Run(TCircuit &aCircuit, TCommonObj *)
{
    try {
        if (StopChain(aCircuit.Objs, nullptr))
            return true;
        aCircuit.Objs.push_back(&Self());
        // The target's state is recorded for the lesson history here once
        // that history exists.
        TExe *target = Self().LinkedObj()->Ex();
        aCircuit.State->RebuildPage = true;
        return target && target->Exec(aCircuit, &Self());
    } catch (...) {
        return false;
    }
}

} // namespace mirtas
