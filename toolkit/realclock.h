#pragma once
#include "toolkit/clock.h"

#include <QElapsedTimer>

#include <cstdint>
#include <memory>
#include <unordered_map>

class QTimer;

namespace toolkit {

// The event loop's clock: each armed alarm is a precise single-shot QTimer, so 10 ms ticks are
// 10 ms and nothing wakes up while nothing is armed.
class RealClock final : public Clock {
public:
    RealClock();
    ~RealClock() override;
    std::int64_t now() const override { return m_elapsed.elapsed(); }

protected:
    void arm(ClockTimer* timer, std::int64_t due) override;
    void disarm(ClockTimer* timer) override;
    void release(ClockTimer* timer) override;

private:
    QElapsedTimer m_elapsed;
    std::unordered_map<ClockTimer*, std::unique_ptr<QTimer>> m_timers;
};

} // namespace toolkit
