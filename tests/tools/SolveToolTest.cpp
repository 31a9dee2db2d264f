#include "tools/SolveTool.h"

#include "solver/SolverState.h"
#include "tools/SampleSnapshots.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tess {
namespace {

const std::string kDataDir = std::string(TESS_TEST_DATA_DIR) + "/solver/";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line of `out` that starts with `keyword `, split into its fields.
std::vector<std::string> lineOf(const std::string& out, const std::string& keyword) {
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

ToolRun runTool(const std::string& path) {
    const char* argv[] = {"tessarine-solve", path.c_str()};
    std::ostringstream out;
    std::ostringstream err;
    const int status = runSolveTool(2, argv, out, err);
    resetSolverState();
    return {status, out.str(), err.str()};
}

TEST(SampleSnapshots, TheKeptFilesAreWhatTheGeneratorMakes) {
    for (const SampleSpec& spec : sampleSpecs()) {
        EXPECT_EQ(readFile(kDataDir + spec.fileName), sampleText(spec))
            << spec.fileName << ": run tessarine-make-samples tests/data/solver";
    }
}

TEST(SolveTool, FullSamplesSolveToTheirOwnCells) {
    for (const char* name : {"sample-40-full.snap", "sample-80-full.snap"}) {
        SCOPED_TRACE(name);
        SampleSpec spec{};
        for (const SampleSpec& s : sampleSpecs()) {
            if (s.fileName == name) {
                spec = s;
            }
        }
        const SampleSnapshot sample = makeSampleSnapshot(
            generatePuzzle(spec.columns, spec.rows, spec.puzzleSeed), spec.orderSeed, spec.known);
        const ToolRun run = runTool(kDataDir + name);
        ASSERT_EQ(run.status, 0) << run.err;

        // grid: cell k holds the snapshot piece that belongs in cell k.
        const std::vector<std::string> grid = lineOf(run.out, "grid");
        ASSERT_EQ(grid.size(), sample.cellOfPiece.size());
        for (std::size_t i = 0; i < sample.cellOfPiece.size(); ++i) {
            EXPECT_EQ(grid[static_cast<std::size_t>(sample.cellOfPiece[i])], std::to_string(i));
        }
        // move: the piece in hand (the last one read) to its cell's slot.
        const mainType& inHand = sample.snapshot.pieces.back();
        const Point to =
            sample.snapshot.slots()[static_cast<std::size_t>(sample.cellOfPiece.back())];
        EXPECT_EQ(
            lineOf(run.out, "move"),
            (std::vector<std::string>{std::to_string(inHand.grabX), std::to_string(inHand.grabY),
                                      std::to_string(to.x), std::to_string(to.y)}));
    }
}

TEST(SolveTool, APartialSampleReportsWhatItPlaced) {
    const ToolRun run = runTool(kDataDir + "bench/bench-40-known10.snap");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lineOf(run.out, "move"), std::vector<std::string>{"none"});
    const std::vector<std::string> grid = lineOf(run.out, "grid");
    ASSERT_EQ(grid.size(), 40u);
}

TEST(SolveTool, ABadFileFailsWithItsLine) {
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {"malformed/unknown-keyword.snap", "line 4: unknown keyword 'peice'"},
        {"malformed/grid-6x8.snap", "line 2: grid 6x8 is not a puzzle of 5x8 or 10x8"},
        {"malformed/missing-field.snap", "line 4: piece has too few fields"},
        {"malformed/no-grid.snap", "no grid line"},
        {"malformed/does-not-exist.snap", "cannot be read"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(kDataDir + c.file);
        EXPECT_NE(run.status, 0) << c.file;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(lineOf(run.out, "move"), std::vector<std::string>{}) << c.file;
    }
    const char* noFile[] = {"tessarine-solve"};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_NE(runSolveTool(1, noFile, out, err), 0);
    EXPECT_NE(err.str().find("usage"), std::string::npos);
}

} // namespace
} // namespace tess
