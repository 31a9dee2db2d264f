#pragma once

#include "common/RgbImage.h"

#include <cstdint>

namespace tess::platform::x11 {

// How an X server lays out the pixels of a ZPixmap image: 16, 24 or 32 bits
// per pixel, in the server's byte order, each channel under its own mask
// (depth 24 and 32 use 8 bits a channel, depth 30 uses 10).
struct PixelLayout {
    std::int32_t bitsPerPixel = 32;
    bool mostSignificantFirst = false;
    std::uint32_t redMask = 0xFF0000;
    std::uint32_t greenMask = 0x00FF00;
    std::uint32_t blueMask = 0x0000FF;
};

// Whether copyPixels can read images of this layout.
bool readable(const PixelLayout& layout);

// Copies a `width` x `height` block of server pixels, rows `bytesPerLine`
// apart, into `out` with its top-left corner at (x, y), as 8-bit R, G, B.
// Channels narrower than 8 bits are widened so that full scale stays full
// scale; wider ones keep their top 8 bits. The block must fit into `out`.
void copyPixels(const PixelLayout& layout, const std::uint8_t* data, std::int32_t bytesPerLine,
                std::int32_t width, std::int32_t height, RgbImage& out, std::int32_t x,
                std::int32_t y);

} // namespace tess::platform::x11
