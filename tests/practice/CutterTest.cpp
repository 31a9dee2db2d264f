// The cut pieces as the piece reading sees them: every outline read with the
// reading's profile scans gives flat signatures on the border sides only,
// wavy ones inside, and the solver puts a whole puzzle together from them.
#include "practice/PuzzleCutter.h"
#include "practice/PuzzlePicture.h"
#include "solver/Engine.h"
#include "solver/SolverState.h"
#include "tools/PuzzleGenerator.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace tess::practice {
namespace {

// Cuts puzzles from fixed seeds, turns each piece's mask into an on/off outline and reads that
// into four edge signatures, which the tests compare with the piece's place in the grid. The
// outline keeps just the mask pixels of value 2, pushed row by row. The solving test hands the
// same signatures to the engine through the shared solver state, so pieces and slots must be
// stored there before findMove is called. The remaining tests check that the seed alone decides
// the cut and that pictures keep to their colour limits.
OutlineMask outlineOf(const PieceShape& shape) {
    OutlineMask m;
    m.width = shape.size.width;
    m.height = shape.size.height;
    for (std::int32_t y = 0; y < m.height; ++y) {
        for (std::int32_t x = 0; x < m.width; ++x) {
            m.on.push_back(shape.at(x, y) == 2);
        }
    }
    return m;
}

// The longest run of straight steps ('0' characters) in a signature.
std::size_t longestStraightRun(const std::string& edge) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char c : edge) {
        // Any other step sets the count back to 0: "0010000" counts 1, 2, 0, 1, 2, 3, 4 and gives
        // 4. An empty signature gives 0.
        run = c == '0' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

struct CutCase {
    std::int32_t columns;
    std::uint32_t seed;
};

class CutPieces : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutPieces, ReadFlatOnTheBorderOnlyAndStayWithinTheTabLimits) {
    const CutCase c = GetParam();
    const Puzzle puzzle = cutPuzzle(c.columns, c.seed);
    const TabLimits limits = tabLimitsFor(c.columns);
    ASSERT_EQ(puzzle.pieces.size(), static_cast<std::size_t>(c.columns * 8));
    std::size_t innerSides = 0;
    // Long runs are tolerated on one inner side in twenty. Forty pieces have 134 inner sides, so 6
    // may have one (6 * 20 = 120) and 7 may not (140).
    std::size_t innerSidesWithLongRuns = 0;
    for (const PieceShape& shape : puzzle.pieces) {
        // Cells are numbered row by row from 0: with 5 columns, cell 13 is column 3, row 2.
        const std::int32_t col = shape.cell % c.columns;
        const std::int32_t row = shape.cell / c.columns;
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " cell " + std::to_string(shape.cell));

        // Reach past the cell on each side.
        const Point cell{col * puzzle.cellSize.width, row * puzzle.cellSize.height};
        // Home is the top left corner of the piece's whole box, tabs included. A cell starting at
        // x 100 with its box at 88 reaches 12 to the left; a box that starts inside the cell gives
        // a negative reach and passes.
        EXPECT_LE(cell.x - shape.home.x, limits.leftRight);
        // Both sums are one past the last column, so their difference is the reach to the right
        // without a correction by one.
        EXPECT_LE(shape.home.x + shape.size.width - (cell.x + puzzle.cellSize.width),
                  limits.leftRight);
        EXPECT_LE(cell.y - shape.home.y, limits.topBottom);
        EXPECT_LE(shape.home.y + shape.size.height - (cell.y + puzzle.cellSize.height),
                  limits.topBottom);
        EXPECT_LE(shape.size.height, 85);
        EXPECT_LE(shape.size.width, c.columns == 5 ? 129 : 98);

        const mainType read = readSignatures(outlineOf(shape));
        // Comparing the two truth values tests both directions: a border side must read flat and
        // an inner side must not. Cell 0, for example, is flat at the top and left only.
        EXPECT_EQ(read.isTopFlat(), row == 0) << read.topEdge;
        EXPECT_EQ(read.isBottomFlat(), row == 7) << read.bottomEdge;
        EXPECT_EQ(read.isLeftFlat(), col == 0) << read.leftEdge;
        EXPECT_EQ(read.isRightFlat(), col == c.columns - 1) << read.rightEdge;
        // The pointers lead into the strings of read, which outlives this array. Border sides are
        // left out below, as a flat side is meant to be straight.
        const std::pair<bool, const std::string*> sides[] = {
            {row != 0, &read.topEdge},
            {row != 7, &read.bottomEdge},
            {col != 0, &read.leftEdge},
            {col != c.columns - 1, &read.rightEdge}};
        for (const auto& [inner, edge] : sides) {
            if (inner) {
                // A cut between two pieces counts twice, once from each side, because each piece
                // carries its own reading of it.
                ++innerSides;
                EXPECT_LT(longestStraightRun(*edge), 30u) << *edge;
                if (longestStraightRun(*edge) >= 12) {
                    ++innerSidesWithLongRuns;
                }
            }
        }
    }
    // Straight runs of 12 match other sides too easily: hardly any side may
    // have one.
    EXPECT_LE(innerSidesWithLongRuns * 20, innerSides)
        << innerSidesWithLongRuns << " of " << innerSides << " inner sides";
}

INSTANTIATE_TEST_SUITE_P(Seeds, CutPieces,
                         ::testing::Values(CutCase{5, 1}, CutCase{5, 2}, CutCase{5, 77},
                                           CutCase{5, 4242}, CutCase{10, 1}, CutCase{10, 9}),
                         [](const ::testing::TestParamInfo<CutCase>& p) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so {5, 77} becomes "40pieces_seed77". A new case needs its
                             // own pair of columns and seed.
                             return std::to_string(p.param.columns * 8) + "pieces_seed" +
                                    std::to_string(p.param.seed);
                         });

TEST(CutPuzzle, TheSameSeedCutsTheSamePiecesAndAnotherSeedOthers) {
    const Puzzle a = cutPuzzle(5, 11);
    const Puzzle b = cutPuzzle(5, 11);
    const Puzzle c = cutPuzzle(5, 12);
    ASSERT_EQ(a.pieces.size(), c.pieces.size());
    EXPECT_EQ(a.picture, b.picture);
    for (std::size_t k = 0; k < a.pieces.size(); ++k) {
        EXPECT_EQ(a.pieces[k].mask, b.pieces[k].mask);
        EXPECT_EQ(a.pieces[k].home, b.pieces[k].home);
    }
    EXPECT_NE(a.picture, c.picture);
    // In cell order, index 6 is column 1, row 1 of five columns: a piece without a border side, so
    // its whole outline comes from cuts.
    EXPECT_NE(a.pieces[6].mask, c.pieces[6].mask);
}

TEST(PuzzlePicture, EveryPixelIsBlueEnoughToStandOffTheTableAndItsMarks) {
    for (const std::uint32_t seed : {1u, 2u, 99u}) {
        const RgbImage picture = makePuzzlePicture(seed);
        ASSERT_EQ(picture.width, 500);
        ASSERT_EQ(picture.height, 400);
        std::int32_t distinctRows = 0;
        for (std::int32_t y = 0; y < picture.height; ++y) {
            for (std::int32_t x = 0; x < picture.width; ++x) {
                const Rgb p = picture.at(x, y);
                // Fatal checks end the test at the first bad pixel; otherwise one bad picture
                // could report up to 200,000 of them.
                ASSERT_GE(p.b, 90) << x << ',' << y;
                ASSERT_FALSE(coloursMatch(p, {255, 220, 0}, 60));
                ASSERT_FALSE(coloursMatch(p, {255, 0, 0}, 60));
            }
            // Each of the 400 rows adds at most 1, by comparing its first pixel with the one at x
            // 250. A picture that changes only from top to bottom would count 0 and fail too.
            distinctRows += picture.at(0, y) != picture.at(250, y) ? 1 : 0;
        }
        EXPECT_GT(distinctRows, 300); // a picture, not a flat colour
    }
}

class SolveFromOutlines : public ::testing::TestWithParam<std::uint32_t> {
  protected:
    // The solver state is shared by the whole process, so leftovers of an earlier test would mix
    // with this puzzle's pieces and slots.
    void SetUp() override { resetSolverState(); }
    void TearDown() override { resetSolverState(); }
};

TEST_P(SolveFromOutlines, TheSolverFillsTheWholeGridWithEveryPieceInItsCell) {
    const Puzzle puzzle = cutPuzzle(5, GetParam());
    PieceList read;
    for (const PieceShape& shape : puzzle.pieces) {
        read.push_back(readSignatures(outlineOf(shape)));
        // The grab point doubles as a label: cell 28 gets x 1028, which survives the scrambling
        // and tells later which piece was moved.
        read.back().grabX = 1000 + shape.cell;
        read.back().grabY = 0;
    }
    // In a scrambled order, as the reading would meet them.
    PieceList pool;
    for (std::size_t i = 0; i < read.size(); ++i) {
        // 17 and 40 have no common factor, so the indices 5, 22, 39, 16 and so on meet each piece
        // exactly once. A step sharing a factor with the size would repeat some pieces and lose
        // others.
        pool.push_back(read[(i * 17 + 5) % read.size()]);
    }
    // The flag is set before the pool goes into the solver state. The last index is (39 * 17 + 5)
    // % 40 = 28, so the present piece is the one of cell 28.
    pool.back().present = true;
    SolverState& s = solverState();
    s.solverPieces = pool;
    for (std::int32_t k = 0; k < 40; ++k) {
        // Slots follow the cell numbering, so slot k belongs to cell k: cell 28 is column 3, row 5
        // and gets (349, 275).
        s.solverSlots.push_back({49 + 100 * (k % 5), 25 + 50 * (k / 5)});
    }
    Engine engine;
    const Point from = engine.findMove();
    // A fatal check, since the loop below indexes all 40 cells.
    ASSERT_EQ(s.solvedGrid.size(), 40u);
    for (std::size_t k = 0; k < 40; ++k) {
        EXPECT_EQ(s.solvedGrid[k], read[k]) << "cell " << k;
    }
    // The present piece goes to its own cell's slot.
    const std::int32_t present = pool.back().grabX - 1000;
    EXPECT_EQ(from, (Point{1000 + present, 0}));
    EXPECT_EQ(s.currentMove.to(), (Point{49 + 100 * (present % 5), 25 + 50 * (present / 5)}));
}

INSTANTIATE_TEST_SUITE_P(Seeds, SolveFromOutlines, ::testing::Values(1u, 2u, 3u, 77u));

} // namespace
} // namespace tess::practice
