/*
 * Turns synthesised mouse and key calls into logged events and page callbacks. Each call updates
 * the cursor or the held keys, picks a target window, records the event and then tells the
 * target's page, if it has one. Mouse calls share captureWindow_, set by a press and cleared when
 * the last button comes up; key calls ask the desktop for the foreground window each time.
 */
#include "platform/sim/SimInput.h"

#include <algorithm>
#include <array>

namespace tess::platform::sim {

namespace {

// The zoom levels the simulated browser steps through, Chromium's.
constexpr std::array<std::int32_t, 17> kZoomSteps{25,  33,  50,  67,  75,  80,  90,  100, 110,
                                                  125, 150, 175, 200, 250, 300, 400, 500};

// The next step below `percent`, or `percent` itself at the lowest.
std::int32_t zoomStepBelow(std::int32_t percent) {
    // lower_bound gives the first step not below the percentage, so the one before it is strictly
    // smaller: 100 gives 90, 105 gives 100, and 25 stays 25.
    const auto below = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
    return below == kZoomSteps.begin() ? percent : *std::prev(below);
}

} // namespace

SimInput::SimInput(SimDesktop& desktop, const SimClock& clock, bool buttonsSwapped,
                   std::uint32_t dpi)
    : desktop_(desktop), clock_(clock), swapped_(buttonsSwapped), dpi_(dpi) {}

Key SimInput::keyOf(MouseButton button) {
    return button == MouseButton::Left ? Key::LeftButton : Key::RightButton;
}

bool SimInput::anyButtonHeld() const {
    return isKeyDown(Key::LeftButton) || isKeyDown(Key::RightButton);
}

bool SimInput::isKeyDown(Key key) const {
    return held_.contains(key);
}

void SimInput::record(SimInputEvent::Kind kind, MouseButton button, Key key, WindowHandle target) {
    events_.add({.kind = kind,
                 .cursor = cursor_,
                 .button = button,
                 .key = key,
                 .target = target,
                 .tick = clock_.tickCount()});
}

SimPage* SimInput::pageAt(WindowHandle view, Point& local) const {
    const WindowHandle browser = desktop_.browserOfView(view);
    SimPage* page = desktop_.page(browser);
    if (page == nullptr) {
        return nullptr;
    }
    // Local coordinates are written only when a page is found. They may be negative or beyond the
    // view during a drag: cursor x 90 with the view's left edge at 100 gives -10.
    const Rect content = desktop_.outerRect(view);
    local = {cursor_.x - content.left, cursor_.y - content.top};
    return page;
}

std::uint32_t SimInput::moveCursorAbsolute(Point screen) {
    const Size size = desktop_.screenSize();
    // The last pixel is size - 1, so x = 5000 on a screen 1920 wide becomes 1919. The inner max
    // keeps the clamp's bounds in order when the screen size is zero.
    cursor_ = {std::clamp(screen.x, 0, std::max(size.width - 1, 0)),
               std::clamp(screen.y, 0, std::max(size.height - 1, 0))};
    const WindowHandle target =
        captureWindow_ != kNoWindow ? captureWindow_ : desktop_.windowAt(cursor_);
    record(SimInputEvent::Kind::Move, MouseButton::Left, Key::Control, target);
    Point local;
    if (SimPage* page = pageAt(target, local)) {
        page->mouseMove(local);
    }
    return 1;
}

std::uint32_t SimInput::buttonDown(MouseButton button) {
    // Has to be read before the button joins held_, or no press would count as the first.
    const bool firstPress = !anyButtonHeld();
    held_.insert(keyOf(button));
    WindowHandle target = captureWindow_;
    // A second button pressed during a drag keeps the first one's target and activates nothing. If
    // the first press hit no window, the lookup is made again.
    if (firstPress || target == kNoWindow) {
        target = desktop_.windowAt(cursor_);
        captureWindow_ = target;
        desktop_.activateByClick(target);
    }
    record(SimInputEvent::Kind::ButtonDown, button, Key::Control, target);
    Point local;
    if (SimPage* page = pageAt(target, local)) {
        // Primary is left with normal buttons and right with swapped ones: for left and swapped,
        // false == true gives false.
        page->mouseDown(local, button, (button == MouseButton::Right) == swapped_);
    }
    return 1;
}

std::uint32_t SimInput::buttonUp(MouseButton button) {
    held_.erase(keyOf(button));
    // Chosen before the capture is dropped, so the last release still reaches the window that got
    // the press.
    const WindowHandle target =
        captureWindow_ != kNoWindow ? captureWindow_ : desktop_.windowAt(cursor_);
    if (!anyButtonHeld()) {
        captureWindow_ = kNoWindow;
    }
    record(SimInputEvent::Kind::ButtonUp, button, Key::Control, target);
    Point local;
    if (SimPage* page = pageAt(target, local)) {
        page->mouseUp(local, button, (button == MouseButton::Right) == swapped_);
    }
    return 1;
}

std::uint32_t SimInput::keyDown(Key key) {
    const bool controlHeld = isKeyDown(Key::Control);
    held_.insert(key);
    const WindowHandle target = desktop_.foregroundWindow();
    record(SimInputEvent::Kind::KeyDown, MouseButton::Left, key, target);
    if (!desktop_.isBrowser(target)) {
        return 1;
    }
    // Both shortcuts return before the page is told, but they are already in the event log.
    // Without Control the same keys go on to the page.
    if (key == Key::Digit0 && controlHeld) {
        desktop_.setZoom(target, 100);
        return 1;
    }
    if (key == Key::Minus && controlHeld) {
        desktop_.setZoom(target, zoomStepBelow(desktop_.zoom(target)));
        return 1;
    }
    if (SimPage* page = desktop_.page(target)) {
        page->keyDown(key);
    }
    return 1;
}

std::uint32_t SimInput::keyUp(Key key) {
    held_.erase(key);
    const WindowHandle target = desktop_.foregroundWindow();
    record(SimInputEvent::Kind::KeyUp, MouseButton::Left, key, target);
    if (SimPage* page = desktop_.page(target)) {
        page->keyUp(key);
    }
    return 1;
}

} // namespace tess::platform::sim
