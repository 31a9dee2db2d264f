#include "gui/win32/Win32WindowHost.h"
#include "gui/win32/WindowHostInternals.h"

#include <algorithm>
#include <cstring>
// The header below needs the types of <windows.h>.
#include <shellapi.h>

namespace tess::gui::win32 {

using namespace detail;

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
        trayIcon_ = icon;
    }
    return ok;
}

void Win32WindowHost::onTaskbarCreated() {
    if (!trayShown_) {
        return;
    }
    trayShown_ = false; // the new shell's tray holds nothing of ours
    if (!addTrayIcon(trayIcon_) && main_ != nullptr && !IsWindowVisible(main_)) {
        // A hidden window without its icon could never be brought back.
        ShowWindow(main_, SW_SHOWMINNOACTIVE);
    }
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

} // namespace tess::gui::win32
