/*
 * Tests the flip-book, an object that shows its linked frames one at a time on a lesson page,
 * driven by the fixture's manual clock and scheduler. Each test authors the flip-book and its
 * rectangles in author mode, reads their records into a fresh lesson page, resolves the links and
 * opens the page. It then clicks or runs actions and samples which frames are visible at set
 * times. Checks cover playing order and repetitions, the interval, pausing, jumping to a frame,
 * frames that run a flip-book of their own, sliding frames, holding the lesson history during a
 * run, and the record round trip.
 */
#include "AnimFixture.h"

#include "anim/Parara.h"
#include "model/PropertyPages.h"
#include "undo/ExUndo.h"

#include <functional>
#include <string>

namespace mirtas::test {
namespace {

class PararaTest : public AnimTest {
protected:
    // The history in one test is a local object; clearing the pointer keeps later tests from
    // reaching it after it is gone.
    ~PararaTest() override { info().LessonRecord = nullptr; }

    // A flip-book over rectangles side by side (frame i at x = 200 i), set
    // up by aSetUp, read onto a lesson page that is then opened.
    TParara *flipBook(const std::function<void(TParara &)> &aSetUp = {}, int aFrames = 3)
    {
        auto f = make<TParara>();
        std::vector<TRectangle *> rects;
        for (int i = 0; i < aFrames; ++i) {
            rects.push_back(figure(200.0 * i, 0));
            // The link order is the frame order.
            f->GetLink()->AddLink(rects.back());
        }
        if (aSetUp)
            aSetUp(*f);
        TParara *authored = place(std::move(f));
        // Records read after this are read as lesson objects.
        lessonMode();
        lessonPage = MakeObj<TExecPage>(info());
        frames.clear();
        for (TRectangle *r : rects)
            frames.push_back(lessonPage->AddObj(readBack(recordOf(*r))));
        auto *lesson = dynamic_cast<TParara *>(lessonPage->AddObj(readBack(recordOf(*authored))));
        EXPECT_NE(lesson, nullptr);
        lessonPage->UpdateLink(lessonPage.get());
        // Opening the page shows only the first frame, as the first test checks.
        lessonPage->Open(1);
        return lesson;
    }
    // "1" for each frame shown, "0" for each hidden.
    std::string shown() const
    {
        std::string s;
        for (const TCommonObj *f : frames)
            s += f->GetVisible() ? '1' : '0';
        return s;
    }
    // What is shown at each of the given times (ms since the start).
    std::vector<std::string> playAt(TParara &aFlip, const std::vector<std::int64_t> &aTimes)
    {
        // Times count from the click, so each step advances by what is left to reach start + t,
        // whatever the clock read before.
        const std::int64_t start = clock.elapsedMs();
        // The click must be taken as the start of a run.
        EXPECT_TRUE(click(aFlip));
        std::vector<std::string> seen;
        for (std::int64_t t : aTimes) {
            scheduler.advance(start + t - clock.elapsedMs());
            seen.push_back(shown());
        }
        return seen;
    }
    void press(TParara &aFlip, TCommonObj *aAction)
    {
        TObjList circuit;
        // An empty circuit is enough to deliver the action.
        aFlip.Ex()->Exec(circuit, aAction);
    }
    static void backAndForth(TParara &f)
    {
        f.ActParam.ExeType = setOf(exExec);
        // A value of -1 turns the run back at the last frame; the round-trip test reads it back as
        // RepeatMode() -1.
        f.ActParam.Value = -1;
    }

    // The lesson copies of the frames, in the flip-book's order.
    TObjList frames;
};

using Shows = std::vector<std::string>;

TEST_F(PararaTest, OneWayShowsEachFrameForAnIntervalAndEndsOnTheLast)
{
    TParara *f = flipBook();
    EXPECT_EQ(shown(), "100"); // the page opened: first frame only
    // At the default 1 s interval each frame holds through 999 ms of its slot, and the last stays
    // after the run ends.
    EXPECT_EQ(playAt(*f, {0, 999, 1000, 1999, 2000, 5000}), (Shows{"100", "100", "010", "010", "001", "001"}));
    EXPECT_FALSE(f->Player()->Playing());
    EXPECT_EQ(f->Player()->Showing(), frames[2]);
    // A finished run leaves no timer behind.
    EXPECT_EQ(scheduler.activeTimers(), 0);
    // Played again from the first frame.
    EXPECT_EQ(playAt(*f, {0, 1000}), (Shows{"100", "010"}));
}

TEST_F(PararaTest, RepetitionsPlayForwardAgainOrBackAndForth)
{
    struct Case {
        const char *name;
        std::function<void(TParara &)> setUp;
        Shows expected; // at 0, 1, 2 ... s
    };
    const Case cases[] = {
        {"back and forth", backAndForth, {"100", "010", "001", "010", "100", "100"}},
        {"forward twice",
         [](TParara &f) {
             f.ActParam.ExeType = setOf(exExec);
             f.SetPasses(2);
         },
         {"100", "010", "001", "100", "010", "001", "001"}},
        {"back and forth twice",
         [](TParara &f) {
             backAndForth(f);
             f.SetPasses(2);
         },
         {"100", "010", "001", "010", "100", "010", "001", "010", "100", "100"}},
    };
    for (const Case &c : cases) {
        // Each case starts from an empty authored page in author mode, as flipBook expects.
        page->Objs().Clear();
        info().SysInfo()->SetSysMode(smAuthor);
        TParara *f = flipBook(c.setUp);
        std::vector<std::int64_t> times;
        for (size_t i = 0; i < c.expected.size(); ++i)
            times.push_back(std::int64_t(i) * 1000);
        EXPECT_EQ(playAt(*f, times), c.expected) << c.name;
        EXPECT_FALSE(f->Player()->Playing()) << c.name;
    }
}

TEST_F(PararaTest, AnIntervalOfZeroOrLessPlaysAt18Tenths)
{
    // The interval is held in tenths of a second: 10 gives 1000 ms and 3 gives 300 ms, while 0 and
    // -5 fall back to 1800 ms.
    for (const auto &[tenths, ms] : {std::pair{10, 1000}, {3, 300}, {0, 1800}, {-5, 1800}}) {
        page->Objs().Clear();
        info().SysInfo()->SetSysMode(smAuthor);
        TParara *f = flipBook([t = tenths](TParara &p) { p.Param.setObjValue(t); });
        // One ms before the interval the first frame still shows; at it, the second.
        EXPECT_EQ(playAt(*f, {ms - 1, ms}), (Shows{"100", "010"})) << tenths;
    }
    // The property page refuses what a run would not use.
    page->Objs().Clear();
    info().SysInfo()->SetSysMode(smAuthor);
    TPropPages pages;
    flipBook()->AddCustomPanels(pages);
    ASSERT_FALSE(pages.empty());
    // The interval is the first field of the last page added.
    const TPropField &interval = pages.back().Fields.front();
    EXPECT_FALSE(ParseEntry(interval, QStringLiteral("0")).Refusal.isEmpty());
    EXPECT_TRUE(ParseEntry(interval, QStringLiteral("5")).Refusal.isEmpty());
}

TEST_F(PararaTest, APauseActionFreezesTheFrameAndAStartWhilePausedEndsThePlay)
{
    TParara *f = flipBook();
    TFor_Action *pause = action(bits({exAlt}));
    EXPECT_EQ(playAt(*f, {1200}), Shows{"010"});
    press(*f, pause);
    EXPECT_TRUE(f->Player()->Paused());
    // Three seconds of pause leave the frame as it is.
    scheduler.advance(3000);
    EXPECT_EQ(shown(), "010");
    press(*f, pause); // resumed at 4200: frame 3 comes 3 s late, at 5000
    EXPECT_FALSE(f->Player()->Paused());
    // Frame 3 is due 800 ms after resuming, so at 799 ms it has not yet appeared.
    scheduler.advance(799);
    EXPECT_EQ(shown(), "010");
    scheduler.advance(1);
    EXPECT_EQ(shown(), "001");
    EXPECT_FALSE(f->Player()->Playing());

    // A click while it runs changes nothing; a click while paused ends it.
    EXPECT_EQ(playAt(*f, {1000}), Shows{"010"});
    // A click during a run neither restarts nor stops it.
    ASSERT_TRUE(click(*f));
    EXPECT_TRUE(f->Player()->Playing());
    press(*f, pause);
    // A click while paused ends the run and leaves the current frame shown.
    ASSERT_TRUE(click(*f));
    EXPECT_FALSE(f->Player()->Playing());
    scheduler.advance(5000);
    EXPECT_EQ(shown(), "010");
    EXPECT_EQ(scheduler.activeTimers(), 0);
}

TEST_F(PararaTest, AnExecActionWithAFrameNumberShowsThatFrameAtOnce)
{
    TParara *f = flipBook();
    TFor_Action *jump = action(bits({exExec}));
    // Frame numbers count from 1; each shows its frame without starting a run.
    for (const auto &[n, expected] : {std::pair{2, "010"}, {3, "001"}, {1, "100"}}) {
        jump->ActParam.Value = n;
        TObjList circuit{jump};
        f->Ex()->Exec(circuit, jump);
        EXPECT_EQ(shown(), expected) << n;
        EXPECT_FALSE(f->Player()->Playing()) << n;
    }
    // A number outside the frames plays as usual.
    jump->ActParam.Value = 4;
    TObjList circuit{jump};
    f->Ex()->Exec(circuit, jump);
    EXPECT_TRUE(f->Player()->Playing());
}

TEST_F(PararaTest, ARunWaitsForAFrameActionToEndUnlessTheIntervalHasPriority)
{
    // Outer frames: a rectangle, an inner flip-book of two rectangles, a
    // rectangle. Every interval is 1 s.
    for (const bool priority : {false, true}) {
        page->Objs().Clear();
        info().SysInfo()->SetSysMode(smAuthor);
        auto outer = make<TParara>();
        auto inner = make<TParara>();
        TRectangle *a = figure(0, 0), *b = figure(0, 200), *c = figure(200, 200), *d = figure(400, 0);
        inner->GetLink()->AddLink(b);
        inner->GetLink()->AddLink(c);
        TParara *innerPlaced = place(std::move(inner));
        outer->GetLink()->AddLink(a);
        outer->GetLink()->AddLink(innerPlaced);
        outer->GetLink()->AddLink(d);
        // Without etOrder the outer run waits for a frame's own run to finish; with it, the outer
        // interval keeps its time.
        if (!priority)
            outer->Param.ActType = exclude(outer->Param.ActType, etOrder);
        TParara *outerPlaced = place(std::move(outer));
        // Read into the lesson as the page is.
        lessonMode();
        lessonPage = MakeObj<TExecPage>(info());
        frames.clear();
        // All four rectangles are read before either flip-book, and frames holds them in the order
        // a, b, c, d that the strings below use.
        for (TCommonObj *o : TObjList{a, b, c, d})
            frames.push_back(lessonPage->AddObj(readBack(recordOf(*o))));
        // The inner flip-book is read before the outer one that links to it.
        lessonPage->AddObj(readBack(recordOf(*innerPlaced)));
        auto *f = dynamic_cast<TParara *>(lessonPage->AddObj(readBack(recordOf(*outerPlaced))));
        lessonPage->UpdateLink(lessonPage.get());
        lessonPage->Open(1);
        // Shown: a, b, c, d. The inner flip-book shows b from the start.
        const Shows expected = priority ? Shows{"1100", "0100", "0011", "0011"}  // d on time
                                        : Shows{"1100", "0100", "0010", "0011"}; // d after the inner run
        // At 2 s the inner book shows c; without priority, d waits a further second for that run
        // to end.
        EXPECT_EQ(playAt(*f, {0, 1000, 2000, 3000}), expected) << priority;
        EXPECT_FALSE(f->Player()->Playing()) << priority;
        scheduler.advance(5000);
        // Neither way of waiting leaves a timer behind.
        EXPECT_EQ(scheduler.activeTimers(), 0) << priority;
    }
}

TEST_F(PararaTest, AMoveActionMakesEachFrameSlideByItsVectorOverOneInterval)
{
    TParara *f = flipBook();
    TFor_Action *slide = action(bits({exMove}));
    slide->ActParam.MovePosX = 100;
    const std::int64_t start = clock.elapsedMs();
    press(*f, slide); // takes the vector and starts
    ASSERT_TRUE(f->Player()->Playing());
    // Frame 2 is shown where frame 1 lay (centre x 66), then slides in
    // 16-ms steps: 31 steps after it showed it has gone 100 × 496 / 1000.
    scheduler.advance(start + 1000 - clock.elapsedMs());
    EXPECT_EQ(shown(), "010");
    EXPECT_NEAR(centre(*frames[1]).rx, 66, 1e-6);
    scheduler.advance(16 * 31);
    EXPECT_NEAR(centre(*frames[1]).rx, 66 + 49.6, 1e-6);
    // The vector has no y part, so the frame stays on its row.
    EXPECT_NEAR(centre(*frames[1]).ry, 33, 1e-6);
    scheduler.advance(5000);
    EXPECT_FALSE(f->Player()->Playing());
    EXPECT_EQ(scheduler.activeTimers(), 0);
}

TEST_F(PararaTest, TheLessonHistoryIsHeldForARunAndGivenBackHoweverItEnds)
{
    TExUndo history(ctx->ExecBook());
    history.Open();
    // The flip-book reaches the history through the lesson record pointer set here.
    info().LessonRecord = &history;
    enum TEnd { eRunOut, eStartedWhilePaused, ePageClosed, eFlipBookDeleted, eFrameDeleted, ePageFreed };
    for (TEnd end : {eRunOut, eStartedWhilePaused, ePageClosed, eFlipBookDeleted, eFrameDeleted, ePageFreed}) {
        // The previous round's lesson page is freed before the authored page is cleared.
        lessonPage.reset();
        page->Objs().Clear();
        info().SysInfo()->SetSysMode(smAuthor);
        TParara *f = flipBook();
        ASSERT_TRUE(history.Recording()) << end;
        EXPECT_EQ(playAt(*f, {1000}), Shows{"010"}) << end;
        // A running flip-book holds the history once.
        EXPECT_EQ(history.HaltDepth(), 1) << end;
        // However the run ends, the hold must be given back and recording must go on.
        switch (end) {
        case eRunOut: scheduler.advance(1000); break;
        case eStartedWhilePaused:
            press(*f, action(bits({exAlt})));
            click(*f);
            break;
        case ePageClosed: lessonPage->Close(); break;
        // Taking the flip-book, or one of its frames, off the page ends the run as well.
        case eFlipBookDeleted: lessonPage->Objs().Extract(f); break;
        case eFrameDeleted: lessonPage->Objs().Extract(frames[2]); break;
        case ePageFreed: lessonPage.reset(); break;
        }
        EXPECT_EQ(history.HaltDepth(), 0) << end;
        EXPECT_TRUE(history.Recording()) << end;
        scheduler.advance(5000); // no tick reaches what was freed
        EXPECT_EQ(scheduler.activeTimers(), 0) << end;
    }
}

TEST_F(PararaTest, RecordsRoundTripByteForByte)
{
    auto f = make<TParara>();
    TRectangle *r1 = figure(0, 0), *r2 = figure(200, 0);
    f->GetLink()->AddLink(r1);
    f->GetLink()->AddLink(r2);
    // Every optional setting gets a non-default value so the record carries all of them.
    f->ActParam.ExeType = setOf(exExec) | setOf(exMove);
    f->ActParam.Value = -1;
    f->SetPasses(3);
    f->Param.setObjValue(7);
    TParara *authored = place(std::move(f));
    const QByteArray stored = recordOf(*authored);

    lessonMode();
    auto lessonPage2 = MakeObj<TExecPage>(info());
    lessonPage2->AddObj(readBack(recordOf(*r1)));
    lessonPage2->AddObj(readBack(recordOf(*r2)));
    TCommonObj *lesson = lessonPage2->AddObj(readBack(stored));
    lessonPage2->UpdateLink(lessonPage2.get());
    const QByteArray inLesson = recordOf(*lesson);
    // The lesson copy must save the same bytes it read.
    EXPECT_EQ(inLesson, stored);
    info().SysInfo()->SetSysMode(smAuthor);
    // Read back in author mode, the record links again to the authored rectangles once UpdateLink
    // runs on the authored page.
    auto *again = dynamic_cast<TParara *>(page->AddObj(readBack(inLesson)));
    ASSERT_NE(again, nullptr);
    again->UpdateLink(page);
    EXPECT_EQ(recordOf(*again), stored);
    // The settings come back: 3 passes and the back-and-forth mode.
    EXPECT_EQ(again->Passes(), 3);
    EXPECT_EQ(again->RepeatMode(), -1);
    EXPECT_TRUE(again->Stacked());
    EXPECT_FLOAT_EQ(again->Version(), 2.2f);
    ASSERT_EQ(again->GetLink()->LinkCount(), 2);
    EXPECT_EQ(again->GetLink()->GetLink(0), r1);
}

} // namespace
} // namespace mirtas::test
