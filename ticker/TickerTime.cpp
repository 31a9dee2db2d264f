/*
 * Turns the date and number lines of the ticker file into integers that compare directly. Small
 * scanning helpers share a position in the line and move it only when they succeed, so a chain
 * joined by && reads a pattern from left to right. The fields then become a day count, and that
 * becomes seconds, with no call to a calendar library.
 */
#include "ticker/TickerTime.h"

#include <algorithm>
#include <limits>

namespace tess {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    // Division in C++ truncates towards zero, so an inexact negative quotient is lowered by one:
    // floorDiv(-1, 12) is -1, not 0.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days from 1970-01-01 to the first day of a month (month 1..12), in the
// proleptic Gregorian calendar.
std::int64_t daysToMonthStart(std::int64_t year, std::int64_t month) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    // Days before the month, counted from March: April gives (153 + 2) / 5 = 31, May 308 / 5 = 61.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days. The last constant makes 1970-01-01 day 0: era 4 gives 584388,
    // the day of the era is 135080, and together they are 719468.
    return era * 146097 + dayOfEra - 719468;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads an integer the way "%d" does, at `pos`: white space, an optional
// sign, at least one digit. Values beyond 32 bits are clamped.
bool scanInt(std::string_view s, std::size_t& pos, std::int32_t& out) {
    std::size_t i = pos;
    while (i < s.size() && isSpace(s[i])) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    std::int64_t magnitude = 0;
    // One above the 32-bit maximum, so that -2147483648 stays reachable. Clamping after each digit
    // also keeps the 64-bit product from overflowing, however long the number is.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        magnitude = std::min(magnitude * 10 + (s[i] - '0'), kLimit);
    }
    if (i == digitsStart) {
        return false;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    out = static_cast<std::int32_t>(
        std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
    pos = i;
    return true;
}

bool expect(std::string_view s, std::size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

LocalSeconds localSeconds(std::int64_t year, std::int64_t month, std::int64_t day,
                          std::int64_t hour, std::int64_t minute, std::int64_t second) {
    // Months are counted from zero across years before being split again: month 13 of 2024 is
    // 24300, which gives year 2025, month 1.
    const std::int64_t months = year * 12 + (month - 1);
    const std::int64_t y = floorDiv(months, 12);
    const std::int64_t m = months - y * 12 + 1;
    const std::int64_t days = daysToMonthStart(y, m) + (day - 1);
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

LocalSeconds localSeconds(const platform::LocalDateTime& when) {
    return localSeconds(when.year, when.month, when.day, when.hour, when.minute, when.second);
}

bool parseTickerDateTime(std::string_view line, LocalSeconds& out) {
    std::size_t pos = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t year = 0;
    if (!(scanInt(line, pos, month) && expect(line, pos, '/') && scanInt(line, pos, day) &&
          expect(line, pos, '/') && scanInt(line, pos, year))) {
        return false;
    }

    // A space takes precedence; a dash counts only in a line without one. For "3/5/2024 - 14:30"
    // the loop below then skips " - " as a whole.
    std::size_t separator = line.find(' ');
    if (separator == std::string_view::npos) {
        separator = line.find('-');
    }
    if (separator == std::string_view::npos) {
        return false;
    }
    std::size_t timeStart = separator;
    while (timeStart < line.size() && (line[timeStart] == ' ' || line[timeStart] == '-')) {
        ++timeStart;
    }
    std::size_t timePos = timeStart;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    if (!(scanInt(line, timePos, hour) && expect(line, timePos, ':') &&
          scanInt(line, timePos, minute))) {
        return false;
    }

    std::int64_t hours = hour;
    const std::size_t m = line.find('M', timeStart);
    if (m != std::string_view::npos && m > 0 && line[m - 1] == 'P') {
        hours += 12;
    }
    out = localSeconds(year, month, day, hours, minute, 0);
    return true;
}

std::int32_t leadingInteger(std::string_view line) {
    std::size_t pos = 0;
    std::int32_t value = 0;
    return scanInt(line, pos, value) ? value : 0;
}

} // namespace tess
