#include "toolkit/realclock.h"

#include <QTimer>

#include <algorithm>

namespace toolkit {

RealClock::RealClock()
{
    m_elapsed.start();
}

RealClock::~RealClock() = default;

void RealClock::arm(ClockTimer* timer, std::int64_t due)
{
    auto& qtimer = m_timers[timer];
    if (!qtimer) {
        qtimer = std::make_unique<QTimer>();
        qtimer->setSingleShot(true);
        qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(qtimer.get(), &QTimer::timeout, [this, timer] { fire(timer); });
    }
    const std::int64_t delay = std::max<std::int64_t>(0, due - now());
    qtimer->start(static_cast<int>(std::min<std::int64_t>(delay, 0x7fffffff)));
}

void RealClock::disarm(ClockTimer* timer)
{
    // The QTimer is kept for the next arming.
    const auto it = m_timers.find(timer);
    if (it != m_timers.end())
        it->second->stop();
}

void RealClock::release(ClockTimer* timer)
{
    const auto it = m_timers.find(timer);
    if (it == m_timers.end())
        return;
    it->second->stop();
    // The timer may be going away inside its own timeout signal.
    it->second.release()->deleteLater();
    m_timers.erase(it);
}

} // namespace toolkit
