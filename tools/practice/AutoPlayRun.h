#pragma once

#include "common/Tick.h"
#include "platform/sim/SimWorld.h"
#include "practice/PuzzleCutter.h"
#include "practice/Table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <string>

namespace tess::practice {

struct AutoPlayOptions {
    std::uint32_t seed = 1;
    // Stop once this many games have ended (finished or abandoned); 0: no
    // such limit (a time limit then ends the run).
    std::int32_t games = 3;
    // 40 or 80: every puzzle of that size; 0: sizes as the table draws them.
    std::int32_t pieceCount = 40;
    // How the table cuts its puzzles.
    CutStyle cut = CutStyle::Wavy;
    // The player's Read80Pieces setting: pieces of 80-piece puzzles are read.
    bool read80Pieces = false;
    // Stop at this much virtual time whatever happens; 0: no such limit
    // (a run of `games` games then ends when they have been played, or when
    // it stalls; a run with neither limit stops after a day).
    std::uint64_t virtualLimitMs = 0;
    // A run of `games` games stops when no game has ended for this much
    // virtual time (a game takes a few minutes): the assistant is stuck, and
    // the run says so instead of playing on for ever.
    std::uint64_t stallLimitMs = 60ULL * 60 * 1000;
    // Where the virtual 32-bit tick count starts: near 0xFFFFFFFF the run
    // crosses its wrap.
    Tick startTick = 0;
    // Called after every round of messages while auto-play is on, with the
    // virtual time since auto-play was switched on: a fault to inject into
    // the desktop under the assistant (a window moved, resized, covered).
    std::function<void(platform::sim::SimWorld&, const platform::sim::StandardDesktop&,
                       std::uint64_t)>
        duringPlay;
    // When not empty: pictures of what the assistant saw (the window it read,
    // once per new screen and at every game's end) go here.
    std::string picturesDirectory;
};

// What the assistant's statistics panes showed at the end.
struct PaneCounts {
    std::int32_t games = 0;
    std::int32_t best = 0;
    std::int32_t tokens = 0;
};

enum class RunEnd { Games, TimeLimit, Stalled, AutoPlayStopped, GameNotFound };

struct AutoPlayResult {
    TableCounts counts;       // the table's ground truth
    PaneCounts assistant;     // what the assistant counted
    std::int32_t presses = 0; // primary-button presses the assistant made
    std::int32_t captures = 0;
    std::array<std::int32_t, 7> screensByKind{}; // screen kinds seen in turn
    std::uint64_t virtualMs = 0;
    double realSeconds = 0.0;
    bool gameFound = false; // the assistant found the game and auto-play was switched on
    RunEnd end = RunEnd::Games;
    // Every text the status pane showed.
    std::set<std::string> statusTexts;
};

// The assistant, its real controller, plays the practice table on the
// simulated desktop: it starts, finds the game (resetting the browser's
// zoom), the user presses AutoPlay, and from then on its own timers run it.
// Virtual time waits for the solver's worker, so a seed always gives the same
// run. Progress lines go to `progress`; a run that ends before its games
// have been played says why.
AutoPlayResult runAutoPlay(const AutoPlayOptions& options, std::ostream& progress);

// The closing line of a run.
std::string describe(const AutoPlayResult& result);

} // namespace tess::practice
