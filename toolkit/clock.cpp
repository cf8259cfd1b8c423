#include "toolkit/clock.h"

namespace toolkit {

void Clock::fire(ClockTimer* timer)
{
    // The alarm is spent before its handler runs, so the handler may arm it again.
    timer->m_active = false;
    timer->m_onFire();
}

ClockTimer::ClockTimer(Clock& clock, std::function<void()> onFire)
    : m_clock(clock), m_onFire(std::move(onFire))
{
}

ClockTimer::~ClockTimer()
{
    stop();
}

void ClockTimer::startAt(std::int64_t due)
{
    m_active = true;
    m_clock.arm(this, due);
}

void ClockTimer::stop()
{
    if (!m_active)
        return;
    m_active = false;
    m_clock.disarm(this);
}

} // namespace toolkit
