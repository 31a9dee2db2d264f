/*
 * Runs Win32Desktop against real windows on the machine's own desktop. The tests open TestWindow
 * objects with known titles, places and colours, then ask the desktop about them by handle and
 * compare the answers. Window functions take an HWND and the desktop takes a WindowHandle, with
 * toHandle() turning one into the other. The results depend on the live screen, so the tests look
 * for their own windows among whatever else is open rather than expect complete lists.
 */
#include "platform/win32/Win32Desktop.h"

#include "platform/win32/Handles.h"
#include "win32/TestWindow.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tess::platform::win32 {
namespace {

using test::TestWindow;

// The byte order is the reverse of Rgb's, which takes red first: kBlue here is read back from a
// capture as {0, 0, 255}.
constexpr COLORREF kRed = 0x000000FF; // COLORREF is 0x00BBGGRR
constexpr COLORREF kGreen = 0x0000FF00;
constexpr COLORREF kBlue = 0x00FF0000;

bool contains(const std::vector<WindowHandle>& list, HWND window) {
    return std::find(list.begin(), list.end(), toHandle(window)) != list.end();
}

TEST(Win32Desktop, FindsItsOwnWindowsWithClassTitleAndRectangles) {
    TestWindow window("Tessarine test table", RECT{40, 50, 440, 350}, kRed);
    HWND child = window.addChild("Inner pane", RECT{10, 20, 110, 70}, kGreen);
    Win32Desktop desktop;

    // The child must be missing from the top-level list and turn up among the descendants, both of
    // its parent and of the desktop window. The latter shows that the search goes deeper than one
    // level.
    const auto top = desktop.topLevelWindows();
    EXPECT_TRUE(contains(top, window.hwnd()));
    EXPECT_FALSE(contains(top, child));
    const auto inside = desktop.descendants(toHandle(window.hwnd()));
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0], toHandle(child));
    EXPECT_TRUE(contains(desktop.descendants(desktop.desktopWindow()), child));

    const WindowHandle handle = toHandle(window.hwnd());
    EXPECT_TRUE(desktop.exists(handle));
    EXPECT_TRUE(desktop.isVisible(handle));
    EXPECT_FALSE(desktop.isMinimised(handle));
    EXPECT_EQ(desktop.title(handle), "Tessarine test table");
    EXPECT_EQ(desktop.className(handle), TestWindow::className());
    EXPECT_EQ(desktop.title(toHandle(child)), "Inner pane");
    EXPECT_EQ(desktop.parent(handle), kNoWindow);
    EXPECT_EQ(desktop.parent(toHandle(child)), handle);

    const Rect outer = desktop.outerRect(handle);
    EXPECT_EQ(outer, (Rect{40, 50, 440, 350}));
    // The child's place on the screen is its client offset plus (10, 20).
    const Point origin = desktop.clientOrigin(handle);
    EXPECT_GT(origin.y, outer.top); // below the caption
    EXPECT_EQ(desktop.outerRect(toHandle(child)),
              (Rect{origin.x + 10, origin.y + 20, origin.x + 110, origin.y + 70}));
    // The child covers client x 10 to 109 and y 20 to 69, so (50, 40) hits it, while (200, 200)
    // falls on the parent beside it.
    EXPECT_EQ(desktop.windowAt({origin.x + 50, origin.y + 40}), toHandle(child));
    EXPECT_EQ(desktop.windowAt({origin.x + 200, origin.y + 200}), handle);
}

TEST(Win32Desktop, AWindowThatIsGoneIsNothing) {
    Win32Desktop desktop;
    WindowHandle gone = kNoWindow;
    {
        // The inner scope destroys the window while its handle value is kept, so what follows asks
        // about a handle that was once real. Queries must then answer with empty values and
        // actions with false.
        TestWindow window("short-lived", RECT{0, 0, 200, 100}, kRed);
        gone = toHandle(window.hwnd());
    }
    EXPECT_FALSE(desktop.exists(gone));
    EXPECT_FALSE(desktop.isVisible(gone));
    EXPECT_EQ(desktop.title(gone), "");
    EXPECT_EQ(desktop.className(gone), "");
    EXPECT_EQ(desktop.outerRect(gone), Rect{});
    EXPECT_TRUE(desktop.descendants(gone).empty());
    EXPECT_FALSE(desktop.setForegroundWindow(gone));
    EXPECT_FALSE(desktop.moveWindow(gone, {0, 0, 10, 10}, true));
    EXPECT_FALSE(desktop.exists(kNoWindow));
}

TEST(Win32Desktop, MovesMinimisesAndActivates) {
    TestWindow first("first", RECT{20, 20, 320, 220}, kRed);
    TestWindow second("second", RECT{400, 20, 700, 220}, kBlue);
    Win32Desktop desktop;
    const WindowHandle a = toHandle(first.hwnd());
    const WindowHandle b = toHandle(second.hwnd());

    // The rectangle holds edges, not a size: the window becomes 400 by 260 pixels with its corner
    // at (60, 300).
    ASSERT_TRUE(desktop.moveWindow(a, {60, 300, 460, 560}, true));
    EXPECT_EQ(desktop.outerRect(a), (Rect{60, 300, 460, 560}));

    // Both windows are activated in turn, so the checks can't pass just because one of them was in
    // front already.
    EXPECT_TRUE(desktop.setForegroundWindow(a));
    EXPECT_EQ(desktop.foregroundWindow(), a);
    EXPECT_TRUE(desktop.setForegroundWindow(b));
    EXPECT_EQ(desktop.foregroundWindow(), b);
    // The stacking order follows: the active window comes first.
    const auto order = desktop.topLevelWindows();
    const auto posA = std::find(order.begin(), order.end(), a);
    const auto posB = std::find(order.begin(), order.end(), b);
    // Both must be found before their places are compared: if a were missing, posA would be the
    // end of the list and the comparison would pass for the wrong reason.
    ASSERT_NE(posA, order.end());
    ASSERT_NE(posB, order.end());
    EXPECT_LT(posB, posA);

    ShowWindow(first.hwnd(), SW_MINIMIZE);
    // Gives the window's messages time to be handled before its state is read.
    TestWindow::pump(100);
    EXPECT_TRUE(desktop.isMinimised(a));
    // A minimised window is refused, not restored: the call returns false.
    EXPECT_FALSE(desktop.setForegroundWindow(a));
}

TEST(Win32Desktop, CapturesWhatTheWindowsShow) {
    TestWindow window("capture", RECT{100, 100, 500, 400}, kRed);
    const HWND child = window.addChild("blue pane", RECT{20, 30, 120, 90}, kBlue);
    Win32Desktop desktop;
    const Rect pane = desktop.outerRect(toHandle(child));

    RgbImage image;
    // Inclusive on all four sides: one pixel more than the exclusive rectangle.
    ASSERT_TRUE(
        desktop.capture({pane.left - 5, pane.top - 5, pane.right + 4, pane.bottom + 4}, image));
    ASSERT_EQ(image.width, pane.width() + 10);
    ASSERT_EQ(image.height, pane.height() + 10);
    // Checks the pane's first and last pixels, (5, 5) and (104, 64), then a point in the margin at
    // each end. A capture shifted by one pixel would show red in one of the pane's corners.
    EXPECT_EQ(image.at(5, 5), (Rgb{0, 0, 255}));
    EXPECT_EQ(image.at(5 + pane.width() - 1, 5 + pane.height() - 1), (Rgb{0, 0, 255}));
    EXPECT_EQ(image.at(2, 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(image.at(image.width - 2, image.height - 2), (Rgb{255, 0, 0}));

    // Off the screen is black; an empty rectangle is no capture.
    ASSERT_TRUE(desktop.capture({-10, -10, 9, 9}, image));
    EXPECT_EQ(image.at(0, 0), (Rgb{0, 0, 0}));
    // With inclusive edges, 10 to 9 is 9 - 10 + 1 = 0 pixels wide. The image still holds the
    // previous capture at this point and must come back empty.
    EXPECT_FALSE(desktop.capture({10, 10, 9, 9}, image));
    EXPECT_TRUE(image.empty());
}

TEST(Win32Desktop, ReportsTheWindowsClassLists) {
    Win32Desktop desktop;
    // Checks for one known member in each list, a Chromium window class and the Windows taskbar,
    // so that other entries can be added freely.
    const auto browsers = desktop.browserWindowClasses();
    EXPECT_NE(std::find(browsers.begin(), browsers.end(), "Chrome_WidgetWin_1"), browsers.end());
    const auto excluded = desktop.excludedWindowClasses();
    EXPECT_NE(std::find(excluded.begin(), excluded.end(), "Shell_TrayWnd"), excluded.end());
}

} // namespace
} // namespace tess::platform::win32
