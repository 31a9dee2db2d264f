#include "pixels/ColourRange.h"
#include "pixels/PixelOps.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace tess {

std::int32_t thresholdTwoColours(const BoardImage& in, Rgb a, Rgb b, int tolerance,
                                 BoardImage& out) {
    if (in.empty()) {
        out = BoardImage{};
        return 0;
    }
    if (&out != &in) {
        out = BoardImage(in.width(), in.height());
    }
    const detail::ColourRange range(a, tolerance);
    std::int32_t count = 0;
    for (std::int32_t y = 0; y < in.height(); ++y) {
        const std::uint8_t* p = in.row(y);
        std::uint8_t* q = out.row(y);
        for (std::int32_t x = 0; x < in.width(); ++x, p += 3, q += 3) {
            const bool hit = range.matches(p);
            count += hit ? 1 : 0;
            const Rgb c = hit ? a : b;
            q[0] = c.r;
            q[1] = c.g;
            q[2] = c.b;
        }
    }
    return count;
}

BoardImage differenceFromPicture(std::int32_t pictureId, const BoardImage& image) {
    BoardImage result = loadPicture(pictureId);
    if (result.empty() || image.empty()) {
        return result;
    }
    // Equal channels give 0 and differing ones their exclusive-or, which is
    // exactly a XOR b in both cases.
    const std::int32_t width = std::min(result.width(), image.width());
    const std::int32_t height = std::min(result.height(), image.height());
    const auto bytes = static_cast<std::size_t>(width) * 3;
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* p = result.row(y);
        const std::uint8_t* q = image.row(y);
        for (std::size_t i = 0; i < bytes; ++i) {
            p[i] ^= q[i];
        }
    }
    return result;
}

void flipVertical(BoardImage& image) {
    if (image.empty()) {
        return;
    }
    const std::size_t bytes = image.rowBytes();
    for (std::int32_t top = 0, bottom = image.height() - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.row(top), image.row(top) + bytes, image.row(bottom));
    }
}

void mirrorHorizontal(BoardImage& image) {
    if (image.empty()) {
        return;
    }
    for (std::int32_t y = 0; y < image.height(); ++y) {
        std::uint8_t* left = image.row(y);
        std::uint8_t* right = left + (static_cast<std::size_t>(image.width()) - 1) * 3;
        for (; left < right; left += 3, right -= 3) {
            std::swap_ranges(left, left + 3, right);
        }
    }
}

namespace {

using CrcTable = std::array<std::uint32_t, 256>;

// The reflected CRC-32 byte table (polynomial 0xEDB88320) and the tables that
// advance it by two and three bytes at once.
struct CrcTables {
    CrcTable one{};
    CrcTable two{};
    CrcTable three{};
    // What three steps add on their own (see imageFingerprint).
    std::uint32_t threeStepConstant = 0;
};

constexpr CrcTables makeCrcTables() {
    CrcTables t;
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        }
        t.one[i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i) {
        t.two[i] = (t.one[i] >> 8) ^ t.one[t.one[i] & 0xFFu];
        t.three[i] = (t.two[i] >> 8) ^ t.one[t.two[i] & 0xFFu];
    }
    std::uint32_t k = 0;
    for (int step = 0; step < 3; ++step) {
        k = (t.one[k & 0xFFu] ^ (k >> 8)) ^ 0x00FFFFFFu;
    }
    t.threeStepConstant = k;
    return t;
}

constexpr CrcTables kCrc = makeCrcTables();

// The defining form, one byte at a time; kept to check the fast form.
constexpr std::uint32_t fingerprintStep(std::uint32_t acc, std::uint8_t b) {
    return ~(kCrc.one[(acc ^ b) & 0xFFu] ^ (acc >> 8));
}

constexpr std::uint32_t fastPixel(std::uint32_t c, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint32_t x = c ^ (std::uint32_t{static_cast<std::uint8_t>(~b)} |
                                 (std::uint32_t{static_cast<std::uint8_t>(~g)} << 8) |
                                 (std::uint32_t{static_cast<std::uint8_t>(~r)} << 16));
    return kCrc.three[x & 0xFFu] ^ kCrc.two[(x >> 8) & 0xFFu] ^ kCrc.one[(x >> 16) & 0xFFu] ^
           (c >> 24) ^ kCrc.threeStepConstant;
}

static_assert(~fastPixel(0, 0, 0, 0) ==
              fingerprintStep(fingerprintStep(fingerprintStep(0xFFFFFFFFu, 0), 0), 0));
static_assert(~fastPixel(0x12345678u, 200, 7, 99) ==
              fingerprintStep(fingerprintStep(fingerprintStep(~0x12345678u, 99), 7), 200));

} // namespace

Fingerprint imageFingerprint(const BoardImage& image) {
    if (image.empty()) {
        return {0xFFFFFFFFu, false};
    }
    // Not the standard CRC-32: every step inverts the accumulator, and there
    // is no final inversion. The bytes are those of a DIB row (blue, green,
    // red), rows from the top of the picture down, padding not taken.
    //
    // Computed on c = NOT accumulator, where one step is the standard CRC step
    // on the inverted byte followed by XOR 0x00FFFFFF. That is affine, so the
    // three bytes of a pixel go in one table step (slicing by three) plus the
    // constant that three steps add.
    std::uint32_t c = 0;
    for (std::int32_t y = 0; y < image.height(); ++y) {
        const std::uint8_t* p = image.row(y);
        for (std::int32_t x = 0; x < image.width(); ++x, p += 3) {
            c = fastPixel(c, p[0], p[1], p[2]);
        }
    }
    const std::uint32_t acc = ~c;
    return {acc, true};
}

} // namespace tess
