// One step of the game-area sweep while the game is not on the screen: the
// window snapshot and the six screen kinds' pictures searched in a quarter of
// a 1920 x 1080 browser window. The monitoring pass runs one per reading.
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "pixels/PixelState.h"
#include "platform/sim/SimPicturePage.h"
#include "platform/sim/SimWorld.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tess;
using namespace tess::platform::sim;

// A busy page without any of the game's pictures on it.
RgbImage gradientPicture(std::int32_t width, std::int32_t height) {
    RgbImage picture(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            picture.set(x, y,
                        {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                         static_cast<std::uint8_t>((x + y) / 8)});
        }
    }
    return picture;
}

// A page that has not changed since its last painting, as between two
// readings of a still browser page.
class StillPage final : public SimPage {
  public:
    explicit StillPage(RgbImage picture) : inner_(std::move(picture)) {}
    void paint(RgbImage& canvas) override { inner_.paint(canvas); }
    std::uint64_t paintRevision() const override { return 1; }

  private:
    SimPicturePage inner_;
};

void runSweepStep(benchmark::State& state, std::int32_t step) {
    resetGameScreenState();
    resetControllerFlags();
    resetPixelState();
    StillPage page(gradientPicture(1920, 1080));
    SimWorld world;
    const StandardDesktop scene = world.addStandardDesktop(
        {.page = &page, .zoomPercent = 100, .browserRect = {0, 0, 1920, 1080}});
    tess::platform::ScopedInstall installed(world.platform());
    controllerFlags().mainWindowHandle = scene.assistant;
    GameScreen screen;
    for (auto _ : state) {
        // The step before the one measured, so every call searches the same
        // part of the window.
        gameScreenState().area.searchStep = step - 1;
        const bool found = screen.locateGameArea();
        benchmark::DoNotOptimize(found);
    }
    if (screen.gameWindow != scene.browser || screen.isGameAreaKnown()) {
        state.SkipWithError("the sweep did not run on the browser, or found a game");
    }
    resetGameScreenState();
    resetPixelState();
}

void BM_SweepStepQuarterGameNotFound(benchmark::State& state) {
    runSweepStep(state, 1);
}
BENCHMARK(BM_SweepStepQuarterGameNotFound)->Unit(benchmark::kMillisecond);

void BM_SweepStepHorizontalStripGameNotFound(benchmark::State& state) {
    runSweepStep(state, 6);
}
BENCHMARK(BM_SweepStepHorizontalStripGameNotFound)->Unit(benchmark::kMillisecond);

} // namespace
