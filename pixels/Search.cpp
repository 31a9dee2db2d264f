#include "pixels/ColourRange.h"
#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

// The scanning loops below walk raw rows: no allocation, no virtual call and
// no out-of-line call per pixel, and every candidate stops at its first
// mismatching row. (The tolerant template search prepares its byte ranges
// once, before the loops.)
namespace tess {

namespace {

FoundPoint at(std::int32_t x, std::int32_t y) {
    return {true, {x, y}};
}

// The pattern as one byte range per channel byte (value - tolerance ..
// value + tolerance, as a low end and a span), so that a row is tested with
// one unsigned compare per byte.
struct PatternRanges {
    std::vector<std::uint8_t> lo;
    std::vector<std::uint8_t> span;

    PatternRanges(const BoardImage& pattern, int tolerance) {
        const std::size_t size = pattern.rowBytes() * static_cast<std::size_t>(pattern.height());
        lo.resize(size);
        span.resize(size);
        const std::uint8_t* bytes = pattern.row(0);
        for (std::size_t i = 0; i < size; ++i) {
            const int low = std::max(0, bytes[i] - tolerance);
            const int high = std::min(255, bytes[i] + tolerance);
            lo[i] = static_cast<std::uint8_t>(low);
            span[i] = static_cast<std::uint8_t>(high - low);
        }
    }
};

// Whether the pattern matches with its top-left at `candidate`, row by row;
// the first byte out of its range ends the candidate.
bool matchesWithin(const std::uint8_t* candidate, std::size_t haystackStride,
                   const PatternRanges& ranges, std::size_t patternStride, std::int32_t rows) {
    const std::uint8_t* lo = ranges.lo.data();
    const std::uint8_t* span = ranges.span.data();
    for (std::int32_t r = 0; r < rows; ++r) {
        const std::uint8_t* h = candidate + static_cast<std::size_t>(r) * haystackStride;
        const std::size_t base = static_cast<std::size_t>(r) * patternStride;
        for (std::size_t i = 0; i < patternStride; ++i) {
            if (static_cast<std::uint8_t>(h[i] - lo[base + i]) > span[base + i]) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

FoundPoint findTemplate(const BoardImage& haystack, const BoardImage& pattern) {
    if (haystack.empty() || pattern.empty() || haystack.width() < pattern.width() ||
        haystack.height() < pattern.height()) {
        return {};
    }
    const int tolerance = std::max(0, pixelState().colourTolerance);
    const std::int32_t lastX = haystack.width() - pattern.width();
    const std::int32_t lastY = haystack.height() - pattern.height();
    const std::int32_t rows = pattern.height();
    const std::size_t hStride = haystack.rowBytes();
    const std::size_t tStride = pattern.rowBytes();
    const std::uint8_t* hay = haystack.row(0);
    const std::uint8_t* tpl = pattern.row(0);
    const auto centre = [&](std::int32_t x, std::int32_t y) {
        return at(x + pattern.width() / 2, y + pattern.height() / 2);
    };

    // Besides the first pixel, every candidate is tested first at a probe: the
    // pattern pixel that differs most from the first one. Where the picture
    // around looks like the first pixel (a flat area of that colour), the
    // probe rejects at once instead of after several rows. A match still
    // needs every pixel, so the result is the same.
    const Point probe = mostDistinctPixel(pattern);
    const std::size_t probeAt =
        static_cast<std::size_t>(probe.y) * hStride + static_cast<std::size_t>(probe.x) * 3;
    const Rgb probeColour = pattern.pixel(probe.x, probe.y);

    if (tolerance == 0) {
        const std::uint8_t t0 = tpl[0];
        const std::uint8_t t1 = tpl[1];
        const std::uint8_t t2 = tpl[2];
        for (std::int32_t y = 0; y <= lastY; ++y) {
            const std::uint8_t* band = hay + static_cast<std::size_t>(y) * hStride;
            for (std::int32_t x = 0; x <= lastX; ++x) {
                const std::uint8_t* p = band + static_cast<std::size_t>(x) * 3;
                if (p[0] != t0 || p[1] != t1 || p[2] != t2) {
                    continue;
                }
                const std::uint8_t* q = p + probeAt;
                if (q[0] != probeColour.r || q[1] != probeColour.g || q[2] != probeColour.b) {
                    continue;
                }
                std::int32_t r = 0;
                while (r < rows &&
                       std::memcmp(p + static_cast<std::size_t>(r) * hStride,
                                   tpl + static_cast<std::size_t>(r) * tStride, tStride) == 0) {
                    ++r;
                }
                if (r == rows) {
                    return centre(x, y);
                }
            }
        }
        return {};
    }

    const detail::ColourRange first(Rgb{tpl[0], tpl[1], tpl[2]}, tolerance);
    const detail::ColourRange second(probeColour, tolerance);
    const PatternRanges ranges(pattern, tolerance);
    for (std::int32_t y = 0; y <= lastY; ++y) {
        const std::uint8_t* band = hay + static_cast<std::size_t>(y) * hStride;
        for (std::int32_t x = 0; x <= lastX; ++x) {
            const std::uint8_t* p = band + static_cast<std::size_t>(x) * 3;
            if (first.matchesAll(p) && second.matchesAll(p + probeAt) &&
                matchesWithin(p, hStride, ranges, tStride, rows)) {
                return centre(x, y);
            }
        }
    }
    return {};
}

FoundPoint findPictureInImage(const BoardImage& image, std::int32_t pictureId) {
    return findTemplate(image, referencePicture(pictureId));
}

FoundPoint findColour(const BoardImage& image, Rgb colour, Rect rect, ScanOrder order,
                      bool inclusive) {
    if (image.empty()) {
        return {};
    }
    const std::int64_t w = image.width();
    const std::int64_t h = image.height();
    std::int64_t x2 = std::int64_t{rect.right} + (inclusive ? 1 : 0);
    std::int64_t y2 = std::int64_t{rect.bottom} + (inclusive ? 1 : 0);
    // Negative corners would read before the image: clip them as well.
    const auto x1 = static_cast<std::int32_t>(std::clamp<std::int64_t>(rect.left, 0, w));
    const auto y1 = static_cast<std::int32_t>(std::clamp<std::int64_t>(rect.top, 0, h));
    const auto xEnd = static_cast<std::int32_t>(std::min(x2, w));
    const auto yEnd = static_cast<std::int32_t>(std::min(y2, h));
    if (x1 == w || y1 == h || xEnd <= x1 || yEnd <= y1) {
        return {};
    }
    const detail::ColourRange range(colour, pixelState().colourTolerance);

    switch (order) {
    case ScanOrder::TopRowFirst:
    case ScanOrder::BottomRowFirst: {
        const bool down = order == ScanOrder::TopRowFirst;
        for (std::int32_t i = 0; i < yEnd - y1; ++i) {
            const std::int32_t y = down ? y1 + i : yEnd - 1 - i;
            const std::uint8_t* p = image.row(y) + static_cast<std::size_t>(x1) * 3;
            for (std::int32_t x = x1; x < xEnd; ++x, p += 3) {
                if (range.matches(p)) {
                    return at(x, y);
                }
            }
        }
        return {};
    }
    case ScanOrder::LeftmostFirst: {
        // Only a strictly smaller x can replace the result, so each row is
        // scanned up to the best column so far.
        FoundPoint best;
        std::int32_t limit = xEnd;
        for (std::int32_t y = y1; y < yEnd && limit > x1; ++y) {
            const std::uint8_t* p = image.row(y) + static_cast<std::size_t>(x1) * 3;
            for (std::int32_t x = x1; x < limit; ++x, p += 3) {
                if (range.matches(p)) {
                    best = at(x, y);
                    limit = x;
                    break;
                }
            }
        }
        return best;
    }
    case ScanOrder::RightmostFirst: {
        FoundPoint best;
        std::int32_t floor = x1 - 1; // only columns beyond it can replace the result
        for (std::int32_t y = y1; y < yEnd && floor < xEnd - 1; ++y) {
            const std::uint8_t* p = image.row(y) + static_cast<std::size_t>(xEnd - 1) * 3;
            for (std::int32_t x = xEnd - 1; x > floor; --x, p -= 3) {
                if (range.matches(p)) {
                    best = at(x, y);
                    floor = x;
                    break;
                }
            }
        }
        return best;
    }
    }
    return {};
}

FoundPoint findColourAnywhere(const BoardImage& image, Rgb colour, ScanOrder order) {
    return findColour(image, colour, Rect{0, 0, image.width(), image.height()}, order, false);
}

namespace {

std::int32_t countIn(const BoardImage& image, const detail::ColourRange& range, std::int32_t x1,
                     std::int32_t y1, std::int32_t xEnd, std::int32_t yEnd) {
    std::int32_t count = 0;
    for (std::int32_t y = y1; y < yEnd; ++y) {
        const std::uint8_t* p = image.row(y) + static_cast<std::size_t>(x1) * 3;
        for (std::int32_t x = x1; x < xEnd; ++x, p += 3) {
            count += range.matches(p) ? 1 : 0;
        }
    }
    return count;
}

} // namespace

std::int32_t countColour(const BoardImage& image, Rgb colour, int tolerance) {
    if (image.empty()) {
        return 0;
    }
    return countIn(image, detail::ColourRange(colour, tolerance), 0, 0, image.width(),
                   image.height());
}

std::int32_t countColourInImageRect(const BoardImage& image, Rgb colour, Rect r, int tolerance) {
    if (image.empty()) {
        return 0;
    }
    const auto x1 = static_cast<std::int32_t>(std::clamp<std::int64_t>(r.left, 0, image.width()));
    const auto y1 = static_cast<std::int32_t>(std::clamp<std::int64_t>(r.top, 0, image.height()));
    const auto xEnd = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{r.right} + 1, 0, image.width()));
    const auto yEnd = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{r.bottom} + 1, 0, image.height()));
    if (xEnd <= x1 || yEnd <= y1) {
        return 0;
    }
    return countIn(image, detail::ColourRange(colour, tolerance), x1, y1, xEnd, yEnd);
}

Point mostDistinctPixel(const BoardImage& pattern) {
    const Rgb first = pattern.pixel(0, 0);
    Point best{0, 0};
    int bestDistance = 0;
    for (std::int32_t y = 0; y < pattern.height(); ++y) {
        for (std::int32_t x = 0; x < pattern.width(); ++x) {
            const Rgb c = pattern.pixel(x, y);
            const int distance = std::max(
                {std::abs(c.r - first.r), std::abs(c.g - first.g), std::abs(c.b - first.b)});
            if (distance > bestDistance) {
                bestDistance = distance;
                best = {x, y};
            }
        }
    }
    return best;
}

} // namespace tess
