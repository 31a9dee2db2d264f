#include "common/ControllerFlags.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "input/GeometryOps.h"
#include "input/MouseInput.h"
#include "input/Waits.h"
#include "platform/Platform.h"
#include "settings/AppSettings.h"
#include "solver/SolverState.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tess {

namespace {

constexpr std::int32_t kDragAction = kDragCurrentMove;
constexpr std::int32_t kLastClickAction = 17;
constexpr std::int32_t kPlayAgainAction = 14;

// Every pause of a drag or a click.
constexpr std::uint32_t kInputDelay = 20;
constexpr std::uint32_t kPausePerSpeedStep = 301;

// A drag must start this far inside the window.
constexpr std::int32_t kDragMargin = 3;

// Auto-play repeats itself when this many drags in a row drop the same piece
// on a point it already dropped on.
constexpr std::int32_t kStuckRepeats = 5;
constexpr std::size_t kMoveHistoryLimit = 100;

constexpr std::int32_t kTableScreenKind = 3;

bool usable(Point p) {
    return !(p == Point{-1, -1}) && !(p == Point{0, 0});
}

std::uint32_t pauseBetweenActions() {
    // PlaySpeed is 1..10; anything below counts as no pause rather than as an
    // enormous unsigned one.
    const std::int64_t ms = std::int64_t{appSettings().PlaySpeed} * kPausePerSpeedStep;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms, 0, INT32_MAX));
}

// After every drag: tells when the same piece keeps going to a point it went
// to before, so that the reading can look for a way out (a new game).
void checkForRepeats(Point to) {
    GameScreenState& state = gameScreenState();
    MovePlayingState& moves = state.moves;
    ReadingState& reading = state.reading;
    const bool seenBefore = std::find(moves.moveHistory.begin(), moves.moveHistory.end(), to) !=
                            moves.moveHistory.end();
    if (seenBefore && !reading.stuckDetected && state.area.screenKind == kTableScreenKind &&
        reading.currentPiece == moves.previousPiece) {
        moves.stuckCounter += 1;
        if (moves.stuckCounter >= kStuckRepeats) {
            reading.stuckDetected = true;
            moves.moveHistory.clear();
        }
    } else {
        moves.stuckCounter = 0;
    }
    moves.previousPiece = reading.currentPiece;
    moves.moveHistory.push_back(to);
    if (moves.moveHistory.size() > kMoveHistoryLimit) {
        moves.moveHistory.clear();
    }
}

void markProgress() {
    controllerFlags().autoPlayStartTick = platform::current().clock.tickCount();
}

} // namespace

// A point the pointer can reach in the game window: inside the window and on
// the screen (the pointer stops at the screen's edge, so input aimed beyond
// it would land on something else).
bool GameScreen::inReach(Point p) const {
    return pointInWindow(gameWindow, p) && pointOnScreen(gameWindow, p);
}

bool GameScreen::playActions(const ActionList& actions) {
    if (!isGameAreaKnown()) {
        return true;
    }
    if (IsPrimaryButtonDown()) {
        return true;
    }
    const std::size_t n = actions.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t action = actions[i];
        // Checked before every action: a wait pumps messages, and the user
        // may have switched auto-play off or taken the window away meanwhile.
        const ControllerFlags& flags = controllerFlags();
        if (!flags.autoPlayActive) {
            return true;
        }
        if (action == kPlayAgainAction && !appSettings().AlwaysPlayAgain && !flags.singleHintMode) {
            return true;
        }
        if (!isGameForeground()) {
            return true;
        }
        // Only an action actually played counts as progress: the stuck rule's
        // clock must keep running while every action is refused, or auto-play
        // spins without end on a board it cannot reach.
        if (action == kDragAction) {
            const SharedMove& move = solverState().currentMove;
            const Point from = move.from();
            const Point to = move.to();
            // Both ends must be real points: a move half cleared while the
            // worker stored it would otherwise be dragged to the window's
            // corner.
            if (usable(from) && usable(to)) {
                if (inReach({from.x - kDragMargin, from.y - kDragMargin}) &&
                    inReach({from.x + kDragMargin, from.y + kDragMargin}) && inReach(to)) {
                    gameScreenState().moves.boardOutOfReach = false;
                    markProgress();
                    rememberScreenBeforeInput();
                    // A drag the pointer would not stay for pressed nothing:
                    // the next reading decides again.
                    const bool pressed = dragMouse(gameWindow, from, to, true, kInputDelay,
                                                   kInputDelay, kInputDelay, true, 0);
                    noteInputPlayed(pressed);
                    if (pressed) {
                        checkForRepeats(to);
                    }
                } else {
                    gameScreenState().moves.boardOutOfReach = true;
                }
            }
        } else if (action >= 0 && action <= kLastClickAction) {
            const Rect& r = elementRects[static_cast<std::size_t>(action)];
            // The click lands at most one pixel short of the far corner.
            if (pointInWindow(gameWindow, {r.left, r.top}) &&
                pointInWindow(gameWindow, {r.right, r.bottom}) &&
                pointOnScreen(gameWindow, {r.left, r.top}) &&
                pointOnScreen(gameWindow, {r.right - 1, r.bottom - 1})) {
                markProgress();
                rememberScreenBeforeInput();
                noteInputPlayed(clickInRect(gameWindow, r, true, kInputDelay, 0));
            }
        }

        if (i + 1 < n) {
            waitPumping(pauseBetweenActions());
        }
    }
    return true;
}

bool GameScreen::boardOutOfReach() {
    return gameScreenState().moves.boardOutOfReach;
}

} // namespace tess
