/*
 * Checks what Marquee::next() returns paint by paint: the text from the current position on,
 * followed by a step forward if the text does not fit. The position lives in the Marquee between
 * calls, so a test reaches a given position by painting that many times.
 */
#include "ticker/Marquee.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tess {
namespace {

std::vector<std::string> paints(Marquee& marquee, const std::string& text, std::size_t fitting,
                                int count) {
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i) {
        shown.push_back(marquee.next(text, fitting));
    }
    return shown;
}

TEST(Marquee, ATextThatFitsStandsStill) {
    for (std::size_t fitting : {8u, 9u, 100u}) {
        Marquee marquee;
        EXPECT_EQ(paints(marquee, "ABCDEFGH", fitting, 3),
                  (std::vector<std::string>{"ABCDEFGH", "ABCDEFGH", "ABCDEFGH"}));
        EXPECT_EQ(marquee.position(), 0u);
    }
    Marquee marquee;
    EXPECT_EQ(marquee.next("", 0), "");
}

TEST(Marquee, ALongTextMovesOneCharacterPerPaintAndWraps) {
    Marquee marquee;
    // Five characters fit. DEFGH still fills them and stands alone; EFGH does not, so a separator
    // and the whole text follow. After eight paints the position is back at 0.
    EXPECT_EQ(paints(marquee, "ABCDEFGH", 5, 10), (std::vector<std::string>{
                                                      "ABCDEFGH",
                                                      "BCDEFGH",
                                                      "CDEFGH",
                                                      "DEFGH",
                                                      "EFGH ... ABCDEFGH",
                                                      "FGH ... ABCDEFGH",
                                                      "GH ... ABCDEFGH",
                                                      "H ... ABCDEFGH",
                                                      "ABCDEFGH",
                                                      "BCDEFGH",
                                                  }));
}

TEST(Marquee, AShorterTextRestartsFromItsBeginning) {
    Marquee marquee;
    // Six paints leave the position at 6, past the end of the three characters that come next.
    paints(marquee, "ABCDEFGH", 2, 6);
    ASSERT_EQ(marquee.position(), 6u);
    EXPECT_EQ(paints(marquee, "XYZ", 2, 4),
              (std::vector<std::string>{"XYZ", "YZ", "Z ... XYZ", "XYZ"}));

    // Still inside the new text: scrolling goes on where it was.
    Marquee other;
    paints(other, "ABCDEFGH", 2, 2);
    EXPECT_EQ(other.next("ABCD", 2), "CD");
}

TEST(Marquee, ATextThatComesToFitStopsMoving) {
    Marquee marquee;
    paints(marquee, "ABCDEFGH", 5, 3);
    EXPECT_EQ(marquee.next("ABCDEFGH", 8), "ABCDEFGH");
    // A fitting text is shown whole, but the position is kept, not reset.
    EXPECT_EQ(marquee.position(), 3u);
}

} // namespace
} // namespace tess
