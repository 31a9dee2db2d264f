#include "platform/win32/Win32Capture.h"

#include "platform/PixelRows.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <windows.h>

namespace tess::platform::win32 {

namespace {

// A capture larger than this is a fault somewhere, not a screen.
constexpr std::int64_t kMaxCapturePixels = 64LL * 1024 * 1024;

Rect virtualScreen() {
    const std::int32_t left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const std::int32_t top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

HDC asDc(void* handle) {
    return static_cast<HDC>(handle);
}

// 32 bits a pixel, rows top to bottom.
BITMAPINFO sectionInfo(std::int32_t width, std::int32_t height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Under wine every screen copy brings the pixels from the X server into a
// buffer that its C library allocates and frees again. A buffer the size of
// a game window is mapped and unmapped on every copy, 15 to 25 ms a copy,
// until one larger buffer has been freed once; after that, buffers up to
// that size are reused, about 1 ms a copy. So one copy of a somewhat larger
// area is made whenever the section grows. On Windows it is one copy more.
void copyOnceLargerThan(std::int32_t width, std::int32_t height) {
    const Rect screen = virtualScreen();
    const std::int32_t w = std::min(screen.width(), width + width / 8 + 64);
    const std::int32_t h = std::min(screen.height(), height + height / 8 + 64);
    if (w <= width && h <= height) {
        return; // the capture is the whole screen already
    }
    HDC memory = CreateCompatibleDC(nullptr);
    if (memory == nullptr) {
        return;
    }
    const BITMAPINFO info = sectionInfo(w, h);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section != nullptr) {
        HGDIOBJ previous = SelectObject(memory, section);
        if (HDC screenDc = GetDC(nullptr); screenDc != nullptr) {
            BitBlt(memory, 0, 0, w, h, screenDc, screen.left, screen.top, SRCCOPY);
            ReleaseDC(nullptr, screenDc);
        }
        GdiFlush();
        SelectObject(memory, previous);
        DeleteObject(section);
    }
    DeleteDC(memory);
}

} // namespace

Win32Capture::~Win32Capture() {
    release();
}

void Win32Capture::release() {
    if (memoryDc_ != nullptr) {
        SelectObject(asDc(memoryDc_), previous_);
        DeleteDC(asDc(memoryDc_));
    }
    if (section_ != nullptr) {
        DeleteObject(static_cast<HGDIOBJ>(section_));
    }
    memoryDc_ = nullptr;
    section_ = nullptr;
    previous_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
}

bool Win32Capture::ensureSection(std::int32_t width, std::int32_t height) {
    // A smaller capture goes into the top-left corner of the section there
    // is: each new section is fresh pages to fault in.
    if (section_ != nullptr && width <= width_ && height <= height_) {
        return true;
    }
    width = std::max(width, width_);
    height = std::max(height, height_);
    release();
    memoryDc_ = CreateCompatibleDC(nullptr);
    if (memoryDc_ == nullptr) {
        return false;
    }
    const BITMAPINFO info = sectionInfo(width, height);
    void* bits = nullptr;
    section_ = CreateDIBSection(asDc(memoryDc_), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section_ == nullptr || bits == nullptr) {
        release();
        return false;
    }
    previous_ = SelectObject(asDc(memoryDc_), static_cast<HGDIOBJ>(section_));
    bits_ = static_cast<std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
    copyOnceLargerThan(width, height);
    return true;
}

bool Win32Capture::capture(Rect r, RgbImage& out) {
    const std::int64_t width = std::int64_t{r.right} - r.left + 1;
    const std::int64_t height = std::int64_t{r.bottom} - r.top + 1;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    if (width <= 0 || height <= 0 || width * height > kMaxCapturePixels || r.right == kMax ||
        r.bottom == kMax) {
        out = RgbImage{};
        return false;
    }
    // Reuses the caller's buffer: a capture per reading of the same window
    // would otherwise allocate and clear megabytes each time.
    out.width = static_cast<std::int32_t>(width);
    out.height = static_cast<std::int32_t>(height);
    out.data.resize(static_cast<std::size_t>(width * height) * 3);
    const Rect screen = virtualScreen();
    const Rect on{std::max(r.left, screen.left), std::max(r.top, screen.top),
                  std::min(r.right + 1, screen.right), std::min(r.bottom + 1, screen.bottom)};
    if (on.width() < out.width || on.height() < out.height) {
        std::fill(out.data.begin(), out.data.end(), std::uint8_t{0});
    }
    if (on.right <= on.left || on.bottom <= on.top) {
        return true;
    }
    if (!ensureSection(on.width(), on.height())) {
        out = RgbImage{};
        return false;
    }
    HDC screenDc = GetDC(nullptr);
    const BOOL copied =
        screenDc != nullptr &&
        BitBlt(asDc(memoryDc_), 0, 0, on.width(), on.height(), screenDc, on.left, on.top, SRCCOPY);
    if (screenDc != nullptr) {
        ReleaseDC(nullptr, screenDc);
    }
    GdiFlush();
    if (!copied) {
        out = RgbImage{};
        return false;
    }
    const std::int32_t dx = on.left - r.left;
    const std::int32_t dy = on.top - r.top;
    for (std::int32_t y = 0; y < on.height(); ++y) {
        // 0x00RRGGBB words: B, G, R, unused in memory.
        const auto* row =
            reinterpret_cast<const std::uint8_t*>(bits_ + static_cast<std::ptrdiff_t>(y) * width_);
        bgrxToRgb(row, out.data.data() + out.offset(dx, dy + y),
                  static_cast<std::size_t>(on.width()));
    }
    return true;
}

} // namespace tess::platform::win32
