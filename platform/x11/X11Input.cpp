/*
 * Sends pointer, button and key events as XTest requests and reads back the pointer, button, key
 * and screen state. The public senders end in moveCursorAbsolute, sendButton or sendKey, which
 * return the number of events sent, 1 or 0. Sending uses physical button numbers, but the server
 * reports held buttons by logical number, so the query side translates through the pointer mapping
 * first. Screen size comes from X11Display, which handles waiting screen changes before it
 * answers.
 */
#include "platform/x11/X11Input.h"

#include "platform/x11/X11Display.h"

#include <X11/Xresource.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tess::platform::x11 {

namespace {

constexpr std::uint32_t kDefaultDpi = 96;
// A screen size in millimetres outside this range of densities is made up
// (some servers report 0, or a television's size) and is not used.
constexpr double kLowestDpi = 48.0;
constexpr double kHighestDpi = 480.0;

// X counts the middle button as 2, so the right one is 3.
unsigned physicalButton(MouseButton button) {
    return button == MouseButton::Left ? 1U : 3U;
}

// Xft.dpi from the resources the desktop put on the root window.
std::uint32_t resourceDpi(Display* dpy) {
    // Xlib owns this string, so it is not freed here.
    const char* resources = XResourceManagerString(dpy);
    if (resources == nullptr) {
        return 0;
    }
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (db == nullptr) {
        return 0;
    }
    char* type = nullptr;
    XrmValue value{};
    std::uint32_t dpi = 0;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
        // Text that is no number parses as 0, falls outside the range and leaves dpi at 0, which
        // makes the caller try the next source.
        const double parsed = std::strtod(value.addr, nullptr);
        if (parsed >= kLowestDpi && parsed <= kHighestDpi) {
            dpi = static_cast<std::uint32_t>(std::lround(parsed));
        }
    }
    // value.addr points into the database, so it is destroyed only after the number has been
    // parsed.
    XrmDestroyDatabase(db);
    return dpi;
}

} // namespace

X11Input::X11Input(const X11Display& display) : display_(display) {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    hasXTest_ = XTestQueryExtension(display_.display(), &event, &error, &major, &minor) != 0;
}

std::uint32_t X11Input::moveCursorAbsolute(Point p) {
    if (!hasXTest_) {
        return 0;
    }
    const Size s = screenSize();
    // A width of 1920 allows 0 to 1919. The inner max keeps the upper bound from dropping below 0,
    // which std::clamp does not permit.
    const int x = std::clamp(p.x, 0, std::max(0, s.width - 1));
    const int y = std::clamp(p.y, 0, std::max(0, s.height - 1));
    Display* dpy = display_.display();
    XTestFakeMotionEvent(dpy, display_.screen(), x, y, CurrentTime);
    // False keeps queued events: discarding them could lose a screen change that
    // X11Display::processEvents has yet to see.
    XSync(dpy, False);
    return 1;
}

std::uint32_t X11Input::sendButton(MouseButton button, bool press) {
    if (!hasXTest_) {
        return 0;
    }
    Display* dpy = display_.display();
    XTestFakeButtonEvent(dpy, physicalButton(button), press ? True : False, CurrentTime);
    XSync(dpy, False);
    return 1;
}

std::uint32_t X11Input::buttonDown(MouseButton button) {
    return sendButton(button, true);
}

std::uint32_t X11Input::buttonUp(MouseButton button) {
    return sendButton(button, false);
}

// sendKey uses only the first code, so a press and its release name the same key, while isKeyDown
// tries both. A keysym missing from the keyboard mapping gives 0.
std::array<KeyCode, 2> X11Input::keyCodes(Key key) const {
    Display* dpy = display_.display();
    switch (key) {
    case Key::Control:
        return {XKeysymToKeycode(dpy, XK_Control_L), XKeysymToKeycode(dpy, XK_Control_R)};
    case Key::Digit0:
        return {XKeysymToKeycode(dpy, XK_0), 0};
    case Key::Minus:
        return {XKeysymToKeycode(dpy, XK_minus), 0};
    case Key::LeftButton:
    case Key::RightButton:
        break;
    }
    return {0, 0};
}

std::uint32_t X11Input::sendKey(Key key, bool press) {
    const KeyCode code = keyCodes(key)[0];
    if (!hasXTest_ || code == 0) {
        return 0;
    }
    Display* dpy = display_.display();
    XTestFakeKeyEvent(dpy, code, press ? True : False, CurrentTime);
    XSync(dpy, False);
    return 1;
}

std::uint32_t X11Input::keyDown(Key key) {
    if (key == Key::LeftButton || key == Key::RightButton) {
        return sendButton(key == Key::LeftButton ? MouseButton::Left : MouseButton::Right, true);
    }
    return sendKey(key, true);
}

std::uint32_t X11Input::keyUp(Key key) {
    if (key == Key::LeftButton || key == Key::RightButton) {
        return sendButton(key == Key::LeftButton ? MouseButton::Left : MouseButton::Right, false);
    }
    return sendKey(key, false);
}

Point X11Input::cursorPosition() const {
    Window root = None;
    Window child = None;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    XQueryPointer(display_.display(), display_.root(), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    return {rootX, rootY};
}

// physical counts from 1. With the mapping 3, 2, 1, physical button 1 is logical 3, and
// Button1Mask shifted by 2 is Button3Mask.
bool X11Input::logicalButtonDown(unsigned physical) const {
    unsigned char map[256];
    const int count = XGetPointerMapping(display_.display(), map, static_cast<int>(sizeof map));
    // Entries past count are not filled in, so a button beyond it keeps its own number. A disabled
    // button maps to 0 and is reported as up below.
    const unsigned logical =
        physical <= static_cast<unsigned>(count) ? map[physical - 1] : physical;
    // The core state has bits for buttons 1 to 5 only.
    if (logical < 1 || logical > 5) {
        return false;
    }
    Window root = None;
    Window child = None;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    XQueryPointer(display_.display(), display_.root(), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    return (mask & (static_cast<unsigned int>(Button1Mask) << (logical - 1))) != 0;
}

bool X11Input::isKeyDown(Key key) const {
    if (key == Key::LeftButton || key == Key::RightButton) {
        return logicalButtonDown(
            physicalButton(key == Key::LeftButton ? MouseButton::Left : MouseButton::Right));
    }
    char keys[32];
    XQueryKeymap(display_.display(), keys);
    for (const KeyCode code : keyCodes(key)) {
        // The 32 bytes hold one bit for each of 256 key codes: code 37 is bit 5 of byte 4. Code 0
        // means no key and is skipped.
        if (code != 0 && (static_cast<unsigned char>(keys[code / 8]) & (1U << (code % 8))) != 0) {
            return true;
        }
    }
    return false;
}

bool X11Input::buttonsSwapped() const {
    unsigned char map[256];
    const int count = XGetPointerMapping(display_.display(), map, static_cast<int>(sizeof map));
    // The left button's entry decides: 3, 2, 1 counts as swapped and 1, 2, 3 does not.
    return count >= 3 && map[0] == 3;
}

Size X11Input::screenSize() const {
    return display_.screenSize();
}

std::uint32_t X11Input::dpi() const {
    Display* dpy = display_.display();
    if (const std::uint32_t fromDesktop = resourceDpi(dpy); fromDesktop != 0) {
        return fromDesktop;
    }
    const int millimetres = XDisplayWidthMM(dpy, display_.screen());
    if (millimetres > 0) {
        // At 25.4 millimetres to the inch, 1920 pixels across 508 millimetres give 96.
        const double dpi = display_.screenSize().width * 25.4 / millimetres;
        if (dpi >= kLowestDpi && dpi <= kHighestDpi) {
            return static_cast<std::uint32_t>(std::lround(dpi));
        }
    }
    return kDefaultDpi;
}

} // namespace tess::platform::x11
