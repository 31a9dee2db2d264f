/*
 * Starts ImageMagick's convert as a child process and waits for it, and looks through PATH to tell
 * whether it is there.
 */
#include "tools/practice/PictureFiles.h"

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace tess::practice {

// Runs ImageMagick's convert on one file, without a shell in between.
bool convertToPng(const std::string& bmp, const std::string& png) {
    std::string program = "convert";
    std::vector<std::string> args{program, bmp, png};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return false;
    }
    // A child ended by a signal counts as failed, like a non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool haveConvert() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return false;
    }
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::error_code ec;
        // Empty entries are skipped: "/usr/bin::/bin" is searched in two places.
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / "convert", ec)) {
            return true;
        }
    }
    return false;
}

} // namespace tess::practice
