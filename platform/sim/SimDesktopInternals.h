#pragma once

// What the files of the simulated desktop share among themselves.

#include "platform/sim/SimDesktop.h"

#include <algorithm>

namespace tess::platform::sim::detail {

// The client area of a window in screen coordinates: inside the frame and
// below the title bar, never of negative size.
inline Rect clientRectOf(const SimWindow& w) {
    Rect r{w.rect.left + w.border, w.rect.top + w.border + w.titleBarHeight,
           w.rect.right - w.border, w.rect.bottom - w.border};
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

} // namespace tess::platform::sim::detail
