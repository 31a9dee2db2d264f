#pragma once

#include <cstdint>
#include <cstdlib>

namespace tess {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;

    // The platform's packed form, 0x00BBGGRR.
    constexpr std::uint32_t toColorRef() const {
        return std::uint32_t{r} | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16);
    }
    static constexpr Rgb fromColorRef(std::uint32_t ref) {
        return {static_cast<std::uint8_t>(ref & 0xFF), static_cast<std::uint8_t>((ref >> 8) & 0xFF),
                static_cast<std::uint8_t>((ref >> 16) & 0xFF)};
    }
};

// A pixel matches a colour with tolerance t when every channel differs by at
// most t.
constexpr bool coloursMatch(Rgb a, Rgb b, int tolerance) {
    auto near = [tolerance](int x, int y) { return (x > y ? x - y : y - x) <= tolerance; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

} // namespace tess
