#include "platform/win32/Win32Shell.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <windows.h>
// The headers below need the types of <windows.h>.
#include <mmsystem.h>
#include <shellapi.h>

namespace tess::platform::win32 {

bool isWebAddress(const std::string& url) {
    std::string scheme = url.substr(0, url.find("://"));
    if (scheme.size() == url.size()) {
        return false;
    }
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool printable = std::all_of(
        url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c != 0x7F && c != '"'; });
    return (scheme == "http" || scheme == "https") && printable && url.size() > scheme.size() + 3;
}

bool openWebAddress(const std::string& url) {
    if (!isWebAddress(url)) {
        return false;
    }
    HINSTANCE result = ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Greater than 32 means success.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

bool playSoundFile(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    // SND_NODEFAULT: a file that cannot be played stays silent instead of
    // the system's default sound.
    return sndPlaySoundA(path.c_str(), SND_ASYNC | SND_NODEFAULT) != FALSE;
}

} // namespace tess::platform::win32
