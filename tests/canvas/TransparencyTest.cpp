/*
 * Checks how pictures are masked and scaled when pure white stands for transparent. Small pictures
 * go through createMask or scaleTransparent and are compared with results worked out by hand.
 * Colours average by covered area, while white pixels decide whether a target pixel is drawn and
 * stay out of its colour.
 */
#include "canvas/Transparency.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{200, 0, 0};

TEST(Transparency, MaskIsWhiteExactlyWherePureWhite) {
    RgbImage picture(3, 1, kWhite);
    // One channel a single step below 255 is enough to make the pixel count as picture, so its
    // mask is black.
    picture.set(1, 0, {254, 255, 255});
    picture.set(2, 0, {0, 0, 0});
    const RgbImage mask = createMask(picture);
    EXPECT_EQ(mask.width, 3);
    EXPECT_EQ(mask.at(0, 0), kWhite);
    EXPECT_EQ(mask.at(1, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(mask.at(2, 0), (Rgb{0, 0, 0}));
}

TEST(Transparency, ScaledSizes) {
    const RgbImage picture(506, 407, kRed);
    struct Case {
        Size size;
        bool empty;
    };
    // 1000x3 grows in width while it shrinks in height; a zero or negative side must give an empty
    // image.
    for (const Case& c : {Case{{210, 160}, false}, Case{{1, 1}, false}, Case{{506, 407}, false},
                          Case{{1000, 3}, false}, Case{{0, 10}, true}, Case{{10, -1}, true}}) {
        const RgbImage scaled = scaleTransparent(picture, c.size);
        EXPECT_EQ(scaled.empty(), c.empty) << c.size.width << "x" << c.size.height;
        if (!c.empty) {
            EXPECT_EQ(scaled.width, c.size.width);
            EXPECT_EQ(scaled.height, c.size.height);
            // A rounding error in the source position would show first at the far corner.
            EXPECT_EQ(scaled.at(scaled.width - 1, scaled.height - 1), kRed);
        }
    }
    EXPECT_TRUE(scaleTransparent(RgbImage(), {5, 5}).empty());
}

TEST(Transparency, HalvingAveragesBlocks) {
    RgbImage picture(4, 2, {0, 0, 0});
    picture.set(0, 0, {100, 40, 0});
    picture.set(1, 0, {100, 40, 0});
    picture.set(0, 1, {0, 0, 0});
    picture.set(1, 1, {0, 0, 0});
    // Right half: a 2x2 block of one colour stays that colour.
    for (int y = 0; y < 2; ++y) {
        for (int x = 2; x < 4; ++x) {
            picture.set(x, y, {10, 20, 30});
        }
    }
    // Each target pixel covers a 2x2 block: (100 + 100 + 0 + 0) / 4 = 50 and (40 + 40 + 0 + 0) / 4
    // = 20.
    const RgbImage scaled = scaleTransparent(picture, {2, 1});
    EXPECT_EQ(scaled.at(0, 0), (Rgb{50, 20, 0}));
    EXPECT_EQ(scaled.at(1, 0), (Rgb{10, 20, 30}));
}

TEST(Transparency, MaskIsScaledWithThePicture) {
    // 4x1 source scaled to 1x1 with 0..4 of its pixels pure white: the pixel
    // is drawn while most of it is not white, in the colour of what is not.
    struct Case {
        int whites;
        bool drawn;
    };
    // Two whites of four is a tie and counts as white. With one white, a plain average would lift
    // green to about 64, so expecting exactly kRed proves that white does not tint the result.
    for (const Case& c :
         {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}, Case{4, false}}) {
        RgbImage picture(4, 1, kRed);
        for (int x = 0; x < c.whites; ++x) {
            picture.set(x, 0, kWhite);
        }
        const Rgb pixel = scaleTransparent(picture, {1, 1}).at(0, 0);
        EXPECT_EQ(pixel, c.drawn ? kRed : kWhite) << c.whites << " white";
    }
}

TEST(Transparency, NearWhiteAveragesStayDrawn) {
    RgbImage picture(2, 1, {254, 255, 255});
    picture.set(1, 0, {255, 255, 254});
    // The exact average is (254.5, 255, 254.5); rounding it up would give pure white and make a
    // drawn pixel transparent.
    EXPECT_NE(scaleTransparent(picture, {1, 1}).at(0, 0), kWhite);
}

TEST(Transparency, NonIntegerFactorsWeighByOverlap) {
    // Three source columns onto two: the middle column is shared half and half.
    RgbImage picture(3, 1);
    picture.set(0, 0, {0, 0, 0});
    picture.set(1, 0, {90, 90, 90});
    picture.set(2, 0, {180, 180, 180});
    // Each target column is 1.5 source columns wide, so a whole column weighs 2 and the shared one
    // 1.
    const RgbImage scaled = scaleTransparent(picture, {2, 1});
    // (0 * 2 + 90 * 1) / 3 and (90 * 1 + 180 * 2) / 3.
    EXPECT_EQ(scaled.at(0, 0), (Rgb{30, 30, 30}));
    EXPECT_EQ(scaled.at(1, 0), (Rgb{150, 150, 150}));
}

} // namespace
} // namespace tess
