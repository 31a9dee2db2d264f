#pragma once

#include "common/Tick.h"
#include "common/WindowHandle.h"

namespace tess {

// ---------------------------------------------------------------------------
// Process-wide state: the controller's flags. Written by the main window's
// controller (app/), read by the game screen. User-interface thread only.
// ---------------------------------------------------------------------------
struct ControllerFlags {
    bool autoPlayActive = false;
    bool singleHintMode = false;
    Tick autoPlayStartTick = 0;
    WindowHandle mainWindowHandle = kNoWindow;
};

ControllerFlags& controllerFlags();

// Back to the start-up values; for tests and for a fresh session.
void resetControllerFlags();

} // namespace tess
