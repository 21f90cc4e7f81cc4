/*
 * Plays an animation's keys on its target during a lesson. StartNow records the target into
 * FTargetRecord and hides it. Each step puts a fresh moving copy into the page's root. A TAmmTimer
 * ticks that copy: Tick interpolates the points, colours, turn and trace by the ticks elapsed, and
 * StepEnd moves on to the next key. After the last key, Finish leaves a resting copy of the final
 * key in the root, and the next start takes it out. Watched pointers are cleared by ObjectGone,
 * while FAlive and FInTick guard against the player being freed from inside its own callbacks.
 */
#include "anim/AnimPlayer.h"

#include "anim/Animator.h"
#include "animation/AmmTimer.h"
#include "animation/TickScope.h"
#include "animation/TickSource.h"
#include "media/Stamp.h"
#include "model/CustomCompo.h"
#include "model/CustomMaker.h"
#include "model/MakeInfo.h"
#include "model/ObjectRecord.h"
#include "platform/GeomFunc.h"
#include "stream/MetaStream.h"
#include "undo/ExUndo.h"

#include <algorithm>
#include <cmath>

namespace mirtas {

namespace {

// Non-finite parameter values count as 0, so no NaN reaches the points.
double finiteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

// The lesson history's record of the page as it was before a run.
constexpr int kRunPageKept = 108;

// Null when the lesson record is not an undo history; holding then does nothing.
TExUndo *lessonHistory(const TMakeInfo2 &aInfo) { return dynamic_cast<TExUndo *>(aInfo.LessonRecord); }

// The point a container is carried by: the first outline point of its
// first part that has one (the parts are what is drawn), else its own
// first point, else its centre.
bool partAnchor(const TCommonObj &aObj, TRealPoint &aAt, int aDepth)
{
    // Searches the parts depth-first, bounded by kMaxNesting. Example: if the first part has no
    // points and the second starts at (10, 5), the container is carried by (10, 5).
    if (const TCustomCompo *compo = aObj.AsCompo(); compo && aDepth < kMaxNesting)
        for (const TCommonObj *child : compo->Objs())
            if (partAnchor(*child, aAt, aDepth + 1))
                return true;
    if (aObj.Points().empty())
        return false;
    aAt = aObj.Points().front();
    return true;
}

TRealPoint anchorOf(const TCommonObj &aObj)
{
    // The centre is kept when neither the object nor any part has a point.
    TRealPoint at = aObj.BCenter();
    partAnchor(aObj, at, 0);
    return at;
}

// Turns an object with a representation through its handle points.
void turnThrough(TCommonObj &aObj, const TRealPoint &aCentre, double aAngle)
{
    IRepresent *repre = aObj.AsRepresent();
    // A zero or non-finite angle leaves the object alone.
    if (!repre || aAngle == 0.0 || !std::isfinite(aAngle))
        return;
    TGrabRect grabs;
    repre->PolygonToGrab(grabs);
    // The handle points are rotated as a whole and written back, and the shape is rebuilt from
    // them.
    repre->GrabToPolygon(RotateAbout(grabs, aCentre, aAngle));
}

} // namespace

TAnimPlayer::TAnimPlayer(TAnimatex &aAnimator) : TDrawingExe(aAnimator), FAnim(aAnimator) {}

TAnimPlayer::~TAnimPlayer()
{
    *FAlive = false;
    if (FPendingStart && Info().Scheduler)
        Info().Scheduler->cancel(FPendingStart);
    if (FTimer) {
        FTimer->Stop();
        // Freed from inside its own tick: the timer outlives the tick.
        if (FInTick > 0 && Info().Scheduler)
            Info().Scheduler->postIdle([timer = FTimer] {});
    }
    DropMoving();
    ReleaseHistory();
    Unwatch(FTargetObj);
    Unwatch(FRoot);
    Unwatch(FResting);
    Unwatch(FTracer.Trace());
}

TAnimPlayer::TState TAnimPlayer::State() const
{
    // An enabled timer means a run is in progress, halted or not; otherwise FEnded tells an ended
    // or abandoned run from one never started.
    if (FTimer && FTimer->Enabled())
        return FTimer->IsHalt() ? psPaused : psRunning;
    return FEnded ? psEnded : psIdle;
}

void TAnimPlayer::Watch(TCommonObj *aObj)
{
    if (aObj)
        aObj->AddWatcher(this);
}

void TAnimPlayer::Unwatch(TCommonObj *aObj)
{
    if (aObj)
        aObj->RemoveWatcher(this);
}

void TAnimPlayer::ObjectGone(const TCommonObj *aObj)
{
    // Losing the moving copy, the target or the root stops the run. Losing the target also takes
    // the moving copy off the page.
    if (aObj == FMoving) {
        FMoving = nullptr;
        Abandon();
    }
    if (aObj == FTargetObj) {
        FTargetObj = nullptr;
        Abandon();
        DropMoving();
    }
    if (aObj == FResting)
        FResting = nullptr;
    if (aObj == FTracer.Trace())
        FTracer.Forget();
    if (aObj == FRoot) {
        FRoot = nullptr;
        Abandon();
    }
}

void TAnimPlayer::Prepare()
{
    TCommonObj *target = FAnim.Target();
    // An unchanged target keeps its watch and trace; a new one gets a new tracer built from its
    // linked object.
    if (target == FTargetObj)
        return;
    Unwatch(FTargetObj);
    FTargetObj = target;
    Watch(FTargetObj);
    Unwatch(FTracer.Trace());
    FTracer.Create(FTargetObj ? FTargetObj->LinkedObj() : nullptr);
    Watch(FTracer.Trace());
}

void TAnimPlayer::Leave()
{
    const TState s = State();
    if (s == psRunning || s == psPaused)
        Finish();
    else
        DropMoving();
}

bool TAnimPlayer::Run(TCircuit &, TCommonObj *aAction)
{
    TExeType exe = 0;
    // An action without IActionParam counts as exe type 0.
    if (const auto *param = dynamic_cast<const IActionParam *>(aAction))
        exe = param->ActValue().ExeType;
    const TState s = State();
    if (s == psRunning || s == psPaused) {
        // During a run, exAlt always reaches Halt, exShow only when paused and exHide only when
        // running; any other request changes nothing.
        if (inSet(exe, exAlt) || (inSet(exe, exShow) && s == psPaused) || (inSet(exe, exHide) && s == psRunning))
            Halt();
        return true;
    }
    // An idle or ended player starts unless the request is exHide.
    if (!inSet(exe, exHide))
        Start();
    return true;
}

void TAnimPlayer::Halt()
{
    if (FTimer && FTimer->Enabled())
        FTimer->Halt();
}

void TAnimPlayer::StartDrag() { FAnim.ResetOffset(); }

void TAnimPlayer::EndDrag()
{
    // The working copy is made from the target at every start, so only the
    // keys need to follow.
    FAnim.MoveStoredKeys(FAnim.Offset());
    FAnim.ResetOffset();
}

void TAnimPlayer::HoldHistory()
{
    // One hold per run; ReleaseHistory is the matching stop.
    if (FHistoryHeld)
        return;
    if (TExUndo *history = lessonHistory(Info())) {
        history->StartParara(kRunPageKept);
        FHistoryHeld = true;
    }
}

void TAnimPlayer::ReleaseHistory()
{
    if (!FHistoryHeld)
        return;
    FHistoryHeld = false;
    if (TExUndo *history = lessonHistory(Info()))
        history->StopParara(kRunPageKept);
}

void TAnimPlayer::Start()
{
    if (FInTick == 0) {
        StartNow();
        return;
    }
    // Asked from inside a tick (the walk that follows the end of a run may
    // lead back here): the run starts on the next tick, once.
    if (FPendingStart || !Info().Scheduler)
        return;
    // A second request while one is pending is dropped. The callback calls Start again, which by
    // then runs outside the tick.
    FPendingStart = Info().Scheduler->singleShot(anim::kTickMs, [this, alive = FAlive] {
        if (!*alive)
            return;
        FPendingStart = 0;
        Start();
    });
}

void TAnimPlayer::StartNow()
{
    Prepare();
    // Nothing happens with no target, no keys, no scheduler or a run already going. A paused run
    // passes this check and restarts from its first key.
    if (!FTargetObj || FAnim.KeyCount() == 0 || !Info().Scheduler || State() == psRunning)
        return;
    TCustomCompo *root = FAnim.Parent();
    if (!root)
        return;
    // A restart from a pause keeps the hold its run took.
    HoldHistory();
    if (FTimer)
        FTimer->Stop();
    DropMoving();
    FStepEnd.reset();
    if (root != FRoot) {
        Unwatch(FRoot);
        FRoot = root;
        Watch(FRoot);
    }

    FTimer = std::make_shared<TAmmTimer>(Info().Clock(), std::make_unique<TSchedulerTicks>(*Info().Scheduler), 0,
                                         anim::kTickMs);
    // OnTimer drives the motion and OnCount the change of step, both through this player.
    FTimer->OnTimer = [this] { Tick(); };
    FTimer->OnCount = [this](bool &aContinue) { StepEnd(aContinue); };

    FTargetObj->SetVisible(false);
    // The record is written after this, so the step-0 copy starts hidden and without atShow until
    // SetUpStep shows it.
    FTargetObj->Param.ActType &= ~setOf(atShow);
    // The resting copy of the previous run is taken off the page so only one copy is shown.
    if (FResting) {
        TCommonObj *resting = FResting;
        Unwatch(resting);
        FResting = nullptr;
        if (TCustomCompo *p = resting->Parent())
            p->Objs().Extract(resting);
    }
    TMetaStream record;
    writeObject(record, *FTargetObj);
    FTargetRecord = record.data();

    const double angle = finiteOr0(FAnim.ActParam.Angle);
    // Turning needs exRotate and a non-zero angle; FTurnPerTick spreads the angle over the key
    // times.
    FTurning = inSet(FAnim.ActParam.ExeType, exRotate) && angle != 0.0;
    FTurnPerTick = anim::TurnPerTick(FAnim.Times(), angle);
    FEnded = false;
    FStepNo = 0;
    FTracer.Reset();
    // A step that cannot be set up abandons the run before the timer starts.
    if (!SetUpStep(0)) {
        Abandon();
        return;
    }
    FTimer->Start();
}

std::unique_ptr<TCommonObj> TAnimPlayer::FreshTarget() const
{
    TMetaStream image(FTargetRecord);
    std::unique_ptr<TCommonObj> copy = readObject(image, Info()).obj;
    // The copy gets a new name from Info(), and its maker recentres it.
    if (copy) {
        Info().CreateName(*copy);
        if (copy->Maker())
            copy->Maker()->SetCenter();
    }
    return copy;
}

TCommonObj *TAnimPlayer::PutIntoRoot(std::unique_ptr<TCommonObj> aObj)
{
    TAbObjPool &pool = FRoot->Objs();
    const int at = FTargetObj ? pool.IndexOf(FTargetObj) : -1;
    // The copy goes at the target's index only when layer and priority match; otherwise AddObj
    // adds it to the root.
    if (at >= 0 && FTargetObj->Param.Layer == aObj->Param.Layer && FTargetObj->Param.Priority == aObj->Param.Priority)
        return pool.InsertAt(at, std::move(aObj));
    return FRoot->AddObj(std::move(aObj));
}

bool TAnimPlayer::SetUpStep(int aStep)
{
    if (!FRoot || !FTimer)
        return false;
    const int ticks = anim::StepTicks(FAnim.GetTime(aStep));
    FTimer->SetStopCount(ticks);
    // Step 0 moves from the recorded target to key 0; step n moves from key n-1 to key n.
    std::unique_ptr<TCommonObj> moving = aStep == 0 ? FreshTarget() : FAnim.FreshKey(aStep - 1);
    FStepEnd = FAnim.FreshKey(aStep);
    if (!moving || !FStepEnd)
        return false;
    FTracer.BeginPos(FStepEnd->BCenter(), moving->BCenter());
    // FRate turns a tick count into a share of the step: 20 ticks give 0.05 per tick.
    FRate = 1.0 / ticks;
    if (moving->AsCompo()) {
        // Containers move as a whole, by the way of their first point.
        FMotion = anim::TStepMotion::Between({anchorOf(*moving)}, {anchorOf(*FStepEnd)});
        // The shift and turn given so far restart at zero, because ApplyToContainer adds only the
        // difference on each tick.
        FCompoShift = {};
        FCompoTurn = 0.0;
    } else {
        FMotion = anim::TStepMotion::Between(moving->Points(), FStepEnd->Points());
    }
    // The turning centre's offset is stored at zoom 1.
    const double zoom = FAnim.PageZoom();
    // Example: offset (10, 0) at zoom 2 puts the turning centre 20 units to the right of each
    // centre.
    const TRealPoint shift{finiteOr0(FAnim.ActParam.MovePosX) * zoom, finiteOr0(FAnim.ActParam.MovePosY) * zoom};
    const TRealPoint from = moving->BCenter(), to = FStepEnd->BCenter();
    FTurnFrom = {from.rx + shift.rx, from.ry + shift.ry};
    FTurnTo = {to.rx + shift.rx, to.ry + shift.ry};
    // The turn owed to the earlier steps, so each step starts where the last one ended.
    FTurnBefore = anim::TurnBefore(FAnim.Times(), aStep, finiteOr0(FAnim.ActParam.Angle));
    FFaceFrom = moving->Param.FaceColor;
    FLineFrom = moving->Param.LineColor;
    // It cannot be touched while it moves; it is drawn with the page.
    moving->Param.ActType = 0;
    moving->SetVisible(true);
    FMoving = PutIntoRoot(std::move(moving));
    Watch(FMoving);
    // Rate 0 puts the copy at the step's start before the first tick.
    ApplyRate(0.0, 0);
    return true;
}

void TAnimPlayer::ApplyRate(double aRate, std::int64_t aTicks)
{
    if (!FMoving || !FStepEnd)
        return;
    if (FMoving->AsCompo()) {
        ApplyToContainer(aRate, aTicks);
        return;
    }
    // The stamp takes the end key's mirroring halfway through the step; once they match, later
    // ticks flip nothing.
    if (aRate > 0.5)
        FlipStamp();
    TGrabRect points = FMotion.At(aRate);
    const TRealPoint centre{FTurnFrom.rx + aRate * (FTurnTo.rx - FTurnFrom.rx),
                            FTurnFrom.ry + aRate * (FTurnTo.ry - FTurnFrom.ry)};
    // The angle grows with ticks on top of the earlier steps' turn: 10 ticks at 3 per tick after
    // 30 give 60.
    const double angle = FTurning ? double(aTicks) * FTurnPerTick + FTurnBefore : 0.0;
    if (FTurning)
        points = RotateAbout(points, centre, angle);
    FTracer.Move(aRate, centre, angle);
    FMoving->SetPoints(std::move(points));
    FMoving->Param.FaceColor = anim::BlendColor(FFaceFrom, FStepEnd->Param.FaceColor, aRate);
    FMoving->Param.LineColor = anim::BlendColor(FLineFrom, FStepEnd->Param.LineColor, aRate);
    if (FMoving->Maker())
        FMoving->Maker()->SetCenter();
    FMoving->ReMake();
}

void TAnimPlayer::ApplyToContainer(double aRate, std::int64_t aTicks)
{
    // What the time asks for, less what was given: a dropped or late tick
    // and a pause leave no drift.
    const TRealPoint way = FMotion.Way.empty() ? TRealPoint{} : FMotion.Way.front();
    // Example: way (40, 0) at rate 0.25 wants (10, 0). If (5, 0) was already given, the container
    // moves by (5, 0).
    const TRealPoint want{aRate * way.rx, aRate * way.ry};
    FMoving->Move({want.rx - FCompoShift.rx, want.ry - FCompoShift.ry});
    FCompoShift = want;
    // It turns in place; at the start of a step by all the turn before it.
    if (FTurning && FMoving->AsRepresent()) {
        const double turn = double(aTicks) * FTurnPerTick + FTurnBefore;
        // Turns about the container's current centre by the difference from the turn already
        // given.
        turnThrough(*FMoving, FMoving->BCenter(), turn - FCompoTurn);
        FCompoTurn = turn;
    }
    if (FMoving->Maker())
        FMoving->Maker()->SetCenter();
    FMoving->ReMake();
}

void TAnimPlayer::FlipStamp()
{
    auto *stamp = dynamic_cast<TCustomStamp *>(FMoving);
    if (!stamp || !FStepEnd)
        return;
    const TTransform now = stamp->Param.transform(), end = FStepEnd->Param.transform();
    if (inSet(now, tfLineSym) != inSet(end, tfLineSym))
        stamp->ReverseObj();
    if (inSet(now, tfUpend) != inSet(end, tfUpend))
        stamp->TurnUpside();
}

void TAnimPlayer::Tick()
{
    if (!FMoving || !FTimer)
        return;
    // Marks the player as inside a tick for Start and the destructor while this call runs.
    TTickScope scope(FInTick, FAlive);
    const std::int64_t a = FTimer->GetCount();
    const double r = double(a) * FRate;
    // r is the share of the step elapsed. Counts up to one tick (plus 0.0001) past the end are
    // clamped to 1; later ones are ignored.
    if (r > 1.0 && r > 1.0 + FRate + 0.0001)
        return;
    ApplyRate(std::min(r, 1.0), a);
}

void TAnimPlayer::StepEnd(bool &aContinue)
{
    TTickScope scope(FInTick, FAlive);
    // False by default, telling the timer to stop.
    aContinue = false;
    if (!FMoving || !FStepEnd)
        return;
    // With more keys, the copy goes and the next step is set up on the same timer; if setup fails,
    // the run is abandoned.
    if (FStepNo + 1 < FAnim.KeyCount()) {
        DropMoving();
        ++FStepNo;
        aContinue = SetUpStep(FStepNo);
        if (!aContinue)
            Abandon();
        return;
    }
    // The copy and the trace reach the end key before Finish takes the copy away.
    ApplyRate(1.0, FTimer->StopCount());
    Finish();
    // Whoever waits is told; else the target's own click target runs. What
    // they do may free this player.
    if (OnEndEx) {
        OnEndEx(Self());
        return;
    }
    TCommonObj *next = FTargetObj ? FTargetObj->LinkedObj() : nullptr;
    // Objects with either of these two names are not run.
    if (next && next->Ex() && next->Param.ObjName != QStringLiteral("OBJ台")
        && next->Param.ObjName != QStringLiteral("トレース"))
        next->Ex()->ExecRoot({0.0, 0.0});
}

void TAnimPlayer::Finish()
{
    if (FTimer)
        FTimer->Stop();
    DropMoving();
    ReleaseHistory();
    FTracer.EndAnim();
    FEnded = true;
    // Without a step end or a root, nothing is left on the page.
    if (!FStepEnd || !FRoot)
        return;
    std::unique_ptr<TCommonObj> last = std::move(FStepEnd);
    const double angle = finiteOr0(FAnim.ActParam.Angle);
    // The final key is turned by the full angle, as during the run: containers in place, others
    // about the centre shifted by the zoomed offset.
    if (FTurning && last->AsCompo()) {
        turnThrough(*last, last->BCenter(), angle);
    } else if (FTurning) {
        const TRealPoint c = last->BCenter();
        const double zoom = FAnim.PageZoom();
        const TRealPoint centre{c.rx + finiteOr0(FAnim.ActParam.MovePosX) * zoom,
                                c.ry + finiteOr0(FAnim.ActParam.MovePosY) * zoom};
        last->SetPoints(RotateAbout(last->Points(), centre, angle));
    }
    // The resting copy is shown only if the key keeps atShow.
    last->SetVisible(inSet(last->Param.ActType, atShow));
    if (last->Maker())
        last->Maker()->SetCenter();
    last->ReMake();
    FResting = PutIntoRoot(std::move(last));
    Watch(FResting);
}

void TAnimPlayer::DropMoving()
{
    TCommonObj *moving = FMoving;
    if (!moving)
        return;
    Unwatch(moving);
    FMoving = nullptr;
    // Called at every step change and end, so only one moving copy is ever on the page.
    if (TCustomCompo *p = moving->Parent())
        p->Objs().Extract(moving);
}

void TAnimPlayer::Abandon()
{
    if (FTimer)
        FTimer->Stop();
    ReleaseHistory();
    // The trace is not told: what went may be the page it draws on.
    FStepEnd.reset();
    // Makes State report psEnded once the timer is stopped.
    FEnded = true;
}

} // namespace mirtas
