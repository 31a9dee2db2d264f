#pragma once

#include "common/WindowHandle.h"

#include <cstdint>
#include <windows.h>

namespace tess::platform::win32 {

// A window handle of the core is the HWND's value.
inline HWND toHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

inline WindowHandle toHandle(HWND window) {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

} // namespace tess::platform::win32
