#include "platform/x11/X11Display.h"

#include <X11/Xatom.h>
#include <array>

namespace tess::platform::x11 {

namespace {

// --- process-wide state of the error trap -------------------------------
// Xlib keeps one error handler per process. A trap installs its own while it
// lives and records the first error here; traps nest, each saving the code
// of the one around it. User-interface thread only.
unsigned char gTrappedError = 0;

int recordError(Display*, XErrorEvent* event) {
    if (gTrappedError == 0) {
        gTrappedError = event->error_code;
    }
    return 0;
}

} // namespace

ErrorTrap::ErrorTrap(Display* display) : display_(display), previous_(nullptr), savedError_(0) {
    // What was sent before belongs to the trap around this one, if any.
    XSync(display_, False);
    savedError_ = gTrappedError;
    gTrappedError = 0;
    previous_ = XSetErrorHandler(recordError);
}

ErrorTrap::~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
    gTrappedError = savedError_;
}

bool ErrorTrap::failed() {
    XSync(display_, False);
    return gTrappedError != 0;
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
}

X11Display::~X11Display() {
    XCloseDisplay(display_);
}

std::vector<unsigned long> X11Display::cardinals(Window window, Atom property, Atom type) const {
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
    return out;
}

std::string X11Display::bytes(Window window, Atom property, Atom* type) const {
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
    if (type != nullptr) {
        *type = out.empty() ? None : actualType;
    }
    return out;
}

bool X11Display::hasEwmhManager() const {
    const std::vector<unsigned long> check =
        cardinals(root_, atoms_.netSupportingWmCheck, XA_WINDOW);
    if (check.empty() || check[0] == None) {
        return false;
    }
    // A manager that died leaves the root's property behind, naming a window
    // that is gone or no longer names itself.
    const std::vector<unsigned long> self =
        cardinals(check[0], atoms_.netSupportingWmCheck, XA_WINDOW);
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
