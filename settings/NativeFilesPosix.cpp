#include "settings/NativeFiles.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tess::profile::native {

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

std::string userConfigFolder(const std::string& program) {
    // The XDG base directories: $XDG_CONFIG_HOME, else ~/.config.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/') {
        return std::string(configHome) + "/" + program;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.config/" + program;
    }
    return {};
}

} // namespace tess::profile::native
