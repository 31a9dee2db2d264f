#pragma once

#include "common/Geometry.h"
#include "solver/MainType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tess {

// A cropped outline: (w + 1) x (h + 1) pixels, true where the outline runs.
struct OutlineMask {
    std::int32_t width = 0; // pixel count, w + 1
    std::int32_t height = 0;
    std::vector<bool> on;

    bool at(std::int32_t x, std::int32_t y) const {
        return on[static_cast<std::size_t>(y * width + x)];
    }
};

// A cut-up puzzle whose pieces look like the ones the piece reading meets:
// the board is cut into cells by wavy lines, every inner cut carries one tab
// (on one piece) and its blank (on the neighbour), and each piece's one-pixel
// outline is read into edge signatures by the same column and row profile
// scans as the piece reading uses. Deterministic for a given seed.
struct GeneratedPuzzle {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    // Piece k belongs in cell k. Each has a pick-up point on the table
    // (moved onto the body of border pieces as the piece reading does) and
    // `present` false.
    PieceList pieces;
    // Drop point of cell k: slotOrigin + (k mod columns, k div columns) * slotPitch.
    Point slotOrigin;
    Point slotPitch;
    // Piece k's cropped outline, for drawing the piece as the game shows it.
    std::vector<OutlineMask> outlines;
};

// columns x rows cells of a 500 x 400 board: 5 x 8 cells of 100 x 50 pixels,
// or 10 x 8 cells of 50 x 50.
GeneratedPuzzle generatePuzzle(std::int32_t columns, std::int32_t rows, std::uint32_t seed);

// The practice table's puzzle of that seed, cut in the classic style (straight
// shoulders beside each tab), read into signatures the same way.
GeneratedPuzzle generateClassicPuzzle(std::int32_t columns, std::uint32_t seed);

// The four signatures of a cropped outline, read with the piece reading's
// profile scans; `height` and `width` are the box size (one less than the
// pixel counts). The pick-up point is left at -1.
mainType readSignatures(const OutlineMask& mask);

} // namespace tess
