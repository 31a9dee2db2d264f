#pragma once

#include "common/Geometry.h"
#include "common/WindowHandle.h"
#include "platform/Input.h"

#include <cstdint>

namespace tess {

// The user's primary button and the key that reports its state. With swapped
// buttons the primary button is the physical right one.
struct PrimaryButton {
    platform::MouseButton button = platform::MouseButton::Left;
    platform::Key key = platform::Key::LeftButton;

    friend constexpr bool operator==(const PrimaryButton&, const PrimaryButton&) = default;
};

constexpr PrimaryButton primaryButtonFor(bool buttonsSwapped) {
    if (buttonsSwapped) {
        return {platform::MouseButton::Right, platform::Key::RightButton};
    }
    return {platform::MouseButton::Left, platform::Key::LeftButton};
}

// The primary button as the installed platform reports it now.
PrimaryButton primaryButton();

// Puts the pointer on a screen pixel; returns how many events the platform
// took (0 or 1).
std::uint32_t moveCursorTo(std::int32_t x, std::int32_t y);

// Drags with the primary button from `from` to `to` (window coordinates of
// `game`): press at `from`, one or two intermediate stops, a one-pixel
// overshoot (right and up), then `to`, then release. The pauses are part of
// what the game sees and are always made in full. Before the press and
// before the release the pointer is checked to be on its point and put
// there again if something moved it; when it will not stay on `from`
// nothing is pressed. False, with nothing sent, when `game` no longer
// exists; false, with nothing pressed, when the pointer does not stay on
// `from`.
bool dragMouse(WindowHandle game, Point from, Point to, bool restoreCursor,
               std::uint32_t restoreDelay, std::uint32_t releaseDelay, std::uint32_t pressDelay,
               bool threeLegs, std::uint32_t holdDelay);

// Clicks with the primary button at a random point of `rect` (window
// coordinates of `game`); the right and bottom edges are never picked. False,
// with nothing sent, when `game` no longer exists or `rect` has no such point
// (zero or negative width or height); false, with nothing pressed, when the
// pointer does not stay on the point (as for a drag).
bool clickInRect(WindowHandle game, const Rect& rect, bool restoreCursor,
                 std::uint32_t restoreDelay, std::uint32_t pressDelay);

// Whether the user holds the primary button down at this moment.
bool IsPrimaryButtonDown();

// Presses and lets go of a button or key through the installed platform,
// keeping count of what this program holds down. Every press of the
// assistant's goes through these, so that whatever ends the program can let
// go of it: a button left down by a program that is gone stays down for
// every other program on the desktop.
void pressButton(platform::MouseButton button);
void releaseButton(platform::MouseButton button);
void pressKey(platform::Key key);
void releaseKey(platform::Key key);
// The timing of the input sent since startInputTiming(): the longest pause
// between two of its events (pointer moves, presses and releases) and the
// time from its first event to now. A game that shows this input late
// replays those pauses; only a picture that stands still for longer than the
// longest of them can be its end.
void startInputTiming();
struct InputTiming {
    std::uint32_t longestPauseMs = 0;
    std::uint32_t sinceFirstMs = 0;
};
InputTiming inputTiming();

// Lets go of every button and key pressed through the above and not let go
// yet; returns how many. For the way out of the program (a drag cut short by
// a request to end), never for the user's own presses.
std::uint32_t releaseHeldInput();

} // namespace tess
