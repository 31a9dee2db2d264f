#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tess {

namespace {

// Larger crops are refused rather than allocated: no caller needs more than
// a screen, and a wrong rectangle must not take the process down.
constexpr std::int64_t kMaxCropPixels = std::int64_t{1} << 26;

} // namespace

BoardImage cropImage(const BoardImage& image, Rect r) {
    const std::int64_t width = std::int64_t{r.right} - r.left + 1;
    const std::int64_t height = std::int64_t{r.bottom} - r.top + 1;
    if (width <= 0 || height <= 0 || width * height > kMaxCropPixels) {
        return {};
    }
    BoardImage out(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    // The part of the rectangle that lies on the source.
    const std::int64_t fromX = std::max<std::int64_t>(r.left, 0);
    const std::int64_t toX = std::min<std::int64_t>(std::int64_t{r.right} + 1, image.width());
    const std::int64_t fromY = std::max<std::int64_t>(r.top, 0);
    const std::int64_t toY = std::min<std::int64_t>(std::int64_t{r.bottom} + 1, image.height());
    if (fromX >= toX || fromY >= toY) {
        return out;
    }
    const auto bytes = static_cast<std::size_t>(toX - fromX) * 3;
    const auto outX = static_cast<std::size_t>(fromX - r.left) * 3;
    for (std::int64_t y = fromY; y < toY; ++y) {
        std::memcpy(out.row(static_cast<std::int32_t>(y - r.top)) + outX,
                    image.row(static_cast<std::int32_t>(y)) + static_cast<std::size_t>(fromX) * 3,
                    bytes);
    }
    return out;
}

BoardImage captureScreenRect(Rect inclusive) {
    RgbImage pixels;
    if (!platform::current().desktop.capture(inclusive, pixels)) {
        return {};
    }
    return BoardImage(std::move(pixels));
}

void takeWindowSnapshot(WindowHandle window) {
    PixelState& state = pixelState();
    // The last snapshot's buffer takes the new one: a buffer of its own for
    // every reading would be allocated and cleared (megabytes of fresh
    // pages) twice a second.
    RgbImage pixels = std::move(state.windowSnapshot).release();
    platform::Desktop& desktop = platform::current().desktop;
    // A window that has gone has no rectangle worth capturing; an empty
    // snapshot makes every read of this reading find nothing.
    if (!desktop.exists(window) || !desktop.capture(desktop.outerRect(window), pixels)) {
        return;
    }
    state.windowSnapshot = BoardImage(std::move(pixels));
}

BoardImage captureWindowRect(WindowHandle window, Rect inclusive) {
    if (window == platform::current().desktop.desktopWindow()) {
        return captureScreenRect(inclusive);
    }
    return cropImage(pixelState().windowSnapshot, inclusive);
}

FoundPoint findTemplateInWindow(WindowHandle window, std::int32_t pictureId, Rect inclusive) {
    const BoardImage area = captureWindowRect(window, inclusive);
    FoundPoint result = findTemplate(area, referencePicture(pictureId));
    if (result.found) {
        result.point.x += inclusive.left;
        result.point.y += inclusive.top;
    }
    return result;
}

std::int32_t countColourInWindow(WindowHandle window, Rgb colour, Rect inclusive, int tolerance) {
    if (window == platform::current().desktop.desktopWindow()) {
        return countColour(captureScreenRect(inclusive), colour, tolerance);
    }
    // Counting in place gives the count of the crop without making it.
    return countColourInImageRect(pixelState().windowSnapshot, colour, inclusive, tolerance);
}

} // namespace tess
