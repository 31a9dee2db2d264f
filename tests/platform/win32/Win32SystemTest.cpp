#include "platform/win32/Win32System.h"

#include "platform/win32/Win32Shell.h"

#include <fstream>
#include <gtest/gtest.h>
#include <windows.h>

namespace tess::platform::win32 {
namespace {

TEST(Win32System, ClockAndProcess) {
    Win32Clock clock;
    const Tick before = clock.tickCount();
    // The tick count moves in steps of the system timer (up to about 16 ms
    // on Windows, and later still under wine on a busy machine): a sleep
    // long against that step, and a margin of its size.
    clock.sleep(200);
    EXPECT_GE(ticksSince(clock.tickCount(), before), 150u);
    const LocalDateTime now = clock.localNow();
    EXPECT_GE(now.year, 2020);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.day >= 1 && now.day <= 31);

    Win32Process process;
    const std::string path = process.executablePath();
    ASSERT_GT(path.size(), 4u);
    EXPECT_EQ(path.substr(path.size() - 4), ".exe");
    EXPECT_NE(path.find("platform_win32_tests"), std::string::npos) << path;
    // The same sequence as every backend's generator from the same seed.
    process.seedRandom(7);
    const std::int32_t first = process.random();
    process.seedRandom(7);
    EXPECT_EQ(process.random(), first);
}

TEST(Win32Shell, OnlyWebAddressesGoToTheShell) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"http://example.org/room", true},
        {"HTTPS://example.org/", true},
        {"file:///C:/Windows/notepad.exe", false},
        {"C:\\Windows\\notepad.exe", false},
        {"notepad", false},
        {"http://", false},
        {"http://a b", false},
        {"http://example.org/\"quoted\"", false},
        {"javascript://alert(1)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isWebAddress(c.url), c.web) << c.url;
    }
    EXPECT_FALSE(openWebAddress("calc.exe"));
}

TEST(Win32Shell, AMissingSoundIsAFailureNotTheDefaultSound) {
    EXPECT_FALSE(playSoundFile(""));
    EXPECT_FALSE(playSoundFile("no-such-sound.wav"));
}

} // namespace
} // namespace tess::platform::win32
