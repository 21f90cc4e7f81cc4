#pragma once
// Plays an animator in a lesson. A run puts a moving object (a copy of the
// target, then of each key in turn) into the container that holds the
// animator and moves it tick by tick towards the key that ends the step,
// on the shared timer; the position of a tick is computed from the time
// since the step started, pauses left out, never by counting ticks. When
// the last step ends, the last key's copy rests in the page in the moving
// object's place and the target's click target runs.
//
// The player changes nothing but the lesson page it plays on: the moving
// object and the resting copy are made afresh from stored records, and the
// target is only hidden. A container moves rigidly (its parts keep their
// places towards each other); a stamp flips at half of a step whose end key
// is mirrored. While a run lasts the lesson history keeps the page as it was
// before and records nothing else.
#include "anim/AnimTrace.h"
#include "anim/KeyMotion.h"
#include "model/Exe.h"
#include "model/ModelHooks.h"
#include "platform/Scheduler.h"

#include <QByteArray>
#include <memory>

namespace mirtas {

class TAmmTimer;
class TAnimatex;
class TCustomCompo;

class TAnimPlayer : public TDrawingExe, private IObjWatcher {
public:
    enum TState : std::uint8_t { psIdle, psRunning, psPaused, psEnded };

    explicit TAnimPlayer(TAnimatex &aAnimator);
    ~TAnimPlayer() override;

    TState State() const;
    int StepNo() const { return FStepNo; }
    // The object moving now; none between runs.
    TCommonObj *Moving() const { return FMoving; }
    // The last key's copy resting in the page after a run; none before.
    TCommonObj *Resting() const { return FResting; }
    // A start asked for while a tick was being handled, run on the next tick.
    bool StartPending() const { return FPendingStart != 0; }

    // The page opened: the target is the animator's.
    void Prepare();
    // The page closes: a run in progress is placed at its end, without
    // telling anyone; a moving object between runs is taken out.
    void Leave();
    // Starts (or restarts from the beginning); a run in progress is left
    // alone. Without a target, keys, scheduler or container nothing starts.
    void Start();
    // Pauses or resumes a run.
    void Halt();

    bool OnOff(TExeType) override { return false; }
    bool ActRotate(const TActParam &) override { return false; }
    // The animator is carried along by a drag (its container is dragged):
    // StartDrag forgets the offset gathered so far, EndDrag moves every
    // stored key by the offset gathered since, so the next step and the
    // next run play where the animator was put.
    void StartDrag() override;
    void EndDrag() override;

protected:
    // Without an action, or with one: a run in progress pauses or resumes
    // on exAlt, exShow while paused or exHide while running; with no run it
    // starts unless the action hides. The walk never goes on from here.
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;

private:
    void ObjectGone(const TCommonObj *aObj) override;
    void Watch(TCommonObj *aObj);
    void Unwatch(TCommonObj *aObj);

    void StartNow();
    bool SetUpStep(int aStep);
    void Tick();
    void ApplyRate(double aRate, std::int64_t aTicks);
    void StepEnd(bool &aContinue);
    // The run is over: the timer stops, the moving object leaves the page
    // and the last key's copy takes its place.
    void Finish();
    // Takes the moving object out of the page and frees it.
    void DropMoving();
    // Stops without placing anything: the target or the page went.
    void Abandon();
    // The lesson history keeps the page and pauses for the run; it resumes
    // on every way the run ends.
    void HoldHistory();
    void ReleaseHistory();
    // One tick of a container: moved and turned by what the time since the
    // step started asks for beyond what it was given already.
    void ApplyToContainer(double aRate, std::int64_t aTicks);
    // A stamp past half of its step takes the end key's mirroring.
    void FlipStamp();
    // Puts aObj into the container, before the target when their priorities
    // are equal; answers it.
    TCommonObj *PutIntoRoot(std::unique_ptr<TCommonObj> aObj);
    std::unique_ptr<TCommonObj> FreshTarget() const;

    TAnimatex &FAnim;
    TCommonObj *FTargetObj = nullptr;    // the animated object (watched)
    TCustomCompo *FRoot = nullptr;       // where the moving object goes (watched)
    TCommonObj *FMoving = nullptr;       // in FRoot (watched)
    std::unique_ptr<TCommonObj> FStepEnd; // the key copy that ends the step
    TCommonObj *FResting = nullptr;      // in FRoot after a run (watched)
    QByteArray FTargetRecord;
    TAnimTrace FTracer; // the trace object is watched

    std::shared_ptr<TAmmTimer> FTimer;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    int FInTick = 0;
    TTimerId FPendingStart = 0;

    int FStepNo = 0;
    anim::TStepMotion FMotion;
    double FRate = 1.0;          // 1 / ticks of the step
    double FTurnBefore = 0.0;    // turn done before the step
    double FTurnPerTick = 0.0;
    TRealPoint FTurnFrom, FTurnTo; // turning centre at the start and end of the step
    TColor FFaceFrom = 0, FLineFrom = 0;
    bool FTurning = false;
    bool FEnded = false;
    bool FHistoryHeld = false;
    // A container in this step: the move and the turn given to it so far.
    TRealPoint FCompoShift{};
    double FCompoTurn = 0.0;
};

} // namespace mirtas
