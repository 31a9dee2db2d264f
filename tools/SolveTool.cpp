#include "tools/SolveTool.h"

#include "common/ScreenState.h"
#include "solver/Engine.h"
#include "solver/SolverState.h"

#include <chrono>
#include <cstddef>
#include <fstream>
#include <ostream>
#include <sstream>

namespace tess {

void solveSnapshot(const Snapshot& snapshot, std::ostream& out, bool reference) {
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
        if (k < s.solvedGrid.size() && !isBlank(s.solvedGrid[k])) {
            ++placed;
            for (std::size_t i = 0; i < snapshot.pieces.size(); ++i) {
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
    bool reference = false;
    int first = 1;
    if (argc == 3 && std::string(argv[1]) == "--reference") {
        reference = true;
        first = 2;
    }
    if (argc != first + 1) {
        err << "usage: tessarine-solve [--reference] FILE\n";
        return 2;
    }
    const std::string path = argv[first];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << path << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const SnapshotParse parse = parseSnapshot(text.str());
    if (!parse.ok) {
        err << path << ": " << parse.error << '\n';
        return 1;
    }
    solveSnapshot(parse.snapshot, out, reference);
    return 0;
}

} // namespace tess
