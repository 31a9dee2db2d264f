/*
 * Answers questions about real windows by asking Win32 afresh on each call; no window state is
 * kept here. A window can vanish at any moment, even between the exists check and the call after
 * it, so several methods also check the call's own result and fall back to an empty value.
 */
#include "platform/win32/Win32Desktop.h"

#include "platform/win32/Handles.h"

namespace tess::platform::win32 {

namespace {

// The list parameter carries the address of the caller's vector, which outlives the enumeration
// because that ends before the caller returns. TRUE asks for the next window.
BOOL CALLBACK collect(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(toHandle(window));
    return TRUE;
}

LPARAM listParam(std::vector<WindowHandle>& list) {
    return reinterpret_cast<LPARAM>(&list);
}

} // namespace

std::vector<WindowHandle> Win32Desktop::topLevelWindows() const {
    std::vector<WindowHandle> windows;
    EnumWindows(&collect, listParam(windows));
    return windows;
}

std::vector<WindowHandle> Win32Desktop::descendants(WindowHandle window) const {
    std::vector<WindowHandle> windows;
    // Given a null parent, EnumChildWindows would list top-level windows instead. It descends into
    // children of children by itself.
    if (window != kNoWindow && IsWindow(toHwnd(window))) {
        EnumChildWindows(toHwnd(window), &collect, listParam(windows));
    }
    return windows;
}

bool Win32Desktop::exists(WindowHandle window) const {
    return window != kNoWindow && IsWindow(toHwnd(window));
}

bool Win32Desktop::isVisible(WindowHandle window) const {
    return exists(window) && IsWindowVisible(toHwnd(window));
}

bool Win32Desktop::isMinimised(WindowHandle window) const {
    return exists(window) && IsIconic(toHwnd(window));
}

std::string Win32Desktop::title(WindowHandle window) const {
    if (!exists(window)) {
        return {};
    }
    const int length = GetWindowTextLengthA(toHwnd(window));
    if (length <= 0) {
        return {};
    }
    // One byte more for the terminator. The reported length may exceed the real one, so the text
    // is cut to what was copied.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(toHwnd(window), text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

std::string Win32Desktop::className(WindowHandle window) const {
    if (!exists(window)) {
        return {};
    }
    // Class names are at most 256 characters.
    char name[257] = {};
    const int copied = GetClassNameA(toHwnd(window), name, static_cast<int>(sizeof name));
    return std::string(name, static_cast<std::size_t>(copied > 0 ? copied : 0));
}

Rect Win32Desktop::outerRect(WindowHandle window) const {
    RECT r{};
    if (!exists(window) || !GetWindowRect(toHwnd(window), &r)) {
        return {};
    }
    // Right and bottom lie one past the last pixel, unlike the inclusive rectangle
    // Win32Capture::capture takes.
    return {r.left, r.top, r.right, r.bottom};
}

Point Win32Desktop::clientOrigin(WindowHandle window) const {
    POINT p{0, 0};
    if (!exists(window) || !ClientToScreen(toHwnd(window), &p)) {
        return {};
    }
    return {p.x, p.y};
}

WindowHandle Win32Desktop::parent(WindowHandle window) const {
    if (!exists(window)) {
        return kNoWindow;
    }
    // GA_PARENT never yields an owner window, as GetParent can. A top-level window's parent is the
    // desktop window, reported here as none; moveWindow relies on that.
    HWND up = GetAncestor(toHwnd(window), GA_PARENT);
    if (up == nullptr || up == GetDesktopWindow()) {
        return kNoWindow;
    }
    return toHandle(up);
}

WindowHandle Win32Desktop::desktopWindow() const {
    return toHandle(GetDesktopWindow());
}

WindowHandle Win32Desktop::foregroundWindow() const {
    // Can be null for a moment while activation passes between windows.
    return toHandle(GetForegroundWindow());
}

bool Win32Desktop::setForegroundWindow(WindowHandle window) {
    if (!isVisible(window) || isMinimised(window)) {
        return false;
    }
    // Only a top-level window can be in the foreground, so a control stands for its root.
    HWND top = GetAncestor(toHwnd(window), GA_ROOT);
    if (top == nullptr) {
        return false;
    }
    // Windows may refuse the change, so success also requires that the window really is in front.
    return SetForegroundWindow(top) && GetForegroundWindow() == top;
}

WindowHandle Win32Desktop::windowAt(Point screen) const {
    // May be a child window; hidden and disabled ones are passed over.
    return toHandle(WindowFromPoint(POINT{screen.x, screen.y}));
}

bool Win32Desktop::moveWindow(WindowHandle window, Rect outer, bool repaint) {
    if (!exists(window)) {
        return false;
    }
    HWND hwnd = toHwnd(window);
    POINT topLeft{outer.left, outer.top};
    // MoveWindow wants a child's position in its parent's client coordinates. With that client
    // area at (100, 50), a corner at (130, 90) becomes (30, 40); the size needs no conversion.
    if (const WindowHandle up = parent(window); up != kNoWindow) {
        ScreenToClient(toHwnd(up), &topLeft);
    }
    return MoveWindow(hwnd, topLeft.x, topLeft.y, outer.width(), outer.height(),
                      repaint ? TRUE : FALSE);
}

} // namespace tess::platform::win32
