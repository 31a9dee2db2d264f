/*
 * Builds practice-table states that bring a chosen picture, score or screen into view, ready for
 * rendering. samplePuzzle and sampleTable make the picture and the layout by arithmetic alone, so
 * the same arguments give the same state; bareTable and screen wrap them as starting points.
 * stateShowing and scoreState adjust one of those for a picture id or a value, and screenTour
 * collects named variations. States are returned by value and nothing is kept between calls.
 */
#include "tools/capture/CaptureStates.h"

#include <cstddef>

namespace tess::capture {

using practice::PieceLocation;
using practice::PieceShape;
using practice::PieceState;
using practice::Puzzle;
using practice::Screen;
using practice::TableCard;
using practice::TableState;

Puzzle samplePuzzle(std::int32_t columns, std::int32_t rows) {
    Puzzle puzzle;
    puzzle.columns = columns;
    puzzle.rows = rows;
    // Whole-number division: when the board does not divide evenly, the cells leave a strip
    // uncovered at the right or bottom.
    puzzle.cellSize = {practice::kBoardSize.width / columns, practice::kBoardSize.height / rows};
    puzzle.picture = RgbImage(practice::kBoardSize.width, practice::kBoardSize.height);
    for (std::int32_t y = 0; y < puzzle.picture.height; ++y) {
        for (std::int32_t x = 0; x < puzzle.picture.width; ++x) {
            // Red grows with x and green with y, so x = 250 gives 60 + 90 = 150. The results fit a
            // byte up to x = 544 and y = 469; a larger board would need other factors.
            const auto r = static_cast<std::uint8_t>(60 + (x * 180) / 500);
            const auto g = static_cast<std::uint8_t>(80 + (y * 150) / 400);
            // Blue alternates in 20-pixel squares: at (25, 5) the square numbers add up to 1,
            // which is odd, so it is 140.
            const auto b = static_cast<std::uint8_t>(((x / 20 + y / 20) % 2 == 0) ? 200 : 140);
            puzzle.picture.set(x, y, {r, g, b});
        }
    }
    const Size cell = puzzle.cellSize;
    for (std::int32_t k = 0; k < columns * rows; ++k) {
        PieceShape shape;
        shape.cell = k;
        shape.home = {(k % columns) * cell.width, (k / columns) * cell.height};
        shape.size = cell;
        shape.mask.assign(static_cast<std::size_t>(cell.width * cell.height), 1);
        for (std::int32_t y = 0; y < cell.height; ++y) {
            for (std::int32_t x = 0; x < cell.width; ++x) {
                // The outermost ring of pixels gets 2 and the inside keeps the 1 set above. The
                // mask is row-major, with one byte per pixel of the cell.
                if (x == 0 || y == 0 || x == cell.width - 1 || y == cell.height - 1) {
                    shape.mask[static_cast<std::size_t>(y * cell.width + x)] = 2;
                }
            }
        }
        puzzle.pieces.push_back(std::move(shape));
    }
    return puzzle;
}

TableState sampleTable(std::int32_t columns, std::int32_t rows) {
    TableState s;
    s.screen = Screen::Table;
    s.puzzle = samplePuzzle(columns, rows);
    const std::int32_t count = columns * rows;
    for (std::int32_t k = 0; k < count; ++k) {
        PieceState p;
        p.location = PieceLocation::Table;
        // A loose spread over the board below its top rows.
        const Size cell = s.puzzle.cellSize;
        // The remainder stays below board width minus cell width, so the piece ends inside the
        // board. It needs at least two columns, since with one the divisor would be 0.
        const std::int32_t x = (k * 137) % (practice::kBoardSize.width - cell.width);
        // The 12 is added after the remainder and also taken off the divisor, so y runs from 12 to
        // at most board height minus cell height minus 1.
        const std::int32_t y = 12 + (k * 71) % (practice::kBoardSize.height - cell.height - 12);
        p.position = {x, y};
        s.pieces.push_back(p);
        // pieces[k] belongs to shape k of the puzzle, and the draw order starts out as the same
        // ascending sequence.
        s.drawOrder.push_back(k);
    }
    return s;
}

namespace {

// The flag decides both the drawer and the pieces: shut, all 40 pieces lie in the drawer; open,
// all 40 lie on the table.
TableState bareTable(bool drawerOpen) {
    TableState s = sampleTable(5, 8);
    for (PieceState& p : s.pieces) {
        p.location = drawerOpen ? PieceLocation::Table : PieceLocation::Drawer;
    }
    s.drawerOpen = drawerOpen;
    return s;
}

// Sets only the screen and the puzzle; the piece list stays empty, so callers must not index into
// it.
TableState screen(Screen which) {
    TableState s;
    s.screen = which;
    s.puzzle = samplePuzzle(5, 8);
    return s;
}

} // namespace

// Ids that share a case appear in the same state, or differ only in a flag picked by id. An
// unknown id gets the lobby, not an error.
TableState stateShowing(std::int32_t id) {
    switch (id) {
    case 176:
    case 184:
    case 157:
    case 177:
    case 201:
        return bareTable(false);
    case 178: {
        TableState s = bareTable(false);
        s.rulersOn = true;
        return s;
    }
    case 181:
    case 180:
    case 182:
    case 183:
        return bareTable(true);
    case 197:
    case 198:
    case 199: {
        TableState s = sampleTable(10, 8);
        s.largePieceMark = true;
        s.bonusIcon = true;
        return s;
    }
    case 189:
    case 200: {
        TableState s = bareTable(false);
        s.card = TableCard::Shuffle;
        return s;
    }
    case 190:
    case 191: {
        TableState s = bareTable(false);
        s.card = TableCard::StillThere;
        // 190 and 191 share the card and differ only in this value; the cases below choose
        // buttonLook by id in the same way.
        s.buttonLook = id == 191 ? 1 : 0;
        return s;
    }
    case 166:
    case 179: {
        TableState s = bareTable(false);
        // Only the screen is switched, so the pieces and the shut drawer from bareTable remain in
        // the state.
        s.screen = Screen::ResultsCard;
        s.score = 400;
        return s;
    }
    case 994:
    case 995:
        return screen(Screen::Lobby);
    case 192:
    case 193:
    case 194:
    case 195:
    case 196: {
        TableState s = screen(Screen::Chooser);
        s.chooserHasNextPage = true;
        s.buttonLook = (id == 194 || id == 196) ? 1 : 0;
        return s;
    }
    case 173:
    case 174: {
        TableState s = screen(Screen::StartDialog);
        s.buttonLook = id == 174 ? 1 : 0;
        return s;
    }
    case 171:
    case 186:
    case 185:
    case 187:
    case 188:
    case 172:
    case 175: {
        TableState s = screen(Screen::Bonus);
        s.bonusDimmed = id == 186;
        s.buttonLook = (id == 188 || id == 175) ? 1 : 0;
        return s;
    }
    case 998: {
        TableState s = screen(Screen::TimesUp);
        s.score = 137;
        return s;
    }
    case 997:
    case 996: {
        TableState s = screen(Screen::Tokens);
        s.tokens = 25;
        s.buttonLook = id == 996 ? 1 : 0;
        return s;
    }
    default:
        return screen(Screen::Lobby);
    }
}

// Puts `value` where the chosen screen keeps it: in `score` for choices 0 and 1, in `tokens` for
// any other choice.
TableState scoreState(std::int32_t value, std::int32_t font, std::int32_t screenChoice) {
    TableState s;
    switch (screenChoice) {
    case 0:
        s = bareTable(false);
        s.screen = Screen::ResultsCard;
        s.score = value;
        break;
    case 1:
        s = screen(Screen::TimesUp);
        s.score = value;
        break;
    default:
        s = screen(Screen::Tokens);
        s.tokens = value;
        break;
    }
    // Set after the switch, because each case replaces the whole state and would discard an
    // earlier font.
    s.scoreFont = font;
    return s;
}

// writeScreenTour uses the names as file names, so they must stay distinct or one picture would
// overwrite another.
std::vector<NamedState> screenTour() {
    std::vector<NamedState> tour;
    tour.push_back({"1-lobby", screen(Screen::Lobby)});
    {
        TableState s = stateShowing(192);
        // push_back stores a copy, so the edits that follow affect only later entries. They also
        // add up: the locked page keeps chooserHasNextPage from id 192.
        tour.push_back({"2-chooser", s});
        s.chooserPageHasPuzzle = false;
        s.chooserPage = 1;
        s.buttonLook = 1;
        tour.push_back({"2-chooser-locked-page", s});
    }
    tour.push_back({"6-start-dialog", stateShowing(173)});
    {
        TableState s = sampleTable(5, 8);
        // A few pieces placed, one picked.
        for (std::int32_t k = 0; k < 6; ++k) {
            s.pieces[static_cast<std::size_t>(k)].location = PieceLocation::Placed;
        }
        s.picked = 9;
        s.pieces[9].handled = true;
        s.rulersOn = true;
        tour.push_back({"3-table-40", s});
        s.card = TableCard::Shuffle;
        tour.push_back({"3-table-shuffle-card", s});
        s.card = TableCard::StillThere;
        tour.push_back({"3-table-still-there-card", s});
        // The card and rulers are cleared by hand, since this same state has carried them through
        // the entries before.
        s.card = TableCard::None;
        s.rulersOn = false;
        s.drawerOpen = true;
        for (std::int32_t k = 20; k < 40; ++k) {
            s.pieces[static_cast<std::size_t>(k)].location = PieceLocation::Drawer;
        }
        // Runs after the loop above and moves 34 to 39 on from the drawer. That leaves 6 pieces
        // placed, 14 on the table, 14 in the drawer and 6 in the tray, 40 in all.
        for (std::int32_t k = 34; k < 40; ++k) {
            s.pieces[static_cast<std::size_t>(k)].location = PieceLocation::Tray;
            // The location and the tray list both record a tray piece, so they are set together.
            s.tray.push_back(k);
        }
        // Piece 22 is one of those left in the drawer; piece 9 is no longer picked but stays
        // marked as handled.
        s.picked = 22;
        tour.push_back({"3-table-drawer-open", s});
    }
    tour.push_back({"3-table-80", stateShowing(199)});
    tour.push_back({"3-results-card", scoreState(400, 8, 0)});
    tour.push_back({"5-bonus", stateShowing(171)});
    {
        TableState s = stateShowing(186);
        s.bonusCollect = false;
        s.buttonLook = 1;
        tour.push_back({"5-bonus-dimmed", s});
    }
    tour.push_back({"4-times-up", scoreState(137, 1, 1)});
    tour.push_back({"4-tokens", scoreState(25, 4, 2)});
    return tour;
}

} // namespace tess::capture
