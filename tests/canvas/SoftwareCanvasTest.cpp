/*
 * Checks the drawing surface on pixel level: copying, transparent and scaled copying, filling,
 * clipping, text output and handing over the finished picture. Most tests paint onto a canvas of
 * one flat colour, then let inkOf reduce the result to a count of changed pixels and their
 * bounding box, which is compared with a rectangle worked out by hand. Numbered source pixels
 * additionally show where a copied pixel came from. Tests that need glyphs ask the shared font
 * cache first and skip themselves when the default font cannot be had, so the picture tests still
 * run on a machine without fonts.
 */
#include "canvas/SoftwareCanvas.h"

#include "canvas/FontCache.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
// Background for the transparency tests: white that is skipped leaves grey behind, while white
// copied by mistake would differ from it and count as ink.
constexpr Rgb kGrey{128, 128, 128};
// Its blue value lies above that of kGrey and its red and green lie below, so blending from grey
// to this colour moves each channel in one direction.
constexpr Rgb kBlue{0, 0, 200};

// Counts the pixels that differ from `background`, and their bounding box.
struct Ink {
    int count = 0;
    // Starts inside out, so the first differing pixel sets all four edges through min and max.
    // Without ink it stays as it is, and the tables below spell out this same value for cases
    // where nothing may be drawn.
    Rect box{1 << 20, 1 << 20, -1, -1};
};

// Scans the whole image and widens the box around each differing pixel. Right and bottom are
// exclusive: a single pixel at (3, 2) gives {3, 2, 4, 3}. Something drawn in the background colour
// itself goes unnoticed, so a test must draw in a different colour.
Ink inkOf(const RgbImage& image, Rgb background) {
    Ink ink;
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            if (image.at(x, y) != background) {
                ++ink.count;
                ink.box.left = std::min(ink.box.left, x);
                ink.box.top = std::min(ink.box.top, y);
                ink.box.right = std::max(ink.box.right, x + 1);
                ink.box.bottom = std::max(ink.box.bottom, y + 1);
            }
        }
    }
    return ink;
}

// A source whose every pixel is distinct: (x, y, 7).
RgbImage numbered(std::int32_t w, std::int32_t h) {
    // The coordinates are narrowed to a byte, so pixels stay distinct only up to 256 in each
    // direction. The constant 7 in blue keeps every pixel different from white, which lets inkOf
    // count them all on a white canvas.
    RgbImage image(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            image.set(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7});
        }
    }
    return image;
}

// Asks for the default FontSpec, the one most text tests draw with. Tests call this before
// drawing, because without a font there would be no ink to measure.
bool fontsInstalled() {
    return FontCache::shared().available(FontSpec{});
}

TEST(SoftwareCanvas, StartsFilledWithItsBackground) {
    SoftwareCanvas canvas({4, 3}, kGrey);
    EXPECT_EQ(canvas.size(), (Size{4, 3}));
    EXPECT_EQ(inkOf(canvas.image(), kGrey).count, 0);
    // With no setClip call yet, the clip covers the whole canvas.
    EXPECT_EQ(canvas.clip(), (Rect{0, 0, 4, 3}));
}

TEST(SoftwareCanvas, BlitCopiesWhatLiesInsideSourceAndClip) {
    const RgbImage source = numbered(6, 5);
    struct Case {
        const char* name;
        Point from;
        Size size;
        Point to;
        Rect clip;
        Rect expectedInk; // target pixels written
    };
    // Cutting the source must shift the target too. In "before the source" the 3x3 block starts at
    // (-1, -1), so its first row and column have no pixels; the remaining 2x2 lands at (1, 1), not
    // at (0, 0). For "negative target", 6 - 2 columns and 5 - 3 rows remain, giving {0, 0, 4, 2}.
    const Case cases[] = {
        {"whole", {0, 0}, {6, 5}, {1, 1}, {0, 0, 10, 8}, {1, 1, 7, 6}},
        {"part", {2, 1}, {2, 3}, {0, 0}, {0, 0, 10, 8}, {0, 0, 2, 3}},
        {"past the canvas", {0, 0}, {6, 5}, {7, 6}, {0, 0, 10, 8}, {7, 6, 10, 8}},
        {"negative target", {0, 0}, {6, 5}, {-2, -3}, {0, 0, 10, 8}, {0, 0, 4, 2}},
        {"past the source", {4, 3}, {5, 5}, {0, 0}, {0, 0, 10, 8}, {0, 0, 2, 2}},
        {"before the source", {-1, -1}, {3, 3}, {0, 0}, {0, 0, 10, 8}, {1, 1, 3, 3}},
        {"clipped", {0, 0}, {6, 5}, {0, 0}, {2, 2, 4, 3}, {2, 2, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareCanvas canvas({10, 8}, kWhite);
        canvas.setClip(c.clip);
        canvas.blit(source, c.from, c.size, c.to);
        const Ink ink = inkOf(canvas.image(), kWhite);
        EXPECT_EQ(ink.box, c.expectedInk);
        // A count equal to the area of the box means that the box has no holes.
        EXPECT_EQ(ink.count, c.expectedInk.width() * c.expectedInk.height());
        // Every written pixel came from the matching source pixel.
        const Rgb corner = canvas.image().at(c.expectedInk.left, c.expectedInk.top);
        // Runs the copy backwards, from target to source. For "negative target" the corner (0, 0)
        // must hold source pixel (0 + 2, 0 + 3), so red is 2 and green is 3.
        EXPECT_EQ(corner.r, c.expectedInk.left - c.to.x + c.from.x);
        EXPECT_EQ(corner.g, c.expectedInk.top - c.to.y + c.from.y);
    }
}

TEST(SoftwareCanvas, BlitWithinItsOwnPictureKeepsRowsIntact) {
    SoftwareCanvas canvas = SoftwareCanvas::over(numbered(4, 6));
    // Source and target overlap: rows 0 to 3 go onto rows 2 to 5. Copying in place from the top
    // down would overwrite row 2 with row 0 before it is read, and row 4 would then show 0 in
    // green instead of 2.
    canvas.blit(canvas.image(), {0, 0}, {4, 4}, {0, 2});
    for (std::int32_t y = 2; y < 6; ++y) {
        EXPECT_EQ(canvas.image().at(3, y), (Rgb{3, static_cast<std::uint8_t>(y - 2), 7}));
    }
}

TEST(SoftwareCanvas, PureWhiteIsTransparent) {
    RgbImage picture(3, 1, kWhite);
    // One step away from white in a single channel must still be drawn: transparency needs an
    // exact match, with no tolerance.
    picture.set(1, 0, {254, 255, 255});
    picture.set(2, 0, kBlack);
    SoftwareCanvas canvas({5, 2}, kGrey);
    canvas.blitTransparent(picture, {1, 1});
    EXPECT_EQ(canvas.image().at(1, 1), kGrey);
    EXPECT_EQ(canvas.image().at(2, 1), (Rgb{254, 255, 255}));
    EXPECT_EQ(canvas.image().at(3, 1), kBlack);
    EXPECT_EQ(inkOf(canvas.image(), kGrey).count, 2);

    // Clipped and partly off the canvas.
    canvas.setClip({0, 0, 3, 2});
    canvas.blitTransparent(RgbImage(4, 4, kBlue), {1, -2});
    // The blue square covers columns 1 to 4 and rows -2 to 1; clip and canvas leave columns 1 and
    // 2 of rows 0 and 1. The box still reaches to 4 because the black pixel drawn earlier at (3,
    // 1) lies outside the clip and survives.
    EXPECT_EQ(inkOf(canvas.image(), kGrey).box, (Rect{1, 0, 4, 2}));
    EXPECT_EQ(canvas.image().at(2, 1), kBlue);
    EXPECT_EQ(canvas.image().at(3, 1), kBlack);
}

TEST(SoftwareCanvas, StretchScalesIntoTheTargetAndKeepsWhiteTransparent) {
    // A 20x20 picture: the left half blue, the right half white.
    RgbImage picture(20, 20, kWhite);
    for (std::int32_t y = 0; y < 20; ++y) {
        for (std::int32_t x = 0; x < 10; ++x) {
            picture.set(x, y, kBlue);
        }
    }
    struct Case {
        Rect target;
        Rect clip;
        Rect expectedInk;
    };
    // Only the blue left half may leave ink, so the expected box is the left half of the target:
    // {2, 3, 12, 8} is 10 wide, and 5 columns from x = 2 end at 7. Mixing blue with white at the
    // seam while enlarging would produce pixels that are no longer pure white, and the box would
    // grow past the half.
    const Case cases[] = {
        {{2, 3, 12, 8}, {0, 0, 40, 30}, {2, 3, 7, 8}},              // down to 10x5
        {{0, 0, 40, 30}, {0, 0, 40, 30}, {0, 0, 20, 30}},           // up to 40x30
        {{5, 5, 25, 25}, {0, 0, 40, 30}, {5, 5, 15, 25}},           // own size
        {{2, 3, 12, 8}, {0, 0, 4, 4}, {2, 3, 4, 4}},                // clipped
        {{2, 3, 2, 8}, {0, 0, 40, 30}, {1 << 20, 1 << 20, -1, -1}}, // empty target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.left << "," << c.target.top << ","
                                        << c.target.right << "," << c.target.bottom);
        SoftwareCanvas canvas({40, 30}, kGrey);
        canvas.setClip(c.clip);
        canvas.stretchTransparent(picture, c.target);
        const Ink ink = inkOf(canvas.image(), kGrey);
        EXPECT_EQ(ink.box, c.expectedInk);
        // The empty target keeps the inside-out box, whose corner lies far outside the image and
        // must not be read.
        if (ink.count > 0) {
            EXPECT_EQ(ink.count, c.expectedInk.width() * c.expectedInk.height());
            EXPECT_EQ(canvas.image().at(c.expectedInk.left, c.expectedInk.top), kBlue);
        }
    }
}

TEST(SoftwareCanvas, FillAndClip) {
    struct Case {
        Rect clip;
        Rect area;
        Rect expectedInk;
    };
    // The last case has a clip whose right and bottom lie before its left and top; it must act as
    // empty, not be swapped into a valid rectangle.
    const Case cases[] = {
        {{0, 0, 8, 6}, {1, 1, 3, 4}, {1, 1, 3, 4}},
        {{0, 0, 8, 6}, {-5, -5, 100, 100}, {0, 0, 8, 6}},
        {{2, 2, 5, 5}, {0, 0, 8, 6}, {2, 2, 5, 5}},
        {{-3, -3, 100, 3}, {0, 0, 8, 6}, {0, 0, 8, 3}},           // clip cut to the canvas
        {{0, 0, 8, 6}, {4, 4, 4, 6}, {1 << 20, 1 << 20, -1, -1}}, // empty area
        {{6, 6, 2, 2}, {0, 0, 8, 6}, {1 << 20, 1 << 20, -1, -1}}, // empty clip
    };
    for (const Case& c : cases) {
        SoftwareCanvas canvas({8, 6}, kGrey);
        canvas.setClip(c.clip);
        canvas.fill(c.area, kBlue);
        EXPECT_EQ(inkOf(canvas.image(), kGrey).box, c.expectedInk);
    }
    SoftwareCanvas canvas({8, 6}, kGrey);
    canvas.setClip({0, 0, 1, 1});
    canvas.resetClip();
    canvas.fill({0, 0, 8, 6}, kBlue);
    // All 8 x 6 pixels are painted; had the 1x1 clip stayed in force, the count would be 1.
    EXPECT_EQ(inkOf(canvas.image(), kGrey).count, 48);
}

TEST(SoftwareCanvas, TextLandsInsideItsBoxAndIsClipped) {
    if (!fontsInstalled()) {
        GTEST_SKIP() << "no font installed";
    }
    const FontSpec font;
    struct Case {
        const char* name;
        Rect box;
        Rect clip;
        Rect mustContainInk; // ink lies inside this
    };
    const Case cases[] = {
        {"roomy box", {10, 10, 190, 40}, {0, 0, 200, 60}, {10, 10, 190, 40}},
        {"narrow box cuts the text", {10, 10, 30, 40}, {0, 0, 200, 60}, {10, 10, 30, 40}},
        {"short box cuts the text", {10, 10, 190, 16}, {0, 0, 200, 60}, {10, 10, 190, 16}},
        {"clip cuts the text", {10, 10, 190, 40}, {0, 0, 40, 60}, {10, 10, 40, 40}},
        {"box past the canvas", {150, 50, 400, 90}, {0, 0, 200, 60}, {150, 50, 200, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareCanvas canvas({200, 60}, kWhite);
        canvas.setClip(c.clip);
        canvas.text(c.box, "Status: reading the board", font, kBlack, TextAlign::LeftTop);
        const Ink ink = inkOf(canvas.image(), kWhite);
        // Must stop the case here: with no ink the box is inside out, and its huge left and top
        // and negative right and bottom would satisfy all four bounds below.
        ASSERT_GT(ink.count, 0);
        EXPECT_GE(ink.box.left, c.mustContainInk.left);
        EXPECT_GE(ink.box.top, c.mustContainInk.top);
        EXPECT_LE(ink.box.right, c.mustContainInk.right);
        EXPECT_LE(ink.box.bottom, c.mustContainInk.bottom);
    }
}

TEST(SoftwareCanvas, TextIsDrawnInItsColourOverTheBackground) {
    if (!fontsInstalled()) {
        GTEST_SKIP() << "no font installed";
    }
    SoftwareCanvas canvas({100, 20}, kGrey);
    canvas.text({0, 0, 100, 20}, "IIII", FontSpec{}, kBlue, TextAlign::LeftTop);
    // Every touched pixel is a blend of grey and blue (red equals green,
    // blue grows), and the stems come out nearly solid blue.
    int strong = 0;
    for (std::int32_t y = 0; y < 20; ++y) {
        for (std::int32_t x = 0; x < 100; ++x) {
            const Rgb c = canvas.image().at(x, y);
            EXPECT_EQ(c.r, c.g) << x << "," << y;
            EXPECT_GE(c.b, 128) << x << "," << y;
            // Red falls from 128 in the background towards 0 in the text colour, so 40 or less
            // means a linear blend is at least about 69 percent blue.
            strong += c.r <= 40 ? 1 : 0;
        }
    }
    EXPECT_GT(strong, 10);
    canvas.text({0, 0, 100, 20}, "", FontSpec{}, kBlack, TextAlign::LeftTop);
    // With black passed as the background, inkOf counts the pixels that are not black, so the full
    // 2000 means that no black pixel exists. The blue text from before does not disturb this.
    EXPECT_EQ(inkOf(canvas.image(), kBlack).count, 100 * 20); // nothing black
}

TEST(SoftwareCanvas, CentredTextIsCentred) {
    if (!fontsInstalled()) {
        GTEST_SKIP() << "no font installed";
    }
    FontSpec font;
    font.weight = 700;
    for (const char* text : {"Play Hint", "Stop", "Autoplay"}) {
        SCOPED_TRACE(text);
        SoftwareCanvas canvas({92, 30}, kWhite);
        canvas.text({0, 0, 92, 30}, text, font, kBlack, TextAlign::Centre);
        const Ink ink = inkOf(canvas.image(), kWhite);
        ASSERT_GT(ink.count, 0);
        // Side bearings make the ink a pixel or two off the advance's centre.
        EXPECT_NEAR(ink.box.left, 92 - ink.box.right, 3);
        // Compares the free rows above the ink with those below. Ink in rows 9 to 20 has its
        // bottom at 21, which gives 9 on both sides.
        EXPECT_NEAR(ink.box.top, 30 - ink.box.bottom, 4);

        // LeftVCentre: the same rows, but at the left edge.
        SoftwareCanvas left({92, 30}, kWhite);
        // Drawn on a canvas of its own, since ink from the centred text would otherwise merge into
        // the same box.
        left.text({0, 0, 92, 30}, text, font, kBlack, TextAlign::LeftVCentre);
        const Ink leftInk = inkOf(left.image(), kWhite);
        EXPECT_LE(leftInk.box.left, 2);
        EXPECT_EQ(leftInk.box.top, ink.box.top);
        EXPECT_EQ(leftInk.box.bottom, ink.box.bottom);
    }
}

TEST(SoftwareCanvas, TextWidthGrowsWithTheText) {
    if (!fontsInstalled()) {
        GTEST_SKIP() << "no font installed";
    }
    SoftwareCanvas canvas({1, 1});
    const FontSpec font;
    std::int32_t previous = canvas.textWidth("", font);
    EXPECT_EQ(previous, 0);
    // Each text extends the one before, and the comparison is strict, so the added characters must
    // widen it every time. After the loop, previous holds the width of "Games: 10", the text drawn
    // below.
    for (const char* text : {"G", "Ga", "Gam", "Games", "Games:", "Games: 10"}) {
        const std::int32_t width = canvas.textWidth(text, font);
        EXPECT_GT(width, previous) << text;
        previous = width;
    }
    // Drawn ink never reaches much past the measured width.
    SoftwareCanvas wide({200, 20}, kWhite);
    wide.text({0, 0, 200, 20}, "Games: 10", font, kBlack, TextAlign::LeftTop);
    // The right edge is exclusive, so this lets the last glyph overhang its measured width by one
    // pixel column.
    EXPECT_LE(inkOf(wide.image(), kWhite).box.right, previous + 1);
}

TEST(SoftwareCanvas, ArialAtThirteenPixelsIsAboutThirteenPixelsTall) {
    if (!fontsInstalled()) {
        GTEST_SKIP() << "no font installed";
    }
    SoftwareCanvas canvas({100, 30}, kWhite);
    // H supplies the top of the capitals and g the descender, so together they span the height of
    // the ink in the line.
    canvas.text({0, 0, 100, 30}, "Hg", FontSpec{}, kBlack, TextAlign::LeftTop);
    const Ink line = inkOf(canvas.image(), kWhite);
    // Cap height about 9.3 px plus a descender of about 2.7 px.
    EXPECT_GE(line.box.height(), 11);
    EXPECT_LE(line.box.height(), 13);

    SoftwareCanvas capital({100, 30}, kWhite);
    // H has nothing below the baseline, so the exclusive bottom of its ink is the baseline itself:
    // 12 means that the last inked row is 11.
    capital.text({0, 0, 100, 30}, "H", FontSpec{}, kBlack, TextAlign::LeftTop);
    const Ink h = inkOf(capital.image(), kWhite);
    EXPECT_GE(h.box.height(), 9);
    EXPECT_LE(h.box.height(), 10);
    // The baseline sits 12 px below the top of the cell.
    EXPECT_EQ(h.box.bottom, 12);
}

TEST(SoftwareCanvas, MissingFontDrawsNothingAndTheRestWorks) {
    // An unusable size stands for a font that cannot be had.
    FontSpec none;
    none.pixelHeight = 0;
    SoftwareCanvas canvas({50, 20}, kGrey);
    canvas.text({0, 0, 50, 20}, "text", none, kBlack, TextAlign::Centre);
    EXPECT_EQ(canvas.textWidth("text", none), 0);
    EXPECT_EQ(inkOf(canvas.image(), kGrey).count, 0);
    // A failed text call must leave the canvas usable, so an ordinary fill afterwards still has to
    // reach its pixel.
    canvas.fill({0, 0, 1, 1}, kBlack);
    EXPECT_EQ(inkOf(canvas.image(), kGrey).count, 1);
}

TEST(SoftwareCanvas, TakeImageHandsThePictureOver) {
    SoftwareCanvas canvas({3, 2}, kBlue);
    // Taking the picture empties the canvas down to 0x0, so whatever should appear in it has to be
    // drawn before this call.
    const RgbImage picture = canvas.takeImage();
    EXPECT_EQ(picture, RgbImage(3, 2, kBlue));
    EXPECT_EQ(canvas.size(), (Size{0, 0}));
    canvas.fill({0, 0, 3, 2}, kBlack); // drawing on the empty canvas is harmless
}

} // namespace
} // namespace tess
