#include "platform/x11/SystemProcess.h"

#include <filesystem>
#include <malloc.h>
#include <system_error>

namespace tess::platform::x11 {

namespace {
// A whole captured window of a large monitor (1920 x 1080 x 3 bytes) is
// below it, so pictures come from the heap, not from fresh mappings...
constexpr int kMappedAbove = 16 << 20;
// ...and the heap keeps this much free at its end before it shrinks.
constexpr int kTrimAbove = 64 << 20;
} // namespace

std::string SystemProcess::executablePath() const {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string{} : path.string();
}

void SystemProcess::keepFreedMemoryForReuse() {
    mallopt(M_MMAP_THRESHOLD, kMappedAbove);
    mallopt(M_TRIM_THRESHOLD, kTrimAbove);
}

} // namespace tess::platform::x11
