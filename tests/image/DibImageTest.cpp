/*
 * Checks the in-memory bitmap: how it is laid out, how pixels are read and written, and how whole
 * images are flipped, combined, converted and copied. Most tests build a small picture with
 * gradient or Create, change it, and look at it through PixelColour or the raw bytes from RowBits
 * and DibBytes. The block is a 40-byte header, then the palette, then rows from the bottom up,
 * each padded to four bytes. SetPixelColour takes red in the low byte, while RgbQuad lists blue
 * first, so expected values look reversed.
 */
#include "image/DibImage.h"

#include "image/DibImageBMP.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace tess {
namespace {

// A 24-bit image whose pixel (x, y) (y from the bottom) is (x, y, x + y)
// as red, green, blue.
DibImage gradient(std::uint32_t w, std::uint32_t h) {
    // Each coordinate gets its own channel, so a swapped axis or channel changes the result. Keep
    // w + h small: a channel holds at most 255.
    DibImage image;
    EXPECT_TRUE(image.Create(w, h, 24, kImageTypeNone));
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            image.SetPixelColour(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                 x | (y << 8) | ((x + y) << 16));
        }
    }
    return image;
}

TEST(DibImage, CreateSizesRowsAndPalette) {
    struct Case {
        std::uint32_t width, height, bitsAsked;
        std::uint16_t bits;
        std::uint32_t stride, paletteEntries;
    };
    // The asked depth rounds up to 1, 4, 8 or 24, and the row to four bytes. Nine pixels at 4 bits
    // are 36 bits, so 8 bytes; 33 pixels at 1 bit also need 8.
    const Case cases[] = {
        {500, 400, 32, 24, 1500, 0}, // a 32-bit screen bitmap becomes 24-bit
        {3, 1, 24, 24, 12, 0},       {1, 1, 24, 24, 4, 0}, {5, 2, 0, 1, 4, 2},
        {33, 1, 1, 1, 8, 2},         {3, 1, 2, 4, 4, 16},  {9, 1, 4, 4, 8, 16},
        {3, 1, 5, 8, 4, 256},        {5, 1, 8, 8, 8, 256}, {2, 2, 9, 24, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " @" << c.bitsAsked);
        DibImage image;
        ASSERT_TRUE(image.Create(c.width, c.height, c.bitsAsked, kImageTypeBmp));
        EXPECT_EQ(image.BitsPerPixel(), c.bits);
        EXPECT_EQ(image.RowStride(), c.stride);
        EXPECT_EQ(image.PaletteEntries(), c.paletteEntries);
        EXPECT_EQ(image.IsPaletted(), c.paletteEntries != 0);
        EXPECT_EQ(image.Header().sizeImage, c.stride * c.height);
        EXPECT_EQ(image.Header().xPelsPerMeter, 3780);
        EXPECT_EQ(image.ImageType(), kImageTypeBmp);
        // For 5 x 2 at 1 bit this is 40 + 2 x 4 + 4 x 2 = 56 bytes.
        EXPECT_EQ(image.DibBytes().size(), 40 + c.paletteEntries * 4 + c.stride * c.height);
    }
    DibImage big;
    ASSERT_TRUE(big.Create(500, 400, 32, kImageTypeNone));
    EXPECT_EQ(big.Header().sizeImage, 600000u);
}

TEST(DibImage, CreateFailuresLeaveTheImageEmptyWithTheirText) {
    // Starts with a valid picture, so the failing Create has to discard it.
    DibImage image = gradient(2, 2);
    EXPECT_FALSE(image.Create(0, 5, 24, kImageTypeNone));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.LastErrorText(),
              "DibImage::Create : width and height must be greater than zero");
    EXPECT_FALSE(image.Create(5, 0, 24, kImageTypeNone));
    // One row alone would need over 6 billion bytes, more than 32 bits can count. The size must be
    // refused and not wrap to a small one.
    EXPECT_FALSE(image.Create(0x7FFFFFFF, 0x7FFFFFFF, 24, kImageTypeNone));
    EXPECT_EQ(image.LastErrorText(), "DibImage::Create can't allocate memory");
    EXPECT_FALSE(image.IsValid());
}

TEST(DibImage, RowBitsCountsFromTheBottom) {
    DibImage image = gradient(3, 4);
    // Four rows are numbered 0 to 3, so 4 is the first invalid one.
    EXPECT_EQ(image.RowBits(4), nullptr);
    ASSERT_NE(image.RowBits(3), nullptr);
    // Bottom row first in the block, right after the 40-byte header.
    EXPECT_EQ(image.RowBits(0), image.DibBytes().data() + 40);
    // Three pixels take 9 bytes, padded to 12.
    EXPECT_EQ(image.RowBits(1) - image.RowBits(0), 12);
    const std::uint8_t* row = image.RowBits(2);
    // Pixel (1, 2): red 1, green 2, blue 3, stored blue first.
    EXPECT_EQ(row[3], 3);
    EXPECT_EQ(row[4], 2);
    EXPECT_EQ(row[5], 1);
    EXPECT_EQ(DibImage().RowBits(0), nullptr);
}

TEST(DibImage, PixelColourSwapsTheColorRefAndReadsOutsideAsTheBottomLeftPixel) {
    DibImage image;
    ASSERT_TRUE(image.Create(2, 2, 24, kImageTypeNone));
    image.SetPixelColour(0, 0, 0x00112233); // red 0x33, green 0x22, blue 0x11
    image.SetPixelColour(1, 1, 0x00AABBCC);
    EXPECT_EQ(image.PixelColour(0, 0), (RgbQuad{0x11, 0x22, 0x33, 0}));
    // value() puts blue in the low byte, the reverse of the order SetPixelColour takes.
    EXPECT_EQ(image.PixelColour(0, 0).value(), 0x00332211u);
    for (const auto& [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {0, -1}}) {
        EXPECT_EQ(image.PixelColour(x, y), (RgbQuad{0x11, 0x22, 0x33, 0})) << x << "," << y;
    }
    // Writes outside change nothing.
    const std::vector<std::uint8_t> before(image.DibBytes().begin(), image.DibBytes().end());
    // Column 2 would start at byte 6 of an 8-byte row and spill from the padding into the row
    // above. Comparing the whole block catches that, where reading pixels might not.
    image.SetPixelColour(2, 0, 0xFFFFFF);
    image.SetPixelColour(-1, -1, 0xFFFFFF);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image.DibBytes().begin()));
    EXPECT_EQ(DibImage().PixelColour(0, 0), (RgbQuad{}));
}

TEST(DibImage, PalettedPixelsTakeTheNearestEntry) {
    // Eleven pixels fill more than one byte at every depth, so positions inside a byte and steps
    // between bytes are both used.
    for (std::uint32_t bits : {1u, 4u, 8u}) {
        SCOPED_TRACE(bits);
        DibImage image;
        ASSERT_TRUE(image.Create(11, 3, bits, kImageTypeNone));
        ASSERT_TRUE(image.SetPaletteColour(0, {0, 0, 0, 0}));
        ASSERT_TRUE(image.SetPaletteColour(1, {255, 255, 255, 0}));
        // The rows lie one after another from RowBits(0), so a single memset sets all three to
        // index 0.
        std::memset(image.RowBits(0), 0, image.RowStride() * 3);
        // 0xC8 is 200 in each channel: 55 away from white and 200 from black.
        image.SetPixelColour(9, 1, 0x00C8C8C8);  // light grey: nearest is white
        image.SetPixelColour(10, 1, 0x00101010); // dark: black
        image.SetPixelColour(0, 2, 0x00FFFFFF);
        EXPECT_EQ(image.PixelColour(9, 1), (RgbQuad{255, 255, 255, 0}));
        EXPECT_EQ(image.PixelColour(10, 1), (RgbQuad{0, 0, 0, 0}));
        EXPECT_EQ(image.PixelColour(8, 1), (RgbQuad{0, 0, 0, 0}));
        EXPECT_EQ(image.PixelColour(0, 2), (RgbQuad{255, 255, 255, 0}));
        // The leftmost pixel sits in the high bits.
        EXPECT_EQ(image.RowBits(2)[0], bits == 1 ? 0x80 : bits == 4 ? 0x10 : 0x01);
        // A new palette forgets the remembered lookup.
        ASSERT_TRUE(image.SetPaletteColour(0, {255, 255, 255, 0}));
        ASSERT_TRUE(image.SetPaletteColour(1, {0, 0, 0, 0}));
        // Before the swap this colour resolved to entry 0. Reusing that answer now would store
        // white.
        image.SetPixelColour(3, 0, 0x00101010);
        EXPECT_EQ(image.PixelColour(3, 0), (RgbQuad{0, 0, 0, 0}));
        // Column x moves to 10 - x, so (9, 1) goes to (1, 1). Both pixels checked hold index 1,
        // which the swap turned black.
        image.MirrorColumns();
        EXPECT_EQ(image.PixelColour(10, 2), (RgbQuad{0, 0, 0, 0})); // was index 1 at (0, 2)
        EXPECT_EQ(image.PixelColour(1, 1), (RgbQuad{0, 0, 0, 0}));
    }
}

TEST(DibImage, FlipAndMirrorMoveEveryPixelAndUndoThemselves) {
    // Odd sizes have a middle row or column that must stay in place; even sizes have none.
    for (const auto& [w, h] : {std::pair{1u, 1u}, {3u, 4u}, {4u, 3u}, {5u, 5u}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const DibImage original = gradient(w, h);
        DibImage image = original;
        // Both together turn the picture by 180 degrees, so (x, y) shows what was at (w - 1 - x, h
        // - 1 - y).
        ASSERT_TRUE(image.FlipRows());
        ASSERT_TRUE(image.MirrorColumns());
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                const auto sx = static_cast<std::int32_t>(x);
                const auto sy = static_cast<std::int32_t>(y);
                EXPECT_EQ(image.PixelColour(sx, sy),
                          original.PixelColour(static_cast<std::int32_t>(w - 1 - x),
                                               static_cast<std::int32_t>(h - 1 - y)));
            }
        }
        ASSERT_TRUE(image.FlipRows());
        ASSERT_TRUE(image.MirrorColumns());
        // Compares the whole block, so the header and row padding must come back unchanged as
        // well.
        EXPECT_TRUE(std::equal(image.DibBytes().begin(), image.DibBytes().end(),
                               original.DibBytes().begin(), original.DibBytes().end()));
    }
    DibImage empty;
    EXPECT_FALSE(empty.FlipRows());
    EXPECT_FALSE(empty.MirrorColumns());
}

TEST(DibImage, CombineXorsChannelsThatDifferByMoreThanTheThreshold) {
    struct Case {
        std::uint8_t a, b;
        std::int32_t threshold;
        std::uint8_t expected;
    };
    // The threshold itself still counts as equal: 200 and 225 differ by 25 and give 0, while 226
    // differs by 26 and gives the XOR.
    const Case cases[] = {
        {200, 210, 25, 0}, {200, 230, 25, 200 ^ 230}, {200, 225, 25, 0}, {200, 226, 25, 200 ^ 226},
        {7, 7, 0, 0},      {7, 8, 0, 7 ^ 8},
    };
    for (const Case& c : cases) {
        DibImage a;
        DibImage b;
        ASSERT_TRUE(a.Create(1, 1, 24, kImageTypeNone));
        ASSERT_TRUE(b.Create(1, 1, 24, kImageTypeNone));
        a.SetPixelColour(0, 0, std::uint32_t{c.a} * 0x010101u);
        // Green is the same in both images and red and blue differ, which shows that each channel
        // is judged separately.
        b.SetPixelColour(0, 0, c.b | (std::uint32_t{c.a} << 8) | (std::uint32_t{c.b} << 16));
        ASSERT_TRUE(a.Combine(b, DibImage::kCombineXor, 0, 0, false, c.threshold));
        EXPECT_EQ(a.PixelColour(0, 0), (RgbQuad{c.expected, 0, c.expected, 0}))
            << int{c.a} << " vs " << int{c.b} << " t=" << c.threshold;
    }
}

TEST(DibImage, CombineCoversTheOverlapWithOffsetsFromTheBottom) {
    DibImage small = gradient(2, 2);
    // Larger than the other image, so the offset picks which part of it is used.
    const DibImage large = gradient(4, 5);
    // Offset (1, 2): small(x, y) meets large(x + 1, y + 2).
    ASSERT_TRUE(small.Combine(large, DibImage::kCombineXor, 1, 2, false, 0));
    // small(1, 1) is red 1, green 1, blue 2; large(2, 3) is red 2, green 3, blue 5.
    EXPECT_EQ(small.PixelColour(1, 1), (RgbQuad{2 ^ 5, 1 ^ 3, 1 ^ 2, 0}));
    // Beyond the other image nothing is covered and nothing changes.
    DibImage untouched = gradient(2, 2);
    // Column 9 lies beyond a width of 4. An empty overlap is still a success.
    ASSERT_TRUE(untouched.Combine(large, DibImage::kCombineXor, 9, 0, false, 0));
    EXPECT_EQ(untouched.PixelColour(1, 1).value(), gradient(2, 2).PixelColour(1, 1).value());
    // Mode 1 is refused, and so is a true fifth argument.
    EXPECT_FALSE(untouched.Combine(large, 1, 0, 0, false, 0));
    EXPECT_FALSE(untouched.Combine(large, DibImage::kCombineXor, 0, 0, true, 0));
}

TEST(DibImage, PlainBufferConversionsKeepOrientationAndChannelOrder) {
    // 2x2 top-down buffers: top-left red, top-right green, bottom-left blue,
    // bottom-right white.
    const std::uint8_t rgb24[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // The 9s fill the unused fourth byte. They must not affect the picture, and CopyToPixels
    // writes 0 there.
    const std::uint8_t bgrx32[] = {0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9, 255, 255, 255, 9};
    // Both buffers describe the same picture, so one set of checks covers both layouts.
    for (const ConstPixelBuffer& source :
         {ConstPixelBuffer{rgb24, 2, 2, 6, PixelLayout::Rgb24, true},
          ConstPixelBuffer{bgrx32, 2, 2, 8, PixelLayout::Bgrx32, true}}) {
        DibImage image;
        ASSERT_TRUE(image.CreateFromPixels(source));
        EXPECT_EQ(image.BitsPerPixel(), 24u);
        EXPECT_EQ(image.PixelColour(0, 1), (RgbQuad{0, 0, 255, 0})); // top-left red
        EXPECT_EQ(image.PixelColour(0, 0), (RgbQuad{255, 0, 0, 0})); // bottom-left blue
        EXPECT_EQ(image.PixelColour(1, 1), (RgbQuad{0, 255, 0, 0}));

        std::uint8_t back[16] = {};
        ASSERT_TRUE(image.CopyToPixels({back, 2, 2, 8, PixelLayout::Bgrx32, true}));
        const std::uint8_t expected32[] = {0,   0, 255, 0, 0,   255, 0,   0,
                                           255, 0, 0,   0, 255, 255, 255, 0};
        EXPECT_EQ(std::memcmp(back, expected32, sizeof back), 0);
        std::uint8_t bottomUp[12] = {};
        ASSERT_TRUE(image.CopyToPixels({bottomUp, 2, 2, 6, PixelLayout::Rgb24, false}));
        EXPECT_EQ(bottomUp[2], 255); // bottom-left blue comes first
        // The bottom row takes bytes 0 to 5, so byte 6 is the red of the top-left pixel.
        EXPECT_EQ(bottomUp[6], 255);
        // The size must match the image exactly. The refusal has to come before any writing, since
        // 3 x 2 pixels need 18 bytes and the buffer has 12.
        EXPECT_FALSE(image.CopyToPixels({bottomUp, 3, 2, 9, PixelLayout::Rgb24, true}));
        // A stride of 5 is shorter than the 6 bytes a row needs.
        EXPECT_FALSE(image.CopyToPixels({bottomUp, 2, 2, 5, PixelLayout::Rgb24, true}));
    }
    DibImage image;
    EXPECT_FALSE(image.CreateFromPixels({rgb24, 2, 2, 5, PixelLayout::Rgb24, true}));
    EXPECT_FALSE(image.CreateFromPixels({nullptr, 2, 2, 6, PixelLayout::Rgb24, true}));
    EXPECT_FALSE(image.IsValid());
}

TEST(DibImage, CopiesAreDeep) {
    DibImage a = gradient(2, 2);
    DibImage b = a;
    b.SetPixelColour(0, 0, 0xFFFFFF);
    EXPECT_EQ(a.PixelColour(0, 0), (RgbQuad{0, 0, 0, 0}));
    DibImage c = std::move(b);
    // Being empty after a move is a promise of DibImage; the language alone does not give it.
    EXPECT_FALSE(b.IsValid()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(c.PixelColour(0, 0), (RgbQuad{255, 255, 255, 0}));
}

} // namespace
} // namespace tess
