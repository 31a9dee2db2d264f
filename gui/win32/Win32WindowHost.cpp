/*
 * Carries out the program's window operations with Win32 calls on one main window, a modeless
 * dialog made from a resource. createMainWindow has to succeed before run() and the main window's
 * methods are of use. Child controls are found by id at each call, and one that does not exist is
 * passed over or reported as empty or disabled. run() hands out messages until closeMainWindow
 * sets the closed flag or a quit message arrives.
 */
#include "gui/win32/Win32WindowHost.h"

#include "gui/win32/SystemHeaders.h"
#include "gui/win32/WindowHostInternals.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Win32Shell.h"

#include <algorithm>

namespace tess::gui::win32 {

using namespace detail;
using platform::win32::toHandle;
using platform::win32::toHwnd;

Win32WindowHost::Win32WindowHost() = default;

Win32WindowHost::~Win32WindowHost() {
    // The tray icon does not depend on this object's lifetime and has to be removed explicitly.
    // The main window may already have been destroyed by other means, hence the IsWindow check.
    if (trayShown_) {
        removeTrayIcon(trayId_);
    }
    if (main_ != nullptr && IsWindow(main_)) {
        DestroyWindow(main_);
    }
}

bool Win32WindowHost::createMainWindow(Size client) {
    // The host travels as the creation parameter. The dialog procedure already runs with it inside
    // this call, before the result is assigned to main_.
    main_ = CreateDialogParamA(instance(), resourceName(ids::kMainDialog), nullptr, &mainProcedure,
                               reinterpret_cast<LPARAM>(this));
    if (main_ == nullptr) {
        return false;
    }
    // Kept as the largest client size that setWindowRect allows.
    design_ = client;
    subclassPictureButtons();
    icon_ = LoadIconA(instance(), resourceName(ids::kApplicationIcon));
    SendMessageA(main_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageA(main_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    // Grows the client size by the frame the window's own styles and menu need. The calculation
    // assumes a menu of one line.
    RECT outer{0, 0, client.width, client.height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(main_, GWL_STYLE)),
                       GetMenu(main_) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrA(main_, GWL_EXSTYLE)));
    SetWindowPos(main_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The menu bar may wrap in a narrow window: make up for the difference.
    RECT got{};
    GetClientRect(main_, &got);
    // With a wanted client height of 400 and a menu that wraps and takes 20 more, the client comes
    // out at 380, and the window is made 400 - 380 = 20 taller.
    if (got.bottom != client.height) {
        RECT now{};
        GetWindowRect(main_, &now);
        SetWindowPos(main_, nullptr, 0, 0, now.right - now.left,
                     now.bottom - now.top + client.height - got.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return true;
}

int Win32WindowHost::run() {
    MSG message;
    // The closed flag is tested before waiting, so a message whose handling closed the window is
    // the last one handled.
    while (!closed_ && GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Gives an open dialog its keyboard handling, such as Tab, Enter and Escape. A message it
        // has taken is already dispatched and must not be dispatched a second time.
        if (modal_ != nullptr && IsDialogMessageA(modal_, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

// --- the main window --------------------------------------------------------------

WindowHandle Win32WindowHost::mainWindow() const {
    return toHandle(main_);
}

Size Win32WindowHost::clientSize() const {
    RECT r{};
    GetClientRect(main_, &r);
    // A client rectangle starts at (0, 0), so its right and bottom edges are the width and height.
    return {r.right, r.bottom};
}

Rect Win32WindowHost::windowRect() const {
    RECT r{};
    GetWindowRect(main_, &r);
    return {r.left, r.top, r.right, r.bottom};
}

void Win32WindowHost::setWindowRect(Rect outer) {
    // The sizes asked for above 96 DPI make room for a title bar and a menu
    // as tall as the DPI makes them on one system; where they come out
    // smaller, the client must not become larger than the skin it was made
    // for, or the status panes, which follow its size, would leave the skin.
    RECT window{};
    RECT client{};
    GetWindowRect(main_, &window);
    GetClientRect(main_, &client);
    // The frame is measured on the real window, as outer size minus client size. With a window 316
    // wide and a client of 300 the frame is 16. For a design width of 300, a request for 330 is
    // cut to 316, while one for 310 passes unchanged.
    const std::int32_t frameWidth = (window.right - window.left) - client.right;
    const std::int32_t frameHeight = (window.bottom - window.top) - client.bottom;
    const std::int32_t width = std::min(outer.width(), design_.width + frameWidth);
    const std::int32_t height = std::min(outer.height(), design_.height + frameHeight);
    MoveWindow(main_, outer.left, outer.top, width, height, TRUE);
}

void Win32WindowHost::setAlwaysOnTop(bool onTop) {
    // The flags keep position and size, so the four zeros have no effect.
    SetWindowPos(main_, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32WindowHost::showWindow(platform::ShowMode mode) {
    switch (mode) {
    case platform::ShowMode::Hide:
        ShowWindow(main_, SW_HIDE);
        break;
    case platform::ShowMode::Show:
        ShowWindow(main_, SW_SHOW);
        break;
    case platform::ShowMode::Minimise:
        ShowWindow(main_, SW_MINIMIZE);
        break;
    case platform::ShowMode::Restore:
        ShowWindow(main_, SW_RESTORE);
        break;
    }
}

bool Win32WindowHost::isMinimised() const {
    return IsIconic(main_) != FALSE;
}

bool Win32WindowHost::isShown() const {
    return IsWindowVisible(main_) != FALSE;
}

void Win32WindowHost::bringToForeground() {
    SetForegroundWindow(main_);
}

bool Win32WindowHost::hasActiveWindow() const {
    // True for any window of this process, dialogs included. While no window is in the foreground
    // the id stays 0, which does not match this process.
    DWORD process = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &process);
    return process == GetCurrentProcessId();
}

void Win32WindowHost::closeMainWindow() {
    // The flag is set first, as DestroyWindow runs window procedures before it returns. Clearing
    // main_ afterwards makes later control lookups give null and leaves the destructor nothing to
    // destroy. The quit message wakes a loop that is waiting for input.
    closed_ = true;
    if (main_ != nullptr) {
        DestroyWindow(main_);
        main_ = nullptr;
    }
    PostQuitMessage(0);
}

// --- child controls ------------------------------------------------------------------

HWND Win32WindowHost::control(platform::ControlId id) const {
    // The child control methods all look up their window here, so before creation and after
    // closing they find nothing instead of passing on a dead handle.
    return main_ != nullptr ? GetDlgItem(main_, id) : nullptr;
}

WindowHandle Win32WindowHost::controlWindow(platform::ControlId id) const {
    return toHandle(control(id));
}

Rect Win32WindowHost::controlRect(platform::ControlId id) const {
    HWND child = control(id);
    RECT r{};
    if (child == nullptr || !GetWindowRect(child, &r)) {
        return {};
    }
    // Converts the two corners from screen coordinates to the main window's client coordinates,
    // the ones placeControl takes, so a rectangle read here can be given back there.
    MapWindowPoints(nullptr, main_, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

void Win32WindowHost::placeControl(platform::ControlId id, Rect rect) {
    if (HWND child = control(id)) {
        MoveWindow(child, rect.left, rect.top, rect.width(), rect.height(), TRUE);
    }
}

void Win32WindowHost::showControl(platform::ControlId id, bool shown) {
    if (HWND child = control(id)) {
        ShowWindow(child, shown ? SW_SHOW : SW_HIDE);
    }
}

void Win32WindowHost::enableControl(platform::ControlId id, bool enabled) {
    if (HWND child = control(id)) {
        EnableWindow(child, enabled ? TRUE : FALSE);
    }
}

bool Win32WindowHost::isControlEnabled(platform::ControlId id) const {
    HWND child = control(id);
    // A control that does not exist counts as disabled.
    return child != nullptr && IsWindowEnabled(child);
}

void Win32WindowHost::setControlText(platform::ControlId id, const std::string& text) {
    if (HWND child = control(id)) {
        SetWindowTextA(child, text.c_str());
    }
}

std::string Win32WindowHost::controlText(platform::ControlId id) const {
    HWND child = control(id);
    if (child == nullptr) {
        return {};
    }
    const int length = GetWindowTextLengthA(child);
    // One extra character leaves room for the terminating zero. The copied count then cuts the
    // text to its real length, as the announced length can be too large.
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    const int copied = GetWindowTextA(child, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

// --- mouse capture and cursor --------------------------------------------------------------

void Win32WindowHost::setCapture(platform::ControlId id) {
    if (HWND child = control(id)) {
        // The control itself takes the capture, not the main window, so mouse messages go to the
        // control's procedure and captureHolder can name it.
        SetCapture(child);
    }
}

void Win32WindowHost::releaseCapture() {
    // Only a capture of the program's own main window: a button letting go
    // while a menu or another window has taken the mouse leaves that alone.
    HWND holder = GetCapture();
    if (holder != nullptr && main_ != nullptr && (holder == main_ || GetParent(holder) == main_)) {
        ReleaseCapture();
    }
}

platform::ControlId Win32WindowHost::captureHolder() const {
    HWND holder = GetCapture();
    // The answer is 0 when nothing is captured, when a window outside the main one holds the
    // mouse, and also when the main window holds it itself.
    return holder != nullptr && GetParent(holder) == main_ ? GetDlgCtrlID(holder) : 0;
}

void Win32WindowHost::setCursor(platform::CursorShape shape) {
    // 32649 is the hand, 32512 the arrow.
    SetCursor(
        LoadCursorA(nullptr, resourceName(shape == platform::CursorShape::Hand ? 32649 : 32512)));
}

// --- other windows ------------------------------------------------------------------------------

WindowHandle Win32WindowHost::createPlainWindow(const std::string& className,
                                                const std::string& title, Size size) {
    WNDCLASSA type{};
    // The default procedure handles everything, so the window needs no code or state of its own.
    type.lpfnWndProc = &DefWindowProcA;
    type.hInstance = instance();
    type.lpszClassName = className.c_str();
    RegisterClassA(&type); // fails harmlessly when it exists already
    // The style does not include WS_VISIBLE, so the window is created hidden. The size is the
    // outer one, frame and title bar included.
    HWND window = CreateWindowExA(0, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, size.width, size.height, nullptr,
                                  nullptr, instance(), nullptr);
    return toHandle(window);
}

void Win32WindowHost::destroyPlainWindow(WindowHandle window) {
    if (window != kNoWindow) {
        // Windows lets only the thread that created a window destroy it, so this must be called on
        // the thread that called createPlainWindow.
        DestroyWindow(toHwnd(window));
    }
}

// --- the shell ---------------------------------------------------------------------------------

bool Win32WindowHost::openUrl(const std::string& url) {
    return platform::win32::openWebAddress(url);
}

bool Win32WindowHost::playSound(const std::string& path) {
    return platform::win32::playSoundFile(path);
}

Size Win32WindowHost::screenDpi() const {
    // A null window gives the device context of the whole screen, which has to be released after
    // use. 96 in each direction corresponds to 100 % scaling.
    HDC screen = GetDC(nullptr);
    const Size dpi{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
    ReleaseDC(nullptr, screen);
    return dpi;
}

} // namespace tess::gui::win32
