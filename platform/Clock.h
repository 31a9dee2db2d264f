/*
 * Puts tick counting, sleeping and local calendar time behind one interface, so callers name no
 * system clock.
 */
#pragma once

#include "common/Tick.h"

#include <cstdint>

namespace tess::platform {

struct LocalDateTime {
    // The defaults form a valid date, 1970-01-01 00:00:00, as month and day count from 1.
    std::int32_t year = 1970;
    std::int32_t month = 1;  // 1..12
    std::int32_t day = 1;    // 1..31
    std::int32_t hour = 0;   // 0..23
    std::int32_t minute = 0; // 0..59
    std::int32_t second = 0; // 0..59
};

class Clock {
  public:
    virtual ~Clock() = default;

    virtual Tick tickCount() const = 0;
    virtual void sleep(std::uint32_t milliseconds) = 0;
    virtual LocalDateTime localNow() const = 0;
};

} // namespace tess::platform
