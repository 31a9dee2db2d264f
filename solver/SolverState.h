#pragma once

#include "common/Geometry.h"
#include "solver/MainType.h"
#include "solver/PlacementSearch.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tess {

// The move to play: pick up at `from`, drop at `to`, in window coordinates of
// the game window. Valid when both coordinates of both points are 0 or more.
//
// The worker and the user-interface thread both write it, so every coordinate
// is atomic. The worker publishes `to`, then `from`, then clears
// `solverRunning`, all with release; readers load with acquire.
struct SharedMove {
    std::atomic<std::int32_t> fromX{-1};
    std::atomic<std::int32_t> fromY{-1};
    std::atomic<std::int32_t> toX{-1};
    std::atomic<std::int32_t> toY{-1};

    Point from() const {
        return {fromX.load(std::memory_order_acquire), fromY.load(std::memory_order_acquire)};
    }
    Point to() const {
        return {toX.load(std::memory_order_acquire), toY.load(std::memory_order_acquire)};
    }
    void setFrom(Point p) {
        fromX.store(p.x, std::memory_order_release);
        fromY.store(p.y, std::memory_order_release);
    }
    void setTo(Point p) {
        toX.store(p.x, std::memory_order_release);
        toY.store(p.y, std::memory_order_release);
    }
    // Both ends: a move whose `to` was cleared while its `from` was set (the
    // interface thread's clear crossing the worker's two stores) is no move.
    bool valid() const {
        const Point f = from();
        const Point t = to();
        return f.x >= 0 && f.y >= 0 && t.x >= 0 && t.y >= 0;
    }
};

// Runs `body` on another thread; false when it cannot. Replaceable so that
// tests can hold a worker at its start.
using WorkerLauncher = std::function<bool(std::function<void()> body)>;
// The default: the process's one search thread, made on first use, which
// runs the bodies posted to it in turn.
bool launchOnSearchThread(std::function<void()> body);

// ---------------------------------------------------------------------------
// Process-wide state: the puzzle solver.
//
// Inputs: written by the game screen (and `resolveRequested` by the options
// dialog) on the user-interface thread. The grid size is atomic because the
// screen reading may set it while a worker runs; the search reads it once at
// its start.
//
// Service: the move, the running flag and the snapshots. While
// `solverRunning` is set the worker owns the snapshots; the interface thread
// writes them only when it has seen the flag false (acquire).
//
// Search: owned by the worker thread; nothing else touches it while a worker
// runs.
// ---------------------------------------------------------------------------
struct SolverState {
    // --- inputs from the game screen ---
    PieceList seenPieces;
    std::vector<Point> slotCentres;
    std::vector<Point> boardQueue; // (from, to) pairs
    std::atomic<std::int32_t> pieceCount{40};
    std::atomic<std::int32_t> columns{5};
    std::atomic<std::int32_t> rows{8};
    bool resolveRequested = false;

    // --- service ---
    SharedMove currentMove;
    std::atomic<bool> solverRunning{false};
    PieceList solverPieces;
    std::string solverScreenState;
    std::vector<Point> solverSlots;
    PieceList lastSolvedPieces;
    std::string lastSolvedState;
    WorkerLauncher launchWorker = launchOnSearchThread;

    // --- search (worker only) ---
    PieceList solvedGrid;
    std::int32_t solvedPieceCount = -1;
    std::int32_t searchDepth = -1;
    std::int32_t bestDepth = 0;
    std::int32_t bestScore = 0;
    // The grid size as the running search read it at its start.
    std::int32_t searchCells = 0;
    std::int32_t searchColumns = 0;
    std::int32_t searchRows = 0;
    // How the worker searches: the indexed search within its limits, or the
    // plain recursive one (Engine::placePieces), which gives the same
    // placements but has no limit; the tools and tests compare the two. Set
    // while no worker runs.
    bool referenceSearch = false;
    SearchLimits searchLimits;
    // The last full search reached its limits and gave the best it had found
    // by then.
    bool lastSearchCutShort = false;
    // Runs on the worker's thread as each full search starts; empty in the
    // product. Tests make a search fail through it.
    std::function<void()> searchStarting;
};

SolverState& solverState();

// Waits for a running worker to finish, then puts everything back to the
// start-up values; for tests and for a fresh session.
void resetSolverState();

} // namespace tess
