// The assistant's own screen reading, solver and move playing against the
// practice table on the simulated desktop: the 40-piece game traced in
// practice/README.md, played for real from the table's frames.
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "pixels/PixelState.h"
#include "platform/Platform.h"
#include "platform/sim/SimWorld.h"
#include "practice/sim/PracticePage.h"
#include "settings/AppSettings.h"
#include "solver/Engine.h"
#include "solver/SolverState.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace tess::practice {
namespace {

class AssistantPlays : public ::testing::TestWithParam<std::uint32_t> {
  protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll() {
        resetGameScreenState();
        resetSolverState();
        resetControllerFlags();
        resetAppSettings();
        resetPixelState();
    }
};

// Reads and plays every 200 ms of virtual time until the puzzle's results
// card shows; the number of readings it took.
std::int32_t playToTheResultsCard(PracticePage& page, platform::sim::SimWorld& world) {
    // The solver's search runs on the calling thread, so that the run does
    // not depend on real time.
    solverState().launchWorker = [](std::function<void()> body) {
        body();
        return true;
    };
    controllerFlags().autoPlayActive = true;
    appSettings().AlwaysPlayAgain = false;

    GameScreen screen;
    Engine engine;
    const Table& table = page.table();
    std::int32_t readings = 0;
    for (; readings < 500 && table.screen() != Screen::ResultsCard; ++readings) {
        if (!screen.hasGameWindow()) {
            screen.findGameWindow();
        }
        const ScreenState state = screen.readScreen();
        if (!GameScreen::screenBehind()) {
            screen.playActions(engine.nextActions(state));
        }
        world.runFor(200);
    }
    return readings;
}

TEST_P(AssistantPlays, AFortyPiecePuzzleFromTheLobbyToTheResultsCard) {
    PracticePage page({.seed = GetParam(), .pieceCount = 40});
    platform::sim::SimWorld world({.randomSeed = GetParam()});
    platform::ScopedInstall install(world.platform());
    world.addStandardDesktop({.page = &page, .zoomPercent = 100});
    const std::int32_t readings = playToTheResultsCard(page, world);
    SCOPED_TRACE(::testing::Message() << readings << " readings");
    const Table& table = page.table();
    ASSERT_EQ(table.screen(), Screen::ResultsCard);
    EXPECT_EQ(table.state().score, 400);
    const TableCounts& counts = table.counts();
    EXPECT_EQ(counts.correctDrops, 40);
    EXPECT_EQ(counts.wrongDrops, 0);
    EXPECT_EQ(counts.gamesStarted, 1);
    EXPECT_EQ(counts.gamesAbandoned, 0);
    EXPECT_EQ(counts.putAway, 18);
    EXPECT_EQ(counts.clicks[11], 1); // the drawer closed with its handle
    EXPECT_GE(counts.clicks[12], 4); // rulers on and off in both phases
    EXPECT_EQ(solverState().seenPieces.size(), 40u);
}

// A page on a busy machine: every frame late, or now and then no repaint for
// a while, in the middle of a drag as well. A reading that took a frame from
// before the assistant's own last move for the board would drag pieces that
// are no longer there and toggle the rulers twice. One that took a frame from
// the middle of a drag for its end let a piece go beside its place, still
// picked; taking the next piece out of the side tray then left it unpicked
// outside the middle, where nothing picks it again, until the game was given
// up.
struct Load {
    Tick lag = 0;
    Tick stallEvery = 0;
    Tick stallLength = 0;
};
constexpr std::array<Load, 4> kLoads{{{300, 0, 0}, {800, 0, 0}, {0, 1300, 1000}, {0, 2300, 700}}};

class AssistantPlaysABusyPage : public AssistantPlays {};

TEST_P(AssistantPlaysABusyPage, TheWholePuzzleWithoutAWrongDropOrANewGame) {
    const Load load = kLoads[GetParam()];
    PracticePage page({.seed = 1, .pieceCount = 40});
    page.setLag(load.lag);
    page.setStalls(load.stallEvery, load.stallLength);
    platform::sim::SimWorld world({.randomSeed = 1});
    platform::ScopedInstall install(world.platform());
    world.addStandardDesktop({.page = &page, .zoomPercent = 100});
    const std::int32_t readings = playToTheResultsCard(page, world);
    SCOPED_TRACE(::testing::Message()
                 << readings << " readings, lag " << load.lag << " ms, stalls of "
                 << load.stallLength << " ms every " << load.stallEvery << " ms");
    const Table& table = page.table();
    ASSERT_EQ(table.screen(), Screen::ResultsCard);
    const TableCounts& counts = table.counts();
    EXPECT_EQ(counts.correctDrops, 40);
    EXPECT_EQ(counts.wrongDrops, 0);
    EXPECT_EQ(counts.gamesStarted, 1);
    EXPECT_EQ(counts.gamesAbandoned, 0);
}

INSTANTIATE_TEST_SUITE_P(Loads, AssistantPlaysABusyPage,
                         ::testing::Range(0u, static_cast<std::uint32_t>(kLoads.size())));

// Seeds whose first puzzle shows no card or the "Shuffle?" card.
INSTANTIATE_TEST_SUITE_P(Seeds, AssistantPlays, ::testing::Values(1u, 2u, 4u));

} // namespace
} // namespace tess::practice
