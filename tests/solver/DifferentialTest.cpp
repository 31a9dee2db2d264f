// The indexed placement search against the recursive reference: on every
// differential case the reference can finish, both give the same move and
// the same grid. The reference's answers are kept in
// tests/data/solver/differential-expected.txt (tessarine-solver-compare
// --write makes them, running the reference itself, which takes minutes), so
// this test runs only the indexed search.
#include "solver/PlacementSearch.h"
#include "solver/SolverState.h"
#include "tools/DifferentialCases.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace tess {
namespace {

std::map<std::string, std::string> expectedAnswers() {
    std::ifstream in(std::string(TESS_TEST_DATA_DIR) + "/solver/differential-expected.txt");
    std::map<std::string, std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) {
            continue;
        }
        out[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return out;
}

TEST(Differential, TheIndexedSearchGivesTheReferencesMoveAndGrid) {
    const std::map<std::string, std::string> expected = expectedAnswers();
    std::size_t compared = 0;
    for (const DifferentialCase& c : differentialCases()) {
        if (!c.referenceFeasible) {
            continue;
        }
        const auto answer = expected.find(c.name);
        ASSERT_NE(answer, expected.end())
            << c.name << ": no kept answer; run tessarine-solver-compare --write";
        EXPECT_EQ(solveLines(c.snapshot, false), answer->second) << c.name;
        EXPECT_FALSE(solverState().lastSearchCutShort) << c.name;
        ++compared;
    }
    EXPECT_EQ(compared, expected.size()) << "kept answers for cases that no longer exist";
    resetSolverState();
}

// The kept answers are the reference's own: spot checks on cases where the
// reference takes a few milliseconds.
TEST(Differential, TheKeptAnswersAreTheReferences) {
    const std::map<std::string, std::string> expected = expectedAnswers();
    for (const DifferentialCase& c : differentialCases()) {
        if (c.name == "wavy-40-s21-k23" || c.name == "mixed-40" || c.name == "duplicates-40-k16" ||
            c.name == "classic-40-s7-k20") {
            EXPECT_EQ(solveLines(c.snapshot, true), expected.at(c.name)) << c.name;
        }
    }
    resetSolverState();
}

// A search that reaches its step limit ends with the best placement found by
// then, the same one every time (the step limit, unlike the clock, does not
// depend on the machine).
TEST(Differential, ASearchCutShortKeepsItsBestAndRepeats) {
    for (const DifferentialCase& c : differentialCases()) {
        if (c.referenceFeasible) {
            continue;
        }
        std::vector<std::int32_t> first;
        for (int run = 0; run < 2; ++run) {
            PlacementSearch search(c.snapshot.pieces, c.snapshot.columns * c.snapshot.rows,
                                   c.snapshot.columns, c.snapshot.rows,
                                   {.steps = 20000, .time = std::chrono::minutes(1)});
            const PlacementSearch::Result r = search.run();
            EXPECT_TRUE(r.cutShort) << c.name;
            EXPECT_TRUE(r.placedAny) << c.name;
            // Each stage may take one step past its share before it stops.
            EXPECT_LE(r.steps, 20000 + 16) << c.name;
            if (run == 0) {
                first = r.grid;
            } else {
                EXPECT_EQ(r.grid, first) << c.name;
            }
        }
    }
}

} // namespace
} // namespace tess
