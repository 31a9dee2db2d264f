/*
 * Checks how pixels are turned into the 0 to 65535 range that Windows uses for absolute pointer
 * moves, then sends real input and reads its effect back. The first two tests are pure arithmetic
 * and touch no device. The others move the real pointer and press real buttons and keys, so they
 * need a live desktop, and whatever is pressed must be released again. After a press or release
 * they pump messages before looking at the result.
 */
#include "platform/win32/Win32Input.h"

#include "win32/TestWindow.h"

#include <gtest/gtest.h>

namespace tess::platform::win32 {
namespace {

using test::TestWindow;

TEST(Win32Input, NormalisedCoordinatesMapBackToTheSamePixel) {
    // The system maps d back to floor(d * extent / 65536); every pixel of
    // common screen sizes must come back as itself.
    for (const std::int32_t extent : {600, 768, 1024, 1080, 1280, 1366, 1920, 2560, 3840}) {
        // Trying each pixel matters because rounding errors show up at scattered positions, not
        // just at the edges.
        for (std::int32_t x = 0; x < extent; ++x) {
            const std::int32_t d = normalisedCoordinate(x, extent);
            ASSERT_TRUE(d >= 0 && d <= 65535) << x << " of " << extent;
            // The integer division is the system's floor, because d has just been checked not to
            // be negative.
            ASSERT_EQ(std::int64_t{d} * extent / 65536, x) << x << " of " << extent;
        }
    }
    struct Case {
        std::int32_t pixel;
        std::int32_t extent;
        std::int32_t expected;
    };
    // The expected values are rounded up. Pixel 1 of 1280 lies at 65536 / 1280 = 51.2: sending 51
    // would map back to 51 * 1280 / 65536 = 0.99, pixel 0, whereas 52 gives 1.02, pixel 1. Pixel
    // 512 of 1024 divides evenly and stays at 32768.
    const Case cases[] = {
        {0, 1024, 0},       {1, 1280, 52}, {1279, 1280, 65485},
        {512, 1024, 32768}, {5, 1, 0}, // a one-pixel screen has nowhere to go
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalisedCoordinate(c.pixel, c.extent), c.expected)
            << c.pixel << " of " << c.extent;
    }
}

TEST(Win32Input, NormalisesOverTheVirtualDesktopOfEveryMonitor) {
    // The system maps an absolute move over the virtual desktop back to
    // left + floor(d * width / 65536) (and the same for y).
    struct Desktop {
        const char* what;
        Rect rect;
    };
    const Desktop desktops[] = {
        {"one 1920x1080 monitor", {0, 0, 1920, 1080}},
        {"a second 1920x1080 right of a 1280x1024 primary", {0, 0, 3200, 1080}},
        {"a 1280x1024 monitor left of and above a 1920x1080 primary", {-1280, -200, 1920, 1080}},
        {"a monitor above the primary", {0, -1440, 2560, 1080}},
    };
    for (const Desktop& desktop : desktops) {
        const Rect r = desktop.rect;
        for (std::int32_t x = r.left; x < r.right; ++x) {
            // Walks y down one row for each column and starts again at the top. None of these
            // desktops is taller than it is wide, so a single pass over x visits each row too.
            const std::int32_t y = r.top + (x - r.left) % r.height();
            const Point d = normalisedPoint({x, y}, r);
            ASSERT_TRUE(d.x >= 0 && d.x <= 65535 && d.y >= 0 && d.y <= 65535)
                << desktop.what << ": " << x << "," << y;
            // Only the offset from the left edge is scaled. With left at -1280 and a width of
            // 3200, pixel 0 is sent as offset 1280, and adding left back gives 0.
            ASSERT_EQ(r.left + std::int64_t{d.x} * r.width() / 65536, x) << desktop.what;
            ASSERT_EQ(r.top + std::int64_t{d.y} * r.height() / 65536, y) << desktop.what;
        }
    }
    // With one monitor the move is the one normalised over the primary
    // screen, pixel for pixel.
    for (const Point p : {Point{0, 0}, Point{1, 1}, Point{959, 540}, Point{1919, 1079}}) {
        EXPECT_EQ(normalisedPoint(p, {0, 0, 1920, 1080}),
                  (Point{normalisedCoordinate(p.x, 1920), normalisedCoordinate(p.y, 1080)}));
    }
    // A move to (1480, 10) on a second monitor right of a 1280-pixel primary
    // must not stop at the primary's edge.
    const Point d = normalisedPoint({1480, 10}, {0, 0, 3200, 1080});
    EXPECT_EQ(std::int64_t{d.x} * 3200 / 65536, 1480);
}

TEST(Win32Input, PutsThePointerOnExactlyThePixel) {
    Win32Input input;
    const Size screen = input.screenSize();
    ASSERT_GT(screen.width, 100);
    ASSERT_GT(screen.height, 100);
    const Point targets[] = {{0, 0},
                             {1, 1},
                             {screen.width / 2, screen.height / 3},
                             {screen.width - 1, screen.height - 1},
                             {123, 457}};
    // The position is read back after each move, so the whole path through the system is tested
    // and not just the arithmetic. The return value is the number of events sent.
    for (const Point p : targets) {
        EXPECT_EQ(input.moveCursorAbsolute(p), 1u);
        EXPECT_EQ(input.cursorPosition(), p) << p.x << "," << p.y;
    }
    // The corners of the virtual desktop (every monitor's pixels).
    const Rect desktop = input.virtualDesktop();
    for (const Point p :
         {Point{desktop.left, desktop.top}, Point{desktop.right - 1, desktop.bottom - 1},
          Point{desktop.right - 1, desktop.top}}) {
        EXPECT_EQ(input.moveCursorAbsolute(p), 1u);
        EXPECT_EQ(input.cursorPosition(), p) << p.x << "," << p.y;
    }
}

TEST(Win32Input, APressLandsInTheWindowUnderThePointer) {
    TestWindow window("press target", RECT{200, 150, 600, 450}, 0x00FFFFFF);
    Win32Input input;
    POINT origin{0, 0};
    // The title bar and border shift the client area by an amount that depends on the system's
    // settings, so its corner is asked for and not worked out from the window's rectangle.
    ClientToScreen(window.hwnd(), &origin);
    // Input is sent by physical button. With the buttons swapped it is the right one that makes
    // the primary click, so the choice follows the user's setting.
    const MouseButton primary = input.buttonsSwapped() ? MouseButton::Right : MouseButton::Left;

    input.moveCursorAbsolute({origin.x + 37, origin.y + 64});
    // A failed EXPECT lets the test go on, so the release below is still sent and the button isn't
    // left held for the whole session.
    EXPECT_EQ(input.buttonDown(primary), 1u);
    TestWindow::pump(50);
    EXPECT_TRUE(input.isKeyDown(Key::LeftButton) || input.isKeyDown(Key::RightButton));
    EXPECT_EQ(input.buttonUp(primary), 1u);
    TestWindow::pump(50);
    EXPECT_FALSE(input.isKeyDown(Key::LeftButton));

    ASSERT_EQ(window.presses().size(), 1u);
    // The window reports client coordinates, so the press must arrive at the very offsets added to
    // the origin above.
    EXPECT_EQ(window.presses()[0].x, 37);
    EXPECT_EQ(window.presses()[0].y, 64);
}

TEST(Win32Input, KeysGoDownAndUp) {
    TestWindow window("keys", RECT{10, 10, 210, 110}, 0x00FFFFFF);
    Win32Input input;
    // Needs Control to be up when the test starts, also on the real keyboard; otherwise the change
    // seen below would prove nothing.
    EXPECT_FALSE(input.isKeyDown(Key::Control));
    EXPECT_EQ(input.keyDown(Key::Control), 1u);
    TestWindow::pump(30);
    EXPECT_TRUE(input.isKeyDown(Key::Control));
    EXPECT_EQ(input.keyUp(Key::Control), 1u);
    TestWindow::pump(30);
    EXPECT_FALSE(input.isKeyDown(Key::Control));
}

TEST(Win32Input, ReportsTheScreen) {
    Win32Input input;
    // The DPI depends on the user's display settings, so only a lower bound is checked. The width
    // must be that of the primary screen, which is what SM_CXSCREEN gives, and not of the whole
    // virtual desktop.
    EXPECT_GE(input.dpi(), 72u);
    EXPECT_EQ(input.screenSize().width, GetSystemMetrics(SM_CXSCREEN));
}

} // namespace
} // namespace tess::platform::win32
