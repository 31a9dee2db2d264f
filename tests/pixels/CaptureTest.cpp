/*
 * Runs the pixel operations against a fake desktop whose pixels encode their own coordinates, so a
 * wrong offset shows as a wrong colour. Taking a snapshot copies the window's part of the screen
 * into the shared pixel state, and later reads of that window are answered from this copy. Reads
 * of the desktop window go to the screen again and raise the capture count. The snapshot must
 * therefore be taken again after a change to the screen before a window read can see it.
 */
#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

using platform::fake::FakeDesktop;
using platform::fake::FakePlatform;
using platform::fake::FakeWindow;

class Capture : public ::testing::Test {
  protected:
    void SetUp() override {
        resetPixelState();
        // The screen's pixel (x, y) is (x % 256, y % 256, 7).
        fake.desktop.screen = RgbImage(300, 200);
        for (std::int32_t y = 0; y < 200; ++y) {
            for (std::int32_t x = 0; x < 300; ++x) {
                fake.desktop.screen.set(x, y, screenAt(x, y));
            }
        }
        FakeWindow w;
        w.className = "Browser";
        w.rect = Rect{40, 30, 140, 90}; // right and bottom exclusive
        game = fake.desktop.add(w).handle;
    }
    void TearDown() override { resetPixelState(); }

    // Values wrap at 256, so on this 300-wide screen column 256 repeats column 0. The window's
    // columns 40 to 140 and rows 30 to 90 stay below that, which gives each snapshot pixel its own
    // colour.
    static Rgb screenAt(std::int32_t x, std::int32_t y) {
        return {static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y % 256), 7};
    }

    FakePlatform fake;
    // Declared after the fake it points into, so it is destroyed first.
    platform::ScopedInstall installed{fake.platform};
    WindowHandle game = kNoWindow;
};

TEST_F(Capture, SnapshotCoversTheOuterRectangleWithItsRightAndBottomEdge) {
    takeWindowSnapshot(game);
    const BoardImage& snapshot = pixelState().windowSnapshot;
    // The window is 100 x 60, but the snapshot takes in column 140 and row 90 as well, hence 101 x
    // 61.
    ASSERT_EQ(snapshot.size(), (Size{101, 61}));
    EXPECT_EQ(snapshot.pixel(0, 0), screenAt(40, 30));
    EXPECT_EQ(snapshot.pixel(100, 60), screenAt(140, 90));
    EXPECT_EQ(fake.desktop.captureCount, 1);
}

TEST_F(Capture, WindowReadsCropTheSnapshotAndNeverTheLiveScreen) {
    takeWindowSnapshot(game);
    // The screen changes after the snapshot; reads of this reading must not
    // see it.
    fake.desktop.screen.set(50, 40, Rgb{255, 0, 0});
    const BoardImage crop = captureWindowRect(game, Rect{5, 6, 14, 12});
    ASSERT_EQ(crop.size(), (Size{10, 7}));
    EXPECT_EQ(crop.pixel(0, 0), screenAt(45, 36));
    // Window (5 + 5, 6 + 4) is screen (50, 40), the pixel just painted red; the crop still has its
    // old colour.
    EXPECT_EQ(crop.pixel(5, 4), screenAt(50, 40));
    EXPECT_EQ(countColourInWindow(game, Rgb{255, 0, 0}, Rect{0, 0, 100, 60}, 0), 0);
    EXPECT_EQ(fake.desktop.captureCount, 1);

    // The desktop window reads the live screen in screen coordinates.
    const BoardImage live = captureWindowRect(fake.desktop.desktopWindow(), Rect{50, 40, 51, 41});
    ASSERT_EQ(live.size(), (Size{2, 2}));
    EXPECT_EQ(live.pixel(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(
        countColourInWindow(fake.desktop.desktopWindow(), Rgb{255, 0, 0}, Rect{0, 0, 299, 199}, 0),
        1);
    // One snapshot plus two desktop reads.
    EXPECT_EQ(fake.desktop.captureCount, 3);
}

TEST_F(Capture, NewSnapshotReplacesTheOldOne) {
    takeWindowSnapshot(game);
    fake.desktop.screen.set(40, 30, Rgb{1, 1, 1});
    takeWindowSnapshot(game);
    EXPECT_EQ(pixelState().windowSnapshot.pixel(0, 0), (Rgb{1, 1, 1}));
    // A window that is gone leaves no snapshot, never the old frame.
    fake.desktop.remove(game);
    takeWindowSnapshot(game);
    EXPECT_TRUE(pixelState().windowSnapshot.empty());
    EXPECT_FALSE(findTemplateInWindow(game, 994, Rect{0, 0, 99, 59}).found);
    // Neither the failed snapshot nor the search after it captured anything.
    EXPECT_EQ(fake.desktop.captureCount, 2);
}

TEST_F(Capture, FindTemplateInWindowReportsWindowCoordinates) {
    // Pattern: the screen's own pixels at window (60, 20) .. (64, 24).
    takeWindowSnapshot(game);
    const BoardImage pattern = cropImage(pixelState().windowSnapshot, Rect{60, 20, 64, 24});
    const BoardImage area = captureWindowRect(game, Rect{50, 10, 90, 50});
    const FoundPoint inArea = findTemplate(area, pattern);
    // The match starts at (60 - 50, 20 - 10) = (10, 10) in the area, and half of 5 adds 2.
    EXPECT_EQ(inArea, (FoundPoint{true, {12, 12}}));
    // A carried picture pasted into the window.
    const BoardImage anchor = loadPicture(994);
    ASSERT_FALSE(anchor.empty());
    for (std::int32_t y = 0; y < anchor.height(); ++y) {
        for (std::int32_t x = 0; x < anchor.width(); ++x) {
            fake.desktop.screen.set(40 + 70 + x, 30 + 25 + y, anchor.pixel(x, y));
        }
    }
    takeWindowSnapshot(game);
    EXPECT_EQ(findTemplateInWindow(game, 994, Rect{50, 20, 99, 59}),
              (FoundPoint{true, {70 + 11, 25 + 11}}));
    // The picture starts at window column 70, outside this rectangle.
    EXPECT_EQ(findTemplateInWindow(game, 994, Rect{0, 0, 60, 40}), FoundPoint{});
}

TEST_F(Capture, ResetReleasesTheSnapshot) {
    takeWindowSnapshot(game);
    pixelState().colourTolerance = 25;
    resetPixelState();
    EXPECT_TRUE(pixelState().windowSnapshot.empty());
    EXPECT_EQ(pixelState().colourTolerance, 0);
}

} // namespace
} // namespace tess
