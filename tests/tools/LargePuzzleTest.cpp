// The 80-piece puzzle and the kept sample files: whole searches of a few
// hundred milliseconds each, which run in the release suite only (under the
// sanitizers they take tens of seconds and add nothing the 40-piece cases do
// not show).
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

TEST(LargePuzzle, WithAllEightyPiecesKnownTheSearchFillsTheGridCorrectly) {
    expectFullSolve(10, 4);
}

TEST(LargePuzzle, TheEightyPieceSampleSolvesToItsOwnCells) {
    expectSampleSolves("sample-80-full.snap");
}

TEST(SampleSnapshots, TheKeptFilesAreWhatTheGeneratorMakes) {
    for (const SampleSpec& spec : sampleSpecs()) {
        EXPECT_EQ(readFile(kDataDir + spec.fileName), sampleText(spec))
            << spec.fileName << ": run tessarine-make-samples tests/data/solver";
    }
}

} // namespace
} // namespace tess
