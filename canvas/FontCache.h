#pragma once

#include "canvas/Canvas.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct FT_LibraryRec_;
struct _FcConfig;

namespace tess {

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

// The fonts of the process. Face names are resolved through fontconfig, so a
// name like "Arial" finds the installed face that stands in for it (Liberation
// Sans, which has the same metrics); each face at each size is opened once and
// its rendered glyphs are kept. Safe to use from several threads.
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
    // The file the face name resolves to; empty when there is none.
    std::string fontFile(const FontSpec& font);
    TextLine render(std::string_view text, const FontSpec& font);
    std::int32_t width(std::string_view text, const FontSpec& font);

  private:
    struct Glyph;
    struct Face;
    struct Resolved {
        std::string file;
        std::int32_t index = 0;
        bool embolden = false;
    };

    const Resolved& resolve(const FontSpec& font);
    Face* face(const FontSpec& font);
    const Glyph& glyph(Face& face, char32_t codepoint);

    std::mutex mutex_;
    FT_LibraryRec_* library_ = nullptr;
    _FcConfig* config_ = nullptr;
    // By (face name, bold).
    std::map<std::pair<std::string, bool>, Resolved> resolved_;
    // By (file, index, embolden, pixel height, average width).
    using FaceKey = std::tuple<std::string, std::int32_t, bool, std::int32_t, std::int32_t>;
    std::map<FaceKey, std::unique_ptr<Face>> faces_;
};

} // namespace tess
