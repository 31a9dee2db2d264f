#pragma once

#include "practice/PuzzleCutter.h"
#include "practice/Table.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

namespace tess::practice {

struct AutoPlayOptions {
    std::uint32_t seed = 1;
    // Stop once this many games have ended (finished or abandoned).
    std::int32_t games = 3;
    // 40 or 80: every puzzle of that size; 0: sizes as the table draws them.
    std::int32_t pieceCount = 40;
    // How the table cuts its puzzles.
    CutStyle cut = CutStyle::Wavy;
    // The player's Read80Pieces setting: pieces of 80-piece puzzles are read.
    bool read80Pieces = false;
    // Stop at this much virtual time whatever happens.
    std::uint32_t virtualLimitMs = 3 * 60 * 60 * 1000;
    // When not empty: pictures of what the assistant saw (the window it read,
    // once per new screen and at every game's end) go here.
    std::string picturesDirectory;
};

struct AutoPlayResult {
    TableCounts counts;                           // the table's ground truth
    std::int32_t readings = 0;                    // screen readings made
    std::int32_t areaFound = 0;                   // readings that found the game
    std::array<std::int32_t, 7> readingsByKind{}; // by screen kind 0..6
    std::int32_t moves = 0;                       // action lists the assistant played
    std::int32_t scoresRead = 0;                  // end-of-game scores it read
    std::int32_t lastScoreRead = -1;
    std::uint32_t virtualMs = 0;
    double realSeconds = 0.0;
    bool gameFound = false; // the assistant found the game and switched auto-play on
};

// The assistant plays the practice table on the simulated desktop, the way
// its controller would: it finds the game (resetting the browser's zoom),
// switches auto-play on, and then every PlaySpeed x 301 ms of virtual time
// reads the screen, asks the solver and plays the actions; while the solver's
// worker runs, the step is deferred in 20 ms polls. Virtual time waits for
// the worker, so a seed always gives the same run. Progress lines go to
// `progress`.
AutoPlayResult runAutoPlay(const AutoPlayOptions& options, std::ostream& progress);

// The closing line of a run.
std::string describe(const AutoPlayResult& result);

} // namespace tess::practice
