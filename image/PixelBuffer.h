#pragma once

#include <cstddef>
#include <cstdint>

namespace tess {

// How the pixels of a plain buffer are laid out, as platform bitmaps and the
// capture buffer hand them over. The 32-bit layouts carry a fourth byte that
// is ignored on reading and written as 0.
enum class PixelLayout {
    Rgb24,  // R, G, B
    Bgr24,  // B, G, R (a 24-bit DIB row)
    Rgbx32, // R, G, B, x
    Bgrx32, // B, G, R, x (a 32-bit DIB or an X11 ZPixmap on little-endian)
};

constexpr std::size_t bytesPerPixel(PixelLayout layout) {
    return layout == PixelLayout::Rgb24 || layout == PixelLayout::Bgr24 ? 3 : 4;
}

// A plain pixel buffer owned by someone else. `stride` is the distance in
// bytes between the starts of two rows; rows run top to bottom unless
// `topDown` is false.
template <typename Byte>
struct BasicPixelBuffer {
    Byte* data = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t stride = 0;
    PixelLayout layout = PixelLayout::Rgb24;
    bool topDown = true;
};

using PixelBuffer = BasicPixelBuffer<std::uint8_t>;
using ConstPixelBuffer = BasicPixelBuffer<const std::uint8_t>;

} // namespace tess
