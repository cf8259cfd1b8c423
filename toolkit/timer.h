#pragma once
#include "toolkit/clock.h"

#include <cstdint>
#include <functional>

namespace toolkit {

// A periodic timer whose ticks arrive on the user-interface thread. Its ticks fall due on a
// grid, start + k × interval: a late tick does not move the ones after it, and ticks whose time
// has passed fall due at once, so a long run of short ticks ends on time. Enabling the timer or
// changing its interval starts a new grid from that moment. The next tick is armed before the
// handler runs, so a handler may disable the timer or change its interval.
class TTimer {
public:
    explicit TTimer(Clock& clock, int interval = 1000, bool enabled = false);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int Interval() const { return m_interval; }
    void setInterval(int interval);

    std::function<void()> OnTimer;

private:
    void tick();
    // A new grid from now, or no tick while disabled.
    void restart();

    Clock& m_clock;
    ClockTimer m_alarm;
    std::int64_t m_due = 0; // when the pending tick falls due on the grid
    int m_interval;
    bool m_enabled = false;
};

} // namespace toolkit
