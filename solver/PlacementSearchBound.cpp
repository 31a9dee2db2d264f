#include "solver/PlacementSearch.h"
#include "solver/PlacementSearchImpl.h"

#include <algorithm>
#include <initializer_list>

namespace tess {

using namespace placement;

// The most `piece` can score in `cell` during the current stage, or -1 when
// it can never fit there in this stage. A neighbour outside the stage keeps
// its piece (or stays empty) for the whole stage, so its side is exact; a
// neighbour inside the stage may still change, so its side counts at its
// best against any piece.
std::int32_t PlacementSearch::Impl::ceiling(std::int32_t piece, std::int32_t cell) const {
    const auto c = static_cast<std::size_t>(cell);
    const CellKind k = kind[c];
    if (!fitsKind(flats[static_cast<std::size_t>(piece)], k)) {
        return -1;
    }
    const auto p = static_cast<std::size_t>(piece);
    // One side: `required` sides must end up filled and fitting; optional
    // ones must fit when filled.
    const auto side = [&](std::int32_t neighbourCell, const std::vector<std::int32_t>& table,
                          const std::vector<std::int32_t>& maxima, bool required) -> std::int32_t {
        if (neighbourCell < 0) {
            return required ? -1 : 0;
        }
        const bool changes =
            stageSlot[static_cast<std::size_t>(neighbourCell)] >= 0 && pieceAt(neighbourCell) < 0;
        if (changes) {
            return maxima[p] >= 1 || !required ? maxima[p] : -1;
        }
        const std::int32_t there = pieceAt(neighbourCell);
        if (there < 0) {
            return required ? -1 : 0;
        }
        const std::int32_t m = pair(table, piece, there);
        return m >= 1 ? m : -1;
    };
    const auto sum = [](std::initializer_list<std::int32_t> parts) {
        std::int32_t total = 0;
        for (const std::int32_t v : parts) {
            if (v < 0) {
                return -1;
            }
            total += v;
        }
        return total;
    };
    switch (k) {
    case CellKind::TopLeft:
    case CellKind::TopRight:
    case CellKind::BottomRight:
    case CellKind::BottomLeft:
        return 0;
    case CellKind::TopEdge:
    case CellKind::BottomEdge:
        return sum({side(leftCell[c], leftRight, maxLeftRight, true),
                    side(rightCell[c], rightLeft, maxRightLeft, false)});
    case CellKind::LeftEdge:
    case CellKind::RightEdge:
        return sum({side(upCell[c], topBottom, maxTopBottom, true),
                    side(downCell[c], bottomTop, maxBottomTop, false)});
    case CellKind::Inner:
        return sum({side(upCell[c], topBottom, maxTopBottom, true),
                    side(leftCell[c], leftRight, maxLeftRight, true),
                    side(rightCell[c], rightLeft, maxRightLeft, false)});
    }
    return -1;
}

// Whether anything below the current placement could still beat the best of
// the stage: at most one more piece per empty cell that some unused piece
// can fill (and no more than there are such pieces), each scoring at most
// its ceiling. A tie cannot beat the best, since the best was found first.
bool PlacementSearch::Impl::mayBeatBest() {
    ++generation;
    std::int32_t fillable = 0;
    std::int32_t fillers = 0;
    std::int32_t gainCeiling = 0;
    for (std::size_t s = 0; s < stageCells.size(); ++s) {
        if (grid[static_cast<std::size_t>(stageCells[s])] >= 0) {
            continue;
        }
        std::int32_t best = -1;
        const std::vector<std::int32_t>& list = stageCandidates[s];
        for (std::size_t j = 0; j < list.size(); ++j) {
            const auto p = static_cast<std::size_t>(list[j]);
            if (used[p]) {
                continue;
            }
            best = std::max(best, stageCeiling[s][j]);
            if (counted[p] != generation) {
                counted[p] = generation;
                ++fillers;
            }
        }
        if (best >= 0) {
            ++fillable;
            gainCeiling += best;
        }
        work += static_cast<std::int64_t>(list.size());
    }
    const std::int32_t depthCeiling = depth + std::min(fillable, fillers);
    if (depthCeiling != bestDepth) {
        return depthCeiling > bestDepth;
    }
    return score + gainCeiling > bestScore;
}

} // namespace tess
