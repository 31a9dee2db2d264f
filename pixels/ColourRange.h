#pragma once

#include "common/Colour.h"

#include <algorithm>
#include <cstdint>

namespace tess::detail {

// A colour with a tolerance as three byte ranges, so that the scanning loops
// test a pixel with three unsigned compares and no call. Internal to pixels/.
struct ColourRange {
    std::uint8_t lo[3];
    std::uint8_t span[3];

    // A negative tolerance acts as 0.
    ColourRange(Rgb colour, int tolerance) {
        const int t = std::clamp(tolerance, 0, 255);
        const int channels[3] = {colour.r, colour.g, colour.b};
        for (int i = 0; i < 3; ++i) {
            const int low = std::max(0, channels[i] - t);
            const int high = std::min(255, channels[i] + t);
            lo[i] = static_cast<std::uint8_t>(low);
            span[i] = static_cast<std::uint8_t>(high - low);
        }
    }

    // `p` points at R, G, B.
    [[gnu::always_inline]] bool matches(const std::uint8_t* p) const {
        return static_cast<std::uint8_t>(p[0] - lo[0]) <= span[0] &&
               static_cast<std::uint8_t>(p[1] - lo[1]) <= span[1] &&
               static_cast<std::uint8_t>(p[2] - lo[2]) <= span[2];
    }

    // The same without short-circuit: better where single channels match
    // often (a tolerant test on a busy picture), so that only the rare
    // whole-pixel match is a taken branch.
    [[gnu::always_inline]] bool matchesAll(const std::uint8_t* p) const {
        return (static_cast<unsigned>(static_cast<std::uint8_t>(p[0] - lo[0]) <= span[0]) &
                static_cast<unsigned>(static_cast<std::uint8_t>(p[1] - lo[1]) <= span[1]) &
                static_cast<unsigned>(static_cast<std::uint8_t>(p[2] - lo[2]) <= span[2])) != 0;
    }
};

} // namespace tess::detail
