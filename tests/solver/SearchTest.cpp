// The placement search, driven on the calling thread: findMove and
// placePieces over the process-wide snapshots, without a worker.
#include "SolverTestPieces.h"
#include "solver/Engine.h"
#include "solver/SolverState.h"

#include <gtest/gtest.h>
#include <vector>

namespace tess {
namespace {

using testing::flat;
using testing::join;
using testing::piece;

class Search : public ::testing::Test {
  protected:
    void SetUp() override {
        resetSolverState();
        // Cell k drops at (1000 + k, 2000 + k): easy to tell apart.
        for (std::int32_t k = 0; k < 40; ++k) {
            solverState().solverSlots.push_back({1000 + k, 2000 + k});
        }
    }
    void TearDown() override { resetSolverState(); }

    Point solve(const PieceList& pieces) {
        solverState().solverPieces = pieces;
        return engine.findMove();
    }
    const PieceList& solved() const { return solverState().solvedGrid; }
    Point to() const { return solverState().currentMove.to(); }

    Engine engine;
};

// The five pieces of a top row of the 5 x 8 grid, joined by joins 1..4.
PieceList topRow() {
    return {
        piece(flat(), join(101), flat(), join(1)),  // top-left corner
        piece(flat(), join(102), join(1), join(2)), // edges
        piece(flat(), join(103), join(2), join(3)), //
        piece(flat(), join(104), join(3), join(4)), //
        piece(flat(), join(105), join(4), flat()),  // top-right corner
    };
}

TEST_F(Search, APresentTopLeftCornerGoesToCellZero) {
    const mainType corner = piece(flat(), join(1), flat(), join(2), 123, 45, true);
    const Point from = solve({corner});
    EXPECT_EQ(from, (Point{123, 45}));
    EXPECT_EQ(to(), (Point{1000, 2000}));
    ASSERT_EQ(solved().size(), 40u);
    EXPECT_EQ(solved()[0], corner);
    EXPECT_EQ(solverState().solvedPieceCount, 1);
    EXPECT_EQ(solverState().searchDepth, -1);
}

TEST_F(Search, OfTwoEqualCandidatesTheFirstStays) {
    mainType first = piece(flat(), join(1), flat(), join(2), 1, 1);
    mainType second = piece(flat(), join(3), flat(), join(4), 2, 2);

    // The second is the present piece, but the first took cell 0: no move,
    // and currentMove.to keeps whatever it held.
    second.present = true;
    solverState().currentMove.setTo({77, 88});
    EXPECT_EQ(solve({first, second}), (Point{-1, -1}));
    EXPECT_EQ(to(), (Point{77, 88}));
    EXPECT_EQ(solved()[0], first);

    resetSolverState();
    SetUp();
    second.present = false;
    first.present = true;
    EXPECT_EQ(solve({first, second}), (Point{1, 1}));
    EXPECT_EQ(to(), (Point{1000, 2000}));
}

TEST_F(Search, CornersNeedNoNeighboursEdgesNeedTheirLeftOne) {
    const mainType topRight = piece(flat(), join(9), join(4), flat(), 5, 5, true);
    EXPECT_EQ(solve({topRight}), (Point{5, 5}));
    EXPECT_EQ(to(), (Point{1004, 2004}));

    // An edge piece alone has no left neighbour and stays in the pool.
    resetSolverState();
    SetUp();
    const mainType edge = piece(flat(), join(102), join(1), join(2), 6, 6, true);
    EXPECT_EQ(solve({edge}), (Point{-1, -1}));
    EXPECT_TRUE(solved().empty());

    // Next to its corner it goes into cell 1.
    resetSolverState();
    SetUp();
    const mainType corner = piece(flat(), join(101), flat(), join(1));
    EXPECT_EQ(solve({corner, edge}), (Point{6, 6}));
    EXPECT_EQ(to(), (Point{1001, 2001}));
}

TEST_F(Search, ACompleteRowKeepsTheOrderWithTheHighestScore) {
    SolverState& s = solverState();
    s.searchCells = 40;
    s.searchColumns = 5;
    s.searchRows = 8;
    const PieceList row = topRow();
    PieceList bestGrid;
    PieceList bestPool = row;
    engine.placePieces(PieceList(40), row, 0, 0, bestGrid, bestPool, 0, 0, 5, 1);

    // Every join scores 5; the best order places the right corner before the
    // last edge piece, which then scores its right side as well: 3 x 5 + 5.
    EXPECT_EQ(s.bestDepth, 5);
    EXPECT_EQ(s.bestScore, 20);
    EXPECT_EQ(s.searchDepth, -1);
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(bestGrid[k], row[k]) << k;
        EXPECT_TRUE(isBlank(bestPool[k])) << k;
    }

    // A second candidate for cell 2 that fits its left neighbour with one
    // window only: its row is found first (it comes first in the pool) but
    // scores less, so the row with the better fit is kept.
    std::string weakLeft = join(2);
    weakLeft.replace(12, 4, "####");
    const mainType weak = piece(flat(), join(106), weakLeft, join(3));
    PieceList pool = {row[0], row[1], weak, row[2], row[3], row[4]};
    bestGrid.clear();
    bestPool = pool;
    engine.placePieces(PieceList(40), pool, 0, 0, bestGrid, bestPool, 0, 0, 5, 1);
    EXPECT_EQ(s.bestDepth, 5);
    EXPECT_EQ(s.bestScore, 20);
    EXPECT_EQ(bestGrid[2], row[2]);
    EXPECT_EQ(bestPool[2], weak);
}

TEST_F(Search, EqualRowsKeepTheFirstFound) {
    SolverState& s = solverState();
    s.searchCells = 40;
    s.searchColumns = 5;
    s.searchRows = 8;
    const PieceList row = topRow();
    // A twin of the middle piece that differs only in its bottom edge: both
    // rows score the same, so the one found first (with the twin, which comes
    // first in the pool) stays.
    const mainType twin = piece(flat(), join(107), join(2), join(3));
    PieceList pool = {row[0], row[1], twin, row[2], row[3], row[4]};
    PieceList bestGrid;
    PieceList bestPool = pool;
    engine.placePieces(PieceList(40), pool, 0, 0, bestGrid, bestPool, 0, 0, 5, 1);
    EXPECT_EQ(s.bestScore, 20);
    EXPECT_EQ(bestGrid[2], twin);
}

TEST_F(Search, TheStagesFillAWholeGrid) {
    // A 5 x 8 puzzle with distinct joins: horizontal join between cell k and
    // k + 1 is join(k), vertical join between k and k + 5 is join(100 + k).
    PieceList pieces;
    for (std::int32_t k = 0; k < 40; ++k) {
        const std::int32_t col = k % 5;
        const std::int32_t row = k / 5;
        pieces.push_back(piece(row == 0 ? flat() : join(100 + k - 5),
                               row == 7 ? flat() : join(100 + k), col == 0 ? flat() : join(k - 1),
                               col == 4 ? flat() : join(k), k, k));
    }
    // Read in reverse order; the piece for cell 23 is in hand.
    PieceList seen(pieces.rbegin(), pieces.rend());
    seen[40 - 1 - 23].present = true;
    EXPECT_EQ(solve(seen), (Point{23, 23}));
    EXPECT_EQ(to(), (Point{1023, 2023}));
    ASSERT_EQ(solved().size(), 40u);
    for (std::size_t k = 0; k < 40; ++k) {
        EXPECT_EQ(solved()[k], pieces[k]) << k;
    }
}

TEST_F(Search, TheSameNumberOfPiecesOnlyExtractsFromTheCache) {
    const mainType corner = piece(flat(), join(1), flat(), join(2), 10, 10);
    mainType edge = piece(flat(), join(3), join(2), join(4), 20, 20, true);
    EXPECT_EQ(solve({corner, edge}), (Point{20, 20}));

    // The same count with another first corner: a new search would put it in
    // cell 0, the cache does not know it. Pick-up points come from the new
    // snapshot.
    const mainType otherCorner = piece(flat(), join(7), flat(), join(8), 30, 30, true);
    EXPECT_EQ(solve({otherCorner, edge}), (Point{20, 20}));
    edge.grabX = 25;
    EXPECT_EQ(solve({otherCorner, edge}), (Point{25, 20}));
    EXPECT_EQ(to(), (Point{1001, 2001}));

    // Another count searches again.
    const Point after = solve({otherCorner, edge, piece(join(50), join(51), join(52), join(53))});
    EXPECT_EQ(after, (Point{30, 30}));
    EXPECT_EQ(solved()[0], otherCorner);
    EXPECT_EQ(solverState().solvedPieceCount, 3);
}

TEST_F(Search, ASearchThatPlacesNothingKeepsTheCachedGrid) {
    const mainType corner = piece(flat(), join(1), flat(), join(2), 10, 10, true);
    solve({corner});
    const PieceList before = solved();

    const mainType inner = piece(join(5), join(6), join(7), join(8), 40, 40, true);
    EXPECT_EQ(solve({inner, inner}), (Point{-1, -1}));
    EXPECT_EQ(solved(), before);
    EXPECT_EQ(solverState().solvedPieceCount, 2);
}

TEST_F(Search, ShortEdgesNeverFitButCornersDoNotNeedThem) {
    // Eleven characters: too short for a 12-character window.
    const std::string shortJoin = "abcdefghijk";
    const mainType corner = piece(flat(), "12", flat(), shortJoin, 1, 1);
    const mainType edge = piece(flat(), join(3), shortJoin, join(4), 2, 2, true);
    EXPECT_EQ(solve({corner, edge}), (Point{-1, -1}));
    EXPECT_EQ(solved()[0], corner);
    EXPECT_TRUE(isBlank(solved()[1]));
}

TEST_F(Search, TheLastInnerRowDoesNotLookBelow) {
    // Rows 0..7 of a 5 x 8 grid, built like the whole-grid test, except that
    // the bottom row's top edges fit nothing: the inner cells of row 6 are
    // still placed, since an inner cell never consults its lower neighbour.
    PieceList pieces;
    for (std::int32_t k = 0; k < 40; ++k) {
        const std::int32_t col = k % 5;
        const std::int32_t row = k / 5;
        std::string top = row == 0 ? flat() : join(100 + k - 5);
        if (row == 7 && col > 0 && col < 4) {
            top = join(900 + k);
        }
        pieces.push_back(piece(top, row == 7 ? flat() : join(100 + k),
                               col == 0 ? flat() : join(k - 1), col == 4 ? flat() : join(k), k, k));
    }
    pieces[32].present = true;
    EXPECT_EQ(solve(pieces), (Point{32, 32}));
    EXPECT_EQ(to(), (Point{1032, 2032}));
}

} // namespace
} // namespace tess
