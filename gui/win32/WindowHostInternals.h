#pragma once

// What the parts of Win32WindowHost share among themselves: the program's
// resources and the two window procedures that lead back to the host.

#include "app/AppIds.h"
#include "gui/win32/SystemHeaders.h"
#include "platform/WindowHost.h"

#include <cstdint>

namespace tess::gui::win32::detail {

inline HINSTANCE instance() {
    return GetModuleHandleA(nullptr);
}

inline const char* resourceName(std::int32_t id) {
    // MAKEINTRESOURCE: a resource number passed where a name would be.
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}

inline constexpr platform::ControlId kPictureButtons[] = {
    ids::kAutoPlayButton, ids::kShowHintButton, ids::kPlayHintButton, ids::kCollapseButton};

// The message the shell sends to every top-level window when it starts (its
// tray then holds no icon).
inline UINT taskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageA("TaskbarCreated");
    return message;
}

// The main window's dialog procedure: hands every message to its host.
INT_PTR CALLBACK mainProcedure(HWND hwnd, UINT message, WPARAM w, LPARAM l);

// The picture buttons' procedure in front of the system's: the mouse goes to
// the controller's buttons, everything else (keys, focus, painting) on.
LRESULT CALLBACK buttonProcedure(HWND hwnd, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                 DWORD_PTR data);

} // namespace tess::gui::win32::detail
