#pragma once

#include "common/Geometry.h"
#include "common/WindowHandle.h"

#include <cstdint>

namespace tess {

// Which side of the zone the own window moves to.
enum class ClearSide : std::int32_t { Left = 0, Above = 1, Right = 2, Below = 3 };

// Moves `own` (keeping its size) just beside `zone`, a rectangle in window
// coordinates of `game`, when the two overlap. `side` is 0 (left of the
// zone), 1 (above), 2 (right) or 3 (below). True when the window was moved;
// false when there was no overlap, the side is unknown, or either window no
// longer exists.
bool moveWindowClearOf(WindowHandle own, WindowHandle game, const Rect& zone, std::int32_t side);

} // namespace tess
