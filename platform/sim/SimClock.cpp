/*
 * Turns a start time and a count of elapsed virtual milliseconds into a wrapping tick count and a
 * calendar time. Both readings derive from the one atomic counter, so they cannot drift apart.
 * sleep() and advanceTo() go through advance(), which runs the before hook, stores the new time
 * and then runs the after hook.
 */
#include "platform/sim/SimClock.h"

#include <chrono>

namespace tess::platform::sim {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// The calendar arithmetic is the standard library's; out-of-range fields
// (month 13, day 0) roll over the way the calendar types define it.
std::int64_t toSeconds(const LocalDateTime& t) {
    using namespace std::chrono;
    const year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)},
                             day{static_cast<unsigned>(t.day)}};
    const sys_days date{ymd};
    return std::int64_t{date.time_since_epoch().count()} * kSecondsPerDay + t.hour * 3600LL +
           t.minute * 60LL + t.second;
}

LocalDateTime fromSeconds(std::int64_t seconds) {
    using namespace std::chrono;
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t inDay = seconds % kSecondsPerDay;
    // Division truncates towards zero, so times before 1970 need a step down: -1 gives day 0 and
    // -1 s, corrected to day -1 and 86399 s, which is 1969-12-31 23:59:59.
    if (inDay < 0) {
        inDay += kSecondsPerDay;
        --days;
    }
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    LocalDateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<std::int32_t>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<std::int32_t>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<std::int32_t>(inDay / 3600);
    t.minute = static_cast<std::int32_t>(inDay / 60 % 60);
    t.second = static_cast<std::int32_t>(inDay % 60);
    return t;
}

} // namespace

SimClock::SimClock(Tick startTick, LocalDateTime startTime)
    : startTick_(startTick), startSeconds_(toSeconds(startTime)) {}

Tick SimClock::tickCount() const {
    // The sum is made in 64 bits and the cast keeps the low 32, so a start of 0xFFFFFFFF reads 0
    // after one millisecond.
    return static_cast<Tick>(startTick_ + elapsed());
}

void SimClock::sleep(std::uint32_t milliseconds) {
    advance(milliseconds);
}

LocalDateTime SimClock::localNow() const {
    return fromSeconds(startSeconds_ + static_cast<std::int64_t>(elapsed() / 1000));
}

void SimClock::advance(std::uint64_t milliseconds) {
    if (milliseconds == 0) {
        return;
    }
    if (beforeAdvance_) {
        beforeAdvance_();
    }
    // elapsed() is read again after the hook, so time the hook itself added is kept. Load and
    // store are separate steps, so only one thread at a time may advance the clock.
    elapsed_.store(elapsed() + milliseconds, std::memory_order_release);
    if (afterAdvance_) {
        afterAdvance_(tickCount());
    }
}

void SimClock::advanceTo(std::uint64_t elapsedMs) {
    const std::uint64_t now = elapsed();
    if (elapsedMs > now) {
        advance(elapsedMs - now);
    }
}

} // namespace tess::platform::sim
