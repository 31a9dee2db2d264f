/*
 * Draws a picture at its own size or scaled with its white pixels left out, and can list those
 * pixels as a mask. The methods only read the picture, so one object can be drawn many times.
 */
#include "app/CTransBmp.h"

namespace tess {

std::vector<std::uint8_t> CTransBmp::createMask() const {
    // A negative height counts as 0, because the cast would otherwise turn it into a huge size.
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(picture_.width) *
                                   static_cast<std::size_t>(std::max(picture_.height, 0)));
    for (std::int32_t y = 0; y < picture_.height; ++y) {
        for (std::int32_t x = 0; x < picture_.width; ++x) {
            const Rgb c = picture_.at(x, y);
            // In a picture 4 wide, pixel (1, 2) is byte 2 * 4 + 1 = 9. Near white such as (255,
            // 255, 254) gives 0.
            mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_.width) +
                 static_cast<std::size_t>(x)] = (c.r == 255 && c.g == 255 && c.b == 255) ? 1 : 0;
        }
    }
    return mask;
}

void CTransBmp::drawTransparent(Canvas& target, std::int32_t x, std::int32_t y) const {
    if (picture_.empty()) {
        return;
    }
    target.blitTransparent(picture_, {x, y});
}

void CTransBmp::drawTransparentStretched(Canvas& target, std::int32_t x, std::int32_t y,
                                         std::int32_t width, std::int32_t height) const {
    if (picture_.empty() || width <= 0 || height <= 0) {
        return;
    }
    target.stretchTransparent(picture_, {x, y, x + width, y + height});
}

} // namespace tess
