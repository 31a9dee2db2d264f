/*
 * Converts points between window, screen and client coordinates and answers simple questions about
 * points and windows. Window rectangles are fetched from the platform's desktop on each call, so
 * results follow a window that moves between calls.
 */
#include "input/GeometryOps.h"

#include "platform/Platform.h"

#include <cmath>
#include <cstdint>

namespace tess {

void windowToScreen(WindowHandle window, Point& point) {
    const Rect outer = platform::current().desktop.outerRect(window);
    point.x += outer.left;
    point.y += outer.top;
}

Point windowToScreen(WindowHandle window, std::int32_t x, std::int32_t y) {
    Point point{x, y};
    windowToScreen(window, point);
    return point;
}

Point windowToClient(WindowHandle window, Point point) {
    const Point screen = windowToScreen(window, point.x, point.y);
    const Point client = platform::current().desktop.clientOrigin(window);
    // Goes through the screen: with the outer left edge at 100 and the client origin at 108,
    // window x 20 is screen x 120 and client x 12.
    return {screen.x - client.x, screen.y - client.y};
}

bool pointInWindow(WindowHandle window, Point point) {
    const Rect outer = platform::current().desktop.outerRect(window);
    return point.x >= 0 && point.x <= outer.width() && point.y >= 0 && point.y <= outer.height();
}

bool pointOnScreen(WindowHandle window, Point point) {
    const platform::Desktop& desktop = platform::current().desktop;
    const Rect screen = desktop.outerRect(desktop.desktopWindow());
    const Rect outer = desktop.outerRect(window);
    // 64-bit sums: a window far off the screen must not wrap back onto it.
    const std::int64_t x = std::int64_t{outer.left} + point.x;
    const std::int64_t y = std::int64_t{outer.top} + point.y;
    // The right and bottom edges are outside here, unlike in pointInWindow: on a screen 1920 wide
    // starting at 0, x 1919 is the last column.
    return x >= screen.left && x < screen.right && y >= screen.top && y < screen.bottom;
}

float pointDistance(Point a, Point b) {
    // 64-bit squares: two points more than 46340 pixels apart would overflow
    // a 32-bit sum.
    const std::int64_t dx = std::int64_t{a.x} - b.x;
    const std::int64_t dy = std::int64_t{a.y} - b.y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

WindowHandle topLevelWindow(WindowHandle window) {
    if (window == kNoWindow) {
        return kNoWindow;
    }
    const platform::Desktop& desktop = platform::current().desktop;
    const WindowHandle desktopWindow = desktop.desktopWindow();
    WindowHandle reached = window;
    // The desktop window is tested before the step is taken, so a child's climb ends at the window
    // just below it.
    for (WindowHandle parent = desktop.parent(reached);
         parent != kNoWindow && parent != desktopWindow; parent = desktop.parent(reached)) {
        reached = parent;
    }
    return reached;
}

} // namespace tess
