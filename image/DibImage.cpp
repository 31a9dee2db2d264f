/*
 * Keeps a picture as one block of bytes: a 40-byte header, a palette of four-byte entries for
 * depths up to 8 bits, then rows padded to four bytes, the bottom line first. Create lays the
 * block out and the other methods need it to have succeeded. Pixel work goes through RowBits, with
 * palette lookups in both directions for the packed depths. A ghost is an image without bytes of
 * its own that reaches the block of its owner through dibBlock. Saving runs from SaveFile through
 * Encode to a temporary BMP encoder, and error texts are brought back from there.
 */
#include "image/DibImage.h"

#include "image/DibIOFile.h"
#include "image/DibImageBMP.h"
#include "image/LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace tess {

namespace {

// 96 dots per inch: 96 x 10000 / 254, rounded.
constexpr std::int32_t kPelsPerMeter96Dpi = 3780;
// Larger blocks are refused as if the allocation had failed, so that no size
// computation can overflow.
constexpr std::uint64_t kMaxDibBytes = std::uint64_t{1} << 31;

// Gives a ^ b when the channels differ by more than the threshold, otherwise 0. With a threshold
// of 10, 100 and 105 give 0, while 100 and 120 give 100 ^ 120 = 28. A threshold of 0 amounts to a
// plain XOR, since equal values XOR to 0 anyway.
std::uint8_t channelResult(std::uint8_t a, std::uint8_t b, std::int32_t threshold) {
    const int diff = a > b ? a - b : b - a;
    return diff > threshold ? static_cast<std::uint8_t>(a ^ b) : std::uint8_t{0};
}

} // namespace

// Puts each field at a fixed offset in little-endian order, so the bytes depend neither on struct
// padding nor on the machine. The last field starts at 36 and takes four bytes, so `out` needs
// room for 40.
void BitmapInfoHeader::writeTo(std::uint8_t* out) const {
    le::putU32(out + 0, size);
    le::putU32(out + 4, static_cast<std::uint32_t>(width));
    le::putU32(out + 8, static_cast<std::uint32_t>(height));
    le::putU16(out + 12, planes);
    le::putU16(out + 14, bitCount);
    le::putU32(out + 16, compression);
    le::putU32(out + 20, sizeImage);
    le::putU32(out + 24, static_cast<std::uint32_t>(xPelsPerMeter));
    le::putU32(out + 28, static_cast<std::uint32_t>(yPelsPerMeter));
    le::putU32(out + 32, clrUsed);
    le::putU32(out + 36, clrImportant);
}

// Sets the resolution but allocates nothing; Create later keeps these two values, because Destroy
// carries them over.
DibImage::DibImage(std::int32_t imageType) : imageType_(imageType) {
    header_.xPelsPerMeter = kPelsPerMeter96Dpi;
    header_.yPelsPerMeter = kPelsPerMeter96Dpi;
}

// Builds a ghost: header and stride are copied, the bytes are shared. A ghost made from a ghost
// points at the first owner, so dibBlock needs a single step. The owner must outlive the ghost,
// and a later Create on the owner does not update the header copied here.
DibImage::DibImage(DibImage& owner, std::int32_t imageType)
    : header_(owner.header_), rowStride_(owner.rowStride_), imageType_(imageType),
      backgroundIndex_(owner.backgroundIndex_), backgroundColour_(owner.backgroundColour_),
      ghostOf_(owner.ghostOf_ != nullptr ? owner.ghostOf_ : &owner) {}

DibImage::~DibImage() = default;

DibImage::DibImage(const DibImage& other)
    : header_(other.header_), rowStride_(other.rowStride_), imageType_(other.imageType_),
      lastErrorText_(other.lastErrorText_), backgroundIndex_(other.backgroundIndex_),
      backgroundColour_(other.backgroundColour_) {
    // Reading through dibBlock gives the copy of a ghost a block of its own, independent of the
    // owner. The cached palette lookup is not carried over.
    const auto block = other.dibBlock();
    dib_.assign(block.begin(), block.end());
}

DibImage& DibImage::operator=(const DibImage& other) {
    if (this != &other) {
        // The copy is finished before this image changes, so a failed allocation leaves the old
        // picture in place; the move that follows cannot throw.
        DibImage copy(other);
        *this = std::move(copy);
    }
    return *this;
}

DibImage::DibImage(DibImage&& other) noexcept
    : dib_(std::move(other.dib_)), header_(other.header_), rowStride_(other.rowStride_),
      imageType_(other.imageType_), lastErrorText_(std::move(other.lastErrorText_)),
      backgroundIndex_(other.backgroundIndex_), backgroundColour_(other.backgroundColour_),
      ghostOf_(other.ghostOf_), lastLookupValid_(other.lastLookupValid_),
      lastLookupColour_(other.lastLookupColour_), lastLookupIndex_(other.lastLookupIndex_) {
    // Leaves the source an empty image. Its header and stride must go with the bytes, or they
    // would describe a block it no longer has, and a kept ghost link would still reach the owner's
    // pixels.
    other.dib_.clear();
    other.ghostOf_ = nullptr;
    other.rowStride_ = 0;
    other.header_ = BitmapInfoHeader{};
}

DibImage& DibImage::operator=(DibImage&& other) noexcept {
    if (this != &other) {
        dib_ = std::move(other.dib_);
        header_ = other.header_;
        rowStride_ = other.rowStride_;
        imageType_ = other.imageType_;
        lastErrorText_ = std::move(other.lastErrorText_);
        backgroundIndex_ = other.backgroundIndex_;
        backgroundColour_ = other.backgroundColour_;
        ghostOf_ = other.ghostOf_;
        lastLookupValid_ = other.lastLookupValid_;
        lastLookupColour_ = other.lastLookupColour_;
        lastLookupIndex_ = other.lastLookupIndex_;
        other.dib_.clear();
        other.ghostOf_ = nullptr;
        other.rowStride_ = 0;
        other.header_ = BitmapInfoHeader{};
    }
    return *this;
}

// Chooses the owner's bytes for a ghost and this image's own otherwise. Pixel and palette
// accessors must come through here, because dib_ of a ghost is empty.
std::span<std::uint8_t> DibImage::dibBlock() {
    return ghostOf_ != nullptr ? std::span<std::uint8_t>(ghostOf_->dib_)
                               : std::span<std::uint8_t>(dib_);
}

std::span<const std::uint8_t> DibImage::dibBlock() const {
    return ghostOf_ != nullptr ? std::span<const std::uint8_t>(ghostOf_->dib_)
                               : std::span<const std::uint8_t>(dib_);
}

void DibImage::SetLastError(std::string_view text) {
    // Longer texts are cut to kMaxErrorText characters, shorter ones are taken whole.
    lastErrorText_.assign(text.substr(0, kMaxErrorText));
}

void DibImage::Destroy() {
    // The block belongs to the owner, so a ghost must not release it.
    if (ghostOf_ != nullptr) {
        return;
    }
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(dib_);
    const std::int32_t xPels = header_.xPelsPerMeter;
    const std::int32_t yPels = header_.yPelsPerMeter;
    header_ = BitmapInfoHeader{};
    // The resolution outlives the picture, so a Create that follows writes the same values into
    // the new header.
    header_.xPelsPerMeter = xPels;
    header_.yPelsPerMeter = yPels;
    rowStride_ = 0;
    lastLookupValid_ = false;
}

// Rounds the depth up to 1, 4, 8 or 24 bits: 2 becomes 4 and 16 becomes 24. The old picture is
// dropped before the size is checked, so a failure leaves the image empty. A ghost is refused
// first, unchanged and without an error text.
bool DibImage::Create(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
                      std::int32_t imageType) {
    if (ghostOf_ != nullptr) {
        return false;
    }
    Destroy();
    if (width == 0 || height == 0) {
        SetLastError("DibImage::Create : width and height must be greater than zero");
        return false;
    }
    std::uint16_t bits = 24;
    std::uint32_t entries = 0;
    if (bitsPerPixel <= 1) {
        bits = 1;
        entries = 2;
    } else if (bitsPerPixel <= 4) {
        bits = 4;
        entries = 16;
    } else if (bitsPerPixel <= 8) {
        bits = 8;
        entries = 256;
    }
    // Rounds a row up to whole 32-bit units. Five pixels at 24 bits are 120 bits: (120 + 31) / 32
    // = 4 units, hence 16 bytes, of which 15 hold pixels. The 64-bit arithmetic keeps width times
    // depth from overflowing.
    const std::uint64_t stride = ((std::uint64_t{width} * bits + 31) / 32) * 4;
    const std::uint64_t imageBytes = stride * height;
    const std::uint64_t total = BitmapInfoHeader::kBytes + std::uint64_t{entries} * 4 + imageBytes;
    // The header stores both sides as signed 32-bit numbers, hence their limit. It also keeps
    // stride * height below 3 * 2^62, so a total that passes the last test cannot be the result of
    // a wrapped product.
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu || total > kMaxDibBytes) {
        SetLastError("DibImage::Create can't allocate memory");
        return false;
    }
    try {
        // Zero bytes make the palette entries black and the pixels index 0, so a new picture is
        // black until it is filled.
        dib_.assign(static_cast<std::size_t>(total), 0);
    } catch (const std::bad_alloc&) {
        SetLastError("DibImage::Create can't allocate memory");
        return false;
    }
    rowStride_ = static_cast<std::uint32_t>(stride);
    header_.size = 40;
    header_.width = static_cast<std::int32_t>(width);
    header_.height = static_cast<std::int32_t>(height);
    header_.planes = 1;
    header_.bitCount = bits;
    header_.compression = 0;
    header_.sizeImage = static_cast<std::uint32_t>(imageBytes);
    header_.clrImportant = 0;
    header_.clrUsed = entries;
    imageType_ = imageType;
    lastLookupValid_ = false;
    // The block carries its own serialised header in front of palette and pixels. It is written
    // last, when the fields have their final values.
    header_.writeTo(dib_.data());
    return true;
}

// Gives null for an invalid image or a row past the end. Row 0 is the bottom line of the picture.
// The pointer is good only until Create, Destroy or an assignment replaces the block.
std::uint8_t* DibImage::RowBits(std::uint32_t row) {
    if (!IsValid() || row >= Height()) {
        return nullptr;
    }
    return dibBlock().data() + BitsOffset() + std::size_t{row} * rowStride_;
}

const std::uint8_t* DibImage::RowBits(std::uint32_t row) const {
    if (!IsValid() || row >= Height()) {
        return nullptr;
    }
    return dibBlock().data() + BitsOffset() + std::size_t{row} * rowStride_;
}

// Entries lie in the block as blue, green, red and a zero byte. An index past the palette gives a
// default colour; at 24 bits that holds for any index, as clrUsed is 0.
RgbQuad DibImage::PaletteColour(std::uint32_t index) const {
    if (!IsValid() || index >= header_.clrUsed) {
        return {};
    }
    const std::uint8_t* p = dibBlock().data() + BitmapInfoHeader::kBytes + std::size_t{index} * 4;
    return {p[0], p[1], p[2], 0};
}

bool DibImage::SetPaletteColour(std::uint32_t index, RgbQuad colour) {
    if (!IsValid() || index >= header_.clrUsed) {
        return false;
    }
    std::uint8_t* p = dibBlock().data() + BitmapInfoHeader::kBytes + std::size_t{index} * 4;
    p[0] = colour.blue;
    p[1] = colour.green;
    p[2] = colour.red;
    p[3] = 0;
    // The remembered nearest match may no longer be the nearest once an entry has changed.
    lastLookupValid_ = false;
    return true;
}

namespace {

// The leftmost pixel sits in the highest bits of its byte. At 1 bit, x = 10 is in byte 1, shifted
// down by 7 - 2 = 5; at 4 bits, x = 3 is the low half of byte 1.
std::uint32_t readIndex(const std::uint8_t* row, std::uint32_t x, std::uint32_t bits) {
    switch (bits) {
    case 1:
        return (std::uint32_t{row[x / 8]} >> (7 - x % 8)) & 1u;
    case 4:
        return x % 2 == 0 ? std::uint32_t{row[x / 2]} >> 4 : row[x / 2] & 0x0Fu;
    default:
        return row[x];
    }
}

// Replaces the bits of one pixel and keeps its neighbours in the same byte; index bits beyond the
// depth are dropped. At 1 bit, x = 10 gives the mask 0x80 >> 2 = 0x20 in byte 1.
void writeIndex(std::uint8_t* row, std::uint32_t x, std::uint32_t bits, std::uint32_t index) {
    switch (bits) {
    case 1: {
        const auto mask = static_cast<std::uint8_t>(0x80u >> (x % 8));
        row[x / 8] = static_cast<std::uint8_t>((row[x / 8] & ~mask) | ((index & 1u) ? mask : 0u));
        break;
    }
    case 4:
        if (x % 2 == 0) {
            row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & 0x0Fu) | ((index & 0x0Fu) << 4));
        } else {
            row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & 0xF0u) | (index & 0x0Fu));
        }
        break;
    default:
        row[x] = static_cast<std::uint8_t>(index);
        break;
    }
}

} // namespace

// A position outside the picture is no error: it yields the background colour.
RgbQuad DibImage::PixelColour(std::int32_t x, std::int32_t y) const {
    const bool inside = IsValid() && x >= 0 && y >= 0 && x < header_.width && y < header_.height;
    if (inside) {
        const std::uint8_t* row = RowBits(static_cast<std::uint32_t>(y));
        const auto ux = static_cast<std::uint32_t>(x);
        if (header_.bitCount == 24) {
            const std::uint8_t* p = row + std::size_t{ux} * 3;
            return {p[0], p[1], p[2], 0};
        }
        return PaletteColour(readIndex(row, ux, header_.bitCount));
    }
    // An index of -1 means that no background is set, and the pixel at (0, 0) stands in for it.
    // Create refuses empty sizes, so that pixel lies inside and the call nests just once.
    if (backgroundIndex_ == -1) {
        return IsValid() ? PixelColour(0, 0) : RgbQuad{};
    }
    // Below 24 bits the background is an index, so it follows later palette changes.
    if (header_.bitCount < 24) {
        return PaletteColour(static_cast<std::uint32_t>(backgroundIndex_));
    }
    return backgroundColour_;
}

// Picks the entry with the smallest squared distance over the three channels; on a tie the lower
// index wins. With black and white as palette, a grey of 100 is 3 * 100^2 = 30000 from black and 3
// * 155^2 = 72075 from white, so black is chosen. An empty palette gives 0.
std::uint8_t DibImage::PaletteIndexFor(RgbQuad colour) {
    // The spare byte has no part in the distance, so it is cleared to keep it out of the cache
    // comparison too.
    colour.reserved = 0;
    // Remembers one result, which spares the search for runs of equal colour. SetPaletteColour,
    // Create and Destroy drop it.
    if (lastLookupValid_ && lastLookupColour_ == colour) {
        return lastLookupIndex_;
    }
    std::uint32_t best = 0;
    std::int64_t bestDistance = -1;
    for (std::uint32_t i = 0; i < header_.clrUsed; ++i) {
        const RgbQuad entry = PaletteColour(i);
        const std::int64_t dr = int{entry.red} - int{colour.red};
        const std::int64_t dg = int{entry.green} - int{colour.green};
        const std::int64_t db = int{entry.blue} - int{colour.blue};
        const std::int64_t distance = dr * dr + dg * dg + db * db;
        // A distance of -1 marks that no entry has been looked at yet, so the first one is taken
        // whatever its distance.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0) {
                break;
            }
        }
    }
    lastLookupValid_ = true;
    lastLookupColour_ = colour;
    lastLookupIndex_ = static_cast<std::uint8_t>(best);
    return lastLookupIndex_;
}

// Positions outside the picture are ignored. With a palette, the nearest entry is stored, so
// reading the pixel back may give another colour than the one passed in.
void DibImage::StoreQuad(std::int32_t x, std::int32_t y, RgbQuad colour) {
    if (!IsValid() || x < 0 || y < 0 || x >= header_.width || y >= header_.height) {
        return;
    }
    std::uint8_t* row = RowBits(static_cast<std::uint32_t>(y));
    const auto ux = static_cast<std::uint32_t>(x);
    if (header_.bitCount == 24) {
        std::uint8_t* p = row + std::size_t{ux} * 3;
        p[0] = colour.blue;
        p[1] = colour.green;
        p[2] = colour.red;
        return;
    }
    writeIndex(row, ux, header_.bitCount, PaletteIndexFor(colour));
}

// For example, 0x00FF8000 is stored as blue 255, green 128 and red 0; the top byte is ignored.
void DibImage::SetPixelColour(std::int32_t x, std::int32_t y, std::uint32_t colorRef) {
    // COLORREF keeps red in the lowest byte; the DIB keeps blue there.
    StoreQuad(x, y,
              {static_cast<std::uint8_t>((colorRef >> 16) & 0xFF),
               static_cast<std::uint8_t>((colorRef >> 8) & 0xFF),
               static_cast<std::uint8_t>(colorRef & 0xFF), 0});
}

bool DibImage::FlipRows() {
    if (!IsValid()) {
        return false;
    }
    std::vector<std::uint8_t> spare(rowStride_);
    const std::uint32_t h = Height();
    // Swaps rows from both ends towards the middle: of five rows, 0 changes with 4 and 1 with 3,
    // and row 2 stays. Whole rows are moved, padding included, so the depth does not matter.
    for (std::uint32_t i = 0; i < h / 2; ++i) {
        std::uint8_t* a = RowBits(i);
        std::uint8_t* b = RowBits(h - 1 - i);
        std::memcpy(spare.data(), a, rowStride_);
        std::memcpy(a, b, rowStride_);
        std::memcpy(b, spare.data(), rowStride_);
    }
    return true;
}

bool DibImage::MirrorColumns() {
    if (!IsValid()) {
        return false;
    }
    const std::uint32_t w = Width();
    const std::uint32_t bits = header_.bitCount;
    std::vector<std::uint8_t> source(rowStride_);
    for (std::uint32_t y = 0; y < Height(); ++y) {
        std::uint8_t* row = RowBits(y);
        // Pixels are read from this copy, because writing the left half of the row would destroy
        // what the right half still needs.
        std::memcpy(source.data(), row, rowStride_);
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint32_t from = w - 1 - x;
            if (bits == 24) {
                std::memcpy(row + std::size_t{x} * 3, source.data() + std::size_t{from} * 3, 3);
            } else {
                writeIndex(row, x, bits, readIndex(source.data(), from, bits));
            }
        }
    }
    return true;
}

// Replaces the overlapping part of this picture with its channel differences and leaves the rest
// as it was. (xOffset, yOffset) is the place in the other image that meets (0, 0) here. The two
// may differ in depth, since both are read as colours; with a palette here, each result is mapped
// to the nearest entry.
bool DibImage::Combine(const DibImage& other, std::int32_t operation, std::int32_t xOffset,
                       std::int32_t yOffset, bool mixAlpha, std::int32_t threshold) {
    if (operation != kCombineXor || mixAlpha) {
        SetLastError("DibImage::Combine : unsupported operation");
        return false;
    }
    if (!IsValid() || !other.IsValid() || xOffset < 0 || yOffset < 0) {
        return false;
    }
    // An offset beyond the other image covers nothing (rather than wrapping
    // around to a huge unsigned width).
    const std::int32_t coveredWidth =
        std::max(0, std::min(header_.width, other.header_.width - xOffset));
    // For example, 100 rows here against 80 there at offset 30 cover min(100, 50) = 50 rows. Both
    // operands of the subtraction are non-negative, so it cannot overflow.
    const std::int32_t coveredHeight =
        std::max(0, std::min(header_.height, other.header_.height - yOffset));
    for (std::int32_t y = 0; y < coveredHeight; ++y) {
        for (std::int32_t x = 0; x < coveredWidth; ++x) {
            const RgbQuad a = PixelColour(x, y);
            const RgbQuad b = other.PixelColour(x + xOffset, y + yOffset);
            StoreQuad(x, y,
                      {channelResult(a.blue, b.blue, threshold),
                       channelResult(a.green, b.green, threshold),
                       channelResult(a.red, b.red, threshold), 0});
        }
    }
    return true;
}

bool DibImage::SaveFile(const std::string& fileName, std::int32_t imageType) {
    // What cannot be encoded at all fails before the file is touched.
    if (imageType != kImageTypeBmp) {
        SetLastError("Encode: Unknown format");
        return false;
    }
    if (dib_.empty()) {
        SetLastError("null image!!!");
        return false;
    }
    // Opened exclusively first, to know whether the file is ours: only a
    // file this call created may be removed when the write fails. Whatever
    // was there before (a file, a device) is never deleted.
    bool created = true;
    std::FILE* stream = std::fopen(fileName.c_str(), "wbx");
    if (stream == nullptr) {
        created = false;
        // This open empties an existing file at once, so a write that fails later does not bring
        // the earlier content back.
        stream = std::fopen(fileName.c_str(), "wb");
    }
    if (stream == nullptr) {
        SetLastError("SaveFile: can't open the file for writing");
        return false;
    }
    bool ok = false;
    {
        // The stream is only borrowed, so the end of this scope does not close it and the fclose
        // below is the single close.
        DibIOFile file(stream);
        ok = Encode(&file, imageType);
    }
    // Buffered bytes may reach the disk only now, so a full disk can show up here after an encode
    // that seemed to succeed.
    const bool closed = std::fclose(stream) == 0;
    // When encoding itself failed, its more exact text is kept.
    if (ok && !closed) {
        SetLastError("SaveFile: write failed");
    }
    if (!ok || !closed) {
        // A half-written picture of our own is worse than none.
        if (created) {
            std::remove(fileName.c_str());
        }
        return false;
    }
    return true;
}

bool DibImage::Encode(DibFile* file, std::int32_t imageType) {
    if (imageType != kImageTypeBmp) {
        SetLastError("Encode: Unknown format");
        return false;
    }
    DibImageBMP ghost(*this);
    const bool ok = ghost.EncodeBmp(file);
    if (!ok) {
        // The encoder is a temporary with its own error text, which would be lost on return.
        CopyLastError(ghost);
    }
    return ok;
}

// The result is a 24-bit picture whatever the source layout. A bad buffer empties this image as
// well, so the old picture does not survive a failed call.
bool DibImage::CreateFromPixels(const ConstPixelBuffer& source) {
    const std::size_t bpp = bytesPerPixel(source.layout);
    // The stride may exceed the pixel bytes of a row, for padding, but must not fall short of
    // them, or rows would overlap.
    if (source.data == nullptr || source.width <= 0 || source.height <= 0 ||
        source.stride < static_cast<std::size_t>(source.width) * bpp) {
        Destroy();
        SetLastError("DibImage::CreateFromPixels : bad pixel buffer");
        return false;
    }
    if (!Create(static_cast<std::uint32_t>(source.width), static_cast<std::uint32_t>(source.height),
                24, imageType_)) {
        return false;
    }
    const bool rgbOrder =
        source.layout == PixelLayout::Rgb24 || source.layout == PixelLayout::Rgbx32;
    const auto h = static_cast<std::uint32_t>(source.height);
    const auto w = static_cast<std::size_t>(source.width);
    for (std::uint32_t i = 0; i < h; ++i) {
        const std::uint8_t* in = source.data + std::size_t{i} * source.stride;
        // Row 0 of the block is the bottom line, so a top-down source of three rows fills rows 2,
        // 1, 0.
        std::uint8_t* out = RowBits(source.topDown ? h - 1 - i : i);
        for (std::size_t x = 0; x < w; ++x, in += bpp, out += 3) {
            // The block wants blue first, so red and blue change places for red-first sources. The
            // fourth byte of a 32-bit source is skipped.
            out[0] = rgbOrder ? in[2] : in[0];
            out[1] = in[1];
            out[2] = rgbOrder ? in[0] : in[2];
        }
        // By now `out` stands just past the last pixel, so this clears the row padding: one byte
        // for a width of 5, 16 - 15.
        std::memset(out, 0, rowStride_ - w * 3);
    }
    return true;
}

// The target must have exactly the size of this picture; nothing is scaled or cropped. The checks
// come before the first write, so a refused target stays untouched.
bool DibImage::CopyToPixels(const PixelBuffer& target) const {
    const std::size_t bpp = bytesPerPixel(target.layout);
    if (!IsValid() || target.data == nullptr || target.width != header_.width ||
        target.height != header_.height ||
        target.stride < static_cast<std::size_t>(target.width) * bpp) {
        return false;
    }
    const bool rgbOrder =
        target.layout == PixelLayout::Rgb24 || target.layout == PixelLayout::Rgbx32;
    const std::uint32_t h = Height();
    const std::uint32_t w = Width();
    for (std::uint32_t i = 0; i < h; ++i) {
        const std::uint32_t dibRow = target.topDown ? h - 1 - i : i;
        std::uint8_t* out = target.data + std::size_t{i} * target.stride;
        const std::uint8_t* in = RowBits(dibRow);
        if (header_.bitCount == 24 && bpp == 3) {
            // The common case (a picture into a 24-bit buffer) without a
            // per-pixel branch on the format.
            if (rgbOrder) {
                for (std::uint32_t x = 0; x < w; ++x, out += 3, in += 3) {
                    out[0] = in[2];
                    out[1] = in[1];
                    out[2] = in[0];
                }
            } else {
                // Both sides are blue-first here, so the row can go over as it is. The copy stops
                // at the last pixel and leaves the target's own padding alone.
                std::memcpy(out, in, std::size_t{w} * 3);
            }
            continue;
        }
        // Here `in` stays at the start of the row and is indexed by x, because packed pixels of 1
        // or 4 bits have no whole-byte step.
        for (std::uint32_t x = 0; x < w; ++x, out += bpp) {
            RgbQuad c;
            if (header_.bitCount == 24) {
                c = {in[std::size_t{x} * 3], in[std::size_t{x} * 3 + 1], in[std::size_t{x} * 3 + 2],
                     0};
            } else {
                c = PaletteColour(readIndex(in, x, header_.bitCount));
            }
            out[0] = rgbOrder ? c.red : c.blue;
            out[1] = c.green;
            out[2] = rgbOrder ? c.blue : c.red;
            if (bpp == 4) {
                // The spare byte is written as 0, so a reader that takes it for alpha would see a
                // fully transparent pixel.
                out[3] = 0;
            }
        }
    }
    return true;
}

} // namespace tess
