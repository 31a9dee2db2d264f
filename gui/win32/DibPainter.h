#pragma once

#include "common/RgbImage.h"
#include "gui/win32/SystemHeaders.h"

#include <cstdint>
#include <vector>

namespace tess::gui::win32 {

// Shows an RGB picture on a device context: the picture is turned into a
// 32-bit top-down DIB's rows (kept between calls) and copied with
// SetDIBitsToDevice.
class DibPainter {
  public:
    void paint(HDC dc, const RgbImage& picture, POINT at = {0, 0});

  private:
    std::vector<std::uint32_t> pixels_;
};

} // namespace tess::gui::win32
