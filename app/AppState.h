#pragma once

#include "common/Geometry.h"
#include "common/Tick.h"

#include <array>
#include <cstdint>

namespace tess {

// ---------------------------------------------------------------------------
// Process-wide state: the main window. User-interface thread only.
// ---------------------------------------------------------------------------

// What the statistics panes count; lives for the run, nothing stores it.
struct Statistics {
    std::int32_t gamesCounted = 0;
    std::int32_t bestGameScore = 0;
    std::int32_t tokenTotal = 0;
    bool gameEndArmed = true; // the next end-of-game screen is to be counted
};

// The hint picture's blinking.
struct DisplayState {
    std::array<Point, 5> previousMarkers{};
    bool blinkPhase = false; // true: the markers are skipped at the next paint
    std::int32_t blinkCount = 0;
};

// The auto-play loop's own rules.
struct AutoPlayState {
    Tick singleHintStartTick = 0;
    bool foregroundRetryPending = false;
    Point holdAnchor;
    Tick holdStartTick = 0;
    bool holdClockStarted = false; // holdStartTick is set the first time a pass runs
};

struct AppState {
    Statistics statistics;
    DisplayState display;
    AutoPlayState autoPlay;
};

AppState& appState();

// Back to the start-up values; for tests and for a fresh session.
void resetAppState();

} // namespace tess
