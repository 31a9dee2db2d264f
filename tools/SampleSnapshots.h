#pragma once

#include "tools/PuzzleGenerator.h"
#include "tools/Snapshot.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tess {

// A snapshot cut from a generated puzzle: the first `known` pieces of a
// seeded random reading order, the last of them present (just read).
struct SampleSnapshot {
    Snapshot snapshot;
    // The cell each snapshot piece belongs in, in snapshot order.
    std::vector<std::int32_t> cellOfPiece;
};

SampleSnapshot makeSampleSnapshot(const GeneratedPuzzle& puzzle, std::uint32_t orderSeed,
                                  std::size_t known);

struct SampleSpec {
    std::string fileName;
    std::int32_t columns;
    std::int32_t rows;
    std::uint32_t puzzleSeed;
    std::uint32_t orderSeed;
    std::size_t known;
    // Cut in the practice table's classic style rather than by the generator.
    bool classic = false;
};

// The snapshots kept under tests/data/solver.
std::vector<SampleSpec> sampleSpecs();

// The file text of a sample: a comment that says how it was made and where
// each piece belongs, then the snapshot.
std::string sampleText(const SampleSpec& spec);

} // namespace tess
