// The table's rules: screen flow, handling pieces, the drawer, the tray,
// scoring and time, driven with game-area clicks and drags; and the status
// text a window showing the table writes for the tests that play there.
#include "practice/Table.h"

#include "practice/TableStatus.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tess::practice {
namespace {

// Halves are rounded down for the positive coordinates used here, so the point always lies inside
// the inclusive rectangle, even when that is a single pixel.
Point centreOf(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void click(Table& table, Point at) {
    table.mouseDown(at);
    table.mouseUp(at);
}

// Clicks nothing and returns false when the element isn't on show. The tests rely on this to write
// "3 or else 2": the second click happens only if the first element was absent.
bool clickElement(Table& table, std::int32_t k) {
    const std::optional<Rect> area = table.elementArea(k);
    if (!area) {
        return false;
    }
    click(table, centreOf(*area));
    return true;
}

// Sends a move halfway and one at the target before the release, like a pointer that is tracked.
// The release point has then already been reported, which is not so in the snapping case that
// releases without a final move.
void drag(Table& table, Point from, Point to) {
    table.mouseDown(from);
    table.mouseMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
    table.mouseMove(to);
    table.mouseUp(to);
}

// Drags piece k by a point of its body to where it lies in place.
void dragHome(Table& table, std::int32_t k, Point offset = {}) {
    // Throws if the piece has no point to press, for instance because it is hidden, so the caller
    // must lay it in view first.
    const Point grab = table.bodyPoint(k).value();
    const Point home = table.state().puzzle.pieces[static_cast<std::size_t>(k)].home;
    const Point position = table.state().pieces[static_cast<std::size_t>(k)].position;
    // The pointer travels as far as the piece has to. A piece at (200, 200) with its home at (100,
    // 0) is dragged by (-100, -200) from wherever it was gripped; the offset then makes it miss by
    // a known amount.
    drag(table, grab,
         {grab.x + home.x - position.x + offset.x, grab.y + home.y - position.y + offset.y});
}

// From the lobby to a puzzle on the table with no card over it.
void startGame(Table& table) {
    // The assertions need a function returning void, and a failure leaves this function only, so
    // the calling test goes on and fails at its own checks.
    ASSERT_EQ(table.screen(), Screen::Lobby);
    ASSERT_TRUE(clickElement(table, 1));
    // Turns chooser pages with element 7 until one offers a puzzle with element 6. The assertion
    // inside ends the loop if there is no further page.
    while (!table.elementArea(6)) {
        ASSERT_TRUE(clickElement(table, 7));
    }
    ASSERT_TRUE(clickElement(table, 6));
    ASSERT_TRUE(clickElement(table, 13));
    ASSERT_EQ(table.screen(), Screen::Table);
    if (table.state().card != TableCard::None) {
        // A card has to be closed before the pieces can be played. Element 3 is preferred, and 2
        // is clicked only on a card that lacks it.
        ASSERT_TRUE(clickElement(table, 3) || clickElement(table, 2));
    }
    ASSERT_EQ(table.state().card, TableCard::None);
}

// The clock is set to 1000 before the start, so the tests measure the time limit and the
// still-there delay from 1000 and not from 0.
Table startedTable(std::uint32_t seed, std::int32_t pieces = 40) {
    Table table({.seed = seed, .pieceCount = pieces});
    table.advanceTime(1000);
    startGame(table);
    return table;
}

// Moves every piece but `keep` out of the way (placed), so that a test sees
// only the pieces it lays itself.
void clearAllBut(Table& table, std::vector<std::int32_t> keep) {
    // Pieces put in place this way earn no points and count as no drops, so a test that keeps some
    // of them starts with its score at 0. At least one piece has to be kept loose if the game is
    // to go on.
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(table.state().pieces.size()); ++k) {
        if (std::find(keep.begin(), keep.end(), k) == keep.end()) {
            table.placePiece(k, PieceLocation::Placed,
                             table.state().puzzle.pieces[static_cast<std::size_t>(k)].home);
        }
    }
}

// A game-area point on piece k's body (lying where the state says).
Point on(const Table& table, std::int32_t k) {
    // Reports a hidden piece as a failure and carries on with (0, 0), where dragHome would throw.
    const std::optional<Point> p = table.bodyPoint(k);
    EXPECT_TRUE(p.has_value());
    return p.value_or(Point{});
}

TEST(TableFlow, ClickingThroughEveryScreenReachesTheLobbyAgain) {
    Table table({.seed = 5, .pieceCount = 40});
    startGame(table);
    // Finish by placing every piece: the drawer's pieces come via the tray.
    for (std::int32_t k = 0; k < 40; ++k) {
        // Brings each piece to the same spot on the table whether it started there or in the
        // drawer, then drags it home with the pointer so that the drop is scored. The fortieth
        // drop completes the puzzle.
        table.placePiece(k, PieceLocation::Table, {200, 200});
        dragHome(table, k);
    }
    EXPECT_EQ(table.counts().correctDrops, 40);
    EXPECT_EQ(table.screen(), Screen::ResultsCard);
    // Forty correct drops at 10 points each.
    EXPECT_EQ(table.state().score, 400);
    EXPECT_EQ(table.shownElements(), (std::vector<std::int32_t>{14}));
    EXPECT_FALSE(clickElement(table, 12)); // nothing but "Play again" on the results card
    ASSERT_TRUE(clickElement(table, 14));
    EXPECT_EQ(table.screen(), Screen::Bonus);
    // Read before the click, because the click leaves the bonus screen. The value decides both
    // which element is clicked and whether the tokens screen comes in between.
    const bool collect = table.state().bonusCollect;
    ASSERT_TRUE(clickElement(table, collect ? 0 : (table.state().bonusClose ? 9 : 10)));
    if (collect) {
        EXPECT_EQ(table.screen(), Screen::Tokens);
        EXPECT_GT(table.state().tokens, 0);
        ASSERT_TRUE(clickElement(table, 14));
    }
    EXPECT_EQ(table.screen(), Screen::Lobby);
    EXPECT_EQ(table.counts().gamesStarted, 1);
    EXPECT_EQ(table.counts().gamesFinished, 1);
}

TEST(TableFlow, AClickCountsOnlyWhenPressAndReleaseLandOnTheSameElement) {
    Table table({.seed = 5});
    // The rectangle's edges belong to the button: a press in one corner and a release in the
    // opposite one still count. One pixel beyond an edge, at right + 1 or left - 1, doesn't.
    const Rect play = layout::kPlayButton;
    struct Case {
        Point down, up;
        bool counts;
    };
    const Case cases[] = {
        {{play.left, play.top}, {play.right, play.bottom}, true}, // corners are inside
        {centreOf(play), {play.right + 1, play.top}, false},      // released off it
        {{play.left - 1, play.top}, centreOf(play), false},       // pressed off it
    };
    for (const Case& c : cases) {
        // A new table for each case, as a counted click leaves the lobby and would spoil the next
        // one.
        Table t({.seed = 5});
        t.mouseDown(c.down);
        t.mouseUp(c.up);
        EXPECT_EQ(t.screen(), c.counts ? Screen::Chooser : Screen::Lobby);
        EXPECT_EQ(t.counts().clicks[1], c.counts ? 1 : 0);
    }
}

TEST(TableFlow, NewGameAbandonsThePuzzleForANewStartDialog) {
    Table table = startedTable(8);
    ASSERT_TRUE(clickElement(table, 4));
    EXPECT_EQ(table.screen(), Screen::StartDialog);
    // A puzzle given up counts as abandoned and not as finished, and the next start adds to the
    // games started. The score begins again at 0.
    EXPECT_EQ(table.counts().gamesAbandoned, 1);
    EXPECT_EQ(table.counts().gamesFinished, 0);
    ASSERT_TRUE(clickElement(table, 13));
    EXPECT_EQ(table.counts().gamesStarted, 2);
    EXPECT_EQ(table.state().score, 0);
}

// No piece count is fixed, so the table varies it from game to game. The sets gather what was
// shown, and the checks after the loop ask whether each variant turned up at least once in twelve
// games.
TEST(TableFlow, AcrossAFewGamesEveryElementShowsAloneAtLeastOnce) {
    Table table({.seed = 3});
    table.advanceTime(0);
    std::set<std::vector<std::int32_t>> chooser, cards, bonus;
    std::set<std::int32_t> pieceCounts, looks, fonts;
    bool largeMark = false;
    Tick now = 0;
    for (std::int32_t game = 0; game < 12; ++game) {
        ASSERT_TRUE(clickElement(table, 1));
        chooser.insert(table.shownElements());
        while (!table.elementArea(6)) {
            // Each page turned is recorded too, since the pages without a puzzle are the ones
            // where element 7 can stand alone.
            ASSERT_TRUE(clickElement(table, 7));
            chooser.insert(table.shownElements());
        }
        ASSERT_TRUE(clickElement(table, 6));
        ASSERT_TRUE(clickElement(table, 13));
        pieceCounts.insert(static_cast<std::int32_t>(table.state().pieces.size()));
        looks.insert(table.state().buttonLook);
        fonts.insert(table.state().scoreFont);
        largeMark = largeMark || table.state().largePieceMark;
        EXPECT_EQ(table.elementArea(5).has_value(), table.state().pieces.size() == 80);
        // Other elements show on the table along with a card, so the list is narrowed to the
        // card's own three before it is compared.
        const auto cardElements = [&] {
            std::vector<std::int32_t> shown;
            for (const std::int32_t k : {2, 3, 8}) {
                if (table.elementArea(k)) {
                    shown.push_back(k);
                }
            }
            return shown;
        };
        if (table.state().card != TableCard::None) {
            cards.insert(cardElements());
            // The card must be gone before the clock moves on, so that the still-there question
            // can appear on its own.
            ASSERT_TRUE(clickElement(table, 3) || clickElement(table, 2));
        }
        // A minute into the puzzle, some puzzles ask whether anyone is still there.
        now += Table::kStillThereAfter;
        table.advanceTime(now);
        if (table.state().card == TableCard::StillThere) {
            cards.insert(cardElements());
            ASSERT_TRUE(clickElement(table, 8));
        }
        // Time runs out.
        now += Table::kTimeLimit;
        // The limit is added on top of the still-there delay, so the puzzle has certainly run
        // longer than allowed, whenever within the game its clock began.
        table.advanceTime(now);
        ASSERT_EQ(table.screen(), Screen::TimesUp);
        ASSERT_TRUE(clickElement(table, 14));
        ASSERT_EQ(table.screen(), Screen::Bonus);
        bonus.insert(table.shownElements());
        // The first element on show is clicked and the loop stops, because the screen has then
        // changed. Element 0 comes last and is used only when neither of the other two is offered;
        // it is the one that leads to the tokens.
        for (const std::int32_t k : {9, 10, 0}) {
            if (clickElement(table, k)) {
                break;
            }
        }
        if (table.screen() == Screen::Tokens) {
            ASSERT_TRUE(clickElement(table, 14));
        }
        ASSERT_EQ(table.screen(), Screen::Lobby);
    }
    // The sets hold whole lists, so looking up {6} succeeds only if 6 was once shown with nothing
    // beside it. A list such as {6, 7} doesn't count for either.
    for (const std::vector<std::int32_t>& alone : {std::vector<std::int32_t>{6}, {7}}) {
        EXPECT_TRUE(chooser.contains(alone)) << alone[0];
    }
    for (const std::vector<std::int32_t>& alone : {std::vector<std::int32_t>{2}, {3}, {8}}) {
        EXPECT_TRUE(cards.contains(alone)) << alone[0];
    }
    for (const std::vector<std::int32_t>& alone : {std::vector<std::int32_t>{0}, {9}, {10}}) {
        EXPECT_TRUE(bonus.contains(alone)) << alone[0];
    }
    EXPECT_EQ(pieceCounts, (std::set<std::int32_t>{40, 80}));
    EXPECT_EQ(looks, (std::set<std::int32_t>{0, 1}));
    EXPECT_EQ(fonts.size(), 9u); // twelve games show every score font
    EXPECT_TRUE(largeMark);
    // All twelve games ended by running out of time, and each of them counts as finished although
    // its puzzle was incomplete.
    EXPECT_EQ(table.counts().gamesFinished, 12);
}

TEST(TablePieces, APressPicksTheTopmostPieceUnderThePointerOutlineIncluded) {
    Table table = startedTable(11);
    clearAllBut(table, {0, 1});
    table.placePiece(0, PieceLocation::Table, {100, 100});
    table.placePiece(1, PieceLocation::Table, {130, 110}); // on top of 0
    const PieceShape& lower = table.state().puzzle.pieces[0];
    const PieceShape& upper = table.state().puzzle.pieces[1];
    // An outline pixel of the upper piece: the first one of its top row.
    std::int32_t ox = 0;
    // Relies on the top row holding an outline pixel; without one the scan would run past the end
    // of the row.
    while (upper.at(ox, 0) != 2) {
        ++ox;
    }
    struct Case {
        Point board;
        std::optional<std::int32_t> picked;
    };
    // Piece 0 starts at column 100 and piece 1 at column 130, so 105 reaches only the lower one.
    // The points are board positions and have to be converted before they are pressed.
    const Case cases[] = {
        {{135 + upper.size.width / 2, 110 + upper.size.height / 2}, 1}, // where both lie
        {{130 + ox, 110}, 1},                                           // the upper's outline
        {{105, 100 + lower.size.height / 2}, 0},                        // only the lower
        {{5, 5}, std::nullopt},                                         // bare felt
    };
    for (const Case& c : cases) {
        const Point at = layout::toGameArea(c.board);
        EXPECT_EQ(table.pieceAt(at), c.picked) << c.board.x << ',' << c.board.y;
    }
    click(table, layout::toGameArea(cases[2].board));
    EXPECT_EQ(table.state().picked, 0);
    // Being last in the drawing order is what puts a piece on top, both in the picture and for the
    // next press.
    EXPECT_EQ(table.state().drawOrder.back(), 0);                   // the picked piece comes on top
    EXPECT_EQ(table.state().pieces[0].position, (Point{100, 100})); // a click moves nothing
    click(table, layout::toGameArea({5, 5}));
    EXPECT_EQ(table.state().picked, 0); // pressing the felt changes nothing
}

TEST(TablePieces, ADropSnapsWithinTwelvePixelsOfItsPlaceAndCountsNearOtherEmptyCells) {
    struct Case {
        Point offset;
        bool snaps;
        // Whether a move reports the release point before the release (a
        // browser may send the release alone after a fast drag).
        bool movedThere = true;
    };
    // The limit of 12 holds for each axis by itself: (12, -12) snaps although the straight
    // distance is about 17, while (13, 0) doesn't. The last two cases repeat one of each kind with
    // a release that no move announced.
    const Case cases[] = {{{0, 0}, true},        {{12, -12}, true},      {{-12, 12}, true},
                          {{13, 0}, false},      {{0, -13}, false},      {{40, 30}, false},
                          {{0, 0}, true, false}, {{13, 0}, false, false}};
    for (const Case& c : cases) {
        Table table = startedTable(21);
        const std::int32_t k = 6; // cell (1, 1)
        // Piece 0 lies on the table unhandled, so the drawer (holding 7)
        // stays shut.
        clearAllBut(table, {k, 7, 0});
        table.placePiece(0, PieceLocation::Table, {380, 300});
        table.placePiece(k, PieceLocation::Table, {200, 250});
        const Point grab = on(table, k);
        const Point home = table.state().puzzle.pieces[static_cast<std::size_t>(k)].home;
        // The piece lies at (200, 250), so home minus that position is the way it has to travel,
        // and the offset is what it misses by.
        const Point to{grab.x + home.x + c.offset.x - 200, grab.y + home.y + c.offset.y - 250};
        if (c.movedThere) {
            drag(table, grab, to);
        } else {
            // The last move stops halfway, so the release point itself has to carry the piece to
            // its end. A table that trusted the last move would drop it in the middle.
            table.mouseDown(grab);
            table.mouseMove({(grab.x + to.x) / 2, (grab.y + to.y) / 2});
            table.mouseUp(to);
        }
        SCOPED_TRACE(::testing::Message()
                     << c.offset.x << ',' << c.offset.y << ' ' << c.movedThere);
        EXPECT_EQ(table.state().pieces[k].location,
                  c.snaps ? PieceLocation::Placed : PieceLocation::Table);
        EXPECT_EQ(table.counts().correctDrops, c.snaps ? 1 : 0);
        EXPECT_EQ(table.state().score, c.snaps ? 10 : 0);
        // A piece that snaps is let go, while one that misses stays picked where it was dropped.
        EXPECT_EQ(table.state().picked, c.snaps ? -1 : k);
    }
    // With the rulers on, nothing snaps and nothing counts.
    {
        Table table = startedTable(21);
        clearAllBut(table, {6, 7, 0});
        table.placePiece(0, PieceLocation::Table, {380, 300});
        table.placePiece(6, PieceLocation::Table, {200, 250});
        // Element 12 switches the rulers, on with this click and off with the next one below.
        ASSERT_TRUE(clickElement(table, 12));
        dragHome(table, 6);
        EXPECT_EQ(table.state().pieces[6].location, PieceLocation::Table);
        // The piece lies exactly on its home and still counts as loose, so position alone doesn't
        // make a piece placed.
        EXPECT_EQ(table.state().pieces[6].position, table.state().puzzle.pieces[6].home);
        EXPECT_EQ(table.counts().correctDrops + table.counts().wrongDrops, 0);
        ASSERT_TRUE(clickElement(table, 12));
        // It already lies at home, so this drag moves it by only (3, 3), within the 12 allowed.
        dragHome(table, 6, {3, 3}); // rulers off again: now it snaps
        EXPECT_EQ(table.state().pieces[6].location, PieceLocation::Placed);
    }
    // Dropped on the place of cell 7 (still empty), piece 6 is a wrong drop
    // and stays picked where it lies; on a filled cell's place it is not.
    for (const bool filled : {false, true}) {
        Table table = startedTable(21);
        // Leaving 7 out of the kept pieces puts it in place, which fills its cell.
        clearAllBut(table,
                    filled ? std::vector<std::int32_t>{6, 0} : std::vector<std::int32_t>{6, 7, 0});
        table.placePiece(0, PieceLocation::Table, {380, 300});
        table.placePiece(6, PieceLocation::Table, {200, 250});
        const Point grab = on(table, 6);
        const Point home = table.state().puzzle.pieces[6].home;
        // A column is 100 wide, 500 divided by 5, so this lands piece 6 at 5 right of and 4 above
        // the matching place one cell further on. That is near enough to be taken for an attempt
        // at cell 7.
        const Point to{grab.x + home.x + 100 + 5 - 200, grab.y + home.y - 4 - 250};
        drag(table, grab, to);
        EXPECT_EQ(table.counts().wrongDrops, filled ? 0 : 1);
        EXPECT_EQ(table.state().pieces[6].location, PieceLocation::Table);
        EXPECT_EQ(table.state().picked, 6);
        EXPECT_EQ(table.state().score, 0);
    }
}

TEST(TablePieces, APieceIsKeptInsideTheBoard) {
    Table table = startedTable(13);
    clearAllBut(table, {0, 20});
    table.placePiece(20, PieceLocation::Table, {200, 200});
    const Size size = table.state().puzzle.pieces[20].size;
    struct Case {
        Point by;
        Point expected;
    };
    // Each axis is limited by itself. From (200, 200), a drag by (-250, 50) would give (-50, 250):
    // x is held at 0 while y moves freely. The far limit depends on the piece, since its right and
    // lower edges must stay within 500 x 400.
    const Case cases[] = {
        {{-400, -400}, {0, 0}},
        {{600, 600}, {500 - size.width, 400 - size.height}},
        {{-250, 50}, {0, 250}},
    };
    for (const Case& c : cases) {
        table.placePiece(20, PieceLocation::Table, {200, 200});
        const Point grab = on(table, 20);
        drag(table, grab, {grab.x + c.by.x, grab.y + c.by.y});
        EXPECT_EQ(table.state().pieces[20].position, c.expected) << c.by.x << ',' << c.by.y;
    }
}

// The drawer's own rule: it opens once all the table's loose pieces have been
// handled and none touches the centre zone.
TEST(TableDrawer, OpensOnceWhenTheTableIsHandledAndTheCentreClear) {
    struct Case {
        const char* what;
        bool handled;
        Point at; // board position of the one loose table piece
        bool opens;
    };
    const Case cases[] = {
        {"handled, clear of the centre", true, {10, 20}, true},
        {"never picked", false, {10, 20}, false},
        {"in the centre zone", true, {200, 180}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table table = startedTable(17);
        // The drawer's pieces are kept along with piece 0. Clearing them as well would leave the
        // drawer nothing to hold.
        std::vector<std::int32_t> keep{0};
        for (std::int32_t k = 0; k < 40; ++k) {
            if (table.state().pieces[static_cast<std::size_t>(k)].location ==
                PieceLocation::Drawer) {
                keep.push_back(k);
            }
        }
        clearAllBut(table, keep);
        table.placePiece(0, PieceLocation::Table, c.at);
        if (c.handled) {
            // A press and release without movement is enough to count a piece as handled, and it
            // leaves the piece at the position the case asks for.
            click(table, on(table, 0));
        }
        table.advanceTime(2000);
        EXPECT_EQ(table.state().drawerOpen, c.opens);
        EXPECT_EQ(table.elementArea(11).has_value(), c.opens);
    }
    // Closed with its handle, it stays closed for the rest of the puzzle.
    Table table = startedTable(17);
    // Pieces 6 and 7 are inner cells of the five columns and therefore start in the drawer; piece
    // 0 is the only loose one on the table.
    clearAllBut(table, {0, 6, 7});
    table.placePiece(0, PieceLocation::Table, {10, 20});
    click(table, on(table, 0));
    ASSERT_TRUE(table.state().drawerOpen);
    EXPECT_EQ(table.state().picked, -1); // the table's pieces are under the drawer
    const std::vector<std::int32_t> shown = table.shownElements();
    EXPECT_TRUE(std::find(shown.begin(), shown.end(), 16) != shown.end());
    ASSERT_TRUE(clickElement(table, 11));
    EXPECT_FALSE(table.state().drawerOpen);
    // The conditions for opening hold again here, with the one loose piece picked and clear of the
    // centre, so only the earlier closing can keep the drawer shut.
    click(table, on(table, 0));
    table.advanceTime(3000);
    EXPECT_FALSE(table.state().drawerOpen);
}

TEST(TableDrawer, PiecesPutAwayOnTheRailComeBackOutOfTheTrayInOrder) {
    Table table = startedTable(19);
    std::vector<std::int32_t> inner;
    for (std::int32_t k = 0; k < 40; ++k) {
        if (table.state().pieces[static_cast<std::size_t>(k)].location == PieceLocation::Drawer) {
            inner.push_back(k);
        }
    }
    // Of five columns and eight rows, three columns and six rows aren't on the border: 3 x 6 = 18.
    ASSERT_EQ(inner.size(), 18u);
    // With no loose piece left on the table there is nothing to handle and nothing in the centre,
    // so the drawer opens at the next clock step.
    clearAllBut(table, inner);
    table.advanceTime(2000);
    ASSERT_TRUE(table.state().drawerOpen);
    // The drawer drop point on the rail; the handle is not part of it.
    const Point rail = layout::toGameArea({446, 305});
    const Point handle = centreOf(layout::kDrawerHandle);
    drag(table, on(table, inner[0]), handle);
    EXPECT_EQ(table.state().pieces[static_cast<std::size_t>(inner[0])].location,
              PieceLocation::Drawer);
    EXPECT_FALSE(table.state().drawerOpen == false); // a drop is not a click on the handle
    for (std::size_t i = 0; i < 3; ++i) {
        // Laid out at x = 20, 80 and 140, and each is drawn onto the rail in turn. A new arrival
        // sends the one resting there into the tray, so after three drops two are in the tray.
        table.placePiece(inner[i], PieceLocation::Drawer,
                         {20 + 60 * static_cast<std::int32_t>(i), 150});
        drag(table, on(table, inner[i]), rail);
    }
    // The last one rests on the rail, picked, until the drawer closes.
    EXPECT_EQ(table.state().tray, (std::vector<std::int32_t>{inner[0], inner[1]}));
    EXPECT_EQ(table.railPiece(), inner[2]);
    EXPECT_EQ(table.state().picked, inner[2]);
    EXPECT_TRUE(table.visible(inner[2]));
    // Closing the drawer sends the piece on the rail after the others. Only now does the tray hold
    // all three, in the order they were put away.
    ASSERT_TRUE(clickElement(table, 11));
    EXPECT_EQ(table.state().tray, (std::vector<std::int32_t>{inner[0], inner[1], inner[2]}));
    EXPECT_EQ(table.counts().putAway, 3);
    EXPECT_EQ(table.state().picked, -1);
    EXPECT_EQ(table.railPiece(), -1);

    // A press on any tile takes the first piece, held by its centre.
    const Point tile = centreOf(layout::trayTile(2));
    table.mouseDown(tile);
    const std::int32_t k = inner[0];
    const Size size = table.state().puzzle.pieces[static_cast<std::size_t>(k)].size;
    EXPECT_EQ(table.state().picked, k);
    EXPECT_TRUE(table.state().carrying);
    const Point drop = layout::toGameArea({442, 223});
    table.mouseMove(drop);
    table.mouseUp(drop);
    // Held by its centre, the piece's corner is the drop point minus half its size, limited by the
    // board's right edge. A piece 120 wide would start at 442 - 60 = 382, but 500 - 120 = 380 is
    // as far as it may go.
    const Point expected{std::min(442 - size.width / 2, 500 - size.width), 223 - size.height / 2};
    EXPECT_EQ(table.state().pieces[static_cast<std::size_t>(k)].position, expected);
    EXPECT_EQ(table.state().pieces[static_cast<std::size_t>(k)].location, PieceLocation::Table);
    EXPECT_EQ(table.state().tray, (std::vector<std::int32_t>{inner[1], inner[2]}));
    EXPECT_EQ(table.state().picked, k);
}

TEST(TableTime, TheTimeLimitEndsTheGameOnTheTimesUpScreenWithItsScore) {
    Table table = startedTable(23);
    // Two pieces are kept so that sending one home doesn't complete the puzzle and end the game
    // before its time.
    clearAllBut(table, {0, 1});
    table.placePiece(0, PieceLocation::Table, {300, 300});
    dragHome(table, 0);
    ASSERT_EQ(table.state().score, 10);
    // One tick short of the limit the game still runs, and at the limit exactly it ends. The 1000
    // is the clock reading at which startedTable began.
    table.advanceTime(1000 + Table::kTimeLimit - 1);
    EXPECT_EQ(table.screen(), Screen::Table);
    table.advanceTime(1000 + Table::kTimeLimit);
    EXPECT_EQ(table.screen(), Screen::TimesUp);
    EXPECT_EQ(table.state().score, 10);
    EXPECT_EQ(table.counts().gamesFinished, 1);
    EXPECT_EQ(table.shownElements(), (std::vector<std::int32_t>{14}));
}

TEST(TableTime, TheClockMayWrapDuringAGame) {
    Table table({.seed = 23, .pieceCount = 40});
    table.advanceTime(0xFFFFF000u);
    startGame(table);
    // Unsigned subtraction gives 0x1000 - 0xFFFFF000 = 0x2000, or 8192 ticks. Comparing clock
    // values directly would see the present lying before the start.
    table.advanceTime(0x00001000u); // 8 s later
    EXPECT_EQ(table.screen(), Screen::Table);
    table.advanceTime(0xFFFFF000u + Table::kTimeLimit);
    EXPECT_EQ(table.screen(), Screen::TimesUp);
}

TEST(TableStart, BorderPiecesLieOnTheTableAFewInTheCentreNoneOnTheTopRows) {
    for (const std::int32_t count : {40, 80}) {
        Table table = startedTable(29, count);
        const TableState& s = table.state();
        std::int32_t onTable = 0;
        std::int32_t inCentre = 0;
        for (std::int32_t k = 0; k < count; ++k) {
            const PieceState& p = s.pieces[static_cast<std::size_t>(k)];
            const PieceShape& shape = s.puzzle.pieces[static_cast<std::size_t>(k)];
            // Pieces are numbered row by row: with five columns, piece 6 is column 1, row 1. There
            // are eight rows in both sizes, so 7 is the last one.
            const std::int32_t c = k % s.puzzle.columns;
            const std::int32_t r = k / s.puzzle.columns;
            const bool border = r == 0 || r == 7 || c == 0 || c == s.puzzle.columns - 1;
            EXPECT_EQ(p.location, border ? PieceLocation::Table : PieceLocation::Drawer) << k;
            EXPECT_GE(p.position.y, 12);
            EXPECT_LE(p.position.x + shape.size.width, 500);
            // Inner pieces lie in the drawer and have to end above its rail, while border pieces
            // may use the full height of the board.
            EXPECT_LE(p.position.y + shape.size.height, border ? 400 : layout::kDrawerRailTop);
            onTable += border ? 1 : 0;
            // An inclusive box, hence the - 1. It touches the zone when neither lies entirely to
            // one side of the other, and sharing a single row or column is enough.
            const Rect box{p.position.x, p.position.y, p.position.x + shape.size.width - 1,
                           p.position.y + shape.size.height - 1};
            const Rect& z = layout::kCentreZone;
            if (border && box.left <= z.right && box.right >= z.left && box.top <= z.bottom &&
                box.bottom >= z.top) {
                ++inCentre;
            }
        }
        // The border is two full rows plus two columns of the six rows between: 2 x 5 + 12 = 22,
        // and 2 x 10 + 12 = 32.
        EXPECT_EQ(onTable, count == 40 ? 22 : 32);
        EXPECT_GE(inCentre, 2);
        EXPECT_LE(inCentre, 6);
    }
}

// The status text as key -> value.
std::map<std::string, std::string> statusValues(const std::string& text) {
    // Only the first space divides a line, so a value may contain spaces itself, as that of
    // loose_piece does.
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        EXPECT_NE(space, std::string::npos) << line;
        // The insertion fails for a key that is already there, so a name written twice is
        // reported. A line without a space is reported too, and is then stored with the whole line
        // as both key and value.
        EXPECT_TRUE(values.emplace(line.substr(0, space), line.substr(space + 1)).second) << line;
    }
    return values;
}

// A window whose game area starts at (1000, 2000) on the screen.
const TableStatus::ToScreen kToScreen = [](Point at) { return Point{at.x + 1000, at.y + 2000}; };

TEST(TableStatusText, CarriesTheCountsUnderTheNamesTheTestsRead) {
    // One wrong drop (piece 6 on the empty place of piece 7), then piece 6
    // home; piece 0 lies loose.
    Table table = startedTable(21);
    clearAllBut(table, {6, 7, 0});
    table.placePiece(0, PieceLocation::Table, {380, 300});
    table.placePiece(6, PieceLocation::Table, {200, 250});
    const Point grab = on(table, 6);
    const Point home = table.state().puzzle.pieces[6].home;
    drag(table, grab, {grab.x + home.x + 100 + 5 - 200, grab.y + home.y - 4 - 250});
    // Starts from where the wrong drop left the piece, as dragHome reads its present position.
    // This drop is the correct one.
    dragHome(table, 6);
    TableStatus status;
    std::map<std::string, std::string> values = statusValues(status.describe(table, kToScreen));
    ASSERT_TRUE(values.contains("loose_piece"));
    values.erase("loose_piece"); // its place is checked below
    // Whole maps are compared, so an extra name fails as well as a missing one. Placed is 38
    // because 37 pieces were cleared and one was dropped home, while only the latter is a correct
    // drop.
    const std::map<std::string, std::string> expected{
        {"screen", screenName(Screen::Table)},
        {"card", "none"},
        {"pieces", "40"},
        {"placed", "38"},
        {"placed_at_last_finish", "0"},
        {"games_started", "1"},
        {"games_finished", "0"},
        {"games_abandoned", "0"},
        {"correct_drops", "1"},
        {"wrong_drops", "1"},
        {"put_away", "0"},
        {"best_score", "0"},
        {"shown_total", "0"},
        {"picked", "none"},
    };
    EXPECT_EQ(values, expected);
}

TEST(TableStatusText, TheLoosePieceIsOneThatAPressThereWouldPick) {
    struct Case {
        const char* what;
        // A function rather than a finished table, so that each situation is built only when its
        // turn comes.
        std::function<Table()> make;
        bool loose;
    };
    const Case cases[] = {
        {"the lobby", [] { return Table({.seed = 23, .pieceCount = 40}); }, false},
        {"a game just started", [] { return startedTable(23); }, true},
        {"two pieces lying one on the other",
         [] {
             Table t = startedTable(23);
             clearAllBut(t, {0, 1});
             t.placePiece(0, PieceLocation::Table, {200, 200});
             // Both pieces lie at the same place with the later one on top. Naming the lower one
             // would fail below, since a press there picks the upper.
             t.placePiece(1, PieceLocation::Table, {200, 200});
             return t;
         },
         true},
        {"the only loose piece carried, the button held",
         [] {
             Table t = startedTable(23);
             clearAllBut(t, {0});
             t.placePiece(0, PieceLocation::Table, {200, 200});
             // The button stays down, so the piece is still being carried and isn't one that a new
             // press could pick.
             t.mouseDown(on(t, 0));
             return t;
         },
         false},
        {"the only loose piece picked and let go where it lies",
         [] {
             Table t = startedTable(23);
             clearAllBut(t, {0});
             t.placePiece(0, PieceLocation::Table, {200, 200});
             t.mouseDown(on(t, 0));
             t.mouseUp(on(t, 0));
             return t;
         },
         true},
        {"a card over the table",
         [] {
             // Not every puzzle asks the question, so seeds are tried until one does. The delay is
             // counted from the 1000 at which the game began.
             for (std::uint32_t seed = 1; seed < 200; ++seed) {
                 Table t = startedTable(seed);
                 t.advanceTime(1000 + Table::kStillThereAfter);
                 if (t.state().card != TableCard::None) {
                     return t;
                 }
             }
             // An assertion can't be used in a function that returns a table, so the failure is
             // recorded and some table is returned to let the loop go on.
             ADD_FAILURE() << "no puzzle asks whether anyone is still there";
             return startedTable(23);
         },
         false},
        {"the only other piece in the tray",
         [] {
             Table t = startedTable(23);
             clearAllBut(t, {0});
             t.placePiece(0, PieceLocation::Tray, {0, 0});
             return t;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Table table = c.make();
        TableStatus status;
        const std::map<std::string, std::string> values =
            statusValues(status.describe(table, kToScreen));
        ASSERT_EQ(values.contains("loose_piece"), c.loose);
        if (!c.loose) {
            continue;
        }
        std::istringstream in(values.at("loose_piece"));
        Point screen;
        std::int32_t named = -1;
        in >> screen.x >> screen.y >> named;
        // Holds only if all three numbers were read, which checks the form of the value: x, y and
        // the piece.
        ASSERT_TRUE(in) << values.at("loose_piece");
        // Takes the window's offset off again, so the point written for the screen is pressed in
        // game-area coordinates. The named piece must be the one found there.
        const std::optional<std::int32_t> k = table.pieceAt({screen.x - 1000, screen.y - 2000});
        ASSERT_TRUE(k.has_value());
        EXPECT_EQ(*k, named);
        const std::int32_t picked = table.state().picked;
        EXPECT_EQ(values.at("picked"), picked >= 0 ? std::to_string(picked) : "none");
        EXPECT_EQ(table.state().pieces[static_cast<std::size_t>(*k)].location,
                  PieceLocation::Table);
        EXPECT_FALSE(table.state().carrying && *k == table.state().picked);
    }
}

TEST(TableStatusText, KeepsWhatTheBoardHeldWhenTheLastGameEnded) {
    Table table = startedTable(23);
    clearAllBut(table, {0, 1, 2});
    // One status object serves the whole test. It has to remember the last finish between calls,
    // because the table itself is cleared for the next game.
    TableStatus status;
    EXPECT_EQ(statusValues(status.describe(table, kToScreen)).at("placed_at_last_finish"), "0");
    table.advanceTime(1000 + Table::kTimeLimit);
    ASSERT_EQ(table.screen(), Screen::TimesUp);
    // Forty pieces less the three kept loose. Running out of time counts as a finish, and the
    // pieces that clearAllBut laid in place are included.
    EXPECT_EQ(statusValues(status.describe(table, kToScreen)).at("placed_at_last_finish"), "37");
    // Through the end-of-game screens into the next game, whose start clears
    // the board.
    for (int step = 0; step < 10 && table.screen() != Screen::Lobby; ++step) {
        // Clicks whatever the screen offers first, so the test doesn't depend on which bonus
        // screen comes up. If ten steps don't reach the lobby, startGame's first check fails.
        ASSERT_TRUE(clickElement(table, table.shownElements().front()));
    }
    startGame(table);
    const std::map<std::string, std::string> values =
        statusValues(status.describe(table, kToScreen));
    // The two numbers now differ: the new board has nothing placed, while the remembered count
    // must still be that of the game before.
    EXPECT_EQ(values.at("placed"), "0");
    EXPECT_EQ(values.at("placed_at_last_finish"), "37");
}

} // namespace
} // namespace tess::practice
