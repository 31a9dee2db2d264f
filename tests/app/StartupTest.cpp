// Start-up: what the main window does before the user touches anything.
#include "AssistantScene.h"
#include "ticker/TickerSetup.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace tess::test {
namespace {

TEST(Startup, ArmsTheTimersFillsThePanesAndStartsTheTicker) {
    AssistantScene s;
    platform::sim::SimWindowHost& host = s.host();
    EXPECT_EQ(host.periodOf(ids::TIMER_MONITOR), 500u);
    EXPECT_EQ(host.periodOf(ids::TIMER_CLOCK_ENABLE), 60'000u);
    EXPECT_EQ(s.pane(2), "Games: 0");
    EXPECT_EQ(s.pane(3), "Best: 0");
    EXPECT_EQ(s.pane(4), "Tokens: 0");
    EXPECT_EQ(controllerFlags().mainWindowHandle, s.scene.assistant);
    EXPECT_TRUE(s.dialog->readyForStep);
    EXPECT_FALSE(s.dialog->clockEnabled);
    // Always on top by default, and in front at start.
    EXPECT_TRUE(host.alwaysOnTop());
    EXPECT_EQ(s.world().desktop().foregroundWindow(), s.scene.assistant);

    // The buttons and the ticker's control where the window's layout puts them.
    EXPECT_EQ(host.controlRect(ids::kAutoPlayButton), (Rect{121, 233, 213, 263}));
    EXPECT_EQ(host.controlRect(ids::kShowHintButton), (Rect{15, 233, 107, 263}));
    EXPECT_EQ(host.controlRect(ids::kPlayHintButton), (Rect{15, 270, 107, 300}));
    EXPECT_EQ(host.controlRect(ids::kCollapseButton), (Rect{121, 270, 213, 300}));
    EXPECT_EQ(host.controlRect(ids::kTickerControl), (Rect{152, 311, 223, 325}));
    EXPECT_EQ(host.controlRect(ids::kHintPicture), (Rect{8, 11, 220, 188}));

    // The ticker was set up and asked for its file (which this desktop cannot
    // give: the ticker then just ends).
    EXPECT_EQ(s.dialog->ticker.url(), std::string(kDefaultTickerUrl));
    EXPECT_EQ(s.dialog->ticker.keywords(),
              (std::vector<std::string>{"ALL", "JIGSAW", "PUZZLE", "VELMOOR"}));
    s.dialog->ticker.join();
    EXPECT_EQ(s.world().web().requests(), std::vector<std::string>{std::string(kDefaultTickerUrl)});
    EXPECT_EQ(s.dialog->ticker.lastError(), "Failed to download ticker file");
}

// The ticker's thread sets its strip up from what the user-interface thread
// handed over; it asks the window host nothing (a toolkit answers on its own
// thread only).
TEST(Startup, TheTickersThreadAsksTheWindowNothing) {
    // Current at the simulated desktop's date, for longer than the test runs.
    AssistantScene s({.tickerFile = "3/1/2026 9:00\n3/31/2026 9:00\n999999\nALL\nnews\n"});
    TickerStripPane::View strip;
    for (int i = 0; i < 1000 && !strip.created && s.dialog->ticker.lastError().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        strip = s.dialog->tickerStrip.view();
    }
    s.dialog->ticker.stop();
    EXPECT_EQ(s.dialog->ticker.lastError(), "");
    ASSERT_TRUE(strip.created);
    EXPECT_EQ(strip.rect, (Rect{152, 311, 223, 325})) << "over the ticker's control";
    EXPECT_EQ(s.host().questionsFromOtherThreads(), 0);
}

TEST(Startup, ControlHeldKeepsTheTickerOffAndNothingElse) {
    AssistantScene s({.controlHeld = true});
    EXPECT_TRUE(s.dialog->ticker.url().empty());
    EXPECT_TRUE(s.world().web().requests().empty());
    EXPECT_EQ(s.host().periodOf(ids::TIMER_MONITOR), 500u);
    EXPECT_EQ(s.pane(2), "Games: 0");
}

TEST(Startup, SettingsFromTheFileApplyTheirStepsAndTheSound) {
    AssistantScene s({.settings = "[GENERAL]\nAlwaysOnTop:=0\n[SOUND]\nPlaySoundOnStart2:=1\n"
                                  "SoundFile:=chime.wav\n"});
    EXPECT_FALSE(s.host().alwaysOnTop());
    ASSERT_EQ(s.host().playedSounds().size(), 1u);
    EXPECT_EQ(s.host().playedSounds()[0], (s.settingsFile().parent_path() / "chime.wav").string());
}

struct DpiCase {
    std::int32_t dpi;
    Size outer;
};

TEST(Startup, HighDpiSizesTheWindowFromTheSkin) {
    const DpiCase cases[] = {
        {96, {233, 360}}, {120, {233, 387}}, {144, {233, 396}}, {192, {233, 455}}};
    for (const DpiCase& c : cases) {
        AssistantScene s({.dpi = {c.dpi, c.dpi}});
        const Rect outer = s.host().windowRect();
        // At 96 DPI the window keeps the size it was made with (the client
        // area of the skin and the frame around it).
        EXPECT_EQ((Size{outer.width(), outer.height()}), c.outer) << c.dpi << " DPI";
        const Rect picture = s.host().controlRect(ids::kHintPicture);
        EXPECT_EQ(picture, c.dpi > 96 ? (Rect{8, 11, 228, 191}) : (Rect{8, 11, 220, 188}))
            << c.dpi << " DPI";
        EXPECT_EQ(outer.left, 1560) << "the window keeps its place";
    }
}

} // namespace
} // namespace tess::test
