// The digit fonts against the glyph table: the table has the structure the
// score reading expects, every glyph of every font is one of its templates,
// and the scores the table prints read back on every screen and in every font.
#include "practice/DigitFonts.h"

#include "pixels/PixelState.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "practice/Render.h"
#include "textrecog/GlyphSignature.h"
#include "textrecog/GlyphTemplates.h"
#include "textrecog/TextRecog.h"
#include "tools/capture/CaptureStates.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace tess {
namespace {

// Splits the flat glyph table into its templates, checks their order and sizes, and compares them
// with the signatures of the drawn digits. The last tests go the whole way: a table state is
// rendered to a frame, the frame is stored as the window snapshot in the shared pixel state, and
// the text reader reads a score field from it. The snapshot has to be in place before the reading,
// and the fixture resets the pixel state afterwards.
struct Template {
    std::vector<std::int32_t> values; // rows with their 0 ends, without the code
    std::int32_t code = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
};

std::vector<Template> templatesOf(std::span<const std::int32_t> table) {
    std::vector<Template> out;
    Template t;
    std::int32_t width = 0;
    // The first three values are the font header. The end mark is tested before the sign of a
    // value, so it is never taken for a character code, and the size check stops a table that
    // lacks the mark.
    for (std::size_t i = 3; i < table.size() && table[i] != kGlyphSectionEnd; ++i) {
        const std::int32_t v = table[i];
        // A negative value is the character code that closes a template. Values still open when
        // the loop stops are dropped, because a template is stored only here.
        if (v < 0) {
            t.code = v;
            out.push_back(t);
            t = Template{};
            continue;
        }
        t.values.push_back(v);
        if (v == kGlyphRowEnd) {
            ++t.rows;
            // Columns keeps the width of the latest row alone: 1, 7, 1, 0 makes it 9. That all
            // rows agree is left to the structure test.
            t.columns = width;
            width = 0;
        } else {
            width += v;
        }
    }
    return out;
}

TEST(GlyphTable, HasTheFixedStructureOrderAndSizes) {
    const auto table = glyphTemplates;
    // The total is checked first, and fatally, because the header and the last value are then read
    // by index.
    ASSERT_EQ(table.size(), 2995u);
    EXPECT_EQ(table[0], kScoreDigitsFont);
    EXPECT_EQ(table[1], 0);
    EXPECT_EQ(table[2], 0);
    EXPECT_EQ(table.back(), kGlyphSectionEnd);
    const std::vector<Template> templates = templatesOf(table);
    ASSERT_EQ(templates.size(), 55u);
    // One digit for each template in table order, repeats included. With 55 templates asserted
    // above, order[k] stays within the string.
    const std::string order = "7105386249511263571980475916380464270112989431396248507";
    std::set<std::vector<std::int32_t>> distinct;
    for (std::size_t k = 0; k < templates.size(); ++k) {
        const Template& t = templates[k];
        const std::size_t n = k + 1;
        SCOPED_TRACE("template " + std::to_string(n));
        EXPECT_EQ(glyphCharacter(t.code), order[k]);
        // The code is not part of the compared values, so two different digits with the same shape
        // fail here as well: a shape has to stand for one template.
        EXPECT_TRUE(distinct.insert(t.values).second) << "a second copy of an earlier template";
        // Every row spans the same width, starts and ends on background.
        std::int32_t width = 0;
        std::int32_t runs = 0;
        for (const std::int32_t v : t.values) {
            if (v == kGlyphRowEnd) {
                EXPECT_EQ(width, t.columns);
                // Runs alternate, beginning with background, so an odd count means that the row
                // also ends on background: 1, 7, 1 has three runs and 1, 1, 2, 1, 1 has five.
                EXPECT_EQ(runs % 2, 1);
                width = 0;
                runs = 0;
            } else {
                width += v;
                ++runs;
            }
        }
        // The sizes go by position, counted from 1: the bands end at 1, 2, 23, 35, 45 and 55. A
        // template put in or taken out shifts all later ones against these bands.
        if (n == 1) {
            EXPECT_EQ(t.rows, 13);
            EXPECT_EQ(t.columns, 9);
        } else if (n == 2) {
            EXPECT_EQ(t.rows, 12);
            EXPECT_EQ(t.columns, 6);
        } else if (n <= 23) {
            EXPECT_EQ(t.rows, 13);
            EXPECT_TRUE(t.columns >= 7 && t.columns <= 10);
        } else if (n <= 35) {
            EXPECT_EQ(t.rows, 9);
            EXPECT_TRUE(t.columns >= 6 && t.columns <= 8);
        } else if (n <= 45) {
            EXPECT_EQ(t.rows, 10);
            EXPECT_TRUE(t.columns == 6 || t.columns == 8);
        } else {
            EXPECT_EQ(t.rows, 13);
            EXPECT_TRUE(t.columns == 7 || t.columns == 10 || t.columns == 11);
        }
    }
    // The first two as they stand in the game's own table.
    const std::vector<std::int32_t> seven = {1, 7, 1, 0, 1, 7, 1, 0, 7, 1, 1, 0, 6, 1, 2, 0, 5, 2,
                                             2, 0, 5, 1, 3, 0, 5, 1, 3, 0, 4, 1, 4, 0, 4, 1, 4, 0,
                                             4, 1, 4, 0, 3, 1, 5, 0, 3, 1, 5, 0, 3, 1, 5, 0};
    // The fourth row, 1, 1, 2, 1, 1, is one background pixel, one of ink, two of background, one
    // of ink and one of background: 6 columns, like the other rows.
    const std::vector<std::int32_t> one = {4, 1, 1, 0, 2, 3, 1, 0, 1, 4, 1, 0, 1, 1, 2, 1, 1,
                                           0, 4, 1, 1, 0, 4, 1, 1, 0, 4, 1, 1, 0, 4, 1, 1, 0,
                                           4, 1, 1, 0, 4, 1, 1, 0, 4, 1, 1, 0, 4, 1, 1, 0};
    EXPECT_EQ(templates[0].values, seven);
    EXPECT_EQ(templates[1].values, one);
}

TEST(DigitFonts, EveryGlyphIsTheTemplateAtItsPlaceAndEveryTemplateIsDrawn) {
    const std::vector<Template> templates = templatesOf(glyphTemplates);
    const auto glyphs = practice::digitGlyphs();
    // Glyph k is compared with template k, so the two lists must have the same length as well as
    // the same order.
    ASSERT_EQ(glyphs.size(), templates.size());
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const practice::DigitGlyph& g = glyphs[k];
        // The glyph with a blank column each side, as the reading cuts it.
        BoardImage image(g.width + 2, g.height, {255, 255, 255});
        for (std::int32_t y = 0; y < g.height; ++y) {
            for (std::int32_t x = 0; x < g.width; ++x) {
                if (g.ink(x, y)) {
                    // The shift by one keeps the first and last column white. A glyph 7 wide fills
                    // columns 1 to 7 of an image 9 wide, which gives rows such as 1, 7, 1.
                    image.setPixel(x + 1, y, {0, 0, 0});
                }
            }
        }
        GlyphSignature sig = glyphSignature(image, {255, 255, 255});
        // The signature has one entry more at its end than Template::values, which leaves the code
        // out, so the two would not compare equal with it.
        sig.pop_back();
        EXPECT_EQ(sig, templates[k].values) << "glyph " << k + 1;
    }
    std::set<std::int32_t> used;
    for (std::int32_t f = 0; f < practice::kDigitFontCount; ++f) {
        for (char d = '0'; d <= '9'; ++d) {
            const std::int32_t index = practice::glyphIndex(f, d);
            // A negative index has to stop the test here, since the cast below would turn it into
            // a huge position.
            ASSERT_GE(index, 0);
            EXPECT_EQ(glyphs[static_cast<std::size_t>(index)].digit, d);
            used.insert(index);
        }
    }
    // Fonts may share a glyph, and the set counts it once. Equal sizes therefore mean that each
    // glyph is used by at least one font.
    EXPECT_EQ(used.size(), glyphs.size());
}

class ScoreReading : public ::testing::Test {
  protected:
    ScoreReading() : install_(fake_.platform) {}
    // Drops the snapshot of the last frame, so the next test does not start with it.
    ~ScoreReading() override { resetPixelState(); }

    std::string read(const practice::TableState& state, const Rect& field) {
        RgbImage frame;
        practice::renderFrame(state, frame);
        // The reader is given a rectangle but no image, so the frame has to reach it through this
        // shared state. The frame is moved from and not used again.
        pixelState().windowSnapshot = BoardImage(std::move(frame));
        TextRecog reader;
        reader.init(kGame, 0, 0, kScoreDigitsFont);
        // Black and white are the same ink and background colours with which the glyph images
        // above are compared.
        return reader.readText(field, {0, 0, 0}, {255, 255, 255}, false, 25, 1, true);
    }

    static constexpr WindowHandle kGame = 77;
    // Members are built in the order of declaration and destroyed in reverse. The fake must stay
    // above install_, so that it exists for as long as it is installed.
    platform::fake::FakePlatform fake_;
    platform::ScopedInstall install_;
};

TEST_F(ScoreReading, ReadsTheTablesScoresInEveryFontOnEveryScreen) {
    // The order matches the screen number passed to scoreState below: field 0 is read on screen 0,
    // and so on.
    const Rect fields[] = {practice::kResultsScoreField, practice::kTimesUpScoreField,
                           practice::kTokensField};
    // Between them the values use every digit, the widest five-digit run and
    // a lone zero.
    const std::int32_t values[] = {12345, 67890, 0, 400, 98};
    for (std::int32_t font = 0; font < practice::kDigitFontCount; ++font) {
        for (std::int32_t screen = 0; screen < 3; ++screen) {
            for (const std::int32_t value : values) {
                const std::string text =
                    read(capture::scoreState(value, font, screen), fields[screen]);
                // The text must be the bare number, without leading zeros, blanks or separators;
                // the next check then turns it back into the value.
                EXPECT_EQ(text, std::to_string(value)) << "font " << font << ", screen " << screen;
                EXPECT_EQ(TextRecog::parseNumber(text), value);
            }
        }
    }
}

TEST_F(ScoreReading, TheReadingRectangleIsTheOneTheAssistantUsesRelativeToTheAnchor) {
    // The score field lies at (X-283, Y+218) .. (X-216, Y+240) from the
    // anchor of the screen that shows it.
    EXPECT_EQ(practice::kResultsScoreField, (Rect{560 - 283, 80 + 218, 560 - 216, 80 + 240}));
    EXPECT_EQ(practice::kTimesUpScoreField, (Rect{760 - 283, 150 + 218, 760 - 216, 150 + 240}));
    EXPECT_EQ(practice::kTokensField, (Rect{300 - 283, 150 + 218, 300 - 216, 150 + 240}));
}

} // namespace
} // namespace tess
