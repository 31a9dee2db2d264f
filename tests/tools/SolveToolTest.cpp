/*
 * Runs the solve tool inside the test process, with string streams in place of its two outputs,
 * and checks its status, its `move` and `grid` lines and its messages. Runs on a path go through
 * runTool, which resets the shared solver state afterwards. The cases about arguments call
 * runSolveTool directly, since they need their own argument lists.
 */
#include "tools/SolveTool.h"

#include "ToolTestSupport.h"
#include "solver/SolverState.h"
#include "tools/SampleSnapshots.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tess {
namespace {

TEST(SolveTool, TheFullSampleSolvesToItsOwnCells) {
    expectSampleSolves("sample-40-full.snap");
}

TEST(SolveTool, APartialSampleReportsWhatItPlaced) {
    const ToolRun run = runTool(kDataDir + "bench/bench-40-known10.snap");
    ASSERT_EQ(run.status, 0) << run.err;
    // lineOf drops the keyword, so a printed "move none" comes back as this single field. The grid
    // must still have a field for each of the 40 cells.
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
        // An empty list means that no `move` line was printed at all, which differs from a solved
        // file that reports "none".
        EXPECT_EQ(lineOf(run.out, "move"), std::vector<std::string>{}) << c.file;
    }
    const char* noFile[] = {"tessarine-solve"};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_NE(runSolveTool(1, noFile, out, err), 0);
    EXPECT_NE(err.str().find("usage"), std::string::npos);
}

TEST(SolveTool, OptionsAreNoFileNames) {
    struct Case {
        const char* arg;
        int status;
        bool usageOnOut;
    };
    // Asking for help succeeds and prints to the normal output; an unknown option fails with
    // status 2 and prints the usage to the error stream.
    const Case cases[] = {{"--help", 0, true}, {"-h", 0, true}, {"--verbose", 2, false}};
    for (const Case& c : cases) {
        const char* argv[] = {"tessarine-solve", c.arg};
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runSolveTool(2, argv, out, err), c.status) << c.arg;
        EXPECT_NE((c.usageOnOut ? out : err).str().find("usage"), std::string::npos) << c.arg;
        // This message would show that the option had been opened as a path.
        EXPECT_EQ(err.str().find("cannot be read"), std::string::npos) << c.arg;
    }
}

TEST(SolveTool, AnEndlessInputIsRefusedWithoutReadingItAll) {
    // A device that never ends: the tool stops one byte past the limit.
    const ToolRun run = runTool("/dev/zero");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("not a snapshot"), std::string::npos) << run.err;
    // The bound on the message shows that the bytes read are not echoed back.
    EXPECT_LT(run.err.size(), 200u);
}

} // namespace
} // namespace tess
