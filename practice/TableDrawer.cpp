#include "practice/Table.h"
#include "practice/TableInternals.h"

#include <algorithm>

namespace tess::practice {

using detail::index;

// The piece on the rail slides into the side tray once another piece is
// picked, a piece is taken from the tray or the drawer is closed: until then
// it shows, picked, so that the last piece handled stays in view.
void Table::slideRailPieceIntoTray() {
    const std::int32_t k = railPiece_;
    railPiece_ = -1;
    if (k < 0 || state_.pieces[index(k)].location != PieceLocation::Drawer) {
        return;
    }
    state_.pieces[index(k)].location = PieceLocation::Tray;
    removeFromDrawOrder(k);
    state_.tray.push_back(k);
    if (state_.picked == k) {
        state_.picked = -1;
    }
    ++counts_.putAway;
}

bool Table::touchesCentreZone(std::int32_t k) const {
    const PieceShape& shape = state_.puzzle.pieces[index(k)];
    const Point at = state_.pieces[index(k)].position;
    const Rect& zone = layout::kCentreZone;
    for (std::int32_t y = std::max(0, zone.top - at.y);
         y < shape.size.height && at.y + y <= zone.bottom; ++y) {
        for (std::int32_t x = std::max(0, zone.left - at.x);
             x < shape.size.width && at.x + x <= zone.right; ++x) {
            if (shape.at(x, y) != 0) {
                return true;
            }
        }
    }
    return false;
}

void Table::maybeOpenDrawer() {
    TableState& s = state_;
    if (s.screen != Screen::Table || drawerOpenedOnce_ || s.drawerOpen || s.carrying ||
        buttonDown_) {
        return;
    }
    bool drawerHasPieces = false;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(s.pieces.size()); ++k) {
        const PieceState& piece = s.pieces[index(k)];
        if (piece.location == PieceLocation::Drawer) {
            drawerHasPieces = true;
        }
        if (piece.location == PieceLocation::Table && (!piece.handled || touchesCentreZone(k))) {
            return;
        }
    }
    if (!drawerHasPieces) {
        return;
    }
    s.drawerOpen = true;
    drawerOpenedOnce_ = true;
    // The table's pieces are under the drawer now, the picked one too.
    if (s.picked >= 0 && s.pieces[index(s.picked)].location == PieceLocation::Table) {
        s.picked = -1;
    }
}

} // namespace tess::practice
