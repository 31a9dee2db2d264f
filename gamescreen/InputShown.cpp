// Whether the screen shows the assistant's own last input yet. On a busy
// machine a game repaints late: a reading taken then sees the table from
// before the last drag, and acting on it drags pieces that have moved, or
// switches the rulers a second time.
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "gamescreen/ReadingSteps.h"
#include "input/GeometryOps.h"
#include "input/MouseInput.h"
#include "pixels/PixelOps.h"
#include "platform/Platform.h"

#include <algorithm>

namespace tess {

namespace {

constexpr std::int32_t kTableScreenKind = 3;
// Everything the input on the table changes: the rulers' yellow area, the
// board, the drawer and the side tray.
constexpr Rect kTableInputOffsets{-551, -23, 10, 482};
// A late screen replays the input with its pauses; a picture that stands
// still this much longer than the input's longest pause is taken for its
// end (the longest pause of a drag, on the target before the release, is
// about 135 ms; a busy machine stretches it).
constexpr Tick kStableMarginMs = 70;
constexpr Tick kStableAtLeastMs = 150;
// A screen that already shows a change when an input this short ends keeps
// up with it: the next reading, a pause later, sees all of it.
constexpr Tick kKeepsUpWithinMs = 450;
// How long one reading waits for the screen to catch up, and how often it
// looks meanwhile.
constexpr Tick kWaitPerReadingMs = 800;
constexpr Tick kLookEveryMs = 20;
// An input that never shows (a press beside every piece) must not stop
// auto-play: after this long the screen is read as it is. Acting on a screen
// still behind drags pieces by where they were, and from the side tray onto a
// piece that has just come out of it, so the wait lasts as long as it can:
// the reading that gives up must still come before the stuck rule's 7 s
// without a move (counted from the start of the drag, half a second and a
// pass earlier) would start a new game.
constexpr Tick kGiveUpMs = 5000;

BoardImage captureInWindow(WindowHandle window, Rect region) {
    const Point topLeft = windowToScreen(window, region.left, region.top);
    return captureScreenRect({topLeft.x, topLeft.y, topLeft.x + region.right - region.left,
                              topLeft.y + region.bottom - region.top});
}

void forgetInput(MovePlayingState& moves) {
    moves.inputUnseen = false;
    moves.screenBeforeInput = BoardImage{};
}

} // namespace

void GameScreen::rememberScreenBeforeInput() {
    MovePlayingState& moves = gameScreenState().moves;
    forgetInput(moves);
    if (gameScreenState().area.screenKind != kTableScreenKind) {
        return;
    }
    moves.inputRegion = reading::offsetRect(anchor, kTableInputOffsets);
    moves.screenBeforeInput = captureInWindow(gameWindow, moves.inputRegion);
    startInputTiming();
}

void GameScreen::noteInputPlayed(bool pressed) {
    MovePlayingState& moves = gameScreenState().moves;
    if (!pressed) {
        forgetInput(moves);
        return;
    }
    if (moves.screenBeforeInput.empty()) {
        return;
    }
    const InputTiming timing = inputTiming();
    if (timing.sinceFirstMs < kKeepsUpWithinMs &&
        captureInWindow(gameWindow, moves.inputRegion) != moves.screenBeforeInput) {
        forgetInput(moves);
        return;
    }
    moves.inputUnseen = true;
    moves.inputsWaitedFor += 1;
    moves.stableForMs = std::max(kStableAtLeastMs, timing.longestPauseMs + kStableMarginMs);
    moves.inputEndedAt = platform::current().clock.tickCount();
}

bool GameScreen::waitUntilInputShows() {
    platform::Platform& p = platform::current();
    MovePlayingState& moves = gameScreenState().moves;
    moves.screenBehind = false;
    if (!moves.inputUnseen) {
        return true;
    }
    const Tick start = p.clock.tickCount();
    if (!p.desktop.exists(gameWindow)) {
        forgetInput(moves);
        return true;
    }
    if (ticksSince(start, moves.inputEndedAt) >= kGiveUpMs) {
        moves.inputsNeverShown += 1;
        forgetInput(moves);
        return true;
    }
    BoardImage last = captureInWindow(gameWindow, moves.inputRegion);
    Tick lastChange = start;
    for (;;) {
        const Tick now = p.clock.tickCount();
        if (last != moves.screenBeforeInput && ticksSince(now, lastChange) >= moves.stableForMs) {
            forgetInput(moves);
            return true;
        }
        if (ticksSince(now, start) >= kWaitPerReadingMs) {
            break;
        }
        p.clock.sleep(kLookEveryMs);
        BoardImage current = captureInWindow(gameWindow, moves.inputRegion);
        if (current != last) {
            last = std::move(current);
            lastChange = p.clock.tickCount();
        }
    }
    if (ticksSince(p.clock.tickCount(), moves.inputEndedAt) >= kGiveUpMs) {
        moves.inputsNeverShown += 1;
        forgetInput(moves);
        return true;
    }
    moves.screenBehind = true;
    moves.readingsBehind += 1;
    return false;
}

bool GameScreen::screenBehind() {
    return gameScreenState().moves.screenBehind;
}

} // namespace tess
