/*
 * Runs one solve of a snapshot file from the command line. runSolveTool settles the options, reads
 * the file under a size cap and parses it; solveSnapshot then loads the snapshot into the shared
 * SolverState, starts the engine and prints what the solve left there. Exit status 2 means wrong
 * usage, 1 an unreadable, oversized or malformed file, and 0 a finished run, even when no move was
 * found.
 */
#include "tools/SolveTool.h"

#include "common/ScreenState.h"
#include "solver/Engine.h"
#include "solver/SolverState.h"

#include <chrono>
#include <cstddef>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace tess {

void solveSnapshot(const Snapshot& snapshot, std::ostream& out, bool reference) {
    // The reset comes first, as it would otherwise undo the settings below.
    resetSolverState();
    SolverState& s = solverState();
    s.referenceSearch = reference;
    s.seenPieces = snapshot.pieces;
    s.slotCentres = snapshot.slots();
    s.columns = snapshot.columns;
    s.rows = snapshot.rows;
    s.pieceCount = snapshot.columns * snapshot.rows;

    std::size_t present = 0;
    for (const mainType& p : snapshot.pieces) {
        present += p.present ? 1 : 0;
    }
    out << "puzzle " << snapshot.columns << 'x' << snapshot.rows << ", " << snapshot.pieces.size()
        << " pieces known, " << present << " present\n";

    const auto started = std::chrono::steady_clock::now();
    Engine engine;
    engine.nextActions(emptyScreenState());
    // The answer is read from the shared state, so the worker must be done before the grid, the
    // move and the elapsed time are taken.
    Engine::waitForWorker();
    const auto elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();

    std::size_t placed = 0;
    std::ostringstream grid;
    grid << "grid";
    const std::size_t cells = static_cast<std::size_t>(snapshot.columns * snapshot.rows);
    for (std::size_t k = 0; k < cells; ++k) {
        long index = -1;
        // solvedGrid may be shorter than the grid; cells beyond its end count as empty and print
        // -1.
        if (k < s.solvedGrid.size() && !isBlank(s.solvedGrid[k])) {
            ++placed;
            for (std::size_t i = 0; i < snapshot.pieces.size(); ++i) {
                // Pieces are matched by value and the first match wins: if pieces 3 and 7 are
                // equal, the cells holding either both print 3.
                if (snapshot.pieces[i] == s.solvedGrid[k]) {
                    index = static_cast<long>(i);
                    break;
                }
            }
        }
        grid << ' ' << index;
    }
    out << "placed " << placed << " of " << cells << " cells in " << elapsed << " ms"
        << (reference ? " (reference search)" : "") << '\n';
    if (s.lastSearchCutShort) {
        out << "the search reached its limits: the grid is the best found by then\n";
    }

    if (s.currentMove.valid()) {
        const Point from = s.currentMove.from();
        const Point to = s.currentMove.to();
        out << "move " << from.x << ' ' << from.y << ' ' << to.x << ' ' << to.y << '\n';
    } else {
        out << "move none\n";
    }
    out << grid.str() << '\n';
}

int runSolveTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    constexpr const char* kUsage =
        "usage: tessarine-solve [--reference] FILE\n"
        "Solves the puzzle snapshot in FILE once and prints the move; --reference uses the\n"
        "plain recursive search instead of the indexed one.\n";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        out << kUsage;
        return 0;
    }
    bool reference = false;
    int first = 1;
    if (argc == 3 && std::string_view(argv[1]) == "--reference") {
        reference = true;
        first = 2;
    }
    // An option we do not know is not a file name (a file whose name starts
    // with '-' can be given as ./-name).
    if (argc != first + 1 || (argv[first][0] == '-' && argv[first][1] != '\0')) {
        err << kUsage;
        return 2;
    }
    const std::string path = argv[first];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << path << ": cannot be read\n";
        return 1;
    }
    // Read at most one byte more than a snapshot may have: a device or a
    // huge file is refused without being swallowed whole.
    std::string text(kMaxSnapshotBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the fail and end-of-file bits, which is the usual case,
    // so only bad() is taken as a read error.
    if (in.bad()) {
        err << path << ": cannot be read\n";
        return 1;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    // Exactly 1048576 bytes are still accepted; the extra byte read above is what reveals a larger
    // file.
    if (text.size() > kMaxSnapshotBytes) {
        err << path << ": larger than " << kMaxSnapshotBytes << " bytes, not a snapshot\n";
        return 1;
    }
    const SnapshotParse parse = parseSnapshot(text);
    if (!parse.ok) {
        err << path << ": " << parse.error << '\n';
        return 1;
    }
    solveSnapshot(parse.snapshot, out, reference);
    return 0;
}

} // namespace tess
