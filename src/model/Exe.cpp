/*
 * Starts and meters walks along links. ExecRoot builds a circuit that begins with a TNullObj at
 * the position, runs it, and rebuilds the root page once at the end if asked. Each Exec spends one
 * run from the budget the circuit shares before calling Run, which executor classes override.
 */
#include "model/Exe.h"

#include "model/CustomCompo.h"
#include "model/MakeInfo.h"
#include "model/NullObj.h"

#include <algorithm>

namespace mirtas {

bool TCircuit::Contains(const TCommonObj *aObj) const
{
    return std::find(Objs.begin(), Objs.end(), aObj) != Objs.end();
}

TExe::TExe(TCommonObj &aSelf) : FSelf(&aSelf), FInfo(aSelf.Info()) {}

void TExe::Draw(TCanvas &aCanvas)
{
    if (FExtDraw)
        FExtDraw(aCanvas);
    else
        FSelf->DrawObj(aCanvas);
}

bool TExe::ExecRoot(const TRealPoint &aPos)
{
    // The start object is owned here and lives for the whole walk; the circuit holds only its raw
    // pointer.
    auto start = MakeObj<TNullObj>(FInfo, aPos);
    TCircuit circuit;
    circuit.Objs.push_back(start.get());
    const bool done = Exec(circuit, nullptr);
    // However many actions ran, the page is rebuilt once.
    if (circuit.State->RebuildPage)
        if (TCustomCompo *root = FInfo.RootObj)
            root->ReMake();
    return done;
}

bool TExe::Exec(TCircuit &aCircuit, TCommonObj *aAction)
{
    // Every Exec spends one run, so a loop of links ends when the shared budget reaches zero.
    if (!aCircuit.State || aCircuit.State->RunsLeft <= 0)
        return false;
    --aCircuit.State->RunsLeft;
    return Run(aCircuit, aAction);
}

bool TExe::Exec(TObjList &aCircuit, TCommonObj *aAction)
{
    TCircuit circuit;
    circuit.Objs = std::move(aCircuit);
    const bool done = Exec(circuit, aAction);
    // The list is moved back, so the caller sees the objects the walk added.
    aCircuit = std::move(circuit.Objs);
    return done;
}

// The base executor cannot run, so a walk that reaches it fails.
bool TExe::Run(TCircuit &, TCommonObj *) { return false; }

} // namespace mirtas
