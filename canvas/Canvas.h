#pragma once

#include "common/Colour.h"
#include "common/Geometry.h"
#include "common/RgbImage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tess {

// A typeface asked for by name, at a pixel height (the em height, as a
// negative font height means on the desktop the program was designed for).
struct FontSpec {
    std::string face = "Arial";
    std::int32_t pixelHeight = 13;
    std::int32_t weight = 400; // 100..900; 700 and above is bold
    std::int32_t width = 0;    // average character width in pixels; 0: the face's own
};

enum class TextAlign { LeftTop, Centre, LeftVCentre };

// Where the skinned window, its buttons and the hint picture paint. One
// implementation paints into an RGB picture (SoftwareCanvas), so every
// front-end and every headless test shows the same pixels.
class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual Size size() const = 0;
    // Copies `source`'s rectangle of `size` at `from` to `to`; pixels outside
    // the source or the clip are skipped.
    virtual void blit(const RgbImage& source, Point from, Size size, Point to) = 0;
    // Pure white (255, 255, 255) in `picture` leaves the canvas unchanged.
    virtual void blitTransparent(const RgbImage& picture, Point to) = 0;
    // `picture` scaled to `target` with an averaging filter; where the picture
    // is pure white, the canvas shows through.
    virtual void stretchTransparent(const RgbImage& picture, Rect target) = 0;
    virtual void fill(Rect area, Rgb colour) = 0;
    // One line of text in `box` (inclusive-exclusive rectangle: left, top,
    // right, bottom), clipped at the box, transparent background.
    virtual void text(Rect box, std::string_view text, const FontSpec& font, Rgb colour,
                      TextAlign align) = 0;
    // Width in pixels of `text` in `font`.
    virtual std::int32_t textWidth(std::string_view text, const FontSpec& font) = 0;
    // Drawing outside `area` is dropped until the clip is reset.
    virtual void setClip(Rect area) = 0;
    virtual void resetClip() = 0;
};

} // namespace tess
