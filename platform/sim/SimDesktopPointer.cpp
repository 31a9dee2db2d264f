/*
 * Resolves a screen point to a window and lets a click raise and activate one. children_ holds the
 * window tree as lists that run front to back, with the top-level windows under kNoWindow, so the
 * first match is the frontmost. SimInput asks windowAt for the target of a press and then hands it
 * to activateByClick.
 */
#include "platform/sim/SimDesktop.h"

// Where the pointer's input goes: the window under it, and what a click on a
// window does to the z-order and the foreground.

namespace tess::platform::sim {

namespace {

bool contains(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

const std::vector<WindowHandle>& noWindows() {
    static const std::vector<WindowHandle> empty;
    return empty;
}

} // namespace

// A child is reached only through a parent that shows and contains the point, so children are
// clipped to their parent and vanish with it.
WindowHandle SimDesktop::hitTest(const std::vector<WindowHandle>& list, Point p) const {
    for (WindowHandle h : list) {
        const SimWindow* w = find(h);
        if (w == nullptr || !w->visible || w->minimised || !contains(w->rect, p)) {
            continue;
        }
        auto it = children_.find(h);
        const WindowHandle inner = hitTest(it == children_.end() ? noWindows() : it->second, p);
        return inner != kNoWindow ? inner : h;
    }
    return kNoWindow;
}

WindowHandle SimDesktop::windowAt(Point p) const {
    const WindowHandle hit = hitTest(children_.at(kNoWindow), p);
    if (hit != kNoWindow) {
        return hit;
    }
    return contains(find(kDesktop)->rect, p) ? kDesktop : kNoWindow;
}

void SimDesktop::activateByClick(WindowHandle window) {
    const WindowHandle top = topLevelOf(window);
    const SimWindow* w = find(top);
    if (w == nullptr) {
        return;
    }
    bringToFront(top);
    // A window that is not activatable still comes to the front, but the foreground stays where it
    // was.
    if (w->activatable) {
        foreground_ = top;
    }
}

} // namespace tess::platform::sim
