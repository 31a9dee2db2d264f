#pragma once

#include "common/Geometry.h"
#include "solver/MainType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

// A puzzle as the solver sees it at one moment: the grid, the drop points and
// the pieces read so far. Text form, one record a line (blank lines and lines
// starting with '#' are ignored):
//
//   grid COLUMNS ROWS
//   slots X0 Y0 PITCHX PITCHY
//   piece PRESENT GRABX GRABY WIDTH HEIGHT TOP BOTTOM LEFT RIGHT
//
// Edges are signature texts; an empty edge is written '~'.
struct Snapshot {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    Point slotOrigin;
    Point slotPitch;
    PieceList pieces;

    // Drop point of every cell, row-major.
    std::vector<Point> slots() const;
};

struct SnapshotParse {
    bool ok = false;
    Snapshot snapshot;
    // "line N: what is wrong" (or a message about the whole file).
    std::string error;
};

// Snapshot files are small (a full 80-piece puzzle is a few kilobytes);
// anything larger is not one.
inline constexpr std::size_t kMaxSnapshotBytes = 1u << 20;

// Refuses, besides malformed lines, a grid whose slots do not all fit in 32
// bits. An error message quotes at most a short, printable part of a bad
// field.
SnapshotParse parseSnapshot(std::string_view text);

std::string formatSnapshot(const Snapshot& snapshot);

} // namespace tess
