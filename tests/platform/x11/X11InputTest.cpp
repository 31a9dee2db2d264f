// XTest input on a private Xvfb with openbox, read back through another
// connection the way the server itself reports it.

// GoogleTest first: Xlib defines macros (None, Bool, Status) that clash with
// its names.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include "platform/x11/X11Platform.h"
#include "x11/TestApp.h"
#include "x11/XvfbSession.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <memory>

namespace tess::platform::x11 {
namespace {

using test::TestApp;
using test::XvfbSession;

// Drives the X11 backend's pointer, buttons and keys and checks the outcome from a second client.
// The suite shares one X server, while SetUp opens two fresh connections to it: input goes out
// through platform_ and is read back through app_, so the backend's own idea of its state is not
// taken on trust. The pointer mapping and the root window's properties belong to the server and
// outlive a test, so a test that changes them has to put them back.
class X11InputTest : public ::testing::Test {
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
        std::string error;
        platform_ = X11Platform::open(session_->displayName().c_str(), &error);
        ASSERT_TRUE(platform_) << error;
        // input() dereferences platform_, so this has to follow the check that open succeeded.
        ASSERT_TRUE(input().canSynthesise());
    }

    void TearDown() override {
        // GoogleTest calls TearDown after a skipped SetUp too, and then app_ is still null.
        // Otherwise the normal button order comes back even if a test stopped in the middle of a
        // swapped case.
        if (app_) {
            setSwapped(false);
        }
    }

    X11Input& input() { return platform_->input(); }

    // The pointer as the server reports it to another client.
    struct Pointer {
        Point position;
        unsigned int mask = 0;
    };
    Pointer pointer() {
        Window root = None;
        Window child = None;
        int x = 0;
        int y = 0;
        Pointer p;
        XQueryPointer(app_->display(), app_->root(), &root, &child, &p.position.x, &p.position.y,
                      &x, &y, &p.mask);
        return p;
    }

    void setSwapped(bool swapped) {
        unsigned char map[256];
        // The index is the physical button less one, the value the logical button it sends:
        // swapping makes physical 1 send 3 and physical 3 send 1. The length n must go back
        // unchanged, as the server rejects a map of another length.
        const int n = XGetPointerMapping(app_->display(), map, sizeof map);
        map[0] = swapped ? 3 : 1;
        map[2] = swapped ? 1 : 3;
        // The server answers MappingBusy while a button whose mapping would change is held, so
        // callers release buttons first. A failure here leaves this helper, not the test that
        // called it.
        ASSERT_EQ(XSetPointerMapping(app_->display(), map, n), MappingSuccess);
        XSync(app_->display(), False);
    }

    static XvfbSession* session_;
    std::unique_ptr<TestApp> app_;
    std::unique_ptr<X11Platform> platform_;
};

XvfbSession* X11InputTest::session_ = nullptr;

TEST_F(X11InputTest, EveryMoveLandsOnThePixelAskedForAlongARowAndAColumn) {
    const Size screen = input().screenSize();
    ASSERT_EQ(screen, (Size{1280, 1024}));
    // Row 512 and column 426 (1280 / 3, rounded down). A rounding error in the conversion might
    // show at a few coordinates only, hence the sweep over whole lines.
    const std::int32_t row = screen.height / 2;
    for (std::int32_t x = 0; x < screen.width; ++x) {
        ASSERT_EQ(input().moveCursorAbsolute({x, row}), 1U);
        ASSERT_EQ(pointer().position, (Point{x, row}));
    }
    const std::int32_t column = screen.width / 3;
    for (std::int32_t y = 0; y < screen.height; ++y) {
        ASSERT_EQ(input().moveCursorAbsolute({column, y}), 1U);
        ASSERT_EQ(pointer().position, (Point{column, y}));
    }
    EXPECT_EQ(input().cursorPosition(), (Point{column, screen.height - 1}));
}

TEST_F(X11InputTest, MovesOffTheScreenStopAtItsEdge) {
    const Size s = input().screenSize();
    // The axes are limited separately: (-5, 7) keeps its 7. The last valid pixel is size minus
    // one, so x = 1280 already lands on 1279.
    const struct {
        Point asked;
        Point landed;
    } cases[] = {
        {{-5, 7}, {0, 7}},
        {{12, -40}, {12, 0}},
        {{s.width + 3, s.height + 3}, {s.width - 1, s.height - 1}},
        {{s.width, 100}, {s.width - 1, 100}},
    };
    for (const auto& c : cases) {
        input().moveCursorAbsolute(c.asked);
        EXPECT_EQ(pointer().position, c.landed) << c.asked.x << "," << c.asked.y;
        EXPECT_EQ(input().cursorPosition(), c.landed);
    }
}

TEST_F(X11InputTest, ButtonsArePhysicalAndTheMappingSaysWhichIsPrimary) {
    struct Case {
        bool swapped;
        MouseButton button;
        unsigned int logicalMask; // what applications see
    };
    const Case cases[] = {
        {false, MouseButton::Left, Button1Mask},
        {false, MouseButton::Right, Button3Mask},
        {true, MouseButton::Left, Button3Mask},
        {true, MouseButton::Right, Button1Mask},
    };
    input().moveCursorAbsolute({5, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.swapped ? "swapped " : "") +
                     (c.button == MouseButton::Left ? "left" : "right"));
        setSwapped(c.swapped);
        EXPECT_EQ(input().buttonsSwapped(), c.swapped);
        // Derived from the physical button, not from the mask: with the buttons swapped, pressing
        // Left shows Button3Mask to applications while isKeyDown must still report LeftButton.
        const Key pressed = c.button == MouseButton::Left ? Key::LeftButton : Key::RightButton;
        const Key other = c.button == MouseButton::Left ? Key::RightButton : Key::LeftButton;

        ASSERT_EQ(input().buttonDown(c.button), 1U);
        EXPECT_EQ(pointer().mask & (Button1Mask | Button3Mask), c.logicalMask);
        EXPECT_TRUE(input().isKeyDown(pressed));
        EXPECT_FALSE(input().isKeyDown(other));

        // The release also lets the next case change the mapping.
        ASSERT_EQ(input().buttonUp(c.button), 1U);
        EXPECT_EQ(pointer().mask & (Button1Mask | Button3Mask), 0U);
        EXPECT_FALSE(input().isKeyDown(pressed));
    }
}

TEST_F(X11InputTest, ControlAndZeroReachTheActiveWindow) {
    TestApp::WindowSpec spec;
    spec.netWmName = "keys";
    spec.eventMask = KeyPressMask | KeyReleaseMask;
    const Window w = app_->createWindow(spec);
    ASSERT_NE(w, None);
    // Synthesised keys go to the window that has the focus, so nothing is pressed until the server
    // names w as its holder.
    ASSERT_TRUE(platform_->desktop().setForegroundWindow(w));
    // openbox hands the focus over right after activating.
    ASSERT_TRUE(TestApp::waitUntil([&] {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(app_->display(), &focus, &revert);
        return focus == w;
    }));

    EXPECT_FALSE(input().isKeyDown(Key::Control));
    ASSERT_EQ(input().keyDown(Key::Control), 1U);
    EXPECT_TRUE(input().isKeyDown(Key::Control));
    ASSERT_EQ(input().keyDown(Key::Digit0), 1U);
    EXPECT_TRUE(input().isKeyDown(Key::Digit0));
    ASSERT_EQ(input().keyUp(Key::Digit0), 1U);
    ASSERT_EQ(input().keyUp(Key::Control), 1U);
    EXPECT_FALSE(input().isKeyDown(Key::Control));
    EXPECT_FALSE(input().isKeyDown(Key::Digit0));

    struct Seen {
        int type;
        KeySym key;
        bool control;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    // The result is not checked: after a timeout the comparison below fails and shows what did
    // arrive. XPending guards XNextEvent, which would block on an empty queue.
    TestApp::waitUntil([&] {
        while (XPending(app_->display()) > 0) {
            XEvent e{};
            XNextEvent(app_->display(), &e);
            if (e.type == KeyPress || e.type == KeyRelease) {
                seen.push_back(
                    {e.type, XLookupKeysym(&e.xkey, 0), (e.xkey.state & ControlMask) != 0});
            }
        }
        return seen.size() >= 4;
    });
    // An event's state is the modifiers just before it, so Control's own press shows false and its
    // own release true.
    const std::vector<Seen> expected{{KeyPress, XK_Control_L, false},
                                     {KeyPress, XK_0, true},
                                     {KeyRelease, XK_0, true},
                                     {KeyRelease, XK_Control_L, true}};
    EXPECT_EQ(seen, expected);
}

TEST_F(X11InputTest, ReportsTheScreenDensity) {
    // The session's server was started at 96 dots per inch.
    EXPECT_EQ(input().dpi(), 96U);
    // A desktop's Xft.dpi wins; it is read when the connection opens.
    const std::string resources = "Xft.dpi:\t144\n";
    XChangeProperty(app_->display(), app_->root(), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    // Pushes the buffered change to the server before the other connection opens and looks for it.
    XSync(app_->display(), False);
    std::string error;
    const std::unique_ptr<X11Platform> again =
        X11Platform::open(session_->displayName().c_str(), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->input().dpi(), 144U);
    // Left in place, the property would give later connections 144 instead of the server's 96.
    XDeleteProperty(app_->display(), app_->root(), XA_RESOURCE_MANAGER);
    XSync(app_->display(), False);
}

} // namespace
} // namespace tess::platform::x11
