/*
 * Answers clock and process queries by direct system calls; only the executable path takes a loop,
 * retrying with a larger buffer while the result does not fit.
 */
#include "platform/win32/Win32System.h"

#include <string>
#include <windows.h>

namespace tess::platform::win32 {

Tick Win32Clock::tickCount() const {
    return static_cast<Tick>(GetTickCount());
}

void Win32Clock::sleep(std::uint32_t milliseconds) {
    Sleep(milliseconds);
}

LocalDateTime Win32Clock::localNow() const {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

std::string Win32Process::executablePath() const {
    // Long paths need more than MAX_PATH; the call says so by filling the
    // whole buffer.
    std::string path(MAX_PATH, '\0');
    // The buffer doubles from 260 to 8320 characters over the six attempts; a path that fills even
    // the last one gives an empty string.
    for (int attempt = 0; attempt < 6; ++attempt) {
        const DWORD size = static_cast<DWORD>(path.size());
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), size);
        if (length == 0) {
            return {};
        }
        if (length < size) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
    return {};
}

} // namespace tess::platform::win32
