/*
 * Simulates a desktop, an input device, a clock, a window host and a web source in memory, with
 * their state held in public fields that a test sets and reads. Window records are looked up by
 * handle in windows, while zOrder holds handles front to back and decides the order of listing and
 * hit-testing. Input events are stamped with the fake clock's time, which sleep() advances without
 * waiting. The hooks for sleeping and pumping run inside the call, after its own bookkeeping, so a
 * test can change the scene midway.
 */
#include "platform/fake/FakePlatform.h"

#include <algorithm>

namespace tess::platform::fake {

// ---- FakeDesktop ----------------------------------------------------------

FakeDesktop::FakeDesktop() {
    FakeWindow desktop;
    desktop.handle = kDesktop;
    desktop.className = "Desktop";
    desktop.rect = {0, 0, screen.width, screen.height};
    // Stored directly rather than through add(), so the desktop starts with no zOrder entry:
    // topLevelWindows() does not list it, and windowAt() falls back to it.
    windows[kDesktop] = desktop;
}

// A window without a handle gets the next number from 100 up; a given handle is kept. The returned
// reference points into the map, so adding other windows leaves it valid, but removing this one
// ends it.
FakeWindow& FakeDesktop::add(FakeWindow window) {
    if (window.handle == kNoWindow) {
        window.handle = nextHandle_++;
    }
    const WindowHandle handle = window.handle;
    windows[handle] = std::move(window);
    zOrder.insert(zOrder.begin(), handle);
    return windows[handle];
}

// Child windows keep their own records and their parent handle.
void FakeDesktop::remove(WindowHandle window) {
    windows.erase(window);
    std::erase(zOrder, window);
    if (foreground == window) {
        foreground = kNoWindow;
    }
}

FakeWindow* FakeDesktop::find(WindowHandle window) {
    auto it = windows.find(window);
    return it == windows.end() ? nullptr : &it->second;
}

const FakeWindow* FakeDesktop::find(WindowHandle window) const {
    auto it = windows.find(window);
    return it == windows.end() ? nullptr : &it->second;
}

// The handle goes in without a check that it has a record, so loops over zOrder must test find()
// for null.
void FakeDesktop::bringToFront(WindowHandle window) {
    std::erase(zOrder, window);
    zOrder.insert(zOrder.begin(), window);
}

std::vector<WindowHandle> FakeDesktop::topLevelWindows() const {
    std::vector<WindowHandle> result;
    for (WindowHandle h : zOrder) {
        const FakeWindow* w = find(h);
        if (w != nullptr && w->parent == kNoWindow) {
            result.push_back(h);
        }
    }
    return result;
}

// Walks the tree breadth first, leaving out the window itself: if A has children B and C, B in
// front, and B has child D, the result is B, C, D. Parent links must not form a cycle, or the walk
// would not end.
std::vector<WindowHandle> FakeDesktop::descendants(WindowHandle window) const {
    std::vector<WindowHandle> result;
    std::vector<WindowHandle> frontier{window};
    while (!frontier.empty()) {
        const WindowHandle parentHandle = frontier.front();
        frontier.erase(frontier.begin());
        for (WindowHandle h : zOrder) {
            const FakeWindow* w = find(h);
            if (w != nullptr && w->parent == parentHandle) {
                result.push_back(h);
                frontier.push_back(h);
            }
        }
    }
    return result;
}

bool FakeDesktop::exists(WindowHandle window) const {
    return find(window) != nullptr;
}

bool FakeDesktop::isVisible(WindowHandle window) const {
    const FakeWindow* w = find(window);
    return w != nullptr && w->visible;
}

bool FakeDesktop::isMinimised(WindowHandle window) const {
    const FakeWindow* w = find(window);
    return w != nullptr && w->minimised;
}

std::string FakeDesktop::title(WindowHandle window) const {
    const FakeWindow* w = find(window);
    return w != nullptr ? w->title : std::string{};
}

std::string FakeDesktop::className(WindowHandle window) const {
    const FakeWindow* w = find(window);
    return w != nullptr ? w->className : std::string{};
}

Rect FakeDesktop::outerRect(WindowHandle window) const {
    const FakeWindow* w = find(window);
    return w != nullptr ? w->rect : Rect{};
}

Point FakeDesktop::clientOrigin(WindowHandle window) const {
    const FakeWindow* w = find(window);
    if (w == nullptr) {
        return {};
    }
    return {w->rect.left + w->clientInset.x, w->rect.top + w->clientInset.y};
}

WindowHandle FakeDesktop::parent(WindowHandle window) const {
    const FakeWindow* w = find(window);
    return w != nullptr ? w->parent : kNoWindow;
}

bool FakeDesktop::setForegroundWindow(WindowHandle window) {
    if (!exists(window)) {
        return false;
    }
    foreground = window;
    bringToFront(window);
    return true;
}

WindowHandle FakeDesktop::windowAt(Point p) const {
    // Children sit in front of their parents, so the first hit in z-order
    // among all windows is the innermost one.
    for (WindowHandle h : zOrder) {
        const FakeWindow* w = find(h);
        // Right and bottom edges are exclusive: a window spanning 0 to 100 is hit at x 99 but not
        // at 100.
        if (w != nullptr && w->visible && !w->minimised && p.x >= w->rect.left &&
            p.x < w->rect.right && p.y >= w->rect.top && p.y < w->rect.bottom) {
            return h;
        }
    }
    return kDesktop;
}

// Rects are screen coordinates, so child windows stay where they are when their parent moves.
bool FakeDesktop::moveWindow(WindowHandle window, Rect outer, bool /*repaint*/) {
    FakeWindow* w = find(window);
    if (w == nullptr) {
        return false;
    }
    w->rect = outer;
    return true;
}

bool FakeDesktop::capture(Rect r, RgbImage& out) {
    ++captureCount;
    // Both edges count here, so left 10 and right 19 give a width of 10. Right equal to left is
    // still one pixel wide; right one less than left fails.
    const std::int32_t width = r.right - r.left + 1;
    const std::int32_t height = r.bottom - r.top + 1;
    if (width <= 0 || height <= 0) {
        out = RgbImage{};
        return false;
    }
    out = RgbImage(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int32_t sx = r.left + x;
            const std::int32_t sy = r.top + y;
            // Pixels beyond the screen keep the new image's initial value; with left -2, copying
            // starts at x 2.
            if (sx >= 0 && sy >= 0 && sx < screen.width && sy < screen.height) {
                out.set(x, y, screen.at(sx, sy));
            }
        }
    }
    return true;
}

// ---- FakeInput ------------------------------------------------------------

void FakeInput::record(InputEvent event) {
    // Position and tick are always overwritten here, so callers leave them blank.
    event.position = cursor;
    event.tick = clock_.tickCount();
    events.push_back(event);
}

std::uint32_t FakeInput::moveCursorAbsolute(Point screenPoint) {
    const Point before = cursor;
    cursor = screenPoint;
    record({InputEvent::Kind::Move, {}, MouseButton::Left, Key::Control, 0});
    // The event already holds the requested point, so a pulled-back move shows only in cursor.
    // With 0 in the set, the first move is undone.
    if (movesPulledBack.count(movesMade_++) != 0) {
        cursor = before;
    }
    return 1;
}

std::uint32_t FakeInput::buttonDown(MouseButton button) {
    // The key is filler, but event equality compares it too, so expected events need the same
    // value.
    record({InputEvent::Kind::ButtonDown, {}, button, Key::Control, 0});
    return 1;
}

std::uint32_t FakeInput::buttonUp(MouseButton button) {
    record({InputEvent::Kind::ButtonUp, {}, button, Key::Control, 0});
    return 1;
}

std::uint32_t FakeInput::keyDown(Key key) {
    record({InputEvent::Kind::KeyDown, {}, MouseButton::Left, key, 0});
    return 1;
}

std::uint32_t FakeInput::keyUp(Key key) {
    record({InputEvent::Kind::KeyUp, {}, MouseButton::Left, key, 0});
    return 1;
}

// Reads keysHeld alone; keyDown() and keyUp() do not change it.
bool FakeInput::isKeyDown(Key key) const {
    return std::find(keysHeld.begin(), keysHeld.end(), key) != keysHeld.end();
}

// ---- FakeClock, FakeWindowHost, FakeWeb -----------------------------------

void FakeClock::sleep(std::uint32_t milliseconds) {
    sleeps.push_back(milliseconds);
    // Time advances before the hook: sleeping 50 at tick 100 lets it read 150.
    now += milliseconds;
    if (onSleep) {
        onSleep();
    }
}

// Armed timers do not fire by themselves; a test can call timerHandler from onPump.
void FakeWindowHost::pumpMessages() {
    ++pumpCount;
    if (onPump) {
        onPump();
    }
}

bool FakeWindowHost::openUrl(const std::string& url) {
    openedUrls.push_back(url);
    return true;
}

bool FakeWindowHost::playSound(const std::string& path) {
    playedSounds.push_back(path);
    return true;
}

Rect FakeWindowHost::controlRect(ControlId id) const {
    auto it = controls.find(id);
    return it == controls.end() ? Rect{} : it->second.rect;
}

bool FakeWindowHost::isControlEnabled(ControlId id) const {
    auto it = controls.find(id);
    // An id with no record counts as enabled, matching the default of a new Control, and the
    // lookup adds no record.
    return it == controls.end() || it->second.enabled;
}

std::string FakeWindowHost::controlText(ControlId id) const {
    auto it = controls.find(id);
    return it == controls.end() ? std::string() : it->second.text;
}

bool FakeWindowHost::addTrayIcon(const TrayIcon& icon) {
    // One icon is held at a time, so a second add replaces the first, whatever its id.
    tray = icon;
    return true;
}

bool FakeWindowHost::removeTrayIcon(std::uint32_t id) {
    if (!tray || tray->id != id) {
        return false;
    }
    tray.reset();
    return true;
}

Download FakeWeb::fetch(const std::string& url, FetchCancel& /*cancel*/) {
    // Logged before the lookup, so failed addresses are recorded too.
    requests.push_back(url);
    auto it = responses.find(url);
    if (it == responses.end()) {
        return {false, {}, "no such address"};
    }
    return it->second;
}

// Members are built in declaration order, so platform comes last, after the six fakes passed to
// it.
FakePlatform::FakePlatform() = default;

} // namespace tess::platform::fake
