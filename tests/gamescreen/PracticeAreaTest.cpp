// The window search, the game-area sweep and the score reading against the
// practice table in the simulated browser: the anchors found are the ones
// the table draws, and the score read is the one it shows.
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "pixels/PixelState.h"
#include "platform/sim/SimWorld.h"
#include "practice/TableLayout.h"
#include "practice/sim/PracticePage.h"
#include "settings/AppSettings.h"
#include "solver/SolverState.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace tess {
namespace {

using practice::PieceLocation;
using practice::Screen;

// Each screen's anchor picture centre (game area) and kind, as the table's
// layout gives them.
struct ScreenAnchor {
    Point gameArea;
    std::int32_t kind;
};

const std::map<Screen, ScreenAnchor>& screenAnchors() {
    static const std::map<Screen, ScreenAnchor> anchors = {
        {Screen::Lobby, {{150, 100}, 1}},       {Screen::Chooser, {{200, 200}, 2}},
        {Screen::StartDialog, {{400, 300}, 6}}, {Screen::Table, {{560, 80}, 3}},
        {Screen::ResultsCard, {{560, 80}, 3}},  {Screen::Bonus, {{150, 60}, 5}},
        {Screen::TimesUp, {{760, 150}, 4}},     {Screen::Tokens, {{300, 150}, 4}},
    };
    return anchors;
}

class PracticeArea : public ::testing::Test {
  protected:
    void start(std::uint32_t seed, std::int32_t zoom = 100, std::string assistantClass = "#32770") {
        // The old world goes only after its platform is uninstalled.
        installed_.reset();
        resetAll();
        screen_ = {};
        page_ = std::make_unique<practice::PracticePage>(
            practice::TableOptions{.seed = seed, .pieceCount = 40});
        world_ = std::make_unique<platform::sim::SimWorld>();
        installed_ = std::make_unique<platform::ScopedInstall>(world_->platform());
        scene_ = world_->addStandardDesktop({.page = page_.get(),
                                             .zoomPercent = zoom,
                                             .assistantClassName = std::move(assistantClass)});
        controllerFlags().mainWindowHandle = scene_.assistant;
        gameAreaInWindow_ = world_->desktop().pageOffset(scene_.browser);
        gameAreaInWindow_.x += practice::kGameAreaInPage.x;
        gameAreaInWindow_.y += practice::kGameAreaInPage.y;
    }
    void TearDown() override {
        installed_.reset();
        resetAll();
    }
    static void resetAll() {
        resetGameScreenState();
        resetSolverState();
        resetControllerFlags();
        resetAppSettings();
        resetPixelState();
    }

    practice::Table& table() { return page_->table(); }
    Point toWindow(Point gameArea) const {
        return {gameArea.x + gameAreaInWindow_.x, gameArea.y + gameAreaInWindow_.y};
    }
    Point inPage(Point gameArea) const {
        return {gameArea.x + practice::kGameAreaInPage.x, gameArea.y + practice::kGameAreaInPage.y};
    }
    void click(Point gameArea) {
        page_->mouseDown(inPage(gameArea), platform::MouseButton::Left, true);
        page_->mouseUp(inPage(gameArea), platform::MouseButton::Left, true);
    }
    void clickElement(std::int32_t k) {
        const std::optional<Rect> area = table().elementArea(k);
        ASSERT_TRUE(area) << "element " << k;
        click({(area->left + area->right) / 2, (area->top + area->bottom) / 2});
    }

    // Readings (half a second apart) until the area is found; how many it
    // took, or 0.
    std::int32_t locate(std::int32_t limit = 8) {
        for (std::int32_t i = 1; i <= limit; ++i) {
            if (screen_.locateGameArea()) {
                return i;
            }
            world_->runFor(500);
        }
        return 0;
    }

    // The area found on the table's current screen is the screen's anchor.
    void expectAnchorOfCurrentScreen() {
        const Screen s = table().screen();
        SCOPED_TRACE(practice::screenName(s));
        seen_.insert(s);
        ASSERT_GT(locate(), 0);
        const ScreenAnchor& expected = screenAnchors().at(s);
        EXPECT_EQ(screen_.gameWindow, scene_.browser);
        EXPECT_EQ(screen_.anchor, toWindow(expected.gameArea));
        EXPECT_EQ(gameScreenState().area.screenKind, expected.kind);
        if (expected.kind == 4) {
            EXPECT_EQ(gameScreenState().area.anchorInLeftThird, s == Screen::Tokens);
        }
        // The next reading looks only around the anchor and finds it again.
        EXPECT_TRUE(screen_.locateGameArea());
        EXPECT_EQ(gameScreenState().area.searchStep, 7);
        EXPECT_EQ(gameScreenState().area.lockedGameWindow, scene_.browser);
    }

    // Lobby to the table, checking every screen on the way.
    void goToTable() {
        for (int step = 0; step < 12 && table().screen() != Screen::Table; ++step) {
            expectAnchorOfCurrentScreen();
            clickElement(table().shownElements().front());
        }
        ASSERT_EQ(table().screen(), Screen::Table);
        for (int step = 0; step < 3 && table().state().card != practice::TableCard::None; ++step) {
            clickElement(table().shownElements().front());
        }
        expectAnchorOfCurrentScreen();
    }

    // Every piece but one placed, the last one dragged home.
    void finishPuzzle() {
        const auto count = static_cast<std::int32_t>(table().state().pieces.size());
        std::int32_t last = -1;
        for (std::int32_t k = 0; k < count; ++k) {
            const auto& piece = table().state().pieces[static_cast<std::size_t>(k)];
            if (piece.location == PieceLocation::Table && last < 0) {
                last = k;
            } else if (piece.location != PieceLocation::Placed) {
                table().placePiece(k, PieceLocation::Placed, {0, 0});
            }
        }
        ASSERT_GE(last, 0);
        const std::optional<Point> body = table().bodyPoint(last);
        ASSERT_TRUE(body);
        const Point now = practice::layout::toGameArea(
            table().state().pieces[static_cast<std::size_t>(last)].position);
        const Point home = table().homeInGameArea(last);
        const Point target{body->x + home.x - now.x, body->y + home.y - now.y};
        page_->mouseDown(inPage(*body), platform::MouseButton::Left, true);
        page_->mouseMove(inPage(target));
        page_->mouseUp(inPage(target), platform::MouseButton::Left, true);
    }

    std::unique_ptr<practice::PracticePage> page_;
    std::unique_ptr<platform::sim::SimWorld> world_;
    std::unique_ptr<platform::ScopedInstall> installed_;
    platform::sim::StandardDesktop scene_;
    Point gameAreaInWindow_;
    GameScreen screen_;
    std::set<Screen> seen_;
};

TEST_F(PracticeArea, EveryScreensAnchorIsFoundAndTheEndScreensScoresRead) {
    std::int32_t scoresRead = 0;
    std::int32_t tokensRead = 0;
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        start(seed);
        goToTable();
        finishPuzzle();
        ASSERT_EQ(table().screen(), Screen::ResultsCard);
        expectAnchorOfCurrentScreen();
        EXPECT_GT(table().state().score, 0);
        EXPECT_EQ(screen_.readScore(), table().state().score) << "results card";
        ++scoresRead;

        clickElement(14);
        ASSERT_EQ(table().screen(), Screen::Bonus);
        expectAnchorOfCurrentScreen();
        if (table().elementArea(0)) {
            clickElement(0);
            ASSERT_EQ(table().screen(), Screen::Tokens);
            expectAnchorOfCurrentScreen();
            // The tokens screen shows the tokens where the score would be.
            EXPECT_EQ(screen_.readScore(), table().state().tokens) << "tokens";
            ++tokensRead;
        }
        clickElement(table().shownElements().front());
        ASSERT_EQ(table().screen(), Screen::Lobby);

        goToTable();
        world_->runFor(practice::Table::kTimeLimit + 1000);
        ASSERT_EQ(table().screen(), Screen::TimesUp);
        expectAnchorOfCurrentScreen();
        EXPECT_EQ(screen_.readScore(), table().state().score) << "time's up";
        ++scoresRead;
    }
    EXPECT_EQ(scoresRead, 6);
    EXPECT_GT(tokensRead, 0);
    EXPECT_EQ(seen_.size(), screenAnchors().size());
}

TEST_F(PracticeArea, TheGameIsFoundOnlyOnceTheZoomIsReset) {
    start(1, 110);
    // At 110 % no picture matches; the zoom keys go out after three seconds
    // with the browser in front, and the sweep then finds the lobby.
    const std::int32_t calls = locate(20);
    ASSERT_GT(calls, 0);
    EXPECT_EQ(world_->desktop().zoom(scene_.browser), 100);
    EXPECT_GE(world_->clock().tickCount(), 3000u);
    EXPECT_EQ(screen_.anchor, toWindow({150, 100}));
}

TEST_F(PracticeArea, TheAssistantsOwnWindowInFrontIsPassedOver) {
    // Under a class name that no list excludes, large and in front.
    start(1, 100, "TessarineMain");
    world_->desktop().moveWindow(scene_.assistant, {200, 100, 900, 700}, true);
    world_->desktop().bringToFront(scene_.assistant);
    ASSERT_EQ(screen_.listCandidateWindows().front(), scene_.assistant);
    EXPECT_TRUE(screen_.findGameWindow());
    EXPECT_EQ(screen_.gameWindow, scene_.browser);
}

TEST_F(PracticeArea, AMinimisedGameWindowIsLetGoAndFoundAgainWhenRestored) {
    start(1);
    ASSERT_GT(locate(), 0);
    ASSERT_TRUE(screen_.locateGameArea());
    ASSERT_EQ(gameScreenState().area.lockedGameWindow, scene_.browser);
    world_->desktop().minimise(scene_.browser);
    // The notepad behind is a candidate, but the game is not in it.
    EXPECT_FALSE(screen_.locateGameArea());
    EXPECT_EQ(gameScreenState().area.lockedGameWindow, kNoWindow);
    EXPECT_FALSE(screen_.locateGameArea());
    EXPECT_NE(screen_.gameWindow, scene_.browser);
    world_->desktop().restore(scene_.browser);
    ASSERT_GT(locate(), 0);
    EXPECT_EQ(screen_.gameWindow, scene_.browser);
    EXPECT_EQ(screen_.anchor, toWindow({150, 100}));
}

TEST_F(PracticeArea, PlayedClicksAndDragsReachTheTable) {
    start(2);
    controllerFlags().autoPlayActive = true;
    // The lobby's Play button, at its rectangle as the reading narrows it.
    ASSERT_GT(locate(), 0);
    const ScreenState lobby = screen_.readScreen();
    ASSERT_EQ(lobby[1], 'X');
    ASSERT_TRUE(screen_.playActions({1}));
    EXPECT_EQ(table().screen(), Screen::Chooser);
    EXPECT_EQ(table().counts().clicks[1], 1);

    goToTable();
    // A loose piece dragged from its body to where that body point lies when
    // the piece is home: the table takes it as a correct drop.
    std::int32_t piece = -1;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(table().state().pieces.size()); ++k) {
        if (table().state().pieces[static_cast<std::size_t>(k)].location == PieceLocation::Table &&
            table().bodyPoint(k)) {
            piece = k;
            break;
        }
    }
    ASSERT_GE(piece, 0);
    const Point body = *table().bodyPoint(piece);
    const Point now = practice::layout::toGameArea(
        table().state().pieces[static_cast<std::size_t>(piece)].position);
    const Point home = table().homeInGameArea(piece);
    solverState().currentMove.setTo(toWindow({body.x + home.x - now.x, body.y + home.y - now.y}));
    solverState().currentMove.setFrom(toWindow(body));
    const Tick before = world_->clock().tickCount();
    ASSERT_TRUE(screen_.playActions({kDragCurrentMove}));
    EXPECT_EQ(table().counts().correctDrops, 1);
    EXPECT_EQ(table().state().pieces[static_cast<std::size_t>(piece)].location,
              PieceLocation::Placed);
    // About a third of a second for the drag, and the pointer put back.
    const Tick took = world_->clock().tickCount() - before;
    EXPECT_GE(took, 300u);
    EXPECT_LE(took, 350u);
}

} // namespace
} // namespace tess
