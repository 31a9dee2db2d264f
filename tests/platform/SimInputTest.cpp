/*
 * Drives simulated mouse and keyboard input through a SimWorld and checks what reaches the browser
 * page, the desktop and the input's own event log. The shared fixture builds a standard desktop
 * with a recording page inside its browser window, so a test sends input and then reads
 * page.events, the zoom or the foreground window. Which window is in front decides where keys go,
 * so the key tests set it first. Positions are given in screen pixels, while the page records them
 * relative to its own top left corner.
 */
#include "platform/sim/SimPicturePage.h"
#include "platform/sim/SimWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace tess::platform::sim {
namespace {

using Kind = PageEvent::Kind;

// Each test gets a fresh world, so event lists start empty and the foreground window, zoom and log
// carry nothing over from another test.
class SimInputTest : public ::testing::Test {
  protected:
    // The config is a parameter so that a derived fixture can change the world before the desktop
    // is built. The origin is read from the browser's content rectangle, which exists only once
    // addStandardDesktop has returned.
    explicit SimInputTest(const SimConfig& config = {})
        : world(config), scene(world.addStandardDesktop({.page = &page})),
          origin{world.desktop().contentRect(scene.browser).left,
                 world.desktop().contentRect(scene.browser).top} {}

    // Turns page coordinates into screen coordinates; the checks expect the simulation to undo
    // this, so onPage(10, 20) must be recorded as {10, 20}.
    Point onPage(std::int32_t x, std::int32_t y) const { return {origin.x + x, origin.y + y}; }
    SimInput& input() { return world.input(); }
    SimDesktop& desktop() { return world.desktop(); }

    // The order of these members matters, since C++ initialises them in declaration order: the
    // world is handed the page's address, the scene comes from the world, and the origin needs
    // both. Destruction runs in reverse, so the page outlives the world that points to it.
    SimPicturePage page;
    SimWorld world;
    StandardDesktop scene;
    Point origin;
};

TEST_F(SimInputTest, DragReachesThePageThatGotThePressInPageCoordinates) {
    desktop().setForegroundWindow(scene.explorer);
    input().moveCursorAbsolute(onPage(10, 20)); // hovering
    input().buttonDown(MouseButton::Left);
    EXPECT_EQ(desktop().foregroundWindow(), scene.browser); // the press activated it
    EXPECT_TRUE(input().isKeyDown(Key::LeftButton));
    input().moveCursorAbsolute(onPage(110, 70));
    input().moveCursorAbsolute({1500, 600}); // over the explorer, outside the page
    input().buttonUp(MouseButton::Left);
    EXPECT_FALSE(input().isKeyDown(Key::LeftButton));
    input().moveCursorAbsolute({1500, 610}); // released: no longer the page's
    input().moveCursorAbsolute(onPage(3, 4));

    // A captured page is told positions beyond its own area, still measured from its origin and
    // not clamped to its edge.
    const Point outside{1500 - origin.x, 600 - origin.y};
    const std::vector<PageEvent> expected = {
        {.kind = Kind::Move, .at = {10, 20}},
        {.kind = Kind::Down, .at = {10, 20}, .button = MouseButton::Left, .primary = true},
        {.kind = Kind::Move, .at = {110, 70}},
        {.kind = Kind::Move, .at = outside},
        {.kind = Kind::Up, .at = outside, .button = MouseButton::Left, .primary = true},
        {.kind = Kind::Move, .at = {3, 4}},
    };
    EXPECT_EQ(page.events, expected);

    // Seven inputs were sent but the page saw six: log[5], the move to (1500, 610) after the
    // release, went to the explorer. log[3] lies over the explorer too, yet belongs to the
    // browser's view because the button was still down.
    const std::vector<SimInputEvent>& log = input().events();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[3].target, scene.browserView); // captured during the drag
    EXPECT_EQ(log[5].target, scene.explorer);
}

// With K for kKeptEntries, 2K + 10 moves and two button events make 2K + 12 in all, so the first
// kept one has index K + 12. Its x is that index modulo 1000, which is how the front entry shows
// exactly which events were dropped. eventCount() still counts the dropped ones.
TEST_F(SimInputTest, TheEventLogKeepsOnlyTheLatestEvents) {
    // Hours of auto-play must not grow the log without end.
    const std::size_t moves = kKeptEntries * 2 + 10;
    for (std::size_t i = 0; i < moves; ++i) {
        input().moveCursorAbsolute({static_cast<std::int32_t>(i % 1000), 7});
    }
    input().buttonDown(MouseButton::Left);
    input().buttonUp(MouseButton::Left);
    const std::vector<SimInputEvent> log = input().events();
    ASSERT_EQ(log.size(), kKeptEntries);
    EXPECT_EQ(input().eventCount(), moves + 2);
    EXPECT_EQ(log.back().kind, SimInputEvent::Kind::ButtonUp);
    // The oldest kept one is the move that came kKeptEntries events before the end.
    EXPECT_EQ(log.front().cursor.x, static_cast<std::int32_t>((moves + 2 - kKeptEntries) % 1000));
}

TEST_F(SimInputTest, CursorLandsOnExactlyThePixelAndStaysOnTheScreen) {
    struct Case {
        Point asked;
        Point landed;
    };
    // The last two cases are clamped on each axis by itself: (-10, 5000) becomes (0, 1079), the
    // nearest pixel of a 1920x1080 screen. A clamped move still reports one event.
    const Case cases[] = {
        {{959, 540}, {959, 540}}, {{0, 0}, {0, 0}},        {{1919, 1079}, {1919, 1079}},
        {{-10, 5000}, {0, 1079}}, {{2500, -3}, {1919, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(input().moveCursorAbsolute(c.asked), 1u);
        EXPECT_EQ(input().cursorPosition(), c.landed);
    }
    input().moveCursorAbsolute(onPage(0, 0));
    EXPECT_EQ(page.events.back().at, (Point{0, 0}));
    EXPECT_EQ(input().screenSize(), (Size{1920, 1080}));
    EXPECT_EQ(input().dpi(), 96u);
}

TEST_F(SimInputTest, ControlZeroResetsTheZoomOnlyWhenTheBrowserIsInFront) {
    // Control goes down first and comes up last, so it is held for both the press and the release
    // of the zero.
    auto controlZero = [this] {
        input().keyDown(Key::Control);
        input().keyDown(Key::Digit0);
        input().keyUp(Key::Digit0);
        input().keyUp(Key::Control);
    };
    ASSERT_EQ(desktop().zoom(scene.browser), 110);
    ASSERT_EQ(page.zoomPercent, 110);

    desktop().setForegroundWindow(scene.assistant);
    controlZero();
    EXPECT_EQ(desktop().zoom(scene.browser), 110);
    EXPECT_TRUE(page.events.empty());

    desktop().setForegroundWindow(scene.browser);
    input().keyDown(Key::Digit0); // '0' alone is the page's
    input().keyUp(Key::Digit0);
    EXPECT_EQ(desktop().zoom(scene.browser), 110);
    // front() is the lone zero because the page had heard nothing before it, as the check with the
    // assistant in front has just shown.
    EXPECT_EQ(page.events.front(), (PageEvent{.kind = Kind::KeyDown, .key = Key::Digit0}));

    controlZero();
    EXPECT_EQ(desktop().zoom(scene.browser), 100);
    EXPECT_EQ(page.zoomPercent, 100);
    EXPECT_FALSE(input().isKeyDown(Key::Control));
    // The count stays at one, from the lone zero: the zero pressed with Control is taken by the
    // browser for the zoom and does not reach the page.
    EXPECT_EQ(std::count(page.events.begin(), page.events.end(),
                         PageEvent{.kind = Kind::KeyDown, .key = Key::Digit0}),
              1);
}

TEST_F(SimInputTest, ControlMinusStepsTheZoomDownThroughChromiumsSteps) {
    desktop().setForegroundWindow(scene.browser);
    std::vector<std::int32_t> zooms;
    for (int i = 0; i < 10; ++i) {
        input().keyDown(Key::Control);
        input().keyDown(Key::Minus);
        input().keyUp(Key::Minus);
        input().keyUp(Key::Control);
        zooms.push_back(desktop().zoom(scene.browser));
    }
    // Starting from 110, the eighth press reaches 25, the lowest step, and the last two leave it
    // there.
    EXPECT_EQ(zooms, (std::vector<std::int32_t>{100, 90, 80, 75, 67, 50, 33, 25, 25, 25}));
    EXPECT_EQ(page.zoomPercent, 25);
    // '-' alone is the page's.
    input().keyDown(Key::Minus);
    input().keyUp(Key::Minus);
    EXPECT_EQ(desktop().zoom(scene.browser), 25);
    EXPECT_EQ(std::count(page.events.begin(), page.events.end(),
                         PageEvent{.kind = Kind::KeyDown, .key = Key::Minus}),
              1);
}

// A press brings the assistant to the front but leaves it at index 1 of the top-level list, so
// another window stays above even the active one. The press at (100, 1060) hits the taskbar, and
// the assistant keeps the foreground.
TEST_F(SimInputTest, PressActivatesTheWindowUnderTheCursorUnlessItIsTheTaskbar) {
    input().moveCursorAbsolute({1600, 300});
    input().buttonDown(MouseButton::Left);
    input().buttonUp(MouseButton::Left);
    EXPECT_EQ(desktop().foregroundWindow(), scene.assistant);
    EXPECT_EQ(desktop().topLevelWindows()[1], scene.assistant);
    EXPECT_TRUE(page.events.empty());

    input().moveCursorAbsolute({100, 1060});
    input().buttonDown(MouseButton::Left);
    input().buttonUp(MouseButton::Left);
    EXPECT_EQ(desktop().foregroundWindow(), scene.assistant);
}

class SimSwappedInputTest : public SimInputTest {
  protected:
    SimSwappedInputTest() : SimInputTest({.buttonsSwapped = true}) {}
};

// The button names stay physical when swapped: pressing Right sets Key::RightButton and not
// Key::LeftButton, and only the primary flag tells the page which one acts as the main button.
TEST_F(SimSwappedInputTest, PageLearnsWhichPhysicalButtonIsPrimary) {
    EXPECT_TRUE(input().buttonsSwapped());
    input().moveCursorAbsolute(onPage(5, 5));
    input().buttonDown(MouseButton::Right);
    EXPECT_TRUE(input().isKeyDown(Key::RightButton));
    EXPECT_FALSE(input().isKeyDown(Key::LeftButton));
    // The left button is pressed and released inside the right one's press, so both pairs must
    // reach the page in that order, and the capture must be gone once the last button is up.
    input().buttonDown(MouseButton::Left);
    input().buttonUp(MouseButton::Left);
    input().buttonUp(MouseButton::Right);
    const std::vector<PageEvent> expected = {
        {.kind = Kind::Move, .at = {5, 5}},
        {.kind = Kind::Down, .at = {5, 5}, .button = MouseButton::Right, .primary = true},
        {.kind = Kind::Down, .at = {5, 5}, .button = MouseButton::Left, .primary = false},
        {.kind = Kind::Up, .at = {5, 5}, .button = MouseButton::Left, .primary = false},
        {.kind = Kind::Up, .at = {5, 5}, .button = MouseButton::Right, .primary = true},
    };
    EXPECT_EQ(page.events, expected);
    EXPECT_EQ(input().mouseCaptureWindow(), kNoWindow);
}

} // namespace
} // namespace tess::platform::sim
