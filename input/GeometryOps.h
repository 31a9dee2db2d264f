#pragma once

#include "common/Geometry.h"
#include "common/WindowHandle.h"

#include <cstdint>

namespace tess {

// Small coordinate operations of the game-screen code. Window coordinates are
// relative to the top-left corner of a window's outer rectangle; the ones that
// take a window ask the installed platform's desktop for it.

// Adds the window's outer top-left corner.
void windowToScreen(WindowHandle window, Point& point);
Point windowToScreen(WindowHandle window, std::int32_t x, std::int32_t y);
// Window coordinates to the window's client coordinates.
Point windowToClient(WindowHandle window, Point point);

constexpr bool pointsEqual(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool rectsEqual(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// All four edges count as inside.
constexpr bool pointInRect(const Rect& rect, Point p) {
    return rect.left <= p.x && p.x <= rect.right && rect.top <= p.y && p.y <= rect.bottom;
}
// 0 <= x <= width and 0 <= y <= height of the window's outer rectangle: the
// far edges count as inside.
bool pointInWindow(WindowHandle window, Point point);
// The window point lies on the screen (the desktop window's rectangle): the
// pointer cannot reach a point beyond it, so input aimed there lands on the
// screen's edge instead.
bool pointOnScreen(WindowHandle window, Point point);

float pointDistance(Point a, Point b);

// Truncating division, so the centre of an even-sized span is the pixel just
// past its middle.
constexpr Point rectCenter(const Rect& r) {
    return {r.left + (r.right - r.left + 1) / 2, r.top + (r.bottom - r.top + 1) / 2};
}
constexpr Rect offsetRectX(const Rect& r, std::int32_t d) {
    return {r.left + d, r.top, r.right + d, r.bottom};
}
constexpr Rect offsetRectY(const Rect& r, std::int32_t d) {
    return {r.left, r.top + d, r.right, r.bottom + d};
}

// Climbs the parent chain until the parent is none or the desktop window and
// returns the last window reached; kNoWindow gives kNoWindow.
WindowHandle topLevelWindow(WindowHandle window);

} // namespace tess
