/*
 * Turns presses, moves and releases into clicks on elements or drags of pieces. mouseDown tries
 * the elements first, then the side tray, then the loose pieces, and the first match decides what
 * the press is. An element acts only on release, whereas a piece is picked at once and follows the
 * pointer through mouseMove. mouseUp ends either one, and after a piece it may open the drawer.
 */
#include "practice/Table.h"
#include "practice/TableInternals.h"

#include <algorithm>

namespace tess::practice {

using detail::index;

void Table::mouseDown(Point at) {
    if (buttonDown_) {
        return;
    }
    buttonDown_ = true;
    moved_ = false;
    pressedElement_ = -1;
    for (std::int32_t k = 0; k < layout::kElementCount; ++k) {
        const std::optional<Rect> area = elementArea(k);
        if (area && layout::contains(*area, at)) {
            pressedElement_ = k;
            return;
        }
    }
    if (state_.screen != Screen::Table || state_.card != TableCard::None) {
        return;
    }
    // A tile of the side tray: its first piece comes out, held by its centre.
    const std::int32_t tiles = std::min<std::int32_t>(static_cast<std::int32_t>(state_.tray.size()),
                                                      layout::kTrayTilesShown);
    for (std::int32_t t = 0; t < tiles; ++t) {
        if (layout::contains(layout::trayTile(t), at)) {
            // With tray {7, 9} and piece 4 on the rail, the tray becomes {7, 9, 4}, then 7 comes
            // out, whichever tile was pressed.
            slideRailPieceIntoTray();
            const std::int32_t k = state_.tray.front();
            state_.tray.erase(state_.tray.begin());
            const PieceShape& shape = state_.puzzle.pieces[index(k)];
            PieceState& piece = state_.pieces[index(k)];
            // The piece must join the layer now showing, or visible would hide it.
            piece.location = state_.drawerOpen ? PieceLocation::Drawer : PieceLocation::Table;
            grabOffset_ = {shape.size.width / 2, shape.size.height / 2};
            const Point board = layout::toBoard(at);
            piece.position = clampPosition(k, {board.x - grabOffset_.x, board.y - grabOffset_.y},
                                           piece.location);
            // Tray pieces are not in the draw order, and pieceAt searches only there. The end of
            // the list is the top.
            state_.drawOrder.push_back(k);
            pick(k);
            state_.carrying = true;
            moved_ = true; // wherever it is let go, it is a drop
            return;
        }
    }
    if (const std::optional<std::int32_t> k = pieceAt(at)) {
        pick(*k);
        const Point board = layout::toBoard(at);
        const Point position = state_.pieces[index(*k)].position;
        // Keeping the grabbed spot under the pointer stops the piece from jumping on the first
        // move.
        grabOffset_ = {board.x - position.x, board.y - position.y};
        state_.carrying = true;
    }
}

void Table::mouseMove(Point at) {
    if (!buttonDown_ || !state_.carrying) {
        return;
    }
    PieceState& piece = state_.pieces[index(state_.picked)];
    const Point board = layout::toBoard(at);
    const Point position = clampPosition(
        state_.picked, {board.x - grabOffset_.x, board.y - grabOffset_.y}, piece.location);
    // Compared after clamping, so pushing against an edge is no move. Once set, moved_ stays set
    // even if the piece returns to its start.
    if (position != piece.position) {
        moved_ = true;
    }
    piece.position = position;
}

void Table::mouseUp(Point at) {
    if (!buttonDown_) {
        return;
    }
    // A carried piece is let go where the pointer is let go, even when no
    // move reported that point first.
    mouseMove(at);
    // Cleared only after mouseMove, which ignores moves without the button, and before
    // maybeOpenDrawer, which does nothing while it is down.
    buttonDown_ = false;
    if (pressedElement_ >= 0) {
        const std::int32_t k = pressedElement_;
        pressedElement_ = -1;
        // Looked up again, because the element may have gone since the press; sliding off it also
        // cancels the click.
        const std::optional<Rect> area = elementArea(k);
        if (area && layout::contains(*area, at)) {
            ++counts_.clicks[index(k)];
            activate(k);
        }
        return;
    }
    if (state_.carrying) {
        state_.carrying = false;
        // A press without movement only picks the piece and is not scored as a drop.
        if (moved_) {
            drop(at);
        }
        maybeOpenDrawer();
    }
}

} // namespace tess::practice
