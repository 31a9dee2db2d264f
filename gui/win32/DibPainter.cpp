/*
 * Converts packed RGB bytes into the 32-bit pixels Windows draws and copies them unscaled to the
 * given point.
 */
#include "gui/win32/DibPainter.h"

#include <cstddef>

namespace tess::gui::win32 {

void DibPainter::paint(HDC dc, const RgbImage& picture, POINT at) {
    if (picture.empty()) {
        return;
    }
    const std::size_t count =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    // The buffer keeps its capacity, so repainting at the same size allocates nothing.
    pixels_.resize(count);
    const std::uint8_t* src = picture.data.data();
    for (std::size_t i = 0; i < count; ++i, src += 3) {
        pixels_[i] = (std::uint32_t{src[0]} << 16) | (std::uint32_t{src[1]} << 8) | src[2];
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    // The negative height marks the first row as the top one, matching the source's order.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, at.x, at.y, static_cast<DWORD>(picture.width),
                      static_cast<DWORD>(picture.height), 0, 0, 0,
                      static_cast<UINT>(picture.height), pixels_.data(), &info, DIB_RGB_COLORS);
}

} // namespace tess::gui::win32
