#pragma once
#include "toolkit/clock.h"

#include <functional>

namespace toolkit {

// A periodic timer whose ticks arrive on the user-interface thread. The next tick is armed
// before the handler runs, so a handler may disable the timer or change its interval; a new
// interval counts from the moment it is set.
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
    // The next tick one interval from now, or none while disabled.
    void restart();

    ClockTimer m_alarm;
    int m_interval;
    bool m_enabled = false;
};

} // namespace toolkit
