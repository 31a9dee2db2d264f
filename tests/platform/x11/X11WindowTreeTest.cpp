// The X11 backend where a window manager keeps no client list and where the
// screen is read from the windows themselves, as under Weston's Xwayland,
// played on a private Xvfb.

// GoogleTest first: Xlib defines macros (None, Bool, Status) that clash with
// its names.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include "platform/x11/X11Platform.h"
#include "platform/x11/X11WindowCapture.h"
#include "x11/TestApp.h"
#include "x11/XvfbSession.h"

#include <X11/Xatom.h>
#include <algorithm>
#include <memory>

namespace tess::platform::x11 {
namespace {

using test::TestApp;
using test::XvfbSession;

constexpr Rgb kRootColour{17, 201, 33};

// A manager that names itself (so the desktop conventions are taken to be
// followed) and keeps the active window, but publishes no client list:
// what Weston's window manager does for Xwayland.
class NoClientListTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        session_ = new XvfbSession(XvfbSession::Options{.windowManager = false});
    }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
    }

    void SetUp() override {
        if (!session_->running()) {
            GTEST_SKIP() << "no X server for desktop tests: " << session_->error();
        }
        dpy_ = XOpenDisplay(session_->displayName().c_str());
        ASSERT_NE(dpy_, nullptr);
        root_ = XDefaultRootWindow(dpy_);
        const Window check = XCreateSimpleWindow(dpy_, root_, -10, -10, 1, 1, 0, 0, 0);
        const Atom supporting = XInternAtom(dpy_, "_NET_SUPPORTING_WM_CHECK", False);
        for (const Window w : {root_, check}) {
            XChangeProperty(dpy_, w, supporting, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&check), 1);
        }
        std::string error;
        platform_ = X11Platform::open(session_->displayName().c_str(), &error);
        ASSERT_TRUE(platform_) << error;
    }

    void TearDown() override {
        platform_.reset();
        if (dpy_ != nullptr) {
            XCloseDisplay(dpy_); // its windows and root properties go with it
        }
    }

    Window window(Point at, bool mapped) {
        const Window w = XCreateSimpleWindow(dpy_, root_, at.x, at.y, 200, 150, 0, 0, 0xFFFFFF);
        if (mapped) {
            XMapWindow(dpy_, w);
        }
        XSync(dpy_, False);
        return w;
    }

    void setState(Window w, unsigned long state) {
        const Atom wmState = XInternAtom(dpy_, "WM_STATE", False);
        const unsigned long data[2] = {state, None};
        XChangeProperty(dpy_, w, wmState, wmState, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data), 2);
        XSync(dpy_, False);
    }

    std::vector<WindowHandle> listed(const std::vector<Window>& ours) {
        std::vector<WindowHandle> out;
        for (const WindowHandle w : platform_->desktop().topLevelWindows()) {
            if (std::find(ours.begin(), ours.end(), w) != ours.end()) {
                out.push_back(w);
            }
        }
        return out;
    }

    static XvfbSession* session_;
    Display* dpy_ = nullptr;
    Window root_ = None;
    std::unique_ptr<X11Platform> platform_;
};

XvfbSession* NoClientListTest::session_ = nullptr;

TEST_F(NoClientListTest, ListsTheShownWindowsInTheServersStackingOrder) {
    X11Desktop& desktop = platform_->desktop();
    const Window back = window({10, 10}, true);
    const Window hidden = window({40, 40}, false);
    const Window minimised = window({70, 70}, false);
    setState(minimised, 3); // iconic: its manager keeps it minimised
    const Window front = window({100, 100}, true);
    const std::vector<Window> ours{back, hidden, minimised, front};

    EXPECT_EQ(listed(ours), (std::vector<WindowHandle>{front, minimised, back}));
    XRaiseWindow(dpy_, back);
    XSync(dpy_, False);
    EXPECT_EQ(listed(ours), (std::vector<WindowHandle>{back, front, minimised}));

    // The active window counts when it is one of the shown windows.
    const Atom active = XInternAtom(dpy_, "_NET_ACTIVE_WINDOW", False);
    for (const Window named : {front, hidden}) {
        XChangeProperty(dpy_, root_, active, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&named), 1);
        XSync(dpy_, False);
        EXPECT_EQ(desktop.foregroundWindow(), named == front ? front : kNoWindow);
    }
}

// The same desktop read from the root and from the windows: wherever a
// window is, the two captures agree pixel for pixel, frames and a window
// half over another included.
class WindowCaptureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { session_ = new XvfbSession(); }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
    }
    void SetUp() override {
        if (!session_->running()) {
            GTEST_SKIP() << "no X server for desktop tests: " << session_->error();
        }
        app_ = std::make_unique<TestApp>(session_->displayName());
        ASSERT_TRUE(app_->connected());
        app_->paintRoot(kRootColour);
        std::string error;
        platform_ = X11Platform::open(session_->displayName().c_str(), &error);
        ASSERT_TRUE(platform_) << error;
    }
    static XvfbSession* session_;
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<X11Platform> platform_;
};

XvfbSession* WindowCaptureTest::session_ = nullptr;

TEST_F(WindowCaptureTest, PaintsTheWindowsBackToFrontAsTheScreenShowsThem) {
    const X11Display& display = platform_->connection();
    EXPECT_TRUE(rootReadable(display));
    EXPECT_EQ(platform_->desktop().captureSource().rfind("the root window", 0), 0u);

    TestApp::WindowSpec under;
    under.position = {60, 80};
    under.size = {400, 300};
    under.pattern = [](std::int32_t x, std::int32_t y) {
        return Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90};
    };
    TestApp::WindowSpec over = under;
    over.position = {300, 200};
    over.pattern = [](std::int32_t x, std::int32_t y) {
        return Rgb{200, static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(y)};
    };
    ASSERT_NE(app_->createWindow(under), None);
    ASSERT_NE(app_->createWindow(over), None);

    // Hanging over the screen's left edge, where neither capture can read.
    const Rect area{-20, 40, 760, 560};
    RgbImage fromRoot;
    RgbImage fromWindows;
    ASSERT_TRUE(platform_->desktop().capturer().capture(area, fromRoot));
    X11WindowCapture windows(display);
    ASSERT_TRUE(windows.capture(area, fromWindows));
    ASSERT_EQ(fromWindows.width, fromRoot.width);
    ASSERT_EQ(fromWindows.height, fromRoot.height);
    std::int64_t windowPixels = 0;
    std::int64_t wrong = 0;
    for (std::int32_t y = 0; y < fromRoot.height; ++y) {
        for (std::int32_t x = 0; x < fromRoot.width; ++x) {
            const Rgb seen = fromRoot.at(x, y);
            if (seen == kRootColour || x + area.left < 0) {
                // No window there: no picture of its own to read.
                wrong += fromWindows.at(x, y) == Rgb{} ? 0 : 1;
                continue;
            }
            ++windowPixels;
            wrong += fromWindows.at(x, y) == seen ? 0 : 1;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Both windows and their frames: more than one window's worth.
    EXPECT_GT(windowPixels, 400 * 300 + 100 * 100);
}

} // namespace
} // namespace tess::platform::x11
