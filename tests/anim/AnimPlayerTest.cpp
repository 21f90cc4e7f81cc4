#include "AnimFixture.h"

namespace mirtas::test {
namespace {

class AnimPlayerTest : public AnimTest {
protected:
    // Two steps: 320 to the right in 1000 ms (31 ticks), then 160 down in
    // 500 ms (15 ticks).
    TAnimatex *twoSteps()
    {
        authorAnimation({{{320, 0}, 1000}, {{0, 160}, 500}});
        return toLesson();
    }
    void expectAt(const TCommonObj *aObj, double x, double y, const char *aWhen)
    {
        ASSERT_NE(aObj, nullptr) << aWhen;
        EXPECT_NEAR(centre(*aObj).rx, x, 1e-6) << aWhen;
        EXPECT_NEAR(centre(*aObj).ry, y, 1e-6) << aWhen;
    }
    void advanceTo(std::int64_t aMs) { scheduler.advance(aMs - clock.elapsedMs()); }
};

TEST_F(AnimPlayerTest, KeyPositionsAreInterpolatedFromTheTimeSinceTheStepStarted)
{
    TAnimatex *a = twoSteps();
    const QByteArray authoring = recordOf(*page);
    TAnimPlayer &p = player(*a);
    clock.advance(5); // runs need not start on a tick boundary
    ASSERT_TRUE(click(*a));
    EXPECT_EQ(p.State(), TAnimPlayer::psRunning);
    EXPECT_FALSE(lessonTarget->GetVisible());
    struct Case { std::int64_t ms; int step; double x, y; };
    const Case cases[] = {
        {5 + 32 * 10, 0, 66 + 320.0 * 10 / 31, 33},
        {5 + 32 * 30, 0, 66 + 320.0 * 30 / 31, 33},
        {5 + 32 * 31 + 32 * 7, 1, 386, 33 + 160.0 * 7 / 15}, // step 1 starts at tick 31
        {5 + 32 * 31 + 32 * 14, 1, 386, 33 + 160.0 * 14 / 15},
    };
    for (const Case &c : cases) {
        advanceTo(c.ms);
        EXPECT_EQ(p.StepNo(), c.step) << c.ms;
        expectAt(p.Moving(), c.x, c.y, "moving");
        EXPECT_EQ(lessonPage->Objs().IndexOf(p.Moving()) >= 0, true);
    }
    advanceTo(5 + 32 * 46);
    EXPECT_EQ(p.State(), TAnimPlayer::psEnded);
    EXPECT_EQ(p.Moving(), nullptr);
    expectAt(p.Resting(), 386, 193, "resting");
    EXPECT_TRUE(lessonPage->Objs().Contains(p.Resting()));
    EXPECT_EQ(scheduler.activeTimers(), 0);
    // The teacher's page is not touched by the lesson.
    EXPECT_EQ(recordOf(*page), authoring);

    // Played again from the target's place; the resting copy makes way.
    ASSERT_TRUE(click(*a));
    EXPECT_EQ(p.Resting(), nullptr);
    expectAt(p.Moving(), 66, 33, "restart");
}

TEST_F(AnimPlayerTest, PauseKeepsThePlaceAndDelaysTheEndByThePause)
{
    TAnimatex *a = twoSteps();
    TAnimPlayer &p = player(*a);
    TFor_Action *toggle = action(bits({exAlt}));
    const auto press = [&] {
        TObjList circuit;
        a->Ex()->Exec(circuit, toggle);
    };
    ASSERT_TRUE(click(*a));
    advanceTo(32 * 10);
    press();
    EXPECT_EQ(p.State(), TAnimPlayer::psPaused);
    advanceTo(32 * 10 + 3000);
    expectAt(p.Moving(), 66 + 320.0 * 10 / 31, 33, "paused");
    // A click while it runs or is paused starts nothing new.
    ASSERT_TRUE(click(*a));
    EXPECT_EQ(p.State(), TAnimPlayer::psPaused);
    press();
    EXPECT_EQ(p.State(), TAnimPlayer::psRunning);
    // Ticks fall every 32 ms from the start; the one at 3648 ms is 648 ms
    // of running: 20 ticks.
    advanceTo(3650);
    expectAt(p.Moving(), 66 + 320.0 * 20 / 31, 33, "resumed");
    advanceTo(32 * 30 + 3000);
    EXPECT_EQ(p.StepNo(), 0);
    advanceTo(32 * 32 + 3000);
    EXPECT_EQ(p.StepNo(), 1);
    // Without the pause it ends after 1472 ms; the first tick on or after.
    advanceTo(1472 + 3000 - 20);
    EXPECT_EQ(p.State(), TAnimPlayer::psRunning);
    advanceTo(1472 + 3000 + 32);
    EXPECT_EQ(p.State(), TAnimPlayer::psEnded);
}

TEST_F(AnimPlayerTest, AWalkAtTheEndThatStartsItAgainStartsOnTheNextTick)
{
    authorAnimation({{{320, 0}, 100}}); // 3 ticks
    TAnimatex *a = toLesson();
    TAnimPlayer &p = player(*a);
    // The target's click runs an action that starts the same animation.
    TFor_Action *again = action(bits({exShow}), a);
    lessonTarget->SetLinkedObj(again);
    ASSERT_EQ(lessonTarget->LinkedObj(), again);

    ASSERT_TRUE(click(*a));
    advanceTo(32 * 3);
    EXPECT_EQ(p.State(), TAnimPlayer::psEnded);
    EXPECT_TRUE(p.StartPending());
    EXPECT_NE(p.Resting(), nullptr);
    advanceTo(32 * 4);
    EXPECT_EQ(p.State(), TAnimPlayer::psRunning);
    EXPECT_FALSE(p.StartPending());
    expectAt(p.Moving(), 66, 33, "again");
    // It keeps cycling, one run at a time, and never more than its timers.
    for (int cycle = 0; cycle < 5; ++cycle) {
        scheduler.advance(32 * 4);
        EXPECT_LE(scheduler.activeTimers(), 1);
    }
    // The target, the animator and one moving or resting copy.
    EXPECT_EQ(lessonPage->Count(), 3);
}

TEST_F(AnimPlayerTest, WhatIsDeletedWhileItPlaysStopsTheRunCleanly)
{
    enum TGone { gMoving, gTarget, gAnimator, gPage };
    for (TGone gone : {gMoving, gTarget, gAnimator, gPage}) {
        lessonPage.reset();
        info().SysInfo()->SetSysMode(smAuthor);
        page->Objs().Clear();
        TAnimatex *a = twoSteps();
        TAnimPlayer &p = player(*a);
        ASSERT_TRUE(click(*a));
        advanceTo(clock.elapsedMs() + 32 * 5);
        ASSERT_NE(p.Moving(), nullptr);
        switch (gone) {
        case gMoving: lessonPage->Objs().Extract(p.Moving()); break;
        case gTarget: lessonPage->Objs().Extract(lessonTarget); break;
        case gAnimator: lessonPage->Objs().Extract(a); break;
        case gPage: lessonPage.reset(); break;
        }
        if (gone == gMoving || gone == gTarget) {
            EXPECT_NE(p.State(), TAnimPlayer::psRunning) << gone;
            EXPECT_EQ(p.Moving(), nullptr) << gone;
        }
        scheduler.advance(3000); // no tick reaches what was freed
        EXPECT_EQ(scheduler.activeTimers(), 0) << gone;
        // Nothing moving is left behind.
        if (lessonPage)
            EXPECT_EQ(lessonPage->Count(), gone == gMoving ? 2 : 1) << gone;
    }
}

TEST_F(AnimPlayerTest, OnAPageLaidOutAtAZoomTheKeysAreWhereThePageShowsThem)
{
    authorAnimation({{{320, 0}, 1000}, {{0, 160}, 500}});
    TAnimatex *a = toLesson(false);
    ctx->SysInfo().SetZoom(1.5);
    lessonPage->ZoomShow(1.5);
    a->Open(1);
    TAnimPlayer &p = player(*a);
    ASSERT_TRUE(click(*a));
    expectAt(p.Moving(), 66 * 1.5, 33 * 1.5, "start");
    advanceTo(32 * 31 + 32 * 7);
    expectAt(p.Moving(), 386 * 1.5, (33 + 160.0 * 7 / 15) * 1.5, "step 1");
    advanceTo(32 * 47);
    expectAt(p.Resting(), 386 * 1.5, 193 * 1.5, "resting");
}

} // namespace
} // namespace mirtas::test
