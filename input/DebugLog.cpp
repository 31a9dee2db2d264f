/*
 * Appends formatted lines to a log beside the executable, with one process-wide flag deciding
 * whether the old file is deleted first.
 */
#include "input/DebugLog.h"

#include "platform/Platform.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tess {

namespace {
DebugLogState gDebugLogState;
constexpr std::size_t kLineBufferSize = 65536;
} // namespace

DebugLogState& debugLogState() {
    return gDebugLogState;
}

void resetDebugLogState() {
    gDebugLogState = DebugLogState{};
}

std::string debugLogPath() {
    const std::filesystem::path executable = platform::current().process.executablePath();
    return (executable.parent_path() / "tessarine-debug.log").string();
}

void appendDebugLog(const char* format, ...) {
    // The 64 KiB line buffer is on the heap to spare the stack; vsnprintf cuts longer text to fit
    // and still terminates it.
    std::vector<char> line(kLineBufferSize);
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    // A negative result is a formatting error, so an empty line is logged.
    if (written < 0) {
        line[0] = '\0';
    }

    const std::string path = debugLogPath();
    if (!gDebugLogState.started) {
        gDebugLogState.started = true;
        std::error_code ignored;
        // A missing old file is normal, hence the discarded error.
        std::filesystem::remove(path, ignored);
    }
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        return;
    }
    std::fprintf(file, "%s\n", line.data());
    std::fclose(file);
}

} // namespace tess
