// findMove from an empty cache: one full staged search of a snapshot, plus the
// move extraction, by the indexed search (what the worker runs) and by the
// recursive reference, in one run. The snapshots are generated puzzles under
// tests/data/solver/bench; the classic-cut ones have straight shoulders, so
// that most sides fit many others.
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

void findMoveFromScratch(benchmark::State& state, const std::string& name, bool reference) {
    const tess::Snapshot snapshot = load(name);
    tess::resetSolverState();
    tess::SolverState& s = tess::solverState();
    s.pieceCount = snapshot.columns * snapshot.rows;
    s.columns = snapshot.columns;
    s.rows = snapshot.rows;
    s.solverPieces = snapshot.pieces;
    s.solverSlots = snapshot.slots();
    s.referenceSearch = reference;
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
    state.counters["cut_short"] = s.lastSearchCutShort ? 1 : 0;
    tess::resetSolverState();
}

void fast(benchmark::State& state, const std::string& name) {
    findMoveFromScratch(state, name, false);
}
void reference(benchmark::State& state, const std::string& name) {
    findMoveFromScratch(state, name, true);
}

// The indexed search: a few milliseconds at most, or its limit (about a
// second) on the classic cuts with every piece known.
#define TESS_FAST_BENCH(label, file)                                                               \
    BENCHMARK_CAPTURE(fast, label, file)                                                           \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(3)                                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true)
// The reference takes up to seconds (the classic 80-piece puzzle with 32
// pieces known, about ten): one iteration of each, three times.
#define TESS_REFERENCE_BENCH(label, file)                                                          \
    BENCHMARK_CAPTURE(reference, label, file)                                                      \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(1)                                                                            \
        ->Repetitions(3)                                                                           \
        ->ReportAggregatesOnly(true)
#define TESS_SOLVER_BENCH(label, file)                                                             \
    TESS_FAST_BENCH(label, file);                                                                  \
    TESS_REFERENCE_BENCH(label, file)

TESS_SOLVER_BENCH(pieces40_known10, "bench-40-known10.snap");
TESS_SOLVER_BENCH(pieces40_known22, "bench-40-known22.snap");
TESS_SOLVER_BENCH(pieces40_known30, "bench-40-known30.snap");
TESS_SOLVER_BENCH(pieces40_known40, "bench-40-known40.snap");
TESS_SOLVER_BENCH(pieces80_known80, "bench-80-known80.snap");
TESS_SOLVER_BENCH(classic40_known24, "classic-40-known24.snap");
TESS_SOLVER_BENCH(classic40_known40, "classic-40-known40.snap");
TESS_SOLVER_BENCH(classic80_known32, "classic-80-known32.snap");
// More than a minute for the reference: the indexed search alone.
TESS_FAST_BENCH(classic80_known80, "classic-80-known80.snap");

} // namespace
