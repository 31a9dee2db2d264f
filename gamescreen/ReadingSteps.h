#pragma once

#include "common/Geometry.h"
#include "common/ScreenState.h"
#include "gamescreen/GameScreen.h"
#include "pixels/BoardImage.h"

#include <cstdint>

// Pieces of the screen reading shared by ScreenReading.cpp and BoardStep.cpp.
// Internal to the game screen.
namespace tess::reading {

// Where things lie on the table screen, relative to the anchor.
inline constexpr Rect kBoardOffsets{-520, 65, -21, 464};
inline constexpr Rect kCentreZone{125, 138, 375, 277}; // board coordinates
inline constexpr std::int32_t kCentreZonePixels = 251 * 140;
inline constexpr Point kCentreZoneCentre{250, 208}; // board coordinates
inline constexpr Point kCentreDropOffset{-270, 258};
inline constexpr Point kDrawerDropOffset{-74, 370};
inline constexpr Point kParkingOffset{-331, 108};
inline constexpr std::int32_t kParkingWidth = 74;
inline constexpr std::int32_t kParkingHeight = 27;
inline constexpr Rect kSideTrayOffsets{-16, 367, 4, 463};
inline constexpr std::int32_t kSideTrayPixels = 21 * 97;
inline constexpr Point kTrayDropOffset{-78, 288};
inline constexpr Rect kYellowAreaOffsets{-551, -23, 10, 480};
inline constexpr Rect kBoardPictureOffsets{-523, 61, -18, 467};
inline constexpr Rect kSizeMarkOffsets{13, -22, 163, 73};
inline constexpr Rect kPieceAreaOffsets{-550, 51, 9, 482};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kPureRed{255, 0, 0};
inline constexpr Rgb kGridYellow{255, 220, 0};
inline constexpr int kGridYellowTolerance = 5;
inline constexpr std::int32_t kYellowOnCount = 100;

inline constexpr std::int32_t kEmptyTablePicture = 176;
inline constexpr std::int32_t kOpenDrawerPicture = 181;
inline constexpr std::int32_t kSolidBlockPicture = 179;
inline constexpr std::int32_t kEmptyTrayPicture = 184;

inline constexpr Rect offsetRect(Point anchor, Rect offsets) {
    return {anchor.x + offsets.left, anchor.y + offsets.top, anchor.x + offsets.right,
            anchor.y + offsets.bottom};
}
inline constexpr Point offsetPoint(Point anchor, Point offset) {
    return {anchor.x + offset.x, anchor.y + offset.y};
}
inline constexpr bool inside(Point p, Rect inclusive) {
    return p.x >= inclusive.left && p.x <= inclusive.right && p.y >= inclusive.top &&
           p.y <= inclusive.bottom;
}

// Searches element k's pictures in its rectangle, writes 'X' or '.' at index
// k of `state` and narrows the rectangle where the element table says so.
// Element 12 first tests element 14 and reads '.' while that shows.
bool testElement(GameScreen& screen, ScreenState& state, std::size_t k);

// The board step of an auto-play reading on the table screen: may test
// elements 11 and 12 and queues preparatory moves in boardQueue.
void runBoardStep(GameScreen& screen, ScreenState& state);

// Whether the picked piece is read on the puzzle being played: always on
// 40-piece puzzles, on 80-piece ones only with the Read80Pieces setting (the
// size limits and border rules of the reading have their 80-piece values).
bool piecesAreRead(std::int32_t sizeKind);

// Engine::clearMove, for the reading, which owns no Engine of its own.
void clearSolverMove();

} // namespace tess::reading
