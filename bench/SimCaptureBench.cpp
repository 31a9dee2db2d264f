// How long the simulated desktop takes to hand out one capture of the game
// window: scenario tests take one per reading, hundreds per game.
#include "platform/sim/SimPicturePage.h"
#include "platform/sim/SimWorld.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tess;
using namespace tess::platform::sim;

RgbImage gameSizedPicture() {
    RgbImage picture(960, 580);
    for (std::int32_t y = 0; y < picture.height; ++y) {
        for (std::int32_t x = 0; x < picture.width; ++x) {
            picture.set(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90});
        }
    }
    return picture;
}

void BM_CaptureBrowserWindow(benchmark::State& state) {
    SimPicturePage page(gameSizedPicture());
    SimWorld world;
    const StandardDesktop scene = world.addStandardDesktop({.page = &page, .zoomPercent = 100});
    const Rect r = world.desktop().outerRect(scene.browser);
    RgbImage out;
    for (auto _ : state) {
        world.desktop().capture({r.left, r.top, r.right - 1, r.bottom - 1}, out);
        benchmark::DoNotOptimize(out.data.data());
    }
}
BENCHMARK(BM_CaptureBrowserWindow)->Unit(benchmark::kMillisecond);

// A page that says it has not changed: the capture reuses its last painting,
// so this measures the desktop's own share.
class StillPage final : public SimPage {
  public:
    explicit StillPage(RgbImage picture) : inner_(std::move(picture)) {}
    void paint(RgbImage& canvas) override { inner_.paint(canvas); }
    std::uint64_t paintRevision() const override { return 1; }

  private:
    SimPicturePage inner_;
};

void BM_CaptureBrowserWindowUnchangedPage(benchmark::State& state) {
    StillPage page(gameSizedPicture());
    SimWorld world;
    const StandardDesktop scene = world.addStandardDesktop({.page = &page, .zoomPercent = 100});
    const Rect r = world.desktop().outerRect(scene.browser);
    RgbImage out;
    for (auto _ : state) {
        world.desktop().capture({r.left, r.top, r.right - 1, r.bottom - 1}, out);
        benchmark::DoNotOptimize(out.data.data());
    }
}
BENCHMARK(BM_CaptureBrowserWindowUnchangedPage)->Unit(benchmark::kMillisecond);

void BM_CaptureSmallSquare(benchmark::State& state) {
    SimPicturePage page(gameSizedPicture());
    SimWorld world;
    world.addStandardDesktop({.page = &page, .zoomPercent = 100});
    RgbImage out;
    for (auto _ : state) {
        world.desktop().capture({600, 400, 650, 450}, out);
        benchmark::DoNotOptimize(out.data.data());
    }
}
BENCHMARK(BM_CaptureSmallSquare)->Unit(benchmark::kMicrosecond);

} // namespace
