/*
 * Checks the switch between installed platforms and the fake desktop that other tests build on.
 * Installing nests: the end of a scope brings back the platform that was current before it. In the
 * fake desktop a window added later lies in front of earlier ones, and a point belongs to the
 * frontmost window there.
 */
#include "platform/Platform.h"

#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

namespace tess::platform {
namespace {

TEST(Platform, ScopedInstallPutsThePreviousOneBack) {
    fake::FakePlatform outer;
    fake::FakePlatform inner;
    ScopedInstall a(outer.platform);
    {
        ScopedInstall b(inner.platform);
        // Comparing addresses shows which platform is current, whatever the two clocks hold.
        EXPECT_EQ(&current().clock, &inner.clock);
    }
    EXPECT_EQ(&current().clock, &outer.clock);
}

TEST(FakeDesktop, StacksWindowsFrontToBackAndFindsTheOneUnderAPoint) {
    fake::FakeDesktop desktop;
    const WindowHandle back = desktop.add({.className = "Back", .rect = {0, 0, 800, 600}}).handle;
    const WindowHandle front =
        desktop.add({.className = "Front", .rect = {100, 100, 300, 300}}).handle;
    const WindowHandle child =
        desktop.add({.parent = front, .className = "Child", .rect = {110, 110, 150, 150}}).handle;

    // Just windows without a parent are listed, so the child is missing although it was added
    // last.
    EXPECT_EQ(desktop.topLevelWindows(), (std::vector<WindowHandle>{front, back}));
    EXPECT_EQ(desktop.windowAt({120, 120}), child);
    EXPECT_EQ(desktop.windowAt({200, 200}), front);
    EXPECT_EQ(desktop.windowAt({50, 50}), back);
    EXPECT_EQ(desktop.windowAt({900, 900}), fake::FakeDesktop::kDesktop);
    EXPECT_EQ(desktop.descendants(front), (std::vector<WindowHandle>{child}));

    desktop.setForegroundWindow(back);
    EXPECT_EQ(desktop.topLevelWindows().front(), back);
}

TEST(FakeDesktop, CaptureIsInclusiveAndCopiesTheScreen) {
    fake::FakeDesktop desktop;
    desktop.screen.set(10, 20, {1, 2, 3});
    RgbImage out;
    // Both edges are included: columns 10 to 12 and rows 20 to 21 give 3 x 2.
    ASSERT_TRUE(desktop.capture({10, 20, 12, 21}, out));
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
    EXPECT_EQ(out.at(0, 0), (Rgb{1, 2, 3}));
    // The right edge lies left of the left one, which is refused.
    EXPECT_FALSE(desktop.capture({10, 20, 9, 21}, out));
}

} // namespace
} // namespace tess::platform
