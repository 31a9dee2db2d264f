/*
 * Checks the search over colour planes against findTemplate, whose answer on the same picture
 * serves as the expected one. Random pictures from fixed seeds supply the cases: patterns are cut
 * out or made up, searched for in one batch and then singly, and both results must equal the
 * reference. The remaining tests build planes from a rectangle of a larger picture and try
 * patterns that are too large, empty or exactly as large as the picture.
 */
#include "gamescreen/PictureScan.h"

#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace tess {
namespace {

// Pictures from a few colours close to each other, so that tolerant near
// matches and partial matches are common.
BoardImage randomPicture(std::mt19937& rng, std::int32_t w, std::int32_t h) {
    std::uniform_int_distribution<int> colour(0, 3);
    std::uniform_int_distribution<int> jitter(-20, 20);
    BoardImage image(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            // The base is 40, 100, 160 or 220 and the three channels jitter separately around it.
            // Pixels of one level can differ by up to 40 per channel, and those of neighbouring
            // levels by as little as 20 (60 against 80).
            const int base = 60 * colour(rng) + 40;
            const auto channel = [&] {
                return static_cast<std::uint8_t>(std::clamp(base + jitter(rng), 0, 255));
            };
            image.setPixel(x, y, {channel(), channel(), channel()});
        }
    }
    return image;
}

FoundPoint reference(const BoardImage& image, const BoardImage& pattern, int tolerance) {
    // findTemplate takes no tolerance argument, so the scoped object has to be alive while it
    // runs.
    ScopedColourTolerance scoped(tolerance);
    return findTemplate(image, pattern);
}

TEST(PictureScanTest, FindsWhatTheTemplateSearchFinds) {
    std::mt19937 rng(7);
    std::int32_t found = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // The product is taken before the remainder: round 30 gives 40 + 210 % 150 = 100. The
        // width is at least 40 and the height at least 30, so patterns of up to 9 by 7 fit and the
        // ranges of px and py are not negative.
        const std::int32_t w = 40 + round * 7 % 150;
        const std::int32_t h = 30 + round * 5 % 90;
        BoardImage image = randomPicture(rng, w, h);
        std::vector<BoardImage> patterns;
        std::vector<int> tolerances;
        for (int k = 0; k < 4; ++k) {
            const std::int32_t pw = 1 + (round + k) % 9;
            const std::int32_t ph = 1 + (round * 3 + k) % 7;
            // Most patterns are cut from the image itself (and then slightly
            // changed), some are random.
            std::uniform_int_distribution<std::int32_t> px(0, w - pw);
            std::uniform_int_distribution<std::int32_t> py(0, h - ph);
            BoardImage p = randomPicture(rng, pw, ph);
            if (k != 3) {
                const std::int32_t x = px(rng);
                const std::int32_t y = py(rng);
                p = cropImage(image, {x, y, x + pw - 1, y + ph - 1});
                const Rgb c = p.pixel(pw - 1, ph - 1);
                // Red rises by 0, 10 or 20 for k = 0, 1, 2, within the tolerances 0, 15 and 25
                // given below. Without the cap, 240 + 20 would wrap round to 4 in the cast.
                p.setPixel(pw - 1, ph - 1,
                           {static_cast<std::uint8_t>(std::min(255, c.r + 10 * k)), c.g, c.b});
            }
            patterns.push_back(p);
            tolerances.push_back(std::array{0, 15, 25, 35}[static_cast<std::size_t>(k)]);
        }
        // The searches hold pointers into patterns, so they are built only once that vector has
        // stopped growing.
        std::vector<PatternSearch> searches;
        for (std::size_t k = 0; k < patterns.size(); ++k) {
            searches.push_back({&patterns[k], tolerances[k]});
        }
        const PlanarImage planes(image);
        const std::vector<FoundPoint> results = findTemplatesInPlanes(planes, searches);
        ASSERT_EQ(results.size(), patterns.size());
        for (std::size_t k = 0; k < patterns.size(); ++k) {
            const FoundPoint expected = reference(image, patterns[k], tolerances[k]);
            // The whole result is compared, not just the found flag. Where a small pattern matches
            // in several places, the scan must therefore settle on the same one as the reference.
            EXPECT_EQ(results[k], expected) << "pattern " << k;
            EXPECT_EQ(findTemplateInPlanes(planes, patterns[k], tolerances[k]), expected);
            found += expected.found ? 1 : 0;
        }
    }
    // The cases are not all misses.
    EXPECT_GT(found, 60);
}

TEST(PictureScanTest, PlanesOfARectangleAreThoseOfItsCrop) {
    std::mt19937 rng(3);
    const BoardImage source = randomPicture(rng, 90, 70);
    // The bottom right 10 by 10 pixels of the source; the first three rectangles below contain
    // them and the last lies wholly outside the source.
    const BoardImage pattern = cropImage(source, {80, 60, 89, 69});
    for (const Rect r : {Rect{10, 10, 89, 69}, Rect{-5, -3, 100, 80}, Rect{60, 50, 120, 90},
                         Rect{200, 200, 260, 260}}) {
        const BoardImage crop = cropImage(source, r);
        EXPECT_EQ(findTemplateInPlanes(PlanarImage(source, r), pattern, 0),
                  reference(crop, pattern, 0));
        // Black outside the source, as the crop has it.
        const BoardImage black(3, 3);
        // Source channels are at least 20, so at tolerance 0 black can match only in the part of a
        // rectangle that lies beyond the source. The first rectangle has no such part.
        EXPECT_EQ(findTemplateInPlanes(PlanarImage(source, r), black, 0),
                  reference(crop, black, 0));
    }
}

TEST(PictureScanTest, PatternsLargerThanTheAreaOrEmptyAreNotFound) {
    // One colour throughout, so that nothing but the size can rule out the patterns one pixel too
    // wide or too high.
    const BoardImage image(20, 10, {9, 9, 9});
    const PlanarImage planes(image);
    EXPECT_FALSE(findTemplateInPlanes(planes, BoardImage(21, 1, {9, 9, 9}), 0).found);
    EXPECT_FALSE(findTemplateInPlanes(planes, BoardImage(1, 11, {9, 9, 9}), 0).found);
    EXPECT_FALSE(findTemplateInPlanes(planes, BoardImage{}, 0).found);
    EXPECT_FALSE(findTemplateInPlanes(PlanarImage(BoardImage{}), BoardImage(1, 1), 0).found);
    // Equal in size: the one candidate.
    EXPECT_EQ(findTemplateInPlanes(planes, image, 0), (FoundPoint{true, {10, 5}}));
}

} // namespace
} // namespace tess
