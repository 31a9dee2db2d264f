/*
 * Treats pure white as transparent, both when deriving a black and white mask and when scaling.
 * Scaling works out the source overlap separately for columns and rows, then multiplies the two
 * weights for each source pixel under a target pixel. The arithmetic stays in integers up to one
 * rounded division per channel.
 */
#include "canvas/Transparency.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tess {

namespace {

// The source pixels one target pixel covers along one axis, with their
// overlap. Lengths are measured in units of 1/target of a source pixel, so
// every weight is an integer and the weights of one target pixel sum to the
// source length.
struct Span {
    std::int32_t first = 0;
    std::vector<std::uint32_t> weights;
};

// For 5 source pixels and 3 target pixels, target pixel 1 runs from 5 to 10 in thirds of a source
// pixel, so first is 1 and the weights are 1, 3, 1, which sum to 5. When enlarging, a span can
// hold a single weight, and neighbouring spans share a source pixel.
std::vector<Span> boxSpans(std::int32_t source, std::int32_t target) {
    std::vector<Span> spans(static_cast<std::size_t>(target));
    const std::int64_t s = source;
    const std::int64_t t = target;
    for (std::int64_t i = 0; i < t; ++i) {
        const std::int64_t begin = i * s;
        const std::int64_t end = (i + 1) * s;
        Span& span = spans[static_cast<std::size_t>(i)];
        span.first = static_cast<std::int32_t>(begin / t);
        for (std::int64_t p = begin / t; p * t < end && p < s; ++p) {
            const std::int64_t overlap = std::min(end, (p + 1) * t) - std::max(begin, p * t);
            span.weights.push_back(static_cast<std::uint32_t>(overlap));
        }
    }
    return spans;
}

bool isWhite(const std::uint8_t* p) {
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

} // namespace

RgbImage createMask(const RgbImage& picture) {
    RgbImage mask(picture.width, picture.height);
    for (std::size_t i = 0; i + 2 < picture.data.size(); i += 3) {
        const std::uint8_t v = isWhite(&picture.data[i]) ? 255 : 0;
        mask.data[i] = v;
        mask.data[i + 1] = v;
        mask.data[i + 2] = v;
    }
    return mask;
}

RgbImage scaleTransparent(const RgbImage& picture, Size size) {
    if (picture.empty() || size.width <= 0 || size.height <= 0) {
        return {};
    }
    const std::vector<Span> columns = boxSpans(picture.width, size.width);
    const std::vector<Span> rows = boxSpans(picture.height, size.height);
    // Row weights sum to the picture's height and column weights to its width, so this is the full
    // weight of any one target pixel.
    const std::uint64_t total =
        static_cast<std::uint64_t>(picture.width) * static_cast<std::uint64_t>(picture.height);

    RgbImage out(size.width, size.height);
    for (std::int32_t ty = 0; ty < size.height; ++ty) {
        const Span& row = rows[static_cast<std::size_t>(ty)];
        for (std::int32_t tx = 0; tx < size.width; ++tx) {
            const Span& column = columns[static_cast<std::size_t>(tx)];
            std::uint64_t sum[3] = {0, 0, 0};
            std::uint64_t drawn = 0;
            for (std::size_t j = 0; j < row.weights.size(); ++j) {
                const std::int32_t sy = row.first + static_cast<std::int32_t>(j);
                const std::uint8_t* p = &picture.data[picture.offset(column.first, sy)];
                for (std::size_t i = 0; i < column.weights.size(); ++i, p += 3) {
                    if (isWhite(p)) {
                        continue;
                    }
                    const std::uint64_t w = std::uint64_t{row.weights[j]} * column.weights[i];
                    drawn += w;
                    sum[0] += w * p[0];
                    sum[1] += w * p[1];
                    sum[2] += w * p[2];
                }
            }
            // Drawn only where most of the covered area is not white.
            if (drawn * 2 <= total) {
                out.set(tx, ty, kTransparentWhite);
                continue;
            }
            Rgb c;
            // Adding half the divisor rounds to nearest: a sum of 10 over a weight of 4 gives 3.
            c.r = static_cast<std::uint8_t>((sum[0] + drawn / 2) / drawn);
            c.g = static_cast<std::uint8_t>((sum[1] + drawn / 2) / drawn);
            c.b = static_cast<std::uint8_t>((sum[2] + drawn / 2) / drawn);
            // Rounding can produce white from pixels that are not: equal parts of (254, 255, 255),
            // (255, 254, 255) and (255, 255, 254) average to 255 in each channel. Left alone, such
            // a pixel would turn into a hole.
            if (c == kTransparentWhite) {
                c.r = 254;
            }
            out.set(tx, ty, c);
        }
    }
    return out;
}

} // namespace tess
