#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace tess::gui {

struct PracticeWindowOptions {
    std::uint32_t seed = 1;
    // 40 or 80: every puzzle of that size; 0: sizes as the table draws them.
    std::int32_t pieceCount = 40;
    // When not empty: the table's ground truth, rewritten on every change.
    std::string statusFile;
    // Where the window's outer top-left goes once it is shown; negative: where
    // the window manager puts it.
    std::int32_t left = -1;
    std::int32_t top = -1;
    // Every frame shown this many milliseconds late (0: at once).
    std::uint32_t lagMs = 0;
};

// The practice table in a window of its own, for a person to play with the
// mouse and for the assistant to find and play: the page's game area at
// 100 %, drawn by the table's own renderFrame, played by its own rules, in
// real time. Runs until the window is closed; returns the exit status.
int runPracticeWindow(int argc, char** argv, const PracticeWindowOptions& options,
                      std::ostream& err);

// The title the window carries: the game's own name first, as a browser
// showing the game would have it.
inline constexpr const char* kPracticeWindowTitle = "Velmoor Jigsaw - Tessarine practice table";

} // namespace tess::gui
