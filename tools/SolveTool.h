#pragma once

#include "tools/Snapshot.h"

#include <iosfwd>
#include <string>

namespace tess {

// One full solve of `snapshot` from a fresh solver state (nothing cached),
// through the solver's own entry point and worker. Prints a short account
// and the two result lines:
//   move FX FY TX TY   (or "move none")
//   grid I0 ... IN-1   (snapshot index of the first piece equal to each cell's
//                       record, -1 for an empty cell)
// With `reference`, the worker runs the plain recursive search instead of
// the indexed one (same result, no time limit).
void solveSnapshot(const Snapshot& snapshot, std::ostream& out, bool reference = false);

// The tool: `tessarine-solve [--reference] FILE`. Returns the exit status; errors go to
// `err`, naming the line of the file where there is one.
int runSolveTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace tess
