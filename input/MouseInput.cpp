#include "input/MouseInput.h"

#include "input/GeometryOps.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tess {

namespace {

// ---------------------------------------------------------------------------
// Process-wide state: the buttons and keys this program holds down, in the
// order it pressed them. User-interface thread only.
// ---------------------------------------------------------------------------
struct HeldInput {
    std::vector<platform::MouseButton> buttons;
    std::vector<platform::Key> keys;
    // startInputTiming's record: whether an event came since, the first's
    // and the last's tick, the longest pause between two.
    bool timing = false;
    bool anyEvent = false;
    Tick firstEvent = 0;
    Tick lastEvent = 0;
    std::uint32_t longestPause = 0;
};

HeldInput& heldInput() {
    static HeldInput held;
    return held;
}

void noteEvent() {
    HeldInput& held = heldInput();
    if (!held.timing) {
        return;
    }
    const Tick now = platform::current().clock.tickCount();
    if (!held.anyEvent) {
        held.anyEvent = true;
        held.firstEvent = now;
    } else {
        held.longestPause = std::max(held.longestPause, ticksSince(now, held.lastEvent));
    }
    held.lastEvent = now;
}

template <typename T>
void forget(std::vector<T>& held, T what) {
    held.erase(std::remove(held.begin(), held.end(), what), held.end());
}

// The short random pause between press and release, 8 to 15 ms.
std::uint32_t randomClickPause(platform::Process& process) {
    return static_cast<std::uint32_t>(process.random() % 8 + 8);
}

// Moves a coordinate k steps from `start` toward `target`.
std::int32_t stepToward(std::int32_t start, std::int32_t target, std::int64_t step,
                        std::int64_t k) {
    const std::int64_t moved = target > start ? start + k * step : start - k * step;
    return static_cast<std::int32_t>(moved);
}

std::int64_t legStep(std::int32_t start, std::int32_t target, std::int64_t legs) {
    const std::int64_t distance = std::int64_t{target} - start;
    return (distance < 0 ? -distance : distance) / legs;
}

// A pointer that does not stay where it was put is put there again, a few
// times, a short pause each. Under wine another program's late report of
// the pointer crossing into its window moves the system's pointer back to
// where it was a moment before, and a press then lands beside the game
// (on the assistant's own button, even); a user's hand does the same.
constexpr int kSettleTries = 5;
constexpr std::uint32_t kSettlePauseMs = 20;

template <typename Approach>
bool pointerStaysOn(Point target, Approach approach) {
    platform::Platform& p = platform::current();
    for (int tries = 0; tries < kSettleTries; ++tries) {
        if (p.input.cursorPosition() == target) {
            return true;
        }
        approach();
        p.clock.sleep(kSettlePauseMs);
    }
    return p.input.cursorPosition() == target;
}

void putCursorBack(bool restoreCursor, std::uint32_t restoreDelay, Point saved) {
    if (restoreCursor) {
        platform::current().clock.sleep(restoreDelay);
        moveCursorTo(saved.x, saved.y);
    }
}

} // namespace

PrimaryButton primaryButton() {
    return primaryButtonFor(platform::current().input.buttonsSwapped());
}

std::uint32_t moveCursorTo(std::int32_t x, std::int32_t y) {
    const std::uint32_t sent = platform::current().input.moveCursorAbsolute({x, y});
    noteEvent();
    return sent;
}

bool dragMouse(WindowHandle game, Point from, Point to, bool restoreCursor,
               std::uint32_t restoreDelay, std::uint32_t releaseDelay, std::uint32_t pressDelay,
               bool threeLegs, std::uint32_t holdDelay) {
    platform::Platform& p = platform::current();
    const PrimaryButton primary = primaryButton();
    if (!p.desktop.exists(game)) {
        return false;
    }
    const Point saved = restoreCursor ? p.input.cursorPosition() : Point{};
    windowToScreen(game, from);
    windowToScreen(game, to);

    moveCursorTo(from.x, from.y);
    p.clock.sleep(pressDelay);
    if (!pointerStaysOn(from, [&] { moveCursorTo(from.x, from.y); })) {
        putCursorBack(restoreCursor, restoreDelay, saved);
        return false;
    }
    pressButton(primary.button);
    p.clock.sleep(holdDelay);

    const std::int64_t legs = threeLegs ? 3 : 2;
    const std::int64_t stepX = legStep(from.x, to.x, legs);
    const std::int64_t stepY = legStep(from.y, to.y, legs);
    for (std::int64_t k = 1; k < legs; ++k) {
        moveCursorTo(stepToward(from.x, to.x, stepX, k), stepToward(from.y, to.y, stepY, k));
        p.clock.sleep(50);
    }
    // The game only notices the drop once the pointer has moved onto the
    // target from a neighbouring pixel.
    moveCursorTo(to.x + 1, to.y - 1);
    p.clock.sleep(50);
    moveCursorTo(to.x, to.y);
    p.clock.sleep(100);

    p.clock.sleep(randomClickPause(p.process) + releaseDelay);
    // The button is let go wherever the pointer ends: it must never stay
    // down.
    pointerStaysOn(to, [&] {
        moveCursorTo(to.x + 1, to.y - 1);
        p.clock.sleep(50);
        moveCursorTo(to.x, to.y);
    });
    releaseButton(primary.button);

    putCursorBack(restoreCursor, restoreDelay, saved);
    return true;
}

bool clickInRect(WindowHandle game, const Rect& rect, bool restoreCursor,
                 std::uint32_t restoreDelay, std::uint32_t pressDelay) {
    platform::Platform& p = platform::current();
    const PrimaryButton primary = primaryButton();
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Both numbers are drawn before anything else, x first, so a seeded run
    // picks the same points whatever happens next.
    const std::int32_t x = rect.left + p.process.random() % width;
    const std::int32_t y = rect.top + p.process.random() % height;
    if (!p.desktop.exists(game)) {
        return false;
    }
    const Point saved = restoreCursor ? p.input.cursorPosition() : Point{};
    const Point target = windowToScreen(game, x, y);

    moveCursorTo(target.x, target.y);
    p.clock.sleep(pressDelay);
    if (!pointerStaysOn(target, [&] { moveCursorTo(target.x, target.y); })) {
        putCursorBack(restoreCursor, restoreDelay, saved);
        return false;
    }
    pressButton(primary.button);
    p.clock.sleep(randomClickPause(p.process));
    releaseButton(primary.button);

    putCursorBack(restoreCursor, restoreDelay, saved);
    return true;
}

bool IsPrimaryButtonDown() {
    return platform::current().input.isKeyDown(primaryButton().key);
}

void pressButton(platform::MouseButton button) {
    platform::current().input.buttonDown(button);
    noteEvent();
    std::vector<platform::MouseButton>& held = heldInput().buttons;
    forget(held, button);
    held.push_back(button);
}

void releaseButton(platform::MouseButton button) {
    platform::current().input.buttonUp(button);
    noteEvent();
    forget(heldInput().buttons, button);
}

void pressKey(platform::Key key) {
    platform::current().input.keyDown(key);
    std::vector<platform::Key>& held = heldInput().keys;
    forget(held, key);
    held.push_back(key);
}

void releaseKey(platform::Key key) {
    platform::current().input.keyUp(key);
    forget(heldInput().keys, key);
}

void startInputTiming() {
    HeldInput& held = heldInput();
    held.timing = true;
    held.anyEvent = false;
    held.longestPause = 0;
}

InputTiming inputTiming() {
    const HeldInput& held = heldInput();
    if (!held.anyEvent) {
        return {};
    }
    return {held.longestPause, ticksSince(platform::current().clock.tickCount(), held.firstEvent)};
}

std::uint32_t releaseHeldInput() {
    HeldInput& held = heldInput();
    const auto count = static_cast<std::uint32_t>(held.buttons.size() + held.keys.size());
    // Last pressed, first let go, as a person's fingers would.
    while (!held.buttons.empty()) {
        releaseButton(held.buttons.back());
    }
    while (!held.keys.empty()) {
        releaseKey(held.keys.back());
    }
    return count;
}

} // namespace tess
