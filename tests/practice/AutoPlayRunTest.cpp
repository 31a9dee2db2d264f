// The headless run: the assistant's controller against the practice
// table, whole games in virtual time.
#include "tools/practice/AutoPlayRun.h"

#include "platform/sim/SimWorld.h"
#include "settings/AppSettings.h"

#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <vector>

namespace tess::practice {
namespace {

TEST(AutoPlayRun, PlaysAWholeFortyPieceGameTheSameWayEveryTime) {
    const AutoPlayOptions options{.seed = 2, .games = 1, .pieceCount = 40};
    std::ostringstream firstLog;
    const AutoPlayResult first = runAutoPlay(options, firstLog);
    ASSERT_TRUE(first.gameFound) << firstLog.str();
    EXPECT_EQ(first.counts.gamesFinished, 1);
    EXPECT_EQ(first.counts.correctDrops, 40);
    EXPECT_EQ(first.counts.wrongDrops, 0);
    // What the assistant's panes counted is what the table showed.
    EXPECT_EQ(first.assistant.games, 1);
    EXPECT_EQ(first.assistant.best, 400) << "the score read from the results card";
    EXPECT_EQ(first.assistant.tokens, first.counts.shownTotal);
    EXPECT_EQ(first.end, RunEnd::Games);

    std::ostringstream secondLog;
    const AutoPlayResult second = runAutoPlay(options, secondLog);
    EXPECT_EQ(second.virtualMs, first.virtualMs);
    EXPECT_EQ(second.presses, first.presses);
    EXPECT_EQ(second.captures, first.captures);
    EXPECT_EQ(secondLog.str(), firstLog.str());
}

// Faults injected into the desktop while the assistant plays: each ends in a
// clear state, without a crash, and play goes on once the fault is gone.
class AutoPlayFaults : public ::testing::Test {
  protected:
    static Rect shifted(const Rect& r, std::int32_t dx) {
        return {r.left + dx, r.top, r.right + dx, r.bottom};
    }
};

TEST_F(AutoPlayFaults, ABoardPartlyOffTheScreenIsSaidAndPlayGoesOnWhenItIsBack) {
    // 40 s into the first game the user drags the browser half off the
    // screen's left edge, so that the left part of the board cannot be
    // reached; 20 s later they bring it back.
    AutoPlayOptions options{.seed = 2, .games = 3, .pieceCount = 40};
    Rect home{};
    bool moved = false;
    bool back = false;
    options.duringPlay = [&](platform::sim::SimWorld& world,
                             const platform::sim::StandardDesktop& scene, std::uint64_t ms) {
        platform::sim::SimDesktop& desktop = world.desktop();
        if (!moved && ms >= 40'000) {
            moved = true;
            home = desktop.outerRect(scene.browser);
            desktop.moveWindow(scene.browser, shifted(home, -home.left - 400), true);
        } else if (moved && !back && ms >= 60'000) {
            back = true;
            desktop.moveWindow(scene.browser, home, true);
        }
    };
    std::ostringstream log;
    const AutoPlayResult r = runAutoPlay(options, log);
    ASSERT_TRUE(r.gameFound) << log.str();
    EXPECT_TRUE(back);
    EXPECT_EQ(r.statusTexts.count("Game board not fully visible"), 1u) << log.str();
    // Moves into the unreachable part were refused, the stuck rule gave up
    // on that puzzle (the new-game button stays on the screen), and once
    // the window was back the next games were played to their end.
    EXPECT_GE(r.counts.clicks[4], 1);
    EXPECT_GE(r.counts.gamesAbandoned, 1) << log.str();
    EXPECT_GE(r.counts.gamesFinished, 1) << log.str();
    EXPECT_EQ(r.counts.wrongDrops, 0);
    EXPECT_EQ(r.end, RunEnd::Games) << log.str();
}

TEST_F(AutoPlayFaults, TheGameWindowResizedBetweenTwoReadingsIsFoundAgain) {
    struct Step {
        std::uint64_t atMs;
        Rect browser;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // The game stays in view: the puzzle in play is finished. Otherwise
        // the assistant says it is searching, and plays on once the game is
        // back (the puzzle it lost may be given up).
        bool gameStaysInView;
    };
    const Case cases[] = {
        {"wider and taller, then smaller, the game always in view",
         {{30'000, {40, 10, 1700, 1040}}, {60'000, {100, 40, 1300, 1000}}},
         true},
        {"too narrow for the game, then wide again",
         {{30'000, {40, 10, 600, 1030}}, {60'000, {40, 10, 1440, 1030}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoPlayOptions options{.seed = 2, .games = c.gameStaysInView ? 1 : 2, .pieceCount = 40};
        std::size_t next = 0;
        options.duringPlay = [&](platform::sim::SimWorld& world,
                                 const platform::sim::StandardDesktop& scene, std::uint64_t ms) {
            if (next < c.steps.size() && ms >= c.steps[next].atMs) {
                world.desktop().moveWindow(scene.browser, c.steps[next].browser, true);
                ++next;
            }
        };
        std::ostringstream log;
        const AutoPlayResult r = runAutoPlay(options, log);
        ASSERT_TRUE(r.gameFound) << log.str();
        EXPECT_EQ(next, c.steps.size());
        EXPECT_EQ(r.end, RunEnd::Games) << log.str();
        EXPECT_EQ(r.counts.wrongDrops, 0);
        if (c.gameStaysInView) {
            EXPECT_EQ(r.counts.gamesFinished, 1);
            EXPECT_EQ(r.counts.correctDrops, 40);
            EXPECT_EQ(r.assistant.games, 1);
        } else {
            EXPECT_EQ(r.statusTexts.count("Searching for game area"), 1u);
            EXPECT_GE(r.counts.gamesFinished, 1) << log.str();
        }
    }
}

TEST_F(AutoPlayFaults, TheTickCounterWrappingMidGameChangesNothing) {
    // The 32-bit tick count wraps 20 s after auto-play starts, in the middle
    // of the puzzle: every wait and timer measures across the wrap, so the
    // game is played exactly as it is without one.
    const AutoPlayOptions plain{.seed = 2, .games = 1, .pieceCount = 40};
    AutoPlayOptions wrapping = plain;
    wrapping.startTick = 0xFFFFFFFFu - 25'000;
    std::ostringstream plainLog;
    std::ostringstream wrappingLog;
    const AutoPlayResult a = runAutoPlay(plain, plainLog);
    const AutoPlayResult b = runAutoPlay(wrapping, wrappingLog);
    ASSERT_EQ(b.end, RunEnd::Games) << wrappingLog.str();
    EXPECT_GT(b.virtualMs, 25'000u);
    EXPECT_EQ(b.counts.correctDrops, 40);
    EXPECT_EQ(b.virtualMs, a.virtualMs);
    EXPECT_EQ(b.presses, a.presses);
    EXPECT_EQ(b.captures, a.captures);
    EXPECT_EQ(wrappingLog.str(), plainLog.str());
}

TEST_F(AutoPlayFaults, ARunThatCannotFinishAGameStopsAndSaysWhy) {
    // With "Start new game when stuck" off, a board out of reach stalls the
    // assistant for good: the run stops after its stall limit and names the
    // reason the status pane gives.
    AutoPlayOptions options{.seed = 2, .games = 2, .pieceCount = 40, .stallLimitMs = 5 * 60'000};
    bool moved = false;
    options.duringPlay = [&](platform::sim::SimWorld& world,
                             const platform::sim::StandardDesktop& scene, std::uint64_t ms) {
        if (!moved && ms >= 40'000) {
            moved = true;
            appSettings().NewGameWhenStuck = false;
            const Rect home = world.desktop().outerRect(scene.browser);
            world.desktop().moveWindow(scene.browser, shifted(home, -home.left - 400), true);
        }
    };
    std::ostringstream log;
    const AutoPlayResult r = runAutoPlay(options, log);
    EXPECT_TRUE(moved);
    EXPECT_EQ(r.end, RunEnd::Stalled);
    EXPECT_EQ(r.counts.gamesFinished + r.counts.gamesAbandoned, 0);
    EXPECT_NE(log.str().find("0 of 2 games played (status: \"Game board not fully visible\")"),
              std::string::npos)
        << log.str();
}

} // namespace
} // namespace tess::practice
