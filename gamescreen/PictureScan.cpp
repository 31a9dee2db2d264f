#include "gamescreen/PictureScan.h"

#include "pixels/PixelOps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tess {

namespace {

// Candidates are first tested in blocks of this many positions; a block
// where no position passes is skipped as a whole.
constexpr std::int32_t kBlock = 64;
constexpr std::int32_t kSubBlock = 16;

// A channel value with a tolerance as an unsigned range test.
struct ByteRange {
    std::uint8_t lo = 0;
    std::uint8_t span = 0;

    ByteRange() = default;
    ByteRange(int value, int tolerance)
        : lo(static_cast<std::uint8_t>(std::max(0, value - tolerance))),
          span(static_cast<std::uint8_t>(std::min(255, value + tolerance) -
                                         std::max(0, value - tolerance))) {}
};

bool matchesAt(const PlanarImage& planes, const BoardImage& pattern, std::int32_t x, std::int32_t y,
               int tolerance) {
    for (std::int32_t r = 0; r < pattern.height(); ++r) {
        const std::uint8_t* t = pattern.row(r);
        for (int c = 0; c < 3; ++c) {
            const std::uint8_t* h = planes.row(c, y + r) + x;
            for (std::int32_t i = 0; i < pattern.width(); ++i) {
                if (std::abs(int{h[i]} - int{t[3 * i + c]}) > tolerance) {
                    return false;
                }
            }
        }
    }
    return true;
}

// 1 where both the first pixel and the probe pixel of the pattern match at
// positions x0 .. x0 + count - 1 of the row. Written as plain byte
// arithmetic over fixed-length blocks, so that the compiler turns it into
// vector instructions.
struct RowTest {
    const std::uint8_t* first[3];
    const std::uint8_t* probe[3];
    ByteRange firstRange[3];
    ByteRange probeRange[3];

    [[gnu::always_inline]] std::uint8_t at(std::int32_t x) const {
        const auto i = static_cast<std::size_t>(x);
        unsigned ok = 1;
        for (int c = 0; c < 3; ++c) {
            ok &= static_cast<unsigned>(static_cast<std::uint8_t>(first[c][i] - firstRange[c].lo) <=
                                        firstRange[c].span);
            ok &= static_cast<unsigned>(static_cast<std::uint8_t>(probe[c][i] - probeRange[c].lo) <=
                                        probeRange[c].span);
        }
        return static_cast<std::uint8_t>(ok);
    }

    // Whether any of the N positions from x0 on passes the first pixel's
    // test (and with `withProbe` the probe's too): a reduction without
    // stores, which the compiler turns into vector instructions.
    template <std::int32_t N, bool withProbe>
    bool anyIn(std::int32_t x0) const {
        const auto o = static_cast<std::size_t>(x0);
        const std::uint8_t* r = first[0] + o;
        const std::uint8_t* g = first[1] + o;
        const std::uint8_t* b = first[2] + o;
        const std::uint8_t* pr = probe[0] + o;
        const std::uint8_t* pg = probe[1] + o;
        const std::uint8_t* pb = probe[2] + o;
        const std::uint8_t lr = firstRange[0].lo, sr = firstRange[0].span;
        const std::uint8_t lg = firstRange[1].lo, sg = firstRange[1].span;
        const std::uint8_t lb = firstRange[2].lo, sb = firstRange[2].span;
        const std::uint8_t lpr = probeRange[0].lo, spr = probeRange[0].span;
        const std::uint8_t lpg = probeRange[1].lo, spg = probeRange[1].span;
        const std::uint8_t lpb = probeRange[2].lo, spb = probeRange[2].span;
        std::uint8_t any = 0;
        for (std::int32_t i = 0; i < N; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Bitwise, not short-circuit: a branch per pixel would keep the
            // loop from being vectorised.
            const auto pass = [](std::uint8_t v, std::uint8_t lo, std::uint8_t span) {
                return static_cast<std::uint8_t>(static_cast<std::uint8_t>(v - lo) <= span);
            };
            auto ok = static_cast<std::uint8_t>(pass(r[k], lr, sr) & pass(g[k], lg, sg) &
                                                pass(b[k], lb, sb));
            if constexpr (withProbe) {
                ok = static_cast<std::uint8_t>(ok & pass(pr[k], lpr, spr) & pass(pg[k], lpg, spg) &
                                               pass(pb[k], lpb, spb));
            }
            any = static_cast<std::uint8_t>(any | static_cast<std::uint8_t>(ok));
        }
        return any != 0;
    }
};

} // namespace

PlanarImage::PlanarImage(const BoardImage& image)
    : PlanarImage(image, Rect{0, 0, image.width() - 1, image.height() - 1}) {}

PlanarImage::PlanarImage(const BoardImage& source, Rect r) {
    const std::int64_t width = std::int64_t{r.right} - r.left + 1;
    const std::int64_t height = std::int64_t{r.bottom} - r.top + 1;
    // The same limit as a crop: a wrong rectangle gives nothing to search
    // rather than an enormous allocation.
    if (width <= 0 || height <= 0 || width * height > (std::int64_t{1} << 26)) {
        return;
    }
    width_ = static_cast<std::int32_t>(width);
    height_ = static_cast<std::int32_t>(height);
    const auto count = static_cast<std::size_t>(width * height);
    for (auto& plane : planes_) {
        plane.assign(count, 0);
    }
    const std::int64_t fromX = std::max<std::int64_t>(r.left, 0);
    const std::int64_t toX = std::min<std::int64_t>(std::int64_t{r.right} + 1, source.width());
    const std::int64_t fromY = std::max<std::int64_t>(r.top, 0);
    const std::int64_t toY = std::min<std::int64_t>(std::int64_t{r.bottom} + 1, source.height());
    if (source.empty() || fromX >= toX || fromY >= toY) {
        return;
    }
    const auto columns = static_cast<std::size_t>(toX - fromX);
    for (std::int64_t y = fromY; y < toY; ++y) {
        const std::uint8_t* src =
            source.row(static_cast<std::int32_t>(y)) + static_cast<std::size_t>(fromX) * 3;
        const auto at = static_cast<std::size_t>((y - r.top) * width + (fromX - r.left));
        std::uint8_t* red = planes_[0].data() + at;
        std::uint8_t* green = planes_[1].data() + at;
        std::uint8_t* blue = planes_[2].data() + at;
        for (std::size_t i = 0; i < columns; ++i) {
            red[i] = src[3 * i];
            green[i] = src[3 * i + 1];
            blue[i] = src[3 * i + 2];
        }
    }
}

namespace {

// One pattern's search: its row test, where it stands, and its result.
struct Search {
    const BoardImage* pattern = nullptr;
    int tolerance = 0;
    Point probe;
    RowTest test{};
    std::int32_t lastX = -1;
    std::int32_t lastY = -1;
    bool done = false;
    FoundPoint result;
};

Search prepare(const PlanarImage& planes, const BoardImage& pattern, int tolerance) {
    Search s;
    s.pattern = &pattern;
    s.tolerance = std::clamp(tolerance, 0, 255);
    if (planes.width() <= 0 || planes.height() <= 0 || pattern.empty() ||
        planes.width() < pattern.width() || planes.height() < pattern.height()) {
        s.done = true;
        return s;
    }
    s.lastX = planes.width() - pattern.width();
    s.lastY = planes.height() - pattern.height();
    s.probe = mostDistinctPixel(pattern);
    const Rgb first = pattern.pixel(0, 0);
    const Rgb probe = pattern.pixel(s.probe.x, s.probe.y);
    const int t = s.tolerance;
    s.test = RowTest{{},
                     {},
                     {ByteRange(first.r, t), ByteRange(first.g, t), ByteRange(first.b, t)},
                     {ByteRange(probe.r, t), ByteRange(probe.g, t), ByteRange(probe.b, t)}};
    return s;
}

// Row y of one search; true when the pattern was found on it.
bool scanRow(const PlanarImage& planes, Search& s, std::int32_t y) {
    for (int c = 0; c < 3; ++c) {
        s.test.first[c] = planes.row(c, y);
        s.test.probe[c] = planes.row(c, y + s.probe.y) + s.probe.x;
    }
    const BoardImage& pattern = *s.pattern;
    const auto test = [&](std::int32_t x) {
        if (s.test.at(x) != 0 && matchesAt(planes, pattern, x, y, s.tolerance)) {
            s.result = {true, {x + pattern.width() / 2, y + pattern.height() / 2}};
            return true;
        }
        return false;
    };
    for (std::int32_t x0 = 0; x0 <= s.lastX; x0 += kBlock) {
        const std::int32_t count = std::min(kBlock, s.lastX + 1 - x0);
        if (count < kBlock) {
            for (std::int32_t i = 0; i < count; ++i) {
                if (test(x0 + i)) {
                    return true;
                }
            }
            continue;
        }
        if (!s.test.anyIn<kBlock, false>(x0)) {
            continue;
        }
        // Narrowed down before the position-by-position test: on a busy
        // page many blocks hold a near match somewhere.
        for (std::int32_t x1 = x0; x1 < x0 + kBlock; x1 += kSubBlock) {
            if (!s.test.anyIn<kSubBlock, true>(x1)) {
                continue;
            }
            for (std::int32_t i = 0; i < kSubBlock; ++i) {
                if (test(x1 + i)) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace

FoundPoint findTemplateInPlanes(const PlanarImage& planes, const BoardImage& pattern,
                                int tolerance) {
    const PatternSearch one{&pattern, tolerance};
    return findTemplatesInPlanes(planes, std::span(&one, 1)).front();
}

std::vector<FoundPoint> findTemplatesInPlanes(const PlanarImage& planes,
                                              std::span<const PatternSearch> patterns) {
    std::vector<Search> searches;
    searches.reserve(patterns.size());
    std::int32_t lastY = -1;
    for (const PatternSearch& p : patterns) {
        searches.push_back(prepare(planes, *p.pattern, p.tolerance));
        lastY = std::max(lastY, searches.back().lastY);
    }
    // Row by row for all patterns together: the rows a pattern tests are
    // still in the cache when the next pattern tests them.
    for (std::int32_t y = 0; y <= lastY; ++y) {
        for (Search& s : searches) {
            if (s.done) {
                continue;
            }
            if (y > s.lastY || scanRow(planes, s, y)) {
                s.done = true;
            }
        }
    }
    std::vector<FoundPoint> results;
    results.reserve(searches.size());
    for (const Search& s : searches) {
        results.push_back(s.result);
    }
    return results;
}

} // namespace tess
