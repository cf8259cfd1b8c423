/*
 * Pending alarms are held in two maps, by due time and by timer; arming, disarming and firing
 * change both together, so each timer has at most one alarm.
 */
#include "toolkit/manualclock.h"

namespace toolkit {

void ManualClock::arm(ClockTimer* timer, std::int64_t due)
{
    disarm(timer);
    const Key key{due, m_sequence++};
    m_pending.emplace(key, timer);
    m_keys.emplace(timer, key);
}

void ManualClock::disarm(ClockTimer* timer)
{
    const auto it = m_keys.find(timer);
    if (it == m_keys.end())
        return;
    m_pending.erase(it->second);
    m_keys.erase(it);
}

void ManualClock::advance(std::int64_t ms)
{
    const std::int64_t target = m_now + ms;
    while (!m_pending.empty() && m_pending.begin()->first.first <= target) {
        const auto first = m_pending.begin();
        ClockTimer* timer = first->second;
        if (first->first.first > m_now)
            m_now = first->first.first;
        // Both entries go before the handler runs, since it may arm this timer again; the loop
        // then looks up the earliest alarm afresh.
        m_keys.erase(timer);
        m_pending.erase(first);
        fire(timer);
    }
    // A handler may have spent time beyond the target.
    if (m_now < target)
        m_now = target;
}

} // namespace toolkit
