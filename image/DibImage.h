#pragma once

#include "image/DibFile.h"
#include "image/PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

// The 40-byte header at the start of every DIB.
struct BitmapInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;

    static constexpr std::size_t kBytes = 40;
    void writeTo(std::uint8_t* out) const;
};

// A palette entry or a 24-bit colour in DIB byte order.
struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;

    // Blue in the lowest byte, then green, red and the fourth byte.
    constexpr std::uint32_t value() const {
        return std::uint32_t{blue} | (std::uint32_t{green} << 8) | (std::uint32_t{red} << 16) |
               (std::uint32_t{reserved} << 24);
    }
    friend constexpr bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

inline constexpr std::int32_t kImageTypeNone = 0;
inline constexpr std::int32_t kImageTypeBmp = 1;

// A device-independent bitmap in one memory block: the header, the palette,
// then the pixel rows, bottom row first, each padded to a multiple of 4
// bytes. Coordinates passed to its operations count y from the bottom.
class DibImage {
  public:
    explicit DibImage(std::int32_t imageType = kImageTypeNone);
    virtual ~DibImage();

    // Copies own a deep copy of the pixels, even when made from a ghost.
    DibImage(const DibImage& other);
    DibImage& operator=(const DibImage& other);
    DibImage(DibImage&& other) noexcept;
    DibImage& operator=(DibImage&& other) noexcept;

    // Makes an image of the size with uncleared pixel rows. Bits per pixel
    // become 1, 4, 8 or 24 (anything above 8, so 32-bit sources become
    // 24-bit images). False, with lastErrorText set, on failure.
    bool Create(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
                std::int32_t imageType);
    // Makes the image a 24-bit copy of a plain buffer (what the platform's
    // bitmap conversions use).
    bool CreateFromPixels(const ConstPixelBuffer& source);
    // Writes the picture into a plain buffer of the same size.
    bool CopyToPixels(const PixelBuffer& target) const;
    // Frees what the image owns; a ghost frees nothing.
    void Destroy();

    bool IsValid() const { return !dibBlock().empty(); }
    std::uint32_t Width() const { return static_cast<std::uint32_t>(header_.width); }
    std::uint32_t Height() const { return static_cast<std::uint32_t>(header_.height); }
    std::uint32_t BitsPerPixel() const { return header_.bitCount; }
    std::uint32_t RowStride() const { return rowStride_; }
    // Start of pixel row `row` (0 = bottom), or nullptr when the image is
    // empty or `row` is not below the height.
    std::uint8_t* RowBits(std::uint32_t row);
    const std::uint8_t* RowBits(std::uint32_t row) const;
    bool IsPaletted() const { return header_.clrUsed != 0; }
    std::uint32_t PaletteEntries() const { return header_.clrUsed; }
    RgbQuad PaletteColour(std::uint32_t index) const;
    bool SetPaletteColour(std::uint32_t index, RgbQuad colour);

    RgbQuad PixelColour(std::int32_t x, std::int32_t y) const;
    // `colorRef` is 0x00BBGGRR (red in the lowest byte).
    void SetPixelColour(std::int32_t x, std::int32_t y, std::uint32_t colorRef);

    bool FlipRows();
    bool MirrorColumns();
    // Pixel-wise combination with `other`. Only operation 2 without alpha
    // mixing exists: per channel, a XOR b where the values differ by more
    // than `threshold`, otherwise 0.
    bool Combine(const DibImage& other, std::int32_t operation, std::int32_t xOffset,
                 std::int32_t yOffset, bool mixAlpha, std::int32_t threshold);

    bool SaveFile(const std::string& fileName, std::int32_t imageType);
    bool Encode(DibFile* file, std::int32_t imageType);

    const std::string& LastErrorText() const { return lastErrorText_; }
    std::int32_t ImageType() const { return imageType_; }
    const BitmapInfoHeader& Header() const { return header_; }
    std::span<const std::uint8_t> DibBytes() const { return dibBlock(); }

    static constexpr std::int32_t kCombineXor = 2;
    static constexpr std::size_t kMaxErrorText = 255;

  protected:
    // A ghost shares `owner`'s memory block and copies its header and the
    // other fields. It must not outlive `owner`.
    DibImage(DibImage& owner, std::int32_t imageType);
    bool IsGhost() const { return ghostOf_ != nullptr; }
    std::span<std::uint8_t> dibBlock();
    std::span<const std::uint8_t> dibBlock() const;
    void SetLastError(std::string_view text);
    void CopyLastError(const DibImage& other) { lastErrorText_ = other.lastErrorText_; }
    // Stores a colour in DIB order at (x, y); the palette index is chosen by
    // nearest colour.
    void StoreQuad(std::int32_t x, std::int32_t y, RgbQuad colour);

  private:
    std::uint8_t PaletteIndexFor(RgbQuad colour);
    std::size_t PaletteBytes() const { return std::size_t{header_.clrUsed} * 4; }
    std::size_t BitsOffset() const { return BitmapInfoHeader::kBytes + PaletteBytes(); }

    std::vector<std::uint8_t> dib_;
    BitmapInfoHeader header_;
    std::uint32_t rowStride_ = 0;
    std::int32_t imageType_ = kImageTypeNone;
    std::string lastErrorText_;
    std::int32_t backgroundIndex_ = -1;
    RgbQuad backgroundColour_{};
    DibImage* ghostOf_ = nullptr;
    // The last colour looked up in the palette and its index.
    bool lastLookupValid_ = false;
    RgbQuad lastLookupColour_{};
    std::uint8_t lastLookupIndex_ = 0;
};

} // namespace tess
