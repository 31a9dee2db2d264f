// The X11 backend following changes of the desktop it does not make itself:
// the screen's size (a resolution change, a monitor added) and the window
// manager coming and going. Each test starts a private Xvfb of its own,
// without a window manager, and skips where none can start.

// GoogleTest first: Xlib defines macros (None, Bool, Status) that clash with
// its names.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include "platform/x11/X11Platform.h"
#include "x11/TestApp.h"
#include "x11/XvfbSession.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <memory>

namespace tess::platform::x11 {
namespace {

using test::TestApp;
using test::XvfbSession;

constexpr Rgb kRootColour{17, 201, 33};

// What `xrandr --fb` does: the screen takes a new size (at 96 dots per
// inch). Xvfb's one monitor covers its whole starting screen and refuses a
// smaller one, so the monitor is switched off first; the screen itself
// still shows and captures.
void resizeScreen(Display* dpy, Size size) {
    const Window root = XDefaultRootWindow(dpy);
    XRRScreenResources* resources = XRRGetScreenResources(dpy, root);
    for (int i = 0; resources != nullptr && i < resources->ncrtc; ++i) {
        XRRSetCrtcConfig(dpy, resources, resources->crtcs[i], CurrentTime, 0, 0, None, RR_Rotate_0,
                         nullptr, 0);
    }
    if (resources != nullptr) {
        XRRFreeScreenResources(resources);
    }
    XRRSetScreenSize(dpy, root, size.width, size.height, static_cast<int>(size.width * 25.4 / 96),
                     static_cast<int>(size.height * 25.4 / 96));
    XSync(dpy, False);
}

TEST(X11ScreenTest, CaptureAndPointerFollowTheScreenWhenItGrowsAndShrinks) {
    // Xvfb lets the screen shrink below its starting size and grow back to it.
    XvfbSession session({.width = 1600, .height = 1200, .windowManager = false});
    if (!session.running()) {
        GTEST_SKIP() << "no X server for desktop tests: " << session.error();
    }
    TestApp app(session.displayName());
    ASSERT_TRUE(app.connected());
    resizeScreen(app.display(), {1024, 768});
    std::string error;
    const std::unique_ptr<X11Platform> x11 =
        X11Platform::open(session.displayName().c_str(), &error);
    ASSERT_TRUE(x11) << error;
    EXPECT_EQ(x11->input().screenSize(), (Size{1024, 768}));

    // A larger mode, or a second monitor beside the first.
    resizeScreen(app.display(), {1600, 1200});
    app.paintRoot(kRootColour);
    ASSERT_TRUE(TestApp::waitUntil([&] {
        return x11->input().screenSize() == Size{1600, 1200};
    })) << "still "
        << x11->input().screenSize().width << "x" << x11->input().screenSize().height;
    RgbImage shot;
    ASSERT_TRUE(x11->desktop().capture({1500, 1100, 1509, 1109}, shot));
    EXPECT_EQ(shot.at(0, 0), kRootColour);
    EXPECT_EQ(shot.at(9, 9), kRootColour);
    x11->input().moveCursorAbsolute({1500, 1100});
    EXPECT_EQ(x11->input().cursorPosition(), (Point{1500, 1100}));
    EXPECT_EQ(x11->desktop().windowAt({1500, 1100}), x11->desktop().desktopWindow());

    resizeScreen(app.display(), {1024, 768});
    ASSERT_TRUE(TestApp::waitUntil([&] { return x11->input().screenSize() == Size{1024, 768}; }));
    EXPECT_EQ(x11->desktop().windowAt({1500, 1100}), kNoWindow);
    EXPECT_GE(x11->connection().screenChanges(), 2U);
}

// What a window manager that follows the desktop conventions leaves on the
// root: a check window that names itself.
Window announceManager(Display* dpy) {
    const Window root = XDefaultRootWindow(dpy);
    const Window check = XCreateSimpleWindow(dpy, root, -10, -10, 1, 1, 0, 0, 0);
    const Atom name = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    const unsigned long value = check;
    for (const Window w : {check, root}) {
        XChangeProperty(dpy, w, name, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
    }
    XSync(dpy, False);
    return check;
}

TEST(X11ScreenTest, TheWindowManagerIsAskedForOnceAndAgainWhenItsWindowGoesOrChanges) {
    XvfbSession session({.width = 800, .height = 600, .windowManager = false});
    if (!session.running()) {
        GTEST_SKIP() << "no X server for desktop tests: " << session.error();
    }
    TestApp app(session.displayName());
    ASSERT_TRUE(app.connected());
    std::string error;
    const std::unique_ptr<X11Platform> x11 =
        X11Platform::open(session.displayName().c_str(), &error);
    ASSERT_TRUE(x11) << error;
    const X11Display& display = x11->connection();
    EXPECT_FALSE(display.hasEwmhManager());

    const Window check = announceManager(app.display());
    ASSERT_TRUE(TestApp::waitUntil([&] { return display.hasEwmhManager(); }));
    const unsigned long before = NextRequest(display.display());
    EXPECT_TRUE(display.hasEwmhManager());
    EXPECT_TRUE(display.hasEwmhManager());
    EXPECT_EQ(NextRequest(display.display()), before) << "asked the server again";

    // The manager ends: its check window goes.
    app.destroy(check);
    EXPECT_TRUE(TestApp::waitUntil([&] { return !display.hasEwmhManager(); }));
    // Another one starts.
    announceManager(app.display());
    EXPECT_TRUE(TestApp::waitUntil([&] { return display.hasEwmhManager(); }));
}

// At 16-bit colour the server rounds what the game draws; at 24 and 30 bits
// every channel keeps 8 bits or more, and the reading can stay exact.
TEST(X11ScreenTest, SaysWhetherCapturesKeepTheGamesColoursExactly) {
    for (const auto& [depth, exact] :
         {std::pair{16, false}, std::pair{24, true}, std::pair{30, true}}) {
        SCOPED_TRACE(depth);
        XvfbSession session({.width = 640, .height = 480, .depth = depth, .windowManager = false});
        if (!session.running()) {
            GTEST_SKIP() << "no X server at depth " << depth << ": " << session.error();
        }
        std::string error;
        const std::unique_ptr<X11Platform> x11 =
            X11Platform::open(session.displayName().c_str(), &error);
        ASSERT_TRUE(x11) << error;
        EXPECT_EQ(x11->desktop().capturesExactColours(), exact);
    }
}

} // namespace
} // namespace tess::platform::x11
