// The auto-play loop and its rules, in virtual time.
#include "AssistantScene.h"
#include "input/MouseInput.h"
#include "practice/Render.h"

#include <gtest/gtest.h>

namespace tess::test {
namespace {

using platform::MouseButton;

TEST(AutoPlay, WithoutAGameAPressChangesNothing) {
    AssistantScene s({.emptyDesktop = true});
    s.world().runFor(600);
    const std::int32_t repaints = s.host().repaintRequests();
    s.press(ids::kAutoPlayButton);
    EXPECT_FALSE(controllerFlags().autoPlayActive);
    EXPECT_FALSE(s.host().isArmed(ids::TIMER_AUTOPLAY));
    EXPECT_FALSE(s.host().isArmed(ids::TIMER_CLOCK));
    EXPECT_EQ(s.dialog->autoPlayButton.faceIds()[0], 150);
    EXPECT_EQ(s.host().repaintRequests(), repaints);
}

TEST(AutoPlay, OnAndOffSwitchTimersFacesAndButtons) {
    AssistantScene s;
    ASSERT_TRUE(s.findGame());
    const Point before = s.buttonCentre(ids::kAutoPlayButton);
    s.press(ids::kAutoPlayButton);
    EXPECT_TRUE(controllerFlags().autoPlayActive);
    EXPECT_EQ(s.world().input().cursorPosition(), (Point{before.x, before.y - 25}))
        << "the pointer steps out of the button's way";
    EXPECT_EQ(s.host().periodOf(ids::TIMER_AUTOPLAY), 500u);
    EXPECT_EQ(s.host().periodOf(ids::TIMER_CLOCK), 1000u);
    EXPECT_EQ(s.host().periodOf(ids::TIMER_KEEP_FOREGROUND), 500u);
    EXPECT_FALSE(s.host().isArmed(ids::TIMER_PLAY_TIME_LIMIT)) << "Never Stop";
    EXPECT_EQ(s.dialog->autoPlayButton.faceIds()[0], 153) << "Stop";
    EXPECT_FALSE(s.host().isControlEnabled(ids::kShowHintButton));
    EXPECT_FALSE(s.host().isControlEnabled(ids::kPlayHintButton));
    s.world().runFor(2000);
    EXPECT_EQ(s.host().periodOf(ids::TIMER_AUTOPLAY), 602u) << "PlaySpeed 2 x 301 ms";

    s.press(ids::kAutoPlayButton);
    EXPECT_FALSE(controllerFlags().autoPlayActive);
    for (std::uint32_t t : {ids::TIMER_AUTOPLAY, ids::TIMER_CLOCK, ids::TIMER_KEEP_FOREGROUND,
                            ids::TIMER_PLAY_TIME_LIMIT}) {
        EXPECT_FALSE(s.host().isArmed(t)) << t;
    }
    EXPECT_EQ(s.dialog->autoPlayButton.faceIds()[0], 150);
    EXPECT_TRUE(s.host().isControlEnabled(ids::kShowHintButton));
    EXPECT_TRUE(s.host().isControlEnabled(ids::kPlayHintButton));
}

TEST(AutoPlay, PlayHintPlaysOneStepAndStops) {
    AssistantScene s;
    ASSERT_TRUE(s.findGame());
    s.world().runFor(600);
    ASSERT_EQ(s.table().screen(), practice::Screen::Lobby);
    const std::int32_t playClicks = s.table().counts().clicks[1];
    s.press(ids::kPlayHintButton);
    EXPECT_TRUE(controllerFlags().autoPlayActive);
    EXPECT_TRUE(controllerFlags().singleHintMode);
    s.world().runFor(3000);
    EXPECT_FALSE(controllerFlags().autoPlayActive) << "one step, then off";
    EXPECT_FALSE(controllerFlags().singleHintMode);
    EXPECT_EQ(s.table().counts().clicks[1], playClicks + 1) << "the lobby's Play, once";
    s.world().runFor(3000);
    EXPECT_EQ(s.table().counts().clicks[1], playClicks + 1);
}

// Play Hint pressed just as the game area went away: auto-play does not start,
// and a later AutoPlay press plays on rather than one action.
TEST(AutoPlay, APlayHintThatCannotStartLeavesNoSingleHintBehind) {
    AssistantScene s;
    ASSERT_TRUE(s.findGame());
    s.world().runFor(600);
    s.world().desktop().attachPage(s.scene.browser, nullptr);
    ASSERT_TRUE(s.dialog->screen.isGameAreaKnown());
    s.press(ids::kPlayHintButton);
    EXPECT_FALSE(controllerFlags().autoPlayActive);
    EXPECT_FALSE(controllerFlags().singleHintMode);

    s.world().desktop().attachPage(s.scene.browser, &s.page());
    ASSERT_TRUE(s.world().runUntil([&] { return s.dialog->screen.locateGameArea(); }, 30'000));
    s.press(ids::kAutoPlayButton);
    ASSERT_TRUE(controllerFlags().autoPlayActive);
    s.world().runFor(5000);
    EXPECT_TRUE(controllerFlags().autoPlayActive) << "auto-play went on";
}

// A board left out of reach in one run of auto-play says nothing about the
// next: the status comes back only with a drag refused again.
TEST(AutoPlay, StartingAgainForgetsABoardOutOfReach) {
    AssistantScene s;
    ASSERT_TRUE(s.findGame());
    s.world().runFor(600);
    gameScreenState().moves.boardOutOfReach = true;
    s.press(ids::kAutoPlayButton);
    ASSERT_TRUE(controllerFlags().autoPlayActive);
    s.dialog->monitorPass();
    EXPECT_NE(s.pane(0), CBaseTemplateDlg::kBoardNotVisibleStatus);
    EXPECT_FALSE(GameScreen::boardOutOfReach());
}

// Mid-game the user picks a piece and asks the assistant to play the hint:
// the piece is read, the solver finds its place, and it is dragged there,
// one piece and no more.
TEST(AutoPlay, PlayHintPutsThePickedPieceInItsPlace) {
    AssistantScene s;
    ASSERT_TRUE(s.findGame());
    playUntilPlaced(s, 10);
    s.world().runFor(1500);
    for (int hint = 0; hint < 3; ++hint) {
        const std::int32_t placed = s.table().counts().correctDrops;
        ASSERT_TRUE(pickALoosePiece(s));
        s.press(ids::kPlayHintButton);
        ASSERT_TRUE(controllerFlags().autoPlayActive);
        ASSERT_TRUE(s.world().runUntil([] { return !controllerFlags().autoPlayActive; }, 10'000));
        s.world().runFor(1500);
        EXPECT_EQ(s.table().counts().correctDrops, placed + 1) << "hint " << hint;
        EXPECT_EQ(s.table().counts().wrongDrops, 0) << "hint " << hint;
        EXPECT_EQ(s.table().state().picked, -1) << "hint " << hint;
    }
}

TEST(AutoPlay, PlayHintGivesUpThreeSecondsAfterThePressWhenNothingComes) {
    AssistantScene s;
    ASSERT_TRUE(s.findGame());
    // Into a puzzle, then a browser that shows that table with every piece
    // in its place and nothing else: nothing to click, drag or solve.
    s.press(ids::kAutoPlayButton);
    ASSERT_TRUE(s.world().runUntil([&] { return s.table().counts().correctDrops >= 1; }, 600'000));
    s.press(ids::kAutoPlayButton);
    practice::TableState done = s.table().state();
    for (practice::PieceState& piece : done.pieces) {
        piece.location = practice::PieceLocation::Placed;
    }
    done.carrying = false;
    done.card = practice::TableCard::None;
    done.drawerOpen = false;
    practice::PracticePage still({.seed = 3}, [done](const practice::TableState&) {
        RgbImage frame(practice::kGameAreaSize.width, practice::kGameAreaSize.height);
        practice::renderFrame(done, frame);
        return frame;
    });
    s.world().desktop().attachPage(s.scene.browser, &still);
    s.world().runFor(2000);
    ASSERT_TRUE(s.dialog->screen.isGameAreaKnown());

    s.press(ids::kPlayHintButton);
    const std::uint64_t pressed = s.world().clock().elapsed();
    ASSERT_TRUE(controllerFlags().autoPlayActive);
    s.world().runUntil([] { return !controllerFlags().autoPlayActive; }, 10'000);
    const std::uint64_t after = s.world().clock().elapsed() - pressed;
    EXPECT_FALSE(controllerFlags().autoPlayActive);
    EXPECT_GE(after, 3000u);
    EXPECT_LE(after, 3000u + 602u);
    s.world().desktop().attachPage(s.scene.browser, nullptr);
}

// While a step waits for the solver, the passes only look at the mouse: the
// hold rule shows without the assistant's own drags in between.
void waitForSolverForever(AssistantScene& s) {
    s.press(ids::kAutoPlayButton);
    s.world().runFor(100);
    s.dialog->readyForStep = false;
}

TEST(AutoPlay, HoldingTheButtonStillStopsAutoPlayButNotOnItsOwnButton) {
    struct Case {
        const char* name;
        bool onAutoPlayButton;
        std::int32_t wiggle; // pixels moved at every pass while held
        bool stops;
    };
    const Case cases[] = {
        {"still on the game", false, 0, true},
        {"small moves on the game", false, 10, true},
        {"dragging on the game", false, 40, false},
        {"still on the AutoPlay button", true, 0, false},
    };
    for (const Case& c : cases) {
        AssistantScene s;
        ASSERT_TRUE(s.findGame());
        waitForSolverForever(s);
        const Rect browser = s.world().desktop().outerRect(s.scene.browser);
        Point at = c.onAutoPlayButton ? s.buttonCentre(ids::kAutoPlayButton)
                                      : Point{browser.left + 300, browser.top + 400};
        s.world().input().moveCursorAbsolute(at);
        s.world().input().buttonDown(MouseButton::Left);
        const std::uint64_t held = s.world().clock().elapsed();
        std::uint64_t lastMove = held;
        std::int32_t sign = 1;
        s.world().runUntil(
            [&] {
                const std::uint64_t now = s.world().clock().elapsed();
                if (c.wiggle != 0 && now - lastMove >= 500) {
                    at.x += sign * c.wiggle;
                    sign = -sign;
                    lastMove = now;
                    s.world().input().moveCursorAbsolute(at);
                }
                return !controllerFlags().autoPlayActive;
            },
            8000);
        EXPECT_EQ(!controllerFlags().autoPlayActive, c.stops) << c.name;
        if (c.stops) {
            const std::uint64_t after = s.world().clock().elapsed() - held;
            EXPECT_GE(after, 3000u) << c.name;
            EXPECT_LE(after, 3000u + 2 * 602u) << c.name;
        }
        s.world().input().buttonUp(MouseButton::Left);
    }
}

TEST(AutoPlay, KeepsTheGameInFrontAfterThreeSeconds) {
    AssistantScene s;
    ASSERT_TRUE(s.findGame());
    waitForSolverForever(s);
    s.world().runFor(1000);
    ASSERT_EQ(s.world().desktop().foregroundWindow(), s.scene.browser);
    s.world().desktop().activateByClick(s.scene.notepad);
    const std::uint64_t taken = s.world().clock().elapsed();
    s.world().runUntil([&] { return s.world().desktop().foregroundWindow() == s.scene.browser; },
                       10'000);
    const std::uint64_t back = s.world().clock().elapsed() - taken;
    EXPECT_EQ(s.world().desktop().foregroundWindow(), s.scene.browser);
    EXPECT_GE(back, 3000u);
    EXPECT_LE(back, 3500u + 20u);
}

// A game that shows each frame seconds late, as a starved machine does: the
// controller waits for its own last input to show before it acts again, and
// a wait that gave up too soon read the old board, dropped pieces on others'
// places and ended in a new game.
TEST(AutoPlay, AGameShownSecondsLateIsPlayedWithoutAWrongDropOrANewGame) {
    AssistantScene s({.seed = 1});
    s.page().setLag(4000);
    ASSERT_TRUE(s.findGame());
    s.press(ids::kAutoPlayButton);
    const practice::TableCounts& c = s.table().counts();
    s.world().runUntil([&] { return c.gamesFinished + c.gamesAbandoned >= 1; }, 1'200'000);
    EXPECT_EQ(c.gamesFinished, 1);
    EXPECT_EQ(c.gamesAbandoned, 0);
    EXPECT_EQ(c.correctDrops, 40);
    EXPECT_EQ(c.wrongDrops, 0);
}

TEST(AutoPlay, APlayTimeOfAnHourStopsAtTheFirstGameEndAfterIt) {
    AssistantScene s({.settings = "[AUTO-PLAY]\nPlayTime:=0\nAlwaysPlayAgain:=1\n"});
    ASSERT_TRUE(s.findGame());
    waitForSolverForever(s);
    EXPECT_EQ(s.host().periodOf(ids::TIMER_PLAY_TIME_LIMIT), 3'600'000u);
    s.world().runFor(3'600'000);
    EXPECT_FALSE(appSettings().AlwaysPlayAgain) << "the hour is up";
    EXPECT_FALSE(s.host().isArmed(ids::TIMER_PLAY_TIME_LIMIT));
    EXPECT_TRUE(controllerFlags().autoPlayActive) << "the game goes on to its end";

    // Let it play: it stops at the end of the game it plays.
    s.dialog->readyForStep = true;
    s.world().runUntil([] { return !controllerFlags().autoPlayActive; }, 1'800'000);
    EXPECT_FALSE(controllerFlags().autoPlayActive);
    EXPECT_EQ(s.table().counts().gamesFinished, 1);
    EXPECT_TRUE(elementShows(s.dialog->display.screenState(), kEndOfGameElement));

    // Switching on again starts another full hour.
    s.press(ids::kAutoPlayButton);
    EXPECT_TRUE(appSettings().AlwaysPlayAgain);
    EXPECT_EQ(s.host().periodOf(ids::TIMER_PLAY_TIME_LIMIT), 3'600'000u);
}

TEST(AutoPlay, TheClockShowsFromAMinuteAfterStartUp) {
    AssistantScene s;
    ASSERT_TRUE(s.findGame());
    const auto runTo = [&](std::uint64_t ms) {
        s.world().runUntil([&] { return s.world().clock().elapsed() >= ms; }, ms);
    };
    runTo(10'000);
    ASSERT_EQ(s.world().clock().elapsed(), 10'000u);
    waitForSolverForever(s);
    const std::string before = s.pane(1);
    runTo(59'500);
    EXPECT_EQ(s.pane(1), before) << "nothing before the clock is enabled";
    runTo(60'500);
    EXPECT_EQ(s.pane(1), "00:00:50");
    runTo(130'500);
    EXPECT_EQ(s.pane(1), "00:02:00");
}

} // namespace
} // namespace tess::test
