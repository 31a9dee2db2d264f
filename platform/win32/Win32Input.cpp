#include "platform/win32/Win32Input.h"

#include <algorithm>
#include <windows.h>

namespace tess::platform::win32 {

namespace {

std::uint32_t sendMouse(DWORD flags, LONG dx, LONG dy) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.mouseData = 0;
    input.mi.dwFlags = flags;
    input.mi.time = 0;
    input.mi.dwExtraInfo = 0;
    return SendInput(1, &input, sizeof(INPUT));
}

std::uint32_t sendKey(Key key, bool press) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(key);
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC));
    input.ki.dwFlags = press ? 0 : KEYEVENTF_KEYUP;
    return SendInput(1, &input, sizeof(INPUT));
}

} // namespace

std::int32_t normalisedCoordinate(std::int32_t pixel, std::int32_t extent) {
    if (extent <= 1 || pixel <= 0) {
        return 0;
    }
    // The system puts an absolute move on pixel floor(d * extent / 65536);
    // the smallest d that lands on `pixel` is this one, rounded up. (A
    // truncated (65535 / (extent - 1)) * pixel lands one pixel short for
    // some pixels, x = 1 of 1280 among them.)
    const std::int64_t d = (std::int64_t{pixel} * 65536 + extent - 1) / extent;
    return static_cast<std::int32_t>(std::min<std::int64_t>(d, 65535));
}

Point normalisedPoint(Point screen, Rect desktop) {
    // The system puts the move on desktop.left + floor(d * width / 65536).
    return {normalisedCoordinate(screen.x - desktop.left, desktop.width()),
            normalisedCoordinate(screen.y - desktop.top, desktop.height())};
}

std::uint32_t Win32Input::moveCursorAbsolute(Point screen) {
    // Normalised over the primary screen alone, a move to a second monitor
    // ends at the primary's edge; over the virtual desktop every monitor,
    // left of or above the primary too, is within reach.
    const Point d = normalisedPoint(screen, virtualDesktop());
    return sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK, d.x, d.y);
}

std::uint32_t Win32Input::buttonDown(MouseButton button) {
    return sendMouse(button == MouseButton::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN, 0,
                     0);
}

std::uint32_t Win32Input::buttonUp(MouseButton button) {
    return sendMouse(button == MouseButton::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP, 0, 0);
}

std::uint32_t Win32Input::keyDown(Key key) {
    return sendKey(key, true);
}

std::uint32_t Win32Input::keyUp(Key key) {
    return sendKey(key, false);
}

Point Win32Input::cursorPosition() const {
    POINT p{};
    if (!GetCursorPos(&p)) {
        return {};
    }
    return {p.x, p.y};
}

bool Win32Input::isKeyDown(Key key) const {
    return (static_cast<unsigned short>(GetAsyncKeyState(static_cast<int>(key))) & 0x8000u) != 0;
}

bool Win32Input::buttonsSwapped() const {
    return GetSystemMetrics(SM_SWAPBUTTON) != 0;
}

Size Win32Input::screenSize() const {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Rect Win32Input::virtualDesktop() const {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (width <= 0 || height <= 0) {
        const Size primary = screenSize();
        return {0, 0, primary.width, primary.height};
    }
    return {left, top, left + width, top + height};
}

std::uint32_t Win32Input::dpi() const {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        return 96;
    }
    const int dots = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dots > 0 ? static_cast<std::uint32_t>(dots) : 96;
}

} // namespace tess::platform::win32
