#include "solver/SolverState.h"

#include "solver/Engine.h"

#include <exception>
#include <thread>

namespace tess {

// Never destroyed: a worker that is still searching when the process ends
// must not run into destroyed state.
SolverState& solverState() {
    static SolverState* const state = new SolverState;
    return *state;
}

bool launchDetachedThread(std::function<void()> body) {
    // No thread (std::system_error) and no memory for one (std::bad_alloc)
    // alike mean no worker; the caller then has no move, not a crash.
    try {
        std::thread(std::move(body)).detach();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void resetSolverState() {
    Engine::waitForWorker();
    SolverState& s = solverState();
    s.seenPieces.clear();
    s.slotCentres.clear();
    s.boardQueue.clear();
    s.pieceCount = 40;
    s.columns = 5;
    s.rows = 8;
    s.resolveRequested = false;

    s.currentMove.setTo({-1, -1});
    s.currentMove.setFrom({-1, -1});
    s.solverRunning = false;
    s.solverPieces.clear();
    s.solverScreenState.clear();
    s.solverSlots.clear();
    s.lastSolvedPieces.clear();
    s.lastSolvedState.clear();
    s.launchWorker = launchDetachedThread;

    s.solvedGrid.clear();
    s.solvedPieceCount = -1;
    s.searchDepth = -1;
    s.bestDepth = 0;
    s.bestScore = 0;
    s.searchCells = 0;
    s.searchColumns = 0;
    s.searchRows = 0;
    s.referenceSearch = false;
    s.searchLimits = SearchLimits{};
    s.lastSearchCutShort = false;
    s.searchStarting = nullptr;
}

} // namespace tess
