#pragma once
// The clock (時計): an analogue dial whose hour, minute and second hands are
// dragged to set a time, the other hands following (the minute hand once
// round moves the hour hand on by an hour; the hands step across 12 by
// continuity with the time before). In a lesson it can run on its own, at
// real speed or up to 500 times faster, forwards or backwards. The dial is
// drawn by code at any size and zoom (ClockHands.h); the arithmetic of time
// and hands is in ClockTime.h. Its own value ("固有値") is the time,
// "03:00:00".
//
// The dial's picture name stays in Param.Text ("Clock.EMF") as books store
// it, but no picture file is read: a clock is always made, whatever pictures
// the program has.
//
// The time is kept twice: EventParam.Option1 holds the time set (by a drag,
// by the own value), which the book stores, and the clock shows it again
// each time its page opens; the time shown (Time) moves on alone while the
// clock runs. EventParam.Option2 holds the speed, awCustom in Param.ActType
// switches running on.
#include "model/DrawExe.h"
#include "model/MakeObj.h"
#include "tools/ClockHands.h"
#include "tools/ClockTime.h"
#include "tools/ToolObj.h"

#include <array>
#include <memory>
#include <optional>

namespace mirtas {

class TAmmTimer;

// Bounds: the dial's square turned with it, grown by the rim's half width;
// the link centre is the dial's centre. The picture is kept in two: the
// dial, made again only when the dial changes (its points, its parameters,
// the zoom), and the hands, made again at every update, so that a running
// clock redraws only its hands.
class TClockMake : public TDrawMake {
public:
    using TDrawMake::TDrawMake;
    void SetCenter() override;
    void Update() override;
    void Paint(TCanvas &aCanvas) override;
    void Close() override;

private:
    struct TDialKey {
        TObjParam Param;
        std::array<TRealPoint, 4> Dial;
        double Zoom = 0.0;
        friend bool operator==(const TDialKey &, const TDialKey &) = default;
    };
    std::optional<TDialKey> FDialKey; // what the kept dial was drawn from
    std::unique_ptr<QPicture> FHands;
};

class TClockModel : public TToolObj {
public:
    // A hand is caught within this many pixels of its line, up to its tip.
    static constexpr double kHandReach = 14.0;
    // Hands shown on a new clock: the hour and minute hands.
    static constexpr std::uint8_t kNewClockHands = chHour | chMinute;

    explicit TClockModel(TMakeInfo2 &aInfo);
    ~TClockModel() override;

    static const TObjInfo &ClassInfo();
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    float GetVersion() const override { return 2.2f; }

    // ---- the time and the hands ----

    // The time shown, in seconds past 12:00:00 (0 … 43199).
    int Time() const { return F表示時刻; }
    // The time set (what the page shows again when it opens).
    int StoredTime() const { return clocktime::WrapTime(EventParam.Option1); }
    // Sets the time: shown and kept, the hands put to it and the clock
    // redrawn; a running clock goes on from it.
    void SetClockTime(int aTime);
    // TClockHand bits.
    std::uint8_t HandsShown() const { return F時針有無 & kAllHands; }
    // Shows the hands of aHands (TClockHand bits) and offers exactly their handles.
    void SetHandsShown(std::uint8_t aHands);
    // The dial as its points place it (none when they make no dial).
    std::optional<clocktime::TDialFrame> Frame() const;
    // Whether the dial is a mirror image of itself (turned over by the
    // mirror commands): its numbers read backwards and its hands go round
    // anticlockwise, so that the mirror commands never change the time.
    bool Mirrored() const { return inSet(Param.transform(), tfLineSym); }

    // ---- running ----

    bool RealTime() const { return inSet(Param.ActType, awCustom); }
    // The speed as stored (the property box allows -43200 … 43200).
    std::int64_t Speed() const { return EventParam.Option2; }
    // Running switched on or off, at aSpeed. With running on, a speed of 0
    // is stored as 1 and one beyond ±500 as ±500 (a negative speed runs
    // the clock backwards). A clock whose page is open in a lesson starts
    // or stops at once.
    void SetRealClock(bool aOn, std::int64_t aSpeed);
    // Whether the clock is running now (lesson, page open, running on,
    // with a scheduler to tick on).
    bool Running() const { return FTimer != nullptr; }
    // Pause and go on again (while the clock or one of its hands is dragged).
    void PauseRun();
    void ResumeRun();

    // ---- node operations ----

    void CreateMode(TSysMode aMode) override;
    // The time set is shown again; in a lesson a clock switched to run starts.
    void Open(int aPNo) override;
    // A running clock stops (no tick reaches it after this).
    void Close() override;
    // The base search, then inside the dial's circle.
    TCommonObj *Search(const TRealPoint &aPos, TSearch aKind) override;
    bool PtInObj(const TRealPoint &pPoint) const override;
    // "固有値": whole seconds, or "h:m:s" (each field reduced by its limit:
    // 25:61:30 is 01:01:30); false, with the time unchanged, for anything
    // else. The value of a conductor ([source, value, tag]) is its second.
    bool Data(const QString &aCommand, const QVariant &aArg) override;
    // "固有値": "hh:mm:ss", hours 0-11.
    bool Value(const QString &aCommand, QVariant &aArg) const override;
    QString OwnValueUnit() const override { return QString(); }
    // Mirrored about the dial's centre (left to right, or top to bottom); the
    // dial becomes a mirror image, or itself again.
    void ReverseObj() override;
    void TurnUpside() override;
    // "針表示" (which hands) and "時計" (running and its speed).
    void AddCustomPanels(std::vector<TPropPage> &aPages) const override;
    // Points and options read from a book are checked: an unusable dial
    // gives way to a new one, hands that are missing are put to the time
    // set, a time set that is not one is read from the hands.
    void LoadData(TMetaStream &aStream) override;
    // After the base option fields, one byte: the hands shown. A record
    // that ends after the base fields keeps them in the low byte of its
    // value; records older than 2.2 have none.
    void LoadOption(TMetaStream &aStream) override;
    void SaveOption(TMetaStream &aStream) const override;

    // ---- handles and shape ----

    // The dial's points and the hands at the time the drag made (or, for
    // points from elsewhere, the time their hands show).
    void GrabToPolygon(const TGrabRect &aGrab) override;
    void SetPolygon(const TGrabRect &aObjRect) override { GrabToPolygon(aObjRect); }
    // A dial point may not make the dial narrower than 50 pixels; a hand
    // may go anywhere.
    bool CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset) override;
    // A dial point slides along its diameter (time unchanged); a hand sets
    // the time, the other hands following.
    TGrabRect FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int pWidth) override;
    // Dial points pair across the dial; the hands have no anchor.
    int GrabAnchor(int aNo) const override { return aNo >= 0 && aNo < 4 ? (aNo + 2) % 4 : -1; }
    int MinGrabs() const override { return clocktime::cpCount; }
    int CreateEndGrab() const override { return clocktime::cpBottom; }
    // The dial's circle.
    int AreaPoints(std::span<TRealPoint> aPoints) const override;
    // The dial, then the hands shown.
    void ScaleDrawObj(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom) override;
    // The dial's face, marks and numbers over aPoints; the rim in the line.
    void DrawDial(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom);
    // The hands shown, their tips at aPoints (at the time shown when aPoints has none).
    void DrawHands(TCanvas &aCanvas, const TGrabRect &aPoints) const;
    // Handles 4-6 (minute, hour, second hand) are caught along their hand,
    // up to its tip, while the hand is shown.
    std::optional<TGrabRect> OwnZone(int aGrab) const override;

private:
    // The time shown becomes aTime and the hands go to it (the time set is
    // left as it is); redrawn when aRedraw.
    void ShowTime(int aTime, bool aRedraw);
    // aTime becomes the time set; a running clock goes on from it.
    void KeepTime(int aTime);
    // Mirrored about the dial's centre, top to bottom or left to right.
    void TurnOver(bool aUpside);
    // The hands' handles: own zones, offered while their hand is shown.
    void SetHandGrabs();
    // After a record was read: the time and hands made to agree.
    void SettleLoaded();
    void StartRun();
    void StopRun();
    void RunTick();
    // The dial's circle as an outline.
    TGrabRect DialOutline() const;

    int F表示時刻 = clocktime::kNewClockTime;
    std::uint8_t F時針有無 = kNewClockHands;
    // The time at the last step of a drag under way; -1: no drag.
    int FOldTime = -1;
    bool FLesson = false;   // made for a lesson
    bool FPageOpen = false;
    bool FHandsMissing = false; // the record read had no usable hands
    std::unique_ptr<TAmmTimer> FTimer;
    int FRunBase = 0;  // the time shown at the timer's count 0
    int FRunSpeed = 1;
};

// The clock's lesson executor: a drag of the clock or of one of its hands
// pauses a running clock, which goes on when the drag ends.
class TClockExe : public TDrawExe {
public:
    explicit TClockExe(TClockModel &aClock) : TDrawExe(aClock), FClock(aClock) {}
    void StartDrag() override { FClock.PauseRun(); }
    void EndDrag() override { FClock.ResumeRun(); }

private:
    TClockModel &FClock;
};

} // namespace mirtas
