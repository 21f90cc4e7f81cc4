/*
 * Implements a clock tool object whose dial is four polygon points and whose hands are further
 * points after them, plus a maker that draws it. The shown time is kept in F表示時刻 and the stored
 * time in EventParam.Option1. ShowTime rebuilds the hand points from the dial frame, while
 * dragging a hand reads a time back from the points. In a lesson on an open page, a timer can run
 * the clock at a speed, deriving the shown time from a base and the timer's count. Loading settles
 * the polygon and both times after the data and options are read.
 */
#include "tools/Clock.h"

#include "animation/AmmTimer.h"
#include "animation/TickSource.h"
#include "model/DisplayNames.h"
#include "model/MakeInfo.h"
#include "model/PaletteCategories.h"
#include "model/PropertyPages.h"
#include "platform/Canvas.h"
#include "platform/GeomFunc.h"
#include "platform/Version.h"
#include "stream/MetaStream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirtas {

using namespace clocktime;

namespace {

// Tips of hands this close (pixels) count as the same.
constexpr double kSameTip = 0.5;
// A book's hands show its time set when this close.
constexpr double kStoredTip = 1.0;

// Defaults of a new clock: line width 1, black rim on a white painted face, with one handle for
// each dial point and each hand.
TObjParam clockParam()
{
    TObjParam p;
    p.ObjName = names::Clock.toString();
    p.Layer = 10;
    p.Priority = 50;
    p.ActType = setOf(atShow, atSize);
    p.Width = 1;
    p.Grabs = cpCount;
    p.LineColor = clBlack;
    p.FaceColor = clWhite;
    p.Transparency = 0;
    p.Coating = true;
    p.Text = QStringLiteral("Clock.EMF");
    return p;
}

// The dial of a new clock: 360 pixels across, round (0, 0).
TGrabRect newDial() { return {{0, -180}, {180, 0}, {0, 180}, {-180, 0}}; }

// True when the first aCount points exist and are finite and within kFarthest on each axis; points
// past aCount are not checked.
bool usable(const TGrabRect &aPoints, std::size_t aCount)
{
    return aPoints.size() >= aCount && std::all_of(aPoints.begin(), aPoints.begin() + aCount, [](const TRealPoint &p) {
               return std::isfinite(p.rx) && std::isfinite(p.ry) && std::fabs(p.rx) <= kFarthest
                   && std::fabs(p.ry) <= kFarthest;
           });
}

// Maps a hand's grab index to its bit in the hands-shown set; dial grabs give 0, which no shown
// set matches.
std::uint8_t handOfGrab(int aGrab)
{
    switch (aGrab) {
    case cpMinute: return chMinute;
    case cpHour: return chHour;
    case cpSecond: return chSecond;
    default: return 0;
    }
}

// The point at bearing aBearing, aDistance from aCentre.
TRealPoint toward(const TRealPoint &aCentre, double aBearing, double aDistance)
{
    // Bearing 0 points up (screen y grows downward) and turns clockwise. Example: bearing π/2 at
    // distance 10 from (0, 0) gives (10, 0).
    return {aCentre.rx + aDistance * std::sin(aBearing), aCentre.ry - aDistance * std::cos(aBearing)};
}

} // namespace

// ---- the maker ----

void TClockMake::SetCenter()
{
    auto *clock = dynamic_cast<TClockModel *>(&Self());
    const std::optional<TDialFrame> frame = clock ? clock->Frame() : std::nullopt;
    if (!frame) {
        TDrawMake::SetCenter();
        return;
    }
    // The bounds are the square around the dial turned with it: up is the radius toward 12 o'clock
    // and right is up turned a quarter, so the corners are centre ± up ± right. Example: radius
    // 180 and turn 0 give up (0, -180) and right (180, 0).
    const double r = frame->Radius;
    const TRealPoint up{r * std::sin(frame->Turn), -r * std::cos(frame->Turn)};
    const TRealPoint right{-up.ry, up.rx};
    const TRealPoint &c = frame->Centre;
    QRect box = PointsBox({{c.rx + up.rx - right.rx, c.ry + up.ry - right.ry},
                           {c.rx + up.rx + right.rx, c.ry + up.ry + right.ry},
                           {c.rx - up.rx + right.rx, c.ry - up.ry + right.ry},
                           {c.rx - up.rx - right.rx, c.ry - up.ry - right.ry}});
    // The stroke reaches half the line width outside the rim, so the box grows by that amount,
    // plus one on the right and bottom.
    const int half = RoundEven(clock->Param.Width / 2.0);
    box.adjust(-half, -half, half + 1, half + 1);
    clock->SetBoundsRect(box);
    clock->SetBCenter(c);
}

void TClockMake::Update()
{
    auto *clock = dynamic_cast<TClockModel *>(&Self());
    // With no clock, an external or clearing draw, or fewer than four points, the cached pictures
    // are dropped and the base maker draws alone.
    if (!clock || FExtDraw || ClearsPicture() || clock->Points().size() < 4) {
        FDialKey.reset();
        FHands.reset();
        TDrawMake::Update();
        return;
    }
    const TGrabRect &points = clock->Points();
    TDialKey key{clock->Param, {points[0], points[1], points[2], points[3]}, clock->SystemZoom()};
    // The dial picture is cached by parameters, the four dial points and the zoom, and is redrawn
    // only when one of them changes. The hands picture is re-recorded on every update because the
    // hands move.
    if (!FGraphic || FDialKey != key) {
        auto dial = std::make_unique<QPicture>();
        QPainter painter(dial.get());
        TCanvas canvas(painter);
        clock->DrawDial(canvas, points, key.Zoom);
        clock->DrawCenterMark(canvas);
        painter.end();
        FGraphic = std::move(dial);
        FDialKey = std::move(key);
    }
    auto hands = std::make_unique<QPicture>();
    QPainter painter(hands.get());
    TCanvas canvas(painter);
    clock->DrawHands(canvas, points);
    painter.end();
    FHands = std::move(hands);
}

void TClockMake::Paint(TCanvas &aCanvas)
{
    TDrawMake::Paint(aCanvas);
    // The hands picture is laid over the base painting only when an Update of this clock produced
    // both pictures.
    if (FGraphic && FHands)
        aCanvas.painter().drawPicture(0, 0, *FHands);
}

void TClockMake::Close()
{
    TDrawMake::Close();
    FDialKey.reset();
    FHands.reset();
}

// ---- the clock ----

TClockModel::TClockModel(TMakeInfo2 &aInfo) : TToolObj(aInfo, clockParam())
{
    EventParam.Adsorb = TObjOption::kDefaultAdsorb;
    EventParam.Option1 = kNewClockTime;
    EventParam.Option2 = 1;
    // The new dial's frame is read unmirrored, and the hands are set to the current shown time.
    FPolygon = WithHands(*DialFrameOf(newDial(), false), newDial(), F表示時刻);
    SetHandGrabs();
}

TClockModel::~TClockModel() { StopRun(); }

const TObjInfo &TClockModel::ClassInfo()
{
    static const TObjInfo info = [] {
        TObjInfo i = ClassInfoOf(1315, categories::Tools.toString(), names::Clock.toString(),
                                 setOf(otSurface, otStamp), setOf(atShow, atDrag, atSize, atRotate, atAdsorb),
                                 &MakeAs<TClockModel>);
        i.Caption = names::Clock.toString();
        i.Hint = QStringLiteral("時計を作成");
        i.FilePath = QStringLiteral("Clock.jpg");
        return i;
    }();
    return info;
}

std::optional<TDialFrame> TClockModel::Frame() const { return DialFrameOf(FPolygon, Mirrored()); }

void TClockModel::ShowTime(int aTime, bool aRedraw)
{
    // The time is wrapped first; without a readable frame, only the number changes and the hand
    // points stay as they are.
    F表示時刻 = WrapTime(aTime);
    if (const std::optional<TDialFrame> frame = Frame())
        FPolygon = WithHands(*frame, FPolygon, F表示時刻);
    if (aRedraw)
        Update();
}

void TClockModel::SetClockTime(int aTime)
{
    // The stored time is set before the shown one, so a running clock rebases on it.
    KeepTime(aTime);
    ShowTime(aTime, true);
}

void TClockModel::KeepTime(int aTime)
{
    const int time = WrapTime(aTime);
    EventParam.Option1 = time;
    // A running clock goes on from the new time.
    if (FTimer)
        FRunBase = WrapTime(time - RunSeconds(FTimer->GetCount(), FTimer->Interval(), FRunSpeed));
}

void TClockModel::SetHandsShown(std::uint8_t aHands)
{
    // Bits outside kAllHands are dropped; the grabs are then updated so the handles of hidden
    // hands are hidden too.
    F時針有無 = aHands & kAllHands;
    SetHandGrabs();
}

void TClockModel::SetHandGrabs()
{
    TGrabInfo &grabs = EnsureGrabInfo();
    // Each hand grab becomes an own-form handle that is visible only while its hand is shown.
    if (grabs.Count() != cpCount)
        grabs.SetCount(cpCount);
    for (int i = cpMinute; i < cpCount; ++i) {
        grabs.SetGrabForm(i, gfOwn);
        grabs.SetVisible(i, (HandsShown() & handOfGrab(i)) != 0);
    }
}

// ---- running ----

void TClockModel::SetRealClock(bool aOn, std::int64_t aSpeed)
{
    // awCustom in the action types marks real-time mode. The speed option stores RunSpeed(aSpeed)
    // while it is on and the raw value while it is off.
    Param.ActType = aOn ? include(Param.ActType, awCustom) : exclude(Param.ActType, awCustom);
    EventParam.Option2 = aOn ? RunSpeed(aSpeed) : aSpeed;
    // StartRun also stops a running timer when real-time mode was just turned off.
    if (FLesson && FPageOpen)
        StartRun();
}

void TClockModel::StartRun()
{
    // Any old timer is stopped first, so a call that fails the checks leaves the clock stopped. A
    // timer needs a lesson, an open page, real-time mode and a scheduler.
    StopRun();
    if (!FLesson || !FPageOpen || !RealTime() || !Info().Scheduler)
        return;
    FRunSpeed = RunSpeed(EventParam.Option2);
    // The run starts from the shown time; each tick adds the elapsed run seconds to this base.
    FRunBase = F表示時刻;
    FTimer = std::make_unique<TAmmTimer>(Info().Clock(), std::make_unique<TSchedulerTicks>(*Info().Scheduler), -1,
                                         TickInterval(FRunSpeed));
    // The callback captures this; FTimer is owned here and reset by StopRun, which the destructor
    // calls.
    FTimer->OnTimer = [this] { RunTick(); };
    FTimer->Start();
}

void TClockModel::StopRun() { FTimer.reset(); }

void TClockModel::RunTick()
{
    if (!FTimer)
        return;
    // Example: base 100 and RunSeconds giving 30 show time 130, wrapped. The clock is redrawn only
    // when that value changes.
    const int shown = WrapTime(FRunBase + RunSeconds(FTimer->GetCount(), FTimer->Interval(), FRunSpeed));
    if (shown != F表示時刻)
        ShowTime(shown, true);
}

void TClockModel::PauseRun()
{
    if (FTimer && !FTimer->IsHalt())
        FTimer->Halt();
}

void TClockModel::ResumeRun()
{
    if (FTimer && FTimer->IsHalt() && RealTime())
        FTimer->Halt();
}

// ---- node operations ----

void TClockModel::CreateMode(TSysMode aMode)
{
    // Every mode gets a maker, but only execution mode (smExec) counts as a lesson and gets the
    // executor.
    SetMaker(std::make_unique<TClockMake>(*this));
    FLesson = aMode == smExec;
    if (FLesson)
        SetEx(std::make_unique<TClockExe>(*this));
}

void TClockModel::Open(int aPNo)
{
    TToolObj::Open(aPNo);
    FPageOpen = true;
    FOldTime = -1;
    // FOldTime -1 means no hand drag is in progress. If the hands show another time than the
    // stored one, they go back to it and the shape is remade before running starts.
    if (F表示時刻 != StoredTime()) {
        ShowTime(StoredTime(), false);
        ReMake();
    }
    StartRun();
}

void TClockModel::Close()
{
    StopRun();
    FPageOpen = false;
    FOldTime = -1;
    TToolObj::Close();
}

TGrabRect TClockModel::DialOutline() const
{
    const std::optional<TDialFrame> frame = Frame();
    if (!frame)
        return {};
    // Example: radius 180 gives 360 / 14 = 25 steps; small dials get at least 5.
    const int steps = std::max(5, RoundReal(2.0 * frame->Radius) / 14);
    return EllipseOutline(frame->Centre, frame->Turn, frame->Radius, frame->Radius, steps);
}

TCommonObj *TClockModel::Search(const TRealPoint &aPos, TSearch aKind)
{
    if (!TRepreLeaf::Search(aPos, aKind))
        return nullptr;
    // After the base test, the rounded point must lie inside the dial's outline, so clicks in the
    // corners of the bounds miss.
    return PtInObj({double(RoundEven(aPos.rx)), double(RoundEven(aPos.ry))}) ? this : nullptr;
}

bool TClockModel::PtInObj(const TRealPoint &pPoint) const
{
    const TGrabRect outline = DialOutline();
    return outline.size() >= 3 && PointInPolygon(outline, pPoint);
}

int TClockModel::AreaPoints(std::span<TRealPoint> aPoints) const
{
    const TGrabRect outline = DialOutline();
    const std::size_t n = std::min(aPoints.size(), outline.size());
    std::copy_n(outline.begin(), n, aPoints.begin());
    return int(n);
}

bool TClockModel::Data(const QString &aCommand, const QVariant &aArg)
{
    if (aCommand != valuenames::OwnValue)
        return TToolObj::Data(aCommand, aArg);
    const QVariantList list = aArg.toList();
    // A list argument carries the time in its second item; anything else is parsed as the time
    // itself.
    const QVariant value = aArg.typeId() == QMetaType::QVariantList && list.size() >= 2 ? list[1] : aArg;
    const std::optional<int> time = ParseTime(value);
    if (!time)
        return false;
    FOldTime = -1;
    SetClockTime(*time);
    return true;
}

bool TClockModel::Value(const QString &aCommand, QVariant &aArg) const
{
    if (aCommand != valuenames::OwnValue)
        return TToolObj::Value(aCommand, aArg);
    aArg = TimeText(F表示時刻);
    return true;
}

void TClockModel::ReverseObj() { TurnOver(false); }

void TClockModel::TurnUpside() { TurnOver(true); }

void TClockModel::TurnOver(bool aUpside)
{
    // The mirror state flips. With a frame, each point is reflected across the centre's vertical
    // line (or horizontal line when upside): centre x 10 sends x 14 to 6.
    const bool mirrored = !Mirrored();
    if (const std::optional<TDialFrame> frame = Frame())
        for (TRealPoint &p : FPolygon) {
            double &at = aUpside ? p.ry : p.rx;
            at = 2.0 * (aUpside ? frame->Centre.ry : frame->Centre.rx) - at;
        }
    Param.setTransform(TTransform(setOf(mirrored ? tfLineSym : tfNon)));
    FOldTime = -1;
}

void TClockModel::AddCustomPanels(std::vector<TPropPage> &aPages) const
{
    // Builds one check box per hand that reads and sets only that hand's bit in the shown set.
    auto hand = [](const char16_t *aCaption, std::uint8_t aHand) {
        TPropField f;
        f.Caption = QString::fromUtf16(aCaption);
        f.Kind = TPropKind::Check;
        f.Get = [aHand](const TCommonObj &o) {
            return QVariant((static_cast<const TClockModel &>(o).HandsShown() & aHand) != 0);
        };
        f.Set = [aHand](TCommonObj &o, const QVariant &v) {
            auto &clock = static_cast<TClockModel &>(o);
            const std::uint8_t shown = clock.HandsShown();
            clock.SetHandsShown(std::uint8_t(v.toBool() ? shown | aHand : shown & ~aHand));
            return QString();
        };
        return f;
    };
    aPages.push_back({QStringLiteral("針表示"),
                      {hand(u"長針を表示", chMinute), hand(u"短針を表示", chHour), hand(u"秒針を表示", chSecond)}});

    const QString group = QStringLiteral("-実時間動作-");
    TPropField on;
    on.Group = group;
    on.Caption = QStringLiteral("有効");
    on.Kind = TPropKind::Check;
    on.Get = [](const TCommonObj &o) { return QVariant(static_cast<const TClockModel &>(o).RealTime()); };
    // Each field passes the other field's current value to SetRealClock, so changing one keeps the
    // other.
    on.Set = [](TCommonObj &o, const QVariant &v) {
        auto &clock = static_cast<TClockModel &>(o);
        clock.SetRealClock(v.toBool(), clock.Speed());
        return QString();
    };
    TPropField speed;
    speed.Group = group;
    speed.Caption = QStringLiteral("倍速(最大500)");
    speed.Kind = TPropKind::Integer;
    speed.Min = -kDialSeconds;
    speed.Max = kDialSeconds;
    speed.Unit = QStringLiteral("(精度は値に反比例)");
    speed.Get = [](const TCommonObj &o) { return QVariant(qint64(static_cast<const TClockModel &>(o).Speed())); };
    speed.Set = [](TCommonObj &o, const QVariant &v) {
        auto &clock = static_cast<TClockModel &>(o);
        clock.SetRealClock(clock.RealTime(), v.toLongLong());
        return QString();
    };
    aPages.push_back({QStringLiteral("時計"), {on, speed}});
}

// ---- the record ----

void TClockModel::LoadData(TMetaStream &aStream)
{
    // Whatever was read, the clock keeps a usable dial; the hands wait for
    // the time in the options.
    struct TSettle {
        TClockModel &clock;
        // Settling runs in the destructor, so it follows TToolObj::LoadData even when that call
        // leaves by an exception.
        ~TSettle()
        {
            TGrabRect &points = clock.FPolygon;
            clock.FHandsMissing = false;
            // Unusable dial points or no frame give a new dial; usable dial points without usable
            // hands keep the dial and drop the hands. Either way, the hands are rebuilt now at the
            // shown time and again from the stored time in SettleLoaded.
            if (!usable(points, 4) || !DialFrameOf(points, false)) {
                points = newDial();
                clock.FHandsMissing = true;
            } else if (!usable(points, cpCount)) {
                points.resize(4);
                clock.FHandsMissing = true;
            } else {
                points.resize(cpCount);
            }
            if (clock.FHandsMissing)
                points = WithHands(*DialFrameOf(points, false), points, clock.F表示時刻);
        }
    } settle{*this};
    TToolObj::LoadData(aStream);
}

void TClockModel::LoadOption(TMetaStream &aStream)
{
    struct TSettle {
        TClockModel &clock;
        // SettleLoaded runs after the options are read, including on the early return for an old
        // event form.
        ~TSettle() { clock.SettleLoaded(); }
    } settle{*this};
    TToolObj::LoadOption(aStream);
    if (FOldEvent)
        return;
    // With no bytes left, the hands-shown set comes from Param.Value[0]; from version 2.2 it is
    // read as a byte; otherwise it is left unchanged.
    if (aStream.remaining() <= 0)
        F時針有無 = Param.Value[0];
    else if (VersionAtLeast(FVersion, 2.2))
        F時針有無 = aStream.readByte();
}

void TClockModel::SettleLoaded()
{
    FOldTime = -1;
    const std::optional<TDialFrame> frame = Frame();
    if (!frame)
        return;
    // A stored time in 0 .. kDialSeconds - 1 counts as set; anything else, such as -1, does not.
    const bool stored = EventParam.Option1 >= 0 && EventParam.Option1 < kDialSeconds;
    if (FHandsMissing) {
        ShowTime(stored ? int(EventParam.Option1) : kNewClockTime, false);
    } else if (stored && ShowsTime(*frame, FPolygon, int(EventParam.Option1), kStoredTip, false)) {
        // The hands stay as stored, to the bit.
        F表示時刻 = int(EventParam.Option1);
    } else {
        // The hands are what the teacher last saw: the time is read from them.
        THandReading hands{FPolygon[cpHour], FPolygon[cpMinute], std::nullopt};
        if (HandsShown() & chSecond)
            hands.Second = FPolygon[cpSecond];
        F表示時刻 = TimeFromHands(*frame, hands);
    }
    // A time set that is none, or a record too old to hold one, takes the
    // time shown.
    if (!stored || FOldEvent)
        EventParam.Option1 = F表示時刻;
    FHandsMissing = false;
    TGrabInfo &grabs = EnsureGrabInfo();
    // The hand grabs are rebuilt only if the count differs or any hand's grab form is not gfOwn.
    bool handGrabs = grabs.Count() == cpCount;
    for (int i = cpMinute; handGrabs && i < cpCount; ++i)
        handGrabs = grabs.GetGrabForm(i) == gfOwn;
    if (!handGrabs)
        SetHandGrabs();
    // A running timer is rebased so it continues from the settled time.
    if (FTimer)
        FRunBase = WrapTime(F表示時刻 - RunSeconds(FTimer->GetCount(), FTimer->Interval(), FRunSpeed));
}

void TClockModel::SaveOption(TMetaStream &aStream) const
{
    TToolObj::SaveOption(aStream);
    aStream.writeByte(F時針有無);
}

// ---- handles and shape ----

void TClockModel::GrabToPolygon(const TGrabRect &aGrab)
{
    // The time the last hand drag reached, or -1 when none; it is cleared here so a drag ends with
    // this call.
    const int dragged = FOldTime;
    FOldTime = -1;
    const std::optional<TDialFrame> frame = usable(aGrab, 4) ? DialFrameOf(aGrab, Mirrored()) : std::nullopt;
    if (!frame)
        return;
    int time = F表示時刻;
    // With usable hands the time is chosen in this order: the dragged time if the hands show it
    // within kSameTip, then the current time if they still show that, then the time read from the
    // hands. Without usable hand points the current time is kept.
    if (usable(aGrab, cpCount)) {
        if (dragged >= 0 && ShowsTime(*frame, aGrab, dragged, kSameTip)) {
            time = dragged;
        } else if (!ShowsTime(*frame, aGrab, F表示時刻, kSameTip)) {
            THandReading hands{aGrab[cpHour], aGrab[cpMinute], std::nullopt};
            if (HandsShown() & chSecond)
                hands.Second = aGrab[cpSecond];
            time = TimeFromHands(*frame, hands);
        }
    }
    FPolygon = WithHands(*frame, aGrab, time);
    // A drag keeps the time it ended on.
    if (time != F表示時刻 || (dragged >= 0 && time == dragged))
        KeepTime(time);
    F表示時刻 = time;
}

bool TClockModel::CheckForm(int pNo, const TGrabRect &pRect, TRealPoint &pOffset)
{
    // Dial handles 0 to 3 accept a pull only if the new diameter is finite and at least
    // kMinDiameter; a hand handle is accepted only when hand points exist and that hand is shown.
    if (pNo >= 0 && pNo < 4) {
        double diameter = 0.0;
        return DialPulled(pRect, pNo, pOffset, &diameter) && std::isfinite(diameter) && diameter >= kMinDiameter;
    }
    return pRect.size() >= std::size_t(cpCount) && (HandsShown() & handOfGrab(pNo)) != 0;
}

TGrabRect TClockModel::FormatGrab(int pNo, const TRealPoint &pOffset, const TGrabRect &pDragRect, int)
{
    const std::optional<TDialFrame> frame = usable(pDragRect, cpCount) ? DialFrameOf(pDragRect, Mirrored()) : std::nullopt;
    if (!frame || !std::isfinite(pOffset.rx) || !std::isfinite(pOffset.ry))
        return pDragRect;
    if (pNo >= 0 && pNo < 4) {
        // A dial pull rebuilds the hands at the shown time on the pulled frame; if no frame
        // results, the drag rect comes back unchanged.
        const auto dial = DialPulled(pDragRect, pNo, pOffset);
        const TGrabRect points = dial ? TGrabRect(dial->begin(), dial->end()) : TGrabRect();
        const std::optional<TDialFrame> pulled = DialFrameOf(points, Mirrored());
        if (!pulled)
            return pDragRect;
        FOldTime = -1;
        return WithHands(*pulled, points, F表示時刻);
    }
    if (pNo < cpMinute || pNo >= cpCount)
        return pDragRect;
    // The drag starts from the time shown and goes on from its last step.
    if (FOldTime < 0)
        FOldTime = F表示時刻;
    const TRealPoint &from = pDragRect[std::size_t(pNo)];
    const TRealPoint tip{from.rx + pOffset.rx, from.ry + pOffset.ry};
    THandReading hands;
    // Each case sets the moved tip and the hands above it: the hour alone, the hour with the new
    // minute tip, or the hour and minute with the new second tip.
    switch (pNo) {
    case cpMinute:
        hands.Hour = pDragRect[cpHour];
        hands.Minute = tip;
        break;
    case cpHour:
        hands.Hour = tip;
        break;
    default:
        hands.Hour = pDragRect[cpHour];
        hands.Minute = pDragRect[cpMinute];
        hands.Second = tip;
        break;
    }
    // The returned points are rebuilt from the read time, not taken from the raw dragged tip.
    FOldTime = TimeFromHands(*frame, hands, FOldTime);
    return WithHands(*frame, pDragRect, FOldTime);
}

void TClockModel::ScaleDrawObj(TCanvas &aCanvas, const TGrabRect &aPoints, double aZoom)
{
    DrawDial(aCanvas, aPoints, aZoom);
    DrawHands(aCanvas, aPoints);
}

void TClockModel::DrawDial(TCanvas &aCanvas, const TGrabRect &aPoints, double)
{
    const std::optional<TDialFrame> frame = usable(aPoints, 4) ? DialFrameOf(aPoints, Mirrored()) : std::nullopt;
    if (!frame)
        return;
    QPainter &painter = aCanvas.painter();
    painter.save();
    // The rim in the object's line; the face in its colour when painted.
    SetDrawStyle(aCanvas);
    DrawClockFace(painter, *frame, Param.Coating ? Param.FaceColor : clNone, Param.LineColor);
    painter.restore();
}

void TClockModel::DrawHands(TCanvas &aCanvas, const TGrabRect &aPoints) const
{
    const std::optional<TDialFrame> frame = usable(aPoints, 4) ? DialFrameOf(aPoints, Mirrored()) : std::nullopt;
    if (!frame)
        return;
    // When hand points exist, their tips are drawn as stored; otherwise the tips are derived from
    // the shown time.
    const THandTips tips = usable(aPoints, cpCount)
                               ? THandTips{aPoints[cpMinute], aPoints[cpHour], aPoints[cpSecond]}
                               : HandsAt(*frame, F表示時刻);
    TClockHands(frame->Centre, frame->Radius).Draw(aCanvas.painter(), tips, HandsShown());
}

std::optional<TGrabRect> TClockModel::OwnZone(int aGrab) const
{
    const std::uint8_t hand = handOfGrab(aGrab);
    const std::optional<TDialFrame> frame = Frame();
    // Only a shown hand with a frame, hand points and a tip away from the centre has a zone.
    if (!hand || !(HandsShown() & hand) || !frame || FPolygon.size() < std::size_t(cpCount))
        return std::nullopt;
    const TRealPoint &c = frame->Centre;
    const TRealPoint tip = FPolygon[std::size_t(aGrab)];
    const double length = Distance(c, tip);
    if (!(std::isfinite(length) && length > 0.0))
        return std::nullopt;
    // Within kHandReach of the hand's line and no farther out than its tip:
    // the band across the disc of the hand's length, its two ends arcs.
    TGrabRect zone;
    const double heading = Bearing(c, tip);
    // half is the angle where a line kHandReach from the hand's line meets the tip circle:
    // kHandReach 10 and length 20 give asin(0.5) = π/6. A hand no longer than kHandReach takes the
    // whole disc.
    const double half = length > kHandReach ? std::asin(kHandReach / length) : std::numbers::pi / 2.0;
    constexpr int kArcSteps = 4;
    // Two arcs of kArcSteps + 1 points at the tip's distance, one around the heading and one
    // opposite, make a ten-point polygon.
    for (const double end : {heading, heading + std::numbers::pi})
        for (int i = 0; i <= kArcSteps; ++i)
            zone.push_back(toward(c, end - half + 2.0 * half * i / kArcSteps, length));
    return zone;
}

} // namespace mirtas
