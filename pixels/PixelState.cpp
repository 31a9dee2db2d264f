/*
 * Keeps one shared state object, which a reset overwrites in place.
 */
#include "pixels/PixelState.h"

namespace tess {

namespace {
PixelState gPixelState;
}

PixelState& pixelState() {
    return gPixelState;
}

void resetPixelState() {
    gPixelState = PixelState{};
}

} // namespace tess
