#include "../textrecog/GlyphDrawing.h"
#include "AreaTestSupport.h"
#include "textrecog/GlyphTemplates.h"

#include <gtest/gtest.h>
#include <span>
#include <string>

namespace tess {
namespace {

using testing::FakeGameDesktop;

// The rows of the first template of `character` in the built-in table.
std::span<const std::int32_t> templateOf(char character) {
    const std::span<const std::int32_t> table = glyphTemplates;
    std::size_t start = 3;
    for (std::size_t i = start; i < table.size() && table[i] != kGlyphSectionEnd; ++i) {
        if (table[i] < 0) {
            if (glyphCharacter(table[i]) == character) {
                return table.subspan(start, i - start + 1);
            }
            start = i + 1;
        }
    }
    ADD_FAILURE() << "no template for " << character;
    return {};
}

class ScoreTest : public FakeGameDesktop {
  protected:
    // The end-of-game screen's score field at `anchor`: white, with the digits
    // of `score` in the game's font from its left end.
    void drawScore(Point anchor, const std::string& score, std::int32_t top = 3) {
        const Rect field{anchor.x - 283, anchor.y + 218, anchor.x - 216, anchor.y + 240};
        fill(field, testing::kWhite);
        std::int32_t x = field.left + 2;
        for (const char c : score) {
            const BoardImage glyph = testing::drawGlyph(templateOf(c));
            draw(glyph, {x, field.top + top});
            x += glyph.width();
        }
    }

    std::int32_t readAt(Point anchor) {
        screen_.gameWindow = browser_;
        screen_.anchor = anchor;
        takeWindowSnapshot(browser_);
        return screen_.readScore();
    }

    GameScreen screen_;
};

TEST_F(ScoreTest, ReadsTheScoreDrawnBelowTheAnchor) {
    for (const char* score : {"125", "7", "3084", "906"}) {
        SCOPED_TRACE(score);
        drawScore({700, 300}, score);
        EXPECT_EQ(readAt({700, 300}), std::stoi(score));
        EXPECT_EQ(screen_.textRecog.sourceWindow(), browser_);
        EXPECT_EQ(screen_.textRecog.originX(), 700);
        EXPECT_EQ(screen_.textRecog.fontId(), kScoreDigitsFont);
    }
}

TEST_F(ScoreTest, AnEmptyFieldOrNoGameAreaReadsZero) {
    fill({0, 0, 1199, 899}, testing::kWhite);
    EXPECT_EQ(readAt({700, 300}), 0);
    drawScore({700, 300}, "42");
    EXPECT_EQ(readAt({0, 0}), 0);
}

TEST_F(ScoreTest, TheFieldIsCutAtTheWindowsEdge) {
    // The field reaches six rows below the window; those rows must not read
    // as ink across every column.
    const Point anchor{700, 665};
    drawScore(anchor, "58", 2);
    EXPECT_EQ(readAt(anchor), 58);
}

} // namespace
} // namespace tess
