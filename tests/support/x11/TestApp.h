#pragma once

#include "common/Colour.h"
#include "common/Geometry.h"

#include <X11/Xlib.h>
#include <chrono>
#include <functional>
#include <string>

namespace tess::test {

// Another program on the test display: plain Xlib windows with chosen
// classes, titles, places and pictures, on a connection of their own, so
// that the backend under test sees them as it would see a browser's.
class TestApp {
  public:
    struct WindowSpec {
        std::string instance = "test";
        std::string className = "Testwindow";
        std::string netWmName; // UTF-8; none when empty
        std::string wmName;    // Latin-1; none when empty
        Point position{100, 100};
        Size size{320, 240};
        // The window's picture; plain grey when unset.
        std::function<Rgb(std::int32_t x, std::int32_t y)> pattern;
        long eventMask = NoEventMask;
    };

    explicit TestApp(const std::string& displayName);
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    bool connected() const { return dpy_ != nullptr; }
    Display* display() const { return dpy_; }
    Window root() const { return XDefaultRootWindow(dpy_); }

    // Creates and maps a top-level window and waits until the window manager
    // has framed it and shows it. None on failure.
    Window createWindow(const WindowSpec& spec);
    // A mapped child window with a plain colour.
    Window createChild(Window parent, Point position, Size size, Rgb colour);
    void destroy(Window window);
    void iconify(Window window);
    // Fills the root window with one colour.
    void paintRoot(Rgb colour);
    unsigned long pixel(Rgb colour) const;

    // Polls `done` until it holds or two seconds passed.
    static bool waitUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

  private:
    bool managed(Window window);

    Display* dpy_;
};

} // namespace tess::test
