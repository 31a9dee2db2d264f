#pragma once

#include "common/Geometry.h"
#include "common/RgbImage.h"

// Plain functions for pictures drawn with pure white (255, 255, 255) as the
// transparent colour: the marker, the screen element pictures and the board.
namespace tess {

inline constexpr Rgb kTransparentWhite{255, 255, 255};

// A picture of the same size: white where `picture` is pure white (the
// transparent pixels), black everywhere else.
RgbImage createMask(const RgbImage& picture);

// `picture` scaled to `size` with an averaging (box) filter, transparency
// kept: a target pixel is transparent (pure white) when at least half of the
// source area it covers is pure white; otherwise it gets the average of the
// covered pixels that are not pure white, so the white ground does not bleed
// into the edges of what is drawn. A drawn pixel never comes out pure white
// (such an average becomes (254, 255, 255)). An empty picture or size gives
// an empty picture.
RgbImage scaleTransparent(const RgbImage& picture, Size size);

} // namespace tess
