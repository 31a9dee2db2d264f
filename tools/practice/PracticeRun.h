#pragma once

#include "practice/Table.h"
#include "practice/sim/PracticePage.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace tess::practice {

// The drawing the command uses: the table's own.
PracticePage::Drawing tableDrawing();

// How a scripted game ended.
struct ScriptedGameResult {
    bool finished = false; // the results card came up
    Screen endScreen = Screen::Lobby;
    std::int32_t score = 0;
    TableCounts counts;
    std::int32_t drags = 0;
    std::int32_t clicks = 0;
    Tick elapsed = 0; // virtual milliseconds
};

// Plays one game on the simulated desktop: a browser at 110 % shows the
// table; the zoom is reset with Control+'0', then every screen is clicked
// through and every piece is dragged to its true place by the input
// subsystem's drags (the drawer's pieces by way of the rail and the side
// tray), using the table's ground truth. Ends on the end-of-game screen.
// Prints one line per step of progress to `progress`.
ScriptedGameResult playScriptedGame(std::uint32_t seed, std::ostream& progress,
                                    const PracticePage::Drawing& drawing = tableDrawing());

// Writes one picture of each screen of the table for `seed` into `directory`
// (BMP, converted to PNG when ImageMagick's `convert` is at hand). Returns
// the files written (empty on failure, with the reason on `err`).
std::vector<std::string> writeScreenPictures(const std::string& directory, std::uint32_t seed,
                                             std::ostream& out, std::ostream& err);

// The command line of tessarine-practice.
int runPracticeTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace tess::practice
