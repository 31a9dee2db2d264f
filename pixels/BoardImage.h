#pragma once

#include "common/Colour.h"
#include "common/Geometry.h"
#include "common/RgbImage.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace tess {

// The picture type of the game-screen work: 24-bit colour, (0, 0) at the
// top-left. It holds its pixels as an RgbImage (rows top to bottom, R, G, B,
// no padding) so that a capture arriving through the platform seam is adopted
// by move, without a copy. A default-constructed image is empty (no pixels).
class BoardImage {
  public:
    BoardImage() = default;
    // A width x height picture filled with `fill`; a size that is not
    // positive gives an empty image.
    BoardImage(std::int32_t width, std::int32_t height, Rgb fill = {});
    // Takes over the buffer; an RgbImage whose size disagrees with its data
    // gives an empty image rather than one that reads out of bounds.
    explicit BoardImage(RgbImage&& pixels) noexcept;

    std::int32_t width() const { return pixels_.width; }
    std::int32_t height() const { return pixels_.height; }
    Size size() const { return {pixels_.width, pixels_.height}; }
    bool empty() const { return pixels_.width <= 0 || pixels_.height <= 0; }

    bool contains(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < pixels_.width && y < pixels_.height;
    }
    // Reads outside the picture give black; writes outside are ignored.
    Rgb pixel(std::int32_t x, std::int32_t y) const {
        return contains(x, y) ? pixels_.at(x, y) : Rgb{};
    }
    void setPixel(std::int32_t x, std::int32_t y, Rgb colour) {
        if (contains(x, y)) {
            pixels_.set(x, y, colour);
        }
    }

    // Bytes per row (3 x width, no padding) and direct row access for the
    // scanning loops; `y` must be inside the picture.
    std::size_t rowBytes() const { return static_cast<std::size_t>(pixels_.width) * 3; }
    const std::uint8_t* row(std::int32_t y) const {
        return pixels_.data.data() + static_cast<std::size_t>(y) * rowBytes();
    }
    std::uint8_t* row(std::int32_t y) {
        return pixels_.data.data() + static_cast<std::size_t>(y) * rowBytes();
    }

    const RgbImage& rgb() const { return pixels_; }
    // Hands the buffer back (for example to a platform backend) and leaves
    // this image empty.
    RgbImage release() && {
        RgbImage out = std::move(pixels_);
        pixels_ = RgbImage{};
        return out;
    }

    friend bool operator==(const BoardImage&, const BoardImage&) = default;

  private:
    RgbImage pixels_;
};

} // namespace tess
