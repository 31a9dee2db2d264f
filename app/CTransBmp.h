#pragma once

#include "canvas/Canvas.h"
#include "common/Geometry.h"
#include "common/RgbImage.h"

#include <cstdint>
#include <vector>

namespace tess {

// A picture drawn with pure white (255, 255, 255) left transparent: the
// marker, the element pictures and the board copy of the hint picture.
class CTransBmp {
  public:
    CTransBmp() = default;
    explicit CTransBmp(RgbImage picture) : picture_(std::move(picture)) {}
    virtual ~CTransBmp() = default;

    Size getSize() const { return {picture_.width, picture_.height}; }
    // One byte per pixel, row by row: 1 where the picture is pure white.
    std::vector<std::uint8_t> createMask() const;
    void drawTransparent(Canvas& target, std::int32_t x, std::int32_t y) const;
    // Scaled to width x height with an averaging filter, white still clear.
    void drawTransparentStretched(Canvas& target, std::int32_t x, std::int32_t y,
                                  std::int32_t width, std::int32_t height) const;

    const RgbImage& picture() const { return picture_; }

  private:
    RgbImage picture_;
};

} // namespace tess
