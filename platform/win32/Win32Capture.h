#pragma once

#include "common/Geometry.h"
#include "common/RgbImage.h"

#include <cstdint>

namespace tess::platform::win32 {

// Screen capture: BitBlt from the screen's device context into a 32-bit
// top-down DIB section, whose pixels are then copied out as RGB. The DIB
// section is kept between captures and only grows.
class Win32Capture {
  public:
    Win32Capture() = default;
    ~Win32Capture();
    Win32Capture(const Win32Capture&) = delete;
    Win32Capture& operator=(const Win32Capture&) = delete;

    // `r` is inclusive on all four sides, in screen coordinates. Parts
    // outside the (virtual) screen are black. False, with `out` emptied,
    // when the rectangle is empty or absurdly large or GDI fails.
    bool capture(Rect r, RgbImage& out);

  private:
    bool ensureSection(std::int32_t width, std::int32_t height);
    void release();

    // GDI's handles (HDC, HBITMAP, HGDIOBJ), kept out of this header so that
    // <windows.h> does not reach the core's headers through it.
    void* memoryDc_ = nullptr;
    void* section_ = nullptr;
    void* previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

} // namespace tess::platform::win32
