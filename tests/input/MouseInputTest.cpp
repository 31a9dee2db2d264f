/*
 * Drives drags, clicks and button queries through a fake platform and reads back what it recorded.
 * Sent input lands in input.events, waits land in clock.sleeps, and random draws come from
 * process, so positions, order, timing and draws can be compared exactly. The records pile up
 * across calls, so a loop that inspects them per case clears them first or starts with a new fake.
 * Calls take window coordinates but events hold screen positions; the two agree only while the
 * game window sits at (0, 0).
 */
#include "input/MouseInput.h"

#include "input/AbsoluteCoordinates.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace tess {
namespace {

using platform::Key;
using platform::MouseButton;
using platform::fake::FakePlatform;
using platform::fake::InputEvent;
using Kind = InputEvent::Kind;

class MouseInputTest : public ::testing::Test {
  protected:
    MouseInputTest() : install_(fake_.platform) {
        fake_.input.cursor = kUserCursor;
        game_ = fake_.desktop.add({.className = "Browser", .rect = {0, 0, 1024, 768}}).handle;
    }

    // Keeps the moves only, in sending order, including the final one that returns the cursor to
    // the user when restoring is on.
    std::vector<Point> movePath() const {
        std::vector<Point> path;
        for (const InputEvent& e : fake_.input.events) {
            if (e.kind == Kind::Move) {
                path.push_back(e.position);
            }
        }
        return path;
    }

    std::vector<Kind> kinds() const {
        std::vector<Kind> result;
        for (const InputEvent& e : fake_.input.events) {
            result.push_back(e.kind);
        }
        return result;
    }

    // Returns a reference into the event list, so it is valid only until the list is cleared or
    // grows. The fallback after a failure needs at least one recorded event.
    const InputEvent& firstOf(Kind kind) const {
        for (const InputEvent& e : fake_.input.events) {
            if (e.kind == kind) {
                return e;
            }
        }
        ADD_FAILURE() << "no such event";
        return fake_.input.events.front();
    }

    static constexpr Point kUserCursor{5, 7};
    FakePlatform fake_;
    platform::ScopedInstall install_;
    WindowHandle game_ = kNoWindow;
};

TEST(AbsoluteCoordinates, NormalisesScreenPixelsToTheFullRange) {
    struct Case {
        Point pixel;
        Size screen;
        NormalisedPoint expected;
    };
    // The divisor is the screen size less one, so the last pixel reaches 65535, and the result is
    // truncated: 959 * 65535 / 1919 = 32750.4 gives 32750.
    const Case cases[] = {
        {{959, 540}, {1920, 1080}, {32750, 32797}},
        {{0, 0}, {1920, 1080}, {0, 0}},
        {{1919, 1079}, {1920, 1080}, {65535, 65535}},
        {{1, 1}, {1920, 1080}, {34, 60}},
        {{640, 512}, {1280, 1024}, {32793, 32799}},
        // A degenerate screen has only position 0 rather than a division by zero.
        {{0, 0}, {1, 1}, {0, 0}},
        {{3, 3}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normaliseScreenPoint(c.pixel, c.screen), c.expected)
            << c.pixel.x << "," << c.pixel.y << " on " << c.screen.width << "x" << c.screen.height;
    }
}

TEST_F(MouseInputTest, MoveCursorToPutsThePointerOnThePixelAndReportsTheEvent) {
    // The return value counts the events sent, so a single move gives 1.
    EXPECT_EQ(moveCursorTo(959, 540), 1u);
    EXPECT_EQ(fake_.input.cursor, (Point{959, 540}));
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Move}));
}

TEST_F(MouseInputTest, DragFollowsItsPathWithAndWithoutThreeLegs) {
    struct Case {
        const char* name;
        Rect window;
        Point from;
        Point to;
        bool threeLegs;
        std::vector<Point> path; // screen positions, before the cursor goes back
    };
    // Each stop is a truncated fraction of the distance, followed by the pixel at (+1, -1) from
    // the target and then the target. With three legs, (100, 100) to (400, 250) steps by (100, 50)
    // twice; with two it stops once at (250, 175). Truncation goes toward zero: from 100 to 95 the
    // half step is -5 / 2 = -2, hence 98.
    const std::vector<Case> cases = {
        {"forward",
         {0, 0, 800, 600},
         {100, 100},
         {400, 250},
         true,
         {{100, 100}, {200, 150}, {300, 200}, {401, 249}, {400, 250}}},
        {"backward",
         {0, 0, 800, 600},
         {400, 250},
         {100, 100},
         true,
         {{400, 250}, {300, 200}, {200, 150}, {101, 99}, {100, 100}}},
        {"ten pixels truncate to steps of three",
         {0, 0, 800, 600},
         {20, 40},
         {30, 40},
         true,
         {{20, 40}, {23, 40}, {26, 40}, {31, 39}, {30, 40}}},
        {"two legs stop once halfway",
         {0, 0, 800, 600},
         {100, 100},
         {400, 250},
         false,
         {{100, 100}, {250, 175}, {401, 249}, {400, 250}}},
        {"two legs round toward the start",
         {0, 0, 800, 600},
         {100, 100},
         {95, 107},
         false,
         {{100, 100}, {98, 103}, {96, 106}, {95, 107}}},
        {"window coordinates become screen coordinates",
         {50, 30, 850, 630},
         {10, 20},
         {40, 80},
         false,
         {{60, 50}, {75, 80}, {91, 109}, {90, 110}}},
        {"mixed directions",
         {0, 0, 800, 600},
         {300, 100},
         {0, 400},
         true,
         {{300, 100}, {200, 200}, {100, 300}, {1, 399}, {0, 400}}},
        {"no distance still overshoots",
         {0, 0, 800, 600},
         {5, 5},
         {5, 5},
         true,
         {{5, 5}, {5, 5}, {5, 5}, {6, 4}, {5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.input.events.clear();
        fake_.input.cursor = kUserCursor;
        // Moves the existing window rather than adding another, so game_ stays valid and the next
        // call must read the new position.
        fake_.desktop.find(game_)->rect = c.window;

        ASSERT_TRUE(dragMouse(game_, c.from, c.to, true, 20, 20, 20, c.threeLegs, 0));

        std::vector<Point> expected = c.path;
        // Restoring is switched on in this call, so one more move back to the user's position
        // follows each listed path.
        expected.push_back(kUserCursor);
        EXPECT_EQ(movePath(), expected);
        // The press happens at the start and the release at the target.
        EXPECT_EQ(firstOf(Kind::ButtonDown).position, c.path.front());
        EXPECT_EQ(firstOf(Kind::ButtonUp).position, c.path.back());
    }
}

TEST_F(MouseInputTest, DragSendsItsEventsInOrderWithEveryPause) {
    struct Case {
        const char* name;
        bool restoreCursor;
        bool threeLegs;
        std::uint32_t restoreDelay, releaseDelay, pressDelay, holdDelay;
        std::vector<Kind> events;
        // Every sleep; kRandom marks the release pause, checked separately.
        std::vector<std::uint32_t> sleeps;
    };
    constexpr std::uint32_t kRandom = 0xFFFFFFFF;
    const Kind M = Kind::Move, D = Kind::ButtonDown, U = Kind::ButtonUp;
    // The second case uses four different delays so that a mix-up shows: 11 comes before the
    // press, 40 after it, and 3 is part of the release pause. The 7 never appears, because the
    // restore delay is slept only when the cursor goes back. A delay of 0 is still recorded as a
    // sleep, as the first case shows.
    const std::vector<Case> cases = {
        {"the move player's drag",
         true,
         true,
         20,
         20,
         20,
         0,
         {M, D, M, M, M, M, U, M},
         {20, 0, 50, 50, 50, 100, kRandom, 20}},
        {"two legs, no restore, a hold",
         false,
         false,
         7,
         3,
         11,
         40,
         {M, D, M, M, M, U},
         {11, 40, 50, 50, 100, kRandom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.input.events.clear();
        fake_.clock.sleeps.clear();
        fake_.input.cursor = kUserCursor;

        ASSERT_TRUE(dragMouse(game_, {100, 100}, {400, 250}, c.restoreCursor, c.restoreDelay,
                              c.releaseDelay, c.pressDelay, c.threeLegs, c.holdDelay));

        EXPECT_EQ(kinds(), c.events);
        // Has to be fatal, since the loop below indexes the recorded sleeps by the expected count.
        ASSERT_EQ(fake_.clock.sleeps.size(), c.sleeps.size());
        for (std::size_t i = 0; i < c.sleeps.size(); ++i) {
            if (c.sleeps[i] == kRandom) {
                EXPECT_GE(fake_.clock.sleeps[i], 8 + c.releaseDelay);
                EXPECT_LE(fake_.clock.sleeps[i], 15 + c.releaseDelay);
            } else {
                EXPECT_EQ(fake_.clock.sleeps[i], c.sleeps[i]) << "sleep " << i;
            }
        }
        if (!c.restoreCursor) {
            // Without a restore the pointer stays on the drop point, not on the overshoot pixel
            // beside it.
            EXPECT_EQ(fake_.input.cursor, (Point{400, 250}));
        }
    }
}

TEST_F(MouseInputTest, DragReleaseWaitsEightToFifteenMsPlusTheReleaseDelay) {
    std::set<std::uint32_t> pauses;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        fake_.process.seedRandom(seed);
        fake_.clock.sleeps.clear();
        fake_.input.events.clear();
        const Tick start = fake_.clock.now;
        ASSERT_TRUE(dragMouse(game_, {100, 100}, {400, 250}, true, 20, 20, 20, true, 0));

        // Index 6 is the release pause: press delay, hold and four path waits come before it, and
        // the restore delay follows. Taking off the fixed 20 leaves the random part.
        const std::uint32_t pause = fake_.clock.sleeps[6] - 20;
        pauses.insert(pause);
        // Down to up: the legs (250 ms) and the release pause.
        EXPECT_EQ(firstOf(Kind::ButtonUp).tick - firstOf(Kind::ButtonDown).tick, 250 + pause + 20);
        // The whole drag with the move player's arguments: 318 to 325 ms.
        const Tick total = fake_.clock.now - start;
        // The sum is 20 before the press, 0 hold, 250 on the path, 20 plus 8 to 15 before the
        // release, and 20 before the restore: 318 to 325.
        EXPECT_GE(total, 318u);
        EXPECT_LE(total, 325u);
    }
    // Demands all eight values, so a range that lost one of its ends would fail even though the
    // bounds above still hold.
    EXPECT_EQ(pauses, (std::set<std::uint32_t>{8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST_F(MouseInputTest, ClickPicksAPointInsideTheRectangleWithoutItsFarEdges) {
    std::set<std::int32_t> xs;
    std::set<std::int32_t> ys;
    // The window is moved off the origin so that a missing conversion to screen coordinates would
    // show; the inserts below take the offset off again.
    fake_.desktop.find(game_)->rect = {100, 200, 900, 800};
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        fake_.process.seedRandom(seed);
        fake_.input.events.clear();
        ASSERT_TRUE(clickInRect(game_, {10, 20, 30, 25}, false, 20, 0));
        const Point at = firstOf(Kind::ButtonDown).position;
        xs.insert(at.x - 100);
        ys.insert(at.y - 200);
    }
    // The right and bottom edges are left out: x runs from 10 to 29, which is 20 values, and y
    // from 20 to 24, which is 5. The 300 seeds have to reach each of them.
    EXPECT_EQ(*xs.begin(), 10);
    EXPECT_EQ(*xs.rbegin(), 29);
    EXPECT_EQ(xs.size(), 20u);
    EXPECT_EQ(*ys.begin(), 20);
    EXPECT_EQ(*ys.rbegin(), 24);
    EXPECT_EQ(ys.size(), 5u);
}

TEST_F(MouseInputTest, ClickDrawsXThenYFromTheProcessRandomSource) {
    fake_.process.seedRandom(42);
    // A second generator with the same seed replays the draws in the order the click must make
    // them: x, y, then the release pause. An added, dropped or swapped draw changes the numbers.
    Lcg expected(42);
    const std::int32_t x = 10 + expected.next() % 20;
    const std::int32_t y = 20 + expected.next() % 5;
    const std::uint32_t pause = static_cast<std::uint32_t>(expected.next() % 8 + 8);

    ASSERT_TRUE(clickInRect(game_, {10, 20, 30, 25}, true, 20, 0));

    EXPECT_EQ(kinds(),
              (std::vector<Kind>{Kind::Move, Kind::ButtonDown, Kind::ButtonUp, Kind::Move}));
    EXPECT_EQ(movePath(), (std::vector<Point>{{x, y}, kUserCursor}));
    // The sleeps are the press delay of 0, the random pause between press and release, and the
    // restore delay of 20. Unlike a drag, a click adds no fixed release delay.
    EXPECT_EQ(fake_.clock.sleeps, (std::vector<std::uint32_t>{0, pause, 20}));
}

TEST_F(MouseInputTest, ClickWithoutRestoreLeavesThePointerAndWaitsThePressDelay) {
    // A rectangle of one pixel leaves (300, 300) as the only possible point, so no seed is needed.
    // The restore delay of 20 must not show up, which leaves two sleeps.
    ASSERT_TRUE(clickInRect(game_, {300, 300, 301, 301}, false, 20, 35));
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Move, Kind::ButtonDown, Kind::ButtonUp}));
    EXPECT_EQ(fake_.input.cursor, (Point{300, 300}));
    ASSERT_EQ(fake_.clock.sleeps.size(), 2u);
    EXPECT_EQ(fake_.clock.sleeps[0], 35u);
    // The press happens only after the press delay.
    EXPECT_EQ(firstOf(Kind::ButtonDown).tick, 35u);
}

TEST_F(MouseInputTest, EmptyRectangleIsNotClicked) {
    // Covers zero width, zero height and a right edge that lies left of the left one. All are
    // refused before any move or wait, even with restoring on.
    const Rect empties[] = {{10, 20, 10, 25}, {10, 20, 30, 20}, {30, 20, 10, 25}};
    for (const Rect& r : empties) {
        EXPECT_FALSE(clickInRect(game_, r, true, 20, 0));
    }
    EXPECT_TRUE(fake_.input.events.empty());
    EXPECT_TRUE(fake_.clock.sleeps.empty());
}

TEST_F(MouseInputTest, SwappedButtonsUseTheRightButtonEverywhere) {
    struct Case {
        bool swapped;
        MouseButton button;
        Key key;
    };
    const Case cases[] = {{false, MouseButton::Left, Key::LeftButton},
                          {true, MouseButton::Right, Key::RightButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swapped ? "swapped" : "normal");
        fake_.input.swapped = c.swapped;
        fake_.input.events.clear();
        ASSERT_TRUE(dragMouse(game_, {1, 1}, {50, 50}, true, 20, 20, 20, true, 0));
        ASSERT_TRUE(clickInRect(game_, {10, 10, 20, 20}, true, 20, 0));
        // Counts downs and ups together: one pair from the drag and one from the click make 4.
        int presses = 0;
        for (const InputEvent& e : fake_.input.events) {
            if (e.kind == Kind::ButtonDown || e.kind == Kind::ButtonUp) {
                EXPECT_EQ(e.button, c.button);
                ++presses;
            }
        }
        EXPECT_EQ(presses, 4);

        // The query must follow the swap as well: the button in use for clicks counts as held, and
        // the other one alone does not.
        fake_.input.keysHeld = {c.key};
        EXPECT_TRUE(IsPrimaryButtonDown());
        fake_.input.keysHeld = {c.key == Key::LeftButton ? Key::RightButton : Key::LeftButton};
        EXPECT_FALSE(IsPrimaryButtonDown());
        fake_.input.keysHeld.clear();
        EXPECT_FALSE(IsPrimaryButtonDown());
    }
}

// Something moves the pointer off its point just after a move (under wine,
// another program's late report of a crossing): the press and the release
// still happen on their points, and when the pointer never stays on the
// press point nothing is pressed at all.
TEST_F(MouseInputTest, APointerMovedOffItsPointIsPutBackBeforeThePressAndTheRelease) {
    const Point from{100, 100};
    const Point to{400, 250};
    struct Case {
        const char* name;
        std::set<std::size_t> pulledBack; // the moves, counted from 0
        bool pressed;
    };
    // The case that never presses works only while these 64 indices cover every move the code
    // tries; a later move would stay put and allow the press.
    std::set<std::size_t> every;
    for (std::size_t i = 0; i < 64; ++i) {
        every.insert(i);
    }
    // A three-legged drag moves to `from`, two stops, the pixel beside `to`,
    // then `to`: moves 0 to 4.
    const std::vector<Case> cases = {
        {"the move onto the press point", {0}, true},
        {"the move onto the press point, three times", {0, 1, 2}, true},
        {"the move onto the drop point", {4}, true},
        {"every move", every, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A platform of its own: the moves are counted from this drag on.
        FakePlatform fresh;
        platform::ScopedInstall install(fresh.platform);
        fresh.input.cursor = kUserCursor;
        fresh.input.movesPulledBack = c.pulledBack;
        const WindowHandle game =
            fresh.desktop.add({.className = "Browser", .rect = {0, 0, 1024, 768}}).handle;

        // The result tells whether the drag was carried out: a pull-back that ends is made good by
        // moving again, while one that never ends gives false.
        EXPECT_EQ(dragMouse(game, from, to, true, 20, 20, 20, true, 0), c.pressed);

        std::vector<Kind> buttons;
        for (const InputEvent& e : fresh.input.events) {
            if (e.kind == Kind::ButtonDown) {
                EXPECT_EQ(e.position, from);
            }
            if (e.kind == Kind::ButtonUp) {
                EXPECT_EQ(e.position, to);
            }
            if (e.kind != Kind::Move) {
                buttons.push_back(e.kind);
            }
        }
        // A drag that was not pressed must not send a release either, so the list has to be empty
        // rather than hold a lone ButtonUp.
        EXPECT_EQ(buttons, c.pressed ? (std::vector<Kind>{Kind::ButtonDown, Kind::ButtonUp})
                                     : std::vector<Kind>{});
        // The pointer goes back to the user either way.
        EXPECT_EQ(fresh.input.events.back().kind, Kind::Move);
        EXPECT_EQ(fresh.input.events.back().position, kUserCursor);
    }

    // A click: the same before its press.
    for (const bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "a click, pulled back once" : "a click, never staying");
        FakePlatform fresh;
        platform::ScopedInstall install(fresh.platform);
        fresh.input.cursor = kUserCursor;
        // Pulling back only move 0 lets the next attempt stay, so the click goes through; pulling
        // back every move makes it give up.
        fresh.input.movesPulledBack = stays ? std::set<std::size_t>{0} : every;
        const WindowHandle game =
            fresh.desktop.add({.className = "Browser", .rect = {0, 0, 1024, 768}}).handle;

        EXPECT_EQ(clickInRect(game, {10, 20, 30, 25}, true, 20, 0), stays);
        std::size_t presses = 0;
        for (const InputEvent& e : fresh.input.events) {
            if (e.kind == Kind::ButtonDown) {
                ++presses;
                EXPECT_GE(e.position.x, 10);
                EXPECT_LT(e.position.x, 30);
                EXPECT_GE(e.position.y, 20);
                EXPECT_LT(e.position.y, 25);
            }
        }
        EXPECT_EQ(presses, stays ? 1u : 0u);
    }
}

TEST_F(MouseInputTest, VanishedWindowSendsNothing) {
    fake_.desktop.remove(game_);
    // Seeds the source so that the draws made by the three refused calls can be counted at the
    // end.
    fake_.process.seedRandom(9);

    EXPECT_FALSE(dragMouse(game_, {100, 100}, {400, 250}, true, 20, 20, 20, true, 0));
    EXPECT_FALSE(clickInRect(game_, {10, 20, 30, 25}, true, 20, 0));
    EXPECT_FALSE(dragMouse(kNoWindow, {100, 100}, {400, 250}, true, 20, 20, 20, true, 0));

    EXPECT_TRUE(fake_.input.events.empty());
    EXPECT_TRUE(fake_.clock.sleeps.empty());
    EXPECT_EQ(fake_.input.cursor, kUserCursor);
    // The click still drew its point first, so a seeded run stays in step.
    Lcg expected(9);
    // Skips the click's x and y. The next number matches only if the click drew nothing further
    // and neither drag drew at all.
    expected.next();
    expected.next();
    EXPECT_EQ(fake_.process.random(), expected.next());
}

// The way out of the program (a signal while a drag holds the button) lets
// go of exactly what the assistant pressed and still holds, whichever
// button is primary; once let go, or after a whole drag, nothing is left.
TEST_F(MouseInputTest, TheWayOutLetsGoOfAButtonHeldInADragAndOfNothingElse) {
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped buttons" : "usual buttons");
        fake_.input.events.clear();
        fake_.input.swapped = swapped;
        const MouseButton primary = swapped ? MouseButton::Right : MouseButton::Left;
        std::uint32_t releasedMidDrag = 0;
        bool asked = false;
        // The request to end arrives while the drag waits with the button down.
        fake_.clock.onSleep = [&] {
            // The hold wait comes directly after the press and is recorded even when it is 0, so
            // the hook runs while ButtonDown is still the latest event.
            const bool pressed =
                !fake_.input.events.empty() && fake_.input.events.back().kind == Kind::ButtonDown;
            if (pressed && !asked) {
                asked = true;
                releasedMidDrag = releaseHeldInput();
                EXPECT_EQ(fake_.input.events.back().kind, Kind::ButtonUp);
                EXPECT_EQ(fake_.input.events.back().button, primary);
            }
        };
        // The drag is not told of the early release: it goes on to its end and still returns true.
        ASSERT_TRUE(dragMouse(game_, {100, 100}, {400, 250}, true, 20, 20, 20, true, 0));
        // The hook captures locals of this loop pass by reference, so it must be removed before
        // they go out of scope.
        fake_.clock.onSleep = nullptr;
        EXPECT_TRUE(asked);
        EXPECT_EQ(releasedMidDrag, 1u);
        EXPECT_EQ(releaseHeldInput(), 0u);

        // A drag and a click played to their end leave nothing to let go.
        fake_.input.events.clear();
        ASSERT_TRUE(dragMouse(game_, {100, 100}, {400, 250}, true, 20, 20, 20, true, 0));
        ASSERT_TRUE(clickInRect(game_, {10, 20, 30, 25}, true, 20, 0));
        // Comparing the event count before and after shows that a call with nothing held sends no
        // stray release.
        const std::size_t sent = fake_.input.events.size();
        EXPECT_EQ(releaseHeldInput(), 0u);
        EXPECT_EQ(fake_.input.events.size(), sent);
    }
    // Keys too: a zoom reset cut short after Control went down.
    fake_.input.events.clear();
    pressKey(Key::Control);
    // One release for one held key; the two events are the press and that release.
    EXPECT_EQ(releaseHeldInput(), 1u);
    ASSERT_EQ(fake_.input.events.size(), 2u);
    EXPECT_EQ(fake_.input.events.back().kind, Kind::KeyUp);
    EXPECT_EQ(fake_.input.events.back().key, Key::Control);
}

} // namespace
} // namespace tess
