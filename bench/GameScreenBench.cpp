// One screen reading of the table screen during auto-play, and one reading of
// the picked piece, on a 1920x1080 simulated desktop. The page says it has
// not changed, so the simulated capture reuses its painting and the figures
// are the reading's own (plus the copy of the window a real capture makes).
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"
#include "platform/sim/SimPicturePage.h"
#include "platform/sim/SimWorld.h"
#include "practice/sim/PracticePage.h"
#include "settings/AppSettings.h"
#include "solver/SolverState.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <utility>

namespace {

using namespace tess;
using namespace tess::platform::sim;

constexpr Point kAnchor{700, 200};
constexpr Rgb kPieceBlue{40, 90, 200};
constexpr Rgb kRed{255, 0, 0};

class StillPage final : public SimPage {
  public:
    explicit StillPage(RgbImage picture) : inner_(std::move(picture), {236, 236, 236}) {}
    void paint(RgbImage& canvas) override { inner_.paint(canvas); }
    std::uint64_t paintRevision() const override { return 1; }

  private:
    SimPicturePage inner_;
};

// The table screen in page coordinates (the page starts at window (4, 80)):
// the anchor, the bare board with loose pieces around it, one picked piece
// with its red outline, and the yellow slot grid switched on.
RgbImage tableFrame() {
    RgbImage frame(1300, 900, {236, 236, 236});
    const Point offset{4, 80};
    auto set = [&](Point w, Rgb c) { frame.set(w.x - offset.x, w.y - offset.y, c); };
    auto draw = [&](std::int32_t id, Point topLeft) {
        const BoardImage picture = loadPicture(id);
        if (picture.empty()) {
            std::abort();
        }
        for (std::int32_t y = 0; y < picture.height(); ++y) {
            for (std::int32_t x = 0; x < picture.width(); ++x) {
                set({topLeft.x + x, topLeft.y + y}, picture.pixel(x, y));
            }
        }
    };
    auto fill = [&](Rect r, Rgb c) {
        for (std::int32_t y = r.top; y <= r.bottom; ++y) {
            for (std::int32_t x = r.left; x <= r.right; ++x) {
                set({x, y}, c);
            }
        }
    };
    draw(157, {kAnchor.x - 9, kAnchor.y - 9});
    const Point board{kAnchor.x - 520, kAnchor.y + 65};
    draw(176, board);
    for (std::int32_t i = 0; i < 12; ++i) {
        const Point at{board.x + 10 + (i % 4) * 120, board.y + 20 + (i / 4) * 130};
        fill({at.x, at.y, at.x + 90, at.y + 50}, kPieceBlue);
    }
    // The picked piece lies in the middle, outlined in red.
    const Rect picked{board.x + 200, board.y + 180, board.x + 290, board.y + 230};
    fill(picked, kPieceBlue);
    fill({picked.left, picked.top, picked.right, picked.top}, kRed);
    fill({picked.left, picked.bottom, picked.right, picked.bottom}, kRed);
    fill({picked.left, picked.top, picked.left, picked.bottom}, kRed);
    fill({picked.right, picked.top, picked.right, picked.bottom}, kRed);
    fill({kAnchor.x - 545, kAnchor.y + 100, kAnchor.x - 526, kAnchor.y + 109}, {255, 220, 0});
    draw(184, {kAnchor.x - 16, kAnchor.y + 367});
    return frame;
}

struct Scene {
    Scene() : page(tableFrame()) {
        resetGameScreenState();
        resetSolverState();
        resetControllerFlags();
        resetAppSettings();
        resetPixelState();
        desktop = world.addStandardDesktop({.page = &page, .zoomPercent = 100});
        screen.gameWindow = desktop.browser;
    }
    StillPage page;
    SimWorld world;
    platform::ScopedInstall installed{world.platform()};
    StandardDesktop desktop;
    GameScreen screen;
};

void BM_ReadScreenTableDuringAutoPlay(benchmark::State& state) {
    Scene scene;
    // The sweep finds the table first, as the readings before would.
    for (int i = 0; i < 7 && !scene.screen.locateGameArea(); ++i) {
    }
    if (!(scene.screen.anchor == kAnchor)) {
        state.SkipWithError("the table was not found");
        return;
    }
    controllerFlags().autoPlayActive = true;
    appSettings().NewGameWhenStuck = false;
    gameScreenState().reading.tablePhaseDone = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.screen.readScreen());
    }
    if (solverState().seenPieces.size() != 1) {
        state.SkipWithError("the picked piece was not read");
    }
}
BENCHMARK(BM_ReadScreenTableDuringAutoPlay)->Unit(benchmark::kMillisecond);

// The practice table after "Start", its card dismissed, during auto-play.
void BM_ReadScreenPracticeTableDuringAutoPlay(benchmark::State& state) {
    resetGameScreenState();
    resetSolverState();
    resetControllerFlags();
    resetAppSettings();
    resetPixelState();
    practice::PracticePage page({.seed = 1, .pieceCount = 40});
    SimWorld world;
    platform::ScopedInstall installed(world.platform());
    world.addStandardDesktop({.page = &page, .zoomPercent = 100});
    auto click = [&](std::int32_t k) {
        const Rect r = *page.table().elementArea(k);
        const Point at{(r.left + r.right) / 2 + practice::kGameAreaInPage.x,
                       (r.top + r.bottom) / 2 + practice::kGameAreaInPage.y};
        page.mouseDown(at, platform::MouseButton::Left, true);
        page.mouseUp(at, platform::MouseButton::Left, true);
    };
    for (int i = 0; i < 12 && (page.table().screen() != practice::Screen::Table ||
                               page.table().state().card != practice::TableCard::None);
         ++i) {
        click(page.table().shownElements().front());
    }
    GameScreen screen;
    for (int i = 0; i < 7 && !screen.locateGameArea(); ++i) {
    }
    if (gameScreenState().area.screenKind != 3) {
        state.SkipWithError("the practice table was not found");
        return;
    }
    controllerFlags().autoPlayActive = true;
    appSettings().NewGameWhenStuck = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.readScreen());
    }
    if (solverState().boardQueue.empty()) {
        state.SkipWithError("the board step queued nothing");
    }
}
BENCHMARK(BM_ReadScreenPracticeTableDuringAutoPlay)->Unit(benchmark::kMillisecond);

void BM_ReadPieceInHand(benchmark::State& state) {
    Scene scene;
    scene.screen.anchor = kAnchor;
    takeWindowSnapshot(scene.desktop.browser);
    for (auto _ : state) {
        scene.screen.readPieceInHand();
    }
    if (solverState().seenPieces.size() != 1) {
        state.SkipWithError("the picked piece was not read");
    }
}
BENCHMARK(BM_ReadPieceInHand)->Unit(benchmark::kMicrosecond);

} // namespace
