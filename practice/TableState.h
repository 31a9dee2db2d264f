#pragma once

#include "common/Geometry.h"
#include "common/RgbImage.h"
#include "common/Tick.h"

#include <cstdint>
#include <vector>

// The practice table's state as the renderer sees it: everything a frame
// shows, and nothing about how the rules got there. The rules (Table) own and
// change it; the drawing (render*) only reads it. See practice/README.md for
// the rules and the layout.
namespace tess::practice {

// The game area: every screen is drawn into a picture of this size.
inline constexpr Size kGameAreaSize{960, 580};
// Where the game area sits in the browser page.
inline constexpr Point kGameAreaInPage{8, 8};
// The table screen's anchor and the board's top-left corner, game-area
// coordinates.
inline constexpr Point kTableAnchor{560, 80};
inline constexpr Point kBoardOrigin{40, 145};
inline constexpr Size kBoardSize{500, 400};

enum class Screen { Lobby, Chooser, StartDialog, Table, ResultsCard, TimesUp, Bonus, Tokens };

// A card drawn over the board of the table screen; one at a time.
enum class TableCard { None, Shuffle, Tip, StillThere };

enum class PieceLocation { Table, Drawer, Tray, Placed };

// One cut piece. Its shape is a mask over its bounding box; the box's
// top-left, at the piece's true place, is `home` (board coordinates).
struct PieceShape {
    std::int32_t cell = 0;
    Point home;
    Size size;
    // size.width x size.height, row by row: 0 outside the piece, 1 body,
    // 2 outline (the body's boundary pixels, drawn one pixel wide).
    std::vector<std::uint8_t> mask;

    std::uint8_t at(std::int32_t x, std::int32_t y) const {
        return mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
                    static_cast<std::size_t>(x)];
    }
};

struct Puzzle {
    std::int32_t columns = 5;
    std::int32_t rows = 8;
    Size cellSize{100, 50};
    RgbImage picture;               // kBoardSize; the finished puzzle
    std::vector<PieceShape> pieces; // pieces[k].cell == k
};

struct PieceState {
    PieceLocation location = PieceLocation::Table;
    // Board coordinates of the box's top-left while on the table or in the
    // drawer; for the carried piece, where it is drawn now.
    Point position;
    bool handled = false; // picked at least once
};

struct TableState {
    Screen screen = Screen::Lobby;

    // Chooser: which page shows, and whether it has a puzzle to choose.
    std::int32_t chooserPage = 0;
    bool chooserPageHasPuzzle = true;
    bool chooserHasNextPage = false; // element 7, the next-page arrow

    // Bonus screen variant.
    bool bonusCollect = true;  // element 0
    bool bonusNoThanks = true; // element 10
    bool bonusClose = true;    // element 9
    bool bonusDimmed = false;  // anchor picture 186 instead of 171

    // The table.
    Puzzle puzzle;
    std::vector<PieceState> pieces;      // by piece index
    std::vector<std::int32_t> drawOrder; // loose pieces, back to front
    std::vector<std::int32_t> tray;      // first = next out
    std::int32_t picked = -1;            // the picked piece, or -1
    bool carrying = false;               // the picked piece follows the pointer
    TableCard card = TableCard::None;
    bool cardKeepButton = true; // the "Shuffle?" card's "Keep" (element 3) beside "Shuffle"
    bool rulersOn = false;
    bool drawerOpen = false;
    bool bonusIcon = false;      // element 5, 80-piece puzzles until clicked
    bool largePieceMark = false; // picture 198 beside 197

    // Scores and their fonts (index into the table's digit fonts).
    std::int32_t score = 0;
    std::int32_t tokens = 0;
    std::int32_t scoreFont = 0;

    Tick now = 0;

    // Which of their two looks the buttons that have two show (0 or 1, drawn
    // from the seed): the start button (173 / 174), "Choose" (195 / 196),
    // the next-page arrow (193 / 194), "Continue" on the still-there card
    // (190 / 191), the close box (187 / 188), "Collect" (172 / 175) and the
    // tokens screen's "OK" (997 / 996).
    std::int32_t buttonLook = 0;
};

} // namespace tess::practice
