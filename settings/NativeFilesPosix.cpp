#include "settings/NativeFiles.h"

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

} // namespace tess::profile::native
