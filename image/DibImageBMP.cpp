/*
 * Turns 24- and 32-bit BMP bytes into pixels and writes a DIB out as a BMP file. Reading starts in
 * parseBmp, which checks the header against the byte count and fills a BmpLayout. Decode and
 * DecodeToRgb then copy rows by that layout without further bounds checks, so they must stop when
 * it returns a reason. LoadFile fetches the bytes and hands them to Decode. Writing converts no
 * pixels, since the block in memory already has the file's row order and padding.
 */
#include "image/DibImageBMP.h"

#include "image/DibIOFile.h"
#include "image/LittleEndian.h"

#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace tess {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

bool knownInfoHeaderSize(std::uint32_t size) {
    // BITMAPINFOHEADER and its V2, V3, V4 and V5 extensions; they all start
    // with the same 40 bytes.
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

} // namespace

DibImageBMP::~DibImageBMP() = default;

bool DibImageBMP::EncodeBmp(DibFile* file) {
    if (file == nullptr) {
        SetLastError("null file handler");
        return false;
    }
    if (!IsValid()) {
        SetLastError("null image!!!");
        return false;
    }
    const std::span<std::uint8_t> block = dibBlock();
    std::array<std::uint8_t, kFileHeaderBytes> fileHeader{};
    fileHeader[0] = 'B';
    fileHeader[1] = 'M';
    // Both numbers count from the start of the file. A 2x2 24-bit image has 8-byte rows, so its
    // block is 40 + 16 = 56 bytes, the file size 70 and the pixel offset 54; a 256-entry palette
    // would move the pixels to 1078.
    le::putU32(&fileHeader[2], static_cast<std::uint32_t>(kFileHeaderBytes + block.size()));
    le::putU32(&fileHeader[10],
               static_cast<std::uint32_t>(kFileHeaderBytes + BitmapInfoHeader::kBytes +
                                          std::size_t{PaletteEntries()} * 4));
    // Must come before the block is written: its first 40 bytes are filled from the header fields
    // here. On a ghost this writes into the owner's memory.
    Header().writeTo(block.data());
    // A short write (a full disk) must not be reported as a saved picture.
    if (file->Write(fileHeader.data(), fileHeader.size(), 1) != 1 ||
        file->Write(block.data(), block.size(), 1) != 1) {
        SetLastError("write failed");
        return false;
    }
    return true;
}

namespace {

// Where the pixels of an accepted file are and how they are laid out.
struct BmpLayout {
    std::int32_t width = 0;
    std::uint32_t height = 0;
    bool topDown = false;
    std::uint16_t bits = 0;
    std::size_t pixelOffset = 0;
    std::size_t sourceStride = 0;
};

// Checks everything before anything is allocated: nullptr and the layout for
// a file the reader accepts, otherwise the reason.
const char* parseBmp(std::span<const std::uint8_t> bytes, BmpLayout& layout) {
    const std::size_t fileSize = bytes.size();
    const std::uint8_t* in = bytes.data();
    // The 4 extra bytes are the info header's own size field, read at offset 14 before the rest of
    // that header is known to exist.
    if (fileSize < kFileHeaderBytes + 4) {
        return "BMP: the file is too short";
    }
    if (in[0] != 'B' || in[1] != 'M') {
        return "BMP: not a BMP file (no \"BM\" signature)";
    }
    const std::uint32_t pixelOffset = le::getU32(in + 10);
    const std::uint32_t infoSize = le::getU32(in + 14);
    if (!knownInfoHeaderSize(infoSize)) {
        return "BMP: unsupported header version";
    }
    if (fileSize < kFileHeaderBytes + infoSize) {
        return "BMP: the file is too short";
    }
    const std::uint8_t* info = in + kFileHeaderBytes;
    const std::int32_t width = le::getI32(info + 4);
    const std::int32_t rawHeight = le::getI32(info + 8);
    const std::uint16_t planes = le::getU16(info + 12);
    const std::uint16_t bits = le::getU16(info + 14);
    const std::uint32_t compression = le::getU32(info + 16);

    if (planes != 1) {
        return "BMP: the plane count must be 1";
    }
    if (bits <= 8) {
        return "BMP: palette images are not supported";
    }
    if (bits != 24 && bits != 32) {
        return "BMP: only 24- and 32-bit images are supported";
    }
    if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
        // Bit fields are accepted when they only restate the plain layout
        // (what most writers put in a 32-bit file).
        const std::size_t maskAt = kFileHeaderBytes + 40;
        if (bits != 32 || fileSize < maskAt + 12) {
            return "BMP: compressed images are not supported";
        }
        if (le::getU32(in + maskAt) != 0x00FF0000u || le::getU32(in + maskAt + 4) != 0x0000FF00u ||
            le::getU32(in + maskAt + 8) != 0x000000FFu) {
            return "BMP: unsupported colour masks";
        }
    } else if (compression != kBiRgb) {
        return "BMP: compressed images are not supported";
    }
    // A negative height is legal and means top-down rows. Zero must go, because the size sum below
    // uses height - 1.
    if (width <= 0 || rawHeight == 0) {
        return "BMP: width and height must be greater than zero";
    }
    // The minimum value is refused by name because negating it would overflow; the other limits
    // keep the negation below in range.
    if (rawHeight == std::numeric_limits<std::int32_t>::min() || width > DibImageBMP::kMaxSide ||
        rawHeight > DibImageBMP::kMaxSide || rawHeight < -DibImageBMP::kMaxSide) {
        return "BMP: the image is too large";
    }
    const bool topDown = rawHeight < 0;
    const auto height = static_cast<std::uint32_t>(topDown ? -rawHeight : rawHeight);
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, rounded up to 4 words, so the
    // stride is 16 while the pixels fill 15.
    const std::uint64_t sourceStride =
        ((std::uint64_t{static_cast<std::uint32_t>(width)} * bits + 31) / 32) * 4;
    const std::uint64_t rowPixelBytes =
        std::uint64_t{static_cast<std::uint32_t>(width)} * (bits / 8u);
    if (pixelOffset < kFileHeaderBytes + infoSize) {
        return "BMP: the pixel data overlaps the header";
    }
    // Some writers leave out the padding of the last row; accept that, but
    // nothing shorter.
    const std::uint64_t needed =
        std::uint64_t{pixelOffset} + sourceStride * (std::uint64_t{height} - 1) + rowPixelBytes;
    // For that width, 2 rows and offset 54, needed is 54 + 16 + 15 = 85, one less than with full
    // padding. The sum is 64-bit because a 32-bit image of the largest sides alone takes 2^32
    // bytes.
    if (needed > fileSize) {
        return "BMP: the pixel data does not fit in the file";
    }
    layout = {width, height, topDown, bits, pixelOffset, static_cast<std::size_t>(sourceStride)};
    return nullptr;
}

// File row r (in storage order) as it appears top-down.
std::uint32_t visualRow(const BmpLayout& layout, std::uint32_t r) {
    // With 3 bottom-up rows, stored row 0 is visual row 2; top-down rows keep their number.
    return layout.topDown ? r : layout.height - 1 - r;
}

} // namespace

bool DibImageBMP::Decode(std::span<const std::uint8_t> bytes) {
    // Done before parsing, so a refused file leaves an empty image and not the previous picture.
    Destroy();
    BmpLayout layout;
    if (const char* error = parseBmp(bytes, layout)) {
        SetLastError(error);
        return false;
    }
    if (!Create(static_cast<std::uint32_t>(layout.width), layout.height, 24, kImageTypeBmp)) {
        return false;
    }
    const auto used = static_cast<std::size_t>(layout.width) * 3;
    for (std::uint32_t r = 0; r < layout.height; ++r) {
        const std::uint8_t* source = bytes.data() + layout.pixelOffset + layout.sourceStride * r;
        // Our rows are bottom-up.
        std::uint8_t* target = RowBits(layout.height - 1 - visualRow(layout, r));
        if (layout.bits == 24) {
            // File and DIB share the B, G, R order. Copying the stride instead could read past the
            // end when the last row has no padding.
            std::memcpy(target, source, used);
        } else {
            for (std::size_t at = 0; at < used; at += 3, source += 4) {
                target[at] = source[0];
                target[at + 1] = source[1];
                target[at + 2] = source[2];
            }
        }
        // Create leaves the rows uncleared, so the padding is zeroed here to keep stray memory out
        // of a saved file.
        std::memset(target + used, 0, RowStride() - used);
    }
    return true;
}

bool DibImageBMP::DecodeToRgb(std::span<const std::uint8_t> bytes, RgbImage& out,
                              std::string* error) {
    BmpLayout layout;
    if (const char* reason = parseBmp(bytes, layout)) {
        out = RgbImage{};
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    }
    const auto used = static_cast<std::size_t>(layout.width) * 3;
    out.width = layout.width;
    out.height = static_cast<std::int32_t>(layout.height);
    // Rows are packed without padding, and the loop below overwrites every byte, so old contents
    // of a reused buffer don't matter.
    out.data.resize(used * layout.height);
    const std::size_t step = layout.bits / 8u;
    for (std::uint32_t r = 0; r < layout.height; ++r) {
        const std::uint8_t* source = bytes.data() + layout.pixelOffset + layout.sourceStride * r;
        std::uint8_t* target = out.data.data() + used * visualRow(layout, r);
        for (std::size_t at = 0; at < used; at += 3, source += step) {
            // Swaps blue and red; for 32-bit files the step of 4 skips the fourth byte.
            target[at] = source[2];
            target[at + 1] = source[1];
            target[at + 2] = source[0];
        }
    }
    return true;
}

bool DibImageBMP::LoadFile(const std::string& fileName) {
    DibIOFile file;
    if (!file.Open(fileName.c_str(), "rb")) {
        Destroy();
        SetLastError("BMP: can't open the file");
        return false;
    }
    const std::int64_t size = file.Size();
    if (size < 0 || size > kMaxFileBytes) {
        Destroy();
        SetLastError(size < 0 ? "BMP: can't read the file" : "BMP: the file is too large");
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // The whole file is requested as one item, so a result other than 1 is a failure. An empty
    // file skips the read and is refused by Decode as too short.
    if (!bytes.empty() && file.Read(bytes.data(), bytes.size(), 1) != 1) {
        Destroy();
        SetLastError("BMP: can't read the file");
        return false;
    }
    return Decode(bytes);
}

} // namespace tess
