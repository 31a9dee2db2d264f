/*
 * Builds a fixed list of named solver snapshots and reduces a solve's output to the two lines
 * worth comparing. A few puzzles are generated once and sampled with different numbers of known
 * pieces; some samples are then changed to mix two puzzles or repeat pieces. The seeds are
 * constants that also appear in the names built by caseName, so changing a seed renames its cases.
 */
#include "tools/DifferentialCases.h"

#include "tools/PuzzleGenerator.h"
#include "tools/SampleSnapshots.h"
#include "tools/SolveTool.h"

#include <sstream>

namespace tess {

namespace {

std::string caseName(const std::string& kind, std::int32_t columns, std::uint32_t seed,
                     std::size_t known) {
    // The piece count assumes eight rows: kind "wavy", 5 columns, seed 21 and 3 known pieces give
    // "wavy-40-s21-k3".
    return kind + "-" + std::to_string(columns * 8) + "-s" + std::to_string(seed) + "-k" +
           std::to_string(known);
}

void addEveryCount(std::vector<DifferentialCase>& out, const std::string& kind,
                   const GeneratedPuzzle& puzzle, std::uint32_t seed, std::size_t from,
                   std::size_t to, std::size_t stride = 1) {
    // Both ends are included: from 4 to 32 in steps of 4 makes eight cases.
    for (std::size_t k = from; k <= to; k += stride) {
        out.push_back({caseName(kind, puzzle.columns, seed, k),
                       makeSampleSnapshot(puzzle, seed + 100, k).snapshot, true});
    }
}

} // namespace

std::vector<DifferentialCase> differentialCases() {
    std::vector<DifferentialCase> out;
    const GeneratedPuzzle wavy40 = generatePuzzle(5, 8, 21);
    const GeneratedPuzzle wavy80 = generatePuzzle(10, 8, 22);
    const GeneratedPuzzle classic40 = generateClassicPuzzle(5, 7);
    const GeneratedPuzzle classic80 = generateClassicPuzzle(10, 7);
    addEveryCount(out, "wavy", wavy40, 21, 1, 40);
    addEveryCount(out, "wavy", wavy80, 22, 1, 80);
    addEveryCount(out, "classic", classic40, 7, 1, 40);
    addEveryCount(out, "classic", classic80, 7, 4, 32, 4);

    // Twenty pieces each of two puzzles: the edge matching fits pieces of
    // one puzzle beside pieces of the other.
    {
        const GeneratedPuzzle other = generatePuzzle(5, 8, 23);
        // The same arguments as the case "wavy-40-s21-k20" gets, since addEveryCount adds 100 to
        // the seed.
        Snapshot mixed = makeSampleSnapshot(wavy40, 121, 20).snapshot;
        const Snapshot second = makeSampleSnapshot(other, 123, 20).snapshot;
        mixed.pieces.insert(mixed.pieces.end(), second.pieces.begin(), second.pieces.end());
        mixed.pieces.back().present = true;
        out.push_back({"mixed-40", mixed, true});
    }
    // Pieces read twice (same shape, another place on the table): equal
    // records compete for the same cell.
    for (const std::size_t known : {16u, 30u}) {
        Snapshot twice = makeSampleSnapshot(wavy40, 131, known).snapshot;
        // One copy for every four pieces, rounded down: a list of 16 gets four copies, taken from
        // indices 0, 3, 6 and 9.
        const std::size_t copies = twice.pieces.size() / 4;
        for (std::size_t i = 0; i < copies; ++i) {
            // Copied by value, because push_back below may reallocate the list. Among the copies,
            // only the last is marked present.
            mainType copy = twice.pieces[i * 3 % twice.pieces.size()];
            copy.grabX += 7;
            copy.present = i + 1 == copies;
            twice.pieces.push_back(copy);
        }
        // The puzzle has 40 cells, so the list is held to that many pieces; 30 pieces with 7
        // copies make 37 and stay whole.
        twice.pieces.resize(std::min<std::size_t>(twice.pieces.size(), 40));
        out.push_back({"duplicates-40-k" + std::to_string(known), twice, true});
    }
    // Every piece of a classic-cut 80-piece puzzle: too many ways to fill
    // the grid for the reference to finish in a minute.
    for (const std::size_t known : {60u, 80u}) {
        out.push_back({caseName("classic", 10, 7, known),
                       makeSampleSnapshot(classic80, 107, known).snapshot, false});
    }
    return out;
}

std::string solveLines(const Snapshot& snapshot, bool reference) {
    std::ostringstream text;
    solveSnapshot(snapshot, text, reference);
    std::istringstream lines(text.str());
    std::string line;
    std::string move;
    std::string grid;
    // A later line with the same prefix replaces an earlier one, so the last of each kind counts.
    // A kind that does not occur leaves its side of the " | " empty.
    while (std::getline(lines, line)) {
        if (line.rfind("move ", 0) == 0) {
            move = line;
        } else if (line.rfind("grid ", 0) == 0) {
            grid = line;
        }
    }
    return move + " | " + grid;
}

} // namespace tess
