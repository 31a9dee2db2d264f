#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <string_view>

namespace tess {

// A point in time as the ticker compares them: whole seconds of the local
// wall clock counted from 1970-01-01 00:00. The announcements' times and the
// current time are both local, so no time zone enters the comparison.
using LocalSeconds = std::int64_t;

// Any field may be out of its range and runs over into the next larger one
// (an hour of 24 is 00 of the next day, month 13 is January of the next year).
LocalSeconds localSeconds(std::int64_t year, std::int64_t month, std::int64_t day,
                          std::int64_t hour, std::int64_t minute, std::int64_t second);
LocalSeconds localSeconds(const platform::LocalDateTime& when);

// A ticker date-time line: month/day/year, spaces or dashes, hour:minute and
// an optional AM or PM ("PM" adds 12 to any hour). False when the line has no
// space or dash to separate the time, or when its numbers cannot be read.
bool parseTickerDateTime(std::string_view line, LocalSeconds& out);

// The integer at the start of a line, read like C's atoi: leading white
// space, an optional sign, then digits; no digits gives 0. Clamped to 32 bits.
std::int32_t leadingInteger(std::string_view line);

} // namespace tess
