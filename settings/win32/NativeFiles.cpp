#include "settings/NativeFiles.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <vector>
#include <windows.h>

namespace tess::profile::native {

std::FILE* openToRead(const std::filesystem::path& path) {
    // Shared for deleting too: a writer may then put a new file in its place
    // while this one is read, and the reader is not in the way of the save.
    // A replacement in progress can still refuse the open for a moment.
    for (int attempt = 0; attempt < 100; ++attempt) {
        HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() != ERROR_SHARING_VIOLATION) {
                return nullptr;
            }
            Sleep(10);
            continue;
        }
        const int fd =
            ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY | _O_BINARY);
        if (fd < 0) {
            CloseHandle(handle);
            return nullptr;
        }
        std::FILE* file = ::_fdopen(fd, "rb");
        if (file == nullptr) {
            ::_close(fd);
        }
        return file;
    }
    return nullptr;
}

std::FILE* openToRewrite(const std::filesystem::path& path) {
    return ::_wfopen(path.c_str(), L"wb");
}

std::FILE* createNew(const std::filesystem::path& path) {
    // The C library's "x" mode is not in every Windows runtime; the exclusive
    // open is.
    const int fd =
        ::_wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* file = ::_fdopen(fd, "wb");
    if (file == nullptr) {
        ::_close(fd);
    }
    return file;
}

bool folderTakesNewFiles(const std::filesystem::path& folder) {
    // A folder's read-only attribute says nothing here (Explorer sets it on
    // folders it has customised); its access list does, and a refusal there
    // holds for administrators as well.
    DWORD needed = 0;
    const SECURITY_INFORMATION wanted =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    GetFileSecurityW(folder.c_str(), wanted, nullptr, 0, &needed);
    if (needed == 0) {
        return true;
    }
    std::vector<unsigned char> descriptor(needed);
    if (!GetFileSecurityW(folder.c_str(), wanted, descriptor.data(), needed, &needed)) {
        return true;
    }
    HANDLE process = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &process)) {
        return true;
    }
    HANDLE token = nullptr;
    const bool duplicated = DuplicateToken(process, SecurityImpersonation, &token) != FALSE;
    CloseHandle(process);
    if (!duplicated) {
        return true;
    }
    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                            FILE_ALL_ACCESS};
    PRIVILEGE_SET privileges{};
    DWORD privilegesSize = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = TRUE;
    const BOOL checked = AccessCheck(descriptor.data(), token, FILE_ADD_FILE, &mapping, &privileges,
                                     &privilegesSize, &granted, &allowed);
    CloseHandle(token);
    return !checked || allowed != FALSE;
}

bool syncToDisk(std::FILE* file) {
    return std::fflush(file) == 0 && ::_commit(::_fileno(file)) == 0;
}

// A new file in the same folder inherits the folder's access rules, which is
// what the old file had unless someone changed it by hand.
void copyOwner(std::FILE*, const std::filesystem::path&) {}

bool replaceFile(const std::filesystem::path& fresh, const std::filesystem::path& target) {
    // Windows refuses to replace a file that someone has open without letting
    // others delete it, which is how most programs (ours included) open a
    // file to read it; such a reader lets go within moments. Up to about two
    // seconds are waited out, then the save is reported as failed.
    constexpr int kAttempts = 200;
    constexpr DWORD kPauseMs = 10;
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(fresh.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        const DWORD error = GetLastError();
        const bool busy = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                          error == ERROR_LOCK_VIOLATION;
        if (!busy || attempt + 1 >= kAttempts) {
            return false;
        }
        Sleep(kPauseMs);
    }
}

std::uintmax_t linkCount(const std::filesystem::path& path) {
    // The C library's stat() always says 1; the file's own record knows.
    HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != FALSE;
    CloseHandle(file);
    return known ? info.nNumberOfLinks : 0;
}

std::string userSettingsFolder() {
    // The roaming application data folder, which the system names for each
    // user in the environment.
    const char* appData = std::getenv("APPDATA");
    if (appData == nullptr || appData[0] == '\0') {
        return {};
    }
    return std::string(appData) + "\\Tessarine";
}

} // namespace tess::profile::native
