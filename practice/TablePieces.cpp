#include "practice/Table.h"
#include "practice/TableInternals.h"

#include <algorithm>
#include <cstdlib>

namespace tess::practice {

using detail::index;

namespace {

std::int32_t overlapArea(const Rect& a, const Rect& b) {
    const std::int32_t w = std::min(a.right, b.right) - std::max(a.left, b.left) + 1;
    const std::int32_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1;
    return w > 0 && h > 0 ? w * h : 0;
}

bool near(Point a, Point b, std::int32_t tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

} // namespace

// A few pieces lie across the centre zone; the others keep clear of it and of
// the board's top rows. Among a handful of candidate places each piece takes
// the one that overlaps the pieces already laid least.
void Table::scatter(const std::vector<std::int32_t>& pieces, PieceLocation where, Lcg& rng) {
    const std::int32_t inCentre = state_.puzzle.columns == 5 ? 3 : 4;
    const std::int32_t bottomLimit =
        where == PieceLocation::Drawer ? layout::kDrawerRailTop : kBoardSize.height;
    const Rect& zone = layout::kCentreZone;
    std::vector<Rect> laid;
    std::int32_t n = 0;
    for (const std::int32_t k : pieces) {
        const Size size = state_.puzzle.pieces[index(k)].size;
        const std::int32_t spanX = kBoardSize.width - size.width + 1;
        const std::int32_t spanY = bottomLimit - layout::kFreeTopRows - size.height + 1;
        const bool centre = n++ < inCentre;
        Point best{0, layout::kFreeTopRows};
        std::int32_t bestCost = -1;
        for (std::int32_t attempt = 0; attempt < 60; ++attempt) {
            Point p;
            if (centre) {
                p = {zone.left + rng.next() % (zone.width() + 1) - size.width / 2,
                     zone.top + rng.next() % (zone.height() + 1) - size.height / 2};
                p = clampPosition(k, p, where);
                p.y = std::min(std::max(p.y, layout::kFreeTopRows), bottomLimit - size.height);
            } else {
                p = {rng.next() % spanX, layout::kFreeTopRows + rng.next() % spanY};
            }
            const Rect box{p.x, p.y, p.x + size.width - 1, p.y + size.height - 1};
            std::int32_t cost = 0;
            for (const Rect& other : laid) {
                cost += overlapArea(box, other);
            }
            if (!centre && overlapArea(box, zone) > 0) {
                cost += 1000000;
            }
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = p;
            }
            if (cost == 0) {
                break;
            }
        }
        state_.pieces[index(k)].position = best;
        laid.push_back({best.x, best.y, best.x + size.width - 1, best.y + size.height - 1});
    }
}

Point Table::clampPosition(std::int32_t k, Point position, PieceLocation where) const {
    const Size size = state_.puzzle.pieces[index(k)].size;
    const std::int32_t bottom =
        where == PieceLocation::Drawer ? layout::kDrawerRailBottom + 1 : kBoardSize.height;
    return {std::clamp(position.x, 0, kBoardSize.width - size.width),
            std::clamp(position.y, 0, bottom - size.height)};
}

void Table::removeFromDrawOrder(std::int32_t k) {
    state_.drawOrder.erase(std::remove(state_.drawOrder.begin(), state_.drawOrder.end(), k),
                           state_.drawOrder.end());
}

void Table::pick(std::int32_t k) {
    if (k == railPiece_) {
        railPiece_ = -1; // taken off the rail again
    }
    slideRailPieceIntoTray();
    state_.picked = k;
    state_.pieces[index(k)].handled = true;
    removeFromDrawOrder(k);
    state_.drawOrder.push_back(k);
}

void Table::drop(Point at) {
    const std::int32_t k = state_.picked;
    PieceState& piece = state_.pieces[index(k)];
    const Point board = layout::toBoard(at);
    if (piece.location == PieceLocation::Drawer) {
        const bool onRail = board.y >= layout::kDrawerRailTop &&
                            board.y <= layout::kDrawerRailBottom && board.x >= 0 &&
                            board.x < kBoardSize.width &&
                            !layout::contains(layout::kDrawerHandle, at);
        if (onRail) {
            // It rests on the rail, still picked, and slides into the tray
            // when something else happens (see slideRailPieceIntoTray).
            slideRailPieceIntoTray();
            railPiece_ = k;
        }
        return;
    }
    // With the rulers on the table is in sorting mode: pieces lie where they
    // are put, nothing snaps and no drop counts. The reading clears the
    // middle of the table with the rulers on, and a piece parked by chance
    // on its own place must not vanish from the table unread.
    if (state_.rulersOn) {
        return;
    }
    // On the table: the place of the piece's cell, where the box now lies,
    // against the cells.
    const Puzzle& puzzle = state_.puzzle;
    const PieceShape& shape = puzzle.pieces[index(k)];
    if (near(piece.position, shape.home, kSnap)) {
        piece.location = PieceLocation::Placed;
        piece.position = shape.home;
        removeFromDrawOrder(k);
        state_.picked = -1;
        ++counts_.correctDrops;
        state_.score += kPointsPerPiece;
        const bool done =
            std::all_of(state_.pieces.begin(), state_.pieces.end(),
                        [](const PieceState& p) { return p.location == PieceLocation::Placed; });
        if (done) {
            endPuzzle(Screen::ResultsCard);
        }
        return;
    }
    const Point cellOrigin{(k % puzzle.columns) * puzzle.cellSize.width,
                           (k / puzzle.columns) * puzzle.cellSize.height};
    const Point cellPlace{piece.position.x - (shape.home.x - cellOrigin.x),
                          piece.position.y - (shape.home.y - cellOrigin.y)};
    // A wrong drop is one aimed at another empty cell: the pointer let go
    // near that cell's centre and the piece lying on its place. A piece that
    // merely passes over a cell's place on its way to the middle of the table
    // does not count.
    for (std::int32_t j = 0; j < static_cast<std::int32_t>(puzzle.pieces.size()); ++j) {
        if (j == k || state_.pieces[index(j)].location == PieceLocation::Placed) {
            continue;
        }
        const Point other{(j % puzzle.columns) * puzzle.cellSize.width,
                          (j / puzzle.columns) * puzzle.cellSize.height};
        const Point centre{other.x + puzzle.cellSize.width / 2,
                           other.y + puzzle.cellSize.height / 2};
        if (near(cellPlace, other, kSnap) && near(board, centre, kSnap)) {
            ++counts_.wrongDrops;
            return;
        }
    }
}

void Table::placePiece(std::int32_t k, PieceLocation location, Point boardPosition) {
    PieceState& piece = state_.pieces[index(k)];
    if (k == railPiece_) {
        railPiece_ = -1;
    }
    const bool wasInTray = piece.location == PieceLocation::Tray;
    if (wasInTray) {
        state_.tray.erase(std::remove(state_.tray.begin(), state_.tray.end(), k),
                          state_.tray.end());
    }
    removeFromDrawOrder(k);
    piece.location = location;
    piece.position = boardPosition;
    if (location == PieceLocation::Table || location == PieceLocation::Drawer) {
        state_.drawOrder.push_back(k);
    } else if (location == PieceLocation::Tray) {
        state_.tray.push_back(k);
    }
    if (state_.picked == k && location != PieceLocation::Table &&
        location != PieceLocation::Drawer) {
        state_.picked = -1;
    }
}

} // namespace tess::practice
