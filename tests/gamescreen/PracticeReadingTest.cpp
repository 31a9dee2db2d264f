// The reading against the practice table on the simulated desktop: what the
// table shows is what the reading must see.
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
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace tess {
namespace {

using practice::PieceLocation;
using practice::Screen;

// The elements a reading with auto-play off looks for on each screen kind.
std::set<std::int32_t> elementsReadOn(std::int32_t kind, bool largePuzzle) {
    switch (kind) {
    case 1:
        return {1};
    case 2:
        return {6, 7};
    // Element 5 is the one difference between the puzzle sizes. The reading looks for it on large
    // puzzles alone, so a small puzzle must not expect it.
    case 3:
        return largePuzzle ? std::set<std::int32_t>{2, 3, 5, 8, 14, 16}
                           : std::set<std::int32_t>{2, 3, 8, 14, 16};
    case 4:
        return {14};
    case 5:
        return {0, 9, 10};
    case 6:
        return {13};
    default:
        return {};
    }
}

// The fixture shows a practice page in a simulated browser and points a GameScreen at it. Tests
// change the table with page events or placePiece, take a reading, and compare it with the table's
// own state. Three coordinate systems meet here: window points from the reading, page points for
// the mouse, and game-area points for the table.
class PracticeReading : public ::testing::Test {
  protected:
    // May be called several times in one test; each call begins with fresh shared state, a new
    // page and a new world. References taken from table() before the call are dead afterwards,
    // because the page that owns the table is replaced.
    void start(std::int32_t pieceCount, std::uint32_t seed = 1) {
        resetGameScreenState();
        resetSolverState();
        resetControllerFlags();
        resetAppSettings();
        resetPixelState();
        // The old world goes first: it shows the old page and is installed.
        installed.reset();
        world.reset();
        // The GameScreen outlives a restart, so the window and anchor from the previous world are
        // cleared; otherwise the next reading would start from a desktop that is gone.
        screen.gameWindow = kNoWindow;
        screen.anchor = {};
        page = std::make_unique<practice::PracticePage>(
            practice::TableOptions{.seed = seed, .pieceCount = pieceCount});
        world = std::make_unique<platform::sim::SimWorld>();
        installed = std::make_unique<platform::ScopedInstall>(world->platform());
        // The world gets a bare pointer to the page, so the page has to live as long as the world
        // shows it.
        const platform::sim::StandardDesktop scene =
            world->addStandardDesktop({.page = page.get(), .zoomPercent = 100});
        // Two offsets add up: where the page begins in the window, and where the game area begins
        // in the page. With a page at (8, 90) and a game area at (20, 30) in it, game-area point
        // (0, 0) is window point (28, 120).
        gameAreaInWindow = world->desktop().pageOffset(scene.browser);
        gameAreaInWindow.x += practice::kGameAreaInPage.x;
        gameAreaInWindow.y += practice::kGameAreaInPage.y;
    }
    void TearDown() override {
        installed.reset();
        resetSolverState();
        resetPixelState();
    }

    practice::Table& table() { return page->table(); }
    Point toWindow(Point gameArea) const {
        return {gameArea.x + gameAreaInWindow.x, gameArea.y + gameAreaInWindow.y};
    }
    Point toGameArea(Point window) const {
        return {window.x - gameAreaInWindow.x, window.y - gameAreaInWindow.y};
    }
    // Page events at game-area points (zoom 100 %).
    void press(Point at) {
        page->mouseDown({at.x + practice::kGameAreaInPage.x, at.y + practice::kGameAreaInPage.y},
                        platform::MouseButton::Left, true);
    }
    void release(Point at) {
        page->mouseUp({at.x + practice::kGameAreaInPage.x, at.y + practice::kGameAreaInPage.y},
                      platform::MouseButton::Left, true);
    }
    void click(Point at) {
        press(at);
        release(at);
    }
    // A failed ASSERT ends this helper, not the test that called it, so a missing element is
    // reported and the caller carries on without the click.
    void clickElement(std::int32_t k) {
        const std::optional<Rect> area = table().elementArea(k);
        ASSERT_TRUE(area) << "element " << k;
        click({(area->left + area->right) / 2, (area->top + area->bottom) / 2});
    }
    // A press on nothing: the page paints anew after a change made directly
    // on the table.
    void repaint() { click({950, 575}); }

    // Readings until the game area is found again after a change of screen
    // (the sweep takes up to six).
    ScreenState read() {
        // Stops at the first reading that knows its screen kind, so a screen already located costs
        // one reading. If all eight fail, screenKind is still 0 when the last state is returned.
        ScreenState state;
        for (int i = 0; i < 8; ++i) {
            state = screen.readScreen();
            if (gameScreenState().area.screenKind != 0) {
                break;
            }
        }
        return state;
    }
    std::string expectedState() {
        // The table may show elements that the reading does not test on this kind of screen, so
        // those are filtered out. The kind is the one left by the last reading, so a reading has
        // to come first. Ten columns stand for the 80-piece puzzle.
        const std::set<std::int32_t> looked =
            elementsReadOn(gameScreenState().area.screenKind, table().state().puzzle.columns == 10);
        std::string s = emptyScreenState();
        for (std::int32_t k : table().shownElements()) {
            if (looked.count(k) != 0) {
                s[static_cast<std::size_t>(k)] = 'X';
            }
        }
        return s;
    }
    void expectReadAsShown(const char* what) {
        SCOPED_TRACE(what);
        // The reading precedes expectedState(), which depends on the screen kind it leaves behind.
        // With kind 0 nothing would be expected and an empty state would match, so that kind is
        // ruled out before the comparison.
        const ScreenState state = read();
        ASSERT_NE(gameScreenState().area.screenKind, 0);
        EXPECT_EQ(state, expectedState());
    }
    // Lobby, chooser pages, start dialog, then the table with its card
    // dismissed, each reading checked on the way.
    void goToTable() {
        // Clicking the first shown element leads towards the table. The bound of 12 steps keeps a
        // page that stops moving on from hanging the test; the ASSERT after the loop reports it
        // instead.
        for (int step = 0; step < 12 && table().screen() != Screen::Table; ++step) {
            expectReadAsShown("before the table");
            clickElement(table().shownElements().front());
        }
        ASSERT_EQ(table().screen(), Screen::Table);
        for (int step = 0; step < 3 && table().state().card != practice::TableCard::None; ++step) {
            expectReadAsShown("a card on the table");
            clickElement(table().shownElements().front());
        }
        expectReadAsShown("the table");
    }
    bool touchesCentre(std::int32_t k) {
        const practice::PieceState& p = table().state().pieces[static_cast<std::size_t>(k)];
        const Size size = table().state().puzzle.pieces[static_cast<std::size_t>(k)].size;
        // Two boxes overlap when each begins no later than the other ends. Edges count as inside,
        // hence the minus one: a piece at x = 100 that is 60 wide ends at 159, so it touches a
        // zone starting at 159 but not one starting at 160.
        const Rect zone = practice::layout::kCentreZone;
        return p.position.x <= zone.right && p.position.x + size.width - 1 >= zone.left &&
               p.position.y <= zone.bottom && p.position.y + size.height - 1 >= zone.top;
    }

    // Declared in order of dependence, since members are destroyed in reverse: first the install,
    // then the world it installs, then the page that world shows.
    std::unique_ptr<practice::PracticePage> page;
    std::unique_ptr<platform::sim::SimWorld> world;
    std::unique_ptr<platform::ScopedInstall> installed;
    Point gameAreaInWindow;
    GameScreen screen;
};

TEST_F(PracticeReading, EveryScreenReadsAsTheTableShowsIt) {
    start(40, 2);
    goToTable();

    // The drawer opens once the table's pieces are gone.
    const std::int32_t count = static_cast<std::int32_t>(table().state().pieces.size());
    for (std::int32_t k = 0; k < count; ++k) {
        if (table().state().pieces[static_cast<std::size_t>(k)].location == PieceLocation::Table) {
            table().placePiece(k, PieceLocation::Placed, {0, 0});
        }
    }
    world->runFor(1000);
    repaint();
    ASSERT_TRUE(table().state().drawerOpen);
    expectReadAsShown("the open drawer");

    // A new game, then a finished puzzle: everything placed but one border
    // piece, which is dragged home.
    clickElement(4);
    goToTable();
    // The first loose piece found is kept back; the others, those in the drawer included, go
    // straight to Placed. Dropping the kept piece with the mouse then finishes the puzzle through
    // the page's own events.
    std::int32_t last = -1;
    for (std::int32_t k = 0; k < count; ++k) {
        if (table().state().pieces[static_cast<std::size_t>(k)].location == PieceLocation::Table &&
            last < 0) {
            last = k;
        } else {
            table().placePiece(k, PieceLocation::Placed, {0, 0});
        }
    }
    ASSERT_GE(last, 0);
    const std::optional<Point> body = table().bodyPoint(last);
    ASSERT_TRUE(body);
    const Point now = practice::layout::toGameArea(
        table().state().pieces[static_cast<std::size_t>(last)].position);
    const Point home = table().homeInGameArea(last);
    // The press is on the piece's body, not its corner, so the drop point is the grab point
    // shifted by the way home. A body point of (110, 220), a piece at (100, 200) and a home of
    // (300, 260) give a drop at (310, 280).
    const Point target{body->x + home.x - now.x, body->y + home.y - now.y};
    press(*body);
    page->mouseMove(
        {target.x + practice::kGameAreaInPage.x, target.y + practice::kGameAreaInPage.y});
    release(target);
    ASSERT_EQ(table().screen(), Screen::ResultsCard);
    expectReadAsShown("the results card");

    // Bonus, tokens, lobby; then a game that runs out of time.
    for (int step = 0; step < 4 && table().screen() != Screen::Lobby; ++step) {
        clickElement(table().shownElements().front());
        expectReadAsShown("after the results");
    }
    goToTable();
    world->runFor(practice::Table::kTimeLimit + 1000);
    ASSERT_EQ(table().screen(), Screen::TimesUp);
    expectReadAsShown("time's up");
}

// Every card the table shows reads as shown: the "Shuffle?" card with and
// without "Keep", and the tip, whose only button is element 3.
TEST_F(PracticeReading, TheTablesCardsReadAsShown) {
    start(40, 2);
    int cards = 0;
    for (int game = 0; game < 4; ++game) {
        for (int step = 0; step < 12 && table().screen() != Screen::Table; ++step) {
            read();
            clickElement(table().shownElements().front());
        }
        ASSERT_EQ(table().screen(), Screen::Table);
        if (table().state().card != practice::TableCard::None) {
            ++cards;
            expectReadAsShown("a card");
        }
        clickElement(4); // a new game
    }
    // With seed 2 exactly three of the four games open with a card. The count keeps the test from
    // passing without having met them, and it may change with the seed.
    EXPECT_EQ(cards, 3);
}

TEST_F(PracticeReading, PuzzleSizeAndSlotCentresMatchTheTable) {
    for (const auto& [pieces, seed] : {std::pair{40, 1u}, std::pair{80, 1u}, std::pair{80, 2u}}) {
        SCOPED_TRACE(std::to_string(pieces) + " pieces, seed " + std::to_string(seed));
        start(pieces, seed);
        goToTable();
        const practice::TableState& s = table().state();
        EXPECT_EQ(solverState().pieceCount, pieces);
        EXPECT_EQ(gameScreenState().reading.sizeKind,
                  pieces == 40 ? 0 : (s.largePieceMark ? 2 : 1));
        const std::vector<Point>& slots = solverState().slotCentres;
        ASSERT_EQ(slots.size(), static_cast<std::size_t>(pieces));
        for (std::size_t k = 0; k < slots.size(); ++k) {
            // Slots run row by row from the top left. Dividing by the cell size drops the place
            // within the cell, so a centre passes anywhere in its own cell: with 5 columns and
            // cells of 100 by 50, slot 7 at (249, 75) gives column 2, row 1.
            const Point board = practice::layout::toBoard(toGameArea(slots[k]));
            const auto column = static_cast<std::int32_t>(k) % s.puzzle.columns;
            const auto row = static_cast<std::int32_t>(k) / s.puzzle.columns;
            EXPECT_EQ(board.x / s.puzzle.cellSize.width, column) << "slot " << k;
            EXPECT_EQ(board.y / s.puzzle.cellSize.height, row) << "slot " << k;
        }
    }
}

TEST_F(PracticeReading, APickedPieceReadsWithTheTablesGeometry) {
    start(40, 3);
    goToTable();
    const practice::TableState& s = table().state();
    int read = 0;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(s.pieces.size()) && read < 6; ++k) {
        if (s.pieces[static_cast<std::size_t>(k)].location != PieceLocation::Table) {
            continue;
        }
        SCOPED_TRACE("piece " + std::to_string(k));
        const std::optional<Point> body = table().bodyPoint(k);
        ASSERT_TRUE(body);
        click(*body);
        ASSERT_EQ(s.picked, k);
        read++;
        // One reading of a newly picked piece must add exactly one entry; this also keeps back()
        // below from naming an older piece.
        const std::size_t before = solverState().seenPieces.size();
        screen.readScreen();
        ASSERT_EQ(solverState().seenPieces.size(), before + 1);

        const practice::PieceShape& shape = s.puzzle.pieces[static_cast<std::size_t>(k)];
        const mainType& current = gameScreenState().reading.currentPiece;
        // The reading measures right minus left, one less than the number of pixels: a shape 60
        // wide reads as 59.
        EXPECT_EQ(current.width, shape.size.width - 1);
        EXPECT_EQ(current.height, shape.size.height - 1);
        const Point box =
            practice::layout::toGameArea(s.pieces[static_cast<std::size_t>(k)].position);
        EXPECT_EQ(toGameArea({current.grabX, current.grabY}),
                  (Point{box.x + shape.size.width / 2, box.y + shape.size.height / 2}));
        // A piece's index is its home slot, counted row by row, so its row and column tell which
        // sides are on the puzzle's border. With 5 columns and 8 rows, piece 9 is in row 1, column
        // 4, and is flat on the right only.
        const auto column = k % s.puzzle.columns;
        const auto row = k / s.puzzle.columns;
        EXPECT_EQ(current.isTopFlat(), row == 0);
        EXPECT_EQ(current.isBottomFlat(), row == s.puzzle.rows - 1);
        EXPECT_EQ(current.isLeftFlat(), column == 0);
        EXPECT_EQ(current.isRightFlat(), column == s.puzzle.columns - 1);
        // The pick-up point of the list lies on the piece itself.
        const mainType& entry = solverState().seenPieces.back();
        EXPECT_TRUE(entry.present);
        EXPECT_EQ(table().pieceAt(toGameArea({entry.grabX, entry.grabY})), k);
    }
    EXPECT_EQ(read, 6);
}

TEST_F(PracticeReading, EightyPiecePuzzlesAreReadOnlyWithTheirSetting) {
    start(80, 2);
    goToTable();
    const practice::TableState& s = table().state();
    std::int32_t k = 0;
    while (s.pieces[static_cast<std::size_t>(k)].location != PieceLocation::Table) {
        ++k;
    }
    const std::optional<Point> body = table().bodyPoint(k);
    ASSERT_TRUE(body);
    click(*body);
    ASSERT_EQ(s.picked, k);

    // With Read80Pieces at its reset value the picked piece stays out of the list. The second
    // reading sees the same frame, so the setting alone makes the difference.
    screen.readScreen();
    EXPECT_TRUE(solverState().seenPieces.empty());

    appSettings().Read80Pieces = true;
    screen.readScreen();
    ASSERT_EQ(solverState().seenPieces.size(), 1u);
    const practice::PieceShape& shape = s.puzzle.pieces[static_cast<std::size_t>(k)];
    const mainType& entry = solverState().seenPieces.back();
    EXPECT_EQ(entry.width, shape.size.width - 1);
    EXPECT_EQ(entry.height, shape.size.height - 1);
    EXPECT_EQ(entry.isTopFlat(), k / s.puzzle.columns == 0);
    EXPECT_EQ(entry.isLeftFlat(), k % s.puzzle.columns == 0);
    EXPECT_EQ(table().pieceAt(toGameArea({entry.grabX, entry.grabY})), k);
}

TEST_F(PracticeReading, TheBoardStepClearsTheMiddleOfAFreshTable) {
    start(40, 4);
    goToTable();
    // Auto-play goes on after goToTable(), whose expected states hold for readings with auto-play
    // off. NewGameWhenStuck is off so that the rule for a stuck game does not look for the
    // new-game button.
    controllerFlags().autoPlayActive = true;
    appSettings().NewGameWhenStuck = false;
    const Point anchor = screen.anchor;
    auto isLoosePiece = [&](Point window) {
        return table().pieceAt(toGameArea(window)).has_value();
    };

    // Pieces lie in the middle and the rulers are off: switch them on, and
    // meanwhile bring a piece in from outside.
    ScreenState state = read();
    EXPECT_EQ(state[12], 'X');
    std::vector<Point> queue = solverState().boardQueue;
    // The queue is a flat list of pairs: the point to take from, then the point to drop at. The
    // drop place here is board point (250, 193), in the middle.
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_TRUE(isLoosePiece(queue[0]));
    EXPECT_EQ(queue[1], (Point{anchor.x - 270, anchor.y + 258}));

    // Rulers on: the leftmost piece pixel in the middle goes to the parking zone.
    clickElement(12);
    state = read();
    queue = solverState().boardQueue;
    ASSERT_GE(queue.size(), 2u);
    EXPECT_TRUE(isLoosePiece(queue[0]));
    // The parking point is random within a rectangle of 74 by 27 pixels: -331 to -258 across and
    // 108 to 134 down from the anchor.
    EXPECT_GE(queue[1].x, anchor.x - 331);
    EXPECT_LE(queue[1].x, anchor.x - 258);
    EXPECT_GE(queue[1].y, anchor.y + 108);
    EXPECT_LE(queue[1].y, anchor.y + 134);
    EXPECT_FALSE(gameScreenState().reading.tablePhaseDone);

    // The middle cleared: the phase is done and the rulers go off again.
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(table().state().pieces.size()); ++k) {
        if (table().state().pieces[static_cast<std::size_t>(k)].location == PieceLocation::Table &&
            touchesCentre(k)) {
            table().placePiece(k, PieceLocation::Table, {5, 340});
        }
    }
    repaint();
    state = read();
    EXPECT_TRUE(gameScreenState().reading.tablePhaseDone);
    // Element 12 is a toggle: the same 'X' that asked for the rulers to go on now asks for them to
    // go off.
    EXPECT_EQ(state[12], 'X');
    queue = solverState().boardQueue;
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_TRUE(isLoosePiece(queue[0]));
    EXPECT_EQ(queue[1], (Point{anchor.x - 270, anchor.y + 258}));
}

TEST_F(PracticeReading, TheBoardStepWorksTheOpenDrawer) {
    start(40, 6);
    goToTable();
    const auto count = static_cast<std::int32_t>(table().state().pieces.size());
    for (std::int32_t k = 0; k < count; ++k) {
        if (table().state().pieces[static_cast<std::size_t>(k)].location == PieceLocation::Table) {
            table().placePiece(k, PieceLocation::Placed, {0, 0});
        }
    }
    world->runFor(1000);
    ASSERT_TRUE(table().state().drawerOpen);
    for (std::int32_t k = 0; k < count; ++k) {
        if (table().state().pieces[static_cast<std::size_t>(k)].location == PieceLocation::Drawer &&
            touchesCentre(k)) {
            table().placePiece(k, PieceLocation::Drawer, {5, 200});
        }
    }
    repaint();
    controllerFlags().autoPlayActive = true;
    appSettings().NewGameWhenStuck = false;
    const Point anchor = screen.anchor;

    // The drawer's middle is bare: its phase is done and a piece comes in
    // from the drawer's wood.
    ScreenState state = read();
    EXPECT_EQ(state[16], 'X');
    EXPECT_TRUE(gameScreenState().reading.drawerPhaseDone);
    std::vector<Point> queue = solverState().boardQueue;
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_TRUE(table().pieceAt(toGameArea(queue[0])).has_value());
    EXPECT_LE(practice::layout::toBoard(toGameArea(queue[0])).y, 315);
    EXPECT_EQ(queue[1], (Point{anchor.x - 270, anchor.y + 258}));

    // Every piece known and the middle bare: close the drawer.
    solverState().seenPieces.resize(40);
    // The 40 entries are blank ones made by resize; their number alone tells the reading that no
    // piece is left to learn.
    state = read();
    EXPECT_EQ(state[11], 'X');
    EXPECT_TRUE(solverState().boardQueue.empty());
    ASSERT_TRUE(table().elementArea(11).has_value());
}

TEST_F(PracticeReading, TheBoardStepEmptiesTheSideTrayOnePieceAtATime) {
    start(40, 5);
    goToTable();
    const auto count = static_cast<std::int32_t>(table().state().pieces.size());
    // Keeps the first of the two pieces moved: if drawer pieces 12 and 15 come up, 12 is stored
    // while trayed is 0 and stays when 15 follows.
    std::int32_t inTray = -1;
    std::int32_t trayed = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        const PieceLocation where = table().state().pieces[static_cast<std::size_t>(k)].location;
        if (where == PieceLocation::Table && touchesCentre(k)) {
            table().placePiece(k, PieceLocation::Table, {5, 340});
        } else if (where == PieceLocation::Drawer && trayed < 2) {
            // Two pieces, so that the tray is not empty after the first.
            inTray = trayed++ == 0 ? k : inTray;
            table().placePiece(k, PieceLocation::Tray, {0, 0});
        }
    }
    ASSERT_EQ(trayed, 2);
    repaint();
    controllerFlags().autoPlayActive = true;
    appSettings().NewGameWhenStuck = false;
    ReadingState& reading = gameScreenState().reading;
    // Both phases are marked done by hand and 37 blank entries stand for known pieces, which takes
    // the board step straight to the tray.
    reading.tablePhaseDone = true;
    reading.drawerPhaseDone = true;
    solverState().seenPieces.resize(37);
    const Point anchor = screen.anchor;
    const Point trayDrop{anchor.x - 78, anchor.y + 288};

    read();
    std::vector<Point> queue = solverState().boardQueue;
    ASSERT_EQ(queue.size(), 2u);
    const Rect tile = practice::layout::trayTile(0);
    const Point from = toGameArea(queue[0]);
    EXPECT_TRUE(from.x >= tile.left && from.x <= tile.right && from.y >= tile.top &&
                from.y <= tile.bottom);
    EXPECT_EQ(queue[1], trayDrop);

    // The piece taken out lies picked where it was dropped: its red outline
    // in the drop place stops the next one.
    const Point to = toGameArea(trayDrop);
    press(from);
    page->mouseMove({to.x + practice::kGameAreaInPage.x, to.y + practice::kGameAreaInPage.y});
    release(to);
    // The picked piece is the first one put in the tray, so the queued point did take hold of it.
    // One piece is still in the tray, which shows that the empty queue below comes from the
    // blocked drop place and not from an empty tray.
    ASSERT_EQ(table().state().picked, inTray);
    ASSERT_EQ(table().state().tray.size(), 1u);
    read();
    EXPECT_TRUE(solverState().boardQueue.empty());
}

} // namespace
} // namespace tess
