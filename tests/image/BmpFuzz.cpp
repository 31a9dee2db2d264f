// Feeds arbitrary bytes to the BMP reader. A file that is accepted must be
// fully readable, read the same through both reading paths, and encode back to
// a file the reader accepts again with the same pixels.
#include "image/DibImageBMP.h"
#include "tests/image/MemoryDibFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tess::DibImageBMP image;
    if (!image.Decode({data, size})) {
        if (image.IsValid() || image.LastErrorText().empty()) {
            std::abort();
        }
        tess::RgbImage rgb;
        if (tess::DibImageBMP::DecodeToRgb({data, size}, rgb) || !rgb.empty()) {
            std::abort();
        }
        return 0;
    }
    // The direct RGB reading agrees with the DIB reading pixel for pixel.
    tess::RgbImage rgb;
    if (!tess::DibImageBMP::DecodeToRgb({data, size}, rgb) ||
        rgb.width != static_cast<std::int32_t>(image.Width()) ||
        rgb.height != static_cast<std::int32_t>(image.Height())) {
        std::abort();
    }
    for (std::int32_t y = 0; y < rgb.height; ++y) {
        for (std::int32_t x = 0; x < rgb.width; ++x) {
            const tess::RgbQuad q = image.PixelColour(x, rgb.height - 1 - y);
            if (!(rgb.at(x, y) == tess::Rgb{q.red, q.green, q.blue})) {
                std::abort();
            }
        }
    }
    tess::test::MemoryDibFile file;
    if (!image.Encode(&file, tess::kImageTypeBmp)) {
        std::abort();
    }
    tess::DibImageBMP again;
    if (!again.Decode(file.bytes) || again.Width() != image.Width() ||
        again.Height() != image.Height()) {
        std::abort();
    }
    for (std::uint32_t y = 0; y < image.Height(); ++y) {
        for (std::uint32_t x = 0; x < image.Width(); ++x) {
            const auto sx = static_cast<std::int32_t>(x);
            const auto sy = static_cast<std::int32_t>(y);
            if (!(image.PixelColour(sx, sy) == again.PixelColour(sx, sy))) {
                std::abort();
            }
        }
    }
    return 0;
}
