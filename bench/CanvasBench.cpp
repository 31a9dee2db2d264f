// Speed of the software canvas at what one paint of the main window does:
// the pane texts, the board's scaled copy and the skin copy.
#include "canvas/FontCache.h"
#include "canvas/SoftwareCanvas.h"

#include <benchmark/benchmark.h>

namespace {

tess::RgbImage board() {
    tess::RgbImage image(506, 407);
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            image.set(x, y,
                      {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3),
                       static_cast<std::uint8_t>(x ^ y)});
        }
    }
    return image;
}

// One pane's text, with its glyphs already in the font cache (every paint
// after the first).
void BM_PaneText(benchmark::State& state) {
    tess::SoftwareCanvas canvas({227, 328}, {200, 200, 200});
    const tess::FontSpec font;
    for (auto _ : state) {
        canvas.text({9, 309, 152, 326}, "Reading the game screen", font, {0, 0, 0},
                    tess::TextAlign::LeftTop);
    }
    benchmark::DoNotOptimize(canvas.image().data.data());
}
BENCHMARK(BM_PaneText)->Unit(benchmark::kMicrosecond);

void BM_TextWidth(benchmark::State& state) {
    tess::SoftwareCanvas canvas({1, 1});
    const tess::FontSpec font;
    for (auto _ : state) {
        benchmark::DoNotOptimize(canvas.textWidth("Reading the game screen", font));
    }
}
BENCHMARK(BM_TextWidth)->Unit(benchmark::kMicrosecond);

// The first text of a run: fontconfig loads its configuration and finds the
// face, FreeType opens it and renders every glyph for the first time.
void BM_FirstTextColdCache(benchmark::State& state) {
    const tess::FontSpec font;
    for (auto _ : state) {
        tess::FontCache cache;
        benchmark::DoNotOptimize(cache.render("Reading the game screen", font));
    }
}
BENCHMARK(BM_FirstTextColdCache)->Unit(benchmark::kMillisecond);

// The hint picture's board: 506 x 407 down to 210 x 160.
void BM_StretchBoard(benchmark::State& state) {
    tess::SoftwareCanvas canvas({220, 180}, {40, 110, 60});
    const tess::RgbImage picture = board();
    for (auto _ : state) {
        canvas.stretchTransparent(picture, {1, 6, 211, 166});
    }
    benchmark::DoNotOptimize(canvas.image().data.data());
}
BENCHMARK(BM_StretchBoard)->Unit(benchmark::kMicrosecond);

void BM_SkinBlit(benchmark::State& state) {
    tess::SoftwareCanvas canvas({227, 328});
    const tess::RgbImage skin(227, 328, {210, 180, 130});
    for (auto _ : state) {
        canvas.blit(skin, {0, 0}, {227, 328}, {0, 0});
    }
    benchmark::DoNotOptimize(canvas.image().data.data());
}
BENCHMARK(BM_SkinBlit)->Unit(benchmark::kMicrosecond);

} // namespace
