#pragma once

#include "common/Geometry.h"
#include "practice/TableState.h"

#include <cstdint>

// Where things lie on the practice table's screens, game-area coordinates,
// rectangles inclusive on all four sides (see the layout table of
// practice/README.md). Shared by the rules (what a click hits) and the
// drawing (where a thing is shown).
namespace tess::practice::layout {

inline constexpr bool contains(const Rect& r, Point p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Screen elements by their number in the screen reading; 15, 17 and 18 do
// not exist on any screen.
inline constexpr std::int32_t kElementCount = 17;

// Table screen.
inline constexpr Rect kRulersToggle{410, 58, 455, 101};        // 12
inline constexpr Rect kNewGameButton{582, 56, 674, 83};        // 4
inline constexpr Rect kBonusIcon{693, 104, 706, 116};          // 5
inline constexpr Rect kDrawerHandle{259, 447, 344, 470};       // 11
inline constexpr Rect kCardKeepButton{188, 322, 235, 353};     // 3 ("Keep", "Got it")
inline constexpr Rect kCardShuffleButton{236, 322, 282, 353};  // 2
inline constexpr Rect kCardContinueButton{272, 408, 307, 438}; // 8
inline constexpr Rect kPlayAgainButton{263, 349, 316, 387};    // 14 on the results card
// Lobby, chooser, start dialog.
inline constexpr Rect kPlayButton{380, 257, 501, 282};    // 1
inline constexpr Rect kChooseButton{324, 157, 407, 188};  // 6
inline constexpr Rect kNextPageArrow{482, 157, 515, 189}; // 7
inline constexpr Rect kStartButton{395, 291, 478, 311};   // 13
// Bonus.
inline constexpr Rect kBonusCloseBox{311, 175, 421, 252}; // 9
inline constexpr Rect kBonusNoThanks{223, 333, 304, 357}; // 10
inline constexpr Rect kBonusCollect{320, 364, 401, 391};  // 0
// The yellow buttons of the kind-4 screens.
inline constexpr Rect kTimesUpContinue{790, 138, 912, 165}; // 14
inline constexpr Rect kTokensOk{330, 138, 452, 165};        // 14

// The side tray and its tiles: one 15 x 13 tile per piece, stacked from the
// top with a gap of 2, at most six shown.
inline constexpr Rect kSideTray{544, 447, 564, 543};
inline constexpr Size kTrayTileSize{15, 13};
inline constexpr std::int32_t kTrayTilesShown = 6;
inline constexpr Rect trayTile(std::int32_t k) {
    return {547, 450 + 15 * k, 547 + kTrayTileSize.width - 1,
            450 + 15 * k + kTrayTileSize.height - 1};
}

// Board coordinates.
inline constexpr Rect kCentreZone{125, 138, 375, 277};
// The drawer: its wood (where its pieces lie), its front rail (a drop with
// the pointer there puts the piece away into the tray) and its handle.
inline constexpr std::int32_t kDrawerWoodTop = 12;
inline constexpr std::int32_t kDrawerRailTop = 296;
inline constexpr std::int32_t kDrawerRailBottom = 325;
// No piece starts on the board's top rows: the reading looks for pieces from
// row 12 down.
inline constexpr std::int32_t kFreeTopRows = 12;

inline constexpr Point toBoard(Point gameArea) {
    return {gameArea.x - kBoardOrigin.x, gameArea.y - kBoardOrigin.y};
}
inline constexpr Point toGameArea(Point board) {
    return {board.x + kBoardOrigin.x, board.y + kBoardOrigin.y};
}

} // namespace tess::practice::layout
