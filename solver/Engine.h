#pragma once

#include "common/ActionList.h"
#include "common/Geometry.h"
#include "common/ScreenState.h"
#include "solver/MainType.h"

#include <cstdint>

namespace tess {

// The solver's face to the rest of the system: turns a screen state and the
// pieces read so far into the next action. It holds no data of its own; all
// solver state is process-wide (SolverState.h), so there is one solver per
// process.
class Engine {
  public:
    Engine();
    // Lets a running worker finish first, so that it never outlives the
    // state it works on.
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // [k] when screen element k (0..14) shows, [18] when a move is known,
    // otherwise empty. Starts a worker when the inputs changed since the last
    // solve.
    ActionList nextActions(ScreenState state);

    // currentMove := (-1, -1), (-1, -1).
    void clearMove();

    // Runs on the worker: the placement search (or the cached grid) and the
    // move extraction. Returns the pick-up point of the move, or (-1, -1);
    // writes currentMove.to itself. The search is PlacementSearch within
    // solverState().searchLimits, or placePieces when referenceSearch is set:
    // both give the same grid, the first in a fraction of the time.
    Point findMove();

    // One step of a stage's depth-first search: places pool[index] into
    // grid[cell] (not in a stage's first call), records the best placement,
    // and tries every piece that fits every free cell of the stage.
    void placePieces(PieceList grid, PieceList pool, std::int32_t cell, std::int32_t index,
                     PieceList& bestGrid, PieceList& bestPool, std::int32_t score,
                     std::int32_t start, std::int32_t count, std::int32_t step);

    // Blocks until no worker runs. For the end of the program and for tests.
    static void waitForWorker();

  private:
    void runWorker();
    // The staged search by placePieces; the best grid, empty when nothing
    // was placed.
    PieceList referenceSearch();
    Point extractMove(const PieceList& grid);
    // Whether `piece` may go into `cell` of `grid`, and what it scores there.
    bool fits(const mainType& piece, std::int32_t cell, const PieceList& grid,
              std::int32_t& gain) const;
};

} // namespace tess
