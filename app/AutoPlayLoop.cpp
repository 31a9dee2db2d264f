/*
 * Runs auto-play as a chain of timer events on the main window. onAutoPlay is a toggle: the same
 * call starts a run and stops it, and the passes call it again to stop. A pass kills its timer,
 * takes one step and arms the timer again; a step reads the screen, asks the solver for actions
 * and plays them, or leaves the move to deferredStep if the solver is still running. readyForStep
 * keeps another step from starting in the meantime. A single hint uses the same loop with
 * singleHintMode set.
 */
#include "app/AppIds.h"
#include "app/AppState.h"
#include "app/CBaseTemplateDlg.h"
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreenState.h"
#include "input/GeometryOps.h"
#include "input/MouseInput.h"
#include "platform/Platform.h"
#include "settings/AppSettings.h"
#include "settings/PlayTime.h"
#include "solver/SolverState.h"

#include <cstdio>

namespace tess {

namespace {
constexpr std::uint32_t kFirstPassMs = 500;
constexpr std::uint32_t kClockPeriodMs = 1000;
constexpr std::uint32_t kPollMs = 20;
constexpr std::uint32_t kForegroundCheckMs = 500;
constexpr std::uint32_t kForegroundGraceMs = 3000;
constexpr std::uint32_t kHoldStopMs = 3000;
constexpr std::uint32_t kSingleHintGiveUpMs = 3000;
constexpr float kHoldRadius = 15.0F;

// The setting is a multiplier of the wait, so a higher number plays more slowly: 1 gives 301 ms, 2
// gives 602 ms and 10 gives 3010 ms.
std::uint32_t passPeriod() {
    // A speed outside 1..10 never reaches here: loading and the options
    // dialog both repair it.
    return static_cast<std::uint32_t>(appSettings().PlaySpeed) * 301u;
}

// With acquire order, results the solver wrote before clearing the flag with a release store are
// visible here once this returns false.
bool solverBusy() {
    return solverState().solverRunning.load(std::memory_order_acquire);
}
} // namespace

void CBaseTemplateDlg::onAutoPlay() {
    platform::Platform& p = platform::current();
    const platform::DesktopPass pass(p.desktop);
    ControllerFlags& flags = controllerFlags();
    // Only switching on is checked. Switching off has to work even when the colours or the game
    // area are gone.
    if (!flags.autoPlayActive && (!p.desktop.capturesExactColours() || !screen.locateGameArea())) {
        return;
    }
    flags.autoPlayActive = !flags.autoPlayActive;
    const bool on = flags.autoPlayActive;

    if (on) {
        // A board that was out of reach before may be in view now: the next
        // refused drag says so again.
        gameScreenState().moves.boardOutOfReach = false;
        if (!flags.singleHintMode) {
            // The pointer steps out of the button's way.
            const Point cursor = p.input.cursorPosition();
            moveCursorTo(cursor.x, cursor.y - 25);
        }
        // The first pass comes after 500 ms whatever the speed; later ones wait for passPeriod.
        p.host.armTimer(ids::TIMER_AUTOPLAY, kFirstPassMs);
        armPlayTimeLimit();
        autoPlayStartTime = localSeconds(p.clock.localNow());
        p.host.armTimer(ids::TIMER_CLOCK, kClockPeriodMs);
    } else {
        // Cleared on every stop, so the next press of AutoPlay starts a continuous run.
        flags.singleHintMode = false;
        p.host.killTimer(ids::TIMER_AUTOPLAY);
        p.host.killTimer(ids::TIMER_PLAY_TIME_LIMIT);
        p.host.killTimer(ids::TIMER_CLOCK);
    }

    AppSettings& s = appSettings();
    // A play time below kNeverStop needs AlwaysPlayAgain, since autoPlayStep would otherwise stop
    // at the first end-of-game screen, before the time is up. This changes the live settings.
    if (s.PlayTime < kNeverStop && !s.AlwaysPlayAgain) {
        s.AlwaysPlayAgain = true;
    }
    flags.autoPlayStartTick = p.clock.tickCount();

    if (on) {
        if (!screen.isGameForeground()) {
            screen.activateGameWindow();
        }
        p.host.armTimer(ids::TIMER_KEEP_FOREGROUND, kForegroundCheckMs);
    } else {
        p.host.killTimer(ids::TIMER_KEEP_FOREGROUND);
    }
    showAutoPlayState(on);
}

void CBaseTemplateDlg::onPlayHint() {
    // With auto-play on, the toggle below would stop it instead of playing a hint. readyForStep is
    // false while an earlier step still waits for the solver.
    if (!screen.isGameAreaKnown() || controllerFlags().autoPlayActive || !readyForStep) {
        return;
    }
    appState().autoPlay.singleHintStartTick = platform::current().clock.tickCount();
    // Set before onAutoPlay, which reads it to decide whether the pointer is moved.
    controllerFlags().singleHintMode = true;
    onAutoPlay();
    if (!controllerFlags().autoPlayActive) {
        // Auto-play did not start (the game area is gone): a later AutoPlay
        // press must not play one action and stop.
        controllerFlags().singleHintMode = false;
    }
}

void CBaseTemplateDlg::armPlayTimeLimit() {
    platform::WindowHost& host = platform::current().host;
    const AppSettings& s = appSettings();
    if (s.PlayTime == kNeverStop) {
        host.killTimer(ids::TIMER_PLAY_TIME_LIMIT);
        return;
    }
    // The limit is optional: an entry without one arms nothing.
    if (const auto limit = playTimeLimitMs(s.PlayTime)) {
        host.armTimer(ids::TIMER_PLAY_TIME_LIMIT, *limit);
    }
}

void CBaseTemplateDlg::autoPlayPass() {
    platform::Platform& p = platform::current();
    const platform::DesktopPass pass(p.desktop);
    // The timer stands still during the pass, so the period runs from the end of one pass to the
    // start of the next and a slow step does not let passes pile up.
    p.host.killTimer(ids::TIMER_AUTOPLAY);
    if (readyForStep) {
        autoPlayStep();
    }
    if (!screen.hasGameWindow()) {
        onAutoPlay();
    }

    // The user holding the button still on the game for three seconds takes
    // the mouse back.
    AutoPlayState& a = appState().autoPlay;
    const Tick now = p.clock.tickCount();
    // If holdStartTick were left at 0, any tick count of 3000 or more could pass for a finished
    // hold.
    if (!a.holdClockStarted) {
        a.holdClockStarted = true;
        a.holdStartTick = now;
    }
    if (IsPrimaryButtonDown() && controllerFlags().autoPlayActive) {
        const Point cursor = p.input.cursorPosition();
        // A move of more than 15 pixels restarts the three seconds from the new place. From (100,
        // 100) to (110, 100) still counts as holding still; to (120, 100) does not. The hold is
        // looked at once per pass, so a slow play speed makes the stop come later.
        if (pointDistance(a.holdAnchor, cursor) > kHoldRadius) {
            a.holdAnchor = cursor;
            a.holdStartTick = now;
        }
        if (ticksSince(now, a.holdStartTick) >= kHoldStopMs) {
            const WindowHandle under = p.desktop.windowAt(p.input.cursorPosition());
            // A press held on the AutoPlay button is left alone: its own click toggles too, and
            // could switch auto-play straight back on.
            if (under != p.host.controlWindow(ids::kAutoPlayButton)) {
                onAutoPlay();
            }
        }
    } else {
        // While the button is up the start moves along, so a hold is counted from the last pass
        // before the press.
        a.holdStartTick = now;
    }

    if (controllerFlags().autoPlayActive) {
        p.host.armTimer(ids::TIMER_AUTOPLAY, passPeriod());
    }
}

void CBaseTemplateDlg::autoPlayStep() {
    platform::Platform& p = platform::current();
    const ScreenState s = screen.readScreen();
    if (GameScreen::screenBehind()) {
        return; // the next pass looks again
    }
    // Comes before the end-of-game check, so the last game of a run is counted as well.
    updateStatistics(s);
    display.setScreenState(s);
    if (!appSettings().AlwaysPlayAgain && elementShows(s, kEndOfGameElement)) {
        onAutoPlay();
        return;
    }
    // Stays false until the actions have been played, so passes that fire while the solver works
    // skip their step.
    readyForStep = false;
    const ActionList actions = solver.nextActions(s);
    // nextActions can return while the solver is still running. The list is then not played;
    // deferredStep polls and plays the move later.
    if (solverBusy()) {
        p.host.armTimer(ids::TIMER_DEFERRED_STEP, kPollMs);
        return;
    }
    readyForStep = screen.playActions(actions);
    if (controllerFlags().singleHintMode) {
        const Tick now = p.clock.tickCount();
        // An empty list does not end a single hint at once: later passes may try again until 3000
        // ms have gone by since the press.
        if (!actions.empty() ||
            ticksSince(now, appState().autoPlay.singleHintStartTick) >= kSingleHintGiveUpMs) {
            onAutoPlay();
        }
    }
}

void CBaseTemplateDlg::deferredStep() {
    platform::Platform& p = platform::current();
    const platform::DesktopPass pass(p.desktop);
    if (solverBusy()) {
        return; // the timer stays armed and asks again in 20 ms
    }
    p.host.killTimer(ids::TIMER_DEFERRED_STEP);
    // The solver has finished, so its result is taken from currentMove and nextActions is not
    // asked again.
    const ActionList actions{kDragCurrentMove};
    screen.readScreen();
    if (!GameScreen::screenBehind() && solverState().currentMove.valid()) {
        // Auto-play may have been switched off during the wait; the move is then dropped.
        if (controllerFlags().autoPlayActive) {
            screen.playActions(actions);
        }
        // Stopping clears singleHintMode, so if it is still set here auto-play is on and the
        // toggle switches it off.
        if (controllerFlags().singleHintMode) {
            onAutoPlay();
        }
    }
    // Set whether or not a move was played, or autoPlayPass would go on skipping its step.
    readyForStep = true;
    if (controllerFlags().autoPlayActive) {
        p.host.armTimer(ids::TIMER_AUTOPLAY, passPeriod());
    }
}

void CBaseTemplateDlg::keepInFront() {
    platform::WindowHost& host = platform::current().host;
    const platform::DesktopPass pass(platform::current().desktop);
    host.killTimer(ids::TIMER_KEEP_FOREGROUND);
    AutoPlayState& a = appState().autoPlay;
    // A held mouse button puts the check off, so that windows do not change places in the middle
    // of a drag.
    if (screen.isGameForeground() || IsPrimaryButtonDown()) {
        host.armTimer(ids::TIMER_KEEP_FOREGROUND, kForegroundCheckMs);
    } else if (a.foregroundRetryPending) {
        screen.activateGameWindow();
        a.foregroundRetryPending = false;
        host.armTimer(ids::TIMER_KEEP_FOREGROUND, kForegroundCheckMs);
    } else {
        // The game is not pulled forward yet: the user gets 3000 ms in the other window, and only
        // if the game is still behind at the next check is it activated.
        a.foregroundRetryPending = true;
        host.armTimer(ids::TIMER_KEEP_FOREGROUND, kForegroundGraceMs);
    }
}

void CBaseTemplateDlg::clockTick() {
    // The clock keeps running: it is the one timer that is not a one-shot.
    if (!clockEnabled) {
        return;
    }
    const LocalSeconds now = localSeconds(platform::current().clock.localNow());
    // A time of day: the hours run 00..23 and wrap after a day.
    const LocalSeconds elapsed = ((now - autoPlayStartTime) % 86'400 + 86'400) % 86'400;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(elapsed / 3600),
                  static_cast<int>(elapsed / 60 % 60), static_cast<int>(elapsed % 60));
    setPaneText(1, text, true);
}

} // namespace tess
