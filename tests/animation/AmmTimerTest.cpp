// The timer service on the manual clock and scheduler: runs, pauses, late
// ticks, the 12-hour limit, ends of run; and the real worker thread.
#include "animation/AmmTimer.h"
#include "platform/ManualScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace mirtas {
namespace {

// Ticks by hand: the test calls Tick itself.
class THandTicks final : public ITickSource {
public:
    explicit THandTicks(bool *aRunning) : FRunning(aRunning) {}
    void Start(int, std::function<void()>) override { *FRunning = true; }
    void Stop() override { *FRunning = false; }
    bool Running() const override { return *FRunning; }

private:
    bool *FRunning;
};

struct AmmTimerTest : ::testing::Test {
    TManualClock clock;
    TManualScheduler scheduler{clock};
    int ticks = 0;
    int ends = 0;
    std::int64_t endedAt = -1;

    std::unique_ptr<TAmmTimer> make(int aCount, int aInterval)
    {
        auto t = std::make_unique<TAmmTimer>(clock, std::make_unique<TSchedulerTicks>(scheduler), aCount, aInterval);
        t->OnTimer = [this] { ++ticks; };
        t->OnCount = [this](bool &aContinue) {
            ++ends;
            endedAt = clock.elapsedMs();
            aContinue = false;
        };
        return t;
    }
};

TEST_F(AmmTimerTest, APauseIsLeftOutOfTheCountAndDelaysTheEndOfTheRun)
{
    auto timer = make(10, 100);
    timer->Start();
    scheduler.advance(300);
    EXPECT_EQ(timer->GetCount(), 3);
    timer->Halt();
    EXPECT_TRUE(timer->IsHalt());
    scheduler.advance(3000);
    EXPECT_EQ(timer->GetCount(), 3);
    timer->Halt();
    EXPECT_EQ(timer->GetCount(), 3);
    scheduler.advance(699);
    EXPECT_EQ(ends, 0);
    scheduler.advance(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endedAt, 4000); // 1 s of run and 3 s of pause
    EXPECT_FALSE(timer->Enabled());
    const int seen = ticks;
    scheduler.advance(1000);
    EXPECT_EQ(ticks, seen);
}

TEST_F(AmmTimerTest, ALateTickJumpsAheadInsteadOfCatchingUp)
{
    bool running = false;
    TAmmTimer timer(clock, std::make_unique<THandTicks>(&running), -1, 100);
    int calls = 0;
    std::int64_t last = 0;
    timer.OnTimer = [&] {
        ++calls;
        last = timer.GetCount();
    };
    timer.Start();
    clock.advance(350); // a handler that took three and a half intervals
    timer.Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(last, 3);
    // The wall clock set back changes nothing: time is monotonic.
    clock.setUtc(0);
    EXPECT_EQ(timer.GetCount(), 3);
}

TEST_F(AmmTimerTest, RunsAreBoundedAndEndAsTheirHandlerSays)
{
    auto timer = make(10, 100);
    timer->SetStopCount(1'000'000);
    EXPECT_EQ(timer->StopCount(), 432'000);
    timer->SetStopCount(5);
    timer->SetInterval(20'000'000);
    EXPECT_EQ(timer->StopCount(), 2);

    // Another run follows while the handler says so.
    auto again = make(3, 10);
    int runs = 0;
    again->OnCount = [&](bool &aContinue) { aContinue = ++runs < 2; };
    again->Start();
    scheduler.advance(100);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(again->Enabled());

    // A count of 0 ends at the first tick, whatever the handler answers.
    auto none = make(0, 10);
    none->OnCount = [&](bool &aContinue) { aContinue = true; };
    none->Start();
    scheduler.advance(10);
    EXPECT_FALSE(none->Enabled());
}

TEST_F(AmmTimerTest, NoTickReachesATimerThatIsGone)
{
    auto timer = make(-1, 10);
    timer->Start();
    scheduler.advance(30);
    EXPECT_EQ(ticks, 3);
    timer.reset();
    scheduler.advance(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(scheduler.activeTimers(), 0);
}

// The worker thread hands its ticks to this thread's event loop, one at a time.
TEST(ThreadTicksTest, TicksArriveOnTheEventLoopAndStopWithTheTimer)
{
    TSystemClock clock;
    int ticks = 0;
    bool sameThread = true;
    {
        TAmmTimer timer(clock, MakeThreadTicks(), -1, 5);
        timer.OnTimer = [&] {
            ++ticks;
            sameThread = sameThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        };
        timer.Start();
        QElapsedTimer wait;
        wait.start();
        while (ticks < 3 && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_GE(ticks, 3);
        EXPECT_TRUE(timer.Enabled());
    }
    const int seen = ticks;
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ticks, seen);
    EXPECT_TRUE(sameThread);
}

} // namespace
} // namespace mirtas
