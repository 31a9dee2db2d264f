#pragma once

#include "common/RgbImage.h"
#include "image/DibImage.h"

#include <cstdint>
#include <span>
#include <string>

namespace tess {

// A DibImage with the BMP encoder and the BMP reader.
class DibImageBMP : public DibImage {
  public:
    DibImageBMP() : DibImage(kImageTypeBmp) {}
    ~DibImageBMP() override;

    DibImageBMP(const DibImageBMP&) = default;
    DibImageBMP& operator=(const DibImageBMP&) = default;
    DibImageBMP(DibImageBMP&&) noexcept = default;
    DibImageBMP& operator=(DibImageBMP&&) noexcept = default;

    // Writes the BMP file header and the whole DIB block.
    bool EncodeBmp(DibFile* file);

    // Reads a 24- or 32-bit uncompressed BMP (bottom-up or top-down) into a
    // 24-bit image. Anything else, or a file whose numbers do not fit its
    // length, fails with lastErrorText set and leaves the image empty.
    bool Decode(std::span<const std::uint8_t> bytes);
    // The same checks, but the pixels go straight into a top-down RGB buffer
    // (what the pixel toolkit works on), without a DIB in between. False,
    // with `out` emptied and the reason in `error`, for a file Decode refuses.
    static bool DecodeToRgb(std::span<const std::uint8_t> bytes, RgbImage& out,
                            std::string* error = nullptr);
    // Reads a whole file (at most kMaxFileBytes) and decodes it.
    bool LoadFile(const std::string& fileName);

    // Larger sides are refused before anything is allocated.
    static constexpr std::int32_t kMaxSide = 32768;
    static constexpr std::int64_t kMaxFileBytes = std::int64_t{256} * 1024 * 1024;

  private:
    friend class DibImage;
    // A ghost of `owner` for one encoding.
    explicit DibImageBMP(DibImage& owner) : DibImage(owner, kImageTypeBmp) {}
};

} // namespace tess
