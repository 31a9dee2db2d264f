#pragma once

#include "pixels/BoardImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tess {

// ---------------------------------------------------------------------------
// Process-wide state: the learning dump. The glyph codes dumped so far and the
// number of dumped pictures; both last for the whole run so that each distinct
// glyph is dumped once and the files are numbered 1, 2, 3, ... without gaps.
// User-interface thread only.
// ---------------------------------------------------------------------------
struct GlyphDumpState {
    std::vector<std::uint32_t> dumpedCodes;
    std::int32_t dumpCount = 0;
};

GlyphDumpState& glyphDumpState();
// Back to an empty dump; for tests.
void resetGlyphDumpState();

// Where the dump's pictures go: the executable's path cut before its last
// capital "R" (all of it when there is none), then "unknown", the platform's
// separator and "new_lett_". The picture number and ".bmp" follow.
std::string learningFilePrefix(const std::string& executablePath);

// Writes one dumped glyph picture as a BMP file, creating its folder when
// needed. False when the file could not be written.
bool writeGlyphPicture(const BoardImage& glyph, const std::string& path);

} // namespace tess
