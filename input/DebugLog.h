#pragma once

#include <string>

namespace tess {

// ---------------------------------------------------------------------------
// Process-wide state: the diagnostic log's first-call flag. The first line of
// a run starts a fresh file. User-interface thread only.
// ---------------------------------------------------------------------------
struct DebugLogState {
    bool started = false;
};

DebugLogState& debugLogState();
// Back to "nothing logged yet in this run"; for tests.
void resetDebugLogState();

// The diagnostic log: "tessarine-debug.log" beside the executable.
std::string debugLogPath();

// Formats one line (printf rules, at most 65535 characters) and appends it to
// the diagnostic log, opening and closing the file for each line. The first
// call of a run deletes the old file first. A log that cannot be opened is
// skipped without a word: it is a developer aid, never a reason to fail.
[[gnu::format(printf, 1, 2)]] void appendDebugLog(const char* format, ...);

} // namespace tess
