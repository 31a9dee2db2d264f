#pragma once

#include "canvas/Canvas.h"

namespace tess {

// A Canvas that paints into an RGB picture it owns. Every rectangle it takes
// is inclusive-exclusive (left, top, right, bottom); drawing outside the
// picture or the clip is dropped. Text is rendered through the process-wide
// FontCache; where no font can be found, text draws nothing and measures 0,
// and everything else still works.
class SoftwareCanvas final : public Canvas {
  public:
    explicit SoftwareCanvas(Size size, Rgb background = {});
    // A canvas that paints over an existing picture (a named function, so
    // that SoftwareCanvas({w, h}) stays unambiguous).
    static SoftwareCanvas over(RgbImage picture);

    const RgbImage& image() const { return image_; }
    // Hands the picture over; the canvas is left empty.
    RgbImage takeImage();
    Rect clip() const { return clip_; }

    Size size() const override;
    void blit(const RgbImage& source, Point from, Size size, Point to) override;
    void blitTransparent(const RgbImage& picture, Point to) override;
    // `target`'s right and bottom are outside; see scaleTransparent.
    void stretchTransparent(const RgbImage& picture, Rect target) override;
    void fill(Rect area, Rgb colour) override;
    // Greyscale-antialiased glyphs blended over what is there. LeftTop puts
    // the top of the line's cell (ascent plus descent) at the box's top;
    // Centre and LeftVCentre centre the cell in the box's height, Centre also
    // the text's width in the box's width (both rounded towards the top left).
    void text(Rect box, std::string_view text, const FontSpec& font, Rgb colour,
              TextAlign align) override;
    std::int32_t textWidth(std::string_view text, const FontSpec& font) override;
    void setClip(Rect area) override;
    void resetClip() override;

  private:
    struct Adopt {};
    SoftwareCanvas(Adopt, RgbImage picture);
    Rect bounds() const { return {0, 0, image_.width, image_.height}; }

    RgbImage image_;
    Rect clip_;
};

} // namespace tess
