#include "input/WindowPlacement.h"

#include "input/GeometryOps.h"
#include "platform/Platform.h"

#include <algorithm>

namespace tess {

namespace {

// Right and bottom exclusive, like the outer rectangles: an overlap needs a
// non-empty area.
bool overlaps(const Rect& a, const Rect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

} // namespace

bool moveWindowClearOf(WindowHandle own, WindowHandle game, const Rect& zone, std::int32_t side) {
    platform::Desktop& desktop = platform::current().desktop;
    // A vanished game window has no zone on the screen; moving relative to
    // the screen origin instead would put the window somewhere arbitrary.
    if (!desktop.exists(own) || !desktop.exists(game)) {
        return false;
    }
    const Rect o = desktop.outerRect(own);
    const Point topLeft = windowToScreen(game, zone.left, zone.top);
    const Point bottomRight = windowToScreen(game, zone.right, zone.bottom);
    const Rect z{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    if (!overlaps(z, o)) {
        return false;
    }

    Point newTopLeft{o.left, o.top};
    switch (side) {
    case static_cast<std::int32_t>(ClearSide::Left):
        newTopLeft.x = z.left - o.width();
        break;
    case static_cast<std::int32_t>(ClearSide::Above):
        newTopLeft.y = z.top - o.height();
        break;
    case static_cast<std::int32_t>(ClearSide::Right):
        newTopLeft.x = z.right;
        break;
    case static_cast<std::int32_t>(ClearSide::Below):
        newTopLeft.y = z.bottom;
        break;
    default:
        return false;
    }
    desktop.moveWindow(
        own, {newTopLeft.x, newTopLeft.y, newTopLeft.x + o.width(), newTopLeft.y + o.height()},
        true);
    return true;
}

} // namespace tess
