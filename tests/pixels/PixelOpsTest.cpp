/*
 * Tests template search, colour search, counting, cropping, thresholding, flipping and
 * fingerprints on small images made in memory. Template and colour search take their tolerance
 * from the shared pixel state, set for a scope by a guard object, while counting and thresholding
 * are handed theirs as an argument. The fixture resets that state around each test. Expected
 * points and counts can be worked out by hand from the pixels placed in the image, and the
 * fingerprints are compared with fixed values.
 */
#include "pixels/PixelOps.h"

#include "pixels/PixelState.h"

#include <gtest/gtest.h>
#include <vector>

namespace tess {
namespace {

// The colour tolerance outlives a test, so it is reset on both sides: before, against what other
// tests left, and after, so that this one leaves nothing.
class PixelOps : public ::testing::Test {
  protected:
    void SetUp() override { resetPixelState(); }
    void TearDown() override { resetPixelState(); }
};

// A picture with a distinct colour at every pixel, so that any misplaced
// comparison shows.
BoardImage noise(std::int32_t w, std::int32_t h, std::uint32_t seed) {
    BoardImage image(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps by definition, so the same seed gives the same picture on
            // each platform. The lowest byte is left out of the colour, since the low bits of such
            // a generator repeat after a few steps.
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y,
                           Rgb{static_cast<std::uint8_t>(seed >> 24),
                               static_cast<std::uint8_t>(seed >> 16),
                               static_cast<std::uint8_t>(seed >> 8)});
        }
    }
    return image;
}

// Later pastes overwrite earlier ones. There is no clipping here, so the callers choose places
// where the whole picture fits.
void paste(BoardImage& into, const BoardImage& from, std::int32_t x0, std::int32_t y0) {
    for (std::int32_t y = 0; y < from.height(); ++y) {
        for (std::int32_t x = 0; x < from.width(); ++x) {
            into.setPixel(x0 + x, y0 + y, from.pixel(x, y));
        }
    }
}

// Moves each channel by exactly d, downwards where upwards would pass 255: with d = 25, 100
// becomes 125 and 240 becomes 215. For the small d used here both directions stay within a byte,
// so the distance is exact.
Rgb shifted(Rgb c, int d) {
    const auto s = [d](std::uint8_t v) {
        return static_cast<std::uint8_t>(v + d > 255 ? v - d : v + d);
    };
    return {s(c.r), s(c.g), s(c.b)};
}

TEST_F(PixelOps, FindTemplateReportsTheCentreOfTheFirstMatch) {
    const BoardImage pattern = noise(5, 4, 7);
    BoardImage hay = noise(40, 30, 99);
    paste(hay, pattern, 31, 20);
    paste(hay, pattern, 12, 25 - 4); // lower band: must lose to the upper one
    paste(hay, pattern, 3, 20);      // same band, further left: wins
    // Candidates go row by row and left to right within a row. Origins (31, 20) and (3, 20) share
    // the upper row, so the left one wins. The centre adds 5 / 2 = 2 and 4 / 2 = 2; with an even
    // height that is the lower of the two middle rows.
    EXPECT_EQ(findTemplate(hay, pattern), (FoundPoint{true, {3 + 2, 20 + 2}}));
    // At the far corner of the haystack.
    BoardImage corner = noise(40, 30, 5);
    // 35 + 5 = 40 and 26 + 4 = 30, so the pattern ends flush with the image. A search that stopped
    // one candidate early would miss it.
    paste(corner, pattern, 35, 26);
    EXPECT_EQ(findTemplate(corner, pattern), (FoundPoint{true, {37, 28}}));
    // The same seed rebuilds the haystack without the paste, which shows that the match above came
    // from the pattern.
    EXPECT_EQ(findTemplate(noise(40, 30, 5), pattern), FoundPoint{});
}

TEST_F(PixelOps, FindTemplateOnAFlatAreaOfItsOwnFirstColour) {
    // Every candidate matches the first pixel; only the full comparison may
    // decide, with or without tolerance.
    BoardImage pattern(6, 5, Rgb{90, 60, 30});
    // The one pixel that tells the pattern from the flat ground. Its green is 140 away, far
    // outside the larger tolerance of 25.
    pattern.setPixel(4, 3, Rgb{10, 200, 30});
    for (const int tolerance : {0, 25}) {
        ScopedColourTolerance scoped(tolerance);
        BoardImage hay(50, 40, Rgb{90, 60, 30});
        EXPECT_EQ(findTemplate(hay, pattern), FoundPoint{}) << tolerance;
        // Just one origin, (30, 20), lines the pattern's odd pixel up with this one. Half of 6 x 5
        // is (3, 2), so the centre is (33, 22).
        hay.setPixel(30 + 4, 20 + 3, Rgb{10, 200, 30});
        EXPECT_EQ(findTemplate(hay, pattern), (FoundPoint{true, {33, 22}})) << tolerance;
        // A uniform pattern matches at the first candidate.
        EXPECT_EQ(findTemplate(hay, BoardImage(3, 3, Rgb{90, 60, 30})), (FoundPoint{true, {1, 1}}));
    }
}

TEST_F(PixelOps, FindTemplateSizeEdgeCases) {
    const BoardImage pattern = noise(6, 6, 1);
    struct Case {
        BoardImage hay;
        FoundPoint expected;
    };
    const Case cases[] = {
        {noise(5, 40, 2), {}},     // narrower
        {noise(40, 5, 2), {}},     // lower
        {pattern, {true, {3, 3}}}, // equal size: the one candidate
        {noise(6, 6, 2), {}},      // equal size, different content
        {BoardImage(), {}},        // empty haystack
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findTemplate(c.hay, pattern), c.expected);
    }
    // An empty pattern is not found anywhere, although it would trivially fit.
    EXPECT_EQ(findTemplate(pattern, BoardImage()), FoundPoint{});
}

TEST_F(PixelOps, FindTemplateRejectsOnAnyChannelBeyondTheTolerance) {
    const BoardImage pattern = noise(4, 3, 11);
    // The haystack is the pattern with one channel of one pixel moved by the difference. Channel 0
    // is red, 1 green and 2 blue. The first pixel (0, 0) and the last (3, 2) are both used, so a
    // comparison that skips either end is caught.
    struct Case {
        int tolerance, difference;
        std::int32_t x, y, channel;
        bool found;
    };
    const Case cases[] = {
        {0, 1, 3, 2, 0, false},   {0, 1, 0, 0, 1, false},  {0, 1, 2, 1, 2, false},
        {0, 0, 3, 2, 0, true},    {25, 25, 3, 2, 2, true}, {25, 26, 3, 2, 2, false},
        {25, 26, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.tolerance << " d=" << c.difference << " at "
                                        << c.x << "," << c.y << " ch" << c.channel);
        BoardImage hay = pattern;
        Rgb p = hay.pixel(c.x, c.y);
        // Points into the local copy p, not into the image, so the pixel has to be written back
        // afterwards.
        std::uint8_t* channel = c.channel == 0 ? &p.r : c.channel == 1 ? &p.g : &p.b;
        *channel = static_cast<std::uint8_t>(
            *channel + c.difference > 255 ? *channel - c.difference : *channel + c.difference);
        hay.setPixel(c.x, c.y, p);
        // Lives for one turn of the loop; the next case starts without this tolerance.
        ScopedColourTolerance tolerance(c.tolerance);
        EXPECT_EQ(findTemplate(hay, pattern).found, c.found);
    }
    // 25 in every channel of every pixel still matches; 26 anywhere does not.
    BoardImage all = pattern;
    for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) {
            all.setPixel(x, y, shifted(pattern.pixel(x, y), 25));
        }
    }
    // Stays in force to the end of the test and so covers both searches below.
    ScopedColourTolerance tolerance(25);
    EXPECT_TRUE(findTemplate(all, pattern).found);
    // A single pixel at 26 is enough to reject, although the other eleven are still within 25.
    all.setPixel(1, 1, shifted(pattern.pixel(1, 1), 26));
    EXPECT_FALSE(findTemplate(all, pattern).found);
}

TEST_F(PixelOps, ScopedToleranceGoesBackToZero) {
    {
        // The inner braces end this object's life, so the check after them sees the state its
        // destructor left.
        ScopedColourTolerance tolerance(35);
        EXPECT_EQ(pixelState().colourTolerance, 35);
    }
    EXPECT_EQ(pixelState().colourTolerance, 0);
}

constexpr Rgb kRed{255, 0, 0};

BoardImage withReds(std::int32_t w, std::int32_t h, std::vector<Point> reds) {
    // Blue ground is 255 away from red in two channels, so the ground cannot pass for a match at
    // the tolerances used here.
    BoardImage image(w, h, Rgb{0, 0, 255});
    for (const Point& p : reds) {
        image.setPixel(p.x, p.y, kRed);
    }
    return image;
}

TEST_F(PixelOps, FindColourScanOrders) {
    struct Case {
        const char* what;
        std::vector<Point> reds;
        ScanOrder order;
        FoundPoint expected;
    };
    // Ties are settled the same way in both directions: the column scans take the upper of two
    // matches in one column, the row scans take the left one in a row. For BottomRowFirst that
    // means (4, 7) before (9, 7), not a full reversal of TopRowFirst. The matches are listed with
    // the losing point first in several cases, so the order of drawing cannot decide.
    const Case cases[] = {
        {"leftmost, same column", {{5, 9}, {5, 2}}, ScanOrder::LeftmostFirst, {true, {5, 2}}},
        {"leftmost, smaller x lower", {{7, 1}, {5, 9}}, ScanOrder::LeftmostFirst, {true, {5, 9}}},
        {"rightmost, same column", {{8, 9}, {8, 3}}, ScanOrder::RightmostFirst, {true, {8, 3}}},
        {"rightmost, larger x lower", {{3, 0}, {9, 9}}, ScanOrder::RightmostFirst, {true, {9, 9}}},
        {"top row first", {{9, 2}, {1, 2}, {0, 5}}, ScanOrder::TopRowFirst, {true, {1, 2}}},
        {"bottom row first", {{9, 7}, {4, 7}, {0, 5}}, ScanOrder::BottomRowFirst, {true, {4, 7}}},
        {"none", {}, ScanOrder::TopRowFirst, {false, {-1, -1}}},
        {"none, leftmost", {}, ScanOrder::LeftmostFirst, {false, {-1, -1}}},
        {"none, rightmost", {}, ScanOrder::RightmostFirst, {false, {-1, -1}}},
        {"none, bottom", {}, ScanOrder::BottomRowFirst, {false, {-1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardImage image = withReds(10, 10, c.reds);
        // The half-open rectangle 0 to 10 covers the whole image, so both calls must agree.
        EXPECT_EQ(findColour(image, kRed, Rect{0, 0, 10, 10}, c.order, false), c.expected);
        EXPECT_EQ(findColourAnywhere(image, kRed, c.order), c.expected);
    }
}

TEST_F(PixelOps, FindColourRectangleClippingAndInclusiveFlag) {
    const BoardImage image = withReds(10, 8, {{6, 5}});
    struct Case {
        const char* what;
        Rect rect;
        bool inclusive;
        bool found;
    };
    // The match lies at (6, 5) in a 10 x 8 image. Half-open, a right edge of 6 ends at column 5
    // and misses it; inclusive, column 6 is searched too. The flag applies to both edges, so with
    // y2 = 4 the match stays out of reach. Rectangles that stick out are cut to the image, and a
    // start at or past its size finds nothing.
    const Case cases[] = {
        {"x2 and y2 on the match, half-open", {0, 0, 6, 5}, false, false},
        {"x2 and y2 on the match, inclusive", {0, 0, 6, 5}, true, true},
        {"only x2 on the match, inclusive", {0, 0, 6, 4}, true, false},
        {"x1 at the width", {10, 0, 20, 8}, false, false},
        {"x1 beyond the width", {12, 0, 20, 8}, true, false},
        {"y1 at the height", {0, 8, 10, 20}, false, false},
        {"reaching beyond right and bottom", {6, 5, 1000, 1000}, false, true},
        {"negative corner", {-5, -5, 7, 6}, false, true},
        {"empty", {6, 5, 6, 5}, false, false},
    };
    // The clipping rules must hold whichever way the scan runs, so each case is tried with all
    // four orders.
    for (const ScanOrder order : {ScanOrder::LeftmostFirst, ScanOrder::RightmostFirst,
                                  ScanOrder::TopRowFirst, ScanOrder::BottomRowFirst}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const FoundPoint r = findColour(image, kRed, c.rect, order, c.inclusive);
            EXPECT_EQ(r.found, c.found);
            EXPECT_EQ(r.point, (c.found ? Point{6, 5} : Point{-1, -1}));
        }
    }
    // A match outside the rectangle's columns is not seen by the full scans.
    const BoardImage two = withReds(10, 8, {{1, 1}, {8, 1}});
    // Columns 2 to 7 are searched, and the reds in columns 1 and 8 lie just outside on either
    // side. Widening the right edge to 9 below brings in column 8.
    EXPECT_EQ(findColour(two, kRed, Rect{2, 0, 8, 8}, ScanOrder::LeftmostFirst, false),
              FoundPoint{});
    EXPECT_EQ(findColour(two, kRed, Rect{2, 0, 9, 8}, ScanOrder::RightmostFirst, false),
              (FoundPoint{true, {8, 1}}));
}

TEST_F(PixelOps, FindColourUsesTheTolerance) {
    BoardImage image(4, 4, Rgb{0, 0, 0});
    image.setPixel(2, 3, Rgb{230, 20, 20});
    EXPECT_FALSE(findColourAnywhere(image, kRed, ScanOrder::TopRowFirst).found);
    // The channels differ from red by 25, 20 and 20, and a difference equal to the tolerance still
    // matches.
    ScopedColourTolerance tolerance(25);
    EXPECT_EQ(findColourAnywhere(image, kRed, ScanOrder::TopRowFirst), (FoundPoint{true, {2, 3}}));
}

TEST_F(PixelOps, CountsWithTheirOwnTolerance) {
    BoardImage image(6, 5, Rgb{100, 100, 100});
    image.setPixel(0, 0, Rgb{105, 95, 100});
    image.setPixel(5, 4, Rgb{106, 100, 100});
    pixelState().colourTolerance = 99; // must not be read by the counts
    // Of the 30 pixels two are off colour, by at most 5 and 6 in a channel. Tolerance 0 leaves out
    // both, 5 lets the first in and 6 the second.
    EXPECT_EQ(countColour(image, Rgb{100, 100, 100}, 0), 28);
    EXPECT_EQ(countColour(image, Rgb{100, 100, 100}, 5), 29);
    EXPECT_EQ(countColour(image, Rgb{100, 100, 100}, 6), 30);
    EXPECT_EQ(countColour(BoardImage(), Rgb{}, 0), 0);
    struct Case {
        Rect rect;
        std::int32_t count;
    };
    // These rectangles include their right and bottom edges: {0, 0, 0, 0} is the single off-colour
    // pixel, so 0, and {0, 0, 1, 1} is four pixels less that one, so 3. Parts outside the image
    // are not counted, and a rectangle with its edges swapped counts as empty.
    const Case cases[] = {
        {{0, 0, 0, 0}, 0},   {{0, 0, 1, 1}, 3}, {{4, 3, 5, 4}, 3},  {{4, 3, 50, 40}, 3},
        {{-3, -3, 0, 0}, 0}, {{3, 3, 2, 2}, 0}, {{0, 0, 5, 4}, 28}, {{6, 0, 9, 4}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countColourInImageRect(image, Rgb{100, 100, 100}, c.rect, 0), c.count)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    }
}

TEST_F(PixelOps, CropCopiesTheInclusiveRectangle) {
    const BoardImage image = noise(7, 5, 3);
    const BoardImage crop = cropImage(image, Rect{2, 1, 4, 3});
    ASSERT_EQ(crop.size(), (Size{3, 3}));
    EXPECT_EQ(crop.pixel(0, 0), image.pixel(2, 1));
    EXPECT_EQ(crop.pixel(2, 2), image.pixel(4, 3));
    // Reaching beyond the source: the inside is copied, the outside is black.
    const BoardImage beyond = cropImage(image, Rect{-1, 3, 7, 6});
    // Columns -1 to 7 are 9 and rows 3 to 6 are 4; the result keeps the size asked for. Source (0,
    // 3) therefore lands at (1, 0), one column in from the black edge.
    ASSERT_EQ(beyond.size(), (Size{9, 4}));
    EXPECT_EQ(beyond.pixel(1, 0), image.pixel(0, 3));
    EXPECT_EQ(beyond.pixel(7, 1), image.pixel(6, 4));
    EXPECT_EQ(beyond.pixel(0, 0), (Rgb{}));
    EXPECT_EQ(beyond.pixel(8, 3), (Rgb{}));
    EXPECT_TRUE(cropImage(image, Rect{3, 3, 2, 4}).empty());
    // The width would be 4000000001, more than 32 bits with a sign can hold. Such a rectangle has
    // to give an empty image, not a wrapped size.
    EXPECT_TRUE(cropImage(image, Rect{-2000000000, 0, 2000000000, 2000000000}).empty());
}

TEST_F(PixelOps, ThresholdTwoColoursInPlaceAndIntoAnotherImage) {
    const Rgb yellow{255, 220, 0};
    const Rgb black{0, 0, 0};
    BoardImage image(3, 2, Rgb{10, 10, 10});
    image.setPixel(0, 0, Rgb{250, 225, 5});
    image.setPixel(2, 1, Rgb{255, 220, 0});
    BoardImage out;
    // The pixel (250, 225, 5) is exactly 5 away from yellow in each channel and still counts. The
    // output starts empty and takes its size from the input.
    EXPECT_EQ(thresholdTwoColours(image, yellow, black, 5, out), 2);
    EXPECT_EQ(out.pixel(0, 0), yellow);
    EXPECT_EQ(out.pixel(2, 1), yellow);
    EXPECT_EQ(out.pixel(1, 0), black);
    EXPECT_EQ(image.pixel(0, 0), (Rgb{250, 225, 5})); // the input is untouched
    // Source and target are the same image here, so a pixel must be read before it is overwritten.
    // Tolerance 0 leaves just the exact yellow one.
    EXPECT_EQ(thresholdTwoColours(image, yellow, black, 0, image), 1);
    EXPECT_EQ(image.pixel(0, 0), black);
    // No pixel of colour A: count 0 and an image entirely of colour B.
    BoardImage none(4, 4, Rgb{1, 2, 3});
    EXPECT_EQ(thresholdTwoColours(none, yellow, Rgb{9, 9, 9}, 25, none), 0);
    EXPECT_EQ(countColour(none, Rgb{9, 9, 9}, 0), 16);
}

TEST_F(PixelOps, FlipAndMirror) {
    // Odd sizes have a middle row or column that stays in place, even ones do not, and a width of
    // 1 makes mirroring change nothing.
    for (auto [w, h] : {std::pair{5, 3}, {4, 4}, {1, 1}, {1, 6}}) {
        const BoardImage original = noise(w, h, 8);
        BoardImage flipped = original;
        flipVertical(flipped);
        BoardImage mirrored = original;
        mirrorHorizontal(mirrored);
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) {
                ASSERT_EQ(flipped.pixel(x, y), original.pixel(x, h - 1 - y));
                ASSERT_EQ(mirrored.pixel(x, y), original.pixel(w - 1 - x, y));
            }
        }
        // Doing the same step twice must bring back the original, which a lost or doubled row
        // would prevent.
        flipVertical(flipped);
        mirrorHorizontal(mirrored);
        EXPECT_EQ(flipped, original);
        EXPECT_EQ(mirrored, original);
    }
    // An empty image has no rows or columns to swap and must come through unchanged.
    BoardImage empty;
    flipVertical(empty);
    mirrorHorizontal(empty);
    EXPECT_TRUE(empty.empty());
}

TEST_F(PixelOps, FingerprintVectors) {
    struct Case {
        const char* what;
        BoardImage image;
        std::uint32_t expected;
    };
    // 3 x 2, pixel (x, y) = (10x + y, 20 + x, 30 + 5y): rows top first, blue
    // first, no padding. Bottom row first would give 0x189F7CF1.
    BoardImage threeByTwo(3, 2);
    for (std::int32_t y = 0; y < 2; ++y) {
        for (std::int32_t x = 0; x < 3; ++x) {
            threeByTwo.setPixel(x, y,
                                Rgb{static_cast<std::uint8_t>(10 * x + y),
                                    static_cast<std::uint8_t>(20 + x),
                                    static_cast<std::uint8_t>(30 + 5 * y)});
        }
    }
    // Wider pictures, pixel (x, y) = (37x + 11y, x^2 + 3y, 255 - 5x - 29y)
    // (each mod 256), go four pixels at a time with single pixels after.
    const auto wide = [](std::int32_t w, std::int32_t h) {
        BoardImage image(w, h);
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) {
                image.setPixel(x, y,
                               Rgb{static_cast<std::uint8_t>((x * 37 + y * 11) & 255),
                                   static_cast<std::uint8_t>((x * x + 3 * y) & 255),
                                   static_cast<std::uint8_t>((255 - x * 5 - y * 29) & 255)});
            }
        }
        return image;
    };
    // The expected values are fixed numbers, so a change in byte order or mixing fails here even
    // if the function still agrees with itself.
    const Case cases[] = {
        {"4x1", wide(4, 1), 0xB1CD55D6u},
        {"7x3", wide(7, 3), 0x7358E50Du},
        {"9x2", wide(9, 2), 0x8EB4D637u},
        {"one black pixel", BoardImage(1, 1, Rgb{0, 0, 0}), 0x6C9A2460u},
        {"one white pixel", BoardImage(1, 1, Rgb{255, 255, 255}), 0x6C240272u},
        {"3x2", threeByTwo, 0x9C27895Du},
    };
    for (const Case& c : cases) {
        const Fingerprint f = imageFingerprint(c.image);
        EXPECT_TRUE(f.ok) << c.what;
        EXPECT_EQ(f.value, c.expected) << c.what;
    }
    // An empty image has no fingerprint; ok has to be checked before the value is used.
    EXPECT_FALSE(imageFingerprint(BoardImage()).ok);
}

} // namespace
} // namespace tess
