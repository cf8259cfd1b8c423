#pragma once
#include "toolkit/clock.h"

#include <QElapsedTimer>
#include <QObject>

#include <cstdint>
#include <vector>

namespace toolkit {

// The event loop's clock: each armed alarm is a precise one-off timer of the event loop, so 10 ms
// ticks are 10 ms and nothing wakes up while nothing is armed. An alarm's timer is given back to
// the event loop as soon as it fires, is stopped or goes away, so nothing outlives its alarm, even
// once the event loop is over.
// When an alarm rings, every other alarm whose time has come by then rings with it, in the order
// of their times, before the event loop turns: a turn that draws the window can take longer than
// a 10 ms tick (as it can under Wine), and ticks that each waited for a turn would fall behind
// their grid for good instead of catching up. Measured under Wine with two busy processes
// competing (scripts/bench/verdict-timing.sh wine): the list phases took 1.67 to 1.75 times their
// nominal time without this, within 1 % with it.
class RealClock final : public Clock {
public:
    RealClock();
    ~RealClock() override;
    std::int64_t now() const override { return m_elapsed.elapsed(); }

protected:
    void arm(ClockTimer* timer, std::int64_t due) override;
    void disarm(ClockTimer* timer) override;

private:
    struct Armed {
        ClockTimer* timer;
        int id;
        std::int64_t due;
    };
    // Receives the event loop's timer events for the armed alarms.
    class Alarms final : public QObject {
    public:
        explicit Alarms(RealClock& clock) : m_clock(clock) {}

    protected:
        void timerEvent(QTimerEvent* event) override;

    private:
        RealClock& m_clock;
    };

    std::vector<Armed>::iterator find(ClockTimer* timer);
    // Forgets the alarm and rings it.
    void ring(std::vector<Armed>::iterator armed);
    // Rings the alarms whose time has come, earliest first.
    void ringOverdue();

    QElapsedTimer m_elapsed;
    Alarms m_alarms{*this};
    std::vector<Armed> m_armed; // a window arms about a dozen at most
};

} // namespace toolkit
