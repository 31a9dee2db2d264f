#pragma once

#include "common/Geometry.h"
#include "gamescreen/GameScreenState.h"

#include <array>
#include <cstdint>

namespace tess {

// The nineteen screen elements: the pictures that show each one (the second
// is tried when the first is not found; 0 = none) and its rectangle relative
// to the anchor (inclusive). Elements 15, 17 and 18 are never looked for and
// get the rectangle (0, 10, 0, 10).
struct ScreenElement {
    std::int32_t firstPicture = 0;
    std::int32_t secondPicture = 0;
    Rect offsets; // added to (X, Y, X, Y)
    bool used = true;
};

extern const std::array<ScreenElement, kElementCount> kScreenElements;

// Every element's rectangle for an anchor.
std::array<Rect, kElementCount> elementRectsFor(Point anchor);

} // namespace tess
