#include "gui/win32/Win32WindowHost.h"

#include "app/AppIds.h"
#include "app/CBaseTemplateDlg.h"
#include "canvas/SoftwareCanvas.h"
#include "gui/win32/Dialogs.h"
#include "gui/win32/SystemHeaders.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Win32Shell.h"

#include <algorithm>
#include <cstring>
// The headers below need the types of <windows.h>.
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

namespace tess::gui::win32 {

namespace {

using platform::win32::toHandle;
using platform::win32::toHwnd;

HINSTANCE instance() {
    return GetModuleHandleA(nullptr);
}

const char* resourceName(std::int32_t id) {
    // MAKEINTRESOURCE: a resource number passed where a name would be.
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}

INT_PTR CALLBACK mainProcedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(hwnd, DWLP_USER, l);
        return TRUE;
    }
    auto* host = reinterpret_cast<Win32WindowHost*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    return host != nullptr ? host->mainMessage(message, w, l) : FALSE;
}

constexpr platform::ControlId kPictureButtons[] = {ids::kAutoPlayButton, ids::kShowHintButton,
                                                   ids::kPlayHintButton, ids::kCollapseButton};

// The picture buttons' procedure in front of the system's: the mouse goes to
// the controller's buttons, everything else (keys, focus, painting) on.
LRESULT CALLBACK buttonProcedure(HWND hwnd, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                 DWORD_PTR data) {
    LRESULT result = 0;
    if (auto* host = reinterpret_cast<Win32WindowHost*>(data);
        host != nullptr && host->buttonMessage(hwnd, message, w, l, result)) {
        return result;
    }
    return DefSubclassProc(hwnd, message, w, l);
}

} // namespace

Win32WindowHost::Win32WindowHost() = default;

Win32WindowHost::~Win32WindowHost() {
    if (trayShown_) {
        removeTrayIcon(trayId_);
    }
    if (main_ != nullptr && IsWindow(main_)) {
        DestroyWindow(main_);
    }
}

bool Win32WindowHost::createMainWindow(Size client) {
    main_ = CreateDialogParamA(instance(), resourceName(ids::kMainDialog), nullptr, &mainProcedure,
                               reinterpret_cast<LPARAM>(this));
    if (main_ == nullptr) {
        return false;
    }
    for (const platform::ControlId id : kPictureButtons) {
        if (HWND button = GetDlgItem(main_, id)) {
            SetWindowSubclass(button, &buttonProcedure, static_cast<UINT_PTR>(id),
                              reinterpret_cast<DWORD_PTR>(this));
        }
    }
    icon_ = LoadIconA(instance(), resourceName(ids::kApplicationIcon));
    SendMessageA(main_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageA(main_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    RECT outer{0, 0, client.width, client.height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(main_, GWL_STYLE)),
                       GetMenu(main_) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrA(main_, GWL_EXSTYLE)));
    SetWindowPos(main_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The menu bar may wrap in a narrow window: make up for the difference.
    RECT got{};
    GetClientRect(main_, &got);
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
    while (!closed_ && GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (modal_ != nullptr && IsDialogMessageA(modal_, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

void Win32WindowHost::setOwnTimer(UINT_PTR id, std::uint32_t milliseconds,
                                  std::function<void()> handler) {
    ownTimers_.emplace_back(id, std::move(handler));
    SetTimer(main_, id, milliseconds, nullptr);
}

// --- timers and messages ------------------------------------------------------

void Win32WindowHost::armTimer(platform::TimerId id, std::uint32_t milliseconds) {
    SetTimer(main_, id, milliseconds, nullptr);
}

void Win32WindowHost::killTimer(platform::TimerId id) {
    KillTimer(main_, id);
}

void Win32WindowHost::pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Seen by the outer loop too.
            PostQuitMessage(static_cast<int>(message.wParam));
            closed_ = true;
            return;
        }
        if (modal_ != nullptr && IsDialogMessageA(modal_, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void Win32WindowHost::requestRepaint() {
    // Safe from any thread: the system queues the paint for the window's own.
    stale_ = true;
    if (main_ != nullptr) {
        RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

// --- the main window --------------------------------------------------------------

WindowHandle Win32WindowHost::mainWindow() const {
    return toHandle(main_);
}

Size Win32WindowHost::clientSize() const {
    RECT r{};
    GetClientRect(main_, &r);
    return {r.right, r.bottom};
}

Rect Win32WindowHost::windowRect() const {
    RECT r{};
    GetWindowRect(main_, &r);
    return {r.left, r.top, r.right, r.bottom};
}

void Win32WindowHost::setWindowRect(Rect outer) {
    MoveWindow(main_, outer.left, outer.top, outer.width(), outer.height(), TRUE);
}

void Win32WindowHost::setAlwaysOnTop(bool onTop) {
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
    DWORD process = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &process);
    return process == GetCurrentProcessId();
}

void Win32WindowHost::closeMainWindow() {
    closed_ = true;
    if (main_ != nullptr) {
        DestroyWindow(main_);
        main_ = nullptr;
    }
    PostQuitMessage(0);
}

// --- child controls ------------------------------------------------------------------

HWND Win32WindowHost::control(platform::ControlId id) const {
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
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    const int copied = GetWindowTextA(child, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

// --- mouse capture and cursor --------------------------------------------------------------

void Win32WindowHost::setCapture(platform::ControlId id) {
    if (HWND child = control(id)) {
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
    return holder != nullptr && GetParent(holder) == main_ ? GetDlgCtrlID(holder) : 0;
}

void Win32WindowHost::setCursor(platform::CursorShape shape) {
    // 32649 is the hand, 32512 the arrow.
    SetCursor(
        LoadCursorA(nullptr, resourceName(shape == platform::CursorShape::Hand ? 32649 : 32512)));
}

// --- tray, menus, dialogs, other windows ---------------------------------------------------------

bool Win32WindowHost::addTrayIcon(const platform::TrayIcon& icon) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = main_;
    data.uID = icon.id;
    data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = icon.callbackMessage;
    data.hIcon = LoadIconA(instance(), resourceName(icon.iconPicture));
    if (data.hIcon == nullptr) {
        data.hIcon = icon_;
    }
    const std::size_t length = std::min(icon.tip.size(), sizeof data.szTip - 1);
    std::memcpy(data.szTip, icon.tip.data(), length);
    const bool ok = Shell_NotifyIconA(trayShown_ ? NIM_MODIFY : NIM_ADD, &data) != FALSE;
    if (ok) {
        trayShown_ = true;
        trayId_ = icon.id;
    }
    return ok;
}

bool Win32WindowHost::removeTrayIcon(std::uint32_t id) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = main_;
    data.uID = id;
    trayShown_ = false;
    return Shell_NotifyIconA(NIM_DELETE, &data) != FALSE;
}

std::int32_t Win32WindowHost::trackPopupMenu(std::int32_t menuId, Point screen) {
    HMENU menu = LoadMenuA(instance(), resourceName(menuId));
    if (menu == nullptr) {
        return 0;
    }
    HMENU popup = GetSubMenu(menu, 0);
    // The menu must belong to the foreground window, or it never closes.
    SetForegroundWindow(main_);
    const BOOL chosen =
        TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_BOTTOMALIGN | TPM_NONOTIFY,
                       screen.x, screen.y, 0, main_, nullptr);
    PostMessageA(main_, WM_NULL, 0, 0);
    DestroyMenu(menu);
    return static_cast<std::int32_t>(chosen);
}

std::int32_t Win32WindowHost::runModalDialog(std::int32_t templateId) {
    DLGPROC procedure = nullptr;
    if (templateId == ids::kOptionsDialog) {
        procedure = &optionsProcedure;
    } else if (templateId == ids::kAboutDialog) {
        procedure = &aboutProcedure;
    } else {
        return ids::kCmdCancel;
    }
    const INT_PTR result = DialogBoxParamA(instance(), resourceName(templateId), main_, procedure,
                                           reinterpret_cast<LPARAM>(this));
    modal_ = nullptr;
    return result > 0 ? static_cast<std::int32_t>(result) : ids::kCmdCancel;
}

std::string Win32WindowHost::chooseFileToOpen(const std::string& defaultExtension,
                                              const std::string& initialName) {
    char file[MAX_PATH] = {};
    std::strncpy(file, initialName.c_str(), sizeof file - 1);
    std::string filter = "Sounds (*.wav)";
    filter.push_back('\0');
    filter += "*.wav";
    filter.push_back('\0');
    filter += "All files (*.*)";
    filter.push_back('\0');
    filter += "*.*";
    filter.push_back('\0');
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = modal_ != nullptr ? modal_ : main_;
    request.lpstrFilter = filter.c_str();
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    request.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    return GetOpenFileNameA(&request) ? std::string(file) : std::string{};
}

WindowHandle Win32WindowHost::createPlainWindow(const std::string& className,
                                                const std::string& title, Size size) {
    WNDCLASSA type{};
    type.lpfnWndProc = &DefWindowProcA;
    type.hInstance = instance();
    type.lpszClassName = className.c_str();
    RegisterClassA(&type); // fails harmlessly when it exists already
    HWND window = CreateWindowExA(0, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, size.width, size.height, nullptr,
                                  nullptr, instance(), nullptr);
    return toHandle(window);
}

void Win32WindowHost::destroyPlainWindow(WindowHandle window) {
    if (window != kNoWindow) {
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
    HDC screen = GetDC(nullptr);
    const Size dpi{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
    ReleaseDC(nullptr, screen);
    return dpi;
}

// --- the main window's messages ------------------------------------------------------------------

void Win32WindowHost::paintPicture() {
    stale_ = false;
    const Size size = clientSize();
    SoftwareCanvas canvas(size, Rgb{255, 255, 255});
    if (dialog_ != nullptr) {
        dialog_->paint(canvas);
    }
    picture_ = canvas.takeImage();
}

INT_PTR Win32WindowHost::mainMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_ERASEBKGND:
        SetWindowLongPtrA(main_, DWLP_MSGRESULT, 1);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(main_, &ps);
        paintPicture();
        painter_.paint(dc, picture_);
        EndPaint(main_, &ps);
        return TRUE;
    }
    case WM_DRAWITEM: {
        // A control shows its part of the controller's picture.
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
        const Rect r = controlRect(static_cast<platform::ControlId>(item->CtlID));
        if (stale_ || picture_.width < r.right || picture_.height < r.bottom) {
            paintPicture();
        }
        RgbImage part(r.width(), r.height());
        for (std::int32_t y = 0; y < part.height; ++y) {
            for (std::int32_t x = 0; x < part.width; ++x) {
                if (r.left + x >= 0 && r.top + y >= 0 && r.left + x < picture_.width &&
                    r.top + y < picture_.height) {
                    part.set(x, y, picture_.at(r.left + x, r.top + y));
                }
            }
        }
        DibPainter painter;
        painter.paint(item->hDC, part);
        return TRUE;
    }
    case WM_TIMER: {
        for (const auto& [id, handler] : ownTimers_) {
            if (id == w) {
                handler();
                return TRUE;
            }
        }
        if (timerHandler_) {
            timerHandler_(static_cast<platform::TimerId>(w));
        }
        return TRUE;
    }
    case WM_COMMAND: {
        const auto id = static_cast<std::int32_t>(LOWORD(w));
        // Enter and Escape in a dialog send OK and Cancel; the main window
        // does not close by them.
        if (id != IDOK && id != IDCANCEL && dialog_ != nullptr) {
            dialog_->onCommand(id);
        }
        return TRUE;
    }
    case WM_ACTIVATE:
        // A lit button goes dark when the program's window stops being the
        // active one.
        if (LOWORD(w) == WA_INACTIVE) {
            for (const platform::ControlId id : kPictureButtons) {
                if (CBitmapBtn* b = buttonFor(id); b != nullptr && b->hover) {
                    b->onKillFocus();
                }
            }
        }
        return FALSE;
    case WM_SYSCOMMAND:
        if ((w & 0xFFF0) == SC_MINIMIZE && dialog_ != nullptr) {
            dialog_->onSysCommandMinimise();
        }
        return FALSE; // the system does the rest
    case WM_CLOSE:
        if (dialog_ != nullptr) {
            dialog_->onClose();
        } else {
            closeMainWindow();
        }
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return TRUE;
    default:
        if (message == ids::kTrayCallbackMessage && dialog_ != nullptr) {
            dialog_->onTrayNotify(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(l));
            return TRUE;
        }
        return FALSE;
    }
}

// --- the picture buttons' mouse
// ---------------------------------------------------------------------

CBitmapBtn* Win32WindowHost::buttonFor(platform::ControlId id) const {
    return dialog_ != nullptr ? dialog_->pictureButton(id) : nullptr;
}

bool Win32WindowHost::buttonMessage(HWND button, UINT message, WPARAM w, LPARAM l,
                                    LRESULT& result) {
    const auto id = static_cast<platform::ControlId>(GetDlgCtrlID(button));
    CBitmapBtn* b = buttonFor(id);
    if (b == nullptr) {
        return false;
    }
    // Where the message says the mouse is, on the screen.
    auto screenPoint = [button, l] {
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ClientToScreen(button, &p);
        return Point{p.x, p.y};
    };
    result = 0;
    switch (message) {
    case WM_MOUSEMOVE: {
        if (leaveTracked_ != button) {
            // Asks for WM_MOUSELEAVE once the mouse is off the button.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, button, 0};
            if (TrackMouseEvent(&track)) {
                leaveTracked_ = button;
            }
        }
        b->onMouseMove((w & MK_LBUTTON) != 0, screenPoint());
        b->onSetCursor();
        return true;
    }
    case WM_MOUSELEAVE: {
        if (leaveTracked_ == button) {
            leaveTracked_ = nullptr;
        }
        POINT p{};
        GetCursorPos(&p);
        if (captureHolder() == id) {
            // A button that holds the mouse sees where it went.
            b->onMouseMove(GetKeyState(VK_LBUTTON) < 0, {p.x, p.y});
        } else if (b->hover && WindowFromPoint(p) != button) {
            // The mouse left while something else held it: nothing else will
            // tell the button.
            b->onKillFocus();
        }
        return true;
    }
    case WM_SETCURSOR:
        if (b->onSetCursor()) {
            result = TRUE;
            return true;
        }
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        b->onButtonDown();
        // As every button does: the release comes back here, wherever it is.
        if (GetCapture() != button) {
            SetCapture(button);
        }
        return true;
    case WM_LBUTTONUP: {
        RECT inside{};
        GetClientRect(button, &inside);
        const POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        const bool clicked = b->onButtonUp(PtInRect(&inside, at) != FALSE);
        if (GetCapture() == button && !b->hover) {
            ReleaseCapture();
        }
        if (clicked && dialog_ != nullptr) {
            dialog_->onCommand(id);
        }
        return true;
    }
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(l) != button) {
            b->onCaptureChanged();
        }
        return false;
    case WM_NCDESTROY:
        RemoveWindowSubclass(button, &buttonProcedure, static_cast<UINT_PTR>(id));
        return false;
    default:
        return false;
    }
}

} // namespace tess::gui::win32
