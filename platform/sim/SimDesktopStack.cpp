/*
 * Reorders the lists in children_, which run front to back with topmost windows ahead of the rest,
 * and moves foreground_ along. bringToFront and setTopmost place a window through insertInBand,
 * while sendToBack finds the far end of the band itself. minimise and setVisible change their flag
 * first and then choose a new foreground window if the current one no longer shows.
 */
#include "platform/sim/SimDesktop.h"

#include <algorithm>

// The z-order of the windows and which one is the foreground window.

namespace tess::platform::sim {

// Fails before touching the z-order if the top-level window is unknown or not showing. Unlike
// activateByClick, it does not ask whether the window is activatable.
bool SimDesktop::setForegroundWindow(WindowHandle window) {
    const WindowHandle top = topLevelOf(window);
    const SimWindow* w = find(top);
    if (w == nullptr || !showing(*w)) {
        return false;
    }
    bringToFront(top);
    foreground_ = top;
    return true;
}

// Erasing first makes this a move and keeps the handle out of the search. With T1 and T2 topmost,
// bringing B forward in [T1, T2, A, B] gives [T1, T2, B, A].
void SimDesktop::insertInBand(std::vector<WindowHandle>& list, WindowHandle handle, bool topmost) {
    std::erase(list, handle);
    auto pos = list.begin();
    if (!topmost) {
        pos = std::find_if(list.begin(), list.end(),
                           [this](WindowHandle h) { return !windows_.at(h).topmost; });
    }
    list.insert(pos, handle);
}

void SimDesktop::pickNewForeground() {
    foreground_ = kNoWindow;
    for (WindowHandle h : children_.at(kNoWindow)) {
        const SimWindow& w = windows_.at(h);
        if (w.activatable && showing(w)) {
            foreground_ = h;
            return;
        }
    }
}

bool SimDesktop::minimise(WindowHandle window) {
    SimWindow* w = findMutable(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    w->minimised = true;
    const SimWindow* front = find(foreground_);
    if (front == nullptr || !showing(*front)) {
        pickNewForeground();
    }
    return true;
}

bool SimDesktop::restore(WindowHandle window) {
    SimWindow* w = findMutable(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    w->minimised = false;
    // The flag has to be cleared before this call, which refuses a window that is not showing; its
    // result does not affect the return value.
    setForegroundWindow(window);
    return true;
}

bool SimDesktop::setVisible(WindowHandle window, bool visible) {
    SimWindow* w = findMutable(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    w->visible = visible;
    const SimWindow* front = find(foreground_);
    if (front == nullptr || !showing(*front)) {
        pickNewForeground();
    }
    return true;
}

bool SimDesktop::setTopmost(WindowHandle window, bool topmost) {
    SimWindow* w = findMutable(window);
    // Child windows are refused, as the new position is made in the top-level list.
    if (w == nullptr || window == kDesktop || w->parent != kNoWindow) {
        return false;
    }
    w->topmost = topmost;
    insertInBand(children_[kNoWindow], window, topmost);
    return true;
}

bool SimDesktop::bringToFront(WindowHandle window) {
    const SimWindow* w = find(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    insertInBand(siblingsOf(*w), window, w->topmost);
    return true;
}

bool SimDesktop::sendToBack(WindowHandle window) {
    const SimWindow* w = find(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    std::vector<WindowHandle>& list = siblingsOf(*w);
    std::erase(list, window);
    auto pos = list.end();
    // A topmost window stops behind the last topmost one: sending T1 back in [T1, T2, A] gives
    // [T2, T1, A].
    if (w->topmost) {
        pos = std::find_if(list.begin(), list.end(),
                           [this](WindowHandle h) { return !windows_.at(h).topmost; });
    }
    list.insert(pos, window);
    return true;
}

} // namespace tess::platform::sim
