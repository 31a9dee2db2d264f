#include "input/MouseInput.h"

#include "input/GeometryOps.h"
#include "platform/Platform.h"

#include <cstdint>

namespace tess {

namespace {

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

} // namespace

PrimaryButton primaryButton() {
    return primaryButtonFor(platform::current().input.buttonsSwapped());
}

std::uint32_t moveCursorTo(std::int32_t x, std::int32_t y) {
    return platform::current().input.moveCursorAbsolute({x, y});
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
    p.input.buttonDown(primary.button);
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
    p.input.buttonUp(primary.button);

    if (restoreCursor) {
        p.clock.sleep(restoreDelay);
        moveCursorTo(saved.x, saved.y);
    }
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
    p.input.buttonDown(primary.button);
    p.clock.sleep(randomClickPause(p.process));
    p.input.buttonUp(primary.button);

    if (restoreCursor) {
        p.clock.sleep(restoreDelay);
        moveCursorTo(saved.x, saved.y);
    }
    return true;
}

bool IsPrimaryButtonDown() {
    return platform::current().input.isKeyDown(primaryButton().key);
}

} // namespace tess
