#pragma once

#include "common/RgbImage.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// The game's digit fonts, in which the table prints scores and tokens: black
// ink on white, never anti-aliased. Every glyph appears in exactly one place
// of the glyph table that the score reading uses, in the same order, so a
// glyph drawn here reads back as its digit and nothing else.
namespace tess::practice {

// One digit's picture: `height` rows of `width` characters, '#' for ink.
// The picture is cut tight to its ink; the reading adds a blank column on
// each side.
struct DigitGlyph {
    char digit = '0';
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::array<const char*, 13> rows{};

    bool ink(std::int32_t x, std::int32_t y) const;
};

// Every glyph of every font, in glyph-table order (55 of them).
std::span<const DigitGlyph> digitGlyphs();

// The fonts: which glyph (an index into digitGlyphs()) each draws for the
// digits 0 to 9. Some fonts share glyphs, and two small fonts borrow 5 and 6
// from another size, as the game's own fonts do.
inline constexpr std::int32_t kDigitFontCount = 9;
std::int32_t glyphIndex(std::int32_t font, char digit);

// Draws `digits` (characters other than 0-9 are skipped) with their bottoms
// on row `baseline`, starting at column `left`, one blank column apart plus
// `spacing`. Returns the column after the last glyph. An unknown font draws
// with font 0.
std::int32_t drawDigits(RgbImage& image, std::int32_t left, std::int32_t baseline,
                        std::int32_t font, std::string_view digits, std::int32_t spacing = 1);

} // namespace tess::practice
