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
    BoardImage result = referencePicture(pictureId);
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

// The reflected CRC-32 byte table (polynomial 0xEDB88320) as tables[0], and
// in tables[k] the same advanced by k more zero bytes, for slicing.
struct CrcTables {
    std::array<CrcTable, 12> tables{};
    // What 3 and 12 steps add on their own (see imageFingerprint).
    std::uint32_t threeStepConstant = 0;
    std::uint32_t twelveStepConstant = 0;
};

constexpr CrcTables makeCrcTables() {
    CrcTables t;
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        }
        t.tables[0][i] = c;
    }
    for (std::size_t k = 1; k < t.tables.size(); ++k) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t previous = t.tables[k - 1][i];
            t.tables[k][i] = (previous >> 8) ^ t.tables[0][previous & 0xFFu];
        }
    }
    std::uint32_t k = 0;
    for (int step = 1; step <= 12; ++step) {
        k = (t.tables[0][k & 0xFFu] ^ (k >> 8)) ^ 0x00FFFFFFu;
        if (step == 3) {
            t.threeStepConstant = k;
        }
    }
    t.twelveStepConstant = k;
    return t;
}

constexpr CrcTables kCrc = makeCrcTables();

// The defining form, one byte at a time; kept to check the fast forms.
constexpr std::uint32_t fingerprintStep(std::uint32_t acc, std::uint8_t b) {
    return ~(kCrc.tables[0][(acc ^ b) & 0xFFu] ^ (acc >> 8));
}

constexpr std::uint32_t inverted(std::uint8_t b) {
    return static_cast<std::uint8_t>(~b);
}

// One pixel (R, G, B in memory, taken as B, G, R) on c = NOT accumulator.
constexpr std::uint32_t fastPixel(std::uint32_t c, const std::uint8_t* p) {
    const std::uint32_t x = c ^ (inverted(p[2]) | (inverted(p[1]) << 8) | (inverted(p[0]) << 16));
    const auto& t = kCrc.tables;
    return t[2][x & 0xFFu] ^ t[1][(x >> 8) & 0xFFu] ^ t[0][(x >> 16) & 0xFFu] ^ (c >> 24) ^
           kCrc.threeStepConstant;
}

// Four pixels (twelve bytes) in one step.
constexpr std::uint32_t fastFourPixels(std::uint32_t c, const std::uint8_t* p) {
    const std::uint32_t x = c ^ (inverted(p[2]) | (inverted(p[1]) << 8) | (inverted(p[0]) << 16) |
                                 (inverted(p[5]) << 24));
    const auto& t = kCrc.tables;
    return t[11][x & 0xFFu] ^ t[10][(x >> 8) & 0xFFu] ^ t[9][(x >> 16) & 0xFFu] ^ t[8][x >> 24] ^
           t[7][inverted(p[4])] ^ t[6][inverted(p[3])] ^ t[5][inverted(p[8])] ^
           t[4][inverted(p[7])] ^ t[3][inverted(p[6])] ^ t[2][inverted(p[11])] ^
           t[1][inverted(p[10])] ^ t[0][inverted(p[9])] ^ kCrc.twelveStepConstant;
}

constexpr bool fastFormsAgree() {
    const std::uint8_t rgb[12] = {200, 7, 99, 0, 255, 31, 17, 128, 3, 250, 64, 9};
    for (const std::uint32_t start : {0x12345678u, 0u, 0xFFFFFFFFu}) {
        std::uint32_t acc = ~start;
        for (std::size_t i = 0; i < 12; i += 3) {
            acc = fingerprintStep(fingerprintStep(fingerprintStep(acc, rgb[i + 2]), rgb[i + 1]),
                                  rgb[i]);
            if (i == 0 && ~fastPixel(start, rgb) != acc) {
                return false;
            }
        }
        if (~fastFourPixels(start, rgb) != acc) {
            return false;
        }
    }
    return true;
}
static_assert(fastFormsAgree());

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
    // on the inverted byte followed by XOR 0x00FFFFFF. That is affine, so
    // several bytes go in one table step (slicing: four pixels at a time,
    // then single pixels) plus the constant that those steps add.
    std::uint32_t c = 0;
    const auto width = static_cast<std::size_t>(image.width());
    for (std::int32_t y = 0; y < image.height(); ++y) {
        const std::uint8_t* p = image.row(y);
        std::size_t x = 0;
        for (; x + 4 <= width; x += 4, p += 12) {
            c = fastFourPixels(c, p);
        }
        for (; x < width; ++x, p += 3) {
            c = fastPixel(c, p);
        }
    }
    const std::uint32_t acc = ~c;
    return {acc, true};
}

} // namespace tess
