#pragma once
// One clock for every timer, GIF frame and Lottie frame. The program runs on the event loop's
// clock; tests run on a manual clock they advance, so timelines are exact and instant.
#include <cstdint>
#include <functional>

namespace toolkit {

class ClockTimer;

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start.
    virtual std::int64_t now() const = 0;

protected:
    friend class ClockTimer;
    // Makes `timer` fire at time `due` (replacing an earlier arming), or never.
    virtual void arm(ClockTimer* timer, std::int64_t due) = 0;
    // Drops an armed timer; a clock keeps nothing for a timer that is not armed.
    virtual void disarm(ClockTimer* timer) = 0;
    static void fire(ClockTimer* timer);
};

// A one-shot alarm on a clock. Re-arming replaces the pending time.
class ClockTimer {
public:
    ClockTimer(Clock& clock, std::function<void()> onFire);
    ~ClockTimer();
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;

    void startAt(std::int64_t due);
    void start(std::int64_t delayMs) { startAt(m_clock.now() + delayMs); }
    void stop();
    bool isActive() const { return m_active; }

private:
    friend class Clock;
    Clock& m_clock;
    std::function<void()> m_onFire;
    bool m_active = false;
};

} // namespace toolkit
