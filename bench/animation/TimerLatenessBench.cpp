// How late the worker thread's ticks reach the event loop: 10 s of 30 ms
// ticks, each tick's lateness measured against the time it was due. Reports
// the mean and the worst lateness in milliseconds.
#include "animation/AmmTimer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

using namespace mirtas;

namespace {

void BM_TimerLateness30msFor10s(benchmark::State &state)
{
    constexpr int kInterval = 30;
    constexpr int kRunMs = 10'000;
    for (auto _ : state) {
        TSystemClock clock;
        QElapsedTimer since;
        double total = 0, worst = 0;
        int ticks = 0;
        std::int64_t expected = 0;
        TAmmTimer timer(clock, MakeThreadTicks(), -1, kInterval);
        timer.OnTimer = [&] {
            const double now = double(since.nsecsElapsed()) / 1e6;
            expected += kInterval;
            // A tick that jumped ahead is measured against the interval it stands for.
            while (expected + kInterval <= now)
                expected += kInterval;
            const double late = std::max(0.0, now - double(expected));
            total += late;
            worst = std::max(worst, late);
            ++ticks;
        };
        since.start();
        timer.Start();
        QEventLoop loop;
        QTimer::singleShot(kRunMs, &loop, &QEventLoop::quit);
        loop.exec();
        timer.Stop();
        state.counters["ticks"] = ticks;
        state.counters["mean_late_ms"] = ticks ? total / ticks : 0;
        state.counters["worst_late_ms"] = worst;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_TimerLateness30msFor10s", BM_TimerLateness30msFor10s)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
