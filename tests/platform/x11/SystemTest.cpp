/*
 * Checks the parts of the X11 backend that need no X server: Wayland session detection, the system
 * clock and the process services. Results are compared with an independent source where there is
 * one, namely the C library's local time and the simulated backend's random generator.
 */
#include "platform/sim/SimProcess.h"
#include "platform/x11/SystemClock.h"
#include "platform/x11/SystemProcess.h"
#include "platform/x11/WaylandSession.h"

#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

namespace tess::platform::x11 {
namespace {

TEST(WaylandSessionTest, EitherVariableNamesTheSession) {
    struct Case {
        const char* waylandDisplay;
        const char* sessionType;
        bool wayland;
    };
    // A non-empty display name is enough by itself, even beside "x11"; an empty one counts like an
    // unset one, and then only the type "wayland" decides.
    const Case cases[] = {
        {nullptr, nullptr, false}, {"wayland-0", nullptr, true},
        {"", "x11", false},        {nullptr, "wayland", true},
        {"", "tty", false},        {"wayland-1", "x11", true}, // a nested compositor
    };
    for (const Case& c : cases) {
        // Null pointers are replaced in the message because streaming a null char pointer is
        // undefined behaviour.
        EXPECT_EQ(isWaylandSession(c.waylandDisplay, c.sessionType), c.wayland)
            << (c.waylandDisplay ? c.waylandDisplay : "(unset)") << " / "
            << (c.sessionType ? c.sessionType : "(unset)");
    }
}

TEST(SystemClockTest, TheTickMovesOnByAtLeastTheSleep) {
    SystemClock clock;
    const Tick before = clock.tickCount();
    clock.sleep(30);
    const Tick after = clock.tickCount();
    EXPECT_GE(ticksSince(after, before), 30U);
    // And not by a wrap or a wild jump.
    EXPECT_LT(ticksSince(after, before), 60000U);
}

TEST(SystemClockTest, LocalTimeIsTheSystemsLocalTime) {
    SystemClock clock;
    // Taken twice around the clock's reading, in case a second turns over.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t now = std::time(nullptr);
        const LocalDateTime got = clock.localNow();
        std::tm local{};
        localtime_r(&now, &local);
        // If now is taken at 12:00:59 and the clock reads 12:01:00, the seconds differ (59 and 0)
        // and the round is retried, so the minute and hour are not compared across the turn.
        if (got.second != local.tm_sec) {
            continue;
        }
        // The C library counts years from 1900 and months from 0, so July 2019 is held as 119 and
        // 6.
        EXPECT_EQ(got.year, local.tm_year + 1900);
        EXPECT_EQ(got.month, local.tm_mon + 1);
        EXPECT_EQ(got.day, local.tm_mday);
        EXPECT_EQ(got.hour, local.tm_hour);
        EXPECT_EQ(got.minute, local.tm_min);
        return;
    }
    FAIL() << "the seconds never agreed";
}

TEST(SystemProcessTest, NamesThisProgram) {
    SystemProcess process;
    const std::filesystem::path path = process.executablePath();
    EXPECT_TRUE(path.is_absolute());
    EXPECT_EQ(path.filename(), "platform_x11_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST(SystemProcessTest, RepeatsTheSameSequenceAsEveryBackend) {
    SystemProcess real;
    sim::SimProcess simulated("x", 0);
    for (const std::uint32_t seed : {1U, 7U, 123456789U}) {
        real.seedRandom(seed);
        simulated.seedRandom(seed);
        for (int i = 0; i < 50; ++i) {
            // Drawn once and kept, since another call for the range checks would advance this
            // generator and put the two out of step.
            const std::int32_t value = real.random();
            ASSERT_EQ(value, simulated.random()) << "seed " << seed << " draw " << i;
            ASSERT_GE(value, 0);
            ASSERT_LE(value, 32767);
        }
    }
}

} // namespace
} // namespace tess::platform::x11
