#include "settings/NativeFiles.h"

#include <cstdlib>
#include <io.h>

namespace tess::profile::native {

bool syncToDisk(std::FILE* file) {
    return std::fflush(file) == 0 && ::_commit(::_fileno(file)) == 0;
}

// A new file in the same folder inherits the folder's access rules, which is
// what the old file had unless someone changed it by hand.
void copyOwner(std::FILE*, const std::filesystem::path&) {}

std::string userConfigFolder(const std::string& program) {
    const char* appData = std::getenv("APPDATA");
    if (appData == nullptr || appData[0] == '\0') {
        return {};
    }
    return std::string(appData) + "\\" + program;
}

} // namespace tess::profile::native
