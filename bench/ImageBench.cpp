// Speed of the picture class: reading and writing a board-sized BMP.
#include "image/DibImage.h"
#include "image/DibImageBMP.h"
#include "tests/image/MemoryDibFile.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

tess::DibImage board() {
    tess::DibImage image;
    image.Create(500, 400, 24, tess::kImageTypeNone);
    for (std::int32_t y = 0; y < 400; ++y) {
        for (std::int32_t x = 0; x < 500; ++x) {
            // The colours depend on x and y alone, so each call of board() gives the same picture.
            // The largest sum, 45738452, stays well within 32 bits.
            image.SetPixelColour(x, y, static_cast<std::uint32_t>(x * 7919 + y * 104729));
        }
    }
    return image;
}

void BM_EncodeBmp500x400(benchmark::State& state) {
    tess::DibImage image = board();
    for (auto _ : state) {
        tess::test::MemoryDibFile file;
        // The pixels take 500 * 400 * 3 = 600000 bytes and the BMP headers 54, so the buffer need
        // not grow while Encode writes.
        file.bytes.reserve(600100);
        benchmark::DoNotOptimize(image.Encode(&file, tess::kImageTypeBmp));
    }
}
BENCHMARK(BM_EncodeBmp500x400)->Unit(benchmark::kMicrosecond);

void BM_DecodeBmp500x400(benchmark::State& state) {
    tess::DibImage image = board();
    tess::test::MemoryDibFile file;
    // Encoded once, outside the timed loop, so that only decoding is measured.
    image.Encode(&file, tess::kImageTypeBmp);
    for (auto _ : state) {
        tess::DibImageBMP decoded;
        benchmark::DoNotOptimize(decoded.Decode(file.bytes));
    }
}
BENCHMARK(BM_DecodeBmp500x400)->Unit(benchmark::kMicrosecond);

void BM_FlipRows500x400(benchmark::State& state) {
    tess::DibImage image = board();
    for (auto _ : state) {
        // The picture is not rebuilt between iterations; each call works on what the last one
        // left.
        benchmark::DoNotOptimize(image.FlipRows());
    }
}
BENCHMARK(BM_FlipRows500x400)->Unit(benchmark::kMicrosecond);

void BM_CombineXor500x400(benchmark::State& state) {
    tess::DibImage image = board();
    // Equal to image at the start, as both come from board().
    const tess::DibImage other = board();
    for (auto _ : state) {
        benchmark::DoNotOptimize(image.Combine(other, tess::DibImage::kCombineXor, 0, 0, false, 0));
    }
}
BENCHMARK(BM_CombineXor500x400)->Unit(benchmark::kMicrosecond);

} // namespace
