/*
 * Tests two timer schedulers behind the same calls: singleShot, repeating, cancel, isActive and
 * postIdle. TManualScheduler runs only when the test calls advance or runIdle, against a
 * TManualClock it moves forward itself, so firing order and times are exact. TQtScheduler runs on
 * a real QEventLoop, so its test checks counts and end states, with a guard timer to stop a hung
 * loop.
 */
#include "platform/ManualScheduler.h"
#include "platform/QtScheduler.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace mirtas;

namespace {

// One firing: the callback's label and the clock reading at the moment it ran.
struct Fired {
    std::string name;
    std::int64_t at;
    friend bool operator==(const Fired &, const Fired &) = default;
};

// Lets gtest print Fired values as "name@ms" when a vector comparison fails.
void PrintTo(const Fired &f, std::ostream *os) { *os << f.name << "@" << f.at; }

} // namespace

TEST(ManualScheduler, FiresInTimeOrderWithClockAtDueTime)
{
    TManualClock clock;
    TManualScheduler s(clock);
    std::vector<Fired> log;
    // The inner lambda reads the clock when it fires, not when it is armed, so the log shows the
    // due time the scheduler set.
    const auto note = [&](const char *name) { return [&log, &clock, name] { log.push_back({name, clock.elapsedMs()}); }; };

    s.singleShot(30, note("s30"));
    s.singleShot(10, note("s10"));
    s.repeating(15, note("r15"));
    s.singleShot(20, note("s20"));
    // Trace: s10 at 10, r15 at 15 (re-armed to 30), s20 at 20. At 30 both s30 and r15 are due, and
    // ties go by arming order. r15 fires again at 45, and its re-arm at 60 keeps one timer active.
    s.advance(45);

    // At 30 the single shot armed at the start goes before the repeat re-armed at 15.
    const std::vector<Fired> want{{"s10", 10}, {"r15", 15}, {"s20", 20}, {"s30", 30}, {"r15", 30}, {"r15", 45}};
    EXPECT_EQ(log, want);
    EXPECT_EQ(clock.elapsedMs(), 45);
    EXPECT_EQ(s.activeTimers(), 1);
}

TEST(ManualScheduler, CallbacksMayArmAndCancel)
{
    TManualClock clock;
    TManualScheduler s(clock);
    std::vector<Fired> log;
    // rep is captured by reference, so the callback sees the id that repeating returns.
    TTimerId rep = 0, victim = 0;
    int ticks = 0;

    rep = s.repeating(10, [&] {
        log.push_back({"tick", clock.elapsedMs()});
        if (++ticks == 3)
            s.cancel(rep); // cancels itself
    });
    victim = s.singleShot(20, [&] { log.push_back({"victim", clock.elapsedMs()}); });
    // Arms at 5 a timer due at 8, within the same advance(100). victim is cancelled before its due
    // time of 20, so it never logs.
    s.singleShot(5, [&] {
        s.cancel(victim);
        s.singleShot(3, [&] { log.push_back({"armed", clock.elapsedMs()}); }); // due inside this advance
    });
    s.advance(100);

    const std::vector<Fired> want{{"armed", 8}, {"tick", 10}, {"tick", 20}, {"tick", 30}};
    EXPECT_EQ(log, want);
    // A repeat that cancelled itself from its own callback counts as inactive afterwards.
    EXPECT_FALSE(s.isActive(rep));
    EXPECT_FALSE(s.isActive(victim));
    s.cancel(rep); // again: ignored
    EXPECT_EQ(s.activeTimers(), 0);
}

// Idle work is separate from timers: advance never runs it. runIdle returns how many callbacks
// ran, including "c", which "a" posted during the same run.
TEST(ManualScheduler, IdleQueueRunsOnlyWhenAskedIncludingNewWork)
{
    TManualClock clock;
    TManualScheduler s(clock);
    std::vector<std::string> log;
    s.postIdle([&] {
        log.push_back("a");
        s.postIdle([&] { log.push_back("c"); });
    });
    s.postIdle([&] { log.push_back("b"); });
    s.advance(1000);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(s.runIdle(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(s.runIdle(), 0);
}

TEST(QtScheduler, RunsOnTheEventLoop)
{
    // The guard exits the loop with 1 after five seconds. The ASSERT below reads that code as a
    // timeout.
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    guard.start(5000);

    std::vector<std::string> log;
    {
        // This scheduler is destroyed before the loop starts. The checks at the end require that
        // none of its queued work ever runs.
        TQtScheduler dropped;
        dropped.postIdle([&] { log.push_back("dropped idle"); });
        dropped.singleShot(0, [&] { log.push_back("dropped timer"); });
    }

    TQtScheduler s;
    int ticks = 0;
    TTimerId rep = 0;
    // The throwing idle callback must not stop the next one from running.
    s.postIdle([&] { throw std::runtime_error("caught by the scheduler"); });
    s.postIdle([&] { log.push_back("idle"); });
    const TTimerId once = s.singleShot(5, [&] { log.push_back("once"); });
    // After the third tick the repeat cancels itself and arms a 20 ms shot that ends the loop with
    // 0.
    rep = s.repeating(2, [&] {
        log.push_back("tick");
        if (++ticks == 3) {
            s.cancel(rep);
            s.singleShot(20, [&] { loop.exit(0); });
        }
    });
    EXPECT_TRUE(s.isActive(once));
    ASSERT_EQ(loop.exec(), 0) << "timed out";

    // The idle work ran before the 2 ms repeat's first tick.
    EXPECT_EQ(log.front(), "idle");
    EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "once"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "dropped idle") + std::count(log.begin(), log.end(), "dropped timer"), 0);
    EXPECT_FALSE(s.isActive(once));
    EXPECT_FALSE(s.isActive(rep));
}
