// Runs the recursive reference search and the indexed search on every
// differential case, prints their times and whether they agree, and with
// --write FILE keeps the reference's answers for the differential test.
//   tessarine-solver-compare [--write FILE] [--only SUBSTRING]
#include "solver/SolverState.h"
#include "tools/DifferentialCases.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string writePath;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The value must follow the option, so a trailing "--write" falls through to the usage
        // message.
        if (arg == "--write" && i + 1 < argc) {
            writePath = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::cerr << "usage: tessarine-solver-compare [--write FILE] [--only SUBSTRING]\n";
            return 2;
        }
    }
    std::ofstream expected;
    if (!writePath.empty()) {
        // Binary keeps the '\n' line ends the same on every platform.
        expected.open(writePath, std::ios::binary);
        expected << "# The reference search's answers to the differential cases, written by\n"
                    "# tessarine-solver-compare --write.\n";
    }
    int disagreements = 0;
    for (const tess::DifferentialCase& c : tess::differentialCases()) {
        // Matches any part of the name. When nothing matches, no case runs and the result is 0
        // disagreements with status 0.
        if (!only.empty() && c.name.find(only) == std::string::npos) {
            continue;
        }
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        const std::string fast = tess::solveLines(c.snapshot, false);
        // Taken before the reference solve, which works through the same shared solver state and
        // could overwrite the flag.
        const bool cut = tess::solverState().lastSearchCutShort;
        // Ends the fast timing and also serves as the start of the reference timing.
        const auto t1 = Clock::now();
        const double fastMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        // Cases marked as not feasible are only timed: they cannot count as a disagreement and get
        // no line in the written file.
        if (!c.referenceFeasible) {
            std::cout << c.name << ": fast " << fastMs << " ms" << (cut ? " (cut short)" : "")
                      << ", reference not run\n";
            continue;
        }
        const std::string reference = tess::solveLines(c.snapshot, true);
        const double referenceMs =
            std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
        // The whole output text is compared, so any difference in it counts, also when the fast
        // search was cut short.
        const bool agree = fast == reference;
        disagreements += agree ? 0 : 1;
        std::cout << c.name << ": reference " << referenceMs << " ms, fast " << fastMs << " ms"
                  << (cut ? " (cut short)" : "") << (agree ? ", agree\n" : ", DIFFER\n");
        if (!agree) {
            std::cout << "  reference: " << reference << "\n  fast:      " << fast << '\n';
        }
        if (expected) {
            expected << c.name << '\t' << reference << '\n';
        }
    }
    std::cout << disagreements << " disagreements\n";
    // A nonzero status on any disagreement lets a script use the run as a check.
    return disagreements == 0 ? 0 : 1;
}
