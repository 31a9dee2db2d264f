/*
 * Keeps one AppState, built on first use; a reset overwrites it in place, so references held
 * elsewhere stay valid.
 */
#include "app/AppState.h"

namespace tess {

namespace {
AppState& storage() {
    static AppState state;
    return state;
}
} // namespace

AppState& appState() {
    return storage();
}

void resetAppState() {
    storage() = AppState{};
}

} // namespace tess
