/*
 * Holds the built-in run-length templates as one flat array, exposed as a span, and turns a
 * template's code into its character.
 */
#include "textrecog/GlyphTemplates.h"

namespace tess {

namespace {

// clang-format off
constexpr std::int32_t kTable[] = {
    kScoreDigitsFont, /* runTolerance */ 0, /* rowTolerance */ 0,

    // "7", 13 rows, 9 columns.
    1,7,1,0, 1,7,1,0, 7,1,1,0, 6,1,2,0, 5,2,2,0, 5,1,3,0, 5,1,3,0,
    4,1,4,0, 4,1,4,0, 4,1,4,0, 3,1,5,0, 3,1,5,0, 3,1,5,0, -7,

    // "1", 12 rows, 6 columns.
    4,1,1,0, 2,3,1,0, 1,4,1,0, 1,1,2,1,1,0,
    4,1,1,0, 4,1,1,0, 4,1,1,0, 4,1,1,0, 4,1,1,0, 4,1,1,0, 4,1,1,0, 4,1,1,0, -1,

    kGlyphSectionEnd,
};
// clang-format on

} // namespace

const std::span<const std::int32_t> glyphTemplates{kTable};

// Code -7 gives '0' + 7, which is '7'; -65 gives character 65, 'A'. The digit zero has its own
// code because 0 already ends a row.
char glyphCharacter(std::int32_t code) {
    if (code == kGlyphCodeZero) {
        return '0';
    }
    if (code >= -9 && code <= -1) {
        return static_cast<char>('0' - code);
    }
    return static_cast<char>(-code);
}

} // namespace tess
