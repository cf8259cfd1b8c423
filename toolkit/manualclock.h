#pragma once
#include "toolkit/clock.h"

#include <cstdint>
#include <map>
#include <utility>

namespace toolkit {

// A clock that moves only when told. advance() fires every alarm that falls due on the way, in
// order of due time (alarms due at the same time in the order they were armed), each at its
// own due time.
class ManualClock final : public Clock {
public:
    std::int64_t now() const override { return m_now; }
    void advance(std::int64_t ms);
    // Time passes without firing anything, as while a handler works; alarms that fall due
    // meanwhile fire late, at the next advance.
    void spend(std::int64_t ms) { m_now += ms; }

protected:
    void arm(ClockTimer* timer, std::int64_t due) override;
    void disarm(ClockTimer* timer) override;

private:
    using Key = std::pair<std::int64_t, std::uint64_t>; // due time, arming order
    std::map<Key, ClockTimer*> m_pending;
    std::map<ClockTimer*, Key> m_keys;
    std::int64_t m_now = 0;
    std::uint64_t m_sequence = 0;
};

} // namespace toolkit
