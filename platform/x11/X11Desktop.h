#pragma once

#include "platform/Desktop.h"
#include "platform/x11/LinuxWindowClasses.h"
#include "platform/x11/WaylandSession.h"
#include "platform/x11/X11Capture.h"
#include "platform/x11/X11WindowCapture.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tess::platform::x11 {

class X11Display;

// The windows of an X11 desktop. A top-level window is an application's own
// (client) window, the one that carries WM_STATE, never the frame a window
// manager wraps around it: its outer rectangle takes in the frame's extents,
// a point on the frame belongs to it, and its parent is no window. The
// desktop window is the root window.
//
// A window manager that follows the desktop conventions (EWMH) gives the
// stacking order, the active window, the frame extents and the minimised
// state; without one the backend falls back to the root's children and the
// input focus. Activation and moves are requests to the window manager, so
// both wait a moment for it to carry them out.
class X11Desktop final : public Desktop {
  public:
    explicit X11Desktop(const X11Display& display,
                        X11Capture::Method captureMethod = X11Capture::Method::Auto);

    std::vector<WindowHandle> topLevelWindows() const override;
    // Depth first, each level front to back. For the root: every top-level
    // window followed by its descendants.
    std::vector<WindowHandle> descendants(WindowHandle window) const override;
    bool exists(WindowHandle window) const override;
    // Mapped, or minimised (a minimised window is unmapped in X but still
    // counts as shown, as on the other platforms).
    bool isVisible(WindowHandle window) const override;
    bool isMinimised(WindowHandle window) const override;
    // _NET_WM_NAME, else WM_NAME, in UTF-8.
    std::string title(WindowHandle window) const override;
    // The class part of WM_CLASS ("Chromium", "firefox", ...).
    std::string className(WindowHandle window) const override;
    Rect outerRect(WindowHandle window) const override;
    Point clientOrigin(WindowHandle window) const override;
    WindowHandle parent(WindowHandle window) const override;
    WindowHandle desktopWindow() const override;
    // _NET_ACTIVE_WINDOW when it names a managed window, else no window.
    WindowHandle foregroundWindow() const override;
    // Asks the window manager to activate the window's top-level window and
    // waits up to a quarter of a second for it. False for a missing, hidden
    // or minimised window, or when the manager did not do it.
    bool setForegroundWindow(WindowHandle window) override;
    // The innermost window under the point; the top-level window for a point
    // on its frame; the root where no window is; no window off the screen.
    WindowHandle windowAt(Point screen) const override;
    bool moveWindow(WindowHandle window, Rect outer, bool repaint) override;
    bool capture(Rect screenRect, RgbImage& out) override;
    // 8 bits a channel or more: depth 24 and 30, not 16.
    bool capturesExactColours() const override { return capture_.exactColours(); }
    // In a Wayland session the native Wayland windows are out of sight.
    bool mayHideWindows() const override { return inWaylandSession(); }
    std::vector<std::string> excludedWindowClasses() const override {
        return linuxExcludedWindowClasses();
    }
    std::vector<std::string> browserWindowClasses() const override {
        return linuxBrowserWindowClasses();
    }
    std::vector<HostedBrowserFrame> hostedBrowserFrames() const override {
        return linuxHostedBrowserFrames();
    }

    // Within a pass, what a window is (its attributes, place, parent and
    // children, properties) is asked once; moves and activations made here
    // are asked anew.
    void beginPass() override;
    void endPass() override;

    X11Capture& capturer() { return capture_; }
    // How capture reads the screen, for the log: from the root window, or
    // from each window's own picture where the root cannot be read
    // (chosen when the backend starts).
    std::string captureSource() const;

  private:
    struct Geometry {
        Point origin; // the inside of the border, in root coordinates
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t border = 0;
    };
    // Left, right, top, bottom.
    struct Extents {
        std::int32_t left = 0;
        std::int32_t right = 0;
        std::int32_t top = 0;
        std::int32_t bottom = 0;
    };

    std::optional<XWindowAttributes> attributes(Window window) const;
    std::optional<Geometry> geometry(Window window) const;
    Extents frameExtents(Window window) const;
    bool hasWmState(Window window) const;
    // The client window inside a root child (itself when none is marked).
    Window clientOf(Window window) const;
    // The top-level window a window belongs to, or None.
    Window topLevelOf(Window window) const;
    bool isTopLevel(Window window) const;
    std::vector<Window> children(Window window) const; // front to back
    void appendDescendants(Window window, std::vector<WindowHandle>& out) const;
    std::vector<Window> managedWindows() const;

    struct Tree {
        Window parent = None;
        std::vector<Window> children; // front to back
    };
    std::optional<Tree> tree(Window window) const;
    std::optional<Point> rootOrigin(Window window) const;

    // What this pass has read, while the display's generation stays.
    struct PassCache {
        std::uint64_t generation = 0;
        std::map<Window, std::optional<XWindowAttributes>> attributes;
        std::map<Window, std::optional<Point>> origins;
        std::map<Window, std::optional<Tree>> trees;
    };
    // Null outside a pass.
    PassCache* cache() const;

    const X11Display& display_;
    Display* dpy_;
    X11Capture capture_;
    mutable PassCache cache_;
    // Set where the root cannot be read (rootless Xwayland).
    std::unique_ptr<X11WindowCapture> windowCapture_;
};

} // namespace tess::platform::x11
