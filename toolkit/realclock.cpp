#include "toolkit/realclock.h"

#include <QTimerEvent>

#include <algorithm>

namespace toolkit {

RealClock::RealClock()
{
    m_elapsed.start();
}

RealClock::~RealClock() = default;

std::vector<RealClock::Armed>::iterator RealClock::find(ClockTimer* timer)
{
    return std::find_if(m_armed.begin(), m_armed.end(), [timer](const Armed& armed) { return armed.timer == timer; });
}

void RealClock::arm(ClockTimer* timer, std::int64_t due)
{
    const std::int64_t delay = std::clamp<std::int64_t>(due - now(), 0, 0x7fffffff);
    const int id = m_alarms.startTimer(static_cast<int>(delay), Qt::PreciseTimer);
    const auto it = find(timer);
    if (it == m_armed.end()) {
        m_armed.push_back({timer, id, due});
    } else {
        m_alarms.killTimer(it->id);
        it->id = id;
        it->due = due;
    }
}

void RealClock::disarm(ClockTimer* timer)
{
    const auto it = find(timer);
    if (it == m_armed.end())
        return;
    m_alarms.killTimer(it->id);
    m_armed.erase(it);
}

void RealClock::ring(std::vector<Armed>::iterator armed)
{
    // The event loop's timers repeat: each alarm rings once. The alarm is forgotten before its
    // handler runs, which may arm it again or make it go away.
    m_alarms.killTimer(armed->id);
    ClockTimer* const timer = armed->timer;
    m_armed.erase(armed);
    fire(timer);
}

void RealClock::ringOverdue()
{
    // A bound, so that a handler that keeps arming itself for the past cannot hold the event
    // loop: a timer 64 ticks behind catches up over more than one turn.
    constexpr int kMostAtOnce = 64;
    for (int rung = 0; rung < kMostAtOnce; ++rung) {
        const std::int64_t time = now();
        const auto earliest = std::min_element(m_armed.begin(), m_armed.end(),
                                               [](const Armed& a, const Armed& b) { return a.due < b.due; });
        if (earliest == m_armed.end() || earliest->due > time)
            return;
        ring(earliest);
    }
}

void RealClock::Alarms::timerEvent(QTimerEvent* event)
{
    auto& armed = m_clock.m_armed;
    const auto it = std::find_if(armed.begin(), armed.end(),
                                 [event](const Armed& a) { return a.id == event->timerId(); });
    if (it == armed.end()) {
        killTimer(event->timerId());
        return;
    }
    m_clock.ring(it);
    m_clock.ringOverdue();
}

} // namespace toolkit
