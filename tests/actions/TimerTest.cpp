// The timer: it runs its targets once its time has passed (and not before),
// keeps the newest walk without restarting the wait, stops with its page,
// its own deletion and the lesson, and reads only the targets a record
// really holds.
#include "ActionFixture.h"

#include "actions/Group.h"
#include "actions/PageActions.h"
#include "actions/Timer.h"
#include "model/PropertyPages.h"
#include "platform/ManualScheduler.h"

#include <cstring>

namespace mirtas::test {
namespace {

// Machinery that is never shown and records each run: the action handed
// on, and the names of the objects of the walk (every one of them read, so
// that a freed one would be noticed).
class TProbe : public TLeafObj {
public:
    explicit TProbe(TMakeInfo2 &aInfo) : TLeafObj(aInfo) {}
    static const TObjInfo &ClassInfo()
    {
        static const TObjInfo info =
            ClassInfoOf(-1, QStringLiteral("テスト"), QStringLiteral("記録"), setOf(otAction), 0, nullptr);
        return info;
    }
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
    void CreateMode(TSysMode aMode) override
    {
        if (aMode == smExec)
            SetEx(std::make_unique<TProbeEx>(*this));
    }
    struct TRun {
        const TCommonObj *Action;
        QStringList Walk;
    };
    std::vector<TRun> Runs;

private:
    class TProbeEx : public TExe {
    public:
        explicit TProbeEx(TProbe &aSelf) : TExe(aSelf), FProbe(aSelf) {}

    protected:
        bool Run(TCircuit &aCircuit, TCommonObj *aAction) override
        {
            QStringList walk;
            for (const TCommonObj *o : aCircuit.Objs)
                walk << o->Param.ObjName;
            FProbe.Runs.push_back({aAction, walk});
            return true;
        }

    private:
        TProbe &FProbe;
    };
    friend class TProbeEx;
};

class TimerTest : public ActionTest {
protected:
    TimerTest()
    {
        info().Scheduler = &scheduler;
        lessonMode();
    }
    // The book goes while its scheduler is still there.
    ~TimerTest() override { ctx.reset(); }

    TKvTimer *timer(std::int32_t aMs, std::initializer_list<TCommonObj *> aTargets)
    {
        auto t = MakeObj<TKvTimer>(info());
        t->Maker()->CreateName(false);
        t->Param.setObjValue(aMs);
        for (TCommonObj *target : aTargets)
            t->GetLink()->AddLink(target);
        if (TExe *ex = t->Ex())
            ex->OnEndEx = [this](TCommonObj &) { ++ended; };
        return place(std::move(t));
    }
    TProbe *probe()
    {
        return place(MakeObj<TProbe>(info()));
    }
    // An action that moves aFigure aDx to the right.
    TFor_Action *mover(TCommonObj *aFigure, double aDx)
    {
        TFor_Action *a = action(bits({exMove}), aFigure);
        a->ActParam.MovePosX = aDx;
        return a;
    }
    static double left(const TCommonObj *aObj) { return aObj->Points()[0].rx; }

    TManualScheduler scheduler{clock};
    int ended = 0;
};

TEST_F(TimerTest, TargetsRunOnceTheTimeHasPassedAndAClickMeanwhileDoesNotRestartTheWait)
{
    TRectangle *f = figure(0, 0);
    TKvTimer *t = timer(3000, {mover(f, 10), mover(f, 5)});
    TRectangle *b = button(t);

    EXPECT_TRUE(click(*b));
    scheduler.advance(2999);
    EXPECT_EQ(left(f), 0);
    scheduler.advance(1);
    EXPECT_EQ(left(f), 15); // every target, once
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scheduler.activeTimers(), 0);

    click(*b);
    scheduler.advance(2000);
    click(*b);
    scheduler.advance(999);
    EXPECT_EQ(left(f), 15);
    scheduler.advance(1);
    EXPECT_EQ(left(f), 30);
    scheduler.advance(10000);
    EXPECT_EQ(left(f), 30);
    EXPECT_EQ(ended, 2);
}

TEST_F(TimerTest, TheNewestWalkIsTheOneThatRuns)
{
    TProbe *p = probe();
    TKvTimer *t = timer(1000, {p});
    TFor_Action *first = action(0), *second = action(0);
    auto start = MakeObj<TNullObj>(info(), TRealPoint{5, 5});

    TObjList walk{start.get(), first};
    EXPECT_TRUE(t->Ex()->Exec(walk, first));
    scheduler.advance(400);
    walk = {start.get(), second};
    EXPECT_TRUE(t->Ex()->Exec(walk, second));
    start.reset(); // the walk's start goes as a click ends
    scheduler.advance(600);
    ASSERT_EQ(p->Runs.size(), 1u);
    EXPECT_EQ(p->Runs[0].Action, second);
    EXPECT_EQ(p->Runs[0].Walk.size(), 3);
    EXPECT_EQ(p->Runs[0].Walk.back(), QStringLiteral("タイマーイベント"));

    // A walk that has passed the timer already ends there.
    walk = {nullptr, t};
    EXPECT_FALSE(t->Ex()->Exec(walk, nullptr));
    EXPECT_EQ(scheduler.activeTimers(), 0);
}

TEST_F(TimerTest, TheWaitEndsWithThePageTheTimerAndTheLesson)
{
    TProbe *p = probe();
    TKvTimer *t = timer(1000, {p});
    TRectangle *b = button(t);

    click(*b);
    page->Close();
    scheduler.advance(5000);
    EXPECT_TRUE(p->Runs.empty());
    EXPECT_EQ(scheduler.activeTimers(), 0);

    // The object clicked goes while the walk waits: the run goes on without it.
    click(*b);
    const QString clicked = b->Param.ObjName;
    page->RemoveObj(b);
    scheduler.advance(1000);
    ASSERT_EQ(p->Runs.size(), 1u);
    EXPECT_EQ(p->Runs[0].Walk.size(), 2); // the start and the timer
    EXPECT_FALSE(p->Runs[0].Walk.contains(clicked));

    TRectangle *b2 = button(t);
    click(*b2);
    page->RemoveObj(t);
    scheduler.advance(5000);
    EXPECT_EQ(p->Runs.size(), 1u);

    TKvTimer *t2 = timer(1000, {p});
    t2->Ex()->ExecRoot({0, 0});
    ctx->AuthorBook().CloseBook();
    scheduler.advance(5000);
    EXPECT_EQ(scheduler.activeTimers(), 0);
}

TEST_F(TimerTest, TheWaitIsEditedInWholePositiveSeconds)
{
    TKvTimer *t = timer(2500, {});
    std::vector<TPropPage> pages;
    t->AddCustomPanels(pages);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].Caption, QStringLiteral("実行"));
    const TPropField &wait = pages[0].Fields.at(0);
    EXPECT_EQ(wait.Caption, QStringLiteral("タイマー"));

    struct {
        std::int32_t Ms;
        int Shown;
    } const shown[] = {{2500, 2}, {3500, 4}, {5000, 5}, {1499, 1}};
    for (const auto &c : shown) {
        t->Param.setObjValue(c.Ms);
        EXPECT_EQ(wait.Get(*t).toInt(), c.Shown) << c.Ms;
    }
    for (const char *entry : {"0", "-3"}) {
        const TPropEntry parsed = ParseEntry(wait, QString::fromLatin1(entry));
        ASSERT_TRUE(parsed.Refusal.isEmpty()) << entry;
        EXPECT_EQ(wait.Set(*t, parsed.Value), TKvTimer::NoIntervalMessage()) << entry;
        EXPECT_EQ(t->Interval(), 1499);
    }
    EXPECT_TRUE(wait.Set(*t, 7).isEmpty());
    EXPECT_EQ(t->Interval(), 7000);

    // A stored wait that is no wait takes the default.
    t->Param.setObjValue(0);
    EXPECT_EQ(static_cast<TKvTimer &>(*roundTrip(*t)).Interval(), TKvTimer::kDefaultInterval);
}

TEST_F(TimerTest, WhatATimerMayStart)
{
    auto other = MakeObj<TKvTimer>(info());
    auto group = MakeObj<TFor_Group>(info());
    auto onPage = MakeObj<TOnPage>(info());
    TKvTimer *t = timer(1000, {});
    struct {
        TCommonObj *Target;
        bool Accepted;
    } const cases[] = {
        {action(0), true}, {onPage.get(), true},   {figure(), false}, // shown objects are not
        {other.get(), false}, {group.get(), false}, {t, false},         {nullptr, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(t->GetLink()->CanLink(c.Target), c.Accepted) << (c.Target ? c.Target->Name.toStdString() : "none");
}

TEST_F(TimerTest, RecordsReadBackByteForByteAndHoldNoMoreTargetsThanTheirBytes)
{
    ctx->SysInfo().SetSysMode(smAuthor);
    TFor_Action *a = action(0), *b = action(0);
    TKvTimer *t = timer(7000, {a, b});
    const QByteArray authored = recordOf(*t);

    lessonMode();
    auto lesson = roundTrip(*t);
    ASSERT_NE(dynamic_cast<TKvTimer *>(lesson.get()), nullptr);
    EXPECT_NE(dynamic_cast<TKvTimerEx *>(lesson->Ex()), nullptr);
    lesson->UpdateLink(page);
    EXPECT_EQ(lesson->GetLink()->LinkCount(), 2);
    EXPECT_EQ(recordOf(*lesson), authored);
    ctx->SysInfo().SetSysMode(smAuthor);
    auto again = roundTrip(*lesson);
    again->UpdateLink(page);
    EXPECT_EQ(recordOf(*again), authored);

    // The option block ends with the count and the two ids: a count past
    // the bytes present is believed only as far as they go.
    for (const std::int32_t count : {1000000, 3, -1}) {
        QByteArray damaged = authored;
        std::memcpy(damaged.data() + damaged.size() - 20, &count, 4);
        auto back = readBack(damaged);
        ASSERT_NE(dynamic_cast<TKvTimer *>(back.get()), nullptr) << count;
        EXPECT_EQ(static_cast<TKvTimer &>(*back).TargetIds().size(), count < 0 ? 0u : 2u) << count;
    }
}

} // namespace
} // namespace mirtas::test
