#include "platform/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace mirtas {
namespace {
std::int64_t monotonicNs()
{
    // QElapsedTimer's clock is monotonic; its reference point is fixed per process.
    QElapsedTimer t;
    t.start();
    return t.msecsSinceReference();
}
} // namespace

TSystemClock::TSystemClock() : FStart(monotonicNs()) {}

std::int64_t TSystemClock::utcMs() const { return QDateTime::currentMSecsSinceEpoch(); }

std::int64_t TSystemClock::elapsedMs() const { return monotonicNs() - FStart; }

} // namespace mirtas
