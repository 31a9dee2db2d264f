#pragma once

#include <X11/Xlib.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tess::platform::x11 {

// The atoms the backend reads and sends, interned once per connection.
struct Atoms {
    Atom netClientList = None;
    Atom netClientListStacking = None;
    Atom netActiveWindow = None;
    Atom netWmName = None;
    Atom netWmState = None;
    Atom netWmStateHidden = None;
    Atom netFrameExtents = None;
    Atom netMoveResizeWindow = None;
    Atom netSupported = None;
    Atom netSupportingWmCheck = None;
    Atom wmState = None;
    Atom utf8String = None;
};

// One connection to the X server, owned by the backend (a toolkit front-end
// keeps its own). Every call on it comes from the user-interface thread.
class X11Display {
  public:
    // Opens `name` (nullptr or empty: the DISPLAY of the environment). Null,
    // with `error` set, when the server cannot be reached.
    static std::unique_ptr<X11Display> open(const char* name, std::string* error);
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    Display* display() const { return display_; }
    Window root() const { return root_; }
    int screen() const { return screen_; }
    const Atoms& atoms() const { return atoms_; }

    // Reads a property of 32-bit items (windows, cardinals, atoms); empty
    // when the window or the property is missing or has another type.
    std::vector<unsigned long> cardinals(Window window, Atom property, Atom type) const;
    // Reads a property as raw bytes of any 8-bit type; `type` receives the
    // property's type. Empty when missing.
    std::string bytes(Window window, Atom property, Atom* type) const;
    // Whether a window manager that follows the desktop conventions runs:
    // its check window names itself.
    bool hasEwmhManager() const;
    bool supports(Atom hint) const;

  private:
    explicit X11Display(Display* display);

    Display* display_;
    Window root_;
    int screen_;
    Atoms atoms_;
};

// Keeps the errors of X requests made while it lives, instead of letting
// Xlib's default handler end the process: windows of other programs may
// vanish between two requests about them. Construct it, make the requests,
// then ask failed().
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to answer everything sent so far; true when any of
    // it failed.
    bool failed();

  private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
    unsigned char savedError_;
};

} // namespace tess::platform::x11
