/*
 * Checks pixel access, the handling of bad sizes and the handover of buffers between BoardImage
 * and RgbImage.
 */
#include "pixels/BoardImage.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

TEST(BoardImage, ConstructsFilledAndReadsBackPixels) {
    BoardImage image(4, 3, Rgb{10, 20, 30});
    EXPECT_EQ(image.width(), 4);
    EXPECT_EQ(image.height(), 3);
    EXPECT_EQ(image.pixel(3, 2), (Rgb{10, 20, 30}));
    image.setPixel(1, 2, Rgb{1, 2, 3});
    EXPECT_EQ(image.pixel(1, 2), (Rgb{1, 2, 3}));
    // Row-major, top-down, R G B.
    EXPECT_EQ(image.row(2)[3], 1);
    // Pixel 1 of a row starts at byte 1 * 3 = 3, so its blue value is at byte 5.
    EXPECT_EQ(image.row(2)[5], 3);
    // Outside: reads black, writes ignored.
    image.setPixel(4, 0, Rgb{9, 9, 9});
    image.setPixel(-1, 0, Rgb{9, 9, 9});
    EXPECT_EQ(image.pixel(4, 0), (Rgb{}));
    EXPECT_EQ(image.pixel(0, -1), (Rgb{}));
}

TEST(BoardImage, NonPositiveSizesGiveEmptyImages) {
    EXPECT_TRUE(BoardImage().empty());
    EXPECT_TRUE(BoardImage(0, 5).empty());
    EXPECT_TRUE(BoardImage(5, -1).empty());
    RgbImage inconsistent(2, 2);
    // A 2 by 2 image needs 12 bytes; with 11 the data no longer fits the size, and the result must
    // be empty.
    inconsistent.data.pop_back();
    EXPECT_TRUE(BoardImage(std::move(inconsistent)).empty());
}

TEST(BoardImage, AdoptsAnRgbImageWithoutCopying) {
    RgbImage capture(3, 2, Rgb{7, 8, 9});
    // Remembers the buffer's address: finding it again after the move in and the release shows
    // that the pixels were handed over, not copied.
    const std::uint8_t* buffer = capture.data.data();
    BoardImage image(std::move(capture));
    EXPECT_EQ(image.size(), (Size{3, 2}));
    EXPECT_EQ(image.row(0), buffer);
    RgbImage back = std::move(image).release();
    EXPECT_EQ(back.data.data(), buffer);
    EXPECT_TRUE(image.empty()); // NOLINT(bugprone-use-after-move): release leaves it empty
}

} // namespace
} // namespace tess
