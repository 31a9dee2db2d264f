/*
 * Checks the path from a picture to a character: glyphSignature turns pixels into run lengths, and
 * matchGlyph looks those up in one font's section of a template table. The templates serve as
 * their own test data, because drawGlyph paints their rows and signatureOf turns the same rows
 * into the signature the picture must give back. Small handmade tables then cover what the
 * built-in one cannot show, such as tolerances, the order of templates and tables that stop too
 * early.
 */
#include "textrecog/GlyphSignature.h"

#include "GlyphDrawing.h"
#include "textrecog/GlyphTemplates.h"

#include <gtest/gtest.h>
#include <vector>

namespace tess {
namespace {

using testing::drawGlyph;
using testing::kWhite;

// The two templates of the built-in table, as spans of their rows and code.
std::span<const std::int32_t> templateSeven() {
    // Three header values come first, and the span takes in the negative code that closes the
    // glyph: 3 + 53 = 56, where the "1" starts.
    return glyphTemplates.subspan(3, 53);
}
std::span<const std::int32_t> templateOne() {
    return glyphTemplates.subspan(56, 51);
}

// Expects a span that ends with its character code. An empty span would make back() undefined.
GlyphSignature signatureOf(std::span<const std::int32_t> rows) {
    GlyphSignature s(rows.begin(), rows.end());
    s.back() = kSignatureEnd; // the code becomes the end mark
    return s;
}

TEST(GlyphTemplates, BuiltInSectionHasTheDigitFontWithExactMatching) {
    // These checks pin the offsets used by the two helpers above; if the table shifts, they fail
    // before the picture tests turn confusing.
    ASSERT_EQ(glyphTemplates.size(), 2995u);
    EXPECT_EQ(glyphTemplates[0], 2001);
    EXPECT_EQ(glyphTemplates[1], 0);
    EXPECT_EQ(glyphTemplates[2], 0);
    EXPECT_EQ(glyphTemplates.back(), kGlyphSectionEnd);
    EXPECT_EQ(templateSeven().back(), -7);
    EXPECT_EQ(templateOne().back(), -1);

    struct Case {
        std::span<const std::int32_t> rows;
        std::int32_t width;
        std::int32_t height;
    };
    for (const Case& c : {Case{templateSeven(), 9, 13}, Case{templateOne(), 6, 12}}) {
        const BoardImage glyph = drawGlyph(c.rows);
        EXPECT_EQ(glyph.width(), c.width);
        EXPECT_EQ(glyph.height(), c.height);
        // A blank column at each side of the glyph.
        for (std::int32_t y = 0; y < glyph.height(); ++y) {
            EXPECT_EQ(glyph.pixel(0, y), kWhite);
            EXPECT_EQ(glyph.pixel(c.width - 1, y), kWhite);
        }
    }
}

// Small codes such as -7 stand for digits, and others are the negated ASCII value, as -65 for 'A'.
// Zero needs a code of its own, -9999, because 0 already ends a row.
TEST(GlyphTemplates, CharacterCodes) {
    struct Case {
        std::int32_t code;
        char c;
    };
    const Case cases[] = {{-1, '1'}, {-7, '7'}, {-9, '9'}, {-9999, '0'}, {-46, '.'}, {-65, 'A'}};
    for (const Case& c : cases) {
        EXPECT_EQ(glyphCharacter(c.code), c.c) << c.code;
    }
}

TEST(GlyphSignature, RunsOfEachRowThenTheEndMark) {
    BoardImage image(5, 3, kWhite);
    image.setPixel(1, 0, testing::kBlack);
    image.setPixel(2, 0, testing::kBlack);
    // This row starts with ink and gives 1,4,0 with no empty background run in front, since a 0
    // would end the row. Background 1 then ink 4 would read the same, so a glyph needs a blank
    // left column to be unambiguous.
    image.setPixel(0, 1, {10, 10, 10}); // anything not background is ink
    image.setPixel(4, 2, testing::kBlack);
    const GlyphSignature s = glyphSignature(image, kWhite);
    EXPECT_EQ(s, (GlyphSignature{1, 2, 2, 0, 1, 4, 0, 4, 1, 0, -1}));
    EXPECT_EQ(signatureText(s), ",1,2,2,0,1,4,0,4,1,0,-1");
}

TEST(GlyphSignature, DrawnTemplatesGiveTheirOwnRowsBack) {
    for (const auto rows : {templateSeven(), templateOne()}) {
        EXPECT_EQ(glyphSignature(drawGlyph(rows), kWhite), signatureOf(rows));
    }
}

TEST(GlyphMatch, BuiltInTableRecognisesItsTemplatesExactly) {
    EXPECT_EQ(matchGlyph(glyphTemplates, 2001, signatureOf(templateSeven())), '7');
    EXPECT_EQ(matchGlyph(glyphTemplates, 2001, signatureOf(templateOne())), '1');
    EXPECT_EQ(matchGlyph(glyphTemplates, 2002, signatureOf(templateOne())), std::nullopt);

    // One pixel moved within one row of the "7": runs 5,2,2 become 5,1,3.
    GlyphSignature moved = signatureOf(templateSeven());
    // Ink shrinks by one and the background after it grows by one, so the row stays 9 wide with
    // three runs. Only comparing the run lengths can reject it.
    moved[17] = 1;
    moved[18] = 3;
    EXPECT_EQ(matchGlyph(glyphTemplates, 2001, moved), std::nullopt);
    // The "1" one row short, and one row too long.
    GlyphSignature shorter = signatureOf(templateOne());
    // Removes the four values of the last row, three runs and their 0, but keeps the end mark.
    shorter.erase(shorter.end() - 5, shorter.end() - 1);
    EXPECT_EQ(matchGlyph(glyphTemplates, 2001, shorter), std::nullopt);
    GlyphSignature longer = signatureOf(templateOne());
    longer.insert(longer.end() - 1, {4, 1, 1, 0});
    EXPECT_EQ(matchGlyph(glyphTemplates, 2001, longer), std::nullopt);
}

TEST(GlyphMatch, TolerancesAndTableOrder) {
    // Font 3000 allows one bad run and one bad row; font 3001 is exact. Runs
    // within 1 of each other are equal in font 3000.
    const std::vector<std::int32_t> table = {
        3000,
        1,
        1, //
        2,
        3,
        2,
        0,
        1,
        5,
        1,
        0,
        -65, // "A"
        2,
        3,
        2,
        0,
        1,
        5,
        1,
        0,
        -66,              // "B": never reached when "A" matches
        kGlyphSectionEnd, //
        3001,
        0,
        0, //
        2,
        3,
        2,
        0,
        1,
        5,
        1,
        0,
        7,
        0,
        -67, // "C": three rows
        2,
        3,
        2,
        0,
        -68, // "D": one row
        kGlyphSectionEnd,
    };
    struct Case {
        const char* name;
        std::int32_t font;
        GlyphSignature signature;
        std::optional<char> expected;
    };
    // Font 3000 forgives one run of 9 against 5, but not a second run of 9 against 3 as well. A
    // missing or extra run spends the one bad row, while an extra row is refused outright. In font
    // 3001 a two-row signature matches neither "C", whose first two rows are equal to it, nor the
    // one-row "D": a shared beginning is not enough.
    const std::vector<Case> cases = {
        {"exact", 3000, {2, 3, 2, 0, 1, 5, 1, 0, -1}, 'A'},
        {"runs off by one are equal", 3000, {3, 2, 3, 0, 2, 4, 2, 0, -1}, 'A'},
        {"one run off by more", 3000, {2, 3, 2, 0, 1, 9, 1, 0, -1}, 'A'},
        {"two runs off by more", 3000, {2, 9, 2, 0, 1, 9, 1, 0, -1}, std::nullopt},
        {"one row with an extra run", 3000, {2, 3, 2, 0, 1, 5, 1, 4, 0, -1}, 'A'},
        {"one row with a run missing", 3000, {2, 3, 0, 1, 5, 1, 0, -1}, 'A'},
        {"two bad rows", 3000, {2, 3, 0, 1, 5, 0, -1}, std::nullopt},
        {"a row too many", 3000, {2, 3, 2, 0, 1, 5, 1, 0, 7, 0, -1}, std::nullopt},
        {"a longer template is skipped, a later short one matches", 3001, {2, 3, 2, 0, -1}, 'D'},
        {"a shorter signature than the first template",
         3001,
         {2, 3, 2, 0, 1, 5, 1, 0, -1},
         std::nullopt},
        {"three rows", 3001, {2, 3, 2, 0, 1, 5, 1, 0, 7, 0, -1}, 'C'},
        {"exact font rejects off by one", 3001, {2, 3, 3, 0, -1}, std::nullopt},
        {"no such font", 4000, {2, 3, 2, 0, -1}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchGlyph(table, c.font, c.signature), c.expected) << c.name;
    }
}

// The first table holds a full matching row but stops before the character code, so there is
// nothing to return. The second stops inside the header, and the third is empty.
TEST(GlyphMatch, TruncatedTablesEndTheSearch) {
    const std::vector<std::int32_t> noEnd = {2001, 0, 0, 1, 2, 1, 0};
    EXPECT_EQ(matchGlyph(noEnd, 2001, {1, 2, 1, 0, -1}), std::nullopt);
    const std::vector<std::int32_t> headerOnly = {2001, 0};
    EXPECT_EQ(matchGlyph(headerOnly, 2001, {1, 2, 1, 0, -1}), std::nullopt);
    EXPECT_EQ(matchGlyph({}, 2001, {1, 2, 1, 0, -1}), std::nullopt);
}

} // namespace
} // namespace tess
