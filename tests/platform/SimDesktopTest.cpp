/*
 * Drives the simulated desktop through its standard scene: a browser showing a page, other windows
 * around it and a taskbar that stays on top. Window calls change the tree and the z-order, and the
 * same state then decides which window lies under a point and what a capture shows. The page is
 * painted into the browser's content area, and its painting is kept between captures while the
 * page reports an unchanged revision other than 0. Outer and content rectangles exclude their
 * right and bottom edges, while capture rectangles include them.
 */
#include "platform/sim/SimPicturePage.h"
#include "platform/sim/SimWorld.h"

#include <gtest/gtest.h>

namespace tess::platform::sim {
namespace {

// A small picture whose pixels all differ, so an offset by one shows.
RgbImage testPattern(std::int32_t width, std::int32_t height) {
    RgbImage picture(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            picture.set(x, y,
                        {static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(100 + y), 7});
        }
    }
    return picture;
}

// The order of the members matters: the page is built before the world whose browser is given a
// pointer to it, and it is destroyed after it. The scene comes last because it is filled from the
// world.
class SimDesktopTest : public ::testing::Test {
  protected:
    SimDesktopTest() : scene(world.addStandardDesktop({.page = &page, .zoomPercent = 100})) {}

    // A capture of the whole outer rectangle of a window, as the game screen
    // takes it (capture rectangles are inclusive).
    RgbImage captureWindow(WindowHandle window) {
        const Rect r = desktop().outerRect(window);
        RgbImage out;
        // The outer rectangle ends one past its last pixel and a capture ends on it, so 1 is taken
        // off the right and the bottom.
        EXPECT_TRUE(desktop().capture({r.left, r.top, r.right - 1, r.bottom - 1}, out));
        return out;
    }
    Rgb pixelAt(Point p) {
        RgbImage out;
        EXPECT_TRUE(desktop().capture({p.x, p.y, p.x, p.y}, out));
        return out.at(0, 0);
    }
    SimDesktop& desktop() { return world.desktop(); }

    SimPicturePage page{testPattern(40, 30), {200, 201, 202}};
    SimWorld world;
    StandardDesktop scene;
};

TEST_F(SimDesktopTest, StandardSceneStacksTheWindowsAndFindsTheOneUnderAPoint) {
    const Rect content = desktop().contentRect(scene.browser);
    EXPECT_EQ(desktop().topLevelWindows(),
              (std::vector<WindowHandle>{scene.taskbar, scene.browser, scene.assistant,
                                         scene.explorer, scene.notepad, scene.programManager}));
    // The active window need not be the first in the list: the taskbar stays in front of the
    // browser without being active.
    EXPECT_EQ(desktop().foregroundWindow(), scene.browser);

    struct Case {
        const char* where;
        Point point;
        WindowHandle expected;
    };
    // The page view is a child and wins over the browser inside the content area; one row above it
    // the browser itself is hit. The point (1000, 500) lies in both browser and explorer and is
    // used again below after the order changes. On a screen 1920 wide the last column is 1919, and
    // past the screen there is no window, not even the desktop.
    const Case cases[] = {
        {"page", {content.left + 5, content.top + 5}, scene.browserView},
        {"browser toolbar", {content.left + 5, content.top - 1}, scene.browser},
        {"browser frame", {40, 500}, scene.browser},
        {"explorer where the browser covers it", {1000, 500}, scene.browserView},
        {"explorer beside the browser", {1500, 600}, scene.explorer},
        {"assistant over the explorer", {1600, 350}, scene.assistant},
        {"taskbar", {100, 1060}, scene.taskbar},
        {"bare desktop", {1850, 1000}, scene.programManager},
        {"right of the screen", {1920, 10}, kNoWindow},
        {"left of the screen", {-1, 10}, kNoWindow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop().windowAt(c.point), c.expected) << c.where;
    }

    // Activating the explorer puts it before the browser but still behind the
    // topmost taskbar.
    ASSERT_TRUE(desktop().setForegroundWindow(scene.explorer));
    EXPECT_EQ(desktop().windowAt({1000, 500}), scene.explorer);
    EXPECT_EQ(desktop().topLevelWindows()[0], scene.taskbar);
    EXPECT_EQ(desktop().topLevelWindows()[1], scene.explorer);
    const WindowHandle added =
        desktop().addWindow({.className = "Late", .title = "late", .rect = {0, 1000, 300, 1080}});
    // A new window also goes behind the topmost taskbar. Both cover (100, 1060), where the taskbar
    // wins; at row 1020 the new window shows.
    EXPECT_EQ(desktop().topLevelWindows()[1], added);
    EXPECT_EQ(desktop().windowAt({100, 1060}), scene.taskbar);
    EXPECT_EQ(desktop().windowAt({100, 1020}), added);
}

TEST_F(SimDesktopTest, ParentsAndDescendantsFollowTheTree) {
    EXPECT_EQ(desktop().parent(scene.browserView), scene.browser);
    EXPECT_EQ(desktop().parent(scene.browser), kNoWindow);
    EXPECT_EQ(desktop().descendants(scene.browser), (std::vector<WindowHandle>{scene.browserView}));
    // The child's rectangle is in screen coordinates, as the lookup at (55, 105) below shows.
    const WindowHandle edgeChild = desktop().addWindow(
        {.parent = scene.browserView, .title = "microsoft edge", .rect = {50, 100, 60, 110}});
    EXPECT_EQ(desktop().descendants(scene.browser),
              (std::vector<WindowHandle>{scene.browserView, edgeChild}));
    EXPECT_EQ(desktop().topLevelOf(edgeChild), scene.browser);
    EXPECT_EQ(desktop().windowAt({55, 105}), edgeChild);
    const std::vector<WindowHandle> all = desktop().descendants(desktop().desktopWindow());
    // Six top-level windows, the page view and the child just added.
    EXPECT_EQ(all.size(), 8u);
    EXPECT_EQ(all[0], scene.taskbar);
    // An unknown parent creates nothing.
    EXPECT_EQ(desktop().addWindow({.parent = 0xDEAD}), kNoWindow);
}

TEST_F(SimDesktopTest, MinimiseHideMoveAndRemoveShowInTheQueries) {
    const Point inPage{desktop().contentRect(scene.browser).left + 300, 600};

    ASSERT_TRUE(desktop().minimise(scene.browser));
    EXPECT_TRUE(desktop().isMinimised(scene.browser));
    // Minimised and hidden are separate states: a minimised window still counts as visible, but it
    // is no longer found under a point.
    EXPECT_TRUE(desktop().isVisible(scene.browser));
    // Activation passes to the next window below, the assistant, and not to the taskbar in front.
    EXPECT_EQ(desktop().foregroundWindow(), scene.assistant);
    EXPECT_EQ(desktop().windowAt(inPage), scene.notepad);
    // A minimised window cannot be activated directly; it has to be restored first, which also
    // makes it active.
    EXPECT_FALSE(desktop().setForegroundWindow(scene.browser));
    ASSERT_TRUE(desktop().restore(scene.browser));
    EXPECT_FALSE(desktop().isMinimised(scene.browser));
    EXPECT_EQ(desktop().foregroundWindow(), scene.browser);
    EXPECT_EQ(desktop().windowAt(inPage), scene.browserView);

    ASSERT_TRUE(desktop().setVisible(scene.notepad, false));
    EXPECT_FALSE(desktop().isVisible(scene.notepad));
    EXPECT_TRUE(desktop().exists(scene.notepad));

    // Moving and sizing the browser carries the page along; its offset in the
    // window stays.
    const Point offset = desktop().pageOffset(scene.browser);
    ASSERT_TRUE(desktop().moveWindow(scene.browser, {100, 50, 100 + 451, 50 + 401}, true));
    EXPECT_EQ(desktop().outerRect(scene.browser), (Rect{100, 50, 551, 451}));
    EXPECT_EQ(desktop().pageOffset(scene.browser), offset);
    // The page keeps its distance from the upper left corner and ends 4 pixels short of the right
    // and bottom edges, so its size follows the window's.
    EXPECT_EQ(desktop().contentRect(scene.browser),
              (Rect{100 + offset.x, 50 + offset.y, 551 - 4, 451 - 4}));
    EXPECT_EQ(desktop().windowAt({1000, 500}), scene.explorer);
    // The right edge 99 lies left of 100, so the call is refused, as it is for an unknown window.
    EXPECT_FALSE(desktop().moveWindow(scene.browser, {100, 50, 99, 60}, true));
    EXPECT_FALSE(desktop().moveWindow(0xDEAD, {0, 0, 10, 10}, true));

    ASSERT_TRUE(desktop().removeWindow(scene.browser));
    EXPECT_FALSE(desktop().exists(scene.browser));
    // Removing a window takes its children with it.
    EXPECT_FALSE(desktop().exists(scene.browserView));
    EXPECT_EQ(desktop().outerRect(scene.browser), Rect{});
    EXPECT_EQ(desktop().foregroundWindow(), scene.assistant);
    // The notepad hidden above is still listed; hiding affects visibility, not membership.
    EXPECT_EQ(desktop().topLevelWindows(),
              (std::vector<WindowHandle>{scene.taskbar, scene.assistant, scene.explorer,
                                         scene.notepad, scene.programManager}));
    EXPECT_FALSE(desktop().removeWindow(SimDesktop::kDesktop));

    // With nothing left there, the desktop window itself is under the point.
    ASSERT_TRUE(desktop().removeWindow(scene.programManager));
    EXPECT_EQ(desktop().windowAt({1850, 1000}), SimDesktop::kDesktop);
}

TEST_F(SimDesktopTest, CaptureShowsThePageBelowTheToolbarAndWindowsInZOrder) {
    const Point offset = desktop().pageOffset(scene.browser);
    // 80 rows of the window lie above the page; row 79, the last of them, is checked below as
    // toolbar.
    EXPECT_EQ(offset, (Point{4, 4 + 30 + 46}));
    RgbImage shot = captureWindow(scene.browser);
    ASSERT_EQ(shot.width, 1400);
    ASSERT_EQ(shot.height, 1020);
    EXPECT_EQ(shot.at(offset.x, offset.y), page.picture.at(0, 0));
    // The picture is 40 x 30, so (39, 29) is its last pixel and column 40 already shows the page's
    // background.
    EXPECT_EQ(shot.at(offset.x + 39, offset.y + 29), page.picture.at(39, 29));
    EXPECT_EQ(shot.at(offset.x + 40, offset.y), page.background);
    EXPECT_EQ(shot.at(offset.x, offset.y - 1), palette::kToolbar);
    EXPECT_EQ(shot.at(0, 0), palette::kFrameActive);
    EXPECT_EQ(shot.at(10, 10), palette::kTitleActive);

    // At 200 % every page pixel of the picture covers two by two.
    desktop().setZoom(scene.browser, 200);
    shot = captureWindow(scene.browser);
    // Page pixel (0, 0) now covers columns and rows 0 and 1 of the content area, and page pixel
    // (1, 0) starts at column 2.
    EXPECT_EQ(shot.at(offset.x + 1, offset.y + 1), page.picture.at(0, 0));
    EXPECT_EQ(shot.at(offset.x + 2, offset.y + 1), page.picture.at(1, 0));

    // Overlaps follow the z-order; the inactive browser's frame changes colour.
    EXPECT_EQ(pixelAt({1000, 500}), page.background);
    desktop().setForegroundWindow(scene.explorer);
    EXPECT_EQ(pixelAt({1000, 500}), (Rgb{246, 246, 246}));
    EXPECT_EQ(pixelAt({901, 500}), palette::kFrameActive);
    EXPECT_EQ(pixelAt({40, 500}), palette::kFrameInactive);
    // Minimising uncovers the browser again without a change to the page.
    desktop().minimise(scene.explorer);
    EXPECT_EQ(pixelAt({1000, 500}), page.background);

    // Off the screen is black; an empty or huge rectangle is refused.
    RgbImage out;
    // Columns -2, -1 and 0 give a width of 3: the first two lie off the screen, the third is its
    // first column.
    ASSERT_TRUE(desktop().capture({-2, 0, 0, 0}, out));
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.at(0, 0), palette::kOffScreen);
    EXPECT_EQ(out.at(2, 0), palette::kDesktopBackground);
    EXPECT_FALSE(desktop().capture({10, 10, 9, 10}, out));
    // A refused capture empties the output, so an earlier picture cannot be taken for the new one.
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(desktop().capture({0, 0, 100000, 100000}, out));
}

// Counts its paintings and says when it changed.
class CountingPage final : public SimPage {
  public:
    void paint(RgbImage& canvas) override {
        ++paints;
        // Puts the revision into the picture, so a stale painting can be told from a fresh one by
        // its colour.
        canvas.set(0, 0, {static_cast<std::uint8_t>(revision), 0, 0});
    }
    std::uint64_t paintRevision() const override { return revision; }

    std::uint64_t revision = 0;
    int paints = 0;
};

TEST(SimDesktop, CaptureRepaintsThePageOnlyWhenItMayHaveChanged) {
    CountingPage page;
    SimWorld world;
    const StandardDesktop scene = world.addStandardDesktop({.page = &page});
    SimDesktop& desktop = world.desktop();
    const Rect content = desktop.contentRect(scene.browser);
    RgbImage out;
    // Captures the page's first pixel, which is enough to make the desktop paint the page if it
    // has to.
    auto capturePage = [&] {
        EXPECT_TRUE(desktop.capture({content.left, content.top, content.left, content.top}, out));
        return out.at(0, 0);
    };

    capturePage();
    capturePage();
    EXPECT_EQ(page.paints, 2); // revision 0: no promise, painted every time

    page.revision = 5;
    EXPECT_EQ(capturePage(), (Rgb{5, 0, 0}));
    EXPECT_EQ(capturePage(), (Rgb{5, 0, 0}));
    // One painting for two captures: with revision 5 reported both times, the second uses the
    // first one's result.
    EXPECT_EQ(page.paints, 3);
    page.revision = 6;
    EXPECT_EQ(capturePage(), (Rgb{6, 0, 0}));
    EXPECT_EQ(page.paints, 4);
    desktop.setZoom(scene.browser, 100);
    capturePage();
    // Setting the zoom forces a new painting although the revision is still 6.
    EXPECT_EQ(page.paints, 5);
    const Rect outer = desktop.outerRect(scene.browser);
    // One column narrower changes the size of the page, so the kept painting no longer fits.
    desktop.moveWindow(scene.browser, {outer.left, outer.top, outer.right - 1, outer.bottom}, true);
    capturePage();
    EXPECT_EQ(page.paints, 6);
    // Somewhere the page does not show, it is not painted at all.
    desktop.capture({1800, 100, 1810, 110}, out);
    EXPECT_EQ(page.paints, 6);
}

TEST(SimWorld, SameSceneGivesByteIdenticalScreens) {
    auto screenOf = [](std::int32_t zoom) {
        // Page and world are new in each call, so two equal screens cannot come from state shared
        // between them.
        SimPicturePage page(testPattern(64, 48));
        SimWorld world;
        world.addStandardDesktop({.page = &page, .zoomPercent = zoom});
        return world.desktop().render();
    };
    const RgbImage first = screenOf(110);
    EXPECT_EQ(first.width, 1920);
    EXPECT_EQ(first.height, 1080);
    EXPECT_EQ(first, screenOf(110));
    // Guards the comparison above: if the page were not drawn, different zooms would give equal
    // screens as well.
    EXPECT_NE(first, screenOf(100));
}

} // namespace
} // namespace tess::platform::sim
