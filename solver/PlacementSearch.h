#pragma once

#include "solver/MainType.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace tess {

// How much one search may spend before it ends with the best placement found
// so far. `steps` counts visited placements (and is what makes a cut-short
// search repeatable); `time` is a wall-clock safety net on a slow machine.
struct SearchLimits {
    std::int64_t steps = 2'000'000;
    std::chrono::milliseconds time{1000};
};

// The staged placement search over piece indexes: the same stages, the same
// cell rules and the same answer as Engine::placePieces (the deepest
// placement of each stage, then the best score, the first found on a tie),
// found without copying records: the edge-pair scores are computed once into
// tables, used pieces and filled cells are flags undone on the way back, a
// stage's subtree is skipped when an upper bound shows it cannot beat the
// best so far (a tie does not count as beating it), and a position of a
// stage that was reached before with at least the same score is not searched
// again (its subtree would give the same placements with no higher scores).
class PlacementSearch {
  public:
    struct Result {
        // Piece index (into the searched list) of every cell, -1 when empty.
        std::vector<std::int32_t> grid;
        // At least one stage placed a piece.
        bool placedAny = false;
        // The limits ended a stage before its search was complete; the grid
        // is then the best found until that moment.
        bool cutShort = false;
        // Of the last stage, as Engine::placePieces leaves them.
        std::int32_t bestDepth = 0;
        std::int32_t bestScore = 0;
        // Placements visited, over all stages.
        std::int64_t steps = 0;
    };

    PlacementSearch(const PieceList& pieces, std::int32_t cells, std::int32_t columns,
                    std::int32_t rows, SearchLimits limits = {});
    ~PlacementSearch();
    PlacementSearch(const PlacementSearch&) = delete;
    PlacementSearch& operator=(const PlacementSearch&) = delete;

    Result run();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tess
