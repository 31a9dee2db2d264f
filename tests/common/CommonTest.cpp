/*
 * Pins the exact results of the small shared helpers: the number generator, tick differences,
 * colour matching and conversion, and the reset of the process-wide controller flags.
 */
#include "common/Colour.h"
#include "common/ControllerFlags.h"
#include "common/Lcg.h"
#include "common/Tick.h"

#include <gtest/gtest.h>

namespace tess {
namespace {

TEST(Lcg, RepeatsTheCRuntimeSequence) {
    // The first outputs of the classic generator seeded with 1.
    Lcg rng(1);
    EXPECT_EQ(rng.next(), 41);
    EXPECT_EQ(rng.next(), 18467);
    EXPECT_EQ(rng.next(), 6334);
    // Seeding again must restore the whole state, so the sequence restarts at 41.
    rng.seed(1);
    EXPECT_EQ(rng.next(), 41);
}

TEST(Tick, DifferenceSurvivesTheWrap) {
    // Five ticks lead from 0xFFFFFFFB to the wrap at 0 and five more to 5.
    EXPECT_EQ(ticksSince(5u, 0xFFFFFFFBu), 10u);
    EXPECT_EQ(ticksSince(1000u, 400u), 600u);
}

TEST(Colour, ToleranceIsPerChannelAndInclusive) {
    struct Case {
        Rgb a, b;
        int tolerance;
        bool match;
    };
    // A difference equal to the tolerance matches, one more in a single channel fails, and the
    // sign does not matter: 30 to 24 is 6.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}, 0, true},   {{10, 20, 30}, {15, 20, 30}, 5, true},
        {{10, 20, 30}, {16, 20, 30}, 5, false},  {{10, 20, 30}, {10, 20, 24}, 5, false},
        {{0, 0, 0}, {255, 255, 255}, 255, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coloursMatch(c.a, c.b, c.tolerance), c.match);
    }
    EXPECT_EQ(Rgb::fromColorRef(Rgb{1, 2, 3}.toColorRef()), (Rgb{1, 2, 3}));
    // Red sits in the lowest byte and blue in the third.
    EXPECT_EQ((Rgb{0x11, 0x22, 0x33}.toColorRef()), 0x00332211u);
}

TEST(ControllerFlags, ResetRestoresStartValues) {
    controllerFlags().autoPlayActive = true;
    controllerFlags().mainWindowHandle = 42;
    resetControllerFlags();
    EXPECT_FALSE(controllerFlags().autoPlayActive);
    EXPECT_EQ(controllerFlags().mainWindowHandle, kNoWindow);
}

} // namespace
} // namespace tess
