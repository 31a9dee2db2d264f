#include "platform/x11/X11Desktop.h"

#include "platform/x11/X11Display.h"
#include "platform/x11/X11WindowTree.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <thread>

namespace tess::platform::x11 {

namespace {

// How long activation and moves wait for the window manager to carry out
// the request; a manager that has not done it by then is taken to refuse.
constexpr auto kManagerDelay = std::chrono::milliseconds(250);
constexpr auto kPollStep = std::chrono::milliseconds(2);

constexpr long kSourcePager = 2; // requests on the user's behalf, not an application's own
constexpr long kStaticGravity = 10;
constexpr unsigned long kIconicState = 3;

template <typename Done>
bool waitFor(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + kManagerDelay;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    return true;
}

std::string latin1ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::int32_t toInt(long value) {
    return static_cast<std::int32_t>(value);
}

// Asks `ask` unless this pass has the answer for `window` in `slot` already.
template <typename Map, typename Ask>
auto remembered(Map* slot, Window window, Ask ask) {
    if (slot == nullptr) {
        return ask();
    }
    if (const auto it = slot->find(window); it != slot->end()) {
        return it->second;
    }
    auto answer = ask();
    slot->emplace(window, answer);
    return answer;
}

} // namespace

X11Desktop::X11Desktop(const X11Display& display, X11Capture::Method captureMethod)
    : display_(display), dpy_(display.display()), capture_(display, captureMethod) {
    if (!rootReadable(display)) {
        windowCapture_ = std::make_unique<X11WindowCapture>(display);
    }
}

std::string X11Desktop::captureSource() const {
    if (windowCapture_) {
        return "each window's own picture (the root window cannot be read)";
    }
    return capture_.method() == X11Capture::Method::SharedMemory
               ? "the root window, through shared memory"
               : "the root window, through GetImage";
}

void X11Desktop::beginPass() {
    display_.beginPass();
}

void X11Desktop::endPass() {
    display_.endPass();
}

X11Desktop::PassCache* X11Desktop::cache() const {
    if (!display_.inPass()) {
        return nullptr;
    }
    if (cache_.generation != display_.generation()) {
        cache_ = PassCache{};
        cache_.generation = display_.generation();
    }
    return &cache_;
}

std::optional<XWindowAttributes> X11Desktop::attributes(Window window) const {
    if (window == None) {
        return std::nullopt;
    }
    PassCache* c = cache();
    return remembered(c ? &c->attributes : nullptr, window,
                      [&]() -> std::optional<XWindowAttributes> {
                          ErrorTrap trap(dpy_);
                          XWindowAttributes attrs{};
                          const Status ok = XGetWindowAttributes(dpy_, window, &attrs);
                          if (ok == 0 || trap.failed()) {
                              return std::nullopt;
                          }
                          return attrs;
                      });
}

std::optional<Point> X11Desktop::rootOrigin(Window window) const {
    PassCache* c = cache();
    return remembered(c ? &c->origins : nullptr, window, [&]() -> std::optional<Point> {
        ErrorTrap trap(dpy_);
        int x = 0;
        int y = 0;
        Window child = None;
        const Bool ok = XTranslateCoordinates(dpy_, window, display_.root(), 0, 0, &x, &y, &child);
        if (!ok || trap.failed()) {
            return std::nullopt;
        }
        return Point{x, y};
    });
}

std::optional<X11Desktop::Tree> X11Desktop::tree(Window window) const {
    PassCache* c = cache();
    return remembered(c ? &c->trees : nullptr, window, [&]() -> std::optional<Tree> {
        ErrorTrap trap(dpy_);
        Window root = None;
        Window parentWindow = None;
        Window* list = nullptr;
        unsigned int count = 0;
        const Status ok = XQueryTree(dpy_, window, &root, &parentWindow, &list, &count);
        std::optional<Tree> out;
        if (ok != 0 && !trap.failed()) {
            out = Tree{parentWindow, {}};
            if (list != nullptr) {
                // The server lists children bottom to top.
                out->children.assign(std::make_reverse_iterator(list + count),
                                     std::make_reverse_iterator(list));
            }
        }
        if (list != nullptr) {
            XFree(list);
        }
        return out;
    });
}

std::optional<X11Desktop::Geometry> X11Desktop::geometry(Window window) const {
    const std::optional<XWindowAttributes> attrs = attributes(window);
    if (!attrs) {
        return std::nullopt;
    }
    const std::optional<Point> origin = rootOrigin(window);
    if (!origin) {
        return std::nullopt;
    }
    return Geometry{*origin, attrs->width, attrs->height, attrs->border_width};
}

X11Desktop::Extents X11Desktop::frameExtents(Window window) const {
    const std::vector<unsigned long> e =
        display_.cardinals(window, display_.atoms().netFrameExtents, XA_CARDINAL);
    if (e.size() < 4) {
        return {};
    }
    return {static_cast<std::int32_t>(e[0]), static_cast<std::int32_t>(e[1]),
            static_cast<std::int32_t>(e[2]), static_cast<std::int32_t>(e[3])};
}

bool X11Desktop::hasWmState(Window window) const {
    const Atom wmState = display_.atoms().wmState;
    return !display_.cardinals(window, wmState, wmState).empty();
}

std::vector<Window> X11Desktop::children(Window window) const {
    std::optional<Tree> t = tree(window);
    return t ? std::move(t->children) : std::vector<Window>{};
}

Window X11Desktop::clientOf(Window window) const {
    if (hasWmState(window)) {
        return window;
    }
    // Breadth first: a frame holds its client near the top.
    std::vector<Window> level = children(window);
    while (!level.empty()) {
        std::vector<Window> next;
        for (const Window w : level) {
            if (hasWmState(w)) {
                return w;
            }
            const std::vector<Window> below = children(w);
            next.insert(next.end(), below.begin(), below.end());
        }
        level = std::move(next);
    }
    return window;
}

Window X11Desktop::topLevelOf(Window window) const {
    Window current = window;
    while (current != None && current != display_.root()) {
        if (hasWmState(current)) {
            return current;
        }
        const std::optional<Tree> t = tree(current);
        if (!t) {
            return None;
        }
        const Window up = t->parent;
        if (up == display_.root()) {
            // A root child without WM_STATE: a frame (its client is the
            // top-level window) or a window no manager looks after.
            return clientOf(current);
        }
        current = up;
    }
    return None;
}

bool X11Desktop::isTopLevel(Window window) const {
    return window != None && window != display_.root() && topLevelOf(window) == window;
}

std::vector<Window> X11Desktop::managedWindows() const {
    const Atoms& atoms = display_.atoms();
    std::vector<unsigned long> list =
        display_.cardinals(display_.root(), atoms.netClientListStacking, XA_WINDOW);
    if (list.empty()) {
        list = display_.cardinals(display_.root(), atoms.netClientList, XA_WINDOW);
    }
    return {list.begin(), list.end()};
}

std::vector<WindowHandle> X11Desktop::topLevelWindows() const {
    std::vector<WindowHandle> out;
    if (display_.hasEwmhManager()) {
        // Bottom to top in the property.
        const std::vector<Window> stacking = managedWindows();
        out.assign(stacking.rbegin(), stacking.rend());
        if (!out.empty()) {
            return out;
        }
        // A manager that keeps no client list (Weston's for Xwayland): the
        // server's own stacking order stands in for it.
    }
    const std::vector<Window> shown = shownTopLevelWindows(display_);
    return {shown.begin(), shown.end()};
}

void X11Desktop::appendDescendants(Window window, std::vector<WindowHandle>& out) const {
    for (const Window child : children(window)) {
        out.push_back(child);
        appendDescendants(child, out);
    }
}

std::vector<WindowHandle> X11Desktop::descendants(WindowHandle window) const {
    std::vector<WindowHandle> out;
    if (window == display_.root()) {
        for (const WindowHandle top : topLevelWindows()) {
            out.push_back(top);
            appendDescendants(top, out);
        }
        return out;
    }
    if (exists(window)) {
        appendDescendants(window, out);
    }
    return out;
}

bool X11Desktop::exists(WindowHandle window) const {
    return window == display_.root() || attributes(window).has_value();
}

bool X11Desktop::isVisible(WindowHandle window) const {
    const std::optional<XWindowAttributes> attrs = attributes(window);
    if (!attrs) {
        return false;
    }
    return attrs->map_state != IsUnmapped || isMinimised(window);
}

bool X11Desktop::isMinimised(WindowHandle window) const {
    const Atoms& atoms = display_.atoms();
    for (const unsigned long state : display_.cardinals(window, atoms.netWmState, XA_ATOM)) {
        if (state == atoms.netWmStateHidden) {
            return true;
        }
    }
    // A manager without the desktop conventions still keeps ICCCM's state.
    const std::vector<unsigned long> icccm =
        display_.cardinals(window, atoms.wmState, atoms.wmState);
    return !icccm.empty() && icccm[0] == kIconicState;
}

std::string X11Desktop::title(WindowHandle window) const {
    const Atoms& atoms = display_.atoms();
    Atom type = None;
    std::string name = display_.bytes(window, atoms.netWmName, &type);
    if (!name.empty() && type == atoms.utf8String) {
        return name;
    }
    name = display_.bytes(window, XA_WM_NAME, &type);
    if (name.empty() || type == atoms.utf8String) {
        return name;
    }
    if (type == XA_STRING) {
        return latin1ToUtf8(name);
    }
    // Compound text and other encodings: Xlib converts them.
    XTextProperty property{};
    property.value = reinterpret_cast<unsigned char*>(name.data());
    property.encoding = type;
    property.format = 8;
    property.nitems = name.size();
    char** list = nullptr;
    int count = 0;
    std::string out;
    if (Xutf8TextPropertyToTextList(dpy_, &property, &list, &count) >= Success && list != nullptr) {
        for (int i = 0; i < count; ++i) {
            out += list[i];
        }
        XFreeStringList(list);
    }
    return out;
}

std::string X11Desktop::className(WindowHandle window) const {
    // Two strings, each ending in a zero: the instance, then the class.
    const std::string hint = display_.bytes(window, XA_WM_CLASS, nullptr);
    const std::size_t end = hint.find('\0');
    if (end == std::string::npos) {
        return {};
    }
    const std::string cls = hint.substr(end + 1);
    return cls.substr(0, cls.find('\0'));
}

Rect X11Desktop::outerRect(WindowHandle window) const {
    const std::optional<Geometry> g = geometry(window);
    if (!g) {
        return {};
    }
    const Rect inside{g->origin.x, g->origin.y, g->origin.x + g->width, g->origin.y + g->height};
    const Extents e = isTopLevel(window) ? frameExtents(window) : Extents{};
    if (e.left == 0 && e.right == 0 && e.top == 0 && e.bottom == 0) {
        return {inside.left - g->border, inside.top - g->border, inside.right + g->border,
                inside.bottom + g->border};
    }
    return {inside.left - e.left, inside.top - e.top, inside.right + e.right,
            inside.bottom + e.bottom};
}

Point X11Desktop::clientOrigin(WindowHandle window) const {
    const std::optional<Geometry> g = geometry(window);
    return g ? g->origin : Point{};
}

WindowHandle X11Desktop::parent(WindowHandle window) const {
    if (window == display_.root() || isTopLevel(window)) {
        return kNoWindow;
    }
    const std::optional<Tree> t = tree(window);
    if (!t || t->parent == display_.root()) {
        return kNoWindow;
    }
    return t->parent;
}

WindowHandle X11Desktop::desktopWindow() const {
    return display_.root();
}

WindowHandle X11Desktop::foregroundWindow() const {
    if (display_.hasEwmhManager()) {
        const std::vector<unsigned long> active =
            display_.cardinals(display_.root(), display_.atoms().netActiveWindow, XA_WINDOW);
        if (active.empty() || active[0] == None) {
            return kNoWindow;
        }
        // The property can outlive the window it names.
        std::vector<Window> managed = managedWindows();
        if (managed.empty()) {
            managed = shownTopLevelWindows(display_);
        }
        return std::find(managed.begin(), managed.end(), active[0]) != managed.end() ? active[0]
                                                                                     : kNoWindow;
    }
    Window focus = None;
    int revert = 0;
    XGetInputFocus(dpy_, &focus, &revert);
    if (focus == None || focus == PointerRoot) {
        return kNoWindow;
    }
    return topLevelOf(focus);
}

bool X11Desktop::setForegroundWindow(WindowHandle window) {
    const Window top = topLevelOf(window);
    const std::optional<XWindowAttributes> attrs = attributes(top);
    if (!attrs || attrs->map_state != IsViewable || isMinimised(top)) {
        return false;
    }
    if (display_.hasEwmhManager()) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = top;
        event.xclient.message_type = display_.atoms().netActiveWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = kSourcePager;
        event.xclient.data.l[1] = CurrentTime;
        event.xclient.data.l[2] = static_cast<long>(foregroundWindow());
        XSendEvent(dpy_, display_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(dpy_);
        return waitFor([&] {
            display_.forget();
            return foregroundWindow() == top;
        });
    }
    ErrorTrap trap(dpy_);
    XRaiseWindow(dpy_, top);
    XSetInputFocus(dpy_, top, RevertToParent, CurrentTime);
    display_.forget();
    return !trap.failed();
}

WindowHandle X11Desktop::windowAt(Point p) const {
    Display* dpy = dpy_;
    const Window root = display_.root();
    const Size screen = display_.screenSize();
    if (p.x < 0 || p.y < 0 || p.x >= screen.width || p.y >= screen.height) {
        return kNoWindow;
    }
    // The chain of mapped windows under the point, outermost first.
    std::vector<Window> chain;
    {
        ErrorTrap trap(dpy);
        Window current = root;
        while (true) {
            int x = 0;
            int y = 0;
            Window child = None;
            if (!XTranslateCoordinates(dpy, root, current, p.x, p.y, &x, &y, &child) ||
                child == None) {
                break;
            }
            chain.push_back(child);
            current = child;
        }
        if (trap.failed()) {
            return kNoWindow;
        }
    }
    if (chain.empty()) {
        return root;
    }
    for (const Window w : chain) {
        if (hasWmState(w)) {
            return chain.back(); // inside an application's window
        }
    }
    // On a frame's decoration: the frame's client window stands for it.
    return clientOf(chain.front()) != chain.front() ? clientOf(chain.front()) : chain.back();
}

bool X11Desktop::moveWindow(WindowHandle window, Rect outer, bool /*repaint*/) {
    // The server redraws what a move uncovers by itself.
    const std::optional<Geometry> g = geometry(window);
    if (!g || window == display_.root() || outer.width() < 0 || outer.height() < 0) {
        return false;
    }
    if (isTopLevel(window)) {
        const Extents e = frameExtents(window);
        const long x = long{outer.left} + e.left;
        const long y = long{outer.top} + e.top;
        const long w = std::max(1L, long{outer.width()} - e.left - e.right);
        const long h = std::max(1L, long{outer.height()} - e.top - e.bottom);
        if (display_.hasEwmhManager() && display_.supports(display_.atoms().netMoveResizeWindow)) {
            // Static gravity: x and y place the client window itself, the
            // frame goes around it.
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = display_.atoms().netMoveResizeWindow;
            event.xclient.format = 32;
            event.xclient.data.l[0] = kStaticGravity | (0xFL << 8) | (kSourcePager << 12);
            event.xclient.data.l[1] = x;
            event.xclient.data.l[2] = y;
            event.xclient.data.l[3] = w;
            event.xclient.data.l[4] = h;
            XSendEvent(dpy_, display_.root(), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &event);
            XFlush(dpy_);
        } else {
            ErrorTrap trap(dpy_);
            XMoveResizeWindow(dpy_, window, toInt(x - g->border), toInt(y - g->border),
                              static_cast<unsigned>(std::max(1L, w - 2L * g->border)),
                              static_cast<unsigned>(std::max(1L, h - 2L * g->border)));
            display_.forget();
            if (trap.failed()) {
                return false;
            }
        }
        // A manager may keep a window on the screen or to a size step; what
        // it settles on is its business, so only wait for it to act.
        waitFor([&] {
            display_.forget();
            return outerRect(window) == outer;
        });
        display_.forget();
        return true;
    }
    // A child: its position is relative to its parent's inside.
    const std::optional<Geometry> up = geometry(parent(window));
    const Point origin = up ? up->origin : Point{};
    ErrorTrap trap(dpy_);
    XMoveResizeWindow(dpy_, window, outer.left - origin.x, outer.top - origin.y,
                      static_cast<unsigned>(std::max(1, outer.width() - 2 * g->border)),
                      static_cast<unsigned>(std::max(1, outer.height() - 2 * g->border)));
    display_.forget();
    return !trap.failed();
}

bool X11Desktop::capture(Rect screenRect, RgbImage& out) {
    if (windowCapture_) {
        return windowCapture_->capture(screenRect, out);
    }
    return capture_.capture(screenRect, out);
}

} // namespace tess::platform::x11
