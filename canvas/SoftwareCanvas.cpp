/*
 * Paints into an RGB picture the canvas owns. Each drawing method first cuts its target down to
 * clip_, which the constructors, setClip and resetClip keep inside the picture, so the pixel loops
 * need no bounds checks of their own. Scaled pictures go through scaleTransparent and then the
 * same blit as unscaled ones, while text arrives from FontCache as a coverage bitmap and is
 * blended pixel by pixel. Code that replaces image_ must set clip_ to match, as takeImage does.
 */
#include "canvas/SoftwareCanvas.h"

#include "canvas/FontCache.h"
#include "canvas/Transparency.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tess {

namespace {

// Rectangles that don't overlap give the default Rect instead of an inverted one: columns 0 to 10
// and 12 to 20 would otherwise yield left 12 and right 10. An overlap that is empty only in height
// is reset too, which is why callers can test width() alone.
Rect intersect(Rect a, Rect b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) {
        return {};
    }
    return r;
}

bool contains(Rect r, std::int32_t x, std::int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Weighted average of the two values, where adding 127 rounds to nearest. Alpha 0 returns `under`
// and 255 returns `over`; under 100, over 200 and alpha 128 give 38427 / 255 = 150.
std::uint8_t blend(std::uint8_t under, std::uint8_t over, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((under * (255u - alpha) + over * alpha + 127u) / 255u);
}

} // namespace

// Negative sizes count as 0. bounds() reads image_, so image_ has to stay declared before clip_ in
// the class.
SoftwareCanvas::SoftwareCanvas(Size size, Rgb background)
    : image_(std::max(size.width, 0), std::max(size.height, 0), background), clip_(bounds()) {}

SoftwareCanvas::SoftwareCanvas(Adopt, RgbImage picture)
    : image_(std::move(picture)), clip_(bounds()) {}

SoftwareCanvas SoftwareCanvas::over(RgbImage picture) {
    return SoftwareCanvas(Adopt{}, std::move(picture));
}

RgbImage SoftwareCanvas::takeImage() {
    RgbImage out = std::move(image_);
    // A moved-from picture may keep its old width and height, so it is replaced to keep size() and
    // bounds() in step with the pixel data.
    image_ = RgbImage();
    clip_ = {};
    return out;
}

Size SoftwareCanvas::size() const {
    return {image_.width, image_.height};
}

void SoftwareCanvas::blit(const RgbImage& source, Point from, Size size, Point to) {
    // The part of the copy that lies inside both the source and the clip,
    // in target coordinates.
    Rect area = intersect(clip_, {to.x, to.y, to.x + size.width, to.y + size.height});
    // The source's own rectangle in target coordinates: its pixel (0, 0) lands at `to` minus
    // `from`. With from.x 5, to.x 20 and a source 10 wide, columns 15 to 25 are available. This
    // also trims a negative `from`.
    area = intersect(area, {to.x - from.x, to.y - from.y, to.x - from.x + source.width,
                            to.y - from.y + source.height});
    if (area.width() <= 0) {
        return;
    }
    const auto rowBytes = static_cast<std::size_t>(area.width()) * 3;
    // The source may be this canvas's own picture: copying downwards then
    // starts at the bottom row so that no row is read after it was written.
    const bool upwards = &source == &image_ && to.y > from.y;
    for (std::int32_t i = 0; i < area.height(); ++i) {
        const std::int32_t y = upwards ? area.bottom - 1 - i : area.top + i;
        const std::int32_t sy = y - to.y + from.y;
        const std::int32_t sx = area.left - to.x + from.x;
        // When the canvas copies within one row of its own picture the two byte ranges can
        // overlap, which memmove allows and memcpy does not.
        std::memmove(&image_.data[image_.offset(area.left, y)], &source.data[source.offset(sx, sy)],
                     rowBytes);
    }
}

void SoftwareCanvas::blitTransparent(const RgbImage& picture, Point to) {
    const Rect area = intersect(clip_, {to.x, to.y, to.x + picture.width, to.y + picture.height});
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        for (std::int32_t x = area.left; x < area.right; ++x) {
            const Rgb c = picture.at(x - to.x, y - to.y);
            if (c != kTransparentWhite) {
                image_.set(x, y, c);
            }
        }
    }
}

void SoftwareCanvas::stretchTransparent(const RgbImage& picture, Rect target) {
    // Tested before scaling, so a target wholly outside the clip costs no filtering.
    if (target.width() <= 0 || target.height() <= 0 || intersect(clip_, target).width() <= 0) {
        return;
    }
    if (picture.width == target.width() && picture.height == target.height()) {
        blitTransparent(picture, {target.left, target.top});
        return;
    }
    blitTransparent(scaleTransparent(picture, {target.width(), target.height()}),
                    {target.left, target.top});
}

void SoftwareCanvas::fill(Rect area, Rgb colour) {
    const Rect r = intersect(clip_, area);
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        for (std::int32_t x = r.left; x < r.right; ++x) {
            image_.set(x, y, colour);
        }
    }
}

void SoftwareCanvas::text(Rect box, std::string_view text, const FontSpec& font, Rgb colour,
                          TextAlign align) {
    const Rect area = intersect(clip_, box);
    if (area.width() <= 0 || text.empty()) {
        return;
    }
    const TextLine line = FontCache::shared().render(text, font);
    if (line.empty()) {
        return;
    }
    std::int32_t penX = box.left;
    std::int32_t top = box.top;
    if (align == TextAlign::Centre) {
        // Centring goes by the advance, not the bitmap width, so ink that overhangs the pen
        // doesn't shift the text. A box 100 wide and an advance of 61 put the pen 19 pixels in.
        penX = box.left + (box.width() - line.advance) / 2;
    }
    if (align != TextAlign::LeftTop) {
        top = box.top + (box.height() - line.height) / 2;
    }
    // The bitmap may begin left of the pen, in which case line.left is negative.
    const std::int32_t originX = penX + line.left;
    for (std::int32_t r = 0; r < line.height; ++r) {
        const std::int32_t y = top + r;
        for (std::int32_t c = 0; c < line.width; ++c) {
            const std::int32_t x = originX + c;
            const std::uint8_t alpha = line.coverage[static_cast<std::size_t>(r * line.width + c)];
            // The position was worked out from the full box, so clipping hides pixels without
            // moving the text. This test also keeps the read and write below inside the picture.
            if (alpha == 0 || !contains(area, x, y)) {
                continue;
            }
            const Rgb under = image_.at(x, y);
            image_.set(x, y,
                       {blend(under.r, colour.r, alpha), blend(under.g, colour.g, alpha),
                        blend(under.b, colour.b, alpha)});
        }
    }
}

std::int32_t SoftwareCanvas::textWidth(std::string_view text, const FontSpec& font) {
    return FontCache::shared().width(text, font);
}

void SoftwareCanvas::setClip(Rect area) {
    // The new clip replaces the previous one and is not combined with it.
    clip_ = intersect(bounds(), area);
}

void SoftwareCanvas::resetClip() {
    clip_ = bounds();
}

} // namespace tess
