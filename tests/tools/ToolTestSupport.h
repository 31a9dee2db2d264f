#pragma once

#include "solver/Engine.h"
#include "solver/SolverState.h"
#include "tools/PuzzleGenerator.h"
#include "tools/SampleSnapshots.h"
#include "tools/SolveTool.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tess {

inline const std::string kDataDir = std::string(TESS_TEST_DATA_DIR) + "/solver/";

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line of `out` that starts with `keyword `, split into its fields.
inline std::vector<std::string> lineOf(const std::string& out, const std::string& keyword) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(keyword + " ", 0) == 0) {
            std::istringstream fields(line.substr(keyword.size()));
            std::vector<std::string> result;
            std::string field;
            while (fields >> field) {
                result.push_back(field);
            }
            return result;
        }
    }
    return {};
}

struct ToolRun {
    int status;
    std::string out, err;
};

inline ToolRun runTool(const std::string& path) {
    const char* argv[] = {"tessarine-solve", path.c_str()};
    std::ostringstream out;
    std::ostringstream err;
    const int status = runSolveTool(2, argv, out, err);
    resetSolverState();
    return {status, out.str(), err.str()};
}

// A generated puzzle with every piece known, read in a shuffled order: the
// search puts every piece into its own cell, and the piece in hand (the last
// one read) goes to its own slot.
inline void expectFullSolve(std::int32_t columns, std::uint32_t seed) {
    const GeneratedPuzzle puzzle = generatePuzzle(columns, 8, seed);
    const SampleSnapshot sample =
        makeSampleSnapshot(puzzle, seed + 100, static_cast<std::size_t>(columns * 8));

    resetSolverState();
    SolverState& s = solverState();
    s.pieceCount = columns * 8;
    s.columns = columns;
    s.rows = 8;
    s.solverPieces = sample.snapshot.pieces;
    s.solverSlots = sample.snapshot.slots();
    Engine engine;
    const Point from = engine.findMove();

    ASSERT_EQ(s.solvedGrid.size(), puzzle.pieces.size());
    for (std::size_t k = 0; k < puzzle.pieces.size(); ++k) {
        EXPECT_EQ(s.solvedGrid[k], puzzle.pieces[k]) << "cell " << k;
    }
    const mainType& inHand = sample.snapshot.pieces.back();
    const auto cell = static_cast<std::size_t>(sample.cellOfPiece.back());
    EXPECT_EQ(from, (Point{inHand.grabX, inHand.grabY}));
    EXPECT_EQ(s.currentMove.to(), sample.snapshot.slots()[cell]);
    resetSolverState();
}

// The tool on a kept sample with every piece known: `grid` names, for each
// cell, the snapshot piece that belongs there; `move` takes the piece in hand
// to its cell's slot.
inline void expectSampleSolves(const std::string& name) {
    SCOPED_TRACE(name);
    SampleSpec spec{};
    for (const SampleSpec& s : sampleSpecs()) {
        if (s.fileName == name) {
            spec = s;
        }
    }
    ASSERT_FALSE(spec.fileName.empty());
    const SampleSnapshot sample = makeSampleSnapshot(
        generatePuzzle(spec.columns, spec.rows, spec.puzzleSeed), spec.orderSeed, spec.known);
    const ToolRun run = runTool(kDataDir + name);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::vector<std::string> grid = lineOf(run.out, "grid");
    ASSERT_EQ(grid.size(), sample.cellOfPiece.size());
    for (std::size_t i = 0; i < sample.cellOfPiece.size(); ++i) {
        EXPECT_EQ(grid[static_cast<std::size_t>(sample.cellOfPiece[i])], std::to_string(i));
    }
    const mainType& inHand = sample.snapshot.pieces.back();
    const Point to = sample.snapshot.slots()[static_cast<std::size_t>(sample.cellOfPiece.back())];
    EXPECT_EQ(lineOf(run.out, "move"),
              (std::vector<std::string>{std::to_string(inHand.grabX), std::to_string(inHand.grabY),
                                        std::to_string(to.x), std::to_string(to.y)}));
}

} // namespace tess
