/*
 * Runs scheduler work on Qt's event loop. Each timer is a QTimer child of FContext, kept in the
 * map by id until it is cancelled or a single shot fires. Callbacks run through runGuarded, so
 * their exceptions stop there.
 */
#include "platform/QtScheduler.h"

#include <QtDebug>

#include <algorithm>
#include <exception>

namespace mirtas {
namespace {

// Exceptions must not cross Qt's event loop.
void runGuarded(const IScheduler::TCallback &fn)
{
    try {
        fn();
    } catch (const std::exception &e) {
        qWarning("mirtas: timer or idle work failed: %s", e.what());
    } catch (...) {
        qWarning("mirtas: timer or idle work failed");
    }
}

} // namespace

TTimerId TQtScheduler::start(int ms, bool single, TCallback fn)
{
    const TTimerId id = FNextId++;
    auto *timer = new QTimer(&FContext);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(single);
    timer->setInterval(ms);
    QObject::connect(timer, &QTimer::timeout, &FContext, [this, id, single, fn = std::move(fn)] {
        const TCallback keep = fn; // cancel() from inside fn must not free it while it runs
        // A single shot drops its entry before its callback runs, so isActive reports false inside
        // the callback.
        if (single)
            cancel(id);
        runGuarded(keep);
    });
    FTimers[id] = timer;
    timer->start();
    return id;
}

TTimerId TQtScheduler::singleShot(int ms, TCallback fn) { return start(std::max(ms, 0), true, std::move(fn)); }

TTimerId TQtScheduler::repeating(int intervalMs, TCallback fn)
{
    return start(std::max(intervalMs, 1), false, std::move(fn));
}

void TQtScheduler::cancel(TTimerId id)
{
    const auto it = FTimers.find(id);
    if (it == FTimers.end())
        return;
    QTimer *timer = it->second;
    FTimers.erase(it);
    // The map entry is erased first, so a repeated cancel of the same id returns early.
    timer->stop();
    timer->deleteLater(); // it may be the sender of the signal being handled
}

bool TQtScheduler::isActive(TTimerId id) const { return FTimers.count(id) != 0; }

void TQtScheduler::postIdle(TCallback fn)
{
    // No id is kept, so idle work cannot be cancelled; it dies only with FContext.
    QTimer::singleShot(0, &FContext, [fn = std::move(fn)] { runGuarded(fn); });
}

} // namespace mirtas
