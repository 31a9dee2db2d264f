// The monitoring pass and the hints while auto-play is off.
#include "AssistantScene.h"
#include "practice/TableState.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace tess::test {
namespace {

TEST(Monitoring, StatusTextsFollowTheGameTracking) {
    {
        AssistantScene s({.emptyDesktop = true});
        s.world().runFor(600);
        EXPECT_EQ(s.pane(0), "Game Not Found");
    }
    {
        // In a session whose native windows the desktop cannot see, the
        // player learns how to make the browser visible.
        AssistantScene s({.emptyDesktop = true});
        s.world().desktop().hidesWindows = true;
        s.world().runFor(600);
        EXPECT_EQ(s.pane(0), CBaseTemplateDlg::kBrowserHiddenStatus);
    }
    AssistantScene s;
    // The browser is known at once, but its zoom waits to be reset until it
    // has been in front for a while.
    s.world().runFor(600);
    EXPECT_EQ(s.pane(0), "searching for game area");
    ASSERT_TRUE(s.findGame());
    s.world().runFor(600);
    EXPECT_EQ(s.pane(0), "Monitoring game...");

    s.press(ids::kAutoPlayButton);
    s.world().runFor(1500);
    EXPECT_EQ(s.pane(0), "Playing...");
    s.press(ids::kAutoPlayButton);

    // Blank the page: the window stays, the game area goes.
    s.world().desktop().attachPage(s.scene.browser, nullptr);
    gameScreenState().area.gameAreaFound = false;
    s.dialog->screen.anchor = {};
    s.world().runFor(500);
    EXPECT_NE(s.pane(0).find("earching for game area"), std::string::npos);
    // Once the zoom of the window found again is reset, only the area is
    // missing.
    s.world().runFor(4000);
    EXPECT_EQ(s.pane(0), "Searching for game area");
}

// Twice a second the pass reads the same lobby: with no hint to blink,
// nothing shown changes, so nothing asks for a repaint; a new status text
// does.
TEST(Monitoring, APassThatShowsNothingNewAsksForNoRepaint) {
    AssistantScene s({.settings = "[GENERAL]\nAlwaysHint:=0\n"});
    ASSERT_TRUE(s.findGame());
    s.world().runFor(1500);
    ASSERT_EQ(s.pane(0), "Monitoring game...");
    const std::int32_t repaints = s.host().repaintRequests();
    s.world().runFor(5000);
    EXPECT_EQ(s.host().repaintRequests(), repaints);

    s.world().desktop().attachPage(s.scene.browser, nullptr);
    gameScreenState().area.gameAreaFound = false;
    s.dialog->screen.anchor = {};
    s.world().runFor(600);
    EXPECT_NE(s.pane(0), "Monitoring game...");
    EXPECT_GT(s.host().repaintRequests(), repaints);
}

// At 16-bit colour the capture rounds the game's colours, so the board's
// exact comparisons never match: the assistant says so, and neither
// watches nor plays.
TEST(Monitoring, ASixteenBitDesktopIsRefusedWithAClearStatus) {
    AssistantScene s({.sixteenBitColour = true});
    s.world().desktop().activateByClick(s.scene.browser);
    s.world().runFor(5000);
    EXPECT_EQ(s.pane(0), CBaseTemplateDlg::kColourDepthStatus);
    EXPECT_FALSE(s.dialog->screen.isGameAreaKnown());
    s.press(ids::kAutoPlayButton);
    s.world().runFor(3000);
    EXPECT_FALSE(controllerFlags().autoPlayActive);
    EXPECT_EQ(s.table().counts().correctDrops + s.table().counts().wrongDrops, 0);
}

// A browser at a display scale other than 1: the assistant steps the zoom
// down until the game shows at its real size, or, where no step does, says
// what to change and leaves the page at 100 %.
TEST(Monitoring, ScaledDisplaysGetTheZoomThatShowsTheGameAtItsRealSize) {
    struct Case {
        std::int32_t scale;
        std::int32_t zoomFound; // 0: none
    };
    for (const Case c :
         {Case{100, 100}, Case{125, 80}, Case{150, 67}, Case{200, 50}, Case{175, 0}}) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        AssistantScene s({.displayScalePercent = c.scale});
        // (The zoom steps take a sweep each.)
        const bool found = s.findGame();
        EXPECT_EQ(found, c.zoomFound != 0);
        if (found) {
            EXPECT_EQ(s.world().desktop().zoom(s.scene.browser), c.zoomFound);
            s.world().runFor(600);
            EXPECT_EQ(s.pane(0), "Monitoring game...");
            continue;
        }
        ASSERT_TRUE(s.world().runUntil([] { return gameScreenState().area.noZoomFits; }, 30'000));
        EXPECT_EQ(s.world().desktop().zoom(s.scene.browser), 100);
        std::set<std::string> texts;
        for (int i = 0; i < 16; ++i) {
            s.world().runFor(500);
            texts.insert(s.pane(0));
        }
        const std::set<std::string> expected(CBaseTemplateDlg::kNoZoomFitsStatus.begin(),
                                             CBaseTemplateDlg::kNoZoomFitsStatus.end());
        EXPECT_EQ(texts, expected);
    }
}

TEST(Monitoring, ThinkingWhileTheSolverRunsAndHintsWithAlwaysHint) {
    AssistantScene s;
    ASSERT_TRUE(s.findGame());
    playUntilPlaced(s, 3);
    ASSERT_EQ(s.table().screen(), practice::Screen::Table);

    // Ask the solver afresh at the next pass: the worker starts, and the pass
    // says so.
    solverState().resolveRequested = true;
    bool sawThinking = false;
    s.world().runUntil(
        [&] {
            sawThinking = sawThinking || s.pane(0) == "Thinking...";
            return sawThinking;
        },
        2000);
    EXPECT_TRUE(sawThinking);
    s.world().runFor(1000);
    EXPECT_EQ(s.pane(0), "Monitoring game...");
}

TEST(Monitoring, ShowHintWaitsForTheSolverAndThenShowsTheMove) {
    AssistantScene s({.settings = "[GENERAL]\nAlwaysHint:=0\n"});
    ASSERT_TRUE(s.findGame());
    playUntilPlaced(s, 3);
    s.world().runFor(1000);
    for (const Point& m : s.dialog->display.markers()) {
        EXPECT_EQ(m, (Point{-1, -1})) << "no hint without Show Hint";
    }

    // The user picks a piece and asks where it goes.
    ASSERT_TRUE(pickALoosePiece(s));
    s.press(ids::kShowHintButton);
    const ScreenState seen = s.dialog->display.screenState();
    ASSERT_EQ(seen.substr(0, 15).find('X'), std::string::npos) << "nothing to click: " << seen;
    // A new piece is known: the solver runs, and the hint waits for it.
    EXPECT_TRUE(s.host().isArmed(ids::TIMER_DEFERRED_HINT));
    EXPECT_EQ(s.host().periodOf(ids::TIMER_DEFERRED_HINT), 20u);
    for (const Point& m : s.dialog->display.markers()) {
        EXPECT_EQ(m, (Point{-1, -1})) << "nothing shown at once";
    }
    s.world().runFor(25);
    EXPECT_FALSE(s.host().isArmed(ids::TIMER_DEFERRED_HINT));
    ASSERT_TRUE(solverState().currentMove.valid());
    EXPECT_GE(s.dialog->display.markers()[0].x, 0) << "where to pick up";
    EXPECT_GE(s.dialog->display.markers()[1].x, 0) << "where to drop";
}

TEST(Monitoring, TheBugReportWindowPausesReading) {
    AssistantScene s;
    ASSERT_TRUE(s.findGame());
    s.world().runFor(600);
    s.dialog->onCommand(ids::kCmdBugReport);
    ASSERT_NE(s.dialog->support.bugReportWindow(), kNoWindow);
    EXPECT_EQ(s.dialog->support.lastTag(), "hlpmenu");
    s.dialog->setPaneText(0, "(unchanged)", false);
    const std::int32_t captures = s.world().desktop().captureCount();
    s.world().runFor(3000);
    EXPECT_EQ(s.world().desktop().captureCount(), captures) << "nothing read while it is open";
    EXPECT_EQ(s.pane(0), "(unchanged)");
    s.dialog->support.closeBugReport();
    s.world().runFor(500);
    EXPECT_GT(s.world().desktop().captureCount(), captures);
    EXPECT_EQ(s.pane(0), "Monitoring game...");
}

} // namespace
} // namespace tess::test
