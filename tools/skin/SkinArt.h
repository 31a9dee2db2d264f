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

// A picture with transparency, 8-bit red, green, blue and alpha per pixel.
struct RgbaPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// The application icon (128) drawn again at `size` x `size` pixels, with
// smooth edges on a transparent ground: the desktop's menu and launcher icons.
RgbaPicture drawApplicationIcon(std::int32_t size);

} // namespace tess::skinart
