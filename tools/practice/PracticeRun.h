#pragma once

#include "practice/Table.h"
#include "practice/sim/PracticePage.h"

#include <cstdint>
#include <functional>
#include <optional>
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

// What `tessarine-practice --window` asks for: the table in a window of its
// own, shown by a desktop front-end.
struct WindowRequest {
    std::uint32_t seed = 1;
    // 40 or 80: every puzzle of that size; 0: sizes as the table draws them.
    std::int32_t pieceCount = 40;
    // When not empty: where the window keeps the table's ground truth.
    std::string statusFile;
    // The window's top-left corner on the screen; nothing: the front-end's
    // own choice.
    std::optional<Point> at;
    // Every frame shown this many milliseconds late, as on a busy machine
    // where the game repaints late; the rules and the status go on at once.
    std::uint32_t lagMs = 0;
};

// The options after "--window" (argv[1]): --seed N, --pieces 40|80|0,
// --status FILE, --at X,Y, --lag MS. Nothing, with the usage on `err`, when one is
// unknown, malformed or lacks its value.
std::optional<WindowRequest> parseWindowRequest(int argc, const char* const* argv,
                                                std::ostream& err);

// The command line of tessarine-practice where a front-end can show the
// table: "--window ..." goes to `showWindow` (exit status 2 when its options
// are wrong), everything else to runPracticeTool.
int runPracticeCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                       const std::function<int(const WindowRequest&)>& showWindow);

} // namespace tess::practice
