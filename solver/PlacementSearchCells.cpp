/*
 * Holds the grid geometry and the fitting rules of the search. classify() runs before the tables
 * and the stages and records which sides of each piece are flat, what kind each cell is and where
 * its neighbours lie; fits() reads these for the pieces the search tries, so it compares no
 * strings itself. ceiling() counts the same sides as fits(), so a change to the rules has to be
 * made in both, or the search could skip placements that would have won.
 */
#include "solver/PlacementSearch.h"
#include "solver/PlacementSearchImpl.h"

namespace tess {

using namespace placement;

// Needs at least one column, which run() checks first, since a cell is split into row and column
// by division.
void PlacementSearch::Impl::classify() {
    flats.resize(static_cast<std::size_t>(n));
    placeable.assign(static_cast<std::size_t>(n), false);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const mainType& piece = pieces[p];
        unsigned f = 0;
        f |= piece.isTopFlat() ? kTop : 0u;
        f |= piece.isBottomFlat() ? kBottom : 0u;
        f |= piece.isLeftFlat() ? kLeft : 0u;
        f |= piece.isRightFlat() ? kRight : 0u;
        flats[p] = static_cast<std::uint8_t>(f);
    }

    const std::int32_t lastColumn = columns - 1;
    const std::int32_t lastRow = rows - 1;
    kind.resize(static_cast<std::size_t>(cells));
    upCell.assign(static_cast<std::size_t>(cells), -1);
    downCell.assign(static_cast<std::size_t>(cells), -1);
    leftCell.assign(static_cast<std::size_t>(cells), -1);
    rightCell.assign(static_cast<std::size_t>(cells), -1);
    // The cell count may be less than columns times rows: with 14 cells in 5 columns and 3 rows,
    // cell 9 has nothing below it, as 14 is outside.
    const auto inGrid = [&](std::int32_t c) { return c >= 0 && c < cells ? c : -1; };
    for (std::int32_t c = 0; c < cells; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const std::int32_t col = c % columns;
        const std::int32_t row = c / columns;
        upCell[i] = row > 0 ? inGrid(c - columns) : -1;
        downCell[i] = row < lastRow ? inGrid(c + columns) : -1;
        // The column test keeps a row from joining the one above: with 5 columns, cell 5 has no
        // left neighbour although cell 4 exists.
        leftCell[i] = col > 0 ? inGrid(c - 1) : -1;
        rightCell[i] = col < lastColumn ? inGrid(c + 1) : -1;
        // Corners are tested first because they would also pass the row and column tests further
        // down.
        if (col == 0 && row == 0) {
            kind[i] = CellKind::TopLeft;
        } else if (col == lastColumn && row == 0) {
            kind[i] = CellKind::TopRight;
        } else if (col == lastColumn && row == lastRow) {
            kind[i] = CellKind::BottomRight;
        } else if (col == 0 && row == lastRow) {
            kind[i] = CellKind::BottomLeft;
        } else if (row == 0) {
            kind[i] = CellKind::TopEdge;
        } else if (row == lastRow) {
            kind[i] = CellKind::BottomEdge;
        } else if (col == 0) {
            kind[i] = CellKind::LeftEdge;
        } else if (col == lastColumn) {
            kind[i] = CellKind::RightEdge;
        } else {
            kind[i] = CellKind::Inner;
        }
    }

    // A piece that fits no kind of cell (the blank piece among them) is
    // never placed and never a neighbour.
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        // Reads the flags set by the first loop and stops at the first kind that accepts the
        // piece.
        for (std::size_t k = 0; k < kKindCount && !placeable[p]; ++k) {
            placeable[p] = fitsKind(flats[p], static_cast<CellKind>(k));
        }
    }
}

// The cell rules, on indexes and tables.
bool PlacementSearch::Impl::fits(std::int32_t piece, std::int32_t cell, std::int32_t& gain) const {
    const auto c = static_cast<std::size_t>(cell);
    const CellKind k = kind[c];
    // Stays 0 on every refusal, as a sum is written only just before returning true.
    gain = 0;
    if (!fitsKind(flats[static_cast<std::size_t>(piece)], k)) {
        return false;
    }
    switch (k) {
    case CellKind::TopLeft:
    case CellKind::TopRight:
    case CellKind::BottomRight:
    case CellKind::BottomLeft:
        // The flat sides alone decide a corner; it adds to the depth but not to the score.
        return true;
    case CellKind::TopEdge:
    case CellKind::BottomEdge: {
        const std::int32_t left = pieceAt(leftCell[c]);
        if (left < 0) {
            return false;
        }
        const std::int32_t matchLeft = pair(leftRight, piece, left);
        if (matchLeft < 1) {
            return false;
        }
        // An empty right cell is accepted, but a filled one must match. A left match of 12 gives
        // 12 with nothing on the right, 19 with a right match of 7, and a refusal with a right
        // match of 0.
        std::int32_t matchRight = 0;
        const std::int32_t right = pieceAt(rightCell[c]);
        if (right >= 0) {
            matchRight = pair(rightLeft, piece, right);
            if (matchRight < 1) {
                return false;
            }
        }
        gain = matchLeft + matchRight;
        return true;
    }
    case CellKind::LeftEdge:
    case CellKind::RightEdge: {
        // A side column grows downwards, so the upper piece is required. The lower cell may
        // already hold a piece from the bottom row's stage, as cell 10 may for cell 5 in 5 columns
        // and 3 rows.
        const std::int32_t upper = pieceAt(upCell[c]);
        if (upper < 0) {
            return false;
        }
        const std::int32_t matchTop = pair(topBottom, piece, upper);
        if (matchTop < 1) {
            return false;
        }
        std::int32_t matchBottom = 0;
        const std::int32_t lower = pieceAt(downCell[c]);
        if (lower >= 0) {
            matchBottom = pair(bottomTop, piece, lower);
            if (matchBottom < 1) {
                return false;
            }
        }
        gain = matchTop + matchBottom;
        return true;
    }
    case CellKind::Inner: {
        const std::int32_t upper = pieceAt(upCell[c]);
        const std::int32_t left = pieceAt(leftCell[c]);
        // Inner pieces need both neighbours, so a row fills from the left below a filled cell. The
        // piece underneath is not compared, even when the bottom row is in place.
        if (upper < 0 || left < 0) {
            return false;
        }
        const std::int32_t matchTop = pair(topBottom, piece, upper);
        if (matchTop < 1) {
            return false;
        }
        const std::int32_t matchLeft = pair(leftRight, piece, left);
        if (matchLeft < 1) {
            return false;
        }
        std::int32_t matchRight = 0;
        const std::int32_t right = pieceAt(rightCell[c]);
        if (right >= 0) {
            matchRight = pair(rightLeft, piece, right);
            if (matchRight < 1) {
                return false;
            }
        }
        gain = matchTop + matchLeft + matchRight;
        return true;
    }
    }
    return false;
}

} // namespace tess
