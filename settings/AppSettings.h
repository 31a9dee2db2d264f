#pragma once

#include <cstdint>
#include <string>

namespace tess {

// ---------------------------------------------------------------------------
// Process-wide state: the user settings in memory. Filled by
// loadSettings; besides it, only the auto-play loop (AlwaysPlayAgain) and the
// options dialog (an out-of-range PlaySpeed) change it, never in the file.
// User-interface thread only.
// ---------------------------------------------------------------------------
struct AppSettings {
    std::int32_t PlaySpeed = 2; // 1 (301 ms between moves) .. 10 (3010 ms)
    bool AlwaysHint = true;
    bool MinimizeToTray = false;
    bool AlwaysOnTop = true;
    bool AlwaysPlayAgain = true;
    std::int32_t PlayTime = 6; // index into kPlayTimes; 6 is "Never Stop"
    bool PlaySoundOnStart = false;
    std::string SoundFile = "Quorvanta.wav";
    bool NewGameWhenStuck = true;
    // Read the picked piece on 80-piece puzzles too, so that the solver can
    // place their pieces; off, only 40-piece puzzles are read.
    bool Read80Pieces = false;

    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

AppSettings& appSettings();

// Back to the defaults; for tests and for a fresh session.
void resetAppSettings();

} // namespace tess
