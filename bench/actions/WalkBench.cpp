// Lesson walks: a click whose walk runs through a chain of 1,000 linked
// objects, the most any walk runs.
#include "actions/ForAction.h"
#include "actions/RegisterActions.h"
#include "figures/Rectangles.h"
#include "figures/RegisterFigures.h"
#include "model/AClassList.h"
#include "model/AppContext.h"
#include "model/CustomMaker.h"
#include "model/Exe.h"
#include "model/MakeInfo.h"
#include "model/RegisterModel.h"
#include "model/SysInfo.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>
#include <vector>

using namespace mirtas;

namespace {

// Lesson objects, each linked to the next as a book may store them.
class TChain {
public:
    // FClock and FMessages are declared before FContext, so they are already built when the
    // context takes them here.
    TChain() : FContext(FClock, FMessages)
    {
        // Every class is registered before Figures or Actions calls MakeObj, and the links are
        // installed on the same MakeInfo that those calls use.
        registerModelClasses(FContext.ObjClassList());
        registerFigureClasses(FContext.ObjClassList());
        registerActionClasses(FContext.ObjClassList());
        installActionLinks(FContext.MakeInfo());
        // The context is put in exec mode before any chain object is made.
        FContext.SysInfo().SetSysMode(smExec);
    }
    // n rectangles: a click on the first walks through them all.
    void Figures(int n)
    {
        // The rectangles are laid out in rows of 40, 20 px apart; for example, i = 85 lands at (5
        // * 20, 2 * 20) = (100, 40).
        for (int i = 0; i < n; ++i) {
            auto r = MakeObj<TRectangle>(FContext.MakeInfo());
            r->Move({double(i % 40) * 20, double(i / 40) * 20});
            r->Maker()->SetCenter();
            // Each new rectangle is linked from the one before it, so the chain runs from
            // FObjs.front() and the last rectangle links to nothing.
            if (!FObjs.empty())
                FObjs.back()->SetLinkedObj(r.get());
            FObjs.push_back(std::move(r));
        }
    }
    // A rectangle clicking a chain of n - 2 actions whose last one moves a
    // rectangle by one pixel.
    void Actions(int n)
    {
        // The target is made first, so it sits at FObjs.front(), and the chain is built backwards
        // from it, with each action linking to the object made just before.
        auto target = MakeObj<TRectangle>(FContext.MakeInfo());
        target->Maker()->SetCenter();
        TCommonObj *next = target.get();
        FObjs.push_back(std::move(target));
        for (int i = 0; i < n - 2; ++i) {
            auto a = MakeObj<TFor_Action>(FContext.MakeInfo());
            // ExeType is a bit mask, and only the exMove bit is set here.
            a->ActParam.ExeType = TExeType(1u << exMove);
            // Only the action made first, the one linked straight to the target, carries a move of
            // 1 px; every other action moves by 0.
            a->ActParam.MovePosX = (i == 0) ? 1.0 : 0.0;
            a->SetLinkedObj(next);
            next = a.get();
            FObjs.push_back(std::move(a));
        }
        // The button is pushed last, so Last() returns it; for n = 1000 this gives 1 target, 998
        // actions and 1 button, 1000 objects in all.
        auto button = MakeObj<TRectangle>(FContext.MakeInfo());
        button->SetLinkedObj(next);
        FObjs.push_back(std::move(button));
    }
    // First() and Last() need FObjs to be non-empty; Actions always adds at least two objects,
    // while Figures adds n.
    TCommonObj &First() const { return *FObjs.front(); }
    TCommonObj &Last() const { return *FObjs.back(); }

private:
    TManualClock FClock;
    TScriptedMessages FMessages;
    TAppContext FContext;
    std::vector<std::unique_ptr<TCommonObj>> FObjs;
};

// The chain is built outside the timed loop, so each iteration measures one ExecRoot walk from the
// head of the chain.
void BM_WalkThroughLinkedFigures(benchmark::State &state)
{
    TChain chain;
    chain.Figures(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(chain.First().Ex()->ExecRoot({}));
}

// The walk starts at the button, the last object pushed, and runs down to the target.
void BM_WalkThroughLinkedActions(benchmark::State &state)
{
    TChain chain;
    chain.Actions(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(chain.Last().Ex()->ExecRoot({}));
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is set to offscreen before QGuiApplication is constructed, so no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_WalkThroughLinkedFigures", BM_WalkThroughLinkedFigures)
        ->Arg(1000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_WalkThroughLinkedActions", BM_WalkThroughLinkedActions)
        ->Arg(1000)
        ->Unit(benchmark::kMicrosecond);
    // Initialize parses the benchmark flags once both benchmarks are registered.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
