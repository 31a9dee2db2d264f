#include "settings/NativeFiles.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tess::profile::native {

std::FILE* openToRead(const std::filesystem::path& path) {
    return std::fopen(path.c_str(), "rb");
}

std::FILE* openToRewrite(const std::filesystem::path& path) {
    return std::fopen(path.c_str(), "wb");
}

std::FILE* createNew(const std::filesystem::path& path) {
    return std::fopen(path.c_str(), "wbx");
}

bool folderTakesNewFiles(const std::filesystem::path& folder) {
    // The write permission bits, whoever we are: access() would say yes to
    // an administrator.
    struct stat st {};
    return ::stat(folder.c_str(), &st) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool syncToDisk(std::FILE* file) {
    return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

void copyOwner(std::FILE* file, const std::filesystem::path& model) {
    struct stat st {};
    if (::stat(model.c_str(), &st) != 0) {
        return;
    }
    // Only an administrator may give a file away; anyone else keeps it, which
    // is no worse than before.
    (void)::fchown(::fileno(file), st.st_uid, st.st_gid);
}

bool replaceFile(const std::filesystem::path& fresh, const std::filesystem::path& target) {
    // A rename replaces the name whoever has the old file open.
    return ::rename(fresh.c_str(), target.c_str()) == 0;
}

std::uintmax_t linkCount(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_nlink) : 0;
}

std::string userSettingsFolder() {
    // The XDG base directories: $XDG_CONFIG_HOME, else ~/.config.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/') {
        return std::string(configHome) + "/tessarine";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.config/tessarine";
    }
    return {};
}

} // namespace tess::profile::native
