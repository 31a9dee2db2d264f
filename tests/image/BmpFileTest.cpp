/*
 * Checks that pictures survive being written as BMP and read back, and that bad input is refused
 * with a fixed message. The writing tests encode small images into memory or a temporary directory
 * and compare sizes, header fields and bytes. The reading tests take saved files, sample files and
 * byte vectors built by bmpBytes, which the failure cases then damage one field at a time. Decode
 * and DecodeToRgb get the same bytes, so both paths must agree. DibImage counts rows from the
 * bottom while RgbImage counts them from the top, hence the differing y values. The last test
 * covers who closes the stream behind a DibIOFile.
 */
#include "image/DibIOFile.h"
#include "image/DibImage.h"
#include "image/DibImageBMP.h"
#include "tests/image/MemoryDibFile.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace tess {
namespace {

namespace fs = std::filesystem;

// Reads four bytes, lowest first, as BMP stores its numbers. There is no bounds check, so at + 3
// must lie inside the vector.
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Each byte is widened before the shift: as a plain int, a byte of 0x80 or more shifted by 24
    // would run into the sign bit.
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) |
           (std::uint32_t{b[at + 2]} << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// The inverse of u32At: 54 becomes 36 00 00 00 in hex. It overwrites existing bytes and does not
// grow the vector.
void putU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::vector<std::uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Owns one directory for the length of a test. Create it only inside a running test, because the
// name uses current_test_info(), which is null elsewhere.
class TempDir {
  public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("tess-image-" + std::to_string(std::random_device{}()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would delete the directory while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

// The shared sample picture. Colours are given with red in the low byte, so 0xFF0000 is blue and
// 0x123456 is stored as 12 34 56. EXPECT_TRUE is used since ASSERT_TRUE does not compile in a
// function that returns a value.
DibImage twoByTwo() {
    DibImage image;
    EXPECT_TRUE(image.Create(2, 2, 24, kImageTypeNone));
    image.SetPixelColour(0, 0, 0x0000FF); // bottom-left red
    image.SetPixelColour(1, 0, 0x00FF00); // bottom-right green
    image.SetPixelColour(0, 1, 0xFF0000); // top-left blue
    image.SetPixelColour(1, 1, 0x123456);
    // Padding bytes are left as Create leaves them; clear them so the file is
    // fully determined.
    image.RowBits(0)[6] = image.RowBits(0)[7] = 0;
    image.RowBits(1)[6] = image.RowBits(1)[7] = 0;
    return image;
}

TEST(BmpWriting, TwoByTwoFileHasTheDocumentedLayoutByteForByte) {
    DibImage image = twoByTwo();
    test::MemoryDibFile file;
    ASSERT_TRUE(image.Encode(&file, kImageTypeBmp));
    const std::vector<std::uint8_t>& b = file.bytes;
    // 14 bytes of file header, 40 of info header and two rows of 8, each 6 pixel bytes padded to a
    // multiple of four.
    ASSERT_EQ(b.size(), 70u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32At(b, 2), 70u);
    EXPECT_EQ(u32At(b, 6), 0u); // both reserved words
    EXPECT_EQ(u32At(b, 10), 54u);
    // The fourth word packs two 16-bit fields: plane count 1 in the low half and 24 bits per pixel
    // (0x18) in the high half. The 16 is the size of the pixel rows, 2 x 8.
    const std::array<std::uint32_t, 10> header = {40, 2, 2, 0x00180001u, 0, 16, 3780, 3780, 0, 0};
    for (std::size_t i = 0; i < header.size(); ++i) {
        EXPECT_EQ(u32At(b, 14 + 4 * i), header[i]) << "header word " << i;
    }
    const std::vector<std::uint8_t> rows = {0,   0, 255, 0,    255,  0,    0, 0, // bottom row
                                            255, 0, 0,   0x12, 0x34, 0x56, 0, 0};
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), b.begin() + 54));
}

TEST(BmpWriting, PaletteImagesWriteTheirPaletteBeforeThePixels) {
    DibImage image;
    // Three pixels at 1 bit fit in one byte, padded to a 4-byte row. The two palette entries add 8
    // bytes, which moves the pixels from offset 54 to 62.
    ASSERT_TRUE(image.Create(3, 1, 1, kImageTypeNone));
    image.SetPaletteColour(1, {1, 2, 3, 0});
    test::MemoryDibFile file;
    ASSERT_TRUE(image.Encode(&file, kImageTypeBmp));
    EXPECT_EQ(file.bytes.size(), 14u + 40 + 8 + 4);
    EXPECT_EQ(u32At(file.bytes, 10), 62u);
    EXPECT_EQ(u32At(file.bytes, 14 + 32), 2u); // colours used
    // Entry 0 fills bytes 54 to 57, so byte 58 is the blue of entry 1.
    EXPECT_EQ(file.bytes[58], 1);
}

TEST(BmpWriting, EncodeFailuresSayWhy) {
    DibImage image = twoByTwo();
    test::MemoryDibFile file;
    EXPECT_FALSE(image.Encode(&file, kImageTypeNone));
    EXPECT_EQ(image.LastErrorText(), "Encode: Unknown format");
    EXPECT_FALSE(image.Encode(nullptr, kImageTypeBmp));
    EXPECT_EQ(image.LastErrorText(), "null file handler");
    // Never created, so it has no pixels to encode even though the file and format are valid.
    DibImage empty;
    EXPECT_FALSE(empty.Encode(&file, kImageTypeBmp));
    EXPECT_EQ(empty.LastErrorText(), "null image!!!");
    // A write that comes up short is a failure, not a saved picture.
    file.failWrites = true;
    EXPECT_FALSE(image.Encode(&file, kImageTypeBmp));
    EXPECT_EQ(image.LastErrorText(), "write failed");
    EXPECT_TRUE(file.bytes.empty());
}

TEST(BmpWriting, SaveFileWritesAFileAndFailsOnAnUnwritablePath) {
    TempDir dir;
    DibImage image = twoByTwo();
    ASSERT_TRUE(image.SaveFile((dir / "a.bmp").string(), kImageTypeBmp));
    EXPECT_EQ(readAll(dir / "a.bmp").size(), 70u);
    // The directory "missing" does not exist, so the file can't be created.
    EXPECT_FALSE(image.SaveFile((dir / "missing" / "a.bmp").string(), kImageTypeBmp));
    EXPECT_FALSE(image.SaveFile((dir / "b.bmp").string(), kImageTypeNone));
    EXPECT_FALSE(fs::exists(dir / "b.bmp")); // nothing half-written is left behind
}

TEST(BmpWriting, AFailedSaveRemovesOnlyAFileItCreated) {
    TempDir dir;
    DibImage image = twoByTwo();
    // Nothing to encode: an existing file is not even opened.
    const std::string before = "someone else's picture";
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // SaveFile runs.
    std::ofstream(dir / "mine.bmp", std::ios::binary) << before;
    EXPECT_FALSE(image.SaveFile((dir / "mine.bmp").string(), kImageTypeNone));
    EXPECT_FALSE(DibImage().SaveFile((dir / "mine.bmp").string(), kImageTypeBmp));
    EXPECT_EQ(readAll(dir / "mine.bmp").size(), before.size());

    // A write that fails on a path that was there before: the name stays.
    // (Through a link, so that a regression removes the link, not the device.)
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no device that refuses writes";
    }
    // Opening /dev/full works but writing to it fails for lack of space, so the save gets past the
    // open and fails later.
    fs::create_symlink("/dev/full", dir / "full.bmp");
    EXPECT_FALSE(image.SaveFile((dir / "full.bmp").string(), kImageTypeBmp));
    EXPECT_EQ(image.LastErrorText(), "SaveFile: write failed");
    // is_symlink looks at the link itself and does not follow it to the device.
    EXPECT_TRUE(fs::is_symlink(dir / "full.bmp"));
}

TEST(BmpWriting, ImageMagickReadsTheSavedFileWithItsSize) {
    // The shell's "command -v" exits with a nonzero status when the program is not found.
    if (std::system("command -v identify >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    }
    TempDir dir;
    DibImage image;
    // 37 x 3 is 111 bytes, so each row carries one byte of padding.
    ASSERT_TRUE(image.Create(37, 11, 24, kImageTypeNone)); // 37 x 3 bytes: padded rows
    for (std::int32_t y = 0; y < 11; ++y) {
        for (std::int32_t x = 0; x < 37; ++x) {
            image.SetPixelColour(x, y, static_cast<std::uint32_t>(x * 7 + y * 1000));
        }
    }
    const fs::path path = dir / "identify.bmp";
    ASSERT_TRUE(image.SaveFile(path.string(), kImageTypeBmp));
    const std::string command = "identify -format '%m %w %h' '" + path.string() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 128> out{};
    // The output is read to its end before pclose, which then waits for the program and returns
    // its exit status.
    const std::size_t n = std::fread(out.data(), 1, out.size() - 1, pipe);
    EXPECT_EQ(pclose(pipe), 0);
    // BMP3: the Windows 3 layout with the 40-byte header.
    EXPECT_EQ(std::string(out.data(), n), "BMP3 37 11");
}

TEST(BmpReading, SavedPixelsRoundTripThroughTheReader) {
    TempDir dir;
    // The widths need 1, 2, 1 and 0 padding bytes per row, so a mistake in the row stride shows
    // up.
    for (const auto& [w, h] : {std::pair{1u, 1u}, {2u, 3u}, {37u, 11u}, {4u, 4u}}) {
        DibImage image;
        ASSERT_TRUE(image.Create(w, h, 24, kImageTypeNone));
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                // Larger products need more than 24 bits, so the check below compares with what
                // the first image holds and not with this formula.
                image.SetPixelColour(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                     (x * 31 + y * 17) * 0x010203u);
            }
        }
        // The name is reused, so each save must fully replace the previous, differently sized
        // file.
        const fs::path path = dir / "round.bmp";
        ASSERT_TRUE(image.SaveFile(path.string(), kImageTypeBmp));
        DibImageBMP back;
        ASSERT_TRUE(back.LoadFile(path.string())) << back.LastErrorText();
        ASSERT_EQ(back.Width(), w);
        ASSERT_EQ(back.Height(), h);
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                const auto sx = static_cast<std::int32_t>(x);
                const auto sy = static_cast<std::int32_t>(y);
                ASSERT_EQ(back.PixelColour(sx, sy), image.PixelColour(sx, sy));
            }
        }
    }
}

TEST(BmpReading, ReadsFilesWrittenByImageMagick) {
    // 5x3, all (10, 20, 30) except (4, 0) = (200, 100, 50) and (0, 2) =
    // (1, 2, 3), in top-left coordinates; the 32-bit one has a V5 header with
    // bit fields.
    for (const char* name : {"imagemagick_24bit.bmp", "imagemagick_32bit.bmp"}) {
        SCOPED_TRACE(name);
        DibImageBMP image;
        ASSERT_TRUE(image.LoadFile(std::string(TESS_TEST_DATA_DIR) + "/image/" + name))
            << image.LastErrorText();
        ASSERT_EQ(image.Width(), 5u);
        ASSERT_EQ(image.Height(), 3u);
        // The 32-bit sample also ends up as a 24-bit image.
        EXPECT_EQ(image.BitsPerPixel(), 24u);
        // Top-left (4, 0) is (4, 2) from the bottom, since 3 - 1 - 0 = 2. RgbQuad lists blue
        // first, so (200, 100, 50) reads 50, 100, 200.
        EXPECT_EQ(image.PixelColour(4, 2), (RgbQuad{50, 100, 200, 0}));
        EXPECT_EQ(image.PixelColour(0, 0), (RgbQuad{3, 2, 1, 0}));
        EXPECT_EQ(image.PixelColour(2, 1), (RgbQuad{30, 20, 10, 0}));

        // The direct reading gives the same picture top-down in R, G, B.
        const std::vector<std::uint8_t> bytes =
            readAll(fs::path(TESS_TEST_DATA_DIR) / "image" / name);
        RgbImage rgb;
        ASSERT_TRUE(DibImageBMP::DecodeToRgb(bytes, rgb));
        ASSERT_EQ(rgb.width, 5);
        ASSERT_EQ(rgb.height, 3);
        EXPECT_EQ(rgb.at(4, 0), (Rgb{200, 100, 50}));
        EXPECT_EQ(rgb.at(0, 2), (Rgb{1, 2, 3}));
        EXPECT_EQ(rgb.at(2, 1), (Rgb{10, 20, 30}));
    }
}

// A minimal file: 14-byte header, 40-byte info header, pixel rows.
std::vector<std::uint8_t> bmpBytes(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                   std::uint32_t compression = 0) {
    // Rounds a row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, 12 bytes. The 64-bit type keeps a width of 1 << 30 from overflowing.
    const std::uint64_t stride = ((std::uint64_t(std::abs(width)) * bits + 31) / 32) * 4;
    const std::size_t pixels =
        static_cast<std::size_t>(stride) * static_cast<std::size_t>(std::abs(height));
    // At most 4096 pixel bytes are really made, so a header can claim a huge picture without the
    // test allocating it.
    std::vector<std::uint8_t> b(54 + std::min<std::size_t>(pixels, 4096), 0);
    b[0] = 'B';
    b[1] = 'M';
    putU32(b, 2, static_cast<std::uint32_t>(b.size()));
    putU32(b, 10, 54);
    putU32(b, 14, 40);
    // Negative sizes are stored as two's complement. A negative height marks rows stored from the
    // top down.
    putU32(b, 18, static_cast<std::uint32_t>(width));
    putU32(b, 22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = static_cast<std::uint8_t>(bits);
    putU32(b, 30, compression);
    return b;
}

TEST(BmpReading, ReadsTopDownThirtyTwoBitRows) {
    std::vector<std::uint8_t> b = bmpBytes(2, -2, 32);
    // First stored row is the top: (B, G, R, A) pixels.
    const std::uint8_t rows[] = {1, 2, 3, 0xFF, 4, 5, 6, 0xFF, 7, 8, 9, 0xFF, 10, 11, 12, 0xFF};
    std::copy(std::begin(rows), std::end(rows), b.begin() + 54);
    DibImageBMP image;
    ASSERT_TRUE(image.Decode(b)) << image.LastErrorText();
    EXPECT_EQ(image.PixelColour(0, 1), (RgbQuad{1, 2, 3, 0})); // top-left
    // The last stored pixel is the bottom right one, because the negative height puts the top row
    // first.
    EXPECT_EQ(image.PixelColour(1, 0), (RgbQuad{10, 11, 12, 0}));
    // Four bytes per pixel come in, but the image keeps three: 2 x 3 = 6, padded to 8.
    EXPECT_EQ(image.RowStride(), 8u);
    RgbImage rgb;
    ASSERT_TRUE(DibImageBMP::DecodeToRgb(b, rgb));
    EXPECT_EQ(rgb.at(0, 0), (Rgb{3, 2, 1}));
    EXPECT_EQ(rgb.at(1, 1), (Rgb{12, 11, 10}));
}

TEST(BmpReading, BadFilesFailWithAReasonAndLeaveTheImageEmpty) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    std::vector<Case> cases;
    // 78 bytes: 54 of headers and two rows of 12. Most cases below change one thing in a copy of
    // it.
    const std::vector<std::uint8_t> good = bmpBytes(3, 2, 24);
    cases.push_back({"empty", {}, "BMP: the file is too short"});
    cases.push_back(
        {"header only", {good.begin(), good.begin() + 20}, "BMP: the file is too short"});
    auto magic = good;
    magic[0] = 'P';
    cases.push_back({"wrong magic", magic, "BMP: not a BMP file (no \"BM\" signature)"});
    auto core = good;
    putU32(core, 14, 12);
    cases.push_back({"OS/2 header", core, "BMP: unsupported header version"});
    cases.push_back(
        {"zero width", bmpBytes(0, 2, 24), "BMP: width and height must be greater than zero"});
    cases.push_back(
        {"negative width", bmpBytes(-3, 2, 24), "BMP: width and height must be greater than zero"});
    cases.push_back(
        {"zero height", bmpBytes(3, 0, 24), "BMP: width and height must be greater than zero"});
    cases.push_back({"absurd width", bmpBytes(1 << 30, 1, 24), "BMP: the image is too large"});
    // The negative height is a valid top-down one, so it must be refused for its size and not its
    // sign.
    cases.push_back({"absurd height", bmpBytes(1, -(1 << 30), 24), "BMP: the image is too large"});
    auto minHeight = good;
    // This is -2147483648, which has no positive 32-bit counterpart. It is patched in directly
    // because bmpBytes would pass it to std::abs.
    putU32(minHeight, 22, 0x80000000u);
    cases.push_back({"most negative height", minHeight, "BMP: the image is too large"});
    // The header asks for 9000 x 3000 = 27,000,000 bytes, within the size limit, but only 4096
    // follow.
    cases.push_back(
        {"does not fit", bmpBytes(3000, 3000, 24), "BMP: the pixel data does not fit in the file"});
    auto truncated = good;
    // A row is 9 pixel bytes and 3 of padding, so cutting 4 bytes also loses the last pixel's
    // final byte.
    truncated.resize(truncated.size() - 4); // more than the last row's padding
    cases.push_back({"truncated rows", truncated, "BMP: the pixel data does not fit in the file"});
    auto offset = good;
    // Adding the 24 pixel bytes in 32 bits would wrap round to 8 and seem to fit.
    putU32(offset, 10, 0xFFFFFFF0u);
    cases.push_back(
        {"offset past the end", offset, "BMP: the pixel data does not fit in the file"});
    auto inside = good;
    putU32(inside, 10, 20);
    cases.push_back(
        {"offset inside the header", inside, "BMP: the pixel data overlaps the header"});
    cases.push_back({"8-bit palette", bmpBytes(3, 2, 8), "BMP: palette images are not supported"});
    cases.push_back({"1-bit palette", bmpBytes(3, 2, 1), "BMP: palette images are not supported"});
    cases.push_back(
        {"16-bit", bmpBytes(3, 2, 16), "BMP: only 24- and 32-bit images are supported"});
    cases.push_back({"RLE", bmpBytes(3, 2, 24, 1), "BMP: compressed images are not supported"});
    cases.push_back(
        {"JPEG inside", bmpBytes(3, 2, 24, 4), "BMP: compressed images are not supported"});
    cases.push_back(
        {"24-bit bit fields", bmpBytes(3, 2, 24, 3), "BMP: compressed images are not supported"});
    auto masks = bmpBytes(3, 2, 32, 3);
    // With a 40-byte header and compression 3, the colour masks follow at byte 54. The red mask
    // becomes 0x0000FF00, and the other two stay zero.
    putU32(masks, 54, 0x0000FF00u);
    cases.push_back({"odd colour masks", masks, "BMP: unsupported colour masks"});
    auto planes = good;
    planes[26] = 2;
    cases.push_back({"two planes", planes, "BMP: the plane count must be 1"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DibImageBMP image;
        // Decoding a valid file first proves that a failure clears the old picture and does not
        // merely leave an empty image empty.
        ASSERT_TRUE(image.Decode(good)); // starts from a valid image
        EXPECT_FALSE(image.Decode(c.bytes));
        EXPECT_EQ(image.LastErrorText(), c.error);
        EXPECT_FALSE(image.IsValid());
        // Starts at 2 x 2 for the same reason: DecodeToRgb has to empty it on failure.
        RgbImage rgb(2, 2);
        std::string error;
        EXPECT_FALSE(DibImageBMP::DecodeToRgb(c.bytes, rgb, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(rgb.empty());
    }
}

TEST(BmpReading, MissingFileFailsClearly) {
    DibImageBMP image;
    EXPECT_FALSE(image.LoadFile("/nonexistent/picture.bmp"));
    EXPECT_EQ(image.LastErrorText(), "BMP: can't open the file");
}

TEST(DibIOFile, BorrowedStreamsStayOpenAndOwnedOnesClose) {
    TempDir dir;
    const std::string path = (dir / "io.bin").string();
    {
        // Without a stream, queries give -1 and Eof is true, so a loop that reads until Eof ends.
        // Close succeeds because there is nothing to close.
        DibIOFile none;
        EXPECT_EQ(none.Tell(), -1);
        EXPECT_EQ(none.Size(), -1);
        EXPECT_TRUE(none.Eof());
        EXPECT_EQ(none.Error(), -1);
        EXPECT_EQ(none.GetChar(), -1);
        EXPECT_TRUE(none.Close());
        EXPECT_FALSE(none.PutChar('x'));
    }
    std::FILE* stream = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(stream, nullptr);
    {
        DibIOFile borrowed(stream);
        EXPECT_TRUE(borrowed.PutChar('a'));
        EXPECT_EQ(borrowed.Write("bcd", 1, 3), 3u);
        EXPECT_EQ(borrowed.Size(), 4);
        EXPECT_EQ(borrowed.Tell(), 4); // Size put the position back
        // A stream open for both reading and writing needs a reposition between a write and the
        // next read.
        EXPECT_TRUE(borrowed.Seek(1, SEEK_SET));
        EXPECT_EQ(borrowed.GetChar(), 'b');
        EXPECT_TRUE(borrowed.Close()); // does not close a borrowed stream
    }
    // The seek is also needed before the fputc, because the last operation on the stream was a
    // read.
    ASSERT_EQ(std::fseek(stream, 0, SEEK_END), 0); // still open after the destructor
    EXPECT_EQ(std::fputc('e', stream), 'e');
    // Closing flushes the "e", so the reader opened next finds all five bytes.
    std::fclose(stream);
    DibIOFile owned;
    ASSERT_TRUE(owned.Open(path.c_str(), "rb"));
    char buffer[8] = {};
    // Asking for 8 items when 5 remain gives a short count and sets the end-of-file state checked
    // below.
    EXPECT_EQ(owned.Read(buffer, 1, 8), 5u);
    EXPECT_EQ(std::string(buffer, 5), "abcde");
    EXPECT_TRUE(owned.Eof());
    EXPECT_TRUE(owned.Close());
    EXPECT_EQ(owned.stream(), nullptr);
}

} // namespace
} // namespace tess
