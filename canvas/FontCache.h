#pragma once

#include "canvas/Canvas.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

class FontBackend;

// One line of text rendered as greyscale coverage (0 = background, 255 =
// full ink), laid out from a pen position: the buffer's column 0 lies
// `left` pixels right of the pen (negative when a glyph reaches left of it),
// row 0 is the top of the line's cell (ascent above the baseline).
struct TextLine {
    std::int32_t left = 0;
    std::int32_t width = 0;  // buffer width
    std::int32_t height = 0; // cell height: ascent + descent
    std::int32_t ascent = 0;
    std::int32_t advance = 0; // how far the pen moves: the text's width
    std::vector<std::uint8_t> coverage;

    bool empty() const { return width <= 0 || height <= 0; }
};

// The fonts of the process. The platform's font backend (a folder the build
// selects: FreeType with fontconfig on Linux, GDI on Windows) resolves face
// names, so a name like "Arial" finds the installed face that stands in for
// it (Liberation Sans, which has the same metrics), and keeps what it has
// opened and rendered. Safe to use from several threads.
//
// Process-wide state of the canvas: shared() is the one instance; it is
// never destroyed, so it outlives every thread that draws.
class FontCache {
  public:
    static FontCache& shared();

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // False when no font file can be found for `font` (or FreeType cannot
    // start); text in it then draws nothing and measures 0.
    bool available(const FontSpec& font);
    // The font file the face name resolves to (GDI, which hides its files,
    // names the face it chose instead); empty when there is none.
    std::string fontFile(const FontSpec& font);
    TextLine render(std::string_view text, const FontSpec& font);
    std::int32_t width(std::string_view text, const FontSpec& font);

  private:
    std::mutex mutex_;
    std::unique_ptr<FontBackend> backend_;
};

// What a font backend does for the cache, one call at a time (the cache
// holds its lock around every call).
class FontBackend {
  public:
    // The build's backend; never null.
    static std::unique_ptr<FontBackend> create();

    virtual ~FontBackend() = default;
    virtual bool available(const FontSpec& font) = 0;
    virtual std::string fontFile(const FontSpec& font) = 0;
    virtual TextLine render(std::string_view text, const FontSpec& font) = 0;
    virtual std::int32_t width(std::string_view text, const FontSpec& font) = 0;
};

// Sizes beyond this are refused rather than rendered into huge buffers.
inline constexpr std::int32_t kMaxFontPixelHeight = 512;

// Whether a backend should try `font` at all.
inline bool renderableFontSize(const FontSpec& font) {
    return font.pixelHeight > 0 && font.pixelHeight <= kMaxFontPixelHeight && font.width >= 0 &&
           font.width <= kMaxFontPixelHeight;
}

} // namespace tess
