/*
 * Tests how GameScreen finds the game in a browser window and keeps track of it over repeated
 * calls of locateGameArea. Each call looks at one part of the window, so the tests count calls to
 * learn which part was searched, then read the outcome from the GameScreen and from the
 * process-wide game screen state. The same calls also drive the browser zoom, which depends on the
 * fake clock and on the foreground window. Most tests draw pictures on a fake desktop; the last
 * one runs against the simulated world.
 */
#include "AreaTestSupport.h"
#include "gamescreen/ScreenElements.h"
#include "platform/sim/SimPicturePage.h"
#include "platform/sim/SimWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace tess {
namespace {

using platform::Key;
using platform::fake::InputEvent;
using testing::FakeGameDesktop;
using testing::kLabelGrey;
using testing::kRimOrange;

// Adds a GameScreen to the fake desktop. The search keeps its progress in process-wide state as
// well as in this object, so a fresh start has to clear both.
class GameAreaTest : public FakeGameDesktop {
  protected:
    // Calls locateGameArea until it finds the area; the number of the call
    // that did, or 0 when `calls` calls did not.
    std::int32_t callsUntilFound(std::int32_t calls) {
        // Counting starts at 1 so that 0 is free to mean not found. The loop stops at the first
        // find, because one more call would already search around the new anchor.
        for (std::int32_t i = 1; i <= calls; ++i) {
            if (screen_.locateGameArea()) {
                return i;
            }
        }
        return 0;
    }

    // A fresh start: start-up state, a new GameScreen, an empty screen.
    void restart() {
        // This clears the process-wide values but does not reach into screen_, so its window and
        // anchor are cleared by hand below. The fake clock and the recorded input events are left
        // as they are.
        resetAll();
        screen_.gameWindow = kNoWindow;
        screen_.anchor = {0, 0};
        fill({0, 0, 1199, 899}, testing::kDesktopTeal);
    }

    // Mouse events are left out, so the tests can compare exact counts: one key combination with
    // Control gives four events, two down and two up.
    std::vector<InputEvent> keyEvents() const {
        std::vector<InputEvent> keys;
        for (const InputEvent& e : fake_.input.events) {
            if (e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp) {
                keys.push_back(e);
            }
        }
        return keys;
    }

    GameScreen screen_;
};

// Window 1200 x 900: the quarters meet at (600, 450).
struct SweepCase {
    const char* where;
    Point centre;
    std::int32_t call;
};

// Each call searches one rectangle, so the number of the finding call names the rectangle. A
// picture that straddles a quarter's border is missed by the quarters and needs the strips.
TEST_F(GameAreaTest, TheSweepCoversQuartersThenStripsInOrder) {
    const std::vector<SweepCase> cases = {
        {"top-left quarter", {200, 200}, 1},
        {"top-right quarter", {900, 200}, 2},
        {"bottom-left quarter", {200, 700}, 3},
        {"bottom-right quarter", {900, 700}, 4},
        // Across the middle column: wholly in neither upper quarter.
        {"vertical middle strip", {600, 200}, 5},
        // Across the middle row.
        {"horizontal middle strip", {200, 450}, 6},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.where);
        // Without this, the anchor from the previous case would narrow the next search to the
        // square around it.
        restart();
        put(994, c.centre);
        EXPECT_EQ(callsUntilFound(6), c.call);
        EXPECT_EQ(gameScreenState().area.screenKind, 1);
        EXPECT_EQ(screen_.anchor, c.centre);
        EXPECT_EQ(screen_.elementRects, elementRectsFor(c.centre));
    }
}

TEST_F(GameAreaTest, TheSweepStartsOverAfterSixMisses) {
    EXPECT_EQ(callsUntilFound(6), 0);
    // The step stays at 6 after the last strip; the following call wraps round to 1 and finds the
    // picture in the top-left quarter.
    EXPECT_EQ(gameScreenState().area.searchStep, 6);
    put(994, {200, 200});
    EXPECT_TRUE(screen_.locateGameArea());
    EXPECT_EQ(gameScreenState().area.searchStep, 1);
}

TEST_F(GameAreaTest, AfterAFindOnlyTheSquareAroundTheAnchorIsSearched) {
    put(157, {700, 300});
    // The picture lies right of x = 600 and above y = 450, so the second call, for the top-right
    // quarter, finds it.
    ASSERT_EQ(callsUntilFound(6), 2);
    // Moved by 10: still inside the square around the last anchor.
    fill({0, 0, 1199, 899}, testing::kDesktopTeal);
    put(157, {710, 300});
    ASSERT_TRUE(screen_.locateGameArea());
    // Steps 1 to 6 are the sweep; 7 marks the search around the last anchor.
    EXPECT_EQ(gameScreenState().area.searchStep, 7);
    EXPECT_EQ(screen_.anchor, (Point{710, 300}));
    EXPECT_EQ(gameScreenState().area.screenKind, 3);

    // Moved beyond it: the call misses, resets what belongs to the lost game,
    // and the next call sweeps from the first quarter.
    fill({0, 0, 1199, 899}, testing::kDesktopTeal);
    put(157, {200, 200});
    gameScreenState().reading.tablePhaseDone = true;
    gameScreenState().reading.stuckDetected = true;
    gameScreenState().moves.moveHistory = {{1, 2}};
    solverState().seenPieces.resize(3);
    // Gives the clock a value that can be recognised below: losing the game sets the auto-play
    // start tick to the current time.
    fake_.clock.now = 5000;
    // The picture is on the screen, but 510 pixels left of the old anchor, and this call does not
    // go on to sweep the window.
    EXPECT_FALSE(screen_.locateGameArea());
    EXPECT_EQ(screen_.anchor, (Point{0, 0}));
    EXPECT_EQ(gameScreenState().area.screenKind, 0);
    EXPECT_FALSE(gameScreenState().reading.tablePhaseDone);
    EXPECT_FALSE(gameScreenState().reading.stuckDetected);
    EXPECT_TRUE(gameScreenState().moves.moveHistory.empty());
    EXPECT_TRUE(solverState().seenPieces.empty());
    EXPECT_EQ(controllerFlags().autoPlayStartTick, 5000u);
    EXPECT_TRUE(screen_.locateGameArea());
    EXPECT_EQ(gameScreenState().area.searchStep, 1);
    EXPECT_EQ(screen_.anchor, (Point{200, 200}));
}

TEST_F(GameAreaTest, AOnePixelResizeStartsTheSweepAgain) {
    put(157, {700, 300});
    ASSERT_EQ(callsUntilFound(6), 2);
    ASSERT_TRUE(screen_.locateGameArea());
    EXPECT_EQ(gameScreenState().area.searchStep, 7);
    // The picture stays where it is, so the old square would still hold it. The changed width
    // alone, 1201 instead of 1200, sends the search back to step 1.
    fake_.desktop.find(browser_)->rect.right += 1;
    // The sweep starts at the top-left quarter, which does not hold it.
    EXPECT_FALSE(screen_.locateGameArea());
    EXPECT_EQ(gameScreenState().area.searchStep, 1);
    // Step 2 covers the top-right quarter, where the picture still is.
    EXPECT_TRUE(screen_.locateGameArea());
}

TEST_F(GameAreaTest, ScreenKindsAreTriedInOrderWithinOneRectangle) {
    // Kind 5 and kind 1 in the same quarter: kind 1 comes first.
    put(171, {100, 100});
    // This picture is further right and lower than the other, so the result shows that the order
    // of kinds decides, not the position.
    put(994, {300, 300});
    ASSERT_TRUE(screen_.locateGameArea());
    EXPECT_EQ(gameScreenState().area.screenKind, 1);
    EXPECT_EQ(screen_.anchor, (Point{300, 300}));
}

// One drawing of the button: which label and how much rim it gets, and whether that should be
// accepted as kind 4.
struct YellowCase {
    const char* name;
    bool label;
    Rgb labelColour;
    std::int32_t rimPixels;
    bool rimAbove;
    bool passes;
};

// Finding the button's picture is not enough. When its label or rim fails the check, the same call
// goes on to the other kinds and reports kind 1 instead of a miss.
TEST_F(GameAreaTest, AYellowButtonNeedsItsDarkLabelAndOrangeRim) {
    const Point p{300, 200};
    const std::vector<YellowCase> cases = {
        {"grey label, rim below", true, kLabelGrey, 10, false, true},
        {"black label, rim above", true, Rgb{0, 0, 0}, 10, true, true},
        {"no label", false, kLabelGrey, 10, false, false},
        {"label too light", true, Rgb{40, 40, 40}, 10, false, false},
        {"nine rim pixels", true, kLabelGrey, 9, false, false},
    };
    for (const YellowCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        put(998, p);
        // A kind-1 picture in the same quarter, found when the button fails.
        put(994, {100, 380});
        if (c.label) {
            // Both ends of the rectangle are filled: 10 columns by 11 rows.
            fill({p.x + 40, p.y - 6, p.x + 49, p.y + 4}, c.labelColour); // 110 pixels
        }
        // The rim may lie on either side of the button: its rows start 20 pixels above the anchor
        // or 14 below it.
        const std::int32_t top = c.rimAbove ? p.y - 20 : p.y + 14;
        // Lays the pixels in rows of five. Ten make two full rows and pass; nine leave the second
        // row one short and fail.
        for (std::int32_t i = 0; i < c.rimPixels; ++i) {
            set({p.x + 22 + i % 5, top + i / 5}, kRimOrange);
        }
        ASSERT_TRUE(screen_.locateGameArea());
        EXPECT_EQ(gameScreenState().area.screenKind, c.passes ? 4 : 1);
        EXPECT_EQ(screen_.anchor, (c.passes ? p : Point{100, 380}));
        // The button's left end was found either way.
        if (!c.passes) {
            EXPECT_EQ(gameScreenState().area.lastAnchor, (Point{100, 380}));
        }
    }
}

// The anchor's x must be strictly below a third of the width, so 399 counts as left and 400 does
// not. Both lie in the top-left quarter, which is why one call is enough.
TEST_F(GameAreaTest, TheLeftThirdEndsOneColumnBeforeAThirdOfTheWidth) {
    // W = 1200, so a third is 400.
    for (const auto& [x, leftThird] : {std::pair{399, true}, std::pair{400, false}}) {
        SCOPED_TRACE(x);
        restart();
        putYellowButton({x, 200}, 997);
        ASSERT_EQ(callsUntilFound(1), 1);
        EXPECT_EQ(gameScreenState().area.screenKind, 4);
        EXPECT_EQ(gameScreenState().area.anchorInLeftThird, leftThird);
    }
}

TEST_F(GameAreaTest, WithTheButtonHeldNothingIsSearchedAndTheLastAnswerStands) {
    put(157, {300, 300});
    ASSERT_TRUE(screen_.locateGameArea());
    // An unchanged count later proves that the screen was not even captured while the button was
    // down.
    const std::int32_t captures = fake_.desktop.captureCount;
    fake_.input.keysHeld = {Key::LeftButton};
    fill({0, 0, 1199, 899}, testing::kDesktopTeal);
    // The picture is gone by now, so true can only come from the anchor that was kept. The screen
    // kind, however, is back at 0.
    EXPECT_TRUE(screen_.locateGameArea());
    EXPECT_EQ(fake_.desktop.captureCount, captures);
    EXPECT_EQ(screen_.anchor, (Point{300, 300}));
    EXPECT_EQ(gameScreenState().area.searchStep, 1);
    EXPECT_EQ(gameScreenState().area.screenKind, 0);
    // With swapped buttons the primary one is the right button.
    fake_.input.swapped = true;
    // The held left button is now the secondary one and no longer blocks the search, which looks
    // around the anchor, finds the picture gone and misses.
    EXPECT_FALSE(screen_.locateGameArea());
}

TEST_F(GameAreaTest, TheGameIsInFrontOnlyWhileItsWindowIsTheForegroundWindow) {
    put(157, {300, 300});
    ASSERT_TRUE(screen_.locateGameArea());
    EXPECT_TRUE(screen_.isGameAreaKnown());
    EXPECT_TRUE(screen_.isGameForeground());
    const WindowHandle other = addWindow("Notepad", "notes.txt - Notepad", {0, 0, 300, 200});
    fake_.desktop.foreground = other;
    // The anchor is still known here; the foreground window alone makes the answer false.
    EXPECT_FALSE(screen_.isGameForeground());
    screen_.activateGameWindow();
    EXPECT_EQ(fake_.desktop.foreground, browser_);
    EXPECT_TRUE(screen_.isGameForeground());
    // An anchor on the window's left or top edge does not count as known.
    screen_.anchor = {0, 300};
    // With x = 0 the area is unknown, and the foreground check fails along with it although the
    // browser is still in front.
    EXPECT_FALSE(screen_.isGameAreaKnown());
    EXPECT_FALSE(screen_.isGameForeground());
}

TEST_F(GameAreaTest, NoGameWindowForgetsTheAnchor) {
    put(157, {300, 300});
    ASSERT_TRUE(screen_.locateGameArea());
    // A hidden window no longer qualifies as the game window, so the anchor goes too, even though
    // the picture is still drawn on the screen.
    fake_.desktop.find(browser_)->visible = false;
    EXPECT_FALSE(screen_.locateGameArea());
    EXPECT_EQ(screen_.anchor, (Point{0, 0}));
    EXPECT_FALSE(screen_.hasGameWindow());
    EXPECT_FALSE(screen_.isGameAreaKnown());
}

TEST_F(GameAreaTest, TheZoomIsResetOnceAfterThreeSecondsInFront) {
    fake_.clock.now = 1000;
    // This call first sees the window and starts the wait at 1000. At 3999 only 2999 ms have
    // passed; at 4000 the full 3000 have.
    screen_.locateGameArea();
    EXPECT_TRUE(gameScreenState().area.zoomResetPending);
    fake_.clock.now = 3999;
    screen_.locateGameArea();
    EXPECT_TRUE(keyEvents().empty());
    fake_.clock.now = 4000;
    screen_.locateGameArea();
    const std::vector<InputEvent> keys = keyEvents();
    // The digit is pressed and released inside the Control press, so the browser sees the
    // combination and neither key stays down.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(keys[0].key, Key::Control);
    EXPECT_EQ(keys[1].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(keys[1].key, Key::Digit0);
    EXPECT_EQ(keys[2].kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(keys[2].key, Key::Digit0);
    EXPECT_EQ(keys[3].kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(keys[3].key, Key::Control);
    EXPECT_FALSE(gameScreenState().area.zoomResetPending);
    fake_.clock.now = 90000;
    screen_.locateGameArea();
    // The count has not moved after another 86 seconds, so the reset is not repeated for the same
    // window.
    EXPECT_EQ(keyEvents().size(), 4u);
}

// The wait runs from the first sight of the window, not from its coming to the front. With 10
// seconds gone, the first call that finds it in front sends the keys at once.
TEST_F(GameAreaTest, TheZoomWaitsWhileTheGameWindowIsNotInFront) {
    fake_.desktop.foreground = kNoWindow;
    screen_.locateGameArea();
    fake_.clock.now = 10000;
    screen_.locateGameArea();
    EXPECT_TRUE(keyEvents().empty());
    EXPECT_TRUE(gameScreenState().area.zoomResetPending);
    fake_.desktop.foreground = browser_;
    screen_.locateGameArea();
    EXPECT_EQ(keyEvents().size(), 4u);
}

// A browser at a display scale the game is not found at: after the reset,
// every sweep that misses (and one reading for the browser to redraw) takes
// the zoom one step down; after seven steps the zoom goes back to 100 % and
// the player is to be told. Nothing is sent while the browser is not in front.
TEST_F(GameAreaTest, EverySweepThatMissesAfterTheResetStepsTheZoomDownThenItGivesUp) {
    // Leaves out Control and the releases, so each zoom command shows up as one key.
    const auto keysPressed = [this] {
        std::vector<Key> pressed;
        for (const InputEvent& e : keyEvents()) {
            if (e.kind == InputEvent::Kind::KeyDown && e.key != Key::Control) {
                pressed.push_back(e.key);
            }
        }
        return pressed;
    };
    fake_.clock.now = 0;
    screen_.locateGameArea();
    fake_.clock.now = 3000;
    screen_.locateGameArea(); // the reset, and the first miss
    ASSERT_EQ(keysPressed(), std::vector<Key>{Key::Digit0});
    // With the miss above this makes six, a full sweep at the reset zoom. The step down is not due
    // before the next call in front.
    callsUntilFound(5);
    EXPECT_EQ(keysPressed().size(), 1u) << "a sweep and one reading more";
    fake_.desktop.foreground = kNoWindow;
    callsUntilFound(3);
    EXPECT_EQ(keysPressed().size(), 1u) << "not while the browser is not in front";
    fake_.desktop.foreground = browser_;
    callsUntilFound(1);
    EXPECT_EQ(keysPressed(), (std::vector<Key>{Key::Digit0, Key::Minus}));
    // Each zoom step takes seven calls, six for the sweep and one for the redraw, so 42 calls
    // bring six more steps.
    callsUntilFound(6 * 7);
    // One reset followed by seven steps down.
    std::vector<Key> expected(8, Key::Minus);
    expected.front() = Key::Digit0;
    EXPECT_EQ(keysPressed(), expected);
    // The last step has been sent but its zoom has not been swept yet, so it is too early to give
    // up.
    EXPECT_FALSE(gameScreenState().area.noZoomFits);
    callsUntilFound(7);
    expected.push_back(Key::Digit0);
    EXPECT_EQ(keysPressed(), expected);
    EXPECT_TRUE(gameScreenState().area.noZoomFits);
    // Thirty calls would be enough for four more rounds of seven.
    callsUntilFound(30);
    EXPECT_EQ(keysPressed().size(), expected.size()) << "it gives up once";

    // The player sets a scale that fits: the game is found, the advice goes.
    put(994, {200, 200});
    EXPECT_GT(callsUntilFound(6), 0);
    EXPECT_FALSE(gameScreenState().area.noZoomFits);
}

// A window to switch to, and whether its zoom should be reset. The child's title matters where the
// class name alone does not tell which program is running.
struct BrowserCase {
    const char* className;
    const char* childTitle; // nullptr: no child
    bool reset;
};

// A window of an unknown kind must not receive the keys, yet its pending flag is cleared as well,
// so the decision is made once for each change of window.
TEST_F(GameAreaTest, OnlyKnownBrowsersGetTheZoomKeysAfterAWindowChange) {
    const std::vector<BrowserCase> cases = {
        {"IEFrame", nullptr, true},
        {"MozillaWindowClass", nullptr, true},
        {"ApplicationFrameWindow", "Velmoor Jigsaw - microsoft edge", true},
        {"ApplicationFrameWindow", "Calculator", false},
        {"SomeViewerFrame", nullptr, false},
    };
    // The first window gets its reset; every change of window raises it again.
    fake_.clock.now = 0;
    screen_.locateGameArea();
    fake_.clock.now = 3000;
    screen_.locateGameArea();
    std::size_t expectedKeys = 4;
    ASSERT_EQ(keyEvents().size(), expectedKeys);
    // The clock moves on by 3000 ms for each window, because each change starts a new wait.
    Tick now = 3000;
    for (const BrowserCase& c : cases) {
        SCOPED_TRACE(c.className);
        const WindowHandle window = addWindow(c.className, "Velmoor Jigsaw", {0, 0, 1000, 800});
        if (c.childTitle != nullptr) {
            addWindow("Windows.UI.Core.CoreWindow", c.childTitle, {0, 0, 10, 10}, window);
        }
        fake_.desktop.foreground = window;
        // The first call takes over the new window and raises the flag; the second, three seconds
        // later, sends the keys or drops them.
        screen_.locateGameArea();
        EXPECT_EQ(screen_.gameWindow, window);
        EXPECT_TRUE(gameScreenState().area.zoomResetPending);
        now += 3000;
        fake_.clock.now = now;
        screen_.locateGameArea();
        EXPECT_FALSE(gameScreenState().area.zoomResetPending);
        // Events are not cleared between cases, so the count adds up: 4 for the first window and 4
        // for each of three browsers make 16.
        expectedKeys += c.reset ? 4 : 0;
        EXPECT_EQ(keyEvents().size(), expectedKeys);
    }
}

// Runs the search and the zoom keys against the simulated browser, where the result is a changed
// zoom and not just a list of recorded keys. There is no fixture here, so the test resets the
// process-wide state itself, before and after.
TEST(GameAreaSimTest, TheSimBrowserIsFoundAndItsZoomReset) {
    resetGameScreenState();
    resetPixelState();
    resetControllerFlags();
    // Declared before the world, which is given a pointer to it, so that it is destroyed after the
    // world.
    platform::sim::SimPicturePage page;
    platform::sim::SimWorld world;
    const auto scene = world.addStandardDesktop({.page = &page, .zoomPercent = 110});
    platform::ScopedInstall installed(world.platform());
    controllerFlags().mainWindowHandle = scene.assistant;
    GameScreen screen;
    // A miss still picks the game window and starts the three-second wait for the zoom reset.
    EXPECT_FALSE(screen.locateGameArea());
    EXPECT_EQ(screen.gameWindow, scene.browser);
    world.runFor(3000);
    screen.locateGameArea();
    // The browser started at 110, so 100 shows that the key combination took effect.
    EXPECT_EQ(world.desktop().zoom(scene.browser), 100);
    resetGameScreenState();
    resetPixelState();
    resetControllerFlags();
}

} // namespace
} // namespace tess
