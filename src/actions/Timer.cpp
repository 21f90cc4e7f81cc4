/*
 * Runs the timer event. TKvTimeLink limits what a timer may start. TKvTimerEx::Run keeps a copy of
 * the reaching walk in a TKeptWalk and starts one single-shot wait on the scheduler. Fire then
 * runs each target that is still linked with its own copy of that walk. TKeptWalk watches every
 * object the walk names, so objects freed during the wait vanish from it. A shared FAlive flag
 * lets the scheduled callback, and Fire itself, notice that the executor was destroyed. TKvTimer
 * keeps the wait in milliseconds in its own value and edits it in whole seconds.
 */
#include "actions/Timer.h"

#include "actions/ActionCaption.h"
#include "model/CustomCompo.h"
#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/NullObj.h"
#include "model/PaletteCategories.h"
#include "model/PropertyPages.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <limits>

namespace mirtas {

// ---- what a timer may start ----

bool TKvTimeLink::CanLink(TCommonObj *aObj) const
{
    // Refused: no object, any timer, and any object that can be shown. Groups and copy actions are
    // then refused by class name.
    if (!aObj || dynamic_cast<const TKvTimer *>(aObj) || aObj->ICan(atShow))
        return false;
    const QString &name = aObj->GetObjInfo().Name;
    return name != names::Group && name != names::CopyPaste;
}

// ---- the walk a timer keeps ----

// A copy of the walk that reached the timer, with a start node of its own
// (the walk's start goes when the click that made it ends) and the action it
// carried. Every object it names is watched: one freed while the walk waits
// or runs is dropped from it, so no later run meets a freed object.
class TKvTimerEx::TKeptWalk : private IObjWatcher {
public:
    TKeptWalk(TMakeInfo2 &aInfo, const TCircuit &aCircuit, TCommonObj *aAction) : Circuit(aCircuit), Action(aAction)
    {
        // The new null node is owned by FStart and takes the first entry's place; it is not
        // watched because this walk owns it.
        if (!Circuit.Objs.empty() && dynamic_cast<const TNullObj *>(Circuit.Objs.front())) {
            FStart = MakeObj<TNullObj>(aInfo, Circuit.Objs.front()->BCenter());
            Circuit.Objs.front() = FStart.get();
        }
        for (TCommonObj *obj : Circuit.Objs)
            Watch(obj);
        Watch(Action);
    }
    ~TKeptWalk() override
    {
        for (TCommonObj *obj : FWatched)
            obj->RemoveWatcher(this);
    }
    TKeptWalk(const TKeptWalk &) = delete;
    TKeptWalk &operator=(const TKeptWalk &) = delete;

    TCircuit Circuit;
    TCommonObj *Action;

private:
    void Watch(TCommonObj *aObj)
    {
        // Skips null, the own start node and anything already watched, so each object has one
        // watcher entry and the destructor removes each once.
        if (!aObj || aObj == FStart.get() || std::find(FWatched.begin(), FWatched.end(), aObj) != FWatched.end())
            return;
        aObj->AddWatcher(this);
        FWatched.push_back(aObj);
    }
    void ObjectGone(const TCommonObj *aObj) override
    {
        // Every occurrence leaves both lists, so no copy made by Fire holds a freed object; a
        // freed action becomes null.
        FWatched.erase(std::remove(FWatched.begin(), FWatched.end(), aObj), FWatched.end());
        TObjList &objs = Circuit.Objs;
        objs.erase(std::remove(objs.begin(), objs.end(), aObj), objs.end());
        if (Action == aObj)
            Action = nullptr;
    }

    std::unique_ptr<TCommonObj> FStart;
    TObjList FWatched;
};

// ---- the executor ----

TKvTimerEx::TKvTimerEx(TCommonObj &aSelf) : TActEx(aSelf) {}

TKvTimerEx::~TKvTimerEx()
{
    *FAlive = false;
    Stop();
}

void TKvTimerEx::Stop()
{
    if (FTimer && Info().Scheduler)
        Info().Scheduler->cancel(FTimer);
    FTimer = 0;
    // Dropping the kept walk unwatches all its objects.
    FWaiting.reset();
}

bool TKvTimerEx::Run(TCircuit &aCircuit, TCommonObj *aAction)
{
    const TLink *link = Self().GetLink();
    IScheduler *scheduler = Info().Scheduler;
    if (!link || link->LinkCount() == 0 || !scheduler || StopChain(aCircuit.Objs, aAction))
        return false;
    // The timer joins the walk before it is copied, so targets see it in their walk.
    aCircuit.Objs.push_back(&Self());
    // A later walk replaces the kept one while the running wait goes on. Example: with 5000 ms,
    // walks at 0 s and 3 s cause one firing at 5 s, which uses the walk from 3 s.
    FWaiting = std::make_unique<TKeptWalk>(Info(), aCircuit, aAction);
    if (!FTimer) {
        const auto *timer = dynamic_cast<const TKvTimer *>(&Self());
        const int ms = timer ? timer->Interval() : TKvTimer::kDefaultInterval;
        // A wait of 0 or less falls back to 5000 ms.
        FTimer = scheduler->singleShot(ms > 0 ? ms : TKvTimer::kDefaultInterval, [this, alive = FAlive] {
            if (*alive)
                Fire();
        });
    }
    return true;
}

void TKvTimerEx::Fire()
{
    FTimer = 0;
    // Taking the walk out first lets a target start a new wait during the loop without freeing the
    // walk in use.
    const std::unique_ptr<TKeptWalk> walk = std::move(FWaiting);
    const auto *link = dynamic_cast<const TConcretaLink *>(Self().GetLink());
    if (!walk || !link)
        return;
    const std::shared_ptr<bool> alive = FAlive;
    // Cleared before the targets run and read after them, so only a rebuild asked for during this
    // firing remakes the root.
    walk->Circuit.State->RebuildPage = false;
    // A target's run may unlink or free other targets, or the timer itself.
    const TObjList targets = link->Targets();
    for (TCommonObj *target : targets) {
        // Each target is checked against the current list, so one unlinked by an earlier target is
        // skipped.
        const TObjList &now = link->Targets();
        if (std::find(now.begin(), now.end(), target) == now.end())
            continue;
        if (TExe *ex = target->Ex()) {
            // Each target gets a fresh copy, so one target's changes to the walk do not reach the
            // next.
            TCircuit copy = walk->Circuit;
            ex->Exec(copy, walk->Action);
        }
        // If a target's run freed the timer, this returns before any member is touched.
        if (!*alive)
            return;
    }
    if (walk->Circuit.State->RebuildPage)
        if (TCustomCompo *root = Info().RootObj)
            root->ReMake();
    if (OnEndEx)
        OnEndEx(Self());
}

// ---- the timer ----

TObjParam TKvTimer::DefaultParam()
{
    TObjParam p = ActionDefaults(0);
    p.setObjValue(kDefaultInterval);
    return p;
}

TKvTimer::TKvTimer(TMakeInfo2 &aInfo) : TMultiLinkAction(aInfo, DefaultParam())
{
    SetLink(std::make_unique<TKvTimeLink>(*this));
}

const TObjInfo &TKvTimer::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1530, categories::Action.toString(), QStringLiteral("タイマーイベント"),
                                 setOf(otEvent), 0, &MakeAs<TKvTimer>);
        i.Caption = QStringLiteral("タイマー");
        i.Hint = QStringLiteral("タイマー");
        i.FilePath = QStringLiteral("TIMER.BMP");
        return i;
    }();
    return info;
}

void TKvTimer::CreateMode(TSysMode aMode)
{
    TMultiLinkAction::CreateMode(aMode);
    if (aMode == smExec)
        SetEx(std::make_unique<TKvTimerEx>(*this));
}

void TKvTimer::Close()
{
    // The wait ends before the base class closes.
    if (auto *ex = dynamic_cast<TKvTimerEx *>(Ex()))
        ex->Stop();
    TMultiLinkAction::Close();
}

void TKvTimer::DrawObj(TCanvas &aCanvas)
{
    const QRect box = ActionRect(BCenter());
    DrawBox(aCanvas, box, Param.LineColor, MultiTarget());
    drawActionCaption(aCanvas, box, QStringLiteral("ﾀｲﾏｰ"));
}

void TKvTimer::LoadOption(TMetaStream &aStream)
{
    TMultiLinkAction::LoadOption(aStream);
    // A stored wait of 0 or less reads back as 5000 ms.
    if (Param.objValue() <= 0)
        Param.setObjValue(kDefaultInterval);
}

void TKvTimer::AddCustomPanels(std::vector<TPropPage> &aPages) const
{
    // Caps seconds so that seconds * 1000 fits in int32: 2147483 s become 2147483000 ms.
    constexpr std::int32_t kMaxSeconds = std::numeric_limits<std::int32_t>::max() / 1000;
    TPropField wait;
    wait.Caption = QStringLiteral("タイマー");
    wait.Kind = TPropKind::Integer;
    // The field admits negative values, but Set refuses anything below 1 second.
    wait.Min = std::numeric_limits<std::int32_t>::min() / 1000;
    wait.Max = kMaxSeconds;
    wait.Unit = QStringLiteral("秒");
    // Shows the stored milliseconds as whole seconds through RoundEven.
    wait.Get = [](const TCommonObj &o) { return QVariant(RoundEven(o.Param.objValue() / 1000.0)); };
    wait.Set = [](TCommonObj &o, const QVariant &v) {
        const qlonglong seconds = v.toLongLong();
        // A refused value returns the message and leaves the stored wait unchanged; an empty
        // string means the value was accepted.
        if (seconds <= 0 || seconds > kMaxSeconds)
            return NoIntervalMessage();
        o.Param.setObjValue(std::int32_t(seconds * 1000));
        return QString();
    };
    aPages.push_back(TPropPage{QStringLiteral("実行"), {wait}});
}

} // namespace mirtas
