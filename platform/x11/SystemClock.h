#pragma once

#include "platform/Clock.h"

namespace tess::platform::x11 {

// The machine's clocks: a monotonic millisecond tick that wraps like a
// 32-bit counter (changes of the wall clock do not move it), real sleeps,
// and the local date and time of the system's time zone.
class SystemClock final : public Clock {
  public:
    Tick tickCount() const override;
    void sleep(std::uint32_t milliseconds) override;
    LocalDateTime localNow() const override;
};

} // namespace tess::platform::x11
