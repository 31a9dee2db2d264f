// Speed of the pixel toolkit's scans. Goal: a quarter-window anchor search
// (19x19 in 960x540) well under 2 ms, and the pixel work of one screen
// reading in a few milliseconds.
#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

using tess::BoardImage;
using tess::Rgb;

BoardImage noisy(std::int32_t w, std::int32_t h, std::uint32_t seed) {
    BoardImage image(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            // A linear congruential step that relies on unsigned wrap-around; the same seed always
            // gives the same picture. The colours skip the lowest eight bits, which repeat after
            // short periods: bit 0 merely alternates.
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y,
                           Rgb{static_cast<std::uint8_t>(seed >> 24),
                               static_cast<std::uint8_t>(seed >> 16),
                               static_cast<std::uint8_t>(seed >> 8)});
        }
    }
    return image;
}

// Nothing is clipped here: the caller must choose x0 and y0 so that `from` fits inside `into`.
void paste(BoardImage& into, const BoardImage& from, std::int32_t x0, std::int32_t y0) {
    for (std::int32_t y = 0; y < from.height(); ++y) {
        for (std::int32_t x = 0; x < from.width(); ++x) {
            into.setPixel(x0 + x, y0 + y, from.pixel(x, y));
        }
    }
}

// Args: background (0 noisy; 1 flat green felt; 2 flat in the pattern's own
// first colour, the worst case, where every candidate passes the first pixel
// and compares on), present at the far end (1) or absent (0), colourTolerance.
void BM_FindTemplate19x19In960x540(benchmark::State& state) {
    const auto background = state.range(0);
    const bool present = state.range(1) == 1;
    const auto tolerance = static_cast<int>(state.range(2));
    const BoardImage pattern = tess::loadPicture(157);
    BoardImage hay = background == 0   ? noisy(960, 540, 42)
                     : background == 1 ? BoardImage(960, 540, Rgb{40, 110, 60})
                                       : BoardImage(960, 540, pattern.pixel(0, 0));
    if (present) {
        // The last place where a 19 x 19 pattern fits: columns 941 to 959 and rows 521 to 539. The
        // literal 19 has to match the size of picture 157.
        paste(hay, pattern, 960 - 19, 540 - 19);
    }
    // The tolerance is shared state rather than an argument of findTemplate, hence the reset after
    // the loop: otherwise it would carry over into the benchmarks that run later.
    tess::pixelState().colourTolerance = tolerance;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tess::findTemplate(hay, pattern));
    }
    tess::resetPixelState();
}
// Three backgrounds, two presences and two tolerances make 12 runs.
BENCHMARK(BM_FindTemplate19x19In960x540)
    ->ArgNames({"background", "present", "tolerance"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 25}})
    ->Unit(benchmark::kMicrosecond);

// Args: scan order; the colour is absent, so every pixel is examined.
void BM_FindColour560x432(benchmark::State& state) {
    // The argument is cast unchecked, so the range 0 to 3 registered below must stay within the
    // values of ScanOrder.
    const auto order = static_cast<tess::ScanOrder>(state.range(0));
    const BoardImage piece = noisy(560, 432, 7);
    const Rgb red{255, 0, 0};
    BoardImage area = piece;
    for (std::int32_t y = 0; y < 432; ++y) {
        for (std::int32_t x = 0; x < 560; ++x) {
            // Noise can hit pure red by chance, and one such pixel could end the search early.
            // Moving it to 254 keeps the colour absent while hardly changing the picture.
            if (area.pixel(x, y) == red) {
                area.setPixel(x, y, Rgb{254, 0, 0});
            }
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tess::findColour(area, red, tess::Rect{0, 0, 560, 432}, order, false));
    }
}
BENCHMARK(BM_FindColour560x432)->ArgName("order")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_CountColour500x400(benchmark::State& state) {
    // Built before the loop, so the cost of making the noise is not in the figure.
    const BoardImage board = noisy(500, 400, 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tess::countColour(board, Rgb{255, 220, 0}, 5));
    }
}
BENCHMARK(BM_CountColour500x400)->Unit(benchmark::kMicrosecond);

void BM_ThresholdTwoColours500x400(benchmark::State& state) {
    const BoardImage board = noisy(500, 400, 5);
    // Declared outside the loop, so that constructing it is not timed and each iteration hands
    // over the same object.
    BoardImage out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tess::thresholdTwoColours(board, Rgb{0, 0, 0}, Rgb{255, 255, 255}, 25, out));
    }
}
BENCHMARK(BM_ThresholdTwoColours500x400)->Unit(benchmark::kMicrosecond);

// Includes loading picture 176 from the executable, as every call does.
void BM_DifferenceFromPicture500x400(benchmark::State& state) {
    // The board is picture 176 itself, so the comparison runs on two equal pictures.
    const BoardImage board = tess::loadPicture(176);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tess::differenceFromPicture(176, board));
    }
}
BENCHMARK(BM_DifferenceFromPicture500x400)->Unit(benchmark::kMicrosecond);

void BM_LoadPicture500x400(benchmark::State& state) {
    for (auto _ : state) {
        // The returned picture is destroyed in each iteration, so the time includes freeing it as
        // well as loading it.
        benchmark::DoNotOptimize(tess::loadPicture(176));
    }
}
BENCHMARK(BM_LoadPicture500x400)->Unit(benchmark::kMicrosecond);

void BM_ImageFingerprint500x400(benchmark::State& state) {
    const BoardImage board = noisy(500, 400, 9);
    for (auto _ : state) {
        // The result goes to DoNotOptimize so that the compiler cannot drop a call whose value is
        // otherwise unused.
        benchmark::DoNotOptimize(tess::imageFingerprint(board));
    }
}
BENCHMARK(BM_ImageFingerprint500x400)->Unit(benchmark::kMicrosecond);

void BM_CropBoardFromSnapshot(benchmark::State& state) {
    const BoardImage snapshot = noisy(1280, 1024, 11);
    for (auto _ : state) {
        // With inclusive edges this is 799 - 300 + 1 = 500 by 599 - 200 + 1 = 400 pixels, the
        // board size used above, and it lies wholly inside the 1280 x 1024 snapshot.
        benchmark::DoNotOptimize(tess::cropImage(snapshot, tess::Rect{300, 200, 799, 599}));
    }
}
BENCHMARK(BM_CropBoardFromSnapshot)->Unit(benchmark::kMicrosecond);

} // namespace
