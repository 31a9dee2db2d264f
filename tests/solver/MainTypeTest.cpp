#include "solver/MainType.h"

#include <gtest/gtest.h>
#include <string>

namespace tess {
namespace {

TEST(MainType, DefaultRecordIsTheBlankPiece) {
    const mainType blank;
    EXPECT_FALSE(blank.isTopFlat() || blank.isBottomFlat() || blank.isLeftFlat() ||
                 blank.isRightFlat());
    EXPECT_EQ(blank.grabX, -1);
    EXPECT_EQ(blank.grabY, -1);
    EXPECT_TRUE(isBlank(blank));
    EXPECT_EQ(blank, mainType{});

    // Any non-empty edge makes another piece.
    for (std::string mainType::*edge :
         {&mainType::topEdge, &mainType::bottomEdge, &mainType::leftEdge, &mainType::rightEdge}) {
        mainType p;
        p.*edge = "1";
        EXPECT_FALSE(p == blank);
        EXPECT_FALSE(isBlank(p));
    }
}

TEST(MainType, EqualityComparesSizeAndEdgesOnly) {
    mainType a;
    a.topEdge = "01";
    a.bottomEdge = "02";
    a.leftEdge = "03";
    a.rightEdge = "04";
    a.width = 60;
    a.height = 40;

    mainType moved = a;
    moved.present = true;
    moved.grabX = 300;
    moved.grabY = 200;
    EXPECT_EQ(moved, a);

    struct Change {
        const char* what;
        void (*apply)(mainType&);
    };
    const Change changes[] = {
        {"width", [](mainType& p) { p.width = 61; }},
        {"height", [](mainType& p) { p.height = 41; }},
        {"top", [](mainType& p) { p.topEdge = "10"; }},
        {"bottom", [](mainType& p) { p.bottomEdge = "20"; }},
        {"left", [](mainType& p) { p.leftEdge = "30"; }},
        {"right", [](mainType& p) { p.rightEdge = "40"; }},
    };
    for (const Change& c : changes) {
        mainType other = a;
        c.apply(other);
        EXPECT_FALSE(other == a) << c.what;
    }
}

TEST(MainType, CopiesAreIndependent) {
    PieceList list(2);
    list[0].topEdge = "123";
    PieceList copy = list;
    copy[0].topEdge = "456";
    copy[1].grabX = 7;
    EXPECT_EQ(list[0].topEdge, "123");
    EXPECT_EQ(list[1].grabX, -1);
}

TEST(MainType, FlatTestLooksForThirtyZeros) {
    const std::string z29(29, '0');
    const std::string z30(30, '0');
    struct Case {
        std::string edge;
        bool flat;
    };
    const Case cases[] = {
        {"", false},
        {z30, true},
        {z29, false},
        {z29 + "10", false},
        {"1" + z30, true}, // a run that begins inside a number still counts
        {"-1" + z30 + "-1", true},
        {z29 + "-1" + z29, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isFlatEdge(c.edge), c.flat) << "'" << c.edge << "'";
        mainType p;
        p.topEdge = p.bottomEdge = p.leftEdge = p.rightEdge = c.edge;
        EXPECT_EQ(p.isTopFlat(), c.flat);
        EXPECT_EQ(p.isBottomFlat(), c.flat);
        EXPECT_EQ(p.isLeftFlat(), c.flat);
        EXPECT_EQ(p.isRightFlat(), c.flat);
    }
}

TEST(MatchEdges, CountsWindowsFoundAtNearlyTheSamePlace) {
    const std::string sixteen = "abcdefghijklmnop";
    struct Case {
        const char* what;
        std::string a, b;
        int hits;
    };
    const Case cases[] = {
        {"candidate shorter than a window", "abcdefghijk", "abcdefghijk", 0},
        {"neighbour empty", sixteen, "", 0},
        {"identical edges: five windows", sixteen, sixteen, 5},
        {"two characters in front: each difference under 12", sixteen, "XY" + sixteen, 5},
        {"every window found at 20 percent", std::string(20, '0'),
         std::string(5, '1') + std::string(20, '0'), 9},
        // Found at position 4 of 16: exactly 25 percent from 0, which is no hit.
        {"difference of exactly 25 is no hit", sixteen, "WXYZ" + sixteen.substr(0, 12), 0},
        // The window at 70 percent of A occurs at 0 and at 70 percent of B;
        // only the first occurrence is judged.
        {"only the first occurrence counts", "ABCDEFGHIJKLMNOPQRSTUVWXYZ12abcdefghijkl",
         "abcdefghijkl" + std::string(16, '.') + "abcdefghijkl", 0},
        {"the same window alone at 70 percent", "ABCDEFGHIJKLMNOPQRSTUVWXYZ12abcdefghijkl",
         std::string(28, '.') + "abcdefghijkl", 1},
        {"nothing in common", sixteen, "ponmlkjihgfedcba", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchEdges(c.a, c.b), c.hits) << c.what;
    }
}

// Edges thousands of characters long (hand-made snapshots) go through an
// index of the neighbour's windows: the counts are those of the plain
// definition (worked out separately for these strings).
TEST(MatchEdges, LongEdgesCountTheSameHits) {
    std::string numbers; // 1000..1999 written out: 4000 characters, no window twice
    for (int n = 1000; n < 2000; ++n) {
        numbers += std::to_string(n);
    }
    struct Case {
        const char* what;
        std::string a, b;
        int hits;
    };
    const Case cases[] = {
        {"identical: every window at its own place", numbers, numbers, 3989},
        {"3000 characters in front: windows from i = 1667 on", numbers,
         std::string(3000, '.') + numbers, 2322},
        {"zeros found at 20 percent", std::string(2000, '0'),
         std::string(500, '1') + std::string(2000, '0'), 900},
        {"the second half first found in front", numbers, numbers.substr(2000) + numbers, 999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchEdges(c.a, c.b), c.hits) << c.what;
    }
}

TEST(MatchEdges, PositionsAreComparedInSinglePrecision) {
    // The window at i = 6 of 18 (33.33 %) is found at 2 of 24 (8.33 %). In
    // double precision the difference is 24.999999999999996, a hit; rounded
    // to single precision it is exactly 25, which is not.
    const std::string a = "ABCDEF" + std::string("abcdefghijkl");
    const std::string b = ".." + std::string("abcdefghijkl") + std::string(10, '.');
    EXPECT_EQ(matchEdges(a, b), 0);
    // One place further on it is a plain hit, so the window itself is found.
    EXPECT_EQ(matchEdges(a, "..." + std::string("abcdefghijkl") + std::string(9, '.')), 1);
}

} // namespace
} // namespace tess
