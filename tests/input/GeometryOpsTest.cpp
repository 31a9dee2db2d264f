/*
 * Checks the coordinate helpers and the code that moves one window clear of a zone in another.
 * Pure point and rectangle functions run without a platform, while the fixture's tests ask a fake
 * desktop for window positions and parents. The edge rules differ between the functions: the point
 * tests count the right and bottom edges as inside, but the overlap test does not.
 */
#include "input/GeometryOps.h"

#include "input/WindowPlacement.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

using platform::fake::FakeDesktop;
using platform::fake::FakePlatform;

class GeometryTest : public ::testing::Test {
  protected:
    GeometryTest() : install_(fake_.platform) {
        // The expected numbers below rest on this window: its corner is at (50, 40), it measures
        // 800 by 600, and its client area starts 8 pixels right of and 31 below the corner.
        game_ =
            fake_.desktop
                .add({.className = "Browser", .rect = {50, 40, 850, 640}, .clientInset = {8, 31}})
                .handle;
    }

    FakePlatform fake_;
    platform::ScopedInstall install_;
    WindowHandle game_ = kNoWindow;
};

TEST_F(GeometryTest, ConvertsWindowCoordinatesToScreenAndClient) {
    Point p{10, 20};
    windowToScreen(game_, p);
    EXPECT_EQ(p, (Point{60, 60}));
    EXPECT_EQ(windowToScreen(game_, -5, 0), (Point{45, 40}));
    // The client inset is subtracted: 10 - 8 = 2 and 20 - 31 = -11. A negative result is valid and
    // means a point above the client area.
    EXPECT_EQ(windowToClient(game_, Point{10, 20}), (Point{2, -11}));
}

TEST_F(GeometryTest, PointInWindowIncludesTheFarEdges) {
    struct Case {
        Point p;
        bool inside;
    };
    // Points are relative to the window, so its place on the screen plays no part. The far corner
    // (800, 600) is inside and one pixel more in either direction is outside.
    const Case cases[] = {{{0, 0}, true},     {{800, 600}, true}, {{801, 0}, false},
                          {{0, 601}, false},  {{-1, 0}, false},   {{0, -1}, false},
                          {{400, 300}, true}, {{800, 0}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(pointInWindow(game_, c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(Geometry, PureOperations) {
    EXPECT_TRUE(pointsEqual({3, 4}, {3, 4}));
    EXPECT_FALSE(pointsEqual({3, 4}, {4, 3}));
    EXPECT_TRUE(rectsEqual({1, 2, 3, 4}, {1, 2, 3, 4}));
    EXPECT_FALSE(rectsEqual({1, 2, 3, 4}, {1, 2, 3, 5}));

    struct InRect {
        Point p;
        bool inside;
    };
    // Both far edges belong to the rectangle, so (30, 25) is inside while 31 or 26 is not.
    const Rect r{10, 20, 30, 25};
    const InRect inRect[] = {{{10, 20}, true},  {{30, 25}, true},  {{9, 20}, false},
                             {{31, 25}, false}, {{20, 19}, false}, {{20, 26}, false}};
    for (const InRect& c : inRect) {
        EXPECT_EQ(pointInRect(r, c.p), c.inside) << c.p.x << "," << c.p.y;
    }

    struct Centre {
        Rect r;
        Point centre;
    };
    // Each coordinate is (near + far + 1) / 2, so odd sums round up: 20 and 25 give 46 / 2 = 23,
    // while 10 and 30 give 41 / 2 = 20.
    const Centre centres[] = {
        {{0, 0, 9, 9}, {5, 5}},
        {{0, 0, 10, 10}, {5, 5}},
        {{10, 20, 30, 25}, {20, 23}},
        {{4, 4, 4, 4}, {4, 4}},
        {{-10, -10, -1, -1}, {-5, -5}},
        // An inverted rectangle truncates toward zero: -3 / 2 is -1.
        {{0, 0, -4, -4}, {-1, -1}},
    };
    for (const Centre& c : centres) {
        EXPECT_EQ(rectCenter(c.r), c.centre);
    }

    EXPECT_EQ(offsetRectX({1, 2, 3, 4}, 10), (Rect{11, 2, 13, 4}));
    EXPECT_EQ(offsetRectY({1, 2, 3, 4}, -10), (Rect{1, -8, 3, -6}));
}

TEST(Geometry, PointDistance) {
    EXPECT_FLOAT_EQ(pointDistance({0, 0}, {3, 4}), 5.0f);
    EXPECT_FLOAT_EQ(pointDistance({3, 4}, {0, 0}), 5.0f);
    EXPECT_FLOAT_EQ(pointDistance({7, 7}, {7, 7}), 0.0f);
    EXPECT_FLOAT_EQ(pointDistance({-1, -1}, {1, 1}), 2.8284271f);
    // Far enough apart that the squared distance needs more than 32 bits.
    EXPECT_FLOAT_EQ(pointDistance({0, 0}, {60000, 80000}), 100000.0f);
}

TEST_F(GeometryTest, TopLevelWindowClimbsToTheLastWindowBelowTheDesktop) {
    // Two ways to be top-level are covered: the game window was added without a parent, and the
    // popup names the desktop as its parent. The climb must stop below the desktop in both cases.
    const WindowHandle panel = fake_.desktop.add({.parent = game_, .className = "Panel"}).handle;
    const WindowHandle view = fake_.desktop.add({.parent = panel, .className = "View"}).handle;
    const WindowHandle underDesktop =
        fake_.desktop.add({.parent = FakeDesktop::kDesktop, .className = "Popup"}).handle;
    const WindowHandle child =
        fake_.desktop.add({.parent = underDesktop, .className = "Child"}).handle;

    EXPECT_EQ(topLevelWindow(view), game_);
    EXPECT_EQ(topLevelWindow(panel), game_);
    EXPECT_EQ(topLevelWindow(game_), game_);
    EXPECT_EQ(topLevelWindow(child), underDesktop);
    EXPECT_EQ(topLevelWindow(kNoWindow), kNoWindow);
}

TEST_F(GeometryTest, MoveWindowClearOfPutsTheOwnWindowBesideTheZone) {
    // Zone (100, 50)-(300, 250) of the game window is (150, 90)-(350, 290) on the screen.
    const Rect zone{100, 50, 300, 250};
    struct Case {
        const char* name;
        Rect own;
        std::int32_t side;
        bool moved;
        Rect after;
    };
    // Only the axis of the chosen side changes, and the size is kept. Going left, the
    // 227-pixel-wide window ends at the zone's left edge: 150 - 227 = -77, which may lie off the
    // screen. Without overlap nothing moves; a window starting at x = 350 merely touches the zone
    // that ends there, while one starting at (349, 289) still shares a pixel.
    const Case cases[] = {
        {"left", {200, 100, 427, 428}, 0, true, {-77, 100, 150, 428}},
        {"above", {200, 100, 427, 428}, 1, true, {200, -238, 427, 90}},
        {"right", {200, 100, 427, 428}, 2, true, {350, 100, 577, 428}},
        {"below", {200, 100, 427, 428}, 3, true, {200, 290, 427, 618}},
        {"unknown side", {200, 100, 427, 428}, 4, false, {200, 100, 427, 428}},
        {"negative side", {200, 100, 427, 428}, -1, false, {200, 100, 427, 428}},
        {"far away", {1000, 600, 1227, 928}, 0, false, {1000, 600, 1227, 928}},
        {"touching the zone's right edge", {350, 100, 577, 428}, 0, false, {350, 100, 577, 428}},
        {"one pixel of overlap", {349, 289, 576, 617}, 3, true, {349, 290, 576, 618}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowHandle own =
            fake_.desktop.add({.className = "Tessarine", .rect = c.own}).handle;
        EXPECT_EQ(moveWindowClearOf(own, game_, zone, c.side), c.moved);
        EXPECT_EQ(fake_.desktop.outerRect(own), c.after);
        fake_.desktop.remove(own);
    }
}

TEST_F(GeometryTest, MoveWindowClearOfLeavesEverythingWhenAWindowIsGone) {
    const WindowHandle own =
        fake_.desktop.add({.className = "Tessarine", .rect = {200, 100, 427, 428}}).handle;
    // Either window being gone is enough to refuse: first the one that holds the zone, then the
    // one to be moved.
    fake_.desktop.remove(game_);
    EXPECT_FALSE(moveWindowClearOf(own, game_, {100, 50, 300, 250}, 0));
    EXPECT_EQ(fake_.desktop.outerRect(own), (Rect{200, 100, 427, 428}));
    EXPECT_FALSE(moveWindowClearOf(9999, own, {0, 0, 100, 100}, 0));
}

} // namespace
} // namespace tess
