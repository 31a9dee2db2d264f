// The X11 backend against a real X server: a private Xvfb with openbox, and
// plain Xlib windows of another connection standing in for a browser.

// GoogleTest first: Xlib defines macros (None, Bool, Status) that clash with
// its names.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include "platform/x11/X11Platform.h"
#include "x11/TestApp.h"
#include "x11/XvfbSession.h"

#include <X11/Xatom.h>
#include <algorithm>
#include <memory>

namespace tess::platform::x11 {
namespace {

using test::TestApp;
using test::XvfbSession;

// A colour no window manager paints with, so that the root shows where no
// window is.
constexpr Rgb kRootColour{17, 201, 33};

Rgb pattern(std::int32_t x, std::int32_t y) {
    return {static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 5 + x / 3),
            static_cast<std::uint8_t>(x ^ y)};
}

class X11DesktopTest : public ::testing::Test {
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

    X11Desktop& desktop() { return platform_->desktop(); }

    // The backend's top-level list, cut down to the given windows.
    std::vector<WindowHandle> listed(const std::vector<Window>& ours) {
        std::vector<WindowHandle> out;
        for (const WindowHandle w : desktop().topLevelWindows()) {
            if (std::find(ours.begin(), ours.end(), w) != ours.end()) {
                out.push_back(w);
            }
        }
        return out;
    }

    Window patterned(Point position, Size size) {
        TestApp::WindowSpec spec;
        spec.netWmName = "Pattern";
        spec.position = position;
        spec.size = size;
        spec.pattern = pattern;
        return app_->createWindow(spec);
    }

    static XvfbSession* session_;
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<X11Platform> platform_;
};

XvfbSession* X11DesktopTest::session_ = nullptr;

TEST_F(X11DesktopTest, ListsWindowsFrontToBackWithTheirTitlesAndClasses) {
    struct Case {
        TestApp::WindowSpec spec;
        std::string title;
    };
    std::vector<Case> cases(3);
    cases[0].spec.instance = "chromium";
    cases[0].spec.className = "Chromium";
    cases[0].spec.netWmName = "Velmoor Jigsaw \xE2\x80\x93 Chromium";
    cases[0].title = "Velmoor Jigsaw \xE2\x80\x93 Chromium";
    // Only the old Latin-1 name: "Caf\xe9" comes out in UTF-8.
    cases[1].spec.instance = "Navigator";
    cases[1].spec.className = "firefox-esr";
    cases[1].spec.wmName = "Caf\xE9 Jigsaw";
    cases[1].title = "Caf\xC3\xA9 Jigsaw";
    // Both names: the UTF-8 one wins.
    cases[2].spec.className = "Xfce4-panel";
    cases[2].spec.wmName = "old name";
    cases[2].spec.netWmName = "new name";
    cases[2].title = "new name";

    std::vector<Window> windows;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].spec.position = {60 + 80 * static_cast<std::int32_t>(i), 60};
        windows.push_back(app_->createWindow(cases[i].spec));
        ASSERT_NE(windows.back(), None) << cases[i].spec.className;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].spec.className);
        EXPECT_EQ(desktop().title(windows[i]), cases[i].title);
        EXPECT_EQ(desktop().className(windows[i]), cases[i].spec.className);
        EXPECT_TRUE(desktop().exists(windows[i]));
        EXPECT_TRUE(desktop().isVisible(windows[i]));
        EXPECT_FALSE(desktop().isMinimised(windows[i]));
        EXPECT_EQ(desktop().parent(windows[i]), kNoWindow);
    }
    // Mapped one after the other: the last one is in front.
    EXPECT_EQ(listed(windows), (std::vector<WindowHandle>{windows[2], windows[1], windows[0]}));

    ASSERT_TRUE(desktop().setForegroundWindow(windows[0]));
    EXPECT_EQ(desktop().foregroundWindow(), windows[0]);
    EXPECT_EQ(listed(windows), (std::vector<WindowHandle>{windows[0], windows[2], windows[1]}));

    app_->destroy(windows[1]);
    ASSERT_TRUE(TestApp::waitUntil([&] { return listed(windows).size() == 2; }));
    EXPECT_FALSE(desktop().exists(windows[1]));
    EXPECT_EQ(desktop().title(windows[1]), "");
    EXPECT_EQ(desktop().className(windows[1]), "");
    EXPECT_EQ(desktop().outerRect(windows[1]), Rect{});
}

TEST_F(X11DesktopTest, TheOuterRectangleIsExactlyTheFramedWindow) {
    const Size size{320, 200};
    const Window w = patterned({150, 120}, size);
    ASSERT_NE(w, None);
    const Rect outer = desktop().outerRect(w);
    const Point origin = desktop().clientOrigin(w);
    // openbox draws a title bar and a border.
    EXPECT_LT(outer.top, origin.y);
    EXPECT_LE(outer.left, origin.x);
    EXPECT_GE(outer.right, origin.x + size.width);
    EXPECT_GE(outer.bottom, origin.y + size.height);

    // One pixel of root all around the rectangle, frame on its edges, and
    // the window's own picture where the client origin says.
    RgbImage shot;
    ASSERT_TRUE(
        desktop().capture({outer.left - 1, outer.top - 1, outer.right, outer.bottom}, shot));
    const std::int32_t w1 = outer.width() + 2;
    const std::int32_t h1 = outer.height() + 2;
    for (std::int32_t x = 0; x < w1; ++x) {
        ASSERT_EQ(shot.at(x, 0), kRootColour) << x;
        ASSERT_EQ(shot.at(x, h1 - 1), kRootColour) << x;
    }
    for (std::int32_t y = 0; y < h1; ++y) {
        ASSERT_EQ(shot.at(0, y), kRootColour) << y;
        ASSERT_EQ(shot.at(w1 - 1, y), kRootColour) << y;
    }
    EXPECT_NE(shot.at(1, 1), kRootColour);
    EXPECT_NE(shot.at(w1 - 2, h1 - 2), kRootColour);
    const std::int32_t cx = origin.x - outer.left + 1;
    const std::int32_t cy = origin.y - outer.top + 1;
    for (const Point p : {Point{0, 0}, Point{size.width - 1, 0}, Point{0, size.height - 1},
                          Point{size.width - 1, size.height - 1}, Point{17, 33}}) {
        EXPECT_EQ(shot.at(cx + p.x, cy + p.y), pattern(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST_F(X11DesktopTest, MovesAndSizesByTheOuterRectangle) {
    const Window w = patterned({150, 120}, {320, 200});
    ASSERT_NE(w, None);
    const Rect before = desktop().outerRect(w);
    const Point inset{desktop().clientOrigin(w).x - before.left,
                      desktop().clientOrigin(w).y - before.top};
    for (const Rect target : {Rect{300, 250, 300 + before.width(), 250 + before.height()},
                              Rect{20, 30, 20 + before.width() + 40, 30 + before.height() + 25}}) {
        ASSERT_TRUE(desktop().moveWindow(w, target, true));
        EXPECT_EQ(desktop().outerRect(w), target);
        EXPECT_EQ(desktop().clientOrigin(w), (Point{target.left + inset.x, target.top + inset.y}));
    }
    EXPECT_FALSE(desktop().moveWindow(w, {10, 10, 5, 5}, true));
    EXPECT_FALSE(desktop().moveWindow(0x7FFFFF0, {10, 10, 500, 500}, true));
}

struct CaptureCase {
    const char* name;
    X11Capture::Method method;
};

class X11CaptureTest : public X11DesktopTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(X11CaptureTest, CapturesAWindowPixelExact) {
    const Size size{960, 600};
    const Window w = patterned({40, 50}, size);
    ASSERT_NE(w, None);
    X11Capture capture(platform_->connection(), GetParam().method);
    EXPECT_EQ(capture.method(), GetParam().method);
    const Point o = desktop().clientOrigin(w);
    RgbImage shot;
    ASSERT_TRUE(capture.capture({o.x, o.y, o.x + size.width - 1, o.y + size.height - 1}, shot));
    ASSERT_EQ(shot.width, size.width);
    ASSERT_EQ(shot.height, size.height);
    std::int64_t wrong = 0;
    for (std::int32_t y = 0; y < size.height; ++y) {
        for (std::int32_t x = 0; x < size.width; ++x) {
            wrong += shot.at(x, y) == pattern(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_P(X11CaptureTest, BlackensTheScreenOutsideAndRefusesEmptyRectangles) {
    X11Capture capture(platform_->connection(), GetParam().method);
    const Size screen = platform_->input().screenSize();
    RgbImage shot;
    // Hanging over the bottom-right corner, where only the root shows.
    ASSERT_TRUE(capture.capture(
        {screen.width - 4, screen.height - 3, screen.width + 5, screen.height + 6}, shot));
    ASSERT_EQ(shot.width, 10);
    ASSERT_EQ(shot.height, 10);
    for (std::int32_t y = 0; y < 10; ++y) {
        for (std::int32_t x = 0; x < 10; ++x) {
            const bool onScreen = x < 4 && y < 3;
            EXPECT_EQ(shot.at(x, y), onScreen ? kRootColour : Rgb{}) << x << "," << y;
        }
    }
    EXPECT_FALSE(capture.capture({10, 10, 9, 20}, shot));
    EXPECT_TRUE(shot.empty());
}

INSTANTIATE_TEST_SUITE_P(Methods, X11CaptureTest,
                         ::testing::Values(CaptureCase{"SharedMemory",
                                                       X11Capture::Method::SharedMemory},
                                           CaptureCase{"GetImage", X11Capture::Method::GetImage}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(X11DesktopTest, TakesSharedMemoryOnALocalServer) {
    EXPECT_EQ(desktop().capturer().method(), X11Capture::Method::SharedMemory);
}

TEST_F(X11DesktopTest, FindsTheWindowUnderAPointAndItsFamily) {
    const Window top = patterned({200, 200}, {300, 200});
    ASSERT_NE(top, None);
    const Window child = app_->createChild(top, {20, 30}, {50, 40}, {200, 10, 10});
    const Window grandchild = app_->createChild(child, {5, 5}, {10, 10}, {10, 10, 200});
    const Point o = desktop().clientOrigin(top);
    const Rect outer = desktop().outerRect(top);
    const WindowHandle root = desktop().desktopWindow();

    struct Case {
        const char* where;
        Point point;
        WindowHandle expected;
    };
    const Case cases[] = {
        {"client area", {o.x + 150, o.y + 150}, top},
        {"child", {o.x + 22, o.y + 32}, child},
        {"grandchild", {o.x + 27, o.y + 37}, grandchild},
        {"title bar", {o.x + 100, outer.top + 2}, top},
        {"bare desktop", {outer.right + 5, outer.bottom + 5}, root},
        {"off the screen", {-1, 10}, kNoWindow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop().windowAt(c.point), c.expected) << c.where;
    }

    EXPECT_EQ(desktop().parent(grandchild), child);
    EXPECT_EQ(desktop().parent(child), top);
    EXPECT_EQ(desktop().parent(top), kNoWindow);
    EXPECT_EQ(desktop().descendants(top), (std::vector<WindowHandle>{child, grandchild}));
    const std::vector<WindowHandle> all = desktop().descendants(root);
    const auto at = std::find(all.begin(), all.end(), top);
    ASSERT_NE(at, all.end());
    ASSERT_GE(all.end() - at, 3);
    EXPECT_EQ(*(at + 1), child);
    EXPECT_EQ(*(at + 2), grandchild);
    // A child's rectangle is its own, in screen coordinates.
    EXPECT_EQ(desktop().outerRect(child), (Rect{o.x + 20, o.y + 30, o.x + 70, o.y + 70}));
}

TEST_F(X11DesktopTest, AMinimisedWindowIsShownButMinimisedAndCannotBeActivated) {
    const Window w = patterned({100, 100}, {200, 150});
    ASSERT_NE(w, None);
    app_->iconify(w);
    ASSERT_TRUE(TestApp::waitUntil([&] { return desktop().isMinimised(w); }));
    EXPECT_TRUE(desktop().isVisible(w));
    EXPECT_FALSE(desktop().setForegroundWindow(w));
    // The window manager hands the focus on in its own time.
    EXPECT_TRUE(TestApp::waitUntil([&] { return desktop().foregroundWindow() != w; }));
}

TEST_F(X11DesktopTest, TheActiveWindowMustBeAManagedWindow) {
    const Window w = patterned({100, 100}, {200, 150});
    const Window other = patterned({400, 100}, {200, 150});
    ASSERT_NE(w, None);
    ASSERT_NE(other, None);
    ASSERT_TRUE(desktop().setForegroundWindow(other));
    EXPECT_EQ(desktop().foregroundWindow(), other);
    // A stale name, as a window manager leaves it when a window vanishes
    // before it notices.
    const Window gone = XCreateSimpleWindow(app_->display(), app_->root(), 0, 0, 10, 10, 0, 0, 0);
    app_->destroy(gone);
    const unsigned long value = gone;
    XChangeProperty(app_->display(), app_->root(),
                    XInternAtom(app_->display(), "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(app_->display(), False);
    EXPECT_EQ(desktop().foregroundWindow(), kNoWindow);
    EXPECT_TRUE(desktop().setForegroundWindow(w));
    EXPECT_EQ(desktop().foregroundWindow(), w);
}

// Within a pass the backend answers a repeated question from what it read,
// and asks again after moving a window itself; a new pass sees what other
// programs changed in between.
TEST_F(X11DesktopTest, WithinAPassAWindowIsAskedAboutOnceAndAnewAfterAMove) {
    const Window w = patterned({150, 120}, {320, 200});
    ASSERT_NE(w, None);
    Display* dpy = platform_->connection().display();
    Rect first;
    {
        const DesktopPass pass(desktop());
        first = desktop().outerRect(w);
        EXPECT_EQ(desktop().title(w), "Pattern");
        const unsigned long before = NextRequest(dpy);
        EXPECT_EQ(desktop().outerRect(w), first);
        EXPECT_EQ(desktop().title(w), "Pattern");
        EXPECT_TRUE(desktop().isVisible(w));
        EXPECT_EQ(NextRequest(dpy), before) << "a repeated question went to the server";

        const Rect moved{first.left + 40, first.top + 30, first.right + 40, first.bottom + 30};
        ASSERT_TRUE(desktop().moveWindow(w, moved, true));
        EXPECT_EQ(desktop().outerRect(w), moved);
    }
    // Another program moves it back between two passes.
    XMoveWindow(app_->display(), w, 150, 120);
    XSync(app_->display(), False);
    ASSERT_TRUE(TestApp::waitUntil([&] {
        const DesktopPass pass(desktop());
        return desktop().outerRect(w) == first;
    }));
}

// Other programs' windows come and go at any moment: one that vanishes
// between two requests of a pass gives "no window" answers, and the pass
// (and the process) go on.
TEST_F(X11DesktopTest, AWindowThatVanishesWithinAPassGivesNoWindowAndThePassEndsCleanly) {
    const Window w = patterned({150, 120}, {320, 200});
    ASSERT_NE(w, None);
    const Window child = app_->createChild(w, {10, 10}, {50, 40}, Rgb{200, 10, 10});
    ASSERT_NE(child, None);
    const Window untouched = patterned({600, 120}, {200, 150});
    ASSERT_NE(untouched, None);
    {
        const DesktopPass pass(desktop());
        const Rect outer = desktop().outerRect(w);
        EXPECT_NE(desktop().outerRect(child), Rect{});
        EXPECT_EQ(desktop().title(w), "Pattern");

        app_->destroy(w); // takes the child with it

        // What the pass read stands; everything asked anew finds nothing.
        EXPECT_EQ(desktop().outerRect(w), outer);
        EXPECT_TRUE(desktop().descendants(w).empty());
        EXPECT_FALSE(desktop().isMinimised(w));
        EXPECT_EQ(desktop().className(w), "");
        // A request without a reply about the vanished child: its error
        // comes back later, into this pass's trap.
        EXPECT_FALSE(desktop().moveWindow(child, {20, 20, 60, 60}, true));
        EXPECT_FALSE(desktop().setForegroundWindow(w));
        RgbImage shot;
        EXPECT_TRUE(desktop().capture(outer, shot));
        // The rest of the desktop still answers.
        EXPECT_EQ(desktop().title(untouched), "Pattern");
    }
    EXPECT_FALSE(desktop().exists(w));
    EXPECT_FALSE(desktop().exists(child));
    EXPECT_EQ(desktop().outerRect(w), Rect{});
    EXPECT_TRUE(desktop().exists(untouched));
}

} // namespace
} // namespace tess::platform::x11
