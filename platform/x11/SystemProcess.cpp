#include "platform/x11/SystemProcess.h"

#include <filesystem>
#include <system_error>

namespace tess::platform::x11 {

std::string SystemProcess::executablePath() const {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string{} : path.string();
}

} // namespace tess::platform::x11
