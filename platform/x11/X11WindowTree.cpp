/*
 * Reads the window tree from the X server and picks the application windows out of it.
 * childrenBottomToTop() is the single query the rest is built on; clientWindowIn() repeats it
 * level by level to find the window carrying WM_STATE, and shownTopLevelWindows() runs that search
 * on the root's children from the top down. The tree can change between two requests, so a window
 * that has gone gives an empty list or is skipped.
 */
#include "platform/x11/X11WindowTree.h"

#include "platform/x11/X11Display.h"

#include <iterator>

namespace tess::platform::x11 {

namespace {
constexpr unsigned long kIconicState = 3;
} // namespace

std::vector<Window> childrenBottomToTop(const X11Display& display, Window window) {
    Display* dpy = display.display();
    ErrorTrap trap(dpy);
    Window root = None;
    Window parent = None;
    Window* list = nullptr;
    unsigned int count = 0;
    std::vector<Window> out;
    // A window without children succeeds with a null list, which leaves `out` empty.
    if (XQueryTree(dpy, window, &root, &parent, &list, &count) != 0 && list != nullptr) {
        out.assign(list, list + count);
    }
    if (list != nullptr) {
        // Xlib allocated the list, so it is freed here once copied, whether or not the trap saw an
        // error.
        XFree(list);
    }
    if (trap.failed()) {
        out.clear();
    }
    return out;
}

Window clientWindowIn(const X11Display& display, Window rootChild) {
    const Atom wmState = display.atoms().wmState;
    std::vector<Window> level{rootChild};
    while (!level.empty()) {
        std::vector<Window> next;
        for (const Window w : level) {
            if (!display.cardinals(w, wmState, wmState).empty()) {
                return w;
            }
            const std::vector<Window> below = childrenBottomToTop(display, w);
            // The children are appended in reverse, so the topmost sibling is tested first: A
            // below B is searched as B, then A.
            next.insert(next.end(), std::make_reverse_iterator(below.end()),
                        std::make_reverse_iterator(below.begin()));
        }
        level = std::move(next);
    }
    return None;
}

std::vector<Window> shownTopLevelWindows(const X11Display& display) {
    Display* dpy = display.display();
    const Atom wmState = display.atoms().wmState;
    const std::vector<Window> children = childrenBottomToTop(display, display.root());
    std::vector<Window> out;
    // Reversed, because the server lists the bottom window first and the result starts at the
    // front.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        XWindowAttributes attrs{};
        {
            ErrorTrap trap(dpy);
            if (XGetWindowAttributes(dpy, *it, &attrs) == 0 || trap.failed()) {
                continue; // gone in between
            }
        }
        if (attrs.override_redirect || attrs.c_class == InputOnly) {
            continue;
        }
        // Looked up before the map state is judged, since the minimised state is read from the
        // client and not from its frame.
        const Window client = clientWindowIn(display, *it);
        if (attrs.map_state == IsUnmapped) {
            // A minimised window's frame is unmapped; withdrawn and never
            // shown windows are too, and are no one's to find.
            const std::vector<unsigned long> state =
                client == None ? std::vector<unsigned long>{}
                               : display.cardinals(client, wmState, wmState);
            // The first value of WM_STATE is the state. A child without a client has none and is
            // dropped when unmapped.
            if (state.empty() || state[0] != kIconicState) {
                continue;
            }
        }
        out.push_back(client == None ? *it : client);
    }
    return out;
}

} // namespace tess::platform::x11
