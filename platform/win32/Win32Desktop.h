#pragma once

#include "platform/Desktop.h"
#include "platform/WindowsWindowClasses.h"
#include "platform/win32/Win32Capture.h"

namespace tess::platform::win32 {

// The windows of the Windows desktop, through the window manager's own
// calls. A top-level window is a child of the desktop window (owned pop-ups
// included, as EnumWindows lists them); its parent is no window.
class Win32Desktop final : public Desktop {
  public:
    // EnumWindows: top to bottom of the z-order.
    std::vector<WindowHandle> topLevelWindows() const override;
    // EnumChildWindows: depth first. For the desktop window: every window.
    std::vector<WindowHandle> descendants(WindowHandle window) const override;

    bool exists(WindowHandle window) const override;
    bool isVisible(WindowHandle window) const override;
    bool isMinimised(WindowHandle window) const override;
    // GetWindowTextA and GetClassNameA, in the process's code page.
    std::string title(WindowHandle window) const override;
    std::string className(WindowHandle window) const override;
    Rect outerRect(WindowHandle window) const override;
    Point clientOrigin(WindowHandle window) const override;
    WindowHandle parent(WindowHandle window) const override;

    WindowHandle desktopWindow() const override;
    WindowHandle foregroundWindow() const override;
    // SetForegroundWindow on the window's top-level window. False for a
    // missing, hidden or minimised window, or when the system refused (it
    // keeps a program from stealing the foreground while the user works
    // elsewhere).
    bool setForegroundWindow(WindowHandle window) override;
    // WindowFromPoint: the innermost visible, enabled window under the point.
    WindowHandle windowAt(Point screen) const override;
    // MoveWindow; for a child window the screen rectangle is converted to
    // its parent's client coordinates first.
    bool moveWindow(WindowHandle window, Rect outer, bool repaint) override;

    bool capture(Rect screenRect, RgbImage& out) override {
        return capture_.capture(screenRect, out);
    }

    std::vector<std::string> excludedWindowClasses() const override {
        return windowsExcludedWindowClasses();
    }
    std::vector<std::string> browserWindowClasses() const override {
        return windowsBrowserWindowClasses();
    }
    std::vector<HostedBrowserFrame> hostedBrowserFrames() const override {
        return windowsHostedBrowserFrames();
    }

  private:
    Win32Capture capture_;
};

} // namespace tess::platform::win32
