#pragma once

#include "practice/TableState.h"

#include <cstdint>
#include <string>
#include <vector>

// Hand-made table states for the capture tool, the drawing's tests and the
// screen pictures: every screen of the flow and every look of its buttons,
// without playing a game to get there.
namespace tess::capture {

// A puzzle of plain rectangular pieces over a striped picture whose blue
// channel never drops under 90 (as the table's own pictures), laid out
// columns x rows over the 500 x 400 board.
practice::Puzzle samplePuzzle(std::int32_t columns, std::int32_t rows);

// A table screen of that puzzle: every piece on the table at a spread-out
// place, none picked, nothing placed, drawer closed, rulers off.
practice::TableState sampleTable(std::int32_t columns, std::int32_t rows);

// The state whose frame shows reference picture `id` at its place (see
// practice::pictureSpots); an unknown id gives the lobby.
practice::TableState stateShowing(std::int32_t id);

// Every screen of the flow in a few variants, named for the files they are
// written to.
struct NamedState {
    std::string name;
    practice::TableState state;
};
std::vector<NamedState> screenTour();

// A state that prints `value` in digit font `font` on one of the screens
// that show a number: the results card, the time's-up screen or the tokens
// screen (`screenChoice` 0, 1 or 2).
practice::TableState scoreState(std::int32_t value, std::int32_t font, std::int32_t screenChoice);

} // namespace tess::capture
