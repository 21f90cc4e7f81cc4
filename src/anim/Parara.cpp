/*
 * Implements the flip-book action TParara, which links frames in order, and its lesson player
 * TPararaEx. On Run the player pauses, ends or jumps to a frame, or else starts a TAmmTimer that
 * calls ChangeFrame every interval. ChangeFrame picks the next frame with ChooseOrder and shows it
 * through a show, slide or action order. An action frame without interval priority stops the timer
 * until its executor reports its end through Resume. FAlive and FInTick let callbacks and timers
 * outlive a player that is freed from inside them, and watching the frames removes deleted objects
 * from every list.
 */
#include "anim/Parara.h"

#include "actions/ActionCaption.h"
#include "actions/CopyAction.h"
#include "anim/AnimPlayer.h"
#include "animation/AmmTimer.h"
#include "animation/TickScope.h"
#include "animation/TickSource.h"
#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/PaletteCategories.h"
#include "model/PropertyPages.h"
#include "model/SysInfo.h"
#include "platform/Canvas.h"
#include "platform/Version.h"
#include "stream/MetaStream.h"
#include "undo/ExUndo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace mirtas {

namespace {

TExeType effectsOf(const TCommonObj *aAction)
{
    // A null or non-action object gives the empty set.
    const auto *param = dynamic_cast<const IActionParam *>(aAction);
    return param ? param->ActValue().ExeType : TExeType(0);
}

bool isActionObject(const TCommonObj *aObj) { return dynamic_cast<const IActionParam *>(aObj) != nullptr; }

// Frames that are run rather than shown: actions and animations.
bool isActFrame(const TCommonObj &aFrame)
{
    // Action frames are run through their executor instead of being shown, in ShowFrame and in
    // ChooseOrder.
    return isActionObject(&aFrame) || inSet(aFrame.GetObjInfo().ActType, awAnimate);
}

void setShown(TCommonObj &aObj, bool aShown)
{
    // Objects with a drawing executor are switched through it; the others have their visibility
    // and atShow flag changed together.
    if (auto *exe = dynamic_cast<TDrawingExe *>(aObj.Ex())) {
        exe->OnOff(aShown ? setOf(exShow) : setOf(exHide));
        return;
    }
    aObj.SetVisible(aShown);
    aObj.Param.ActType = aShown ? include(aObj.Param.ActType, atShow) : exclude(aObj.Param.ActType, atShow);
}

double pageZoom(const TMakeInfo2 &aInfo)
{
    const TSysInfo *sys = aInfo.SysInfo();
    const double zoom = sys ? sys->Zoom() : 1.0;
    // No system info, NaN, zero or a negative zoom all give 1.
    return std::isfinite(zoom) && zoom > 0.0 ? zoom : 1.0;
}

// Whether an executor goes on with what it started after its walk
// returned, and so will tell its end later.
bool stillRunning(TExe *aExe)
{
    // A TAnimPlayer counts as still going when it is running, paused or about to start, and a
    // flip-book when it is playing; any other executor is taken as finished once ExecRoot returns.
    if (auto *anim = dynamic_cast<TAnimPlayer *>(aExe))
        return anim->State() == TAnimPlayer::psRunning || anim->State() == TAnimPlayer::psPaused
            || anim->StartPending();
    if (auto *flip = dynamic_cast<TPararaEx *>(aExe))
        return flip->Playing();
    return false;
}

} // namespace

// ---- the frames ----

bool TPararaLink::CanLink(TCommonObj *aObj) const
{
    // A flip-book cannot take itself or an awCustom object as a frame.
    return aObj && aObj != &Self() && !inSet(aObj->GetObjInfo().ActType, awCustom);
}

void TPararaLink::AddLink(TCommonObj *aObj)
{
    // Duplicates are ignored; frames after the first are inserted at the end, so frames play in
    // the order they were linked.
    if (!aObj || std::find(Targets().begin(), Targets().end(), aObj) != Targets().end())
        return;
    if (LinkCount() == 0)
        TMultiLink::AddLink(aObj);
    else
        InsertTarget(LinkCount(), aObj);
}

// ---- orders: how the player shows one frame ----

class TPararaEx::TOrder {
public:
    explicit TOrder(TPararaEx &aOwner) : FOwner(aOwner) {}
    virtual ~TOrder() = default;
    TOrder(const TOrder &) = delete;
    TOrder &operator=(const TOrder &) = delete;

    // Shows (or runs) FTarget; false when the run must wait for the
    // frame's action to end. The player may be gone when it returns.
    virtual bool Show() = 0;
    virtual void Pause() {}
    virtual void Finish() {}
    // A new run: the first frame is aFirst.
    virtual void Reset(TCommonObj &) {}
    // Only showable targets are hidden; action frames are left alone.
    void Hide()
    {
        if (FTarget && FTarget->ICan(atShow))
            setShown(*FTarget, false);
    }
    // Called when aObj is deleted so the order keeps no pointer to it.
    virtual void Forget(const TCommonObj *aObj)
    {
        if (FTarget == aObj)
            FTarget = nullptr;
    }

    TCommonObj *FTarget = nullptr;

protected:
    TPararaEx &FOwner;
};

namespace {

// Shows the frame, in stacked mode first moved onto the first frame's
// centre; its own click target runs a moment later.
class TShowOrder : public TPararaEx::TOrder {
public:
    TShowOrder(TPararaEx &aOwner, TParara &aFlip) : TOrder(aOwner), FFlip(aFlip) {}

    // In stacked mode each frame is centred on this point, the first frame's centre at the start
    // of the run.
    void Reset(TCommonObj &aFirst) override { FPoint = aFirst.BCenter(); }
    bool Show() override
    {
        // A frame that cannot be shown is passed over in its time.
        if (!FTarget || !FTarget->ICan(atShow))
            return true;
        if (FFlip.Stacked()) {
            const TRealPoint c = FTarget->BCenter();
            // With an anchor at (100, 100) and a frame centred at (130, 90), the frame moves by
            // (−30, +10).
            MoveInLesson(*FTarget, {FPoint.rx - c.rx, FPoint.ry - c.ry});
        }
        setShown(*FTarget, true);
        // StartPlay sets this callback to schedule the frame's own linked action.
        Shown(*FTarget);
        return true;
    }
    std::function<void(TCommonObj &)> Shown;

protected:
    TParara &FFlip;
    TRealPoint FPoint{};
};

// Shows the frame where the first frame lies, then slides it by the
// sliding vector over one interval, in 16-ms steps (against the vector
// while playing backwards). The place is taken from the time since the
// frame was shown, pauses left out, never by adding up steps.
class TMoveOrder : public TShowOrder {
public:
    using TShowOrder::TShowOrder;
    ~TMoveOrder() override { StopSlide(); }

    void Reset(TCommonObj &aFirst) override
    {
        TShowOrder::Reset(aFirst);
        // The slide starts from the first frame's top-left corner, not from its centre.
        const QRect box = aFirst.BoundsRect();
        FSavePos = TRealPoint(box.left(), box.top());
    }
    bool Show() override
    {
        // This stops the previous frame's slide so it no longer moves the frame now hidden.
        StopSlide();
        if (!FTarget || !FTarget->ICan(atShow))
            return true;
        const QRect box = FTarget->BoundsRect();
        MoveInLesson(*FTarget, {FSavePos.rx - box.left(), FSavePos.ry - box.top()});
        // FMyPoint is the offset applied so far in this slide; it starts at zero for each frame.
        FMyPoint = {};
        setShown(*FTarget, true);
        Shown(*FTarget);
        // Without a scheduler the frame is only shown at the start place and does not slide.
        if (IScheduler *scheduler = FFlip.Info().Scheduler) {
            FSlide = std::make_unique<TAmmTimer>(FFlip.Info().Clock(), std::make_unique<TSchedulerTicks>(*scheduler), -1,
                                                 TPararaEx::kSlideTickMs);
            FSlide->OnTimer = [this] { Step(); };
            FSlide->Start();
        }
        return true;
    }
    void Pause() override
    {
        if (FSlide)
            FSlide->Halt();
    }
    void Finish() override { StopSlide(); }
    void Forget(const TCommonObj *aObj) override
    {
        TShowOrder::Forget(aObj);
        if (!FTarget)
            StopSlide();
    }

    TRealPoint Vector{};
    bool Backwards = false;
    int IntervalMs = 1000;

private:
    void StopSlide()
    {
        if (FSlide)
            FSlide->Stop();
        FSlide.reset();
    }
    void Step()
    {
        if (!FTarget || !FSlide || FSlide->IsHalt())
            return;
        // With 16-ms ticks, an interval of 1000 and 31 ticks, rate is 0.496, and vector (200, 0)
        // wants 99.2. Only the difference from FMyPoint is moved, so rounding does not add up.
        const double rate =
            std::min(1.0, double(FSlide->GetCount()) * TPararaEx::kSlideTickMs / std::max(1, IntervalMs));
        const double sign = Backwards ? -1.0 : 1.0;
        const TRealPoint want{Vector.rx * rate * sign, Vector.ry * rate * sign};
        MoveInLesson(*FTarget, {want.rx - FMyPoint.rx, want.ry - FMyPoint.ry});
        FMyPoint = want;
        // Once the vector is covered, the slide stops until the next frame.
        if (rate >= 1.0)
            FSlide->Stop();
    }

    TRealPoint FSavePos{};
    TRealPoint FMyPoint{};
    std::unique_ptr<TAmmTimer> FSlide;
};

// Runs the frame (an action or an animation); without interval priority
// the run waits until the frame's executor tells its end.
class TActOrder : public TPararaEx::TOrder {
public:
    using TOrder::TOrder;
    // The Run callback installed by StartPlay decides whether the run must wait.
    bool Show() override { return Run(FTarget); }
    std::function<bool(TCommonObj *)> Run;
};

} // namespace

// ---- the player ----

TPararaEx::TPararaEx(TParara &aOwner) : TExe(aOwner), FOwner(aOwner) {}

TPararaEx::~TPararaEx()
{
    *FAlive = false;
    CancelFrameAction();
    if (FTimer) {
        FTimer->Stop();
        // Freed from inside its own tick: the timer outlives the tick.
        if (FInTick > 0 && Info().Scheduler)
            Info().Scheduler->postIdle([timer = FTimer] {});
    }
    // Finish stops any slide the current order is running.
    if (FExec)
        FExec->Finish();
    FShowOrder.reset();
    UnhookActionFrames();
    ReleaseHistory();
    UnwatchAll();
}

bool TPararaEx::Paused() const { return FTimer && FTimer->IsHalt(); }

void TPararaEx::Watch(TCommonObj *aObj)
{
    // An object is watched at most once, so it is told about this player once.
    if (!aObj || std::find(FWatched.begin(), FWatched.end(), aObj) != FWatched.end())
        return;
    aObj->AddWatcher(this);
    FWatched.push_back(aObj);
}

void TPararaEx::UnwatchAll()
{
    for (TCommonObj *obj : FWatched)
        obj->RemoveWatcher(this);
    FWatched.clear();
}

// Removes aObj from every list and order, so no pointer to a deleted object is kept.
void TPararaEx::ObjectGone(const TCommonObj *aObj)
{
    auto drop = [aObj](TObjList &aList) { aList.erase(std::remove(aList.begin(), aList.end(), aObj), aList.end()); };
    drop(FWatched);
    drop(FHooked);
    if (aObj == FFrameActionOf)
        CancelFrameAction();
    if (aObj == FShowingObj)
        FShowingObj = nullptr;
    for (TOrder *order : {FShowOrder.get(), FActOrder.get()})
        if (order)
            order->Forget(aObj);
    // Deleting a frame of the run in progress ends the run without calling OnEndEx.
    const bool frame = std::find(FFrames.begin(), FFrames.end(), aObj) != FFrames.end();
    drop(FFrames);
    // A frame deleted in a run ends it; nobody is told.
    if (frame && Playing())
        EndPlay(false);
}

TObjList TPararaEx::Frames() const
{
    // Frames are the link's targets; a link that is not a TConcretaLink gives none.
    const auto *link = dynamic_cast<const TConcretaLink *>(FOwner.GetLink());
    return link ? link->Targets() : TObjList();
}

bool TPararaEx::StopChain(const TObjList &aCircuit, const TCommonObj *) const
{
    // Stops the chain when there are no frames or this player is already in the walk, so a loop of
    // links cannot run it again. Run relies on this for frames.front().
    return Frames().empty() || std::find(aCircuit.begin(), aCircuit.end(), &Self()) != aCircuit.end();
}

// When the page opens, the first frame is shown and watched. Books older than kVersion keep the
// other frames as stored, and newer ones hide them.
void TPararaEx::Prepare()
{
    const TObjList frames = Frames();
    if (frames.empty() || !frames.front()->ICan(atShow))
        return;
    setShown(*frames.front(), true);
    Watch(frames.front());
    FShowingObj = frames.front();
    if (VersionBelow(FOwner.Version(), TParara::kVersion))
        return;
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i]->ICan(atShow))
            setShown(*frames[i], false);
}

void TPararaEx::Leave()
{
    CancelFrameAction();
    if (Playing())
        EndPlay(false);
}

// The order of cases: a slide vector is taken while idle; a running play is paused or ended;
// otherwise the shown frame is hidden and the walk may jump to a frame or start a play.
bool TPararaEx::Run(TCircuit &aCircuit, TCommonObj *aAction)
{
    if (StopChain(aCircuit.Objs, aAction))
        return false;
    const TObjList frames = Frames();
    const TExeType exe = effectsOf(aAction);
    const auto *param = dynamic_cast<const IActionParam *>(aAction);
    // Only an action whose effects are exactly exMove sets FMove from its MovePos. The vector
    // stays set for later runs.
    if (!Playing() && param && exe == setOf(exMove) && frames.front()->ICan(atShow)) {
        const TActParam act = param->ActValue();
        FMove = {act.MovePosX, act.MovePosY};
    }
    if (Playing()) {
        // While playing, an exAlt-only action pauses the timer and the order. Any other action
        // ends a paused run and notifies, and is otherwise ignored.
        if (param && exe == setOf(exAlt)) {
            FTimer->Halt();
            if (FExec)
                FExec->Pause();
        } else if (FTimer->IsHalt()) {
            EndPlay(true);
        }
        return true;
    }
    HideShown();
    // A jump: the last action in the walk with exExec names a frame.
    for (auto it = aCircuit.Objs.rbegin(); it != aCircuit.Objs.rend(); ++it) {
        TCommonObj *obj = *it;
        if (!obj->ICan(awAction) && !inSet(obj->GetObjInfo().ActType, awAction))
            continue;
        const auto *jump = dynamic_cast<const IActionParam *>(obj);
        if (jump && inSet(jump->ActValue().ExeType, exExec)) {
            const std::int32_t n = jump->ActValue().Value;
            if (n >= 1 && n <= std::int32_t(frames.size())) {
                ShowFrame(n - 1);
                return true;
            }
        }
        break;
    }
    StartPlay(frames);
    return true;
}

void TPararaEx::HideShown()
{
    // Stacked frames share one place, so all of them are hidden. Otherwise only the frame on show
    // is hidden.
    if (FOwner.Stacked()) {
        for (TCommonObj *frame : Frames())
            if (frame->ICan(atShow))
                setShown(*frame, false);
        return;
    }
    if (FShowingObj && FShowingObj->GetVisible() && FShowingObj->ICan(atShow))
        setShown(*FShowingObj, false);
}

void TPararaEx::ShowFrame(int aIndex)
{
    const TObjList frames = Frames();
    if (frames.empty())
        return;
    // The index is clamped: −5 shows frame 0, and 99 with 4 frames shows frame 3.
    TCommonObj *frame = frames[size_t(std::clamp(aIndex, 0, int(frames.size()) - 1))];
    Watch(frame);
    // An action frame is run once through its executor instead of being shown.
    if (isActFrame(*frame)) {
        FShowingObj = frame;
        if (TExe *exe = frame->Ex())
            exe->ExecRoot({0.0, 0.0});
        return;
    }
    if (!frame->ICan(atShow))
        return;
    if (FOwner.Stacked()) {
        const TRealPoint to = frames.front()->BCenter(), c = frame->BCenter();
        MoveInLesson(*frame, {to.rx - c.rx, to.ry - c.ry});
    }
    setShown(*frame, true);
    FShowingObj = frame;
    ScheduleFrameAction(frame);
}

void TPararaEx::StartPlay(const TObjList &aFrames)
{
    // Without a scheduler there is no timer, so only the first frame is shown.
    if (!Info().Scheduler) {
        ShowFrame(0);
        return;
    }
    HoldHistory();
    FFrames = aFrames;
    for (TCommonObj *frame : FFrames)
        Watch(frame);
    FMaxOrder = int(FFrames.size()) - 1;
    F往復 = FOwner.RepeatMode() < 0;
    F回数 = FOwner.Repeats() ? FOwner.Passes() : 1;
    F間隔優先 = FOwner.IntervalPriority();
    FReverse = false;
    FWaiting = false;
    FDone = 0;
    // This counts frame changes after the first frame. With 4 frames (FMaxOrder 3) and 2 passes,
    // back-and-forth gives 3 × 2 × 2 = 12 and forward gives 4 × 2 − 1 = 7.
    const std::int64_t count = F往復 ? std::int64_t(FMaxOrder) * F回数 * 2 : std::int64_t(FMaxOrder + 1) * F回数 - 1;
    FTimer = std::make_shared<TAmmTimer>(Info().Clock(), std::make_unique<TSchedulerTicks>(*Info().Scheduler),
                                         int(std::clamp<std::int64_t>(count, 0, INT_MAX)), FOwner.IntervalMs());
    FTimer->OnTimer = [this] { OnTick(); };
    FTimer->OnCount = [this](bool &aContinue) { OnRunEnd(aContinue); };

    const bool sliding = FMove.rx != 0.0 || FMove.ry != 0.0;
    // The show order is kept between runs unless the run switches between sliding and not sliding.
    if (!FShowOrder || (dynamic_cast<TMoveOrder *>(FShowOrder.get()) != nullptr) != sliding) {
        FShowOrder = sliding ? std::make_unique<TMoveOrder>(*this, FOwner) : std::make_unique<TShowOrder>(*this, FOwner);
        static_cast<TShowOrder &>(*FShowOrder).Shown = [this](TCommonObj &aFrame) { ScheduleFrameAction(&aFrame); };
    }
    FShowOrder->Reset(*FFrames.front());
    if (auto *move = dynamic_cast<TMoveOrder *>(FShowOrder.get())) {
        // The slide is scaled to the page's zoom: FMove (50, 0) at zoom 2 slides (100, 0).
        const double zoom = pageZoom(Info());
        move->Vector = {FMove.rx * zoom, FMove.ry * zoom};
        move->IntervalMs = FOwner.IntervalMs();
    }
    if (!FActOrder) {
        auto act = std::make_unique<TActOrder>(*this);
        act->Run = [this](TCommonObj *aFrame) {
            TExe *exe = aFrame ? aFrame->Ex() : nullptr;
            if (!exe)
                return true;
            // Without interval priority the frame's executor calls Resume at its end; the captured
            // FAlive skips the call if the player is gone.
            const bool hook = !F間隔優先;
            if (hook) {
                exe->OnEndEx = [this, alive = FAlive](TCommonObj &) {
                    if (*alive)
                        Resume();
                };
                if (std::find(FHooked.begin(), FHooked.end(), aFrame) == FHooked.end())
                    FHooked.push_back(aFrame);
            }
            FNotified = false;
            exe->ExecRoot({0.0, 0.0});
            // FNotified is set by a Resume that arrives during ExecRoot, before FWaiting is set.
            // In that case, or when the executor is no longer running, the run goes on at once.
            return !hook || FNotified || !stillRunning(exe);
        };
        FActOrder = std::move(act);
    }

    FOrder = 0;
    // The scope marks the tick, and Alive tells whether the player survived the first Show.
    TTickScope scope(FInTick, FAlive);
    FExec = ChooseOrder(0);
    const bool go = FExec->Show();
    if (!scope.Alive() || !FTimer)
        return;
    FShowingObj = FExec->FTarget;
    // If the first frame must wait, FWaiting is set instead of starting the timer, and Resume
    // starts it later.
    if (go)
        FTimer->Start();
    else
        FWaiting = true;
}

TPararaEx::TOrder *TPararaEx::ChooseOrder(int a)
{
    // a is the place within the pass; FOrder becomes the next place.
    a = std::clamp(a, 0, FMaxOrder);
    FOrder = a + 1;
    int index = a;
    if (F往復) {
        index = FReverse ? FMaxOrder - a : a;
        // With FMaxOrder 3, back-and-forth places 0 to 3 show frames 0 to 3, then frames 2, 1 and
        // 0 on the way back, then 1, 2 and 3. F回数 drops at each return to frame 0, and frame 0 is
        // shown only when the run starts.
        if (a + 1 > FMaxOrder) {
            if (FReverse)
                --F回数;
            FReverse = !FReverse;
            FOrder = 1;
        }
    } else if (a + 1 > FMaxOrder) {
        --F回数;
        FOrder = 0;
    }
    TCommonObj *frame = FFrames[size_t(std::clamp(index, 0, int(FFrames.size()) - 1))];
    TOrder *order = isActFrame(*frame) ? FActOrder.get() : FShowOrder.get();
    order->FTarget = frame;
    if (auto *move = dynamic_cast<TMoveOrder *>(order))
        move->Backwards = FReverse;
    return order;
}

bool TPararaEx::HasMore() const
{
    // FOrder at 2 or more (back-and-forth) or 1 or more (forward) means the run is within a pass.
    // Otherwise more follows only when repeating with passes left.
    if (FOrder >= (F往復 ? 2 : 1))
        return true;
    return FOwner.Repeats() && F回数 > 0;
}

bool TPararaEx::ChangeFrame()
{
    // The previous frame's slide is stopped and the frame hidden before the next is chosen.
    if (FExec) {
        FExec->Finish();
        FExec->Hide();
    }
    if (FFrames.empty())
        return true;
    FExec = ChooseOrder(FOrder);
    // This copy is kept because Show may free the player, and FAlive with it.
    const std::shared_ptr<bool> alive = FAlive;
    const bool go = FExec->Show();
    if (!*alive || !FExec)
        return go;
    FShowingObj = FExec->FTarget;
    // A frame that must wait stops the timer until Resume starts it.
    if (!go && FTimer) {
        FWaiting = true;
        FTimer->Stop();
    }
    return go;
}

void TPararaEx::OnTick()
{
    if (!FTimer || FTimer->IsHalt() || FWaiting)
        return;
    TTickScope scope(FInTick, FAlive);
    // n is the number of ticks so far and FDone the number of changes made: with n = 5 and FDone =
    // 3, a late tick makes two changes.
    const std::int64_t n = FTimer->GetCount();
    // A late tick catches up: the frame is the one the time asks for.
    while (FTimer && !FWaiting && FDone < n) {
        ++FDone;
        const bool go = ChangeFrame();
        if (!scope.Alive() || !go || !FTimer)
            return;
        // With interval priority the timer's count ends the run in OnRunEnd; without it, the run
        // ends as soon as nothing is left.
        if (!F間隔優先 && !HasMore()) {
            EndPlay(true);
            return;
        }
    }
}

void TPararaEx::OnRunEnd(bool &aContinue)
{
    aContinue = false;
    if (!FTimer || FWaiting)
        return;
    TTickScope scope(FInTick, FAlive);
    // At least one change is made. After Resume the stop count is 1, so exactly one change is
    // made.
    const std::int64_t count = std::max(1, FTimer->StopCount());
    do {
        ++FDone;
        const bool go = ChangeFrame();
        if (!scope.Alive() || !go || !FTimer)
            return;
    } while (FDone < count && (F間隔優先 || HasMore()));
    if (F間隔優先 || !HasMore()) {
        EndPlay(true);
        return;
    }
    // More remains, so counting starts again from zero and the timer is told to continue.
    FDone = 0;
    aContinue = true;
}

void TPararaEx::Resume()
{
    // The end came before the run began to wait, so it is only recorded for the Run callback.
    if (!FWaiting) {
        FNotified = true;
        return;
    }
    if (!FTimer)
        return;
    FWaiting = false;
    FDone = 0;
    // A stop count of 1 makes the next tick advance one frame through OnRunEnd.
    FTimer->SetStopCount(1);
    FTimer->Start();
}

void TPararaEx::EndPlay(bool aNotify)
{
    ReleaseHistory();
    DisposeTimer();
    FWaiting = false;
    if (FExec) {
        FExec->Finish();
        TCommonObj *frame = FExec->FTarget;
        // The last frame stays known if it is still shown, so the next run's HideShown can hide
        // it.
        FShowingObj = frame && frame->ICan(atShow) && frame->GetVisible() ? frame : nullptr;
    }
    FExec = nullptr;
    UnhookActionFrames();
    FFrames.clear();
    if (aNotify && OnEndEx)
        OnEndEx(Self());
}

void TPararaEx::DisposeTimer()
{
    if (!FTimer)
        return;
    FTimer->Stop();
    // The same deferral as in the destructor, for a timer dropped during its own tick.
    if (FInTick > 0 && Info().Scheduler)
        Info().Scheduler->postIdle([timer = FTimer] {});
    FTimer.reset();
}

void TPararaEx::HoldHistory()
{
    // Holding is skipped if already held, and only TExUndo histories are held.
    if (FHeldOn)
        return;
    ILessonRecord *record = Info().LessonRecord;
    auto *history = dynamic_cast<TExUndo *>(record);
    if (!history)
        return;
    const int before = history->HaltDepth();
    history->StartParara(kRunPageKept);
    // FHeldOn is set only if StartParara raised the halt depth, so ReleaseHistory undoes only what
    // this player started.
    if (history->HaltDepth() > before)
        FHeldOn = record;
}

void TPararaEx::ReleaseHistory()
{
    ILessonRecord *held = FHeldOn;
    FHeldOn = nullptr;
    // A history that went with its lesson took the suspension with it.
    if (held && Info().LessonRecord == held)
        if (auto *history = dynamic_cast<TExUndo *>(held))
            history->StopParara(kRunPageKept);
}

void TPararaEx::ScheduleFrameAction(TCommonObj *aFrame)
{
    CancelFrameAction();
    IScheduler *scheduler = Info().Scheduler;
    // Only frames linked to an action object get one, and only one is pending at a time. The frame
    // is watched so deleting it cancels the action.
    if (!aFrame || !scheduler || !isActionObject(aFrame->LinkedObj()))
        return;
    Watch(aFrame);
    FFrameActionOf = aFrame;
    FFrameAction = scheduler->singleShot(kFrameActionDelayMs, [this, alive = FAlive] {
        if (!*alive)
            return;
        // FFrameAction is cleared first, so CancelFrameAction during the action does not cancel a
        // finished shot.
        FFrameAction = 0;
        TCommonObj *frame = FFrameActionOf;
        FFrameActionOf = nullptr;
        TCommonObj *action = frame ? frame->LinkedObj() : nullptr;
        if (action && action->Ex())
            action->Ex()->ExecRoot({0.0, 0.0});
    });
}

void TPararaEx::CancelFrameAction()
{
    if (FFrameAction && Info().Scheduler)
        Info().Scheduler->cancel(FFrameAction);
    FFrameAction = 0;
    FFrameActionOf = nullptr;
}

void TPararaEx::UnhookActionFrames()
{
    // This drops the OnEndEx hooks set by the act order, so finished frames no longer call Resume.
    for (TCommonObj *frame : FHooked)
        if (TExe *exe = frame->Ex())
            exe->OnEndEx = nullptr;
    FHooked.clear();
}

// ---- the flip-book ----

TObjParam TParara::DefaultParam()
{
    TObjParam p = ActionDefaults(setOf(awAnimate) | setOf(etOrder));
    // The object value is what the interval field writes, so a new flip-book starts at 10 units of
    // 0.1 s.
    p.setObjValue(10);
    return p;
}

TParara::TParara(TMakeInfo2 &aInfo) : TMultiLinkAction(aInfo, DefaultParam())
{
    SetLink(std::make_unique<TPararaLink>(*this));
    // Value 1 is what the forward-repeat check writes, and the pass count starts at 1.
    ActParam.Value = 1;
    SetPasses(1);
}

const TObjInfo &TParara::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1460, categories::Action.toString(), QStringLiteral("パラパラ"),
                                 setOf(otLink) | setOf(otAction), setOf(awAnimate), &MakeAs<TParara>);
        i.Caption = QStringLiteral("パラパラ");
        i.Hint = QStringLiteral("パラパラアニメを作成する");
        i.FilePath = QStringLiteral("Parara.bmp");
        return i;
    }();
    return info;
}

int TParara::IntervalMs() const
{
    // Tenths above kMaxInterval are cut to it, and zero or negative tenths take kFallbackInterval;
    // 25 tenths gives 2500 ms.
    const int tenths = IntervalTenths() > 0 ? std::min(IntervalTenths(), kMaxInterval) : kFallbackInterval;
    return tenths * 100;
}

std::int64_t TParara::Passes() const
{
    std::int64_t v = 0;
    // The pass count is 8 bytes kept in ValuePart and is clamped, so a zeroed record gives 1 pass.
    std::memcpy(&v, ActParam.ValuePart, sizeof v);
    return std::clamp<std::int64_t>(v, 1, kMaxPasses);
}

void TParara::SetPasses(std::int64_t aValue) { std::memcpy(ActParam.ValuePart, &aValue, sizeof aValue); }

TPararaEx *TParara::Player() const { return dynamic_cast<TPararaEx *>(Ex()); }

void TParara::CreateMode(TSysMode aMode)
{
    TMultiLinkAction::CreateMode(aMode);
    // Only execution mode gets a player; Player() answers none elsewhere.
    if (aMode == smExec)
        SetEx(std::make_unique<TPararaEx>(*this));
}

void TParara::DrawObj(TCanvas &aCanvas)
{
    const QRect box = ActionRect(BCenter()).adjusted(-1, 0, 1, 0);
    DrawBox(aCanvas, box, Param.LineColor, MultiTarget());
    drawActionCaption(aCanvas, box, QStringLiteral("ﾊﾟﾗﾊﾟﾗ"));
}

void TParara::Open(int aPNo)
{
    TMultiLinkAction::Open(aPNo);
    if (TPararaEx *p = Player())
        p->Prepare();
}

void TParara::Close()
{
    if (TPararaEx *p = Player())
        p->Leave();
    TMultiLinkAction::Close();
}

void TParara::LoadOption(TMetaStream &aStream)
{
    // Loading reads the action record before the base options, the same order SaveOption writes.
    ReadActParam(aStream);
    TMultiLinkAction::LoadOption(aStream);
}

void TParara::SaveOption(TMetaStream &aStream) const
{
    WriteActParam(aStream);
    TMultiLinkAction::SaveOption(aStream);
}

// A version read from the book wins; zero means the current kVersion.
float TParara::GetVersion() const { return FVersion > 0.0f ? FVersion : kVersion; }

bool TParara::Data(const QString &aCommand, const QVariant &aArg)
{
    TPararaEx *p = Player();
    if (aCommand != valuenames::OwnValue || !FrameAccess() || !p)
        return TMultiLinkAction::Data(aCommand, aArg);
    // A value that is not a number is refused. While idle the shown frame is hidden first, then
    // the frame is shown by its 0-based index, clamped.
    bool ok = false;
    const qlonglong n = aArg.toLongLong(&ok);
    if (!ok)
        return false;
    if (p->Showing() && !p->Playing())
        setShown(*p->Showing(), false);
    p->ShowFrame(int(std::clamp<qlonglong>(n, 0, INT_MAX)));
    return true;
}

bool TParara::Value(const QString &aCommand, QVariant &aResult) const
{
    const TPararaEx *p = Player();
    if (aCommand != valuenames::OwnValue || !FrameAccess() || !p)
        return TMultiLinkAction::Value(aCommand, aResult);
    aResult = p->Position();
    return true;
}

void TParara::AddCustomPanels(std::vector<TPropPage> &aPages) const
{
    auto self = [](TCommonObj &o) -> TParara & { return static_cast<TParara &>(o); };
    auto cself = [](const TCommonObj &o) -> const TParara & { return static_cast<const TParara &>(o); };
    auto check = [&](const QString &aGroup, const QString &aCaption, std::function<bool(const TParara &)> aGet,
                     std::function<void(TParara &, bool)> aSet) {
        TPropField f;
        f.Group = aGroup;
        f.Caption = aCaption;
        f.Kind = TPropKind::Check;
        f.Get = [cself, aGet](const TCommonObj &o) { return QVariant(aGet(cself(o))); };
        f.Set = [self, aSet](TCommonObj &o, const QVariant &v) {
            aSet(self(o), v.toBool());
            return QString();
        };
        return f;
    };
    // Repetition: forward (1), back and forth (−1), or neither (0, off).
    auto repeat = [](TParara &f, int aMode, bool aOn) {
        // Turning a mode on writes its Value and exExec. Turning it off clears them only if that
        // mode is current, so unticking forward leaves back-and-forth set.
        if (aOn) {
            f.ActParam.Value = aMode;
            f.ActParam.ExeType = TExeType(include(f.ActParam.ExeType, exExec));
        } else if (f.ActParam.Value == aMode) {
            f.ActParam.Value = 0;
            f.ActParam.ExeType = TExeType(exclude(f.ActParam.ExeType, exExec));
        }
    };
    const QString time = QStringLiteral("時 間"), stack = QStringLiteral("重ねる"), again = QStringLiteral("繰返し");

    TPropField interval;
    interval.Group = time;
    interval.Caption = QStringLiteral("間隔");
    interval.Kind = TPropKind::Integer;
    interval.Min = 1;
    interval.Max = kMaxInterval;
    interval.Unit = QStringLiteral("×0.1秒");
    interval.Get = [cself](const TCommonObj &o) { return QVariant(cself(o).IntervalTenths()); };
    interval.Set = [self](TCommonObj &o, const QVariant &v) {
        const qlonglong tenths = v.toLongLong();
        // Values outside 1..kMaxInterval are refused with a message, and the interval is left
        // unchanged.
        if (tenths <= 0 || tenths > kMaxInterval)
            return QStringLiteral("1～%1 を入力して下さい。").arg(kMaxInterval);
        self(o).Param.setObjValue(std::int32_t(tenths));
        return QString();
    };

    TPropField passes;
    passes.Group = again;
    passes.Caption = QStringLiteral("回数");
    passes.Kind = TPropKind::Integer;
    passes.Min = 1;
    passes.Max = kMaxPasses;
    passes.Get = [cself](const TCommonObj &o) { return QVariant(qlonglong(cself(o).Passes())); };
    passes.Set = [self](TCommonObj &o, const QVariant &v) {
        const qlonglong n = v.toLongLong();
        if (n < 1 || n > kMaxPasses)
            return QStringLiteral("1～%1 を入力して下さい。").arg(kMaxPasses);
        self(o).SetPasses(n);
        return QString();
    };

    TPropPage page{QStringLiteral("間隔等"), {}};
    // Interval priority is the etOrder bit of ActType, and stacking is the exMove bit of ExeType.
    page.Fields = {
        interval,
        check(time, QStringLiteral("間隔優先"), [](const TParara &f) { return f.IntervalPriority(); },
              [](TParara &f, bool on) { f.Param.ActType = on ? include(f.Param.ActType, etOrder)
                                                             : exclude(f.Param.ActType, etOrder); }),
        check(stack, QStringLiteral("重ねる"), [](const TParara &f) { return f.Stacked(); },
              [](TParara &f, bool on) {
                  f.ActParam.ExeType = TExeType(on ? include(f.ActParam.ExeType, exMove)
                                                   : exclude(f.ActParam.ExeType, exMove));
              }),
        check(again, QStringLiteral("順方向"), [](const TParara &f) { return f.Repeats() && f.RepeatMode() > 0; },
              [repeat](TParara &f, bool on) { repeat(f, 1, on); }),
        check(again, QStringLiteral("往復"), [](const TParara &f) { return f.Repeats() && f.RepeatMode() < 0; },
              [repeat](TParara &f, bool on) { repeat(f, -1, on); }),
        passes,
    };
    aPages.push_back(std::move(page));
}

} // namespace mirtas
