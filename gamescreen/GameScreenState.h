#pragma once

#include "common/Geometry.h"
#include "common/ScreenState.h"
#include "common/Tick.h"
#include "common/WindowHandle.h"
#include "pixels/BoardImage.h"
#include "solver/MainType.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tess {

inline constexpr std::size_t kElementCount = kScreenElementCount;

// ---------------------------------------------------------------------------
// Process-wide state: the game screen. User-interface thread only. The
// solver's inputs (seenPieces, slotCentres, boardQueue and the grid size) live
// with the solver (solver/SolverState.h); the game screen writes them.
// ---------------------------------------------------------------------------

// Finding the game window and the game area in it.
struct GameAreaState {
    WindowHandle lockedGameWindow = kNoWindow;
    std::int32_t screenKind = 0; // 0: none found; 1..6
    bool gameAreaFound = false;
    std::int32_t searchStep = 0;
    Point lastAnchor;
    WindowHandle lastGameWindow = kNoWindow;
    Rect lastWindowRect;
    bool firstCallDone = false;
    Tick windowChangeTime = 0;
    bool zoomResetPending = false;
    bool anchorInLeftThird = false;
    // After the zoom reset, while the game is not found, the zoom goes down
    // one step per sweep that misses: a browser whose display scale is not 1
    // shows the game at its real size only at the zoom whose product with the
    // scale is 1 (80 % at 125 %, 67 % at 150 %, 50 % at 200 %).
    bool zoomSearchActive = false;
    std::int32_t zoomStepsDown = 0;
    std::int32_t missesAtZoom = 0;
    // No zoom step showed the game at its real size (a scale such as 175 %):
    // the zoom is back at 100 % and the player has to change the scale.
    bool noZoomFits = false;
};

// Reading screens, the board and the picked piece.
struct ReadingState {
    ScreenState previousState = emptyScreenState();
    std::array<BoardImage, kElementCount> elementPictures;
    BoardImage boardPicture;
    Rect boardPictureRect;
    std::int32_t sizeKind = 0;
    std::int32_t knownPiecesThreshold = 22;
    bool drawerOpen = false;
    bool tablePhaseDone = false;
    bool drawerPhaseDone = false;
    bool stuckDetected = false;
    std::int32_t yellowCount = 0;
    mainType currentPiece;
};

// Playing action lists and telling when play repeats itself.
struct MovePlayingState {
    std::vector<Point> moveHistory;
    mainType previousPiece;
    std::int32_t stuckCounter = 0;
    // The last drag was not played because an end of it lies outside the
    // game window or off the screen: the board is not wholly in reach. Cleared
    // by the next drag played and when the puzzle or the game area goes.
    bool boardOutOfReach = false;
    // The last input on the table, until the screen shows it: the table's
    // input region (window coordinates), what it showed before the input,
    // when the input ended.
    bool inputUnseen = false;
    Rect inputRegion;
    BoardImage screenBeforeInput;
    Tick inputEndedAt = 0;
    // How long the screen must stand still to be taken for the input's end.
    Tick stableForMs = 0;
    // The last reading met a screen still behind that input and read nothing.
    bool screenBehind = false;
    // For traces of a run, counted since start: the inputs a reading waited
    // for, the readings that met the screen still behind one and read
    // nothing, and the inputs taken as having changed nothing at the end.
    std::uint32_t inputsWaitedFor = 0;
    std::uint32_t readingsBehind = 0;
    std::uint32_t inputsNeverShown = 0;
};

struct GameScreenState {
    GameAreaState area;
    ReadingState reading;
    MovePlayingState moves;
};

GameScreenState& gameScreenState();

// Back to the start-up values; for tests and for a fresh session.
void resetGameScreenState();

} // namespace tess
