#pragma once

#include "common/Geometry.h"

#include <cstdint>

namespace tess {

// Synthesised absolute moves on Windows carry normalised coordinates: 0 to
// 65535 across the primary screen on both axes. The Windows backend turns a
// screen pixel into that form with this rule (scale first, then multiply,
// truncating toward zero), so every build sends the same numbers for the same
// pixel. The seam itself takes screen pixels; other backends never need it.
//
// How the system maps these numbers back to pixels is not specified: read as
// dx * (W - 1) / 65535 rounded, every pixel comes back exact; read as
// dx * W / 65536 truncated, 27 of the 1920 columns of a 1920-pixel screen
// (all near the left edge, from x = 1 on) come back one pixel to the left.
// So the backend checks where the pointer landed and corrects it, because
// the seam promises the exact pixel.
struct NormalisedPoint {
    std::int32_t dx = 0;
    std::int32_t dy = 0;

    friend constexpr bool operator==(const NormalisedPoint&, const NormalisedPoint&) = default;
};

constexpr std::int32_t normaliseAxis(std::int32_t pixel, std::int32_t screenExtent) {
    const std::int32_t last = screenExtent - 1;
    // A screen one pixel wide (or none) has only position 0; dividing by zero
    // would send infinity.
    if (last <= 0) {
        return 0;
    }
    return static_cast<std::int32_t>((65535.0 / last) * pixel);
}

constexpr NormalisedPoint normaliseScreenPoint(Point screen, Size screenSize) {
    return {normaliseAxis(screen.x, screenSize.width), normaliseAxis(screen.y, screenSize.height)};
}

} // namespace tess
