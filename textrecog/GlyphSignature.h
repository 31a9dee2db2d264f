#pragma once

#include "common/Colour.h"
#include "pixels/BoardImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tess {

// A glyph as run lengths, rows top to bottom: each row's runs of background
// and of other pixels, left to right, then 0; after the last row -1. It has
// the form of a template of the glyph table with -1 in place of the code.
using GlyphSignature = std::vector<std::int32_t>;

GlyphSignature glyphSignature(const BoardImage& filtered, Rgb background);

// The signature as one line of table values: ",r,r,...,0,r,...,0,-1".
std::string signatureText(const GlyphSignature& signature);

// The character of the first template of the font's section that the
// signature matches within the section's tolerances; nothing when no template
// matches or the table has no such section.
std::optional<char> matchGlyph(std::span<const std::int32_t> table, std::int32_t fontId,
                               const GlyphSignature& signature);

} // namespace tess
