// What a run does beyond moving a figure: stamps that flip, containers
// carried as a whole, the lesson history held for the run, and the
// animator carried along by a drag.
#include "AnimFixture.h"

#include "media/RegisterMedia.h"
#include "media/Stamp.h"
#include "model/AClassList.h"
#include "model/AuthorBook.h"
#include "model/ObjInfo.h"
#include "tracks/RegisterTracks.h"
#include "tracks/TracksEx.h"
#include "undo/ExUndo.h"

namespace mirtas::test {
namespace {

// A plain group of figures: its parts are stored with it and move with it.
class TTestGroup : public TRepreCompo {
public:
    using TRepreCompo::TRepreCompo;
    static const TObjInfo &ClassInfo()
    {
        static const TObjInfo info =
            ClassInfoOf(-1, QString(), QStringLiteral("試験グループ"), 0, setOf(atShow), &MakeAs<TTestGroup>);
        return info;
    }
    const TObjInfo &GetObjInfo() const override { return ClassInfo(); }
};

class AnimPlaybackTest : public AnimTest {
protected:
    AnimPlaybackTest()
    {
        registerMediaClasses(ctx->ObjClassList());
        registerTrackClasses(ctx->ObjClassList());
        ctx->ObjClassList().Add(TTestGroup::ClassInfo());
    }
    ~AnimPlaybackTest() override
    {
        // The players go before the history they hold.
        lessonPage.reset();
        info().LessonRecord = nullptr;
    }
    void advanceTo(std::int64_t aMs) { scheduler.advance(aMs - clock.elapsedMs()); }
    static TTransform mirroring(const TCommonObj *aObj) { return aObj ? aObj->Param.transform() : TTransform(0xFF); }
};

TEST_F(AnimPlaybackTest, AStampTakesItsKeysMirroringOnceAtHalfOfTheStep)
{
    struct Case { bool lineSym, upend; };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        lessonPage.reset();
        info().SysInfo()->SetSysMode(smAuthor);
        page->Objs().Clear();
        TStamp *stamp = place(make<TStamp>());
        // One step of 320 ms: 10 ticks.
        authorAnimationOf(stamp, {{{200, 0}, 320}});
        auto *key = dynamic_cast<TDrawObj *>(animator->KeyCopy(0));
        ASSERT_NE(key, nullptr);
        if (c.lineSym)
            key->ReverseObj();
        if (c.upend)
            key->TurnUpside();
        const TTransform from = stamp->Param.transform(), to = key->Param.transform();
        ASSERT_NE(from, to);

        TAnimatex *a = toLesson();
        TAnimPlayer &p = player(*a);
        const std::int64_t start = clock.elapsedMs();
        ASSERT_TRUE(click(*a));
        int flips = 0;
        TTransform seen = mirroring(p.Moving());
        for (int tick = 1; tick < 10; ++tick) {
            advanceTo(start + 32 * tick);
            const TTransform now = mirroring(p.Moving());
            flips += now != seen;
            seen = now;
            // Half-way (tick 5) is not yet past half.
            EXPECT_EQ(now, tick <= 5 ? from : to) << tick << c.lineSym << c.upend;
        }
        EXPECT_EQ(flips, 1);
        advanceTo(start + 32 * 11);
        EXPECT_EQ(p.State(), TAnimPlayer::psEnded);
        EXPECT_EQ(mirroring(p.Resting()), to);
    }
}

TEST_F(AnimPlaybackTest, AGroupMovesAsAWholeByTheTimeSinceTheStepStarted)
{
    auto group = MakeObj<TTestGroup>(info());
    info().CreateName(*group);
    group->AddObj(make<TRectangle>());
    TCommonObj *right = group->AddObj(make<TRectangle>());
    right->Move({200, 100});
    TTestGroup *g = place(std::move(group));
    // 320 to the right in 1000 ms: 31 ticks.
    authorAnimationOf(g, {{{320, 0}, 1000}});

    TAnimatex *a = toLesson();
    TAnimPlayer &p = player(*a);
    TFor_Action *toggle = action(bits({exAlt}));
    const auto press = [&] {
        TObjList circuit;
        a->Ex()->Exec(circuit, toggle);
    };
    const auto expectParts = [&](double aDx, const char *aWhen) {
        const TCommonObj *moving = p.Moving() ? p.Moving() : p.Resting();
        ASSERT_NE(moving, nullptr) << aWhen;
        ASSERT_EQ(moving->AsCompo()->Count(), 2) << aWhen;
        const TRealPoint l = centre(*moving->AsCompo()->Objs().GetParts(0));
        const TRealPoint r = centre(*moving->AsCompo()->Objs().GetParts(1));
        EXPECT_NEAR(l.rx, 66 + aDx, 1e-6) << aWhen;
        EXPECT_NEAR(l.ry, 33, 1e-6) << aWhen;
        EXPECT_NEAR(r.rx - l.rx, 200, 1e-6) << aWhen;
        EXPECT_NEAR(r.ry - l.ry, 100, 1e-6) << aWhen;
    };
    ASSERT_TRUE(click(*a));
    ASSERT_NE(p.Moving(), nullptr);
    ASSERT_NE(p.Moving()->AsCompo(), nullptr);
    expectParts(0, "start");
    advanceTo(32 * 3);
    expectParts(320.0 * 3 / 31, "tick by tick");
    // Ticks that came late or were dropped: the place follows the time.
    advanceTo(32 * 12);
    expectParts(320.0 * 12 / 31, "late");
    press();
    advanceTo(32 * 12 + 2048);
    expectParts(320.0 * 12 / 31, "paused");
    press();
    advanceTo(32 * 20 + 2048);
    expectParts(320.0 * 20 / 31, "resumed");
    advanceTo(32 * 32 + 2048);
    EXPECT_EQ(p.State(), TAnimPlayer::psEnded);
    expectParts(320, "resting");
}

TEST_F(AnimPlaybackTest, TheLessonHistoryIsHeldForTheRunAndGivenBackHoweverItEnds)
{
    TExUndo history(ctx->ExecBook());
    history.Open();
    info().LessonRecord = &history;
    enum TEnd { eRunOut, ePageClosed, eTargetDeleted, ePageFreed };
    for (TEnd end : {eRunOut, ePageClosed, eTargetDeleted, ePageFreed}) {
        lessonPage.reset();
        info().SysInfo()->SetSysMode(smAuthor);
        page->Objs().Clear();
        authorAnimation({{{320, 0}, 1000}, {{0, 160}, 500}});
        TAnimatex *a = toLesson();
        TAnimPlayer &p = player(*a);
        const std::int64_t start = clock.elapsedMs();
        ASSERT_TRUE(history.Recording()) << end;
        ASSERT_TRUE(click(*a));
        EXPECT_FALSE(history.Recording()) << end;
        EXPECT_EQ(history.HaltDepth(), 1) << end;
        // Paused and started again from the beginning: still one hold.
        p.Halt();
        p.Start();
        EXPECT_EQ(p.State(), TAnimPlayer::psRunning) << end;
        EXPECT_EQ(history.HaltDepth(), 1) << end;
        advanceTo(start + 32 * 40); // into the second step
        EXPECT_FALSE(history.Recording()) << end;
        switch (end) {
        case eRunOut: advanceTo(start + 32 * 60); break;
        case ePageClosed: a->Close(); break;
        case eTargetDeleted: lessonPage->Objs().Extract(lessonTarget); break;
        case ePageFreed: lessonPage.reset(); break;
        }
        EXPECT_TRUE(history.Recording()) << end;
        EXPECT_EQ(history.HaltDepth(), 0) << end;
    }
}

TEST_F(AnimPlaybackTest, DraggedWhilePlayingTheNextStepsPlayWhereTheAnimatorWasPut)
{
    // 320 to the right in 1000 ms, then 160 down in 500 ms.
    authorAnimation({{{320, 0}, 1000}, {{0, 160}, 500}});
    TAnimatex *a = toLesson();
    TAnimPlayer &p = player(*a);
    ASSERT_TRUE(click(*a));
    advanceTo(32 * 10);
    // Carried by its container in two moves during one drag; a move before
    // the drag is not counted.
    a->Move({5, 5});
    p.StartDrag();
    a->Move({30, -10});
    a->Move({20, 10});
    p.EndDrag();
    EXPECT_EQ(a->Offset().rx, 0.0);
    // The step under way ends where it was going; the next starts from the
    // moved key 0 and ends at the moved key 1.
    advanceTo(32 * 31 + 32 * 7);
    ASSERT_EQ(p.StepNo(), 1);
    EXPECT_NEAR(centre(*p.Moving()).rx, 386 + 50, 1e-6);
    EXPECT_NEAR(centre(*p.Moving()).ry, 33 + 160.0 * 7 / 15, 1e-6);
    advanceTo(32 * 47);
    ASSERT_EQ(p.State(), TAnimPlayer::psEnded);
    EXPECT_NEAR(centre(*p.Resting()).rx, 386 + 50, 1e-6);
    EXPECT_NEAR(centre(*p.Resting()).ry, 193, 1e-6);
    // Every later run plays there too.
    ASSERT_TRUE(click(*a));
    advanceTo(32 * 48 + 32 * 46 + 32);
    EXPECT_NEAR(centre(*p.Resting()).rx, 386 + 50, 1e-6);
}

TEST_F(AnimPlaybackTest, TheTargetsTraceFollowsTheRunAndLeavesItsPath)
{
    authorAnimation({{{320, 0}, 1000}, {{0, 160}, 500}});
    TAnimatex *a = toLesson(false);
    auto made = MakeObj<TTracksEx>(info());
    info().CreateName(*made);
    made->Param.ActType |= setOf(awTrace);
    made->Move({66, 33}, nullptr, false);
    auto *trace = static_cast<TTracksEx *>(lessonPage->AddObj(std::move(made)));
    lessonTarget->SetLinkedObj(trace);
    ASSERT_EQ(lessonTarget->LinkedObj(), trace);
    a->Open(1);
    TAnimPlayer &p = player(*a);
    const int before = lessonPage->Count();

    ASSERT_TRUE(click(*a));
    EXPECT_EQ(trace->Type(), QStringLiteral("アニメ軌跡"));
    EXPECT_TRUE(trace->WithAnim());
    advanceTo(32 * 10);
    EXPECT_NEAR(trace->BCenter().rx, 66 + 320.0 * 10 / 31, 1e-6);
    EXPECT_NEAR(trace->BCenter().ry, 33, 1e-6);
    advanceTo(32 * 31 + 32 * 7); // the second step goes on from the first's end
    EXPECT_NEAR(trace->BCenter().rx, 386, 1e-6);
    EXPECT_NEAR(trace->BCenter().ry, 33 + 160.0 * 7 / 15, 1e-6);
    advanceTo(32 * 47);
    ASSERT_EQ(p.State(), TAnimPlayer::psEnded);
    // The path stays on the page as a shape of its own, beside the resting copy.
    EXPECT_GT(trace->PointCount(), 40);
    EXPECT_EQ(lessonPage->Count(), before + 2);
}

} // namespace
} // namespace mirtas::test
