/*
 * Holds the one shared state object; its reset also zeroes the since-start trace counters.
 */
#include "gamescreen/GameScreenState.h"

namespace tess {

namespace {
GameScreenState gGameScreenState;
}

GameScreenState& gameScreenState() {
    return gGameScreenState;
}

void resetGameScreenState() {
    gGameScreenState = GameScreenState{};
}

} // namespace tess
