// findMove from an empty cache: one full staged search of a snapshot, plus the
// move extraction. The snapshots are generated puzzles under
// tests/data/solver/bench.
#include "solver/Engine.h"
#include "solver/SolverState.h"
#include "tools/Snapshot.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

tess::Snapshot load(const std::string& name) {
    std::ifstream in(std::string(TESS_SOLVER_BENCH_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const tess::SnapshotParse parse = tess::parseSnapshot(text.str());
    if (!parse.ok) {
        throw std::runtime_error(name + ": " + parse.error);
    }
    return parse.snapshot;
}

void findMoveFromScratch(benchmark::State& state, const std::string& name) {
    const tess::Snapshot snapshot = load(name);
    tess::resetSolverState();
    tess::SolverState& s = tess::solverState();
    s.pieceCount = snapshot.columns * snapshot.rows;
    s.columns = snapshot.columns;
    s.rows = snapshot.rows;
    s.solverPieces = snapshot.pieces;
    s.solverSlots = snapshot.slots();
    tess::Engine engine;
    std::size_t placed = 0;
    for (auto _ : state) {
        s.solvedGrid.clear();
        s.solvedPieceCount = -1;
        benchmark::DoNotOptimize(engine.findMove());
        placed = 0;
        for (const tess::mainType& p : s.solvedGrid) {
            placed += tess::isBlank(p) ? 0u : 1u;
        }
    }
    state.counters["placed"] = static_cast<double>(placed);
    tess::resetSolverState();
}

// A full search takes up to a few hundred milliseconds: a bounded number of
// iterations per repetition keeps a run short; medians over the repetitions.
#define TESS_SOLVER_BENCH(label, file)                                                             \
    BENCHMARK_CAPTURE(findMoveFromScratch, label, file)                                            \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(3)                                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true)

TESS_SOLVER_BENCH(pieces40_known10, "bench-40-known10.snap");
TESS_SOLVER_BENCH(pieces40_known22, "bench-40-known22.snap");
TESS_SOLVER_BENCH(pieces40_known30, "bench-40-known30.snap");
TESS_SOLVER_BENCH(pieces40_known40, "bench-40-known40.snap");
TESS_SOLVER_BENCH(pieces80_known80, "bench-80-known80.snap");

} // namespace
