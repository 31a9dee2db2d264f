/*
 * Turns a font request and UTF-8 text into widths and coverage bitmaps. A request is resolved to a
 * font file, opened and sized as a Face, and its glyphs are then rendered on first use; measuring
 * and rendering share this path, so their advances agree. Results are cached at all three stages,
 * and a font that cannot be used ends in a null Face, which callers turn into width 0 or an empty
 * line. The caches take no lock here, so calls must not overlap.
 */
#include "canvas/FontCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

// fontconfig 2.14 loses a few hundred bytes while it parses its configuration
// files, once per process; LeakSanitizer would fail every sanitizer run of a
// program that draws text. The runtime asks the program for this list; other
// builds never call it.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace tess {

namespace {

// Faces kept at once; the window uses a handful, so reaching this means
// something asks for ever new sizes, and starting over bounds the memory.
constexpr std::size_t kMaxFaces = 32;

// Decodes UTF-8; a malformed byte stands for U+FFFD and decoding goes on
// with the next byte.
std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so this is enough room for any input.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07u;
        }
        // Length is still 0 for a stray continuation byte or a lead of 0xF8 and above. The size
        // check comes first so that a sequence cut off at the end of the text is never read past
        // it.
        bool ok = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (next & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a valid character after a broken sequence
            // survives: C3 28 decodes to U+FFFD and "(".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

// Converts font design units to whole pixels, rounding to nearest: 1854 units at 16 pixels with
// 2048 units per em is 14.48, so 14. unitsPerEm must not be zero.
std::int32_t scaled(std::int64_t fontUnits, std::int32_t pixels, std::int64_t unitsPerEm) {
    return static_cast<std::int32_t>(
        std::lround(static_cast<double>(fontUnits) * pixels / static_cast<double>(unitsPerEm)));
}

} // namespace

// The fonts on Linux: fontconfig resolves a face name to a file, FreeType
// renders it; each face at each size is opened once and its rendered glyphs
// are kept.
class FreeTypeFonts final : public FontBackend {
  public:
    FreeTypeFonts();
    ~FreeTypeFonts() override;
    // The object owns raw library and configuration handles, which a copy would release a second
    // time.
    FreeTypeFonts(const FreeTypeFonts&) = delete;
    FreeTypeFonts& operator=(const FreeTypeFonts&) = delete;

    bool available(const FontSpec& font) override;
    std::string fontFile(const FontSpec& font) override;
    TextLine render(std::string_view text, const FontSpec& font) override;
    std::int32_t width(std::string_view text, const FontSpec& font) override;

  private:
    struct Glyph;
    struct Face;
    // What fontconfig chose for a name and weight. An empty file means nothing was found; index
    // selects the face inside a file that holds several.
    struct Resolved {
        std::string file;
        std::int32_t index = 0;
        bool embolden = false;
    };

    const Resolved& resolve(const FontSpec& font);
    // Null when the font cannot be used. The pointer holds only until the next call, which may
    // empty faces_.
    Face* face(const FontSpec& font);
    // The reference stays good while more glyphs are added, because unordered_map does not move
    // its elements, and lasts as long as the Face.
    const Glyph& glyph(Face& face, char32_t codepoint);

    FT_Library library_ = nullptr;
    FcConfig* config_ = nullptr;
    // By (face name, bold).
    std::map<std::pair<std::string, bool>, Resolved> resolved_;
    // By (file, index, embolden, pixel height, average width).
    using FaceKey = std::tuple<std::string, std::int32_t, bool, std::int32_t, std::int32_t>;
    std::map<FaceKey, std::unique_ptr<Face>> faces_;
};

std::unique_ptr<FontBackend> FontBackend::create() {
    return std::make_unique<FreeTypeFonts>();
}

// One rendered glyph, measured in pixels. Coverage holds width times rows bytes without padding; a
// glyph without ink, such as a space, has only an advance.
struct FreeTypeFonts::Glyph {
    std::int32_t left = 0; // from the pen to the bitmap's first column
    std::int32_t top = 0;  // from the baseline up to the bitmap's first row
    std::int32_t width = 0;
    std::int32_t rows = 0;
    std::int32_t advance = 0;
    std::vector<std::uint8_t> coverage;
};

// An open font at one size, with the glyphs rendered from it so far. Ascent and descent are the
// parts of the line cell above and below the baseline.
struct FreeTypeFonts::Face {
    FT_Face ft = nullptr;
    bool embolden = false;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::unordered_map<char32_t, Glyph> glyphs;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (ft != nullptr) {
            FT_Done_Face(ft);
        }
    }
};

FreeTypeFonts::FreeTypeFonts() {
    if (FT_Init_FreeType(&library_) != 0) {
        // A null library makes face() refuse every font, so text measures 0 instead of failing.
        library_ = nullptr;
    }
    config_ = FcInitLoadConfigAndFonts();
}

FreeTypeFonts::~FreeTypeFonts() {
    // Closing a face needs a live library, and FT_Done_FreeType frees whatever faces remain. Left
    // to the member's own destruction, the faces would be closed after the library was gone.
    faces_.clear();
    if (library_ != nullptr) {
        FT_Done_FreeType(library_);
    }
    if (config_ != nullptr) {
        FcConfigDestroy(config_);
    }
}

const FreeTypeFonts::Resolved& FreeTypeFonts::resolve(const FontSpec& font) {
    // Only two weights are told apart: 699 is regular and 700 is bold.
    const bool bold = font.weight >= 700;
    const auto key = std::pair{font.face, bold};
    if (auto it = resolved_.find(key); it != resolved_.end()) {
        return it->second;
    }
    Resolved found;
    if (config_ != nullptr) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.face.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // FcFontMatch expects both substitutions to have run: the first applies the
        // configuration's aliases and rules, the second fills in whatever is still unset. The
        // match is the closest font, so an unknown name can still resolve to a file.
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config_, pattern, &result);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            int index = 0;
            FcBool embolden = FcFalse;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                // The string belongs to the match pattern, so it is copied before the pattern is
                // destroyed.
                found.file = reinterpret_cast<const char*>(file);
            }
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
                found.index = index;
            }
            // Set when only a regular face exists and bold must be synthesised.
            if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) {
                found.embolden = embolden == FcTrue;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // Failures are stored as well, so a missing font is looked up once. Entries are never removed
    // and map nodes don't move, which keeps returned references valid.
    return resolved_.emplace(key, std::move(found)).first->second;
}

FreeTypeFonts::Face* FreeTypeFonts::face(const FontSpec& font) {
    if (library_ == nullptr || !renderableFontSize(font)) {
        return nullptr;
    }
    const Resolved& file = resolve(font);
    if (file.file.empty()) {
        return nullptr;
    }
    // Keyed by file and not by face name, so two names that resolve to the same file share one
    // Face at a given size.
    FaceKey key{file.file, file.index, file.embolden, font.pixelHeight, font.width};
    if (auto it = faces_.find(key); it != faces_.end()) {
        return it->second.get();
    }
    if (faces_.size() >= kMaxFaces) {
        // This invalidates every Face pointer and Glyph reference handed out before. render() and
        // width() therefore fetch their Face once, before touching any glyph.
        faces_.clear();
    }
    auto entry = std::make_unique<Face>();
    if (FT_New_Face(library_, file.file.c_str(), file.index, &entry->ft) != 0) {
        // Keeps the Face destructor from closing a handle that was never opened. Nothing is cached
        // on failure, so the next request tries again.
        entry->ft = nullptr;
        return nullptr;
    }
    FT_Face ft = entry->ft;
    // The fallback keeps the divisions below away from zero when a face reports no em size.
    const std::int64_t unitsPerEm = ft->units_per_EM > 0 ? ft->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));

    // A requested average width scales the em horizontally, as the desktop's
    // font mapper does: the face's own average width becomes `width`.
    FT_UInt emWidth = 0;
    // With a width of 7, 2048 units per em and an average of 904 units, the em becomes (14336 +
    // 452) / 904 = 16 pixels wide. Left at 0, FreeType uses the height for the width too.
    if (font.width > 0 && os2 != nullptr && os2->xAvgCharWidth > 0) {
        emWidth = static_cast<FT_UInt>(std::max<std::int64_t>(
            1,
            (std::int64_t{font.width} * unitsPerEm + os2->xAvgCharWidth / 2) / os2->xAvgCharWidth));
    }
    if (FT_Set_Pixel_Sizes(ft, emWidth, static_cast<FT_UInt>(font.pixelHeight)) != 0) {
        return nullptr;
    }
    // The cell follows the Windows metrics where the face has them, so a line
    // is as tall as it is on the desktop the program was designed for.
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        entry->ascent = scaled(os2->usWinAscent, font.pixelHeight, unitsPerEm);
        entry->descent = scaled(os2->usWinDescent, font.pixelHeight, unitsPerEm);
    } else {
        entry->ascent = scaled(ft->ascender, font.pixelHeight, unitsPerEm);
        // FreeType gives the descender as a negative number below the baseline, while descent is
        // kept as a positive distance.
        entry->descent = scaled(-ft->descender, font.pixelHeight, unitsPerEm);
    }
    entry->embolden = file.embolden;
    // Taken before the entry is moved. The map holds the Face by unique_ptr, so its address
    // doesn't change.
    Face* result = entry.get();
    faces_.emplace(std::move(key), std::move(entry));
    return result;
}

const FreeTypeFonts::Glyph& FreeTypeFonts::glyph(Face& face, char32_t codepoint) {
    if (auto it = face.glyphs.find(codepoint); it != face.glyphs.end()) {
        return it->second;
    }
    Glyph g;
    // A face has a single slot that the next load overwrites, so everything needed is copied into
    // g.
    FT_GlyphSlot slot = face.ft->glyph;
    // Bitmap strikes are refused so that there is an outline to embolden and render. A character
    // the font lacks loads its missing-glyph shape; if loading fails, the empty glyph is cached
    // with advance 0.
    if (FT_Load_Char(face.ft, codepoint, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
        if (face.embolden) {
            // Comes before the advance is read and the outline rendered, since emboldening changes
            // both.
            FT_GlyphSlot_Embolden(slot);
        }
        // FreeType counts in 64ths of a pixel, and adding 32 rounds to nearest: 467 becomes 7 and
        // 480 becomes 8.
        g.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
            slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& bitmap = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<std::int32_t>(bitmap.width);
            g.rows = static_cast<std::int32_t>(bitmap.rows);
            g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
            // The distance between rows in the buffer can exceed the glyph's width, so rows are
            // copied one at a time into the unpadded coverage.
            const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
            for (std::int32_t r = 0; r < g.rows; ++r) {
                const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * pitch;
                std::copy(src, src + g.width,
                          g.coverage.begin() + static_cast<std::ptrdiff_t>(r) * g.width);
            }
        }
    }
    return face.glyphs.emplace(codepoint, std::move(g)).first->second;
}

bool FreeTypeFonts::available(const FontSpec& font) {
    return face(font) != nullptr;
}

std::string FreeTypeFonts::fontFile(const FontSpec& font) {
    // Resolves without opening the file, so a name returned here does not prove that available()
    // is true.
    return resolve(font).file;
}

std::int32_t FreeTypeFonts::width(std::string_view text, const FontSpec& font) {
    Face* f = face(font);
    if (f == nullptr) {
        return 0;
    }
    std::int32_t pen = 0;
    for (char32_t cp : decodeUtf8(text)) {
        // Advances are summed without kerning, exactly as render() moves its pen.
        pen += glyph(*f, cp).advance;
    }
    return pen;
}

// Works in two passes: the first places the glyphs and finds how far their ink reaches, the second
// paints them into a bitmap of that size.
TextLine FreeTypeFonts::render(std::string_view text, const FontSpec& font) {
    TextLine line;
    Face* f = face(font);
    if (f == nullptr) {
        return line;
    }
    struct Placed {
        const Glyph* glyph;
        std::int32_t x;
    };
    std::vector<Placed> placed;
    std::int32_t pen = 0;
    // Both limits start at the pen's origin, so the bitmap covers the whole run even where there
    // is no ink. A lone glyph with left -2, width 5 and advance 4 gives minX -2 and maxX 4, so the
    // line is 6 wide.
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    for (char32_t cp : decodeUtf8(text)) {
        const Glyph& g = glyph(*f, cp);
        placed.push_back({&g, pen + g.left});
        if (g.width > 0) {
            minX = std::min(minX, pen + g.left);
            maxX = std::max(maxX, pen + g.left + g.width);
        }
        pen += g.advance;
    }
    // Takes in trailing spaces, which move the pen but leave no ink.
    maxX = std::max(maxX, pen);
    line.left = minX;
    line.width = maxX - minX;
    line.ascent = f->ascent;
    line.height = f->ascent + f->descent;
    line.advance = pen;
    // The metrics are already filled in, so a line with nothing to paint still reports its height
    // and advance.
    if (line.empty()) {
        return line;
    }
    line.coverage.assign(
        static_cast<std::size_t>(line.width) * static_cast<std::size_t>(line.height), 0);
    for (const Placed& p : placed) {
        const Glyph& g = *p.glyph;
        for (std::int32_t r = 0; r < g.rows; ++r) {
            // Ink above the ascent or below the descent is cut at the cell.
            const std::int32_t y = line.ascent - g.top + r;
            if (y < 0 || y >= line.height) {
                continue;
            }
            for (std::int32_t c = 0; c < g.width; ++c) {
                // Subtracting minX makes the leftmost column 0. Every glyph with ink was counted
                // in the first pass, so x stays within the line's width.
                const std::int32_t x = p.x - minX + c;
                std::uint8_t& dst = line.coverage[static_cast<std::size_t>(y * line.width + x)];
                // Neighbouring glyphs can overlap; keeping the stronger coverage stops a later
                // glyph's empty pixels from erasing earlier ink and cannot overflow as a sum
                // could.
                dst = std::max(dst, g.coverage[static_cast<std::size_t>(r * g.width + c)]);
            }
        }
    }
    return line;
}

} // namespace tess
