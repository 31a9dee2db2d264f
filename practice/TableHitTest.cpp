/*
 * Answers which piece is where, for picking and for callers that need a point to aim at. visible
 * decides which pieces count, and both pieceAt and bodyPoint rely on it. Piece positions are in
 * board coordinates while callers use the game area, so points are converted on the way in or out.
 */
#include "practice/Table.h"
#include "practice/TableInternals.h"

namespace tess::practice {

using detail::index;

// k must be a valid piece number, as it is used as an index unchecked. Pieces still show behind
// the results card, though pieceAt finds none there. An open drawer hides the pieces on the table.
bool Table::visible(std::int32_t k) const {
    if (state_.screen != Screen::Table && state_.screen != Screen::ResultsCard) {
        return false;
    }
    const PieceLocation where = state_.pieces[index(k)].location;
    return state_.drawerOpen ? where == PieceLocation::Drawer : where == PieceLocation::Table;
}

std::optional<std::int32_t> Table::pieceAt(Point at) const {
    if (state_.screen != Screen::Table) {
        return std::nullopt;
    }
    const Point board = layout::toBoard(at);
    const auto covers = [&](std::int32_t k, Point p) {
        const PieceShape& shape = state_.puzzle.pieces[index(k)];
        const Point position = state_.pieces[index(k)].position;
        // For a piece at (100, 50), the board point (103, 58) is shape pixel (3, 8). The bounds
        // are tested before the shape is read.
        const std::int32_t x = p.x - position.x;
        const std::int32_t y = p.y - position.y;
        return x >= 0 && y >= 0 && x < shape.size.width && y < shape.size.height &&
               shape.at(x, y) != 0;
    };
    // Later entries are drawn on top, hence the walk from the back. This exact pass finishes
    // before the neighbour pass, so a piece right under the pointer beats a higher one that is
    // merely beside it.
    for (auto it = state_.drawOrder.rbegin(); it != state_.drawOrder.rend(); ++it) {
        if (visible(*it) && covers(*it, board)) {
            return *it;
        }
    }
    // A bare pixel right beside a piece's outline picks that piece too: a
    // point found on the outline's extreme row and moved one pixel inwards
    // can miss the piece where the outline steps diagonally.
    const Point neighbours[] = {{board.x - 1, board.y},
                                {board.x + 1, board.y},
                                {board.x, board.y - 1},
                                {board.x, board.y + 1}};
    for (auto it = state_.drawOrder.rbegin(); it != state_.drawOrder.rend(); ++it) {
        if (!visible(*it)) {
            continue;
        }
        for (const Point& n : neighbours) {
            if (covers(*it, n)) {
                return *it;
            }
        }
    }
    return std::nullopt;
}

std::optional<Point> Table::bodyPoint(std::int32_t k) const {
    if (!visible(k)) {
        return std::nullopt;
    }
    const PieceShape& shape = state_.puzzle.pieces[index(k)];
    const Point p = state_.pieces[index(k)].position;
    const std::int32_t cx = shape.size.width / 2;
    const std::int32_t cy = shape.size.height / 2;
    std::optional<Point> best;
    std::int32_t bestDistance = 0;
    for (std::int32_t y = 0; y < shape.size.height; ++y) {
        for (std::int32_t x = 0; x < shape.size.width; ++x) {
            // Squared distance is enough for comparing; on a tie the first pixel in row order
            // stays. Another piece may lie over the chosen point, in which case pieceAt returns
            // that one.
            const std::int32_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (shape.at(x, y) == 1 && (!best || d < bestDistance)) {
                best = layout::toGameArea({p.x + x, p.y + y});
                bestDistance = d;
            }
        }
    }
    return best;
}

Point Table::homeInGameArea(std::int32_t k) const {
    return layout::toGameArea(state_.puzzle.pieces[index(k)].home);
}

} // namespace tess::practice
