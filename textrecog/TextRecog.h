#pragma once

#include "common/Colour.h"
#include "common/Geometry.h"
#include "common/WindowHandle.h"
#include "pixels/BoardImage.h"
#include "textrecog/GlyphTemplates.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tess {

// Reads small numbers that the game prints in its window: cuts a rectangle of
// the window's capture into glyphs at blank pixel columns, reduces each glyph
// to its run-length signature and looks it up in the glyph table.
class TextRecog {
  public:
    // `table` is the glyph table to read with; tests pass their own.
    explicit TextRecog(std::span<const std::int32_t> table = glyphTemplates) : table_(table) {}
    virtual ~TextRecog() = default;

    // Called before every reading: the window whose capture is read (the
    // desktop window reads the screen), the caller's anchor, and the section
    // of the glyph table to use.
    void init(WindowHandle window, std::int32_t originX, std::int32_t originY, std::int32_t fontId);

    // The characters in `rect` (inclusive, coordinates of the window's
    // capture), one per glyph, "." for a glyph no template matches. Pixels
    // within `tolerance` of `inkColour` on every channel are ink. `gap` is how
    // far past a glyph's closing blank column the next search starts (1: right
    // there; smaller values are taken as 1). With `tighten` each glyph is cut
    // to the rows its ink spans. With `learn` unknown glyphs go to the
    // learning dump.
    std::string readText(const Rect& rect, Rgb inkColour, Rgb backgroundColour, bool learn,
                         std::int32_t tolerance, std::int32_t gap, bool tighten);

    // The character of one glyph picture (with a blank column at each side),
    // or '.'. The picture itself is left as it is.
    char recognizeGlyph(const BoardImage& glyphImage, Rgb inkColour, Rgb backgroundColour,
                        std::int32_t tolerance) const;

    // Column scans over `rect` (inclusive, coordinates of `image`); columns
    // are counted from rect.left. A column holds ink when one of its pixels
    // equals `inkColour`.
    // The blank column just before the first glyph that starts after a blank
    // column at or after `startColumn`, or -1. A glyph that `startColumn`
    // cuts into is skipped.
    static std::int32_t findGlyphStart(const BoardImage& image, const Rect& rect,
                                       std::int32_t startColumn, Rgb inkColour);
    // The first blank column at or after `startColumn`, or -1.
    static std::int32_t findGlyphEnd(const BoardImage& image, const Rect& rect,
                                     std::int32_t startColumn, Rgb inkColour);

    // The learning dump: an unknown glyph not dumped before in this run is
    // saved as "<filePrefix><n>.bmp" and its signature is written to the
    // diagnostic log as a ready-made table line.
    void learnGlyph(const BoardImage& glyphImage, Rgb inkColour, Rgb backgroundColour,
                    std::int32_t tolerance, const std::string& filePrefix);

    // The digits of `text` as a number, other characters skipped; negative
    // when the text starts with "-". Saturates instead of overflowing.
    static std::int32_t parseNumber(std::string_view text);

    WindowHandle sourceWindow() const { return sourceWindow_; }
    std::int32_t originX() const { return originX_; }
    std::int32_t originY() const { return originY_; }
    std::int32_t fontId() const { return fontId_; }

  private:
    std::span<const std::int32_t> table_;
    WindowHandle sourceWindow_ = kNoWindow;
    std::int32_t originX_ = 0;
    std::int32_t originY_ = 0;
    std::int32_t fontId_ = kScoreDigitsFont;
};

} // namespace tess
