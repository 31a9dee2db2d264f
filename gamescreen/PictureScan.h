#pragma once

#include "pixels/BoardImage.h"
#include "pixels/PixelOps.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tess {

// A search area split into its red, green and blue planes. The game-area
// search looks for up to ten pictures in the same area, usually without
// finding any; with the planes, the first test of every candidate position
// runs over whole rows at once instead of pixel by pixel.
class PlanarImage {
  public:
    explicit PlanarImage(const BoardImage& image);
    // The planes of cropImage(source, inclusive), made without the crop:
    // pixels outside the source are black.
    PlanarImage(const BoardImage& source, Rect inclusive);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // Channel 0, 1 or 2 (red, green, blue) of row y.
    const std::uint8_t* row(std::int32_t channel, std::int32_t y) const {
        return planes_[static_cast<std::size_t>(channel)].data() +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

  private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<std::uint8_t> planes_[3];
};

// Exactly what findTemplate(image, pattern) gives for the image the planes
// were made from, with colourTolerance set to `tolerance`: the first
// candidate position, rows from the top and each row from the left, where
// every pixel of the pattern matches within the tolerance; the point is the
// centre of the match.
FoundPoint findTemplateInPlanes(const PlanarImage& planes, const BoardImage& pattern,
                                int tolerance);

struct PatternSearch {
    const BoardImage* pattern = nullptr; // not owned
    int tolerance = 0;
};

// findTemplateInPlanes of every pattern, in one pass over the rows; the
// results in the order of the patterns.
std::vector<FoundPoint> findTemplatesInPlanes(const PlanarImage& planes,
                                              std::span<const PatternSearch> patterns);

} // namespace tess
