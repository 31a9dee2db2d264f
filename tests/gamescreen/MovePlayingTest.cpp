#include "AreaTestSupport.h"
#include "gamescreen/ScreenElements.h"

#include <gtest/gtest.h>
#include <vector>

namespace tess {
namespace {

using platform::Key;
using platform::fake::InputEvent;
using testing::FakeGameDesktop;
using Kind = InputEvent::Kind;

// A game found at (700, 200) in the browser (window 1200 x 900), auto-play
// on, the game in front.
class MovePlayingTest : public FakeGameDesktop {
  protected:
    static constexpr Point kAnchor{700, 200};

    MovePlayingTest() {
        screen_.gameWindow = browser_;
        screen_.anchor = kAnchor;
        screen_.elementRects = elementRectsFor(kAnchor);
        gameScreenState().area.screenKind = 3;
        controllerFlags().autoPlayActive = true;
        fake_.clock.now = 10000;
    }

    std::vector<InputEvent> events(Kind kind) const {
        std::vector<InputEvent> out;
        for (const InputEvent& e : fake_.input.events) {
            if (e.kind == kind) {
                out.push_back(e);
            }
        }
        return out;
    }

    // Screen position of a window point of the browser.
    static Point onScreen(Point window) {
        return {kBrowserRect.left + window.x, kBrowserRect.top + window.y};
    }

    static bool inside(Point screenPoint, Rect windowRect) {
        const Point p{screenPoint.x - kBrowserRect.left, screenPoint.y - kBrowserRect.top};
        return windowRect.left <= p.x && p.x < windowRect.right && windowRect.top <= p.y &&
               p.y < windowRect.bottom;
    }

    void setMove(Point from, Point to) {
        solverState().currentMove.setFrom(from);
        solverState().currentMove.setTo(to);
    }

    GameScreen screen_;
};

struct RefusalCase {
    const char* name;
    ActionList actions;
    bool autoPlay;
    bool alwaysPlayAgain;
    bool singleHint;
    bool foreground;
    bool buttonHeld;
    bool areaKnown;
    std::size_t clicks;   // presses of the button
    std::uint32_t waited; // virtual milliseconds of pausing between actions
};

TEST_F(MovePlayingTest, RefusalsEndTheListQuietly) {
    const std::vector<RefusalCase> cases = {
        {"empty list", {}, true, true, false, true, false, true, 0, 0},
        {"auto-play off", {2, 3}, false, true, false, true, false, true, 0, 0},
        {"play again not wanted", {14}, true, false, false, true, false, true, 0, 0},
        {"stops before play again", {2, 14}, true, false, false, true, false, true, 1, 602},
        {"a played hint may play again", {14}, true, false, true, true, false, true, 1, 0},
        {"play again wanted", {2, 14}, true, true, false, true, false, true, 2, 602},
        {"game not in front", {2}, true, true, false, false, false, true, 0, 0},
        {"button held", {2}, true, true, false, true, true, true, 0, 0},
        {"no game area", {2}, true, true, false, true, false, false, 0, 0},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.input.events.clear();
        controllerFlags().autoPlayActive = c.autoPlay;
        controllerFlags().singleHintMode = c.singleHint;
        appSettings().AlwaysPlayAgain = c.alwaysPlayAgain;
        fake_.desktop.foreground = c.foreground ? browser_ : kNoWindow;
        fake_.input.keysHeld =
            c.buttonHeld ? std::vector<Key>{Key::LeftButton} : std::vector<Key>{};
        screen_.anchor = c.areaKnown ? kAnchor : Point{0, 0};
        const Tick start = fake_.clock.now;
        EXPECT_TRUE(screen_.playActions(c.actions));
        EXPECT_EQ(events(Kind::ButtonDown).size(), c.clicks);
        // A click takes 8 to 15 ms between press and release, then 20 ms
        // before the pointer goes back.
        const std::uint32_t elapsed = fake_.clock.now - start;
        EXPECT_GE(elapsed, c.waited + c.clicks * 28);
        EXPECT_LE(elapsed, c.waited + c.clicks * 35);
    }
}

TEST_F(MovePlayingTest, ActionsArePacedByThePlaySpeedAndNotAfterTheLast) {
    appSettings().PlaySpeed = 2;
    const ActionList actions{2, 3, 8};
    ASSERT_TRUE(screen_.playActions(actions));
    const auto downs = events(Kind::ButtonDown);
    const auto ups = events(Kind::ButtonUp);
    const auto moves = events(Kind::Move);
    ASSERT_EQ(downs.size(), 3u);
    ASSERT_EQ(ups.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each click lands inside its element's rectangle, pressed at once.
        EXPECT_TRUE(
            inside(downs[i].position, screen_.elementRects[static_cast<std::size_t>(actions[i])]));
        EXPECT_GE(ups[i].tick - downs[i].tick, 8u);
        EXPECT_LE(ups[i].tick - downs[i].tick, 15u);
        // The pointer goes back 20 ms after the release.
        EXPECT_EQ(moves[2 * i + 1].tick - ups[i].tick, 20u);
    }
    // 20 ms to put the pointer back, then 602 ms of pause.
    EXPECT_EQ(downs[1].tick - ups[0].tick, 622u);
    EXPECT_EQ(downs[2].tick - ups[1].tick, 622u);
    EXPECT_EQ(fake_.clock.now - ups[2].tick, 20u);
}

TEST_F(MovePlayingTest, EveryActionResetsTheAutoPlayTick) {
    appSettings().PlaySpeed = 1;
    ASSERT_TRUE(screen_.playActions({2, 3}));
    const auto downs = events(Kind::ButtonDown);
    ASSERT_EQ(downs.size(), 2u);
    // Set right before the second click, after the 301 ms pause.
    EXPECT_EQ(controllerFlags().autoPlayStartTick, downs[1].tick);
}

TEST_F(MovePlayingTest, SwitchingAutoPlayOffDuringAPauseStopsTheList) {
    fake_.host.onPump = [] { controllerFlags().autoPlayActive = false; };
    ASSERT_TRUE(screen_.playActions({2, 3, 8}));
    EXPECT_EQ(events(Kind::ButtonDown).size(), 1u);
}

TEST_F(MovePlayingTest, AClickOnARectangleOutsideTheWindowIsSkippedButThePauseStays) {
    screen_.elementRects[2] = {1150, 100, 1210, 120}; // right edge past 1200
    appSettings().PlaySpeed = 1;
    const Tick start = fake_.clock.now;
    ASSERT_TRUE(screen_.playActions({2, 3}));
    const auto downs = events(Kind::ButtonDown);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_TRUE(inside(downs[0].position, screen_.elementRects[3]));
    EXPECT_EQ(downs[0].tick - start, 301u);
}

TEST_F(MovePlayingTest, ADragFollowsItsPathWithItsPauses) {
    const Point from{300, 400};
    const Point to{600, 700};
    setMove(from, to);
    fake_.input.cursor = {5, 5};
    ASSERT_TRUE(screen_.playActions({kDragCurrentMove}));
    const auto& ev = fake_.input.events;
    ASSERT_GE(ev.size(), 8u);
    // Press at `from` after 20 ms, two stops on the way, one pixel right and
    // up of `to`, then `to`, release, and the pointer back where it was.
    EXPECT_EQ(ev[0].kind, Kind::Move);
    EXPECT_EQ(ev[0].position, onScreen(from));
    EXPECT_EQ(ev[1].kind, Kind::ButtonDown);
    EXPECT_EQ(ev[1].tick - ev[0].tick, 20u);
    EXPECT_EQ(ev[2].position, onScreen({400, 500}));
    EXPECT_EQ(ev[3].position, onScreen({500, 600}));
    EXPECT_EQ(ev[4].position, onScreen({to.x + 1, to.y - 1}));
    EXPECT_EQ(ev[5].position, onScreen(to));
    EXPECT_EQ(ev[6].kind, Kind::ButtonUp);
    // 100 ms on the target, 8 to 15 ms more, and the 20 ms release delay.
    EXPECT_GE(ev[6].tick - ev[5].tick, 128u);
    EXPECT_LE(ev[6].tick - ev[5].tick, 135u);
    EXPECT_EQ(ev[7].kind, Kind::Move);
    EXPECT_EQ(ev[7].position, (Point{5, 5}));
    EXPECT_EQ(ev[7].tick - ev[6].tick, 20u);
    EXPECT_EQ(ev.size(), 8u);
}

TEST_F(MovePlayingTest, UnusableOrEdgeEndsDragNothing) {
    struct Case {
        const char* name;
        Point from;
        Point to;
    };
    const std::vector<Case> cases = {
        {"from (0, 0)", {0, 0}, {600, 700}},
        {"from (-1, -1)", {-1, -1}, {600, 700}},
        {"from 2 from the left edge", {2, 300}, {600, 700}},
        {"from 2 from the top edge", {300, 2}, {600, 700}},
        {"from 2 from the right edge", {1198, 300}, {600, 700}},
        // A move half cleared while the worker stored it: `to` is gone.
        {"to (-1, -1)", {300, 400}, {-1, -1}},
        {"to (0, 0)", {300, 400}, {0, 0}},
        {"to beyond the window", {300, 400}, {1201, 700}},
        {"to above the window", {300, 400}, {600, -5}},
    };
    for (const auto& [name, from, to] : cases) {
        SCOPED_TRACE(name);
        setMove(from, to);
        ASSERT_TRUE(screen_.playActions({kDragCurrentMove}));
        EXPECT_TRUE(fake_.input.events.empty());
        EXPECT_TRUE(gameScreenState().moves.moveHistory.empty());
    }
    // Three pixels from the edge is far enough.
    setMove({3, 300}, {600, 700});
    ASSERT_TRUE(screen_.playActions({kDragCurrentMove}));
    EXPECT_EQ(events(Kind::ButtonDown).size(), 1u);
}

TEST_F(MovePlayingTest, ADragOutOfReachIsRefusedSaidAndKeepsTheStuckClock) {
    // Ends outside the window, or inside it but off the screen (where the
    // pointer cannot go): nothing is pressed, the stuck rule's clock keeps
    // running, and the board is marked out of reach until a drag is played.
    struct Case {
        const char* name;
        Rect browser;
        Point from;
        Point to;
    };
    const std::vector<Case> cases = {
        {"to beyond the window", kBrowserRect, {300, 400}, {1201, 700}},
        {"from off the screen's left edge", {-300, 50, 900, 950}, {200, 400}, {600, 700}},
        {"to off the screen's right edge", {1000, 50, 2200, 950}, {300, 400}, {1000, 700}},
        {"to below the screen", {100, 500, 1300, 1400}, {300, 400}, {600, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.desktop.moveWindow(browser_, c.browser, false);
        controllerFlags().autoPlayStartTick = 1234;
        setMove(c.from, c.to);
        ASSERT_TRUE(screen_.playActions({kDragCurrentMove, kDragCurrentMove}));
        EXPECT_TRUE(events(Kind::ButtonDown).empty());
        EXPECT_EQ(controllerFlags().autoPlayStartTick, 1234u);
        EXPECT_TRUE(GameScreen::boardOutOfReach());
    }
    fake_.desktop.moveWindow(browser_, kBrowserRect, false);
    // A half-cleared move says nothing about the board.
    setMove({300, 400}, {-1, -1});
    ASSERT_TRUE(screen_.playActions({kDragCurrentMove}));
    EXPECT_TRUE(GameScreen::boardOutOfReach());
    // The next drag played clears it and restarts the clock.
    setMove({300, 400}, {600, 700});
    ASSERT_TRUE(screen_.playActions({kDragCurrentMove}));
    EXPECT_EQ(events(Kind::ButtonDown).size(), 1u);
    EXPECT_FALSE(GameScreen::boardOutOfReach());
    EXPECT_NE(controllerFlags().autoPlayStartTick, 1234u);
}

class RepeatCheckTest : public MovePlayingTest {
  protected:
    RepeatCheckTest() {
        gameScreenState().reading.currentPiece.topEdge = "0123";
        gameScreenState().reading.currentPiece.width = 80;
    }
    void dragTo(Point to) {
        setMove({300, 400}, to);
        ASSERT_TRUE(screen_.playActions({kDragCurrentMove}));
    }
};

TEST_F(RepeatCheckTest, TheFifthRepeatWithTheSamePieceIsStuck) {
    const Point p{500, 600};
    dragTo(p); // new point
    for (std::int32_t repeat = 1; repeat <= 4; ++repeat) {
        dragTo(p);
        EXPECT_EQ(gameScreenState().moves.stuckCounter, repeat);
        EXPECT_FALSE(gameScreenState().reading.stuckDetected);
    }
    dragTo(p);
    EXPECT_TRUE(gameScreenState().reading.stuckDetected);
    EXPECT_EQ(gameScreenState().moves.moveHistory, (std::vector<Point>{p}));
    EXPECT_EQ(gameScreenState().moves.previousPiece, gameScreenState().reading.currentPiece);
}

TEST_F(RepeatCheckTest, ANewPointAnotherPieceOrAnotherScreenResetsTheCount) {
    const Point p{500, 600};
    dragTo(p);
    dragTo(p);
    dragTo(p);
    EXPECT_EQ(gameScreenState().moves.stuckCounter, 2);
    dragTo({510, 600});
    EXPECT_EQ(gameScreenState().moves.stuckCounter, 0);

    dragTo(p);
    EXPECT_EQ(gameScreenState().moves.stuckCounter, 1);
    // The same point with another piece in hand.
    gameScreenState().reading.currentPiece.width = 81;
    dragTo(p);
    EXPECT_EQ(gameScreenState().moves.stuckCounter, 0);
    dragTo(p);
    EXPECT_EQ(gameScreenState().moves.stuckCounter, 1);
    // Not on the table screen.
    gameScreenState().area.screenKind = 4;
    dragTo(p);
    EXPECT_EQ(gameScreenState().moves.stuckCounter, 0);
}

TEST_F(RepeatCheckTest, TheHistoryHoldsAHundredDropPointsAndEmptiesOnTheNext) {
    for (std::int32_t i = 0; i < 100; ++i) {
        dragTo({400 + i, 600});
    }
    EXPECT_EQ(gameScreenState().moves.moveHistory.size(), 100u);
    dragTo({700, 600});
    EXPECT_TRUE(gameScreenState().moves.moveHistory.empty());
    EXPECT_EQ(gameScreenState().moves.stuckCounter, 0);
}

} // namespace
} // namespace tess
