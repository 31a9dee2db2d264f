/*
 * Draws a table state plainly: flat colours for board, tray and tiles, with the pieces in their
 * cut shapes. Screens other than the table and its results card stay bare background. Only loose
 * pieces of the layer in view appear, the drawer's when it is open and the table's otherwise.
 */
#include "practice/sim/StandInDrawing.h"

#include "practice/TableLayout.h"

namespace tess::practice {

namespace {

void fill(RgbImage& image, const Rect& r, Rgb c) {
    for (std::int32_t y = std::max(0, r.top); y <= r.bottom && y < image.height; ++y) {
        for (std::int32_t x = std::max(0, r.left); x <= r.right && x < image.width; ++x) {
            image.set(x, y, c);
        }
    }
}

void drawPiece(RgbImage& image, const TableState& s, std::int32_t k) {
    const PieceShape& shape = s.puzzle.pieces[static_cast<std::size_t>(k)];
    const Point at = layout::toGameArea(s.pieces[static_cast<std::size_t>(k)].position);
    const Rgb outline = k == s.picked ? Rgb{255, 0, 0} : Rgb{20, 30, 120};
    for (std::int32_t y = 0; y < shape.size.height; ++y) {
        for (std::int32_t x = 0; x < shape.size.width; ++x) {
            const std::uint8_t m = shape.at(x, y);
            if (m == 0) {
                continue;
            }
            // The body's colour is read at the piece's true place, wherever it lies now. With home
            // (100, 50) and position (300, 200), mask pixel (4, 3) takes picture pixel (104, 53)
            // and lands on image pixel (344, 348).
            image.set(at.x + x, at.y + y,
                      m == 2 ? outline : s.puzzle.picture.at(shape.home.x + x, shape.home.y + y));
        }
    }
}

} // namespace

RgbImage drawStandIn(const TableState& s) {
    RgbImage image(kGameAreaSize.width, kGameAreaSize.height, {70, 50, 30});
    if (s.screen != Screen::Table && s.screen != Screen::ResultsCard) {
        return image;
    }
    const Rect board{kBoardOrigin.x, kBoardOrigin.y, kBoardOrigin.x + kBoardSize.width - 1,
                     kBoardOrigin.y + kBoardSize.height - 1};
    fill(image, board, s.drawerOpen ? Rgb{120, 80, 40} : Rgb{30, 90, 40});
    // Back to front, so a later piece covers an earlier one; pick() moves its piece to the end for
    // this.
    for (const std::int32_t k : s.drawOrder) {
        const PieceLocation where = s.pieces[static_cast<std::size_t>(k)].location;
        if ((s.drawerOpen && where == PieceLocation::Drawer) ||
            (!s.drawerOpen && where == PieceLocation::Table)) {
            drawPiece(image, s, k);
        }
    }
    fill(image, layout::kSideTray, {60, 40, 20});
    // A fuller tray still shows six tiles; the sixth ends at row 537, inside the tray's 543.
    for (std::size_t t = 0; t < s.tray.size() && t < layout::kTrayTilesShown; ++t) {
        fill(image, layout::trayTile(static_cast<std::int32_t>(t)), {200, 200, 220});
    }
    return image;
}

} // namespace tess::practice
