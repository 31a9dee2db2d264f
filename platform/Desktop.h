#pragma once

#include "common/Geometry.h"
#include "common/RgbImage.h"
#include "common/WindowHandle.h"

#include <string>
#include <vector>

namespace tess::platform {

// A browser that runs inside a generic frame window: the frame's class name
// (a substring of it) and a text that one of the frame's descendants has in
// its title (compared ignoring letter case).
struct HostedBrowserFrame {
    std::string frameClass;
    std::string childTitle;

    friend bool operator==(const HostedBrowserFrame&, const HostedBrowserFrame&) = default;
};

// Windows on the desktop, as the game-window search and the input code need
// them. Rectangles are outer rectangles in screen coordinates, right and
// bottom exclusive (the frame is included).
class Desktop {
  public:
    virtual ~Desktop() = default;

    // Top-level windows, front to back.
    virtual std::vector<WindowHandle> topLevelWindows() const = 0;
    // Every descendant of a window, in the platform's enumeration order.
    virtual std::vector<WindowHandle> descendants(WindowHandle window) const = 0;

    virtual bool exists(WindowHandle window) const = 0;
    virtual bool isVisible(WindowHandle window) const = 0;
    virtual bool isMinimised(WindowHandle window) const = 0;
    virtual std::string title(WindowHandle window) const = 0;
    virtual std::string className(WindowHandle window) const = 0;
    virtual Rect outerRect(WindowHandle window) const = 0;
    // Screen position of the window's client area's top-left corner.
    virtual Point clientOrigin(WindowHandle window) const = 0;
    // kNoWindow for a top-level window.
    virtual WindowHandle parent(WindowHandle window) const = 0;

    virtual WindowHandle desktopWindow() const = 0;
    virtual WindowHandle foregroundWindow() const = 0;
    virtual bool setForegroundWindow(WindowHandle window) = 0;
    // The innermost window under a screen point, or kNoWindow.
    virtual WindowHandle windowAt(Point screen) const = 0;
    // Moves and sizes a window; `outer` is the new outer rectangle.
    virtual bool moveWindow(WindowHandle window, Rect outer, bool repaint) = 0;

    // What the screen shows in `screenRect` (inclusive on all four sides).
    // False, with `out` emptied, when nothing could be captured.
    virtual bool capture(Rect screenRect, RgbImage& out) = 0;
    // Whether captures give the colours the game drew, exactly: a desktop
    // of fewer than 8 bits a channel (16-bit colour) rounds them, and the
    // reading compares pixels exactly.
    virtual bool capturesExactColours() const { return true; }

    // One pass of the assistant's timers begins or ends. Within a pass the
    // desktop may be taken to stand still: a backend whose questions are
    // costly may answer a repeated question from what it read before, as
    // long as what it changed itself (a move, an activation) is asked anew.
    // Passes nest; only the outermost counts.
    virtual void beginPass() {}
    virtual void endPass() {}

    // True where the session shows windows this backend can neither list nor
    // capture: seen from X11, a Wayland session's native Wayland windows
    // (a browser among them) do not exist. When no game is found there, the
    // player is told how to start the browser so that it can be seen.
    virtual bool mayHideWindows() const { return false; }

    // Class names differ from one platform to the next; these lists are the
    // backend's data for the game-window search.
    // Substrings of class names of windows that never show the game (desktop,
    // shell and utility windows), in the order they are tested.
    virtual std::vector<std::string> excludedWindowClasses() const = 0;
    // Substrings of class names of browser frames.
    virtual std::vector<std::string> browserWindowClasses() const = 0;
    // Browsers recognised by their frame's class and a child window's title.
    virtual std::vector<HostedBrowserFrame> hostedBrowserFrames() const = 0;
};

// Marks one pass of the assistant's timers for the lifetime of a scope.
class DesktopPass {
  public:
    explicit DesktopPass(Desktop& desktop) : desktop_(desktop) { desktop_.beginPass(); }
    ~DesktopPass() { desktop_.endPass(); }
    DesktopPass(const DesktopPass&) = delete;
    DesktopPass& operator=(const DesktopPass&) = delete;

  private:
    Desktop& desktop_;
};

} // namespace tess::platform
