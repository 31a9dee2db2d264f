#pragma once

#include "canvas/Canvas.h"

#include <cstdint>

namespace tess {

// A window on a display that scales every program by a whole factor (GTK's
// GDK_SCALE, a desktop at 200 %): the program paints in its own pixels, the
// screen shows `factor` device pixels for each. This canvas takes the
// program's pixels and paints the device's into `device`, which is `factor`
// times larger: text is rendered at the device's size, so it stays sharp, and
// pictures are repeated pixel by pixel (stretched ones are scaled straight to
// the device's size), so nothing is smoothed twice.
class ScaledCanvas final : public Canvas {
  public:
    ScaledCanvas(Canvas& device, std::int32_t factor);

    Size size() const override;
    void blit(const RgbImage& source, Point from, Size size, Point to) override;
    void blitTransparent(const RgbImage& picture, Point to) override;
    void stretchTransparent(const RgbImage& picture, Rect target) override;
    void fill(Rect area, Rgb colour) override;
    void text(Rect box, std::string_view text, const FontSpec& font, Rgb colour,
              TextAlign align) override;
    std::int32_t textWidth(std::string_view text, const FontSpec& font) override;
    void setClip(Rect area) override;
    void resetClip() override;

  private:
    Point scaled(Point p) const { return {p.x * factor_, p.y * factor_}; }
    Rect scaled(Rect r) const {
        return {r.left * factor_, r.top * factor_, r.right * factor_, r.bottom * factor_};
    }
    FontSpec scaled(const FontSpec& font) const;
    // `picture`'s rectangle at `from` of `size`, each pixel repeated
    // factor x factor times; pixels outside the picture are left out.
    RgbImage enlarged(const RgbImage& picture, Point from, Size size) const;

    Canvas& device_;
    std::int32_t factor_;
};

} // namespace tess
