#pragma once

#include "tools/Snapshot.h"

#include <string>
#include <vector>

namespace tess {

// The snapshots on which the indexed placement search is checked against the
// recursive reference: generated puzzles of 40 and 80 pieces at every number
// of known pieces, classic-cut puzzles whose straight shoulders make many
// pieces fit many cells, pieces of two puzzles mixed (so that the edge
// matching places some wrongly) and puzzles with pieces read twice.
struct DifferentialCase {
    std::string name;
    Snapshot snapshot;
    // The reference finishes this case within a minute on a desktop machine,
    // so its answer is kept; otherwise the case only shows that the indexed
    // search answers within its limits.
    bool referenceFeasible = true;
};

std::vector<DifferentialCase> differentialCases();

// The two result lines of a solve, "move ..." and "grid ...", joined by " | ".
std::string solveLines(const Snapshot& snapshot, bool reference);

} // namespace tess
