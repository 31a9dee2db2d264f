#pragma once

#include "common/RgbImage.h"

#include <cstdint>
#include <string>
#include <vector>

// The main window's own pictures, drawn from scratch: the skin (156), the
// button faces (138..164), the hint marker (158) and the icons (128, 133,
// 134). Wood and felt come from noise with fixed seeds, so every run draws
// the same pixels for the same fonts.
namespace tess::skinart {

struct WindowPicture {
    std::int32_t id = 0;
    std::string what;
    RgbImage picture;
};

std::vector<WindowPicture> drawWindowPictures();

} // namespace tess::skinart
