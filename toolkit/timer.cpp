#include "toolkit/timer.h"

namespace toolkit {

TTimer::TTimer(Clock& clock, int interval, bool enabled)
    : m_clock(clock), m_alarm(clock, [this] { tick(); }), m_interval(interval)
{
    setEnabled(enabled);
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

void TTimer::setInterval(int interval)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    restart();
}

void TTimer::restart()
{
    if (m_enabled && m_interval > 0) {
        m_due = m_clock.now() + m_interval;
        m_alarm.startAt(m_due);
    } else {
        m_alarm.stop();
    }
}

void TTimer::tick()
{
    // The next tick keeps to the grid however late this one came; if its time has passed too,
    // the clock fires it at once.
    m_due += m_interval;
    m_alarm.startAt(m_due);
    if (OnTimer)
        OnTimer();
}

} // namespace toolkit
