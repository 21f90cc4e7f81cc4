#pragma once
// The production scheduler: precise QTimers and zero-time single shots on the
// GUI thread's event loop. Destroying it drops every pending timer and idle item.
#include "platform/Scheduler.h"

#include <QObject>
#include <QTimer>
#include <map>

namespace mirtas {

class TQtScheduler final : public IScheduler {
public:
    TQtScheduler() = default;
    TQtScheduler(const TQtScheduler &) = delete;
    TQtScheduler &operator=(const TQtScheduler &) = delete;

    TTimerId singleShot(int ms, TCallback fn) override;
    TTimerId repeating(int intervalMs, TCallback fn) override;
    void cancel(TTimerId id) override;
    bool isActive(TTimerId id) const override;
    void postIdle(TCallback fn) override;

private:
    TTimerId start(int ms, bool single, TCallback fn);

    QObject FContext; // owns the timers; idle work dies with it
    std::map<TTimerId, QTimer *> FTimers;
    TTimerId FNextId = 1;
};

} // namespace mirtas
