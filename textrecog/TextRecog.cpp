/*
 * Reads a line of text from a window by cutting it at blank columns and matching each piece
 * against the glyph table. readText filters a capture of the whole rectangle to find the glyph
 * borders, then captures each glyph in its original colours; recognizeGlyph and learnGlyph filter
 * their own copies. init must have set the window and font before a reading. Which glyphs were
 * already dumped is kept in the process-wide dump state, so it is shared by all readers.
 */
#include "textrecog/TextRecog.h"

#include "input/DebugLog.h"
#include "pixels/PixelOps.h"
#include "platform/Platform.h"
#include "textrecog/GlyphDump.h"
#include "textrecog/GlyphSignature.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace tess {

namespace {

// The comparison is exact, so the image must have been through the two-colour filter first. Parts
// of the rectangle outside the image count as blank.
bool columnHasInk(const BoardImage& image, const Rect& rect, std::int32_t column, Rgb ink) {
    const std::int32_t x = rect.left + column;
    for (std::int32_t y = rect.top; y <= rect.bottom; ++y) {
        if (image.contains(x, y) && image.pixel(x, y) == ink) {
            return true;
        }
    }
    return false;
}

std::int32_t columnCount(const Rect& rect) {
    return rect.right - rect.left + 1;
}

// The two-colour filter in place; true when at least one pixel became ink.
bool thresholdInk(BoardImage& image, Rgb ink, Rgb background, std::int32_t tolerance) {
    return thresholdTwoColours(image, ink, background, tolerance, image) > 0;
}

struct InkRows {
    std::int32_t top = 0;
    std::int32_t bottom = 0;
};

// The highest and lowest strip rows with ink in columns w .. e - 1. Every row
// of the strip is searched, the last one included, so that a glyph touching
// the bottom edge of the rectangle keeps its bottom row.
std::optional<InkRows> inkRowSpan(const BoardImage& strip, std::int32_t w, std::int32_t e,
                                  Rgb ink) {
    // The right and bottom edges given here are one past the last column and row wanted, unlike
    // the inclusive rectangles used elsewhere in this file.
    const Rect columns{w, 0, e, strip.height()};
    const FoundPoint top = findColour(strip, ink, columns, ScanOrder::TopRowFirst, false);
    const FoundPoint bottom = findColour(strip, ink, columns, ScanOrder::BottomRowFirst, false);
    if (!top.found || !bottom.found) {
        return std::nullopt;
    }
    return InkRows{top.point.y, bottom.point.y};
}

} // namespace

// Only stores the values. readText does not add the origin to its rectangle, which is already in
// capture coordinates.
void TextRecog::init(WindowHandle window, std::int32_t originX, std::int32_t originY,
                     std::int32_t fontId) {
    sourceWindow_ = window;
    originX_ = originX;
    originY_ = originY;
    fontId_ = fontId;
}

std::int32_t TextRecog::findGlyphStart(const BoardImage& image, const Rect& rect,
                                       std::int32_t startColumn, Rgb inkColour) {
    bool seenBlank = false;
    for (std::int32_t c = std::max(startColumn, 0); c < columnCount(rect); ++c) {
        const bool ink = columnHasInk(image, rect, c, inkColour);
        if (!seenBlank) {
            seenBlank = !ink;
        } else if (ink) {
            // Column c is the first ink after a blank, so c - 1 is blank. With ink in columns 2
            // and 3 only, a search from 0 returns 1, and findGlyphEnd from 2 returns 4.
            return c - 1;
        }
    }
    return -1;
}

std::int32_t TextRecog::findGlyphEnd(const BoardImage& image, const Rect& rect,
                                     std::int32_t startColumn, Rgb inkColour) {
    for (std::int32_t c = std::max(startColumn, 0); c < columnCount(rect); ++c) {
        if (!columnHasInk(image, rect, c, inkColour)) {
            return c;
        }
    }
    // Ink runs on to the last column, so there is no closing blank; readText then ends without
    // reading that glyph.
    return -1;
}

std::string TextRecog::readText(const Rect& rect, Rgb inkColour, Rgb backgroundColour, bool learn,
                                std::int32_t tolerance, std::int32_t gap, bool tighten) {
    std::string text;
    const std::string prefix =
        learn ? learningFilePrefix(platform::current().process.executablePath()) : std::string{};

    BoardImage strip = captureWindowRect(sourceWindow_, rect);
    if (strip.empty()) {
        return text;
    }
    thresholdInk(strip, inkColour, backgroundColour, tolerance);
    const Rect stripRect{0, 0, strip.width() - 1, strip.height() - 1};
    // A gap below 1 would start the next search inside the glyph just read
    // and read it again, for ever.
    const std::int32_t step = std::max(gap, 1) - 1;

    std::int32_t column = 0;
    for (;;) {
        const std::int32_t w = findGlyphStart(strip, stripRect, column, inkColour);
        if (w == -1) {
            break;
        }
        const std::int32_t e = findGlyphEnd(strip, stripRect, w + 1, inkColour);
        if (e == -1) {
            break;
        }
        std::int32_t top = 0;
        // Without tightening, or when no ink rows are found, the glyph keeps the full height of
        // the rectangle. Templates must have been made with the same choice, since blank rows are
        // part of a signature.
        std::int32_t bottom = rect.bottom - rect.top;
        if (tighten) {
            const std::optional<InkRows> rows = inkRowSpan(strip, w, e, inkColour);
            if (rows) {
                top = rows->top;
                bottom = rows->bottom;
            }
        }
        // Strip columns and rows become capture coordinates by adding the rectangle's corner: with
        // rect.left 100, columns 1 to 4 are cut as 101 to 104. Both blank side columns are
        // included, as the templates expect.
        const BoardImage glyph = captureWindowRect(
            sourceWindow_, {rect.left + w, rect.top + top, rect.left + e, rect.top + bottom});
        const char c = recognizeGlyph(glyph, inkColour, backgroundColour, tolerance);
        if (c == '.' && learn) {
            learnGlyph(glyph, inkColour, backgroundColour, tolerance, prefix);
        }
        text += c;
        // With a gap of 1 the search resumes on the closing blank itself, so one blank column can
        // separate two glyphs. For e = 4 and a gap of 3 it resumes at 6, and a glyph already under
        // way there is skipped.
        column = e + step;
    }
    return text;
}

char TextRecog::recognizeGlyph(const BoardImage& glyphImage, Rgb inkColour, Rgb backgroundColour,
                               std::int32_t tolerance) const {
    BoardImage filtered = glyphImage;
    // A picture without ink is not looked up at all. The filter also makes background pixels
    // exactly equal to backgroundColour, which glyphSignature relies on.
    if (!thresholdInk(filtered, inkColour, backgroundColour, tolerance)) {
        return '.';
    }
    return matchGlyph(table_, fontId_, glyphSignature(filtered, backgroundColour)).value_or('.');
}

void TextRecog::learnGlyph(const BoardImage& glyphImage, Rgb inkColour, Rgb backgroundColour,
                           std::int32_t tolerance, const std::string& filePrefix) {
    BoardImage filtered = glyphImage;
    if (!thresholdInk(filtered, inkColour, backgroundColour, tolerance)) {
        return;
    }
    GlyphDumpState& dump = glyphDumpState();
    // The fingerprint is taken after filtering, so shades that filter to the same picture count as
    // one glyph.
    const std::uint32_t code = imageFingerprint(filtered).value;
    if (std::find(dump.dumpedCodes.begin(), dump.dumpedCodes.end(), code) !=
        dump.dumpedCodes.end()) {
        return;
    }
    ++dump.dumpCount;
    // Recorded before the picture is written, so each glyph is attempted once per run and its log
    // line follows whatever the write returns.
    dump.dumpedCodes.push_back(code);
    const std::string fileName = filePrefix + std::to_string(dump.dumpCount) + ".bmp";
    writeGlyphPicture(glyphImage, fileName);

    const std::string signature = signatureText(glyphSignature(filtered, backgroundColour));
    appendDebugLog("case 0x%x: return 'new lett %d' ; %s", code, dump.dumpCount, signature.c_str());
}

std::int32_t TextRecog::parseNumber(std::string_view text) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // Capping at every digit keeps value * 10 within 64 bits however long the text is:
            // "3000000000" gives 2147483647, and further digits leave it there.
            value = std::min(value * 10 + (c - '0'), kMax);
        }
    }
    // Only a leading minus counts: "-1,250" gives -1250, while "5-3" gives 53. Text without digits
    // gives 0.
    if (!text.empty() && text.front() == '-') {
        value = -value;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace tess
