#include "platform/PixelRows.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace tess::platform {
namespace {

TEST(PixelRowsTest, TurnsBlueGreenRedUnusedIntoRedGreenBlue) {
    const std::vector<std::uint8_t> from{0x10, 0x20, 0x30, 0xFF, 0x01, 0x02, 0x03, 0x00};
    std::vector<std::uint8_t> to(6, 0xAA);
    bgrxToRgb(from.data(), to.data(), 2);
    EXPECT_EQ(to, (std::vector<std::uint8_t>{0x30, 0x20, 0x10, 0x03, 0x02, 0x01}));
}

// The vector version against the plain loop, for every length around the
// vectors' widths (the tails are where such loops go wrong), from every
// byte offset, never writing past the end.
TEST(PixelRowsTest, TheFastVersionMatchesThePlainLoopForEveryLengthAndOffset) {
    std::vector<std::uint8_t> from(4 * 300 + 16);
    std::uint32_t state = 12345;
    for (std::uint8_t& b : from) {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 16);
    }
    for (std::size_t offset = 0; offset < 4; ++offset) {
        for (std::size_t count = 0; count <= 300; ++count) {
            std::vector<std::uint8_t> fast(3 * count + 8, 0xEE);
            std::vector<std::uint8_t> plain(3 * count + 8, 0xEE);
            bgrxToRgb(from.data() + offset, fast.data() + offset % 3, count);
            bgrxToRgbPlain(from.data() + offset, plain.data() + offset % 3, count);
            ASSERT_EQ(fast, plain) << "count " << count << ", offset " << offset;
        }
    }
}

} // namespace
} // namespace tess::platform
