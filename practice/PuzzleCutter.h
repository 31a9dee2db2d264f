#pragma once

#include "practice/TableState.h"

#include <cstdint>

namespace tess::practice {

// The furthest a piece may reach past its cell on one side: a tab, or the
// wave of a cut line bulging outwards.
struct TabLimits {
    std::int32_t leftRight = 14;
    std::int32_t topBottom = 17;
};

// 40 pieces: 5 x 8 cells of 100 x 50; 80 pieces: 10 x 8 cells of 50 x 50.
TabLimits tabLimitsFor(std::int32_t columns);

// How the cuts run. Wavy: gentle waves all along with one tab per cell, so no
// side has a long straight stretch. Classic: straight between the tabs, as
// real jigsaw pieces are, with a wider tab; the straight shoulders beside a
// tab read as runs of '0' in the edge signatures, which makes many sides look
// alike to the edge matching.
enum class CutStyle { Wavy, Classic };

// Cuts the 500 x 400 board into `columns` x 8 cells (5 or 10) along wavy
// lines. Every inner cut carries one tab per cell it separates, on one side
// or the other; the border sides are straight. The picture comes from
// makePuzzlePicture(seed). Deterministic for a given seed and style.
//
// A wavy cut is drawn again (with the next numbers of the seed's sequence) when it
// would run straight along one row or column for 12 pixels or more, so that
// no inner side of any piece reads as a border and signatures stay distinct.
Puzzle cutPuzzle(std::int32_t columns, std::uint32_t seed, CutStyle style = CutStyle::Wavy);

// The straight runs of one cut: the longest stretch of consecutive positions
// along the cut whose boundary pixel stays in the same row (or column).
inline constexpr std::int32_t kMaxStraightRun = 11;

} // namespace tess::practice
