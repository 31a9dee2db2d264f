#pragma once

#include "common/RgbImage.h"

#include <cstdint>

namespace tess::practice {

// The finished picture of a puzzle: 500 x 400 pixels made from `seed`.
//
// Every pixel keeps a blue channel of at least 90, so that no piece pixel
// equals the felt, the drawer's wood or the tray (all at most 70), and none
// comes near the rulers' yellow (255, 220, 0) or the picked outline's red
// (255, 0, 0).
RgbImage makePuzzlePicture(std::uint32_t seed);

// The least blue channel of the picture's pixels.
inline constexpr std::uint8_t kPictureMinBlue = 90;

} // namespace tess::practice
