#pragma once

#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32System.h"
#include "platform/win32/WinHttpWeb.h"

namespace tess::platform::win32 {

// The Windows desktop's services, for a program to put into its
// platform::Platform beside its window host.
struct Win32Platform {
    Win32Desktop desktop;
    Win32Input input;
    Win32Clock clock;
    Win32Process process;
    WinHttpWeb web;
};

} // namespace tess::platform::win32
