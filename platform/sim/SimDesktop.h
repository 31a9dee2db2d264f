#pragma once

#include "platform/Desktop.h"
#include "platform/WindowsWindowClasses.h"
#include "platform/sim/SimPage.h"

#include <map>
#include <string>
#include <vector>

namespace tess::platform::sim {

// The colours the desktop draws its own parts in. Greys and a muted teal:
// nothing near pure red, the game's yellow or orange, or the dark grey and
// black of its button labels, so that no window dressing can pass for part of
// the game.
namespace palette {
inline constexpr Rgb kDesktopBackground{24, 80, 100};
inline constexpr Rgb kFrameActive{88, 94, 108};
inline constexpr Rgb kFrameInactive{168, 170, 174};
inline constexpr Rgb kTitleActive{62, 70, 88};
inline constexpr Rgb kTitleInactive{204, 206, 210};
inline constexpr Rgb kToolbar{222, 225, 230};
inline constexpr Rgb kAddressField{250, 250, 251};
inline constexpr Rgb kOffScreen{0, 0, 0};
inline constexpr Rgb kBlankPage{255, 255, 255};
} // namespace palette

// A window to add. Rectangles are outer rectangles in screen coordinates,
// right and bottom exclusive; a child's rectangle is given in screen
// coordinates too and moves with its parent from then on.
struct SimWindowSpec {
    WindowHandle parent = kNoWindow; // kNoWindow (or the desktop window) for a top-level window
    std::string className;
    std::string title;
    Rect rect;
    bool visible = true;
    bool minimised = false;
    bool topmost = false;    // stays in front of every window that is not topmost
    bool activatable = true; // a click on it makes it the foreground window
    std::int32_t border = 0; // frame thickness on all four sides
    std::int32_t titleBarHeight = 0;
    Rgb background{240, 240, 240};
};

// A browser: a top-level frame with a title bar and a toolbar of fixed
// height, and under them a content child window that shows a page.
struct SimBrowserSpec {
    std::string className = "Chrome_WidgetWin_1";
    std::string title = "Velmoor Jigsaw - Google Chrome";
    Rect rect{40, 10, 1440, 1030};
    std::int32_t border = 4;
    std::int32_t titleBarHeight = 30; // the tab strip
    std::int32_t toolbarHeight = 46;  // the address bar
    std::int32_t zoomPercent = 100;
    SimPage* page = nullptr; // not owned; may be set later with attachPage
    std::string contentClassName = "Chrome_RenderWidgetHostHWND";
    std::string contentTitle = "Chrome Legacy Window";
};

// One window as the simulation keeps it.
struct SimWindow {
    WindowHandle handle = kNoWindow;
    WindowHandle parent = kNoWindow;
    std::string className;
    std::string title;
    Rect rect;
    bool visible = true;
    bool minimised = false;
    bool topmost = false;
    bool activatable = true;
    std::int32_t border = 0;
    std::int32_t titleBarHeight = 0;
    Rgb background;

    // Browser frames only.
    bool browser = false;
    std::int32_t toolbarHeight = 0;
    std::int32_t zoomPercent = 100;
    SimPage* page = nullptr;
    WindowHandle contentView = kNoWindow;

    // The content child of a browser: the browser it belongs to.
    WindowHandle viewOf = kNoWindow;
};

// The simulated desktop: windows in a z-order, the foreground window, and a
// screen that capture() renders from the windows (desktop background, then
// each window back to front: frame, title bar, client area, a browser's
// toolbar and its page, then its children). Rendering depends only on the
// windows and the pages, so the same scene always gives the same pixels.
class SimDesktop final : public Desktop {
  public:
    static constexpr WindowHandle kDesktop = 1;

    explicit SimDesktop(Size screen);

    // --- the seam -----------------------------------------------------------
    std::vector<WindowHandle> topLevelWindows() const override;
    // Depth first, each level front to back, like the platform's enumeration.
    // For the desktop window: every top-level window and its descendants.
    std::vector<WindowHandle> descendants(WindowHandle window) const override;
    bool exists(WindowHandle window) const override;
    bool isVisible(WindowHandle window) const override;
    bool isMinimised(WindowHandle window) const override;
    std::string title(WindowHandle window) const override;
    std::string className(WindowHandle window) const override;
    Rect outerRect(WindowHandle window) const override;
    Point clientOrigin(WindowHandle window) const override;
    WindowHandle parent(WindowHandle window) const override;
    WindowHandle desktopWindow() const override { return kDesktop; }
    WindowHandle foregroundWindow() const override { return foreground_; }
    // Brings the window's top-level window to the front of its band and makes
    // it the foreground window; false for a window that does not exist, is
    // hidden or minimised.
    bool setForegroundWindow(WindowHandle window) override;
    // The innermost visible window under the point; the desktop window where
    // no window is, kNoWindow off the screen.
    WindowHandle windowAt(Point screen) const override;
    // False for a missing window or a negative size. Children move along; a
    // browser lays out its content view again.
    bool moveWindow(WindowHandle window, Rect outer, bool repaint) override;
    // Off-screen parts come out black. False, with `out` emptied, for an empty
    // rectangle or one too large to hold.
    bool capture(Rect screenRect, RgbImage& out) override;
    // The simulation imitates a Windows desktop, so it reports that
    // desktop's class-name lists.
    std::vector<std::string> excludedWindowClasses() const override {
        return windowsExcludedWindowClasses();
    }
    std::vector<std::string> browserWindowClasses() const override {
        return windowsBrowserWindowClasses();
    }
    std::vector<HostedBrowserFrame> hostedBrowserFrames() const override {
        return windowsHostedBrowserFrames();
    }
    // Set by a test that plays a session with windows out of the backend's
    // sight (a Wayland session seen from X11).
    bool mayHideWindows() const override { return hidesWindows; }
    bool hidesWindows = false;

    // --- setting the scene --------------------------------------------------
    // Adds a window in front of the others of its band (topmost or not) among
    // its siblings. Returns its handle, or kNoWindow when the parent is
    // missing. Handles are given out in order, so a scene built the same way
    // has the same handles.
    WindowHandle addWindow(const SimWindowSpec& spec);
    // Adds a browser frame and its content view; returns the frame.
    WindowHandle addBrowser(const SimBrowserSpec& spec);
    // Removes a window and all its descendants.
    bool removeWindow(WindowHandle window);
    // Minimising the foreground window hands the foreground to the frontmost
    // activatable window left; restoring brings the window to the front and
    // makes it the foreground window, as the platform does.
    bool minimise(WindowHandle window);
    bool restore(WindowHandle window);
    bool setVisible(WindowHandle window, bool visible);
    bool setTitle(WindowHandle window, std::string title);
    bool setTopmost(WindowHandle window, bool topmost);
    // Z-order only; the foreground window does not change.
    bool bringToFront(WindowHandle window);
    bool sendToBack(WindowHandle window);
    // What a click on the window does: its top-level window comes to the front
    // and, if it can be activated, becomes the foreground window.
    void activateByClick(WindowHandle window);

    // --- browsers -----------------------------------------------------------
    bool isBrowser(WindowHandle window) const;
    // The browser whose content view this is, or kNoWindow.
    WindowHandle browserOfView(WindowHandle view) const;
    WindowHandle contentView(WindowHandle browser) const;
    // The content area in screen coordinates (right and bottom exclusive).
    Rect contentRect(WindowHandle browser) const;
    // Where page (0, 0) lies in window coordinates of the browser (relative to
    // the top-left of its outer rectangle).
    Point pageOffset(WindowHandle browser) const;
    // Shows `page` (not owned; nullptr for a blank page) and tells it the zoom.
    bool attachPage(WindowHandle browser, SimPage* page);
    SimPage* page(WindowHandle browser) const;
    std::int32_t zoom(WindowHandle browser) const;
    // Sets the zoom (clamped to 25..500 %) and tells the page when it changed.
    bool setZoom(WindowHandle browser, std::int32_t percent);

    // --- looking ------------------------------------------------------------
    const SimWindow* find(WindowHandle window) const;
    // Follows the parents up to the top-level window; kNoWindow for none.
    WindowHandle topLevelOf(WindowHandle window) const;
    Size screenSize() const { return screen_; }
    // The whole screen.
    RgbImage render();
    std::int32_t captureCount() const { return captureCount_; }
    // Makes every capture fail (as a real one does when the screen is
    // locked or the display is gone), until switched back.
    void setCapturesFail(bool fail) { capturesFail_ = fail; }

    // Tells every page that the virtual clock moved on.
    void timeChanged(Tick now);

  private:
    SimWindow* findMutable(WindowHandle window);
    std::vector<WindowHandle>& siblingsOf(const SimWindow& window);
    void insertInBand(std::vector<WindowHandle>& list, WindowHandle handle, bool topmost);
    void appendDescendants(WindowHandle window, std::vector<WindowHandle>& out) const;
    WindowHandle hitTest(const std::vector<WindowHandle>& list, Point p) const;
    void shiftDescendants(WindowHandle window, std::int32_t dx, std::int32_t dy);
    void layoutBrowser(SimWindow& browser);
    void pickNewForeground();
    bool showing(const SimWindow& window) const;
    void renderInto(Rect area, RgbImage& out);
    void drawTree(WindowHandle window, Rect area, Rect clip, RgbImage& out);
    const RgbImage& pagePainting(const SimWindow& view, const SimWindow& browser);

    // The last painting of each content view, kept while the page says
    // nothing changed.
    struct PageCanvas {
        const SimPage* page = nullptr;
        std::uint64_t revision = 0;
        std::int32_t zoom = 0;
        RgbImage image;
    };

    Size screen_;
    std::map<WindowHandle, SimWindow> windows_;
    // Children of each window front to back; key kNoWindow holds the
    // top-level windows.
    std::map<WindowHandle, std::vector<WindowHandle>> children_;
    WindowHandle foreground_ = kNoWindow;
    WindowHandle nextHandle_ = 0x100;
    std::int32_t captureCount_ = 0;
    bool capturesFail_ = false;
    std::map<WindowHandle, PageCanvas> canvases_;
};

} // namespace tess::platform::sim
