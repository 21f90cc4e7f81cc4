// The clock: time and hands both ways, dragging hands across 12, the own
// value, the dial's reshaping, the hands' own handles, running in a lesson
// on the manual clock, its picture and its record.
#include "ToolFixture.h"

#include "model/DisplayNames.h"
#include "model/Exe.h"
#include "model/PropertyPages.h"
#include "platform/GeomFunc.h"
#include "tools/Clock.h"
#include "tools/ClockTime.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace mirtas::test {
namespace {

using namespace clocktime;

// ---- the arithmetic alone ----

// A dial of radius 180 round (0, 0), turned by aTurn radians.
TDialFrame frame(double aTurn = 0.0, bool aMirrored = false)
{
    TDialFrame f;
    f.Centre = TRealPoint(0, 0);
    f.Radius = 180;
    f.Turn = aTurn;
    f.Mirrored = aMirrored;
    return f;
}

// Each coordinate must lie within 1e-3; aWhat names the failing case.
void expectNear(const TRealPoint &aGot, const TRealPoint &aWant, const std::string &aWhat)
{
    EXPECT_NEAR(aGot.rx, aWant.rx, 1e-3) << aWhat;
    EXPECT_NEAR(aGot.ry, aWant.ry, 1e-3) << aWhat;
}

// Tips of a dial of radius 180, with y growing downward: the minute and second hands reach 162 and
// the hour hand 90. At 3:30 the hour hand is 105 degrees round from 12, giving (90 sin 105°, -90
// cos 105°) = (86.93, 23.29). At 11:59:59 the second hand is 6 degrees short of 12, giving
// (-16.93, -161.11).
TEST(ClockTime, HandTipsForTimes)
{
    const double quarter = std::numbers::pi / 2;
    struct Case {
        const char *what;
        int time;
        TDialFrame dial;
        TRealPoint minute, hour, second;
    } cases[] = {
        {"12:00:00", 0, frame(), {0, -162}, {0, -90}, {0, -162}},
        {"3:30:00", 3 * 3600 + 1800, frame(), {0, 162}, {86.9333, 23.2937}, {0, -162}},
        {"11:59:59", 43199, frame(), {-0.2827, -161.9998}, {-0.0131, -90}, {-16.9336, -161.1125}},
        {"3:00 on a dial turned a quarter", 10800, frame(quarter), {162, 0}, {0, 90}, {162, 0}},
        {"3:00 on a mirrored dial", 10800, frame(0, true), {0, -162}, {-90, 0}, {0, -162}},
    };
    for (const Case &c : cases) {
        const THandTips tips = HandsAt(c.dial, c.time);
        expectNear(tips.Minute, c.minute, std::string(c.what) + " minute");
        expectNear(tips.Hour, c.hour, std::string(c.what) + " hour");
        expectNear(tips.Second, c.second, std::string(c.what) + " second");
    }
}

TEST(ClockTime, EverySecondReadsBackFromItsHands)
{
    // For each dial, every second is read back from its three tips and again from hour and minute
    // alone, which must still give the exact second. The misses are summed so that each dial
    // reports once.
    for (const TDialFrame &dial : {frame(), frame(2.5, false), frame(-1.0, true)}) {
        int wrong = 0;
        for (int t = 0; t < kDialSeconds; ++t) {
            const THandTips tips = HandsAt(dial, t);
            wrong += TimeFromHands(dial, {tips.Hour, tips.Minute, tips.Second}) != t;
            wrong += TimeFromHands(dial, {tips.Hour, tips.Minute, std::nullopt}) != t;
        }
        EXPECT_EQ(wrong, 0) << "turn " << dial.Turn << (dial.Mirrored ? " mirrored" : "");
    }
}

// With the old time passed as the third argument, a hand carried across 12 moves the hour or the
// minute on or back. At 3:55 with the minute hand put at 5 past, the time becomes 4:05; at 0:00:05
// with the second hand put at 55, it becomes 11:59:55.
TEST(ClockTime, DragsContinueAcross12)
{
    const TDialFrame dial = frame();
    auto at = [&](int t) { return HandsAt(dial, t); };
    enum Hand { Minute, Second };
    struct Case {
        const char *what;
        int old;
        Hand hand;
        int to; // where the dragged hand now points (a time it shows)
        int want;
    } cases[] = {
        {"minute forward past 12", 3 * 3600 + 55 * 60, Minute, 5 * 60, 4 * 3600 + 5 * 60},
        {"minute back past 12", 4 * 3600 + 5 * 60, Minute, 55 * 60, 3 * 3600 + 55 * 60},
        {"minute forward past 12 at 11", 11 * 3600 + 58 * 60, Minute, 2 * 60, 2 * 60},
        {"minute back past 12 at 12", 60, Minute, 59 * 60, 11 * 3600 + 59 * 60},
        {"minute jump far from 12 keeps the hour", 3 * 3600 + 40 * 60, Minute, 10 * 60, 3 * 3600 + 10 * 60},
        {"second forward past 12", 3 * 3600 + 50, Second, 10, 3 * 3600 + 60 + 10},
        {"second back past 12", 3 * 3600 + 70, Second, 50, 3 * 3600 + 50},
        {"second forward past the hour", 3 * 3600 + 59 * 60 + 50, Second, 10, 4 * 3600 + 10},
        {"second back past 12 o'clock", 5, Second, 55, 43200 - 5},
    };
    for (const Case &c : cases) {
        const THandTips old = at(c.old), now = at(c.to);
        // The hands start from the old time's hour and minute with no second hand; only the
        // dragged hand gets its new tip.
        THandReading hands{old.Hour, old.Minute, std::nullopt};
        if (c.hand == Minute)
            hands.Minute = now.Minute;
        else
            hands.Second = now.Second;
        // Compared as text, so a failure prints readable times.
        EXPECT_EQ(TimeText(TimeFromHands(dial, hands, c.old)), TimeText(c.want)) << c.what;
    }
}

// Each field wraps on its own, with no carry: "25:61:30" gives 25 mod 12 = 1 hour and 61 mod 60 =
// 1 minute, so 1:01:30. Two fields are hours and minutes. A single number is seconds taken modulo
// 43200, so -1 gives 43199 and 90.4 gives 90.
TEST(ClockTime, TimesFromValuesAndText)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        QVariant value;
        std::optional<int> want;
    } cases[] = {
        {QStringLiteral("25:61:30"), 3600 + 60 + 30},
        {QStringLiteral("03:00:00"), 10800},
        {QStringLiteral(" 13:05:07 "), 3600 + 5 * 60 + 7},
        {QStringLiteral("３：３０：００"), 3 * 3600 + 1800},
        {QStringLiteral("1:02"), 3600 + 120},
        {QStringLiteral("7200"), 7200},
        {QVariant(3600), 3600},
        {QVariant(43200), 0},
        {QVariant(-1), 43199},
        {QVariant(90.4), 90},
        {QStringLiteral("1:2:3:4"), std::nullopt},
        {QStringLiteral("a:b:c"), std::nullopt},
        {QStringLiteral("-1:00:00"), std::nullopt},
        {QStringLiteral("三時"), std::nullopt},
        {QString(), std::nullopt},
        {QVariant(nan), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseTime(c.value), c.want) << c.value.toString().toStdString();
    EXPECT_EQ(TimeText(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(TimeText(43199), QStringLiteral("11:59:59"));
}

TEST(ClockTime, RunningStaysWithinOneTickOfRealTime)
{
    // A stored speed of 0 runs at 1, larger speeds are held to ±500, and the others are kept as
    // they are.
    for (const auto &[stored, speed] : std::vector<std::pair<std::int64_t, int>>{
             {0, 1}, {1, 1}, {1000, 500}, {-1000, -500}, {-7, -7}, {500, 500}})
        EXPECT_EQ(RunSpeed(stored), speed) << stored;
    // Over a day of real time the shown time lags by less than one tick,
    // whatever the speed: nothing adds up tick by tick.
    for (const int speed : {1, 3, 7, 60, 333, 500, -1, -7}) {
        const int interval = TickInterval(speed);
        EXPECT_GE(interval, kShortestTickMs);
        EXPECT_LE(interval, 1000);
        for (const std::int64_t realMs : {std::int64_t(60'000), std::int64_t(86'400'000)}) {
            // The bound allows one tick's worth of shown seconds plus one. In the last check, 3750
            // ticks of 16 ms are 60 s of real time, which at speed 500 shows 30000 s.
            const std::int64_t shown = RunSeconds(realMs / interval, interval, speed);
            const double exact = double(realMs) * speed / 1000.0;
            EXPECT_LE(std::abs(double(shown) - exact), std::abs(speed) * interval / 1000.0 + 1.0)
                << "speed " << speed << " after " << realMs << " ms";
        }
    }
    EXPECT_EQ(RunSeconds(60, 1000, 1), 60);
    EXPECT_EQ(RunSeconds(3750, 16, 500), 30000);
}

// ---- the clock on a page ----

class ClockTest : public ToolTest {
protected:
    // A clock whose top point is at (300, 20): centre (300, 200), radius 180.
    std::unique_ptr<TClockModel> clockAt(const TRealPoint &aTop = TRealPoint(300, 20))
    {
        // The clock is placed by its top point. release hands the object to the typed pointer only
        // after the cast succeeds; otherwise made deletes it.
        std::unique_ptr<TDrawObj> made = place(names::Clock.toString(), aTop);
        auto *c = dynamic_cast<TClockModel *>(made.get());
        EXPECT_NE(c, nullptr);
        if (!c)
            return nullptr;
        made.release();
        return std::unique_ptr<TClockModel>(c);
    }
    // A clock made for a lesson (its page not open yet).
    std::unique_ptr<TClockModel> lessonClock()
    {
        // Only the making sees smExec; the mode is back to smAuthor for the rest of the test.
        info().SysMode = smExec;
        auto c = clockAt();
        info().SysMode = smAuthor;
        return c;
    }
    static TRealPoint centre(const TClockModel &aClock) { return aClock.Frame()->Centre; }
    static TRealPoint tip(const TClockModel &aClock, int aPoint) { return aClock.Points()[std::size_t(aPoint)]; }
    static TRealPoint offset(const TRealPoint &aFrom, const TRealPoint &aTo)
    {
        return TRealPoint(aTo.rx - aFrom.rx, aTo.ry - aFrom.ry);
    }
    static void setTime(TClockModel &aClock, const QString &aText)
    {
        ASSERT_TRUE(aClock.Data(QStringLiteral("固有値"), aText)) << aText.toStdString();
    }
    static const TPropField &fieldOf(const TPropPages &aPages, const QString &aPage, const QString &aCaption)
    {
        // The first field with both captions is returned. If there is none, a failure is added and
        // a static default field stands in, so the returned reference stays valid.
        for (const TPropPage &page : aPages)
            if (page.Caption == aPage)
                for (const TPropField &f : page.Fields)
                    if (f.Caption == aCaption)
                        return f;
        ADD_FAILURE() << aPage.toStdString() << " / " << aCaption.toStdString();
        static const TPropField none;
        return none;
    }
    static TPropPages pagesOf(const TClockModel &aClock)
    {
        TPropPages pages;
        aClock.AddCustomPanels(pages);
        return pages;
    }
    // Rounded to the nearest pixel, since PtInOwnGrab takes a QPoint.
    static QPoint pixel(const TRealPoint &p) { return QPoint(int(std::lround(p.rx)), int(std::lround(p.ry))); }
};

TEST_F(ClockTest, NewClockShowsThreeOClock)
{
    // A new clock reads 3:00:00: the hour tip lies 90 right of the centre (300, 200), the minute
    // tip lies 162 above it, and only the hour and minute hands are shown.
    const auto c = clockAt();
    ASSERT_TRUE(c);
    EXPECT_EQ(reading(*c), QStringLiteral("03:00:00"));
    const TRealPoint mid = centre(*c);
    EXPECT_EQ(mid, TRealPoint(300, 200));
    expectNear(tip(*c, cpHour), TRealPoint(390, 200), "hour hand right");
    expectNear(tip(*c, cpMinute), TRealPoint(300, 38), "minute hand up");
    EXPECT_EQ(c->HandsShown(), chHour | chMinute);
    EXPECT_EQ(c->Param.Text, QStringLiteral("Clock.EMF"));
    EXPECT_EQ(c->EventParam.Adsorb, 23.0);
    EXPECT_EQ(c->BCenter(), mid);
}

TEST_F(ClockTest, MinuteHandDraggedPast12MovesTheHour)
{
    auto c = clockAt();
    setTime(*c, QStringLiteral("03:55:00"));
    const TRealPoint hourBefore = tip(*c, cpHour);
    // From 55 to 5 past (and back), straight across the top of the dial.
    ASSERT_TRUE(dragHandle(*c, cpMinute, TRealPoint(162, 0)));
    EXPECT_EQ(reading(*c), QStringLiteral("04:05:00"));
    EXPECT_GT(tip(*c, cpHour).ry, hourBefore.ry) << "the hour hand crept on past 4";
    ASSERT_TRUE(dragHandle(*c, cpMinute, TRealPoint(-162, 0)));
    EXPECT_EQ(reading(*c), QStringLiteral("03:55:00"));
    expectNear(tip(*c, cpHour), hourBefore, "hour hand back");
    // The stored time is the one set, and a drag sets it too.
    EXPECT_EQ(c->StoredTime(), 3 * 3600 + 55 * 60) << "a drag keeps its time";
}

TEST_F(ClockTest, MinuteHandDraggedInManySmallStepsCarriesTheHour)
{
    // As the authoring drag does it: every step from the handles at the
    // start, the offset growing, until the object takes the last one.
    auto c = clockAt();
    setTime(*c, QStringLiteral("11:50:00"));
    const TGrabRect start = c->Points();
    const TDialFrame dial = *c->Frame();
    TGrabRect last;
    // minute % 60 turns 60 to 70 into 0 to 10, so the hand crosses 12 and 11:50 becomes 00:10.
    for (int minute = 51; minute <= 70; ++minute) {
        const TRealPoint to = dial.At((minute % 60) / 60.0, kMinuteLength);
        last = c->FormatGrab(cpMinute, offset(start[cpMinute], to), start, 0);
    }
    c->GrabToPolygon(last);
    EXPECT_EQ(reading(*c), QStringLiteral("00:10:00"));
}

TEST_F(ClockTest, SecondHandDraggedForwardPast12AddsAMinute)
{
    auto c = clockAt();
    c->SetHandsShown(kAllHands);
    setTime(*c, QStringLiteral("03:00:50"));
    const TDialFrame dial = *c->Frame();
    // The target is the point 10 seconds round at the second hand's length; the drag offset is
    // measured from where the tip is now.
    const TRealPoint tenPast = dial.At(10 / 60.0, kSecondLength);
    ASSERT_TRUE(dragHandle(*c, cpSecond, offset(tip(*c, cpSecond), tenPast)));
    EXPECT_EQ(reading(*c), QStringLiteral("03:01:10"));
    const TRealPoint fiftyPast = dial.At(50 / 60.0, kSecondLength);
    ASSERT_TRUE(dragHandle(*c, cpSecond, offset(tip(*c, cpSecond), fiftyPast)));
    EXPECT_EQ(reading(*c), QStringLiteral("03:00:50"));
}

TEST_F(ClockTest, HourHandSetsTheTimeAlone)
{
    auto c = clockAt();
    const TDialFrame dial = *c->Frame();
    // Half past nine, from where the hour hand points.
    ASSERT_TRUE(dragHandle(*c, cpHour, offset(tip(*c, cpHour), dial.At(9.5 / 12, kHourLength))));
    const QString shown = reading(*c);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("09:2")) || shown.startsWith(QStringLiteral("09:3")))
        << shown.toStdString();
    // The minute hand is rebuilt at the fraction of the hour given by the new time.
    expectNear(tip(*c, cpMinute), dial.At(c->Time() % 3600 / 3600.0, kMinuteLength), "minute hand follows");
}

TEST_F(ClockTest, OwnValueAcceptsSecondsAndTextOnly)
{
    auto c = clockAt();
    struct Case {
        QVariant value;
        bool taken;
        const char *shown;
    } cases[] = {
        {QStringLiteral("25:61:30"), true, "01:01:30"},
        {QVariant(7200), true, "02:00:00"},
        {QVariantList{QStringLiteral("伝送路"), QStringLiteral("10:09:30"), 0}, true, "10:09:30"},
        {QStringLiteral("いつか"), false, "10:09:30"},
        {QStringLiteral("1:2:3:4"), false, "10:09:30"},
    };
    // Each value either sets the time or is refused, which leaves the time before it. "25:61:30"
    // gives 01:01:30, and a list gives its second entry. "いつか" and "1:2:3:4" are refused after
    // 10:09:30 has been set.
    for (const Case &k : cases) {
        EXPECT_EQ(c->Data(QStringLiteral("固有値"), k.value), k.taken) << k.value.toString().toStdString();
        EXPECT_EQ(reading(*c), QString::fromLatin1(k.shown));
    }
    EXPECT_EQ(c->StoredTime(), 10 * 3600 + 9 * 60 + 30);
    // The hand tips are rebuilt from the time and the dial.
    const THandTips tips = HandsAt(*c->Frame(), c->Time());
    expectNear(tip(*c, cpHour), tips.Hour, "hands rebuilt");
    expectNear(tip(*c, cpMinute), tips.Minute, "hands rebuilt");
}

TEST_F(ClockTest, DialPointsSlideAlongTheirDiameterDownTo50)
{
    struct Case {
        int grab;
        TRealPoint pull;
        bool taken;
        double diameter;
    } cases[] = {
        {cpTop, {0, 310}, true, 50},
        {cpTop, {0, 311}, false, 360},
        {cpTop, {0, 400}, false, 360},
        {cpTop, {120, -40}, true, 400}, // only the part along the diameter counts
        {cpRight, {-40, 999}, true, 320},
        {cpBottom, {0, -320}, false, 360},
    };
    // A dial point slides only along its own diameter, while the opposite point stays fixed. The
    // top pulled down by 310 leaves 360 - 310 = 50, the least allowed, and 311 is refused. Pulled
    // by (120, -40), only the -40 counts, giving 400. The right point pulled by (-40, 999) gives
    // 320, and the bottom pushed up by 320 would leave 40, so it is refused.
    for (const Case &k : cases) {
        auto c = clockAt();
        setTime(*c, QStringLiteral("10:09:30"));
        const TRealPoint anchor = tip(*c, (k.grab + 2) % 4);
        EXPECT_EQ(dragHandle(*c, k.grab, k.pull), k.taken) << k.grab << " by " << k.pull.ry;
        const TDialFrame dial = *c->Frame();
        EXPECT_NEAR(2 * dial.Radius, k.diameter, 1e-9);
        EXPECT_EQ(tip(*c, (k.grab + 2) % 4), anchor) << "the opposite point stays";
        // The two side points stay one diameter apart.
        EXPECT_NEAR(Distance(tip(*c, (k.grab + 1) % 4), tip(*c, (k.grab + 3) % 4)), k.diameter, 1e-9);
        EXPECT_EQ(reading(*c), QStringLiteral("10:09:30"));
        expectNear(tip(*c, cpHour), HandsAt(dial, c->Time()).Hour, "hands follow the dial");
    }
}

TEST_F(ClockTest, HandsAreCaughtAlongThemWhileShown)
{
    auto c = clockAt();
    // 3:00:00 — the minute and second hands point up, the hour hand right.
    const TRealPoint mid = centre(*c);
    auto hit = [&](int aGrab, double dx, double dy) {
        return c->PtInOwnGrab(aGrab, pixel(TRealPoint(mid.rx + dx, mid.ry + dy)));
    };
    // While hidden, the second hand is not caught, refuses a drag and has no visible grab.
    EXPECT_FALSE(hit(cpSecond, 0, -100)) << "the second hand is hidden";
    TRealPoint pull(5, 5);
    EXPECT_FALSE(c->CheckForm(cpSecond, c->Points(), pull));
    EXPECT_FALSE(c->GrabInfo()->GetVisible(cpSecond));

    // Setting "秒針を表示" on the "針表示" page makes the shown hands kAllHands and gives the second hand
    // a grab of its own.
    fieldOf(pagesOf(*c), QStringLiteral("針表示"), QStringLiteral("秒針を表示")).Set(*c, true);
    EXPECT_EQ(c->HandsShown(), kAllHands);
    EXPECT_TRUE(c->GrabInfo()->GetVisible(cpSecond));
    EXPECT_EQ(c->GetGrabForm(cpSecond), gfOwn);
    // Hands are caught within a band along them. At 3:00 the minute hand is caught 13 to the side
    // but not 15, out to 161 but not 170, and 60 behind the centre. The hour hand is caught out to
    // 85 but not 95.
    struct Case {
        int grab;
        double dx, dy;
        bool caught;
    } cases[] = {
        {cpSecond, 0, -100, true},  {cpMinute, 13, -80, true}, {cpMinute, 15, -80, false},
        {cpMinute, 0, -161, true},  {cpMinute, 0, -170, false}, {cpMinute, 0, 60, true}, // behind the centre
        {cpHour, 85, 0, true},      {cpHour, 95, 0, false},     {cpHour, 40, 13, true},
    };
    for (const Case &k : cases)
        EXPECT_EQ(hit(k.grab, k.dx, k.dy), k.caught) << k.grab << " at " << k.dx << ", " << k.dy;

    // Turning the minute hand off takes it out of catching and out of the visible grabs.
    fieldOf(pagesOf(*c), QStringLiteral("針表示"), QStringLiteral("長針を表示")).Set(*c, false);
    EXPECT_FALSE(hit(cpMinute, 0, -100));
    EXPECT_FALSE(c->GrabInfo()->GetVisible(cpMinute));
}

TEST_F(ClockTest, OnlyTheDialIsTheClock)
{
    auto c = clockAt();
    struct Case {
        TRealPoint at;
        bool found;
    } cases[] = {{{300, 200}, true}, {{470, 200}, true}, {{300, 375}, true},
                 {{460, 60}, false}, {{140, 340}, false}, {{700, 200}, false}};
    // Only points within the dial count. (470, 200) is 170 and (300, 375) is 175 from the centre,
    // inside the radius of 180, while (460, 60) and (140, 340) are each about 213 away.
    for (const Case &k : cases)
        EXPECT_EQ(c->Search(k.at, k_All) != nullptr, k.found) << k.at.rx << ", " << k.at.ry;
}

TEST_F(ClockTest, SpeedIsKeptWithinLimitsWhileRunningIsOn)
{
    struct Case {
        bool on;
        qint64 entered;
        std::int64_t stored;
    } cases[] = {{true, 1000, 500}, {true, 0, 1}, {true, -1000, -500}, {true, -3, -3}, {false, 1000, 1000}};
    // With running on, an entered speed is held to ±500 and 0 becomes 1; with running off, the
    // value is stored as entered.
    for (const Case &k : cases) {
        auto c = clockAt();
        const TPropPages pages = pagesOf(*c);
        fieldOf(pages, QStringLiteral("時計"), QStringLiteral("有効")).Set(*c, k.on);
        const TPropField &speed = fieldOf(pages, QStringLiteral("時計"), QStringLiteral("倍速(最大500)"));
        EXPECT_EQ(speed.Group, QStringLiteral("-実時間動作-"));
        speed.Set(*c, k.entered);
        EXPECT_EQ(c->Speed(), k.stored) << k.entered;
        EXPECT_EQ(c->RealTime(), k.on);
    }
    auto c = clockAt();
    const TPropPages pages = pagesOf(*c);
    const TPropField &speed = fieldOf(pages, QStringLiteral("時計"), QStringLiteral("倍速(最大500)"));
    // The entry is checked before any holding: 43201 is refused, while -43200 is not.
    EXPECT_FALSE(ParseEntry(speed, QStringLiteral("43201")).Refusal.isEmpty());
    EXPECT_TRUE(ParseEntry(speed, QStringLiteral("-43200")).Refusal.isEmpty());
}

TEST_F(ClockTest, RunningClockKeepsTimeAtAnySpeed)
{
    struct Case {
        std::int64_t speed;
        std::int64_t ms;
        const char *shown;
    } cases[] = {
        {1, 60'000, "03:01:00"},
        {500, 60'000, "11:20:00"},  // 30000 seconds on
        {-1, 60'000, "02:59:00"},
        {-500, 60'000, "06:40:00"},
        {1, 3'600'000, "04:00:00"},
    };
    // Each case starts at 3:00:00. At speed 500 for 60 s the clock goes on 30000 s, which is 8:20,
    // to reach 11:20. At -500 it goes back 8:20 to 6:40. The time set stays at 10800.
    for (const Case &k : cases) {
        auto c = lessonClock();
        c->SetRealClock(true, k.speed);
        c->Open(1);
        ASSERT_TRUE(c->Running());
        scheduler.advance(k.ms);
        EXPECT_EQ(reading(*c), QString::fromLatin1(k.shown)) << "speed " << k.speed;
        expectNear(tip(*c, cpMinute), HandsAt(*c->Frame(), c->Time()).Minute, "hands keep up");
        EXPECT_EQ(c->StoredTime(), 10800) << "running leaves the time set";
        c->Close();
    }
}

TEST_F(ClockTest, DragsPauseARunningClockAndSetItsTime)
{
    auto c = lessonClock();
    c->SetRealClock(true, 1);
    c->Open(1);
    auto *exe = dynamic_cast<TDrawingExe *>(c->Ex());
    ASSERT_NE(exe, nullptr);
    // 30 s at speed 1, then 30 s under a drag that adds nothing, give 03:00:30. After 05:00:00 is
    // set and the drag ends, 30 s more give 05:00:30, and reopening starts again from the time
    // set.
    scheduler.advance(30'000);
    exe->StartDrag();
    scheduler.advance(30'000);
    EXPECT_EQ(reading(*c), QStringLiteral("03:00:30")) << "paused while dragged";
    setTime(*c, QStringLiteral("05:00:00"));
    exe->EndDrag();
    scheduler.advance(30'000);
    EXPECT_EQ(reading(*c), QStringLiteral("05:00:30")) << "goes on from the time set";
    // The page opened again shows the time set.
    c->Close();
    c->Open(1);
    EXPECT_EQ(reading(*c), QStringLiteral("05:00:00"));
}

TEST_F(ClockTest, NoTickOutlivesTheRun)
{
    auto c = lessonClock();
    c->SetRealClock(true, 500);
    c->Open(1);
    // One timer is active while the clock runs. Closing the page, switching running off and
    // deleting the clock each leave none, and the scheduler is then advanced with the clock gone.
    EXPECT_EQ(scheduler.activeTimers(), 1);
    c->Close();
    EXPECT_EQ(scheduler.activeTimers(), 0) << "page closed";
    c->Open(1);
    c->SetRealClock(false, 500);
    EXPECT_EQ(scheduler.activeTimers(), 0) << "running switched off";
    EXPECT_FALSE(c->Running());
    c->SetRealClock(true, 500);
    EXPECT_EQ(scheduler.activeTimers(), 1);
    scheduler.advance(100);
    c.reset();
    EXPECT_EQ(scheduler.activeTimers(), 0) << "clock deleted";
    scheduler.advance(10'000);

    // Nothing runs while authoring, nor without a scheduler.
    auto authoring = clockAt();
    authoring->SetRealClock(true, 1);
    authoring->Open(1);
    EXPECT_FALSE(authoring->Running());
    // The scheduler is cleared before the lesson clock is made.
    info().Scheduler = nullptr;
    auto unscheduled = lessonClock();
    unscheduled->SetRealClock(true, 1);
    unscheduled->Open(1);
    EXPECT_FALSE(unscheduled->Running());
}

TEST_F(ClockTest, MirroredAndTurnedDialsKeepTheirTime)
{
    auto c = clockAt();
    setTime(*c, QStringLiteral("03:55:00"));
    // Mirroring sets tfLineSym about the centre and keeps the time, with three o'clock on the
    // left.
    c->ReverseObj();
    EXPECT_TRUE(c->Mirrored());
    EXPECT_EQ(c->Param.transform(), setOf(tfLineSym));
    EXPECT_EQ(reading(*c), QStringLiteral("03:55:00"));
    EXPECT_EQ(centre(*c), TRealPoint(300, 200)) << "mirrored about its centre";
    expectNear(tip(*c, cpHour), HandsAt(*c->Frame(), c->Time()).Hour, "hour hand of the mirror image");
    EXPECT_LT(tip(*c, cpHour).rx, 300) << "three o'clock is on the left";
    // On the mirror image the minute hand goes round the other way.
    ASSERT_TRUE(dragHandle(*c, cpMinute, TRealPoint(-162, 0)));
    EXPECT_EQ(reading(*c), QStringLiteral("04:05:00"));
    // TurnUpside on the mirrored dial leaves it unmirrored, and its Turn is -π before the quarter
    // turn adds π/2.
    c->TurnUpside();
    EXPECT_FALSE(c->Mirrored());
    EXPECT_EQ(c->Param.transform(), setOf(tfNon));
    EXPECT_EQ(reading(*c), QStringLiteral("04:05:00"));
    // Turned a quarter: the hands turn along and still show the time.
    TGrabRect turned = c->Points();
    c->SetRCenter(centre(*c));
    // The points are turned round the centre, and the maker is rebuilt from them.
    c->Rotate(std::numbers::pi / 2, &turned);
    c->Maker()->ReMake(&turned);
    EXPECT_EQ(reading(*c), QStringLiteral("04:05:00"));
    EXPECT_NEAR(c->Frame()->Turn, std::numbers::pi / 2 - std::numbers::pi, 1e-9) << "upside down, then a quarter";
}

TEST_F(ClockTest, DrawnAtAnyZoom)
{
    auto c = clockAt();
    const QColor blue(0, 0, 255), red(255, 0, 0), white(255, 255, 255);
    // At zoom 1 and zoom 2 the same page spots are sampled, scaled by the zoom: the blue hour hand
    // 45 right of the centre, the red minute hand 80 above it, the white face, the rim dark within
    // 2 pixels of x 120 (300 - 180), and white outside the dial.
    for (const double zoom : {1.0, 2.0}) {
        const QImage image = picture(*c, QSize(int(620 * zoom), int(420 * zoom)), zoom);
        auto at = [&](double x, double y) { return image.pixelColor(int(std::lround(x * zoom)), int(std::lround(y * zoom))); };
        EXPECT_EQ(at(345, 200), blue) << "hour hand right, zoom " << zoom;
        EXPECT_EQ(at(300, 120), red) << "minute hand up, zoom " << zoom;
        EXPECT_EQ(at(230, 270), white) << "face, zoom " << zoom;
        int rim = 255;
        for (int x = -2; x <= 2; ++x)
            rim = std::min(rim, image.pixelColor(int(std::lround(120 * zoom)) + x, int(200 * zoom)).lightness());
        EXPECT_LT(rim, 200) << "rim on the left, zoom " << zoom;
        EXPECT_EQ(at(560, 200), white) << "outside, zoom " << zoom;
        // An hour mark: dark at the 9 o'clock mark, inside the rim.
        EXPECT_LT(at(300 - 0.92 * 180, 200).lightness(), 128) << "nine o'clock mark, zoom " << zoom;
        // Between the minute marks the face shows through.
        EXPECT_EQ(at(300 - 0.92 * 180 * std::cos(3 * std::numbers::pi / 180),
                      200 - 0.92 * 180 * std::sin(3 * std::numbers::pi / 180)),
                  white)
            << "between marks, zoom " << zoom;
    }
    c->ReverseObj();
    const QImage mirrored = picture(*c, QSize(620, 420));
    // Mirrored, the hour hand shows 45 left of the centre.
    EXPECT_EQ(mirrored.pixelColor(255, 200), blue) << "mirrored: hour hand left";
}

TEST_F(ClockTest, KeptPictureFollowsHandsAndDial)
{
    auto c = clockAt();
    auto painted = [&] {
        QImage image(620, 420, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        TCanvas canvas(p, 96);
        c->Paint(canvas);
        return image;
    };
    const QColor blue(0, 0, 255), white(255, 255, 255);
    EXPECT_EQ(painted().pixelColor(345, 200), blue);
    setTime(*c, QStringLiteral("09:00:00"));
    QImage image = painted();
    EXPECT_EQ(image.pixelColor(255, 200), blue) << "the hands drawn again";
    EXPECT_EQ(image.pixelColor(345, 200), white) << "no hand left behind";
    // A smaller dial: its rim and marks, not those kept from before.
    ASSERT_TRUE(dragHandle(*c, cpTop, TRealPoint(0, 100)));
    image = painted();
    EXPECT_EQ(image.pixelColor(300 - 0.92 * 180, 200), white) << "old nine o'clock mark gone";
    EXPECT_LT(image.pixelColor(300 - 0.92 * 130, 250).lightness(), 128) << "new nine o'clock mark";
}

TEST_F(ClockTest, RecordReadsBackToTheByte)
{
    // Before it is written, the clock gets uneven coordinates, every hand, speed -7, and a
    // reshaped, moved and mirrored dial.
    auto c = clockAt(TRealPoint(120.25, 40.5));
    setTime(*c, QStringLiteral("10:09:30"));
    c->SetHandsShown(kAllHands);
    c->SetRealClock(true, -7);
    ASSERT_TRUE(dragHandle(*c, cpRight, TRealPoint(-30, 7)));
    c->Move(TRealPoint(13.5, -2.25));
    c->ReverseObj();
    const QByteArray record = recordOf(*c);
    auto back = readBack(record);
    auto *clock = dynamic_cast<TClockModel *>(back.get());
    ASSERT_NE(clock, nullptr);
    // Writing the read-back clock again must give the same bytes.
    EXPECT_EQ(recordOf(*clock), record);
    EXPECT_EQ(reading(*clock), QStringLiteral("10:09:30"));
    EXPECT_EQ(clock->HandsShown(), kAllHands);
    EXPECT_TRUE(clock->Mirrored());
    EXPECT_EQ(clock->Speed(), -7);
    EXPECT_TRUE(clock->RealTime());
}

// A record with its length word and version patched, or cut short.
QByteArray patched(QByteArray aRecord, int aDropTail, std::optional<float> aVersion)
{
    // The tail is chopped first. Then the leading length word is set to the number of bytes after
    // its own 4, and a given version's float bits go in little-endian at bytes 4 to 7.
    aRecord.chop(aDropTail);
    qToLittleEndian<qint32>(qint32(aRecord.size() - 4), aRecord.data());
    if (aVersion) {
        quint32 bits;
        // memcpy copies the float's bit pattern into the integer.
        std::memcpy(&bits, &*aVersion, 4);
        qToLittleEndian<quint32>(bits, aRecord.data() + 4);
    }
    return aRecord;
}

TEST_F(ClockTest, OlderAndDamagedRecordsAreRead)
{
    auto c = clockAt();
    setTime(*c, QStringLiteral("10:09:30"));
    c->SetHandsShown(kAllHands);
    // Value[0] holds hour and second, unlike the hands shown, so the first damaged case shows
    // where the hands are read from: with the last byte gone they come from Value[0], and a record
    // marked 2.11 keeps kNewClockHands.
    c->Param.Value[0] = chHour | chSecond;
    const QByteArray record = recordOf(*c);
    struct Case {
        const char *what;
        QByteArray record;
        std::uint8_t hands;
    } cases[] = {
        {"ends after the option fields: the hands from the value", patched(record, 1, std::nullopt), chHour | chSecond},
        {"older than 2.2: no hands byte read", patched(record, 0, 2.11f), TClockModel::kNewClockHands},
    };
    for (const Case &k : cases) {
        auto back = readBack(k.record);
        auto *clock = dynamic_cast<TClockModel *>(back.get());
        ASSERT_NE(clock, nullptr) << k.what;
        EXPECT_EQ(clock->HandsShown(), k.hands) << k.what;
        EXPECT_EQ(reading(*clock), QStringLiteral("10:09:30")) << k.what;
    }

    // A time set that is none is read from the hands; a dial that is none
    // gives way to a new one at the time set.
    auto wrongTime = clockAt();
    setTime(*wrongTime, QStringLiteral("08:20:00"));
    // 99999 in Option1 is read as no time set, so the time comes from the hands and the stored
    // time becomes 08:20:00 again.
    wrongTime->EventParam.Option1 = 99999;
    auto back = readBack(recordOf(*wrongTime));
    auto *clock = dynamic_cast<TClockModel *>(back.get());
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(reading(*clock), QStringLiteral("08:20:00"));
    EXPECT_EQ(clock->StoredTime(), 8 * 3600 + 20 * 60);

    auto wrongDial = clockAt();
    setTime(*wrongDial, QStringLiteral("08:20:00"));
    TGrabRect points = wrongDial->Points();
    // A NaN top point makes the dial none, and the record reads back with a new dial of diameter
    // 360 at the time set.
    points[cpTop].rx = std::numeric_limits<double>::quiet_NaN();
    wrongDial->SetPoints(points);
    back = readBack(recordOf(*wrongDial));
    clock = dynamic_cast<TClockModel *>(back.get());
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(clock->Frame());
    EXPECT_EQ(2 * clock->Frame()->Radius, 360);
    EXPECT_EQ(reading(*clock), QStringLiteral("08:20:00"));
}

} // namespace
} // namespace mirtas::test
