/*
 * Fills a grid stage by stage with a depth-first search that prefers more pieces, then a higher
 * score. run() prepares the cell kinds and the pair tables, then hands runStage() the top row, the
 * bottom row, the two side columns and the inner rows in turn. runStage() lists the candidates of
 * each free cell and starts visit(), which calls itself after each piece it places. The grid and
 * the used flags carry over, so a later stage builds on what the earlier ones fixed.
 */
#include "solver/PlacementSearch.h"

#include "solver/PlacementSearchImpl.h"

#include <algorithm>

namespace tess {

using namespace placement;

// Looks at all free cells of the stage rather than just the next one, because a cell may accept a
// piece only once its neighbour is filled. On return grid, used, depth and score are as they were
// at the call.
void PlacementSearch::Impl::visit() {
    ++steps;
    ++work;
    if (overBudget() || !mayBeatBest() || seenWithNoLowerScore()) {
        return;
    }
    for (std::size_t s = 0; s < stageCells.size(); ++s) {
        const std::int32_t cell = stageCells[s];
        const auto c = static_cast<std::size_t>(cell);
        if (grid[c] >= 0) {
            continue;
        }
        for (const std::int32_t piece : stageCandidates[s]) {
            const auto p = static_cast<std::size_t>(piece);
            std::int32_t gain = 0;
            if (used[p] || !fits(piece, cell, gain)) {
                continue;
            }
            grid[c] = piece;
            used[p] = 1;
            ++depth;
            score += gain;
            // Three pieces scoring 10 beat two scoring 50; a later placement with 3 and 10 does
            // not replace the first. Recording before the recursion keeps this placement even if
            // the subtree is aborted.
            if (depth > bestDepth || (depth == bestDepth && score > bestScore)) {
                bestDepth = depth;
                bestScore = score;
                bestGrid = grid;
                bestUsed = used;
                stageFound = true;
            }
            visit();
            score -= gain;
            --depth;
            used[p] = 0;
            grid[c] = -1;
            // Tested after the undo, so that an aborted search still unwinds to the grid the stage
            // began with.
            if (aborted) {
                return;
            }
        }
    }
}

void PlacementSearch::Impl::runStage(std::int32_t start, std::int32_t count, std::int32_t step) {
    stageCells.clear();
    for (std::int32_t c = start; c < start + count * step; c += step) {
        if (c < 0 || c >= cells) {
            break;
        }
        stageCells.push_back(c);
    }
    // ceiling() tells the stage's cells from fixed ones by this table, so it has to be filled
    // before the candidates are gathered.
    std::fill(stageSlot.begin(), stageSlot.end(), -1);
    for (std::size_t s = 0; s < stageCells.size(); ++s) {
        stageSlot[static_cast<std::size_t>(stageCells[s])] = static_cast<std::int32_t>(s);
    }
    stageCandidates.assign(stageCells.size(), {});
    stageCeiling.assign(stageCells.size(), {});
    for (std::size_t s = 0; s < stageCells.size(); ++s) {
        if (grid[static_cast<std::size_t>(stageCells[s])] >= 0) {
            continue;
        }
        for (std::int32_t p = 0; p < n; ++p) {
            if (!placeable[static_cast<std::size_t>(p)] || used[static_cast<std::size_t>(p)]) {
                continue;
            }
            const std::int32_t most = ceiling(p, stageCells[s]);
            if (most >= 0) {
                stageCandidates[s].push_back(p);
                stageCeiling[s].push_back(most);
            }
        }
    }

    memo.clear();
    depth = 0;
    score = 0;
    bestDepth = 0;
    bestScore = 0;
    stageFound = false;
    visit();
    // A stage that places nothing leaves the grid as it was.
    if (stageFound) {
        // visit() has undone its own changes by now, so the best placement is copied back for the
        // next stage.
        grid = bestGrid;
        used = bestUsed;
    }
}

PlacementSearch::PlacementSearch(const PieceList& pieces, std::int32_t cells, std::int32_t columns,
                                 std::int32_t rows, SearchLimits limits)
    : impl_(std::make_unique<Impl>(pieces, cells, columns, rows, limits)) {}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
PlacementSearch::~PlacementSearch() = default;

PlacementSearch::Result PlacementSearch::run() {
    Impl& m = *impl_;
    Result result;
    if (m.cells < 1 || m.columns < 1 || m.rows < 1) {
        return result;
    }
    const Clock::time_point end = Clock::now() + m.limits.time;
    m.deadline = end;
    m.stepLimit = m.limits.steps;
    m.classify();
    m.grid.assign(static_cast<std::size_t>(m.cells), -1);
    m.used.assign(static_cast<std::size_t>(m.n), 0);
    m.stageSlot.assign(static_cast<std::size_t>(m.cells), -1);
    m.consulted.assign(static_cast<std::size_t>(m.cells), 0);
    m.counted.assign(static_cast<std::size_t>(m.n), 0);

    if (!m.buildTables()) {
        result.grid = m.grid;
        result.cutShort = true;
        return result;
    }

    struct Stage {
        std::int32_t start, count, step;
    };
    // With 15 cells, 5 columns and 3 rows these cover 0 to 4, 10 to 14, then 0, 5, 10 and 4, 9,
    // 14; the loop below adds one stage for cells 6 to 8.
    std::vector<Stage> stages = {{0, m.columns, 1},
                                 {m.cells - m.columns, m.columns, 1},
                                 {0, m.rows, m.columns},
                                 {m.columns - 1, m.rows, m.columns}};
    for (std::int32_t start = m.columns + 1; start < m.cells - m.columns + 1; start += m.columns) {
        stages.push_back({start, m.columns - 2, 1});
    }
    // Each stage may use an equal share of what the stages before it left,
    // so that one stage with too many ways to fill it cannot leave the later
    // ones (and the piece in hand) without a place.
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const auto left = static_cast<std::int64_t>(stages.size() - i);
        const Clock::time_point now = Clock::now();
        m.deadline = now >= end ? now : now + (end - now) / left;
        // With 5 stages and 2,000,000 steps the first may use 400,000. If it uses 100,000, the
        // second gets 1,900,000 / 4 = 475,000, so its limit is 575,000.
        m.stepLimit = m.steps + std::max<std::int64_t>(m.limits.steps - m.steps, 0) / left;
        m.aborted = false;
        m.work = 0;
        m.runStage(stages[i].start, stages[i].count, stages[i].step);
        result.placedAny = result.placedAny || m.stageFound;
        result.cutShort = result.cutShort || m.aborted;
    }

    result.grid = m.grid;
    result.bestDepth = m.bestDepth;
    result.bestScore = m.bestScore;
    result.steps = m.steps;
    return result;
}

} // namespace tess
