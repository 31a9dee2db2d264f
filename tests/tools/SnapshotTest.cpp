/*
 * Feeds text to the snapshot parser and checks either the snapshot it returns or the message it
 * gives. One good text is read field by field, then written out and parsed again to show that
 * nothing is lost. A table of bad texts pins the messages, and the last checks sit right at the
 * limits for piece count and slot coordinates.
 */
#include "tools/Snapshot.h"

#include <gtest/gtest.h>
#include <string>

namespace tess {
namespace {

// The string constructor that takes a count repeats one character only; an escaped byte is shown
// as four.
std::string repeated(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

// Gathers the looseness the parser has to accept: a comment, an empty line, a CRLF ending, a tab
// between fields, and blanks before and after a line. The four edges come in the order top,
// bottom, left, right, and ~ is written for an empty one.
const std::string kGood = "# a comment\n"
                          "\n"
                          "grid 5 8\n"
                          "slots 80 90 100 50\n"
                          "piece 0 10 20 100 50 0000 1-1 ~ 22\r\n"
                          "   piece\t1 -5 7 99 49 a b c d   \n";

TEST(Snapshot, ReadsTheTextForm) {
    const SnapshotParse parse = parseSnapshot(kGood);
    ASSERT_TRUE(parse.ok) << parse.error;
    const Snapshot& s = parse.snapshot;
    EXPECT_EQ(s.columns, 5);
    EXPECT_EQ(s.rows, 8);
    ASSERT_EQ(s.pieces.size(), 2u);
    const mainType& p = s.pieces[0];
    EXPECT_FALSE(p.present);
    EXPECT_EQ(p.grabX, 10);
    EXPECT_EQ(p.grabY, 20);
    EXPECT_EQ(p.width, 100);
    EXPECT_EQ(p.height, 50);
    EXPECT_EQ(p.topEdge, "0000");
    EXPECT_EQ(p.bottomEdge, "1-1");
    EXPECT_EQ(p.leftEdge, "");
    EXPECT_EQ(p.rightEdge, "22");
    EXPECT_TRUE(s.pieces[1].present);
    EXPECT_EQ(s.pieces[1].grabX, -5);

    const std::vector<Point> slots = s.slots();
    // The slots follow from the grid, not from the two pieces. They run row by row: slot 7 is
    // column 2 of row 1, so 80 + 2 * 100 = 280 and 90 + 50 = 140.
    ASSERT_EQ(slots.size(), 40u);
    EXPECT_EQ(slots[0], (Point{80, 90}));
    EXPECT_EQ(slots[7], (Point{280, 140}));
    EXPECT_EQ(slots[39], (Point{480, 440}));

    // Writing and reading again gives the same snapshot.
    const SnapshotParse again = parseSnapshot(formatSnapshot(s));
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.snapshot.pieces, s.pieces);
    // Fields are split at blanks, so an empty edge needs its mark when written; without it the
    // line would be one field short.
    EXPECT_EQ(again.snapshot.pieces[0].leftEdge, "");
    EXPECT_EQ(again.snapshot.slots(), slots);
}

TEST(Snapshot, MalformedFilesNameTheirLine) {
    const std::string head = "grid 5 8\nslots 0 0 100 50\n";
    struct Case {
        std::string text;
        std::string error;
    };
    // In the range cases it is the far slot that overflows: 2147483600 + 4 * 100 passes the upper
    // limit, and 7 * -306783379 = -2147483653 is five below the lower one. Wrapped to 32 bits,
    // that product would look like an ordinary positive number.
    const Case cases[] = {
        {head + "pieces 0 1 2 3 4 a b c d\n", "line 3: unknown keyword 'pieces'"},
        {head + "piece 0 1 2 3 4 a b c\n", "line 3: piece has too few fields"},
        {head + "piece 0 1 2 3 4 a b c d e\n", "line 3: piece has too many fields"},
        {head + "piece 0 1 2x 3 4 a b c d\n", "line 3: GRABY is not a number: '2x'"},
        {head + "piece 2 1 2 3 4 a b c d\n", "line 3: PRESENT must be 0 or 1"},
        {head + "piece 0 1 2 99999999999 4 a b c d\n", "line 3: WIDTH is not a number"},
        {"\n# only\ngrid 6 8\n", "line 3: grid 6x8 is not a puzzle of 5x8 or 10x8"},
        {"grid 10 4\n", "line 1: grid 10x4 is not a puzzle"},
        {"grid 5\n", "line 1: grid has too few fields"},
        {"grid five 8\n", "line 1: COLUMNS is not a number: 'five'"},
        {"grid 5 8\ngrid 5 8\n", "line 2: a second grid line"},
        {"slots 0 0 1\n", "line 1: slots has too few fields"},
        {"slots 0 0 1 1\npiece 0 1 2 3 4 a b c d\n", "no grid line"},
        {"", "no grid line"},
        {"grid 5 8\n", "no slots line"},
        // The last slot's coordinates must fit in 32 bits, whatever the origin.
        {"grid 5 8\nslots 2147483600 0 100 50\n", "the slots run outside the 32-bit range"},
        {"grid 10 8\nslots 0 0 1 -306783379\n", "the slots run outside the 32-bit range"},
        {"grid 5 8\nslots 0 -2147483648 0 -1\n", "the slots run outside the 32-bit range"},
        // A bad field is quoted short, and control bytes do not reach the
        // terminal as they are.
        {head + std::string(100000, 'x') + "\n",
         "line 3: unknown keyword 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' (100000 characters)"},
        {head + "piece 0 \x1b[2J 2 3 4 a b c d\n", "line 3: GRABX is not a number: '\\x1b[2J'"},
        // Escaped bytes count as what they show: ten of them fill the quote.
        {head + "piece 0 " + std::string(60, '\x87') + " 2 3 4 a b c d\n",
         "line 3: GRABX is not a number: '" + repeated("\\x87", 10) + "' (60 characters)"},
    };
    for (const Case& c : cases) {
        const SnapshotParse parse = parseSnapshot(c.text);
        EXPECT_FALSE(parse.ok) << c.text;
        // Only the beginning is compared, so a case may leave out the tail of a message. A message
        // shorter than expected, or an empty one, still fails.
        EXPECT_EQ(parse.error.substr(0, c.error.size()), c.error) << c.text;
    }

    std::string tooMany = head;
    // One piece more than the 5 * 8 cells. The error concerns the whole file, so it carries no
    // line number.
    for (int i = 0; i < 41; ++i) {
        tooMany += "piece 0 1 2 3 4 a b c d\n";
    }
    const SnapshotParse parse = parseSnapshot(tooMany);
    EXPECT_FALSE(parse.ok);
    EXPECT_EQ(parse.error, "41 pieces for a grid of 40 cells");

    // The largest slots that still fit are taken.
    const SnapshotParse edge = parseSnapshot("grid 5 8\nslots 2147483247 -2147483648 100 50\n");
    ASSERT_TRUE(edge.ok) << edge.error;
    EXPECT_EQ(edge.snapshot.slots().back(), (Point{2147483647, -2147483298}));
}

} // namespace
} // namespace tess
