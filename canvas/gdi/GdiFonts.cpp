#include "canvas/FontCache.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <type_traits>
#include <windows.h>

namespace tess {

namespace {

// Fonts kept at once; the window uses a handful, so reaching this means
// something asks for ever new sizes, and starting over bounds the handles.
constexpr std::size_t kMaxFonts = 32;

std::wstring widen(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // Without MB_ERR_INVALID_CHARS a malformed byte becomes U+FFFD and the
    // conversion goes on, as the FreeType backend decodes.
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    }
    return wide;
}

std::string narrow(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return {};
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(length - 1));
    return out;
}

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using DcHandle = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

} // namespace

// The fonts on Windows: GDI's font mapper resolves a face name (so "Arial"
// is Arial, or wine's stand-in for it), and each line of text is drawn
// white on black, greyscale-antialiased, into a 32-bit DIB section whose
// green channel is the coverage the canvas blends.
class GdiFonts final : public FontBackend {
  public:
    GdiFonts() : dc_(CreateCompatibleDC(nullptr)) {}

    bool available(const FontSpec& font) override { return select(font) != nullptr; }
    std::string fontFile(const FontSpec& font) override;
    TextLine render(std::string_view text, const FontSpec& font) override;
    std::int32_t width(std::string_view text, const FontSpec& font) override;

  private:
    struct Font {
        FontHandle handle;
        std::int32_t ascent = 0;
        std::int32_t descent = 0;
        // How far glyphs may reach beyond the pen on either side.
        std::int32_t overhang = 0;
    };

    // The font selected into the DC, or null when it cannot be made.
    const Font* select(const FontSpec& font);
    std::int32_t advance(const std::wstring& text);

    DcHandle dc_;
    // By (face name, weight, pixel height, average width).
    using Key = std::tuple<std::string, std::int32_t, std::int32_t, std::int32_t>;
    std::map<Key, Font> fonts_;
};

std::unique_ptr<FontBackend> FontBackend::create() {
    return std::make_unique<GdiFonts>();
}

const GdiFonts::Font* GdiFonts::select(const FontSpec& font) {
    if (!dc_ || !renderableFontSize(font)) {
        return nullptr;
    }
    const std::int32_t weight = font.weight >= 700 ? FW_BOLD : FW_NORMAL;
    Key key{font.face, weight, font.pixelHeight, font.width};
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        if (fonts_.size() >= kMaxFonts) {
            SelectObject(dc_.get(), GetStockObject(SYSTEM_FONT));
            fonts_.clear();
        }
        LOGFONTW spec{};
        // A negative height asks for the em height, as FontSpec means it.
        spec.lfHeight = -font.pixelHeight;
        spec.lfWidth = font.width;
        spec.lfWeight = weight;
        spec.lfCharSet = DEFAULT_CHARSET;
        spec.lfOutPrecision = OUT_TT_PRECIS;
        spec.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        spec.lfQuality = ANTIALIASED_QUALITY;
        spec.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
        const std::wstring face = widen(font.face);
        if (face.size() >= LF_FACESIZE) {
            return nullptr;
        }
        std::copy(face.begin(), face.end(), spec.lfFaceName);
        Font made;
        made.handle.reset(CreateFontIndirectW(&spec));
        if (!made.handle) {
            return nullptr;
        }
        SelectObject(dc_.get(), made.handle.get());
        TEXTMETRICW metrics{};
        if (!GetTextMetricsW(dc_.get(), &metrics)) {
            return nullptr;
        }
        made.ascent = metrics.tmAscent;
        made.descent = metrics.tmDescent;
        made.overhang = metrics.tmMaxCharWidth + metrics.tmOverhang;
        it = fonts_.emplace(std::move(key), std::move(made)).first;
    }
    SelectObject(dc_.get(), it->second.handle.get());
    return &it->second;
}

std::int32_t GdiFonts::advance(const std::wstring& text) {
    SIZE extent{};
    if (text.empty() ||
        !GetTextExtentPoint32W(dc_.get(), text.data(), static_cast<int>(text.size()), &extent)) {
        return 0;
    }
    return extent.cx;
}

std::string GdiFonts::fontFile(const FontSpec& font) {
    if (select(font) == nullptr) {
        return {};
    }
    wchar_t face[LF_FACESIZE] = {};
    if (GetTextFaceW(dc_.get(), LF_FACESIZE, face) == 0) {
        return {};
    }
    return narrow(face);
}

std::int32_t GdiFonts::width(std::string_view text, const FontSpec& font) {
    if (select(font) == nullptr) {
        return 0;
    }
    return advance(widen(text));
}

TextLine GdiFonts::render(std::string_view text, const FontSpec& font) {
    TextLine line;
    const Font* f = select(font);
    if (f == nullptr) {
        return line;
    }
    const std::wstring wide = widen(text);
    const std::int32_t pen = advance(wide);
    line.ascent = f->ascent;
    line.height = f->ascent + f->descent;
    line.advance = pen;
    if (wide.empty() || line.height <= 0) {
        return line;
    }

    // Room on both sides for glyphs that reach beyond the pen (italic
    // overhangs, a "j" that reaches left).
    const std::int32_t margin = f->overhang;
    const std::int32_t canvasWidth = pen + 2 * margin;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = canvasWidth;
    info.bmiHeader.biHeight = -line.height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib == nullptr || bits == nullptr) {
        return {};
    }
    HGDIOBJ previous = SelectObject(dc_.get(), dib);
    const std::size_t pixels =
        static_cast<std::size_t>(canvasWidth) * static_cast<std::size_t>(line.height);
    auto* argb = static_cast<std::uint32_t*>(bits);
    std::fill(argb, argb + pixels, 0u);
    SetBkMode(dc_.get(), TRANSPARENT);
    SetTextColor(dc_.get(), 0x00FFFFFF);
    SetTextAlign(dc_.get(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
    TextOutW(dc_.get(), margin, 0, wide.data(), static_cast<int>(wide.size()));
    GdiFlush();

    // The columns with ink, widened to take in the pen's whole run.
    std::int32_t first = margin;
    std::int32_t last = margin + pen; // exclusive
    for (std::int32_t x = 0; x < canvasWidth; ++x) {
        for (std::int32_t y = 0; y < line.height; ++y) {
            if ((argb[static_cast<std::size_t>(y * canvasWidth + x)] & 0xFF00u) != 0) {
                first = std::min(first, x);
                last = std::max(last, x + 1);
                break;
            }
        }
    }
    line.left = first - margin;
    line.width = last - first;
    line.coverage.assign(
        static_cast<std::size_t>(line.width) * static_cast<std::size_t>(line.height), 0);
    for (std::int32_t y = 0; y < line.height; ++y) {
        for (std::int32_t x = 0; x < line.width; ++x) {
            const std::uint32_t pixel = argb[static_cast<std::size_t>(y * canvasWidth + first + x)];
            line.coverage[static_cast<std::size_t>(y * line.width + x)] =
                static_cast<std::uint8_t>((pixel >> 8) & 0xFFu);
        }
    }
    SelectObject(dc_.get(), previous);
    DeleteObject(dib);
    return line;
}

} // namespace tess
