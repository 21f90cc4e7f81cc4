#pragma once
// The flip-book ("パラパラ"): shows the objects it links to one after the
// other at a set interval, like the pages of a flip-book. Its targets, in
// the order they were linked, are the frames. A run may stack every frame
// on the first one, slide each frame by a vector over one interval, repeat
// forward or back and forth, and runs action objects and animations among
// the frames in turn (waiting for each to end unless the interval has
// priority).
//
// Its lesson player keeps the page in the lesson history for the length of
// a run and suspends recording meanwhile; the suspension is given back on
// every way a run ends: its last frame, a second start while paused, the
// page closing, the flip-book or a frame deleted, the lesson ending. It
// watches every frame it refers to, so no tick reaches a freed one.
#include "actions/ActionObj.h"
#include "actions/Links.h"
#include "model/Exe.h"
#include "model/ModelHooks.h"
#include "model/ObjInfo.h"
#include "platform/Scheduler.h"

#include <memory>

namespace mirtas {

class TAmmTimer;
class TParara;

// The frames: anything but the flip-book itself and classes of their own
// kind (awCustom). The first frame goes in by layer and priority, every
// later one at the end, so that frame order is link order.
class TPararaLink : public TMultiLink {
public:
    using TMultiLink::TMultiLink;
    bool CanLink(TCommonObj *aObj) const override;
    void AddLink(TCommonObj *aObj) override;
};

// The flip-book's player.
class TPararaEx : public TExe, private IObjWatcher {
public:
    // The lesson history's record of the page kept for a run.
    static constexpr int kRunPageKept = 109;
    // The tick of a sliding frame.
    static constexpr int kSlideTickMs = 16;
    // A frame's own click target runs this long after the frame is shown.
    static constexpr int kFrameActionDelayMs = 90;

    explicit TPararaEx(TParara &aOwner);
    ~TPararaEx() override;

    bool Playing() const { return FTimer != nullptr; }
    bool Paused() const;
    // Whether the lesson history is held for a run now.
    bool HoldsHistory() const { return FHeldOn != nullptr; }
    // The position counter: the number of the frame shown last in a run,
    // or the frame shown by number.
    int Position() const { return FOrder; }
    // The frame shown last; none.
    TCommonObj *Showing() const { return FShowingObj; }

    // The page opened: the first frame shown, the others hidden (records
    // of version 2.2 and later).
    void Prepare();
    // The page closes: a run ends, and nobody is told.
    void Leave();
    // Shows frame aIndex (limited to the frames) at once, outside a run.
    void ShowFrame(int aIndex);

    // The walk ends here when there are no frames or the flip-book was
    // passed already.
    bool StopChain(const TObjList &aCircuit, const TCommonObj *aAction) const override;

    class TOrder;

protected:
    // A move action sets the sliding vector, an exAlt action pauses and
    // resumes a run, a start while paused ends it, a start while running
    // does nothing; an exExec action with Value n shows frame n at once;
    // anything else starts a run.
    bool Run(TCircuit &aCircuit, TCommonObj *aAction) override;

private:
    friend class TOrder;
    void ObjectGone(const TCommonObj *aObj) override;
    void Watch(TCommonObj *aObj);
    void UnwatchAll();

    TObjList Frames() const;
    void HideShown();
    void StartPlay(const TObjList &aFrames);
    // Picks the frame for position a and the order that shows it; moves
    // the counters on.
    TOrder *ChooseOrder(int a);
    bool HasMore() const;
    // Hides the frame shown and shows the next one; false when the run
    // now waits for a frame's action.
    bool ChangeFrame();
    void OnTick();
    void OnRunEnd(bool &aContinue);
    // A frame's action ended: one interval later the next frame comes.
    void Resume();
    // The run ends; OnEndEx is told when aNotify.
    void EndPlay(bool aNotify);
    void DisposeTimer();
    void HoldHistory();
    void ReleaseHistory();
    // The frame's own click target, kFrameActionDelayMs after it showed.
    void ScheduleFrameAction(TCommonObj *aFrame);
    void CancelFrameAction();
    void UnhookActionFrames();

    TParara &FOwner;
    TObjList FFrames;      // of the run (watched)
    TObjList FWatched;     // every frame referred to
    TObjList FHooked;      // frames whose end notification resumes the run
    TOrder *FExec = nullptr;
    std::unique_ptr<TOrder> FShowOrder, FActOrder;
    TCommonObj *FShowingObj = nullptr;
    int FOrder = 0;
    int FMaxOrder = 0;
    bool FReverse = false;
    bool F往復 = false;
    std::int64_t F回数 = 1;
    bool F間隔優先 = false;
    TRealPoint FMove{};
    std::int64_t FDone = 0; // frame changes in this timer run
    bool FWaiting = false;  // for a frame's action to end
    bool FNotified = false;
    std::shared_ptr<TAmmTimer> FTimer;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    int FInTick = 0;
    ILessonRecord *FHeldOn = nullptr;
    TTimerId FFrameAction = 0;
    TCommonObj *FFrameActionOf = nullptr;
};

class TParara : public TMultiLinkAction {
public:
    // The interval (tenths of a second) a run uses when the stored one is
    // not above 0.
    static constexpr int kFallbackInterval = 18;
    static constexpr int kMaxInterval = 36000;
    static constexpr int kMaxPasses = 9999;
    static constexpr float kVersion = 2.2f;

    // Layer 10, priority 30, awAnimate and etOrder, width 1, no handles,
    // black line, no face; 10 tenths per frame.
    static TObjParam DefaultParam();

    // Repeat forward, one pass (repetition itself off).
    explicit TParara(TMakeInfo2 &aInfo);

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }

    // ---- settings ----
    int IntervalTenths() const { return Param.objValue(); }
    // The interval a run uses, in milliseconds.
    int IntervalMs() const;
    bool IntervalPriority() const { return inSet(Param.ActType, etOrder); }
    bool Stacked() const { return inSet(ActParam.ExeType, exMove); }
    bool Repeats() const { return inSet(ActParam.ExeType, exExec); }
    // 1 forward, −1 back and forth, 0 none.
    int RepeatMode() const { return ActParam.Value; }
    std::int64_t Passes() const;
    void SetPasses(std::int64_t aValue);
    bool FrameAccess() const { return inSet(Param.ActType, etOriginal); }
    TPararaEx *Player() const;

    // The maker; in a lesson also the player.
    void CreateMode(TSysMode aMode) override;
    // The box, one pixel wider each side, and "ﾊﾟﾗﾊﾟﾗ" centred.
    void DrawObj(TCanvas &aCanvas) override;
    bool ICan(TActKind aTask) const override { return aTask == etOrder; }
    void Open(int aPNo) override;
    void Close() override;
    // The effect record, then the frames' ids.
    void LoadOption(TMetaStream &aStream) override;
    void SaveOption(TMetaStream &aStream) const override;
    // The version read; 2.2 for a new flip-book.
    float GetVersion() const override;
    // "固有値" with frame access on: shows frame n / answers the position.
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    bool Value(const QString &aCommand, QVariant &aResult) const override;
    // The page "間隔等": "時 間", "重ねる", "繰返し".
    void AddCustomPanels(std::vector<TPropPage> &aPages) const override;
};

} // namespace mirtas
