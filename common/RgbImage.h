#pragma once

#include "common/Colour.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tess {

// The pixel buffer that crosses the platform seam: a capture arrives in it and
// the pixel toolkit adopts it without copying. Rows run top to bottom, three
// bytes per pixel in R, G, B order, no padding between rows.
struct RgbImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> data;

    RgbImage() = default;
    RgbImage(std::int32_t w, std::int32_t h, Rgb fill = {})
        : width(w), height(h), data(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {
        for (std::size_t i = 0; i < data.size(); i += 3) {
            data[i] = fill.r;
            data[i + 1] = fill.g;
            data[i + 2] = fill.b;
        }
    }

    bool empty() const { return width <= 0 || height <= 0; }

    std::size_t offset(std::int32_t x, std::int32_t y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) *
               3;
    }
    Rgb at(std::int32_t x, std::int32_t y) const {
        const std::size_t o = offset(x, y);
        return {data[o], data[o + 1], data[o + 2]};
    }
    void set(std::int32_t x, std::int32_t y, Rgb c) {
        const std::size_t o = offset(x, y);
        data[o] = c.r;
        data[o + 1] = c.g;
        data[o + 2] = c.b;
    }

    friend bool operator==(const RgbImage&, const RgbImage&) = default;
};

} // namespace tess
