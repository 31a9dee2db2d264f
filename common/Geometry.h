#pragma once

#include <cstdint>

namespace tess {

// Positions on the game screen are window coordinates of the game window;
// cursor positions are screen coordinates. Both are plain 32-bit pairs.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// (left, top, right, bottom). Whether right and bottom are inside the
// rectangle is up to the operation that takes it; each one says so.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    constexpr std::int32_t width() const { return right - left; }
    constexpr std::int32_t height() const { return bottom - top; }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend constexpr bool operator==(const Size&, const Size&) = default;
};

} // namespace tess
