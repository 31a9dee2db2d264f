#pragma once

#include "pixels/BoardImage.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace tess::testing {

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// Draws a template's rows as a picture: runs alternate background and ink,
// starting with background; 0 ends a row; a negative value ends the glyph.
inline BoardImage drawGlyph(std::span<const std::int32_t> rows, Rgb ink = kBlack,
                            Rgb background = kWhite) {
    std::vector<std::vector<bool>> picture;
    std::vector<bool> row;
    std::size_t runsInRow = 0;
    for (const std::int32_t value : rows) {
        if (value < 0) {
            break;
        }
        if (value == 0) {
            picture.push_back(row);
            row.clear();
            runsInRow = 0;
            continue;
        }
        row.insert(row.end(), static_cast<std::size_t>(value), runsInRow % 2 == 1);
        ++runsInRow;
    }
    std::size_t width = 0;
    for (const auto& r : picture) {
        width = std::max(width, r.size());
    }
    BoardImage image(static_cast<std::int32_t>(width), static_cast<std::int32_t>(picture.size()),
                     background);
    for (std::size_t y = 0; y < picture.size(); ++y) {
        for (std::size_t x = 0; x < picture[y].size(); ++x) {
            if (picture[y][x]) {
                image.setPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), ink);
            }
        }
    }
    return image;
}

// Copies `glyph` into `target` with its top-left corner at (x, y).
inline void paste(BoardImage& target, const BoardImage& glyph, std::int32_t x, std::int32_t y) {
    for (std::int32_t gy = 0; gy < glyph.height(); ++gy) {
        for (std::int32_t gx = 0; gx < glyph.width(); ++gx) {
            target.setPixel(x + gx, y + gy, glyph.pixel(gx, gy));
        }
    }
}

} // namespace tess::testing
