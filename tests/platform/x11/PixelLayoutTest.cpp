#include "platform/x11/PixelLayout.h"

#include "common/Geometry.h"

#include <gtest/gtest.h>
#include <vector>

namespace tess::platform::x11 {
namespace {

// Server pixels written byte by byte, the way each layout stores them.
struct LayoutCase {
    const char* name;
    PixelLayout layout;
    std::int32_t bytesPerLine;      // for 2 pixels a row, with padding
    std::vector<std::uint8_t> rows; // 2 x 2 pixels
    std::vector<Rgb> expected;      // row by row
};

const Rgb kFour[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {18, 52, 86}};

std::vector<LayoutCase> cases() {
    return {
        {"bgrx_little_endian",
         {32, false, 0xFF0000, 0x00FF00, 0x0000FF},
         8,
         {0, 0, 255, 0, 0, 255, 0, 0, /**/ 255, 0, 0, 0, 86, 52, 18, 0},
         {kFour[0], kFour[1], kFour[2], kFour[3]}},
        {"xrgb_big_endian",
         {32, true, 0xFF0000, 0x00FF00, 0x0000FF},
         12,
         {0, 255, 0, 0, 0, 0, 255, 0, 9, 9, 9, 9, /**/ 0, 0, 0, 255, 0, 18, 52, 86, 9, 9, 9, 9},
         {kFour[0], kFour[1], kFour[2], kFour[3]}},
        {"rgbx_little_endian",
         {32, false, 0x0000FF, 0x00FF00, 0xFF0000},
         8,
         {255, 0, 0, 0, 0, 255, 0, 0, /**/ 0, 0, 255, 0, 18, 52, 86, 0},
         {kFour[0], kFour[1], kFour[2], kFour[3]}},
        {"packed_24_bits",
         {24, false, 0xFF0000, 0x00FF00, 0x0000FF},
         8,
         {0, 0, 255, 0, 255, 0, 7, 7, /**/ 255, 0, 0, 86, 52, 18, 7, 7},
         {kFour[0], kFour[1], kFour[2], kFour[3]}},
        // Depth 30: ten bits a channel; 0x3FF is full scale, 0x048 (72) is 18.
        {"ten_bits_a_channel",
         {32, false, 0x3FF00000, 0x000FFC00, 0x000003FF},
         8,
         {0x00, 0x00, 0xF0, 0x3F, 0x00, 0xFC, 0x0F, 0x00, /**/ 0xFF, 0x03, 0x00, 0x00,
          // r = 72, g = 208, b = 344
          0x58, 0x41, 0x83, 0x04},
         {kFour[0], kFour[1], kFour[2], {18, 52, 86}}},
        // 5-6-5: full scale stays full scale, a middle value widens.
        {"rgb565",
         {16, false, 0xF800, 0x07E0, 0x001F},
         6,
         {0x00, 0xF8, 0xE0, 0x07, 0, 0, /**/ 0x1F, 0x00, 0x10, 0x84, 0, 0},
         {kFour[0], kFour[1], kFour[2], {132, 130, 132}}},
    };
}

TEST(PixelLayoutTest, ConvertsEveryLayoutToRgb) {
    for (const LayoutCase& c : cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(readable(c.layout));
        RgbImage out(4, 4, {1, 1, 1});
        // Into the middle of a larger picture, which keeps the rest.
        copyPixels(c.layout, c.rows.data(), c.bytesPerLine, 2, 2, out, 1, 2);
        EXPECT_EQ(out.at(1, 2), c.expected[0]);
        EXPECT_EQ(out.at(2, 2), c.expected[1]);
        EXPECT_EQ(out.at(1, 3), c.expected[2]);
        EXPECT_EQ(out.at(2, 3), c.expected[3]);
        for (const Point p : {Point{0, 2}, Point{3, 3}, Point{1, 1}, Point{2, 0}}) {
            EXPECT_EQ(out.at(p.x, p.y), (Rgb{1, 1, 1}));
        }
    }
}

TEST(PixelLayoutTest, RefusesWhatItCannotRead) {
    const PixelLayout unreadable[] = {
        {8, false, 0xE0, 0x1C, 0x03},              // palette visuals
        {32, false, 0xF0F000, 0x00FF00, 0x0000FF}, // a mask with a gap
        {32, false, 0, 0x00FF00, 0x0000FF},        // a missing channel
    };
    for (const PixelLayout& layout : unreadable) {
        EXPECT_FALSE(readable(layout));
    }
}

} // namespace
} // namespace tess::platform::x11
