#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace tess::gui::win32 {

struct PracticeWindowOptions {
    std::uint32_t seed = 1;
    // 40 or 80: every puzzle of that size; 0: sizes as the table draws them.
    std::int32_t pieceCount = 40;
    // When not empty: the table's ground truth, rewritten whole (by a
    // rename) whenever it changes, one "key value" a line.
    std::string statusFile;
    // The window's top-left corner on the screen.
    std::int32_t left = 0;
    std::int32_t top = 0;
};

// The practice table in a Win32 window of its own, at 100 %: the page's
// background around the game area, the primary button plays, the table's
// time is the system's tick. Runs until the window is closed; returns the
// process's exit status.
int runPracticeWindow(const PracticeWindowOptions& options, std::ostream& err);

} // namespace tess::gui::win32
