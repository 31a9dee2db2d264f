/*
 * Turns a screen reading into the next action: a click, a drag, or nothing. nextActions snapshots
 * the pieces and drop points and starts one worker at a time, which fills a grid with matching
 * pieces and publishes a single move through currentMove. A later call picks that move up. The
 * state lives in solverState(), and its solverRunning flag decides who may use the snapshots: the
 * interface thread while it is false, the worker while it is true. A finished grid is kept, so
 * that later moves can be read from it without another search.
 */
#include "solver/Engine.h"

#include "solver/PlacementSearch.h"
#include "solver/SolverState.h"

#include <chrono>
#include <cstddef>
#include <exception>
#include <thread>

namespace tess {

namespace {

constexpr std::size_t kClickableElements = 15;

// Converts without a check: a negative index would become a huge one, so callers test the range
// first.
std::size_t at(std::int32_t index) {
    return static_cast<std::size_t>(index);
}

// Two snapshots differ when a piece was added or removed, was picked up, or
// moved on the table; edges are not compared.
bool piecesDiffer(const PieceList& a, const PieceList& b) {
    // Equal sizes are settled first, because the loop indexes both lists with the same i.
    if (a.size() != b.size()) {
        return true;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].grabX != b[i].grabX || a[i].grabY != b[i].grabY || a[i].present != b[i].present) {
            return true;
        }
    }
    return false;
}

} // namespace

Engine::Engine() {
    clearMove();
}

// The worker's lambda holds `this`, so the object must outlive it.
Engine::~Engine() {
    waitForWorker();
}

void Engine::waitForWorker() {
    // The acquire pairs with the release store at the end of runWorker: once false is seen here,
    // what the worker wrote is visible too.
    while (solverState().solverRunning.load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Engine::clearMove() {
    SharedMove& move = solverState().currentMove;
    move.setFrom({-1, -1});
    move.setTo({-1, -1});
}

ActionList Engine::nextActions(ScreenState state) {
    SolverState& s = solverState();

    // The worker reads these three snapshots without a lock, so they are refreshed only while none
    // is running. During a search they keep the values it started with.
    if (!s.solverRunning.load(std::memory_order_acquire)) {
        s.solverPieces = s.seenPieces;
        s.solverScreenState = state;
        s.solverSlots = s.slotCentres;
    }

    // Compares the snapshots, not the live reading, with what was last solved. A resolve request
    // forces a new run even when nothing moved, and is used up by this one call.
    const bool changed = s.lastSolvedState != s.solverScreenState ||
                         piecesDiffer(s.solverPieces, s.lastSolvedPieces) || s.resolveRequested;
    s.resolveRequested = false;

    // A state string shorter than the clickable elements counts as '.' where
    // it has no character.
    for (std::size_t i = 0; i < kClickableElements; ++i) {
        if (elementShows(state, i)) {
            // An element on screen goes before any drag. Forgetting the solved state makes the
            // next non-empty state count as changed, so the pieces are solved again once the
            // element is gone.
            s.lastSolvedState.clear();
            clearMove();
            return {static_cast<std::int32_t>(i)};
        }
    }

    // A queued pair, source first and destination second, is dragged as it stands, without
    // starting a search.
    if (s.boardQueue.size() >= 2) {
        s.currentMove.setFrom(s.boardQueue[0]);
        s.currentMove.setTo(s.boardQueue[1]);
        return {kDragCurrentMove};
    }

    if (!s.solverRunning.load(std::memory_order_acquire) && changed) {
        s.lastSolvedState = s.solverScreenState;
        s.lastSolvedPieces = s.solverPieces;
        // The old move goes before the worker starts; clearing it afterwards could wipe out the
        // result of a quick search.
        clearMove();
        // Raised before the launch for the same reason: a worker that finishes at once lowers the
        // flag, and setting it later would leave it up with nobody to lower it.
        s.solverRunning.store(true, std::memory_order_release);
        // Whatever stops the worker from starting (no thread, no memory), the
        // flag must drop again, or no later worker starts and ~Engine waits
        // for ever.
        bool started = false;
        try {
            started = s.launchWorker([this] { runWorker(); });
        } catch (const std::exception&) {
            started = false;
        }
        if (!started) {
            s.solverRunning.store(false, std::memory_order_release);
        }
    }

    // Handed out again on each call that gets this far, until something clears or replaces the
    // move.
    if (s.currentMove.valid()) {
        return {kDragCurrentMove};
    }
    return {};
}

void Engine::runWorker() {
    SolverState& s = solverState();
    // findMove has published currentMove.to; from comes next, and only then
    // may the interface thread take the snapshots back.
    // A search that fails (out of memory, or anything else thrown) ends with
    // no move: an exception leaving the thread would end the program, and a
    // flag left set would stop every later search.
    Point from{-1, -1};
    try {
        from = findMove();
    } catch (...) {
        from = {-1, -1};
    }
    s.currentMove.setFrom(from);
    s.solverRunning.store(false, std::memory_order_release);
}

Point Engine::findMove() {
    SolverState& s = solverState();
    const auto n = static_cast<std::int32_t>(s.solverPieces.size());

    // With an unchanged number of pieces the saved grid still serves: a piece that only moved on
    // the table needs a new move, not a new search. n counts every entry of the list, including
    // those no longer present.
    if (n == s.solvedPieceCount && !s.solvedGrid.empty()) {
        return extractMove(s.solvedGrid);
    }

    s.solvedPieceCount = n;
    // The dimensions are copied once, so that a new screen reading in the middle of a search
    // cannot change the grid under it.
    s.searchCells = s.pieceCount.load(std::memory_order_relaxed);
    s.searchColumns = s.columns.load(std::memory_order_relaxed);
    s.searchRows = s.rows.load(std::memory_order_relaxed);
    const std::int32_t cells = s.searchCells;
    const std::int32_t columns = s.searchColumns;
    const std::int32_t rows = s.searchRows;
    if (columns < 1 || rows < 1 || cells < 1) {
        // No grid to fill (the screen reading has not measured a puzzle).
        return {-1, -1};
    }

    if (s.searchStarting) {
        s.searchStarting();
    }
    PieceList bestGrid;
    if (s.referenceSearch) {
        bestGrid = referenceSearch();
    } else {
        PlacementSearch search(s.solverPieces, cells, columns, rows, s.searchLimits);
        const PlacementSearch::Result found = search.run();
        s.lastSearchCutShort = found.cutShort;
        s.bestDepth = found.bestDepth;
        s.bestScore = found.bestScore;
        if (found.placedAny) {
            bestGrid.resize(at(cells));
            for (std::size_t k = 0; k < found.grid.size(); ++k) {
                // The search result holds indices into solverPieces, with a negative one for an
                // empty cell; such cells keep their default piece.
                if (found.grid[k] >= 0) {
                    bestGrid[k] = s.solverPieces[at(found.grid[k])];
                }
            }
        }
    }

    const Point result = extractMove(bestGrid);
    // An empty grid means nothing was placed. extractMove then finds no match and gives {-1, -1},
    // and the grid saved earlier is left alone.
    if (!bestGrid.empty()) {
        s.solvedGrid = bestGrid;
    }
    return result;
}

PieceList Engine::referenceSearch() {
    SolverState& s = solverState();
    s.lastSearchCutShort = false;
    const std::int32_t cells = s.searchCells;
    const std::int32_t columns = s.searchColumns;
    const std::int32_t rows = s.searchRows;
    PieceList grid(at(cells));
    PieceList bestGrid;
    PieceList bestPool = s.solverPieces;

    // Each stage starts from the best grid and the leftover pieces of the stage before. One that
    // places nothing leaves both as they were, since placePieces records a best only from depth 1
    // on.
    auto runStage = [&](std::int32_t start, std::int32_t count, std::int32_t step) {
        placePieces(grid, bestPool, 0, 0, bestGrid, bestPool, 0, start, count, step);
        if (!bestGrid.empty()) {
            grid = bestGrid;
        }
    };

    // Border first, then the inside: top row, bottom row, left column, right column. With 5
    // columns and 20 cells these start at cells 0, 15, 0 and 4, and the inner rows that follow
    // cover cells 6 to 8 and 11 to 13.
    runStage(0, columns, 1);
    runStage(cells - columns, columns, 1);
    runStage(0, rows, columns);
    runStage(columns - 1, rows, columns);
    for (std::int32_t start = columns + 1; start < cells - columns + 1; start += columns) {
        runStage(start, columns - 2, 1);
    }
    return bestGrid;
}

// Looks up each present piece in the grid and pairs its current grab point with the drop point of
// its cell. Later matches overwrite earlier ones, so the last one is the move. Only the
// destination is published here; the source is returned for runWorker to publish last.
Point Engine::extractMove(const PieceList& grid) {
    SolverState& s = solverState();
    Point result{-1, -1};
    for (const mainType& piece : s.solverPieces) {
        if (!piece.present) {
            continue;
        }
        for (std::size_t k = 0; k < grid.size(); ++k) {
            // A cell without a drop point cannot give a move.
            if (piece == grid[k] && k < s.solverSlots.size()) {
                result = {piece.grabX, piece.grabY};
                s.currentMove.setTo(s.solverSlots[k]);
            }
        }
    }
    return result;
}

// Depth-first search over one stage. Grid and pool are passed by value, so returning from a call
// undoes its placement, while bestGrid and bestPool are shared by the whole recursion.
void Engine::placePieces(PieceList grid, PieceList pool, std::int32_t cell, std::int32_t index,
                         PieceList& bestGrid, PieceList& bestPool, std::int32_t score,
                         std::int32_t start, std::int32_t count, std::int32_t step) {
    SolverState& s = solverState();
    ++s.searchDepth;

    // searchDepth is the number of pieces placed in this stage. It has to be -1 between stages, so
    // that the outermost call arrives at 0, where it resets the records and ignores `cell` and
    // `index`.
    if (s.searchDepth == 0) {
        s.bestDepth = 0;
        s.bestScore = 0;
    } else {
        grid[at(cell)] = pool[at(index)];
        pool[at(index)] = mainType{};
        // More pieces beat a higher score: depth 4 with score 2 replaces depth 3 with score 10. On
        // a full tie the grid found first stays.
        if (s.searchDepth > s.bestDepth || (s.searchDepth == s.bestDepth && score > s.bestScore)) {
            bestGrid = grid;
            bestPool = pool;
            s.bestScore = score;
            s.bestDepth = s.searchDepth;
        }
    }

    const auto cells = static_cast<std::int32_t>(grid.size());
    for (std::int32_t c = start; c < start + count * step; c += step) {
        if (c < 0 || c >= cells) {
            break;
        }
        // Cells filled by an earlier stage, such as the corners when a side column is run, are
        // kept.
        if (!isBlank(grid[at(c)])) {
            continue;
        }
        for (std::size_t j = 0; j < pool.size(); ++j) {
            std::int32_t gain = 0;
            if (fits(pool[j], c, grid, gain)) {
                placePieces(grid, pool, c, static_cast<std::int32_t>(j), bestGrid, bestPool,
                            score + gain, start, count, step);
            }
        }
    }

    --s.searchDepth;
}

// Decides whether a piece may go into a cell, from its flat sides and the neighbours already
// placed. `gain` is the sum of the edge matches and stays 0 for corners and refusals.
bool Engine::fits(const mainType& piece, std::int32_t cell, const PieceList& grid,
                  std::int32_t& gain) const {
    const SolverState& s = solverState();
    const std::int32_t columns = s.searchColumns;
    const std::int32_t lastColumn = columns - 1;
    const std::int32_t lastRow = s.searchRows - 1;
    // With 5 columns, cell 7 is column 2 of row 1. findMove has already turned away grids with
    // fewer than one column, so the division is defined.
    const std::int32_t col = cell % columns;
    const std::int32_t row = cell / columns;

    // A neighbour outside the grid counts as empty.
    auto neighbour = [&](std::int32_t c) -> const mainType* {
        if (c < 0 || c >= static_cast<std::int32_t>(grid.size()) || isBlank(grid[at(c)])) {
            return nullptr;
        }
        return &grid[at(c)];
    };
    const mainType* upper = row > 0 ? neighbour(cell - columns) : nullptr;
    const mainType* lower = row < lastRow ? neighbour(cell + columns) : nullptr;
    // The column test matters: for a cell in column 0, cell - 1 is the last cell of the row above.
    const mainType* left = col > 0 ? neighbour(cell - 1) : nullptr;
    const mainType* right = col < lastColumn ? neighbour(cell + 1) : nullptr;

    const bool top = piece.isTopFlat();
    const bool bottom = piece.isBottomFlat();
    const bool leftFlat = piece.isLeftFlat();
    const bool rightFlat = piece.isRightFlat();
    gain = 0;

    // Corners need only their two flat sides.
    if (col == 0 && row == 0) {
        return top && leftFlat;
    }
    if (col == lastColumn && row == 0) {
        return top && rightFlat;
    }
    if (col == lastColumn && row == lastRow) {
        return bottom && rightFlat;
    }
    if (col == 0 && row == lastRow) {
        return bottom && leftFlat;
    }

    // Along a row: the left neighbour must be there and fit; the right one
    // must fit when it is there.
    auto rowFit = [&]() {
        // Since the left neighbour is required, a border row grows from its left corner to the
        // right.
        if (left == nullptr) {
            return false;
        }
        const std::int32_t matchLeft = matchEdges(piece.leftEdge, left->rightEdge);
        if (matchLeft < 1) {
            return false;
        }
        std::int32_t matchRight = 0;
        if (right != nullptr) {
            matchRight = matchEdges(piece.rightEdge, right->leftEdge);
            if (matchRight < 1) {
                return false;
            }
        }
        gain = matchLeft + matchRight;
        return true;
    };
    // Down a column: the upper neighbour must be there and fit; the lower one
    // must fit when it is there.
    auto columnFit = [&]() {
        if (upper == nullptr) {
            return false;
        }
        const std::int32_t matchTop = matchEdges(piece.topEdge, upper->bottomEdge);
        if (matchTop < 1) {
            return false;
        }
        std::int32_t matchBottom = 0;
        if (lower != nullptr) {
            matchBottom = matchEdges(piece.bottomEdge, lower->topEdge);
            if (matchBottom < 1) {
                return false;
            }
        }
        gain = matchTop + matchBottom;
        return true;
    };

    if (row == 0) {
        return top && !leftFlat && !rightFlat && !bottom && rowFit();
    }
    if (row == lastRow) {
        return bottom && !leftFlat && !rightFlat && !top && rowFit();
    }
    // Corners and the top and bottom rows have returned by now, so this is a side cell between two
    // corners. Its neighbour towards the inside is not compared.
    if (col == 0) {
        return leftFlat && !top && !rightFlat && !bottom && columnFit();
    }
    if (col == lastColumn) {
        return rightFlat && !top && !leftFlat && !bottom && columnFit();
    }

    // Inner cell: the lower neighbour is never consulted.
    if (top || bottom || leftFlat || rightFlat || upper == nullptr || left == nullptr) {
        return false;
    }
    const std::int32_t matchTop = matchEdges(piece.topEdge, upper->bottomEdge);
    if (matchTop < 1) {
        return false;
    }
    const std::int32_t matchLeft = matchEdges(piece.leftEdge, left->rightEdge);
    if (matchLeft < 1) {
        return false;
    }
    std::int32_t matchRight = 0;
    if (right != nullptr) {
        matchRight = matchEdges(piece.rightEdge, right->leftEdge);
        if (matchRight < 1) {
            return false;
        }
    }
    // Matches of 4 above, 3 on the left and 2 on the right give a gain of 9; an empty right cell
    // adds 0.
    gain = matchTop + matchLeft + matchRight;
    return true;
}

} // namespace tess
