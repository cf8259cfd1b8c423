#include "toolkit/timer.h"

namespace toolkit {

TTimer::TTimer(Clock& clock, int interval, bool enabled)
    : m_alarm(clock, [this] { tick(); }), m_interval(interval)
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
    if (m_enabled && m_interval > 0)
        m_alarm.start(m_interval);
    else
        m_alarm.stop();
}

void TTimer::tick()
{
    m_alarm.start(m_interval);
    if (OnTimer)
        OnTimer();
}

} // namespace toolkit
