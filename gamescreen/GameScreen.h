#pragma once

#include "common/ActionList.h"
#include "common/Geometry.h"
#include "common/ScreenState.h"
#include "common/WindowHandle.h"
#include "gamescreen/GameScreenState.h"
#include "textrecog/TextRecog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tess {

// The assistant's view of the game: which browser window shows it, where the
// game is drawn in it, what the current screen shows, the picked piece, and
// playing the solver's actions back into the window. The main window owns one.
// Its own fields are the game window, the anchor and the element rectangles;
// everything it shares with the rest of the system is process-wide
// (gameScreenState(), solverState()).
class GameScreen {
  public:
    GameScreen() = default;
    virtual ~GameScreen() = default;

    // --- the game window (WindowSearch.cpp) ---
    bool findGameWindow();
    std::vector<WindowHandle> listCandidateWindows() const;
    WindowHandle findChildByTitle(WindowHandle parent, const std::vector<std::string>& required,
                                  const std::vector<std::string>& forbidden,
                                  bool caseSensitive) const;

    // --- the game area (GameArea.cpp) ---
    bool locateGameArea();
    bool hasGameWindow() const { return gameWindow != kNoWindow; }
    bool isGameAreaKnown() const;
    bool isGameForeground() const;
    void activateGameWindow();
    // The yellow button's test for a candidate left end at p: a dark label to
    // its right and an orange rim above or below it.
    bool passesYellowButtonTest(Point p) const;

    // --- reading the screen (ScreenReading.cpp, BoardStep.cpp) ---
    ScreenState readScreen();

    // --- the picked piece (PieceReading.cpp) ---
    void readPieceInHand();

    // --- playing (MovePlaying.cpp) ---
    bool playActions(const ActionList& actions);
    // True after a drag was refused because the board is not wholly inside
    // the game window and on the screen; auto-play cannot go on from there.
    static bool boardOutOfReach();
    // True when the last readScreen found the screen still showing the table
    // from before the assistant's own last input, and so read nothing: its
    // state is the previous reading's, and nothing may be played on it.
    static bool screenBehind();

    // --- the score (Score.cpp) ---
    std::int32_t readScore();

    WindowHandle gameWindow = kNoWindow;
    Point anchor; // (0, 0): not found
    std::array<Rect, kElementCount> elementRects{};
    TextRecog textRecog;

  private:
    bool inReach(Point p) const;

    // --- the screen catching up with the input (InputShown.cpp) ---
    // Around every input on the table: what the table looked like before it,
    // and afterwards whether the screen already shows a change (an input
    // that pressed nothing is not waited for).
    void rememberScreenBeforeInput();
    void noteInputPlayed(bool pressed);
    // Before a reading: waits (a few hundred ms at most) until the screen
    // shows the last input and has stood still; false when it still does not.
    bool waitUntilInputShows();
};

} // namespace tess
