#pragma once

#include <cstdint>
#include <span>

namespace tess {

// The built-in glyph table: sections of run-length templates, one section per
// font.
//
//   section := fontId, runTolerance, rowTolerance, template..., kGlyphSectionEnd
//   template := row... code
//   row := run... 0            runs alternate background, ink, background, ...
//   code := -1..-9 for "1".."9", kGlyphCodeZero for "0", -n for character n
//
// Every template includes one blank column at each side of its glyph, so each
// row starts and ends with a background run.
inline constexpr std::int32_t kScoreDigitsFont = 2001;
inline constexpr std::int32_t kGlyphSectionEnd = 2000;
inline constexpr std::int32_t kGlyphRowEnd = 0;
inline constexpr std::int32_t kGlyphCodeZero = -9999;
// Ends a signature computed from the screen, in place of a character code.
inline constexpr std::int32_t kSignatureEnd = -1;

// The game's digit font (section 2001, exact matching). It holds the digits
// whose run lengths are known so far; the others are added from the learning
// dump's log lines as they are captured from the game's screens.
extern const std::span<const std::int32_t> glyphTemplates;

// The character a template's code stands for.
char glyphCharacter(std::int32_t code);

} // namespace tess
