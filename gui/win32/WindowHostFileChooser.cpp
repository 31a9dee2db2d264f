/*
 * Asks for an existing file with the system's open dialog and returns its path, or an empty string
 * when the user cancels or the call fails.
 */
#include "gui/win32/Win32WindowHost.h"

#include <cstring>
// The header below needs the types of <windows.h>.
#include <commdlg.h>

namespace tess::gui::win32 {

std::string Win32WindowHost::chooseFileToOpen(const std::string& defaultExtension,
                                              const std::string& initialName) {
    char file[MAX_PATH] = {};
    // Copies one byte less than the buffer holds, so the zero at the end stays.
    std::strncpy(file, initialName.c_str(), sizeof file - 1);
    std::string filter = "Sounds (*.wav)";
    filter.push_back('\0');
    filter += "*.wav";
    filter.push_back('\0');
    filter += "All files (*.*)";
    filter.push_back('\0');
    filter += "*.*";
    // The list ends with two zeros: this one and the one c_str() adds.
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

} // namespace tess::gui::win32
