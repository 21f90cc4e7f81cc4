#pragma once
// The timer ("タイマーイベント"): when a walk reaches it, it waits its set
// time on the lesson's scheduler and then runs every one of its targets with
// the walk that reached it.
#include "actions/ActEx.h"
#include "actions/ActionObj.h"
#include "actions/Links.h"
#include "model/ObjInfo.h"
#include "platform/Scheduler.h"

#include <memory>

namespace mirtas {

// What a timer may start: machinery that is never shown (actions, sounds,
// page events ...), but no other timer, group or copy action.
class TKvTimeLink : public TMultiLink {
public:
    using TMultiLink::TMultiLink;
    bool CanLink(TCommonObj *aObj) const override;
};

// The timer's lesson executor. The walk that reached the timer waits here
// (with a start node of its own, and forgetting every object freed
// meanwhile) until the time has passed; a later walk replaces it without
// restarting the wait. The wait ends with the page, the timer or the lesson.
class TKvTimerEx : public TActEx {
public:
    explicit TKvTimerEx(TCommonObj &aSelf);
    ~TKvTimerEx() override;

    // Whether a walk waits for the time to pass.
    bool Waiting() const { return FWaiting != nullptr; }
    // The page closes: the wait ends and the walk is dropped.
    void Stop();

protected:
    // No target, or a walk that ends here: false. Otherwise the timer joins
    // the walk, which is kept; the wait starts unless one runs already.
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;

private:
    class TKeptWalk;
    // The time has passed: each target runs with a copy of the kept walk,
    // then OnEndEx.
    void Fire();

    std::unique_ptr<TKeptWalk> FWaiting;
    TTimerId FTimer = 0;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TKvTimer : public TMultiLinkAction {
public:
    static constexpr std::int32_t kDefaultInterval = 5000; // ms

    // Layer 10, priority 30, no kinds, line width 1, no handles, black line,
    // no face colour, 5000 ms.
    static TObjParam DefaultParam();

    explicit TKvTimer(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // The wait in milliseconds (the own value).
    std::int32_t Interval() const { return Param.objValue(); }

    // The maker; in a lesson also the executor TKvTimerEx.
    void CreateMode(TSysMode aMode) override;
    // The page closes: a running wait ends.
    void Close() override;
    // The box and "ﾀｲﾏｰ".
    void DrawObj(TCanvas &aCanvas) override;
    // The targets' ids; a stored wait of 0 or less becomes the default.
    void LoadOption(TMetaStream &aStream) override;
    // The page "実行": the wait ("タイマー") in whole seconds, at least 1.
    void AddCustomPanels(std::vector<TPropPage> &aPages) const override;

    static QString NoIntervalMessage() { return QStringLiteral("タイマーは1秒以上を指定して下さい。"); }
};

} // namespace mirtas
