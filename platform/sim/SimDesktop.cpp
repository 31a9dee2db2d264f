/*
 * Keeps the simulated window tree and answers questions about it. Two maps work in tandem:
 * windows_ holds each window by handle, and children_ holds the sibling lists whose order is the
 * z-order, so adding and removing must update both. Rectangles are stored in absolute screen
 * coordinates, which is why moving a window also shifts its descendants. The desktop window is in
 * windows_ but in no sibling list, so walks down from the top level do not meet it. Queries about
 * an unknown handle return an empty or neutral value instead of failing.
 */
#include "platform/sim/SimDesktop.h"

#include "platform/sim/SimDesktopInternals.h"

#include <algorithm>
#include <utility>

namespace tess::platform::sim {

using detail::clientRectOf;

SimDesktop::SimDesktop(Size screen) : screen_(screen) {
    SimWindow root;
    root.handle = kDesktop;
    root.className = "#32769";
    root.rect = {0, 0, screen.width, screen.height};
    root.activatable = false;
    root.background = palette::kDesktopBackground;
    windows_[kDesktop] = root;
    // Creates the empty top-level list at once, because const readers fetch it with at(), which
    // throws when the key is missing.
    children_[kNoWindow];
}

// ---- lookups ----------------------------------------------------------------

const SimWindow* SimDesktop::find(WindowHandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

SimWindow* SimDesktop::findMutable(WindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

std::vector<WindowHandle>& SimDesktop::siblingsOf(const SimWindow& window) {
    return children_[window.parent];
}

WindowHandle SimDesktop::topLevelOf(WindowHandle window) const {
    // The desktop window has no parent either, so the walk below would report it as a top-level
    // window without this check.
    if (window == kDesktop) {
        return kNoWindow;
    }
    const SimWindow* w = find(window);
    while (w != nullptr && w->parent != kNoWindow) {
        w = find(w->parent);
    }
    return w != nullptr ? w->handle : kNoWindow;
}

// Stricter than isVisible(): a minimised window, or one inside a minimised ancestor, does not
// count. The walk ends when the parent is kNoWindow, for which find() returns null.
bool SimDesktop::showing(const SimWindow& window) const {
    for (const SimWindow* w = &window; w != nullptr; w = find(w->parent)) {
        if (!w->visible || w->minimised) {
            return false;
        }
    }
    return true;
}

// ---- the seam -----------------------------------------------------------------

std::vector<WindowHandle> SimDesktop::topLevelWindows() const {
    return children_.at(kNoWindow);
}

void SimDesktop::appendDescendants(WindowHandle window, std::vector<WindowHandle>& out) const {
    auto it = children_.find(window);
    // A window gets a list only when its first child is added, so a missing entry means no
    // children.
    if (it == children_.end()) {
        return;
    }
    for (WindowHandle child : it->second) {
        out.push_back(child);
        appendDescendants(child, out);
    }
}

std::vector<WindowHandle> SimDesktop::descendants(WindowHandle window) const {
    std::vector<WindowHandle> result;
    if (window == kDesktop) {
        for (WindowHandle top : children_.at(kNoWindow)) {
            result.push_back(top);
            appendDescendants(top, result);
        }
    } else if (exists(window)) {
        appendDescendants(window, result);
    }
    return result;
}

bool SimDesktop::exists(WindowHandle window) const {
    return find(window) != nullptr;
}

bool SimDesktop::isVisible(WindowHandle window) const {
    // Like the platform: a window counts as visible when it and all its
    // ancestors are shown, whether or not one of them is minimised.
    for (const SimWindow* w = find(window); w != nullptr; w = find(w->parent)) {
        if (!w->visible) {
            return false;
        }
        // Success is reported only on reaching a window without a parent; an unknown handle never
        // enters the loop and comes out as not visible.
        if (w->parent == kNoWindow) {
            return true;
        }
    }
    return false;
}

bool SimDesktop::isMinimised(WindowHandle window) const {
    const SimWindow* w = find(window);
    return w != nullptr && w->minimised;
}

std::string SimDesktop::title(WindowHandle window) const {
    const SimWindow* w = find(window);
    return w != nullptr ? w->title : std::string{};
}

std::string SimDesktop::className(WindowHandle window) const {
    const SimWindow* w = find(window);
    return w != nullptr ? w->className : std::string{};
}

Rect SimDesktop::outerRect(WindowHandle window) const {
    const SimWindow* w = find(window);
    return w != nullptr ? w->rect : Rect{};
}

Point SimDesktop::clientOrigin(WindowHandle window) const {
    const SimWindow* w = find(window);
    if (w == nullptr) {
        return {};
    }
    const Rect client = clientRectOf(*w);
    return {client.left, client.top};
}

WindowHandle SimDesktop::parent(WindowHandle window) const {
    const SimWindow* w = find(window);
    return w != nullptr ? w->parent : kNoWindow;
}

// Moves everything below the window but not the window itself, whose rectangle the caller has set
// already.
void SimDesktop::shiftDescendants(WindowHandle window, std::int32_t dx, std::int32_t dy) {
    for (WindowHandle h : descendants(window)) {
        SimWindow& w = windows_.at(h);
        w.rect = {w.rect.left + dx, w.rect.top + dy, w.rect.right + dx, w.rect.bottom + dy};
    }
}

bool SimDesktop::moveWindow(WindowHandle window, Rect outer, bool /*repaint*/) {
    SimWindow* w = findMutable(window);
    // A rectangle of zero width or height is accepted; only an inverted one is refused.
    if (w == nullptr || window == kDesktop || outer.right < outer.left ||
        outer.bottom < outer.top) {
        return false;
    }
    // The shift has to be taken before the rectangle is overwritten. It follows the top-left
    // corner alone: going from (100, 100) to (110, 90) moves descendants by (10, -10), while
    // dragging only the right or bottom edge moves them by nothing.
    const std::int32_t dx = outer.left - w->rect.left;
    const std::int32_t dy = outer.top - w->rect.top;
    w->rect = outer;
    shiftDescendants(window, dx, dy);
    if (w->browser) {
        // The shift kept the content view's old size, so it is fitted to the new client area here.
        layoutBrowser(*w);
    }
    return true;
}

// ---- setting the scene --------------------------------------------------------

WindowHandle SimDesktop::addWindow(const SimWindowSpec& spec) {
    // Both spellings of "no parent" are stored as kNoWindow, so that top-level windows share one
    // list and upward walks stop at them.
    const WindowHandle parentHandle = spec.parent == kDesktop ? kNoWindow : spec.parent;
    if (parentHandle != kNoWindow && !exists(parentHandle)) {
        return kNoWindow;
    }
    SimWindow w;
    w.handle = nextHandle_;
    nextHandle_ += 4; // platform handles are never consecutive; neither are these
    w.parent = parentHandle;
    w.className = spec.className;
    w.title = spec.title;
    w.rect = spec.rect;
    w.visible = spec.visible;
    w.minimised = spec.minimised;
    // The flag is dropped for child windows, so the topmost band exists only at the top level.
    w.topmost = parentHandle == kNoWindow && spec.topmost;
    w.activatable = spec.activatable;
    w.border = std::max(spec.border, 0);
    w.titleBarHeight = std::max(spec.titleBarHeight, 0);
    w.background = spec.background;
    const WindowHandle handle = w.handle;
    // The window is stored before its handle enters a sibling list, because code that walks those
    // lists looks handles up with at().
    windows_[handle] = std::move(w);
    insertInBand(children_[parentHandle], handle, windows_.at(handle).topmost);
    return handle;
}

bool SimDesktop::removeWindow(WindowHandle window) {
    const SimWindow* w = find(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    // When a content view is removed on its own, its browser must forget the handle. For other
    // windows viewOf is kNoWindow and nothing is found.
    if (SimWindow* browser = findMutable(w->viewOf)) {
        browser->contentView = kNoWindow;
    }
    // Unlinking needs the window's parent, and collecting the descendants needs the child lists,
    // so both come before the erasing. The pointer w is dangling once the loop below has run.
    std::erase(siblingsOf(*w), window);
    std::vector<WindowHandle> gone = descendants(window);
    gone.push_back(window);
    for (WindowHandle h : gone) {
        windows_.erase(h);
        children_.erase(h);
        canvases_.erase(h);
    }
    // Checked after the erasing, so it covers the foreground window being the removed one or any
    // of its descendants. It also holds when there was no foreground window before.
    if (!exists(foreground_)) {
        pickNewForeground();
    }
    return true;
}

bool SimDesktop::setTitle(WindowHandle window, std::string title) {
    SimWindow* w = findMutable(window);
    if (w == nullptr || window == kDesktop) {
        return false;
    }
    w->title = std::move(title);
    return true;
}

} // namespace tess::platform::sim
