/*
 * Painting calls turn the program's coordinates into device ones with scaled() and leave the
 * drawing to device_; size() and textWidth() divide the device's answers back. The two blits first
 * pass their picture through enlarged(), which crops and repeats pixels. The clip is kept by the
 * device alone.
 */
#include "canvas/ScaledCanvas.h"

#include <algorithm>

namespace tess {

// A factor below 1 counts as 1, so the divisions by factor_ cannot hit zero. The device is held by
// reference and must outlive this canvas.
ScaledCanvas::ScaledCanvas(Canvas& device, std::int32_t factor)
    : device_(device), factor_(std::max(factor, 1)) {}

Size ScaledCanvas::size() const {
    const Size s = device_.size();
    // Rounded down: 1601 device pixels at factor 2 give 800, leaving the last column outside the
    // reported size.
    return {s.width / factor_, s.height / factor_};
}

FontSpec ScaledCanvas::scaled(const FontSpec& font) const {
    FontSpec out = font;
    out.pixelHeight *= factor_;
    // A width of 0 stays 0 and so still asks for the face's own.
    out.width *= factor_;
    return out;
}

RgbImage ScaledCanvas::enlarged(const RgbImage& picture, Point from, Size size) const {
    // Only the part that lies inside the picture.
    const std::int32_t left = std::max(from.x, 0);
    const std::int32_t top = std::max(from.y, 0);
    const std::int32_t right = std::min(from.x + size.width, picture.width);
    const std::int32_t bottom = std::min(from.y + size.height, picture.height);
    if (right <= left || bottom <= top) {
        return {};
    }
    RgbImage out((right - left) * factor_, (bottom - top) * factor_);
    for (std::int32_t y = 0; y < out.height; ++y) {
        for (std::int32_t x = 0; x < out.width; ++x) {
            // At factor 2, columns 0 and 1 read `left`, 2 and 3 read `left + 1`.
            out.set(x, y, picture.at(left + x / factor_, top + y / factor_));
        }
    }
    return out;
}

void ScaledCanvas::blit(const RgbImage& source, Point from, Size size, Point to) {
    const RgbImage part = enlarged(source, from, size);
    if (part.empty()) {
        return;
    }
    // Where the part that lies inside the source lands.
    const Point at{to.x + std::max(-from.x, 0), to.y + std::max(-from.y, 0)};
    // With from.x = -3, to.x = 10 and factor 2, the part starts at 13, device column 26.
    device_.blit(part, {0, 0}, {part.width, part.height}, scaled(at));
}

void ScaledCanvas::blitTransparent(const RgbImage& picture, Point to) {
    const RgbImage part = enlarged(picture, {0, 0}, {picture.width, picture.height});
    if (!part.empty()) {
        device_.blitTransparent(part, scaled(to));
    }
}

void ScaledCanvas::stretchTransparent(const RgbImage& picture, Rect target) {
    device_.stretchTransparent(picture, scaled(target));
}

void ScaledCanvas::fill(Rect area, Rgb colour) {
    device_.fill(scaled(area), colour);
}

void ScaledCanvas::text(Rect box, std::string_view text, const FontSpec& font, Rgb colour,
                        TextAlign align) {
    device_.text(scaled(box), text, scaled(font), colour, align);
}

std::int32_t ScaledCanvas::textWidth(std::string_view text, const FontSpec& font) {
    // Rounded up: text laid out in the program's pixels must not overrun.
    const std::int32_t w = device_.textWidth(text, scaled(font));
    // 13 device pixels at factor 2 give 7, not 6.
    return (w + factor_ - 1) / factor_;
}

void ScaledCanvas::setClip(Rect area) {
    device_.setClip(scaled(area));
}

void ScaledCanvas::resetClip() {
    device_.resetClip();
}

} // namespace tess
