/*
 * Implements the two tick sources. The scheduler one maps Start and Stop onto a repeating
 * scheduler timer. The thread one runs a worker thread that sleeps until each steady-clock
 * deadline, then posts the tick as a queued call to a receiver object on the application's thread.
 * Start stops any earlier run first, so a source drives one handler at a time. Stop raises a
 * generation number so that a call already queued is dropped, and an atomic flag allows only one
 * queued call at a time.
 */
#include "animation/TickSource.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace mirtas {

void TSchedulerTicks::Start(int aIntervalMs, std::function<void()> aTick)
{
    Stop();
    // An interval of zero or less becomes 1 ms.
    FTimer = FScheduler.repeating(std::max(1, aIntervalMs), std::move(aTick));
}

void TSchedulerTicks::Stop()
{
    if (FTimer)
        FScheduler.cancel(FTimer);
    // Cleared even when no timer was set, so Running reports false after any Stop.
    FTimer = 0;
}

namespace {

class TThreadTicks final : public ITickSource {
public:
    // The receiver lives on the application's thread, so the lambda queued from the worker runs
    // there and not on the worker.
    TThreadTicks() : FReceiver(new QObject) { FReceiver->moveToThread(QCoreApplication::instance()->thread()); }
    ~TThreadTicks() override
    {
        Stop();
        delete FReceiver; // queued ticks still on their way die with it
    }

    void Start(int aIntervalMs, std::function<void()> aTick) override
    {
        Stop();
        FTick = std::move(aTick);
        FStop = false;
        FOutstanding = false;
        const auto interval = std::chrono::milliseconds(std::max(1, aIntervalMs));
        FWorker = std::thread([this, interval] { Run(interval); });
    }

    void Stop() override
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FStop = true;
            ++FGeneration; // a tick already on its way is not delivered
        }
        FWake.notify_all();
        if (FWorker.joinable())
            FWorker.join();
    }

    bool Running() const override { return FWorker.joinable(); }

private:
    void Run(std::chrono::milliseconds aInterval)
    {
        auto next = std::chrono::steady_clock::now() + aInterval;
        std::unique_lock<std::mutex> lock(FMutex);
        while (!FStop) {
            // True only when woken by Stop; a timeout returns false and a tick goes out.
            if (FWake.wait_until(lock, next, [this] { return FStop; }))
                break;
            const auto now = std::chrono::steady_clock::now();
            // Late: the next tick is the next one due, not every one missed.
            while (next <= now)
                next += aInterval;
            // exchange returns the old value. While the previous call is still queued this tick is
            // skipped, so a slow handler never builds a backlog.
            if (FOutstanding.exchange(true))
                continue;
            const int generation = FGeneration;
            QMetaObject::invokeMethod(
                FReceiver,
                [this, generation] {
                    FOutstanding = false;
                    // A call queued before a Stop carries an older generation and is ignored.
                    if (generation == FGeneration && FTick)
                        FTick();
                },
                Qt::QueuedConnection);
        }
    }

    QObject *FReceiver;
    std::function<void()> FTick;
    std::thread FWorker;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FStop = false;
    int FGeneration = 0; // written by the user-interface thread under the mutex
    std::atomic<bool> FOutstanding{false};
};

} // namespace

std::unique_ptr<ITickSource> MakeThreadTicks() { return std::make_unique<TThreadTicks>(); }

} // namespace mirtas
