/*
 * Turns rows of server pixels into 8-bit R, G, B. The readable check decides whether a layout
 * qualifies, and copyPixels relies on it without repeating it, so callers have to ask first. Each
 * row either goes whole to bgrxToRgb or is assembled pixel by pixel into an integer, from which
 * the channel masks pick the three values.
 */
#include "platform/x11/PixelLayout.h"

#include "platform/PixelRows.h"

#include <algorithm>
#include <bit>

namespace tess::platform::x11 {

namespace {

// A channel mask as a shift and a width.
struct Channel {
    std::int32_t shift = 0;
    std::int32_t bits = 0;
};

Channel channelOf(std::uint32_t mask) {
    if (mask == 0) {
        return {};
    }
    const auto shift = std::countr_zero(mask);
    // The bit count equals the channel's width only because readable admits masks without gaps:
    // 0xF800 gives shift 11, width 5.
    return {shift, std::popcount(mask)};
}

std::uint8_t scale(std::uint32_t pixel, std::uint32_t mask, Channel c) {
    // A zero width would also keep the widening loop below from ever advancing.
    if (c.bits == 0) {
        return 0;
    }
    const std::uint32_t v = (pixel & mask) >> c.shift;
    if (c.bits >= 8) {
        return static_cast<std::uint8_t>(v >> (c.bits - 8));
    }
    // Widen by repeating the bits, so that 5-bit 31 becomes 255.
    std::uint32_t wide = 0;
    for (std::int32_t filled = 0; filled < 8; filled += c.bits) {
        wide = (wide << c.bits) | v;
    }
    // The repeated copies may overshoot 8 bits, and the surplus low bits are dropped: 5-bit 16
    // becomes the 10-bit 528, and shifting out 2 leaves 132.
    const std::int32_t excess = ((8 + c.bits - 1) / c.bits) * c.bits - 8;
    return static_cast<std::uint8_t>(wide >> excess);
}

std::uint32_t readPixel(const std::uint8_t* p, std::int32_t bytes, bool msbFirst) {
    std::uint32_t v = 0;
    if (msbFirst) {
        for (std::int32_t i = 0; i < bytes; ++i) {
            v = (v << 8) | p[i];
        }
    } else {
        for (std::int32_t i = bytes - 1; i >= 0; --i) {
            v = (v << 8) | p[i];
        }
    }
    return v;
}

bool contiguous(std::uint32_t mask) {
    if (mask == 0) {
        return false;
    }
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    // Adding 1 to an unbroken run of ones clears them all, so 0x1F & 0x20 is 0, while a gapped 0x5
    // & 0x6 leaves 4.
    return (shifted & (shifted + 1)) == 0;
}

} // namespace

bool readable(const PixelLayout& layout) {
    const bool size =
        layout.bitsPerPixel == 16 || layout.bitsPerPixel == 24 || layout.bitsPerPixel == 32;
    return size && contiguous(layout.redMask) && contiguous(layout.greenMask) &&
           contiguous(layout.blueMask);
}

void copyPixels(const PixelLayout& layout, const std::uint8_t* data, std::int32_t bytesPerLine,
                std::int32_t width, std::int32_t height, RgbImage& out, std::int32_t x,
                std::int32_t y) {
    const std::int32_t bytes = layout.bitsPerPixel / 8;
    // The layout of nearly every server today: B, G, R, unused in memory.
    const bool common = bytes == 4 && !layout.mostSignificantFirst && layout.redMask == 0xFF0000 &&
                        layout.greenMask == 0x00FF00 && layout.blueMask == 0x0000FF;
    const Channel r = channelOf(layout.redMask);
    const Channel g = channelOf(layout.greenMask);
    const Channel b = channelOf(layout.blueMask);
    for (std::int32_t row = 0; row < height; ++row) {
        // Rows start bytesPerLine apart, which skips any padding after the last pixel; the product
        // is widened first so that it does not overflow on large images.
        const std::uint8_t* src = data + static_cast<std::ptrdiff_t>(row) * bytesPerLine;
        std::uint8_t* dst = out.data.data() + out.offset(x, y + row);
        if (common) {
            // A negative width would turn into a huge unsigned count, hence the clamp.
            bgrxToRgb(src, dst, static_cast<std::size_t>(std::max(width, 0)));
            continue;
        }
        for (std::int32_t col = 0; col < width; ++col, src += bytes, dst += 3) {
            const std::uint32_t pixel = readPixel(src, bytes, layout.mostSignificantFirst);
            dst[0] = scale(pixel, layout.redMask, r);
            dst[1] = scale(pixel, layout.greenMask, g);
            dst[2] = scale(pixel, layout.blueMask, b);
        }
    }
}

} // namespace tess::platform::x11
