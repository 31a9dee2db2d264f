#include "textrecog/TextRecog.h"

#include "GlyphDrawing.h"
#include "textrecog/GlyphDump.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace tess {
namespace {

using testing::kBlack;
using testing::kWhite;

TEST(TextRecog, ParseNumber) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"125", 125},
        {"1.3", 13},
        {"-12", -12},
        {"", 0},
        {"...", 0},
        {"-", 0},
        {"1-2", 12},
        {".-5", 5},
        {"007", 7},
        {"a5b", 5},
        {"2147483647", kMax},
        {"99999999999", kMax},
        {"-99999999999", -kMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextRecog::parseNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

// A strip whose columns follow `pattern`: '#' holds one ink pixel (in a
// different row each time), '.' none, '~' a pixel that is nearly ink.
BoardImage columnStrip(const std::string& pattern) {
    BoardImage strip(static_cast<std::int32_t>(pattern.size()), 4, kWhite);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const auto x = static_cast<std::int32_t>(i);
        if (pattern[i] == '#') {
            strip.setPixel(x, x % 4, kBlack);
        } else if (pattern[i] == '~') {
            strip.setPixel(x, 0, {1, 0, 0});
        }
    }
    return strip;
}

TEST(TextRecog, GlyphColumnScans) {
    struct Case {
        const char* pattern;
        std::int32_t start;
        std::int32_t glyphStart;
        std::int32_t glyphEnd; // from glyphStart + 1, when there is a start
    };
    const Case cases[] = {
        {".##.#.", 0, 0, 3},   {".##.#.", 1, 3, 5}, // the glyph that the start cuts into is skipped
        {"##.#.", 0, 2, 4},                         // so is a glyph cut by the left edge
        {"..#", 0, 1, -1}, // a glyph that reaches the right edge has no end
        {".....", 0, -1, -1},  {"#####", 0, -1, -1}, {".~.#.", 0, 2, 4}, // nearly ink is not ink
        {".##.#.", -5, 0, 3},  // columns before the first count as the first
        {".##.#.", 6, -1, -1}, // past the last column
        {".##.#.", 4, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " from " + std::to_string(c.start));
        const BoardImage strip = columnStrip(c.pattern);
        const Rect all{0, 0, strip.width() - 1, strip.height() - 1};
        const std::int32_t w = TextRecog::findGlyphStart(strip, all, c.start, kBlack);
        EXPECT_EQ(w, c.glyphStart);
        if (w != -1) {
            EXPECT_EQ(TextRecog::findGlyphEnd(strip, all, w + 1, kBlack), c.glyphEnd);
        }
    }
}

TEST(TextRecog, ColumnScansCountFromTheRectangleAndSeeOnlyItsRows) {
    // Columns 0..9; ink at (4, 0) outside the rectangle's rows and at (6, 2).
    BoardImage image(10, 4, kWhite);
    image.setPixel(4, 0, kBlack);
    image.setPixel(6, 2, kBlack);
    const Rect rect{3, 1, 8, 3};
    EXPECT_EQ(TextRecog::findGlyphStart(image, rect, 0, kBlack), 2);
    EXPECT_EQ(TextRecog::findGlyphEnd(image, rect, 3, kBlack), 4);
    EXPECT_EQ(TextRecog::findGlyphEnd(image, rect, 0, kBlack), 0);
}

TEST(GlyphDump, LearningFilePrefixCutsBeforeTheLastCapitalR) {
    const char sep = static_cast<char>(std::filesystem::path::preferred_separator);
    const std::string tail = std::string("unknown") + sep + "new_lett_";
    struct Case {
        const char* executable;
        std::string prefix;
    };
    const Case cases[] = {
        {"C:\\Games\\Quorvanta\\Release\\Quorvanta.exe", "C:\\Games\\Quorvanta\\" + tail},
        {"/home/ann/Run/tessarine", "/home/ann/" + tail},
        {"/opt/Rigs/Rack/tessarine", "/opt/Rigs/" + tail},
        {"/opt/tessarine/tessarine", tail},
        {"", tail},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(learningFilePrefix(c.executable), c.prefix) << c.executable;
    }
}

} // namespace
} // namespace tess
