#pragma once

#include "common/Geometry.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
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

class ErrorTrap;

// One connection to the X server, owned by the backend (a toolkit front-end
// keeps its own). Every call on it comes from the user-interface thread.
//
// Between beginPass() and endPass() (one pass of the assistant's timers) the
// backend takes the desktop to stand still: a property read once is not read
// again, and one error trap covers every request of the pass. Anything the
// backend itself changes (a move, an activation) calls forget(), so that
// what follows asks the server again. Outside a pass every call asks.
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
    // its check window names itself. Asked once; again only when that
    // window goes away or the root names another one.
    bool hasEwmhManager() const;
    bool supports(Atom hint) const;

    // The screen's size now: RandR's notifications of a resolution change
    // or an added monitor are followed.
    Size screenSize() const;
    // How many screen changes were seen since the connection opened.
    std::uint32_t screenChanges() const { return screenChanges_; }

    void beginPass() const;
    void endPass() const;
    bool inPass() const { return passDepth_ > 0; }
    // Forgets what this pass has read so far.
    void forget() const { ++generation_; }
    // Changes whenever what was read before may no longer hold.
    std::uint64_t generation() const { return generation_; }

    // Handles the events that have arrived (screen changes, the window
    // manager's check window going away) without waiting for any.
    void processEvents() const;

  private:
    explicit X11Display(Display* display);
    bool askManager(Window* check) const;
    void dropStaleCache() const;

    Display* display_;
    Window root_;
    int screen_;
    Atoms atoms_;
    int randrEventBase_ = -1;

    // What the display remembers between calls.
    mutable std::uint32_t screenChanges_ = 0;
    mutable bool managerKnown_ = false;
    mutable bool managerPresent_ = false;
    mutable Window managerCheck_ = None;
    mutable int passDepth_ = 0;
    mutable std::unique_ptr<ErrorTrap> passTrap_;
    mutable std::uint64_t generation_ = 1;
    mutable std::uint64_t cachedGeneration_ = 0;
    mutable std::map<std::tuple<Window, Atom, Atom>, std::vector<unsigned long>> cardinalsRead_;
    mutable std::map<std::pair<Window, Atom>, std::pair<std::string, Atom>> bytesRead_;
};

// Keeps the errors of X requests made while it lives, instead of letting
// Xlib's default handler end the process: windows of other programs may
// vanish between two requests about them. Construct it, make the requests,
// then ask failed().
//
// Errors are checked per batch, not per request: traps nest, the outermost
// installs the handler, which records the serial number of each failing
// request, and a trap's failed() asks whether any request sent since the
// trap began failed. The server is only waited for when some request
// without a reply is still unanswered: a reply (or the error in its place)
// tells that everything sent before it has been handled.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // True when any request sent since the trap began failed.
    bool failed();

  private:
    Display* display_;
    unsigned long first_;
    bool outermost_;
};

} // namespace tess::platform::x11
