/*
 * Paints the puzzle table in layers: room and rim, the board's own picture, the fittings around
 * it, texts and rulers, and last the pieces with any card over them. The board is either plain
 * felt or the open drawer, built as a separate picture in board coordinates and then copied to
 * kBoardOrigin; piece positions are board coordinates too and get the same offset. Textures come
 * from grain with fixed salts, so equal state gives equal pixels. On the results screen the card
 * replaces the loose pieces and table cards.
 */
#include "practice/Palette.h"
#include "practice/Render.h"
#include "practice/RenderParts.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace tess::practice {

namespace {

using detail::drawWoodButton;
namespace pal = palette;

// Also the ceiling for the drawer's planks, rail and handle and for the tray, so a change here
// reaches all of them.
constexpr Rgb kFeltLimit{255, 255, 70};

// The darker thread is tested first and wins where both fit: (2, 2) gets -5 although x - y is 0,
// while (3, 3) gets +3. With the noise the shift runs from -9 to 7. The salt lets the board and
// the tray have different grain.
Rgb feltAt(std::int32_t x, std::int32_t y, std::uint32_t salt) {
    // A fine weave under a little grain; the blue channel never passes 70.
    const std::int32_t weave = ((x + y) % 4 == 0) ? -5 : (((x - y) % 6 == 0) ? 3 : 0);
    const std::int32_t noise = static_cast<std::int32_t>(grain(x, y, salt) % 9) - 4;
    return shade(pal::kFelt, weave + noise, kFeltLimit);
}

// Takes board coordinates and returns one pixel. The last row of each plank is a plain dark seam;
// other rows add stripe and noise, for a shift between -15 and 3.
Rgb drawerWoodAt(std::int32_t x, std::int32_t y) {
    // Planks 74 rows high, their grain running along x and wandering a little.
    const std::int32_t plankRow = y % 74;
    if (plankRow == 73) {
        return shade(pal::kDrawerWood, -40, kFeltLimit);
    }
    // One value from 0 to 4 for each stretch of 16 columns within a plank. It slides the stripes
    // up or down: row 10 is dark with a wander of 4, since 14 % 7 is 0, but not with 0, since 10 %
    // 7 is 3.
    const std::int32_t wander = static_cast<std::int32_t>(grain(x / 16, y / 74, 7) % 5);
    const std::int32_t stripe = ((y + wander) % 7 < 2) ? -12 : 0;
    const std::int32_t noise = static_cast<std::int32_t>(grain(x, y, 8) % 7) - 3;
    return shade(pal::kDrawerWood, stripe + noise, kFeltLimit);
}

// Copies pixel for pixel without scaling; writing through putPixel clips any part that would fall
// outside the image.
void blit(RgbImage& image, const RgbImage& picture, std::int32_t left, std::int32_t top) {
    for (std::int32_t y = 0; y < picture.height; ++y) {
        for (std::int32_t x = 0; x < picture.width; ++x) {
            putPixel(image, left + x, top + y, picture.at(x, y));
        }
    }
}

Rgb picturePixel(const Puzzle& puzzle, std::int32_t x, std::int32_t y) {
    // Has to come before the clamps: a width of 0 would give an upper bound of -1, below the lower
    // bound, which std::clamp does not allow. Without a picture, pieces get one plain colour.
    if (puzzle.picture.empty()) {
        return {120, 140, 200};
    }
    // Coordinates beyond the picture take the nearest edge pixel, so x = -3 reads column 0.
    x = std::clamp(x, 0, puzzle.picture.width - 1);
    y = std::clamp(y, 0, puzzle.picture.height - 1);
    return puzzle.picture.at(x, y);
}

// The mask decides each pixel: 0 leaves what is underneath, 2 is outline and other values show the
// picture. A bad index or a mask that does not fit its size draws nothing.
void drawPiece(RgbImage& image, const Puzzle& puzzle, std::int32_t index, Point boardPos,
               bool picked) {
    if (index < 0 || static_cast<std::size_t>(index) >= puzzle.pieces.size()) {
        return;
    }
    const PieceShape& shape = puzzle.pieces[static_cast<std::size_t>(index)];
    // The loops below read width times height mask entries, so a mask of another length is turned
    // away before any is read.
    if (shape.mask.size() !=
        static_cast<std::size_t>(shape.size.width) * static_cast<std::size_t>(shape.size.height)) {
        return;
    }
    const Rgb outline = picked ? pal::kPickedOutline : pal::kRestingOutline;
    for (std::int32_t my = 0; my < shape.size.height; ++my) {
        for (std::int32_t mx = 0; mx < shape.size.width; ++mx) {
            const std::uint8_t m = shape.at(mx, my);
            if (m == 0) {
                continue;
            }
            // Colour comes from the piece's home, not from where it lies: with home (100, 50),
            // mask pixel (4, 6) shows picture pixel (104, 56) wherever the piece is moved.
            const Rgb colour =
                m == 2 ? outline : picturePixel(puzzle, shape.home.x + mx, shape.home.y + my);
            putPixel(image, kBoardOrigin.x + boardPos.x + mx, kBoardOrigin.y + boardPos.y + my,
                     colour);
        }
    }
}

// State and shape of a piece sit in two lists under the same index, so the index must fit both.
// Negative values are accepted as input and simply fail.
bool pieceValid(const TableState& s, std::int32_t k) {
    return k >= 0 && static_cast<std::size_t>(k) < s.pieces.size() &&
           static_cast<std::size_t>(k) < s.puzzle.pieces.size();
}

// Follows drawOrder, so later entries lie on top. The picked piece is passed over in the loop and
// drawn at the end, above the others and with its own outline.
void drawPieces(const TableState& s, RgbImage& image) {
    // Either the drawer's pieces or the table's are shown, never both. Placed pieces match neither
    // and are left to the preview.
    const PieceLocation shown = s.drawerOpen ? PieceLocation::Drawer : PieceLocation::Table;
    for (const std::int32_t k : s.drawOrder) {
        if (!pieceValid(s, k) || k == s.picked) {
            continue;
        }
        const PieceState& p = s.pieces[static_cast<std::size_t>(k)];
        if (p.location == shown) {
            drawPiece(image, s.puzzle, k, p.position, false);
        }
    }
    if (pieceValid(s, s.picked)) {
        const PieceState& p = s.pieces[static_cast<std::size_t>(s.picked)];
        // A carried piece is drawn whatever its location says; otherwise it must belong to the
        // layer on show, like the rest.
        if (s.carrying || p.location == shown) {
            drawPiece(image, s.puzzle, s.picked, p.position, true);
        }
    }
}

void drawKnob(RgbImage& image) {
    // A carved wooden knob: rings of darker and lighter wood round a bright
    // centre, so that no other patch of the screen looks like it.
    const Point c = kTableAnchor;
    for (std::int32_t dy = -15; dy <= 15; ++dy) {
        for (std::int32_t dx = -15; dx <= 15; ++dx) {
            const std::int32_t r2 = dx * dx + dy * dy;
            // Compares squared distances, so no root is needed. The extra 7 makes the disc a
            // little fuller: (15, 2) gives 229 and is kept, (15, 3) gives 234 and is not.
            if (r2 > 15 * 15 + 7) {
                continue;
            }
            Rgb colour{70, 42, 20};
            // The tests run outwards, and distances no branch names (21 to 63 and 101 to 196,
            // squared) keep the base colour as rings between the dark ones.
            if (r2 <= 4) {
                colour = {132, 92, 50};
            } else if (r2 <= 20) {
                colour = {98, 62, 32};
            } else if (r2 >= 64 && r2 <= 100) {
                colour = {46, 26, 12};
            } else if (r2 > 196) {
                colour = {36, 22, 10};
            }
            // Grain is taken from the offset to the centre, not from the screen position, so the
            // knob keeps its exact pixels if the anchor moves.
            const std::int32_t noise = static_cast<std::int32_t>(grain(dx, dy, 11) % 7) - 3;
            // A highlight on the upper left, as from a lamp above.
            const std::int32_t lit = (dx < 0 && dy < 0 && r2 > 100 && r2 <= 196) ? 22 : 0;
            putPixel(image, c.x + dx, c.y + dy, shade(colour, noise + lit));
        }
    }
}

void drawToggle(RgbImage& image, bool on) {
    const Box plate{410, 58, 455, 101};
    fillBox(image, plate, {244, 242, 236});
    frameBox(image, plate, {150, 150, 160});
    drawWordsCentred(image, 432, 66, "GRID", {90, 90, 110});
    // The switch's track with its pink marks: on the left while off, on the
    // right while on, and a knob over the other end.
    const Box track{418, 76, 447, 84};
    fillBox(image, track, {252, 252, 252});
    frameBox(image, track, {200, 190, 196});
    const Rgb pink{236, 120, 170};
    for (std::int32_t i = 0; i < 4; ++i) {
        // Each mark is two pixels on a diagonal, and every other one sits a row lower. Off, they
        // cover 425 to 435 and the knob starts at 440; on, they start at 434 and the knob ends at
        // 426, so the two never touch.
        const std::int32_t x = on ? 434 + 3 * i : 425 + 3 * i;
        putPixel(image, x, 79 + (i % 2), pink);
        putPixel(image, x + 1, 80 + (i % 2), pink);
    }
    const std::int32_t knobX = on ? 423 : 443;
    fillBox(image, {knobX - 3, 77, knobX + 3, 83}, on ? Rgb{120, 190, 120} : Rgb{180, 180, 190});
    drawWordsCentred(image, 432, 93, on ? "ON" : "OFF", {90, 90, 110});
}

void drawNewGameButton(RgbImage& image) {
    // Drawn with an empty label because the groove below is painted over the finished wood and the
    // words are set separately, 5 pixels right of the middle.
    drawWoodButton(image, {582, 56, 674, 83}, "");
    // The left bevel: a groove of light and shade a few pixels in.
    for (std::int32_t y = 60; y <= 79; ++y) {
        putPixel(image, 587, y, pal::kWoodEdge);
        putPixel(image, 588, y, pal::kWoodShade);
        putPixel(image, 589, y, pal::kWoodLight);
        putPixel(image, 590, y, pal::kWoodLight);
        putPixel(image, 591, y, shade(pal::kWoodFace, (y % 3 == 0) ? -14 : 0));
        putPixel(image, 592, y, pal::kWoodShade);
    }
    drawWordsCentred(image, 633, 70, "NEW GAME", pal::kInkBrown);
}

void drawDarkWoodStrip(RgbImage& image, Box box, std::uint32_t salt) {
    for (std::int32_t y = box.y1; y <= box.y2; ++y) {
        for (std::int32_t x = box.x1; x <= box.x2; ++x) {
            // Dividing x by 3 gives three neighbouring pixels the same value, which draws the
            // grain out sideways. The shift is -9, -3, 3 or 9.
            const std::int32_t g = static_cast<std::int32_t>(grain(x / 3, y, salt) % 4) * 6;
            putPixel(image, x, y, shade({66, 40, 18}, g - 9));
        }
    }
    frameBox(image, box, {40, 24, 10});
}

void drawBonusIcon(RgbImage& image) {
    // A grey gift box with a black ribbon: element 5.
    const Box icon{693, 104, 706, 116};
    fillBox(image, icon, {150, 150, 150});
    frameBox(image, icon, {20, 20, 20});
    fillBox(image, {699, 104, 700, 116}, {0, 0, 0});
    fillBox(image, {693, 108, 706, 109}, {0, 0, 0});
    // Two single pixels, one lighter and one darker than the grey, are set last so that neither
    // fill covers them.
    putPixel(image, 697, 105, {220, 220, 220});
    putPixel(image, 703, 113, {90, 90, 90});
}

void drawTray(const TableState& s, RgbImage& image) {
    const Box tray{544, 447, 564, 543};
    for (std::int32_t y = tray.y1; y <= tray.y2; ++y) {
        for (std::int32_t x = tray.x1; x <= tray.x2; ++x) {
            Rgb colour = feltAt(x, y, 21);
            // The dark corner at the bottom right where the tray meets the rim.
            if ((tray.x2 - x) + (tray.y2 - y) < 7) {
                // The sum of both distances makes a triangle of 28 pixels, 7 along each edge. It
                // is tested before the shaded top and left edges, so it wins where they overlap.
                colour = {20, 30, 20};
            } else if (x == tray.x1 || y == tray.y1) {
                colour = shade(colour, -18, kFeltLimit);
            }
            putPixel(image, x, y, colour);
        }
    }
    // Six tiles are what the tray can hold: the sixth ends at row 537, and a seventh would run
    // from 540 to 552, past the tray's last row, 543.
    const std::int32_t shown = std::min<std::int32_t>(static_cast<std::int32_t>(s.tray.size()), 6);
    for (std::int32_t t = 0; t < shown; ++t) {
        const std::int32_t k = s.tray[static_cast<std::size_t>(t)];
        const Box tile{547, 450 + 15 * t, 561, 462 + 15 * t};
        // Filled whole, then painted over from 1 pixel in, so what remains is the tile's border.
        // An invalid piece leaves the tile blank but still takes up its place.
        fillBox(image, tile, pal::kRestingOutline);
        if (!pieceValid(s, k)) {
            continue;
        }
        const PieceShape& shape = s.puzzle.pieces[static_cast<std::size_t>(k)];
        // The piece's picture in small: every sixth pixel of its cell.
        for (std::int32_t y = 1; y < 12; ++y) {
            for (std::int32_t x = 1; x < 14; ++x) {
                // Multiplying before dividing keeps the steps even: at x = 7 a piece 50 wide gives
                // 350 / 15 = 23, where 50 / 15 first would give 21. The mask is not consulted, so
                // the tile shows the full rectangle.
                const std::int32_t px = shape.home.x + x * shape.size.width / 15;
                const std::int32_t py = shape.home.y + y * shape.size.height / 13;
                putPixel(image, tile.x1 + x, tile.y1 + y, picturePixel(s.puzzle, px, py));
            }
        }
    }
}

void drawPreview(const TableState& s, RgbImage& image) {
    // The finished picture at half size; placed pieces fill their cells.
    const Box frame{596, 196, 853, 403};
    fillBox(image, frame, {88, 62, 40});
    frameBox(image, frame, {60, 40, 24}, 2);
    fillBox(image, {600, 200, 849, 399}, {36, 42, 52});
    drawWordsCentred(image, 724, 186, "FINISHED PICTURE", {220, 220, 228});
    const Puzzle& pz = s.puzzle;
    // Guards the divisions by the cell size and the length of the list below. The frame and its
    // title are already drawn, so a puzzle without a grid shows an empty preview.
    if (pz.columns <= 0 || pz.rows <= 0 || pz.cellSize.width <= 0 || pz.cellSize.height <= 0) {
        return;
    }
    std::vector<bool> placed(static_cast<std::size_t>(pz.columns * pz.rows), false);
    // Gathers the filled cells once, so the pixel loop needs only a lookup instead of a search
    // through the pieces. It stops at the shorter list and ignores cell numbers outside the grid.
    for (std::size_t k = 0; k < s.pieces.size() && k < pz.pieces.size(); ++k) {
        const std::int32_t cell = pz.pieces[k].cell;
        if (s.pieces[k].location == PieceLocation::Placed && cell >= 0 &&
            static_cast<std::size_t>(cell) < placed.size()) {
            placed[static_cast<std::size_t>(cell)] = true;
        }
    }
    for (std::int32_t y = 0; y < 200; ++y) {
        for (std::int32_t x = 0; x < 250; ++x) {
            const std::int32_t bx = 2 * x;
            const std::int32_t by = 2 * y;
            // Cells are numbered row by row. With 5 columns and cells of 100 by 100, preview pixel
            // (130, 60) stands for (260, 120), so row 1, column 2, cell 7. Cells not yet filled
            // keep the dark ground.
            const std::int32_t cell =
                (by / pz.cellSize.height) * pz.columns + bx / pz.cellSize.width;
            if (cell >= 0 && static_cast<std::size_t>(cell) < placed.size() &&
                placed[static_cast<std::size_t>(cell)]) {
                putPixel(image, 600 + x, 200 + y, picturePixel(pz, bx, by));
            }
        }
    }
}

void drawRulers(const TableState& s, RgbImage& image) {
    // At least 1, because both counts are used as divisors just below.
    const std::int32_t columns = std::max(s.puzzle.columns, 1);
    const std::int32_t rows = std::max(s.puzzle.rows, 1);
    const std::int32_t cw = kBoardSize.width / columns;
    const std::int32_t ch = kBoardSize.height / rows;
    const std::int32_t left = kBoardOrigin.x;
    const std::int32_t top = kBoardOrigin.y;
    const std::int32_t right = left + kBoardSize.width;
    const std::int32_t bottom = top + kBoardSize.height;
    // Ticks in the margin only, never on the board.
    for (std::int32_t c = 0; c <= columns; ++c) {
        // The last tick would fall one pixel past the board when the columns divide it exactly, so
        // it is pulled back: with a width of 500 and 5 columns, from left + 500 to left + 499.
        const std::int32_t x = std::min(left + c * cw, right - 1);
        fillBox(image, {x - 1, top - 14, x, top - 6}, pal::kRulerYellow);
        fillBox(image, {x - 1, bottom + 6, x, bottom + 13}, pal::kRulerYellow);
    }
    for (std::int32_t r = 0; r <= rows; ++r) {
        const std::int32_t y = std::min(top + r * ch, bottom - 1);
        fillBox(image, {left - 14, y - 1, left - 6, y}, pal::kRulerYellow);
        // These columns are fixed rather than derived from the board: they lie just right of the
        // tray, which ends at 564.
        fillBox(image, {566, y - 1, 570, y}, pal::kRulerYellow);
    }
}

// Shadow first, then the card over it, so only a strip 4 pixels wide shows at the right and the
// bottom. Callers add their own text and buttons afterwards.
void drawCard(RgbImage& image, Box box, std::string_view title) {
    fillBox(image, {box.x1 + 4, box.y1 + 4, box.x2 + 4, box.y2 + 4}, {24, 40, 28});
    fillBox(image, box, pal::kParchment);
    frameBox(image, box, pal::kCardEdge, 3);
    drawWordsCentred(image, (box.x1 + box.x2) / 2, box.y1 + 16, title, pal::kInkBrown);
}

void drawTableCard(const TableState& s, RgbImage& image) {
    switch (s.card) {
    case TableCard::None:
        break;
    case TableCard::Shuffle:
        drawCard(image, {168, 268, 302, 366}, "SHUFFLE?");
        drawWordsCentred(image, 235, 300, "MIX THE PIECES", pal::kInkBrown);
        // Without KEEP the other button stays where it is. With it the two touch, one ending at
        // column 235 and the next starting at 236.
        if (s.cardKeepButton) {
            drawWoodButton(image, {188, 322, 235, 353}, "KEEP");
        }
        drawWoodButton(image, {236, 322, 282, 353}, "SHUFFLE");
        break;
    case TableCard::Tip:
        drawCard(image, {168, 268, 302, 366}, "TIP");
        drawWordsCentred(image, 235, 300, "EDGES FIRST!", pal::kInkBrown);
        // Uses the same rectangle as KEEP on the shuffle card, so only the label tells the two
        // buttons apart.
        drawWoodButton(image, {188, 322, 235, 353}, "GOT IT");
        break;
    case TableCard::StillThere:
        drawCard(image, {222, 372, 356, 448}, "STILL THERE?");
        // Here buttonLook changes the label and not the brightness, since drawWoodButton draws the
        // unlit wood.
        drawWoodButton(image, {272, 408, 307, 438}, s.buttonLook == 1 ? "YES!" : "YES");
        break;
    }
}

void drawResultsCard(const TableState& s, RgbImage& image) {
    drawCard(image, {200, 252, 378, 400}, "WELL DONE!");
    drawWordsCentred(image, 289, 284, "SCORE", pal::kInkBrown);
    detail::drawScoreField(image, {277, 298, 344, 320}, s.score, s.scoreFont);
    drawWoodButton(image, {263, 349, 316, 387}, "REPLAY");
}

} // namespace

// The bare board without rim, pieces or offset: its pixel (0, 0) lands on kBoardOrigin when the
// table is drawn.
RgbImage emptyTablePicture() {
    RgbImage felt(kBoardSize.width, kBoardSize.height);
    for (std::int32_t y = 0; y < felt.height; ++y) {
        for (std::int32_t x = 0; x < felt.width; ++x) {
            felt.set(x, y, feltAt(x, y, 3));
        }
    }
    return felt;
}

RgbImage drawerPicture() {
    RgbImage drawer = emptyTablePicture();
    // 296 rows are exactly four planks of 74, so the wood ends on a seam at row 295 and the rail
    // follows. Rows from 326 down keep the felt the picture started with.
    for (std::int32_t y = 0; y < 296; ++y) {
        for (std::int32_t x = 0; x < kBoardSize.width; ++x) {
            drawer.set(x, y, drawerWoodAt(x, y));
        }
    }
    // The front rail, lit along its top edge.
    for (std::int32_t y = 296; y <= 325; ++y) {
        for (std::int32_t x = 0; x < kBoardSize.width; ++x) {
            const std::int32_t noise = static_cast<std::int32_t>(grain(x, y, 9) % 5) - 2;
            const std::int32_t lit = y == 296 ? 30 : (y == 325 ? -30 : 0);
            drawer.set(x, y, shade(pal::kDrawerRail, noise + lit, kFeltLimit));
        }
    }
    // The brass screw beside the handle, its slot on a slant.
    const Point screw{211, 310};
    // With radius 5 the screw reaches column 216 and so stays clear of the handle, which starts at
    // 219.
    fillDisc(drawer, screw.x, screw.y, 5, pal::kBrass);
    for (std::int32_t d = -3; d <= 3; ++d) {
        putPixel(drawer, screw.x + d, screw.y - d, pal::kBrassDark);
    }
    putPixel(drawer, screw.x - 2, screw.y - 3, {240, 210, 66});
    // The handle: a lit upper half, a shaded lower half and two engraved
    // marks that make each half unlike any other patch of the drawer.
    for (std::int32_t y = 302; y <= 325; ++y) {
        for (std::int32_t x = 219; x <= 304; ++x) {
            // Two pixels at each of the four corners are left as rail, which rounds the handle a
            // little.
            const bool end = (x - 219 < 2 || 304 - x < 2) && (y == 302 || y == 325);
            if (end) {
                continue;
            }
            const std::int32_t noise = static_cast<std::int32_t>(grain(x, y, 13) % 5) - 2;
            drawer.set(x, y,
                       shade(y <= 315 ? pal::kHandleLight : pal::kHandleDark, noise, kFeltLimit));
        }
    }
    // One mark lies in the light half, which ends at row 315, and one in the dark half below it;
    // both must follow the loop that paints the handle.
    fillBox(drawer, {258, 312, 264, 313}, pal::kBrassDark);
    fillBox(drawer, {257, 318, 265, 318}, {236, 200, 60});
    return drawer;
}

namespace detail {

void drawTableScreen(const TableState& s, RgbImage& image) {
    fillBackdrop(image, pal::kRoom, 1);
    // The table's rim round the board.
    frameBox(image,
             {kBoardOrigin.x - 4, kBoardOrigin.y - 4, kBoardOrigin.x + kBoardSize.width + 3,
              kBoardOrigin.y + kBoardSize.height + 3},
             pal::kBoardRim, 4);
    blit(image, s.drawerOpen ? drawerPicture() : emptyTablePicture(), kBoardOrigin.x,
         kBoardOrigin.y);
    drawTray(s, image);
    drawKnob(image);
    drawToggle(image, s.rulersOn);
    drawNewGameButton(image);
    // More than 40 cells brings in the dark strip: 5 by 8 gives 40 and has none. largePieceMark
    // counts only in that case.
    const bool eighty = s.puzzle.columns * s.puzzle.rows > 40;
    if (eighty) {
        drawDarkWoodStrip(image, {600, 120, 643, 127}, 31);
        if (s.largePieceMark) {
            drawDarkWoodStrip(image, {650, 118, 670, 129}, 37);
        }
    }
    if (s.bonusIcon) {
        drawBonusIcon(image);
    }
    drawPreview(s, image);
    const std::string score = "SCORE " + std::to_string(s.score);
    drawWords(image, 40, 20, score, {230, 230, 236}, 2);
    // Counts by location alone, while the preview also needs a usable cell number, so the two can
    // differ for a piece without one.
    std::int32_t placed = 0;
    for (const PieceState& p : s.pieces) {
        placed += p.location == PieceLocation::Placed ? 1 : 0;
    }
    const std::string count = "PLACED " + std::to_string(placed) + " OF " +
                              std::to_string(static_cast<std::int32_t>(s.pieces.size()));
    drawWords(image, 600, 420, count, {230, 230, 236});
    if (s.rulersOn) {
        drawRulers(s, image);
    }
    // Leaves before the pieces and table cards are drawn, so on this screen the puzzle is seen
    // only in the preview.
    if (s.screen == Screen::ResultsCard) {
        drawResultsCard(s, image);
        return;
    }
    drawPieces(s, image);
    // Comes after the pieces, so an open card covers them, even one being carried.
    drawTableCard(s, image);
}

} // namespace detail

} // namespace tess::practice
