/*
 * Both constructors leave either a buffer that fits its dimensions or an empty image, which raw
 * row access relies on.
 */
#include "pixels/BoardImage.h"

namespace tess {

BoardImage::BoardImage(std::int32_t width, std::int32_t height, Rgb fill) {
    if (width > 0 && height > 0) {
        pixels_ = RgbImage(width, height, fill);
    }
}

BoardImage::BoardImage(RgbImage&& pixels) noexcept : pixels_(std::move(pixels)) {
    const bool sized = pixels_.width > 0 && pixels_.height > 0;
    // Widening before the multiplication avoids signed overflow; a 2 x 2 picture needs exactly 12
    // bytes.
    if (!sized || pixels_.data.size() != static_cast<std::size_t>(pixels_.width) *
                                             static_cast<std::size_t>(pixels_.height) * 3) {
        pixels_ = RgbImage{};
    }
}

} // namespace tess
