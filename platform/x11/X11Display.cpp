#include "platform/x11/X11Display.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <array>

namespace tess::platform::x11 {

namespace {

// --- process-wide state of the error traps ------------------------------
// Xlib keeps one error handler per process, for every connection (the
// toolkit's own included). The outermost trap installs ours while it lives;
// it records the errors of the trapped connection by the serial number of
// the failing request and hands the others to the handler it replaced.
// User-interface thread only.
struct TrapState {
    Display* display = nullptr;
    int depth = 0;
    int (*previous)(Display*, XErrorEvent*) = nullptr;
    unsigned long lastFailedSerial = 0; // 0: none
};

TrapState gTraps;

int recordError(Display* display, XErrorEvent* event) {
    if (display != gTraps.display) {
        return gTraps.previous != nullptr ? gTraps.previous(display, event) : 0;
    }
    gTraps.lastFailedSerial = std::max(gTraps.lastFailedSerial, event->serial);
    return 0;
}

// Whether some request sent on the connection has not been answered yet
// (requests without a reply are answered only by a later reply or an error).
bool unanswered(Display* display) {
    return LastKnownRequestProcessed(display) + 1 < NextRequest(display);
}

} // namespace

ErrorTrap::ErrorTrap(Display* display)
    : display_(display), first_(NextRequest(display)), outermost_(gTraps.depth == 0) {
    if (outermost_) {
        gTraps.display = display_;
        gTraps.lastFailedSerial = 0;
        gTraps.previous = XSetErrorHandler(recordError);
    }
    ++gTraps.depth;
}

ErrorTrap::~ErrorTrap() {
    --gTraps.depth;
    if (!outermost_) {
        return;
    }
    // Errors of requests still on their way must reach our handler, not the
    // one that ends the process.
    if (unanswered(display_)) {
        XSync(display_, False);
    }
    XSetErrorHandler(gTraps.previous);
    gTraps = TrapState{};
}

bool ErrorTrap::failed() {
    if (unanswered(display_)) {
        XSync(display_, False);
    }
    return gTraps.lastFailedSerial >= first_;
}

std::unique_ptr<X11Display> X11Display::open(const char* name, std::string* error) {
    Display* display = XOpenDisplay(name != nullptr && name[0] != '\0' ? name : nullptr);
    if (display == nullptr) {
        if (error != nullptr) {
            const char* shown = XDisplayName(name);
            *error = std::string("cannot open the X display \"") + (shown ? shown : "") + "\"";
        }
        return nullptr;
    }
    return std::unique_ptr<X11Display>(new X11Display(display));
}

X11Display::X11Display(Display* display)
    : display_(display), root_(XDefaultRootWindow(display)), screen_(XDefaultScreen(display)) {
    std::array<const char*, 12> names{"_NET_CLIENT_LIST",   "_NET_CLIENT_LIST_STACKING",
                                      "_NET_ACTIVE_WINDOW", "_NET_WM_NAME",
                                      "_NET_WM_STATE",      "_NET_WM_STATE_HIDDEN",
                                      "_NET_FRAME_EXTENTS", "_NET_MOVERESIZE_WINDOW",
                                      "_NET_SUPPORTED",     "_NET_SUPPORTING_WM_CHECK",
                                      "WM_STATE",           "UTF8_STRING"};
    std::array<Atom, names.size()> atoms{};
    XInternAtoms(display_, const_cast<char**>(names.data()), static_cast<int>(names.size()), False,
                 atoms.data());
    atoms_ = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4],  atoms[5],
              atoms[6], atoms[7], atoms[8], atoms[9], atoms[10], atoms[11]};
    // A window manager that starts (or is replaced) names its check window
    // on the root; a resolution change or a new monitor changes the screen.
    XSelectInput(display_, root_, PropertyChangeMask);
    int randrError = 0;
    if (XRRQueryExtension(display_, &randrEventBase_, &randrError)) {
        XRRSelectInput(display_, root_, RRScreenChangeNotifyMask);
    } else {
        randrEventBase_ = -1;
    }
}

X11Display::~X11Display() {
    passTrap_.reset();
    XCloseDisplay(display_);
}

void X11Display::processEvents() const {
    // Reads what has arrived without flushing or waiting.
    while (XEventsQueued(display_, QueuedAfterReading) > 0) {
        XEvent event{};
        XNextEvent(display_, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == managerCheck_) {
            managerKnown_ = false;
        } else if (event.type == PropertyNotify && event.xproperty.window == root_ &&
                   event.xproperty.atom == atoms_.netSupportingWmCheck) {
            managerKnown_ = false;
        } else if (randrEventBase_ >= 0 && event.type == randrEventBase_ + RRScreenChangeNotify) {
            // Xlib's idea of the screen's size follows the event.
            XRRUpdateConfiguration(&event);
            ++screenChanges_;
            forget();
        }
    }
}

Size X11Display::screenSize() const {
    processEvents();
    return {XDisplayWidth(display_, screen_), XDisplayHeight(display_, screen_)};
}

void X11Display::beginPass() const {
    if (passDepth_++ == 0) {
        processEvents();
        passTrap_ = std::make_unique<ErrorTrap>(display_);
        forget();
    }
}

void X11Display::endPass() const {
    if (passDepth_ > 0 && --passDepth_ == 0) {
        passTrap_.reset();
        forget();
    }
}

void X11Display::dropStaleCache() const {
    if (cachedGeneration_ != generation_) {
        cardinalsRead_.clear();
        bytesRead_.clear();
        cachedGeneration_ = generation_;
    }
}

std::vector<unsigned long> X11Display::cardinals(Window window, Atom property, Atom type) const {
    const auto key = std::make_tuple(window, property, type);
    if (inPass()) {
        dropStaleCache();
        if (const auto it = cardinalsRead_.find(key); it != cardinalsRead_.end()) {
            return it->second;
        }
    }
    ErrorTrap trap(display_);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    // Client lists of a few thousand windows fit; longer ones are cut.
    const int status = XGetWindowProperty(display_, window, property, 0, 1 << 16, False, type,
                                          &actualType, &format, &count, &after, &data);
    if (status == Success && !trap.failed() && data != nullptr && actualType == type &&
        format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        out.assign(items, items + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    if (inPass()) {
        cardinalsRead_[key] = out;
    }
    return out;
}

std::string X11Display::bytes(Window window, Atom property, Atom* type) const {
    const auto key = std::make_pair(window, property);
    if (inPass()) {
        dropStaleCache();
        if (const auto it = bytesRead_.find(key); it != bytesRead_.end()) {
            if (type != nullptr) {
                *type = it->second.second;
            }
            return it->second.first;
        }
    }
    ErrorTrap trap(display_);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string out;
    const int status =
        XGetWindowProperty(display_, window, property, 0, 1 << 16, False, AnyPropertyType,
                           &actualType, &format, &count, &after, &data);
    if (status == Success && !trap.failed() && data != nullptr && format == 8) {
        out.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    const Atom shownType = out.empty() ? None : actualType;
    if (type != nullptr) {
        *type = shownType;
    }
    if (inPass()) {
        bytesRead_[key] = {out, shownType};
    }
    return out;
}

bool X11Display::hasEwmhManager() const {
    processEvents();
    if (!managerKnown_) {
        Window check = None;
        managerPresent_ = askManager(&check);
        managerKnown_ = true;
        if (managerPresent_ && check != managerCheck_) {
            // Its going away is what makes us ask again.
            ErrorTrap trap(display_);
            XSelectInput(display_, check, StructureNotifyMask);
            // Gone already: no notification would ever come.
            managerPresent_ = !trap.failed();
            managerCheck_ = managerPresent_ ? check : None;
        }
    }
    return managerPresent_;
}

bool X11Display::askManager(Window* checkWindow) const {
    const std::vector<unsigned long> check =
        cardinals(root_, atoms_.netSupportingWmCheck, XA_WINDOW);
    if (check.empty() || check[0] == None) {
        return false;
    }
    // A manager that died leaves the root's property behind, naming a window
    // that is gone or no longer names itself.
    const std::vector<unsigned long> self =
        cardinals(check[0], atoms_.netSupportingWmCheck, XA_WINDOW);
    *checkWindow = check[0];
    return !self.empty() && self[0] == check[0];
}

bool X11Display::supports(Atom hint) const {
    for (const unsigned long atom : cardinals(root_, atoms_.netSupported, XA_ATOM)) {
        if (atom == hint) {
            return true;
        }
    }
    return false;
}

} // namespace tess::platform::x11
