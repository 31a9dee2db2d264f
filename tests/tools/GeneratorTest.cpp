/*
 * Checks the outline reader on masks drawn by hand, then the puzzle generator on its own output,
 * and last lets the solver fill whole generated grids. The mask tests know the expected signatures
 * beforehand; the generator tests check sizes, flat borders and repeatability. The grid tests go
 * through expectFullSolve, which loads the shared solver state and compares every solved cell with
 * the generated piece.
 */
#include "ToolTestSupport.h"
#include "solver/Engine.h"
#include "solver/SolverState.h"
#include "tools/PuzzleGenerator.h"
#include "tools/SampleSnapshots.h"

#include <gtest/gtest.h>
#include <string>

namespace tess {
namespace {

// Builds a one-pixel frame, stored row by row. The mask is one larger each way because both end
// pixels belong to it: 60 by 40 needs 61 by 41 points, and the last corner has index 40 * 61 + 60
// = 2500.
OutlineMask rectangleOutline(std::int32_t w, std::int32_t h) {
    OutlineMask m;
    m.width = w + 1;
    m.height = h + 1;
    m.on.assign(static_cast<std::size_t>(m.width * m.height), false);
    for (std::int32_t x = 0; x <= w; ++x) {
        m.on[static_cast<std::size_t>(x)] = true;
        m.on[static_cast<std::size_t>(h * m.width + x)] = true;
    }
    for (std::int32_t y = 0; y <= h; ++y) {
        m.on[static_cast<std::size_t>(y * m.width)] = true;
        m.on[static_cast<std::size_t>(y * m.width + w)] = true;
    }
    return m;
}

TEST(ReadSignatures, ARectangleReadsAsFourFlatSides) {
    // A signature has one entry for each step between neighbouring points, so 61 points across
    // read as 60 zeros.
    const mainType p = readSignatures(rectangleOutline(60, 40));
    EXPECT_EQ(p.width, 60);
    EXPECT_EQ(p.height, 40);
    EXPECT_EQ(p.topEdge, std::string(60, '0'));
    EXPECT_EQ(p.bottomEdge, std::string(60, '0'));
    EXPECT_EQ(p.leftEdge, std::string(40, '0'));
    EXPECT_EQ(p.rightEdge, std::string(40, '0'));
}

TEST(ReadSignatures, AStepReadsWithItsSignOnEachSide) {
    // The top side steps down by 3 after column 9; the bottom side steps up by
    // 3 at the same place, which the flipped scan negates.
    OutlineMask m = rectangleOutline(40, 40);
    // With the top at row 3 and the bottom at row 37 for column 40, the right side must lose the
    // rows outside them. Rows 0 and 40 are cleared by the next loop.
    for (std::int32_t y : {1, 2, 38, 39}) {
        m.on[static_cast<std::size_t>(y * m.width + 40)] = false;
    }
    // Columns 0 to 9 keep their rows, which gives nine level steps; the step from 9 to 10 reads 3,
    // and 10 to 40 gives thirty more, 40 in all.
    for (std::int32_t x = 10; x <= 40; ++x) {
        m.on[static_cast<std::size_t>(x)] = false;
        m.on[static_cast<std::size_t>(3 * m.width + x)] = true;
        m.on[static_cast<std::size_t>(40 * m.width + x)] = false;
        m.on[static_cast<std::size_t>(37 * m.width + x)] = true;
    }
    const mainType p = readSignatures(m);
    EXPECT_EQ(p.topEdge, std::string(9, '0') + "3" + std::string(30, '0'));
    EXPECT_EQ(p.bottomEdge, std::string(9, '0') + "-3" + std::string(30, '0'));
}

TEST(PuzzleGenerator, PiecesLookLikeReadPieces) {
    for (const auto& [columns, seed] : {std::pair{5, 1u}, std::pair{5, 2u}, std::pair{10, 3u}}) {
        const GeneratedPuzzle puzzle = generatePuzzle(columns, 8, seed);
        ASSERT_EQ(puzzle.pieces.size(), static_cast<std::size_t>(columns * 8));
        for (std::size_t k = 0; k < puzzle.pieces.size(); ++k) {
            const mainType& p = puzzle.pieces[k];
            // Pieces are listed row by row: with 5 columns, k = 13 is column 3 of row 2.
            const auto col = static_cast<std::int32_t>(k) % columns;
            const auto row = static_cast<std::int32_t>(k) / columns;
            SCOPED_TRACE("seed " + std::to_string(seed) + " cell " + std::to_string(k));
            // The piece reading's size limits.
            EXPECT_GT(p.width, 30);
            EXPECT_LT(p.width, columns == 5 ? 130 : 99);
            EXPECT_GT(p.height, 30);
            EXPECT_LT(p.height, 85);
            EXPECT_FALSE(p.topEdge.empty() || p.bottomEdge.empty() || p.leftEdge.empty() ||
                         p.rightEdge.empty());
            // Flat exactly on the border: an inner side never runs straight
            // for thirty pixels.
            EXPECT_EQ(p.isTopFlat(), row == 0);
            EXPECT_EQ(p.isBottomFlat(), row == 7);
            EXPECT_EQ(p.isLeftFlat(), col == 0);
            EXPECT_EQ(p.isRightFlat(), col == columns - 1);
        }
    }
}

TEST(PuzzleGenerator, IsDeterministicForASeed) {
    EXPECT_EQ(generatePuzzle(5, 8, 7).pieces, generatePuzzle(5, 8, 7).pieces);
    // Guards against a generator that ignores its seed, which would still pass the line above.
    EXPECT_NE(generatePuzzle(5, 8, 7).pieces, generatePuzzle(5, 8, 8).pieces);
}

class FullPuzzle : public ::testing::TestWithParam<std::pair<std::int32_t, std::uint32_t>> {
  protected:
    // expectFullSolve returns early when its size assertion fails, before its own final reset, so
    // the state is cleared here as well for the next case.
    void TearDown() override { resetSolverState(); }
};

TEST_P(FullPuzzle, WithEveryPieceKnownTheSearchFillsTheGridCorrectly) {
    expectFullSolve(GetParam().first, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Generated, FullPuzzle,
                         ::testing::Values(std::pair{5, 1u}, std::pair{5, 2u}, std::pair{5, 3u},
                                           std::pair{5, 21u}));

} // namespace
} // namespace tess
