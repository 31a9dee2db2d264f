#include "platform/sim/SimInput.h"

#include <algorithm>

namespace tess::platform::sim {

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
    const Rect content = desktop_.outerRect(view);
    local = {cursor_.x - content.left, cursor_.y - content.top};
    return page;
}

std::uint32_t SimInput::moveCursorAbsolute(Point screen) {
    const Size size = desktop_.screenSize();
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
    const bool firstPress = !anyButtonHeld();
    held_.insert(keyOf(button));
    WindowHandle target = captureWindow_;
    if (firstPress || target == kNoWindow) {
        target = desktop_.windowAt(cursor_);
        captureWindow_ = target;
        desktop_.activateByClick(target);
    }
    record(SimInputEvent::Kind::ButtonDown, button, Key::Control, target);
    Point local;
    if (SimPage* page = pageAt(target, local)) {
        page->mouseDown(local, button, (button == MouseButton::Right) == swapped_);
    }
    return 1;
}

std::uint32_t SimInput::buttonUp(MouseButton button) {
    held_.erase(keyOf(button));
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
    if (key == Key::Digit0 && controlHeld) {
        desktop_.setZoom(target, 100);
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
