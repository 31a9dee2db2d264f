#pragma once

// The search's state and the parts of it, shared by the files that make up
// PlacementSearch: its cell rules (PlacementSearchCells), its score tables
// (PlacementSearchTables), its bound (PlacementSearchBound), its memo
// (PlacementSearchMemo), and the stage loop with its budget
// (PlacementSearch).

#include "solver/PlacementSearch.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tess {

namespace placement {

using Clock = std::chrono::steady_clock;

inline constexpr unsigned kTop = 1;
inline constexpr unsigned kBottom = 2;
inline constexpr unsigned kLeft = 4;
inline constexpr unsigned kRight = 8;

// What the cell rules ask of a piece in a cell, tested in the rules' order.
enum class CellKind : std::uint8_t {
    TopLeft,
    TopRight,
    BottomRight,
    BottomLeft,
    TopEdge,
    BottomEdge,
    LeftEdge,
    RightEdge,
    Inner,
};
inline constexpr std::size_t kKindCount = 9;

inline bool fitsKind(std::uint8_t flats, CellKind kind) {
    switch (kind) {
    case CellKind::TopLeft:
        return (flats & kTop) != 0 && (flats & kLeft) != 0;
    case CellKind::TopRight:
        return (flats & kTop) != 0 && (flats & kRight) != 0;
    case CellKind::BottomRight:
        return (flats & kBottom) != 0 && (flats & kRight) != 0;
    case CellKind::BottomLeft:
        return (flats & kBottom) != 0 && (flats & kLeft) != 0;
    case CellKind::TopEdge:
        return flats == kTop;
    case CellKind::BottomEdge:
        return flats == kBottom;
    case CellKind::LeftEdge:
        return flats == kLeft;
    case CellKind::RightEdge:
        return flats == kRight;
    case CellKind::Inner:
        return flats == 0;
    }
    return false;
}

// Longer edges than this (in total, per side) are not indexed: the index
// would take more memory than a search should, and such snapshots are made
// by hand, never read from the screen.
inline constexpr std::size_t kMaxIndexedCharacters = 1'000'000;

// Placements between two looks at the clock.
inline constexpr std::int64_t kClockEvery = 1024;

// Positions remembered per stage; beyond it the search goes on without
// remembering more.
inline constexpr std::size_t kMemoCapacity = 1'000'000;

} // namespace placement

struct PlacementSearch::Impl {
    using Clock = placement::Clock;
    using CellKind = placement::CellKind;

    Impl(const PieceList& list, std::int32_t cellCount, std::int32_t columnCount,
         std::int32_t rowCount, SearchLimits searchLimits)
        : pieces(list), n(static_cast<std::int32_t>(list.size())), cells(cellCount),
          columns(columnCount), rows(rowCount), limits(searchLimits) {}

    const PieceList& pieces;
    const std::int32_t n;
    const std::int32_t cells;
    const std::int32_t columns;
    const std::int32_t rows;
    const SearchLimits limits;

    // --- per search ---
    std::vector<std::uint8_t> flats;
    std::vector<bool> placeable;
    // Pair scores, n x n, [candidate * n + neighbour]: the candidate's left
    // edge against the neighbour's right edge, and so on.
    std::vector<std::int32_t> leftRight, rightLeft, topBottom, bottomTop;
    // Per candidate: its best score on that side against any piece.
    std::vector<std::int32_t> maxLeftRight, maxRightLeft, maxTopBottom, maxBottomTop;
    std::vector<CellKind> kind;
    // The neighbour cells the rules consult, -1 where they consult none.
    std::vector<std::int32_t> upCell, downCell, leftCell, rightCell;

    // --- the placement being built ---
    std::vector<std::int32_t> grid;
    std::vector<char> used;
    std::int32_t depth = 0;
    std::int32_t score = 0;

    // --- per stage ---
    std::vector<std::int32_t> stageCells;
    std::vector<std::int32_t> stageSlot; // cell -> position in stageCells, -1 outside
    // Per stage cell: the pieces that can fit it at all in this stage, in
    // index order, and what each can score there at most.
    std::vector<std::vector<std::int32_t>> stageCandidates;
    std::vector<std::vector<std::int32_t>> stageCeiling;
    std::int32_t bestDepth = 0;
    std::int32_t bestScore = 0;
    std::vector<std::int32_t> bestGrid;
    std::vector<char> bestUsed;
    bool stageFound = false;
    std::unordered_map<std::string, std::int32_t> memo;
    std::string key;
    std::vector<std::uint32_t> consulted; // per cell: generation mark
    std::uint32_t generation = 0;
    std::vector<std::uint32_t> counted; // per piece: generation mark

    // --- limits: of the whole search while the tables are built, then of the
    // running stage ---
    Clock::time_point deadline;
    std::int64_t stepLimit = 0;
    std::int64_t steps = 0;
    std::int64_t work = 0;
    bool aborted = false;

    bool overBudget() {
        if (steps > stepLimit) {
            aborted = true;
        } else if (work >= placement::kClockEvery) {
            work = 0;
            if (Clock::now() >= deadline) {
                aborted = true;
            }
        }
        return aborted;
    }

    std::int32_t pair(const std::vector<std::int32_t>& table, std::int32_t candidate,
                      std::int32_t neighbour) const {
        return table[static_cast<std::size_t>(candidate) * static_cast<std::size_t>(n) +
                     static_cast<std::size_t>(neighbour)];
    }

    std::int32_t pieceAt(std::int32_t cell) const {
        return cell < 0 ? -1 : grid[static_cast<std::size_t>(cell)];
    }

    void classify();
    bool buildTables();
    bool matchAll(const std::vector<std::int32_t>& candidates, std::string mainType::*candidateEdge,
                  std::string mainType::*neighbourEdge, std::vector<std::int32_t>& table,
                  std::vector<std::int32_t>& maxima);
    bool fits(std::int32_t piece, std::int32_t cell, std::int32_t& gain) const;
    std::int32_t ceiling(std::int32_t piece, std::int32_t cell) const;
    void runStage(std::int32_t start, std::int32_t count, std::int32_t step);
    bool mayBeatBest();
    bool seenWithNoLowerScore();
    void visit();
};

} // namespace tess
