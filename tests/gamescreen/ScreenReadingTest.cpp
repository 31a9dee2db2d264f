/*
 * Checks the screen reading on frames painted by hand: which elements it finds on each kind of
 * screen, how it measures the puzzle, and which moves the board step queues under auto-play. A
 * typical test paints an anchor picture, sweeps until the game area is found, sets the flags it
 * needs and takes a reading, then compares the state string and the shared solver and reading
 * state. Positions are relative to one fixed anchor, so expected rectangles can be worked out by
 * hand. Some tests take several readings, because state carried between them matters too.
 */
#include "ReadingTestSupport.h"
#include "common/Lcg.h"
#include "platform/Input.h"

#include <ostream>
#include <string>
#include <vector>

namespace tess {
namespace {

using testing::kPieceBlue;
using testing::kRed;
using testing::kYellow;
using testing::SimFrame;

constexpr Point kAnchor{700, 200};
constexpr Point rel(std::int32_t dx, std::int32_t dy) {
    return {kAnchor.x + dx, kAnchor.y + dy};
}
// Window position of board coordinates.
constexpr Point onBoard(std::int32_t x, std::int32_t y) {
    // The board's top left corner is 520 left of the anchor and 65 below it, at window point (180,
    // 265). Board point (250, 193) is window point (430, 458).
    return rel(-520 + x, 65 + y);
}
constexpr Rect boardRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    return {onBoard(l, t).x, onBoard(l, t).y, onBoard(r, b).x, onBoard(r, b).y};
}
Point centreOf(Rect r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
// Gives the rectangle computed from the anchor alone, which screen.elementRects may no longer hold
// once a reading has narrowed it.
Rect elementRect(std::size_t k) {
    return elementRectsFor(kAnchor)[k];
}
std::string marks(std::initializer_list<std::size_t> shown) {
    std::string s = emptyScreenState();
    for (std::size_t k : shown) {
        s[k] = 'X';
    }
    return s;
}

class ScreenReading : public SimFrame, public ::testing::Test {
  protected:
    ScreenReading() { screen.gameWindow = browser(); }
    // The left end of a yellow button at `end`, with its dark label and its
    // orange rim below.
    void yellowButton(Point end, bool label = true) {
        put(998, end);
        if (label) {
            fill({end.x + 40, end.y - 6, end.x + 130, end.y + 8}, {33, 33, 33});
        }
        fill({end.x + 20, end.y + 14, end.x + 30, end.y + 26}, {255, 150, 0});
    }
    // The anchor picture of a screen kind at kAnchor.
    void drawAnchor(std::int32_t kind) {
        // For kind 4 a whole yellow button is painted, label and rim included. An unlisted kind
        // paints nothing, so on a cleared frame findArea() would fail.
        switch (kind) {
        case 1:
            put(994, kAnchor);
            break;
        case 2:
            put(192, kAnchor);
            break;
        case 3:
            put(157, kAnchor);
            break;
        case 4:
            yellowButton(kAnchor);
            break;
        case 5:
            put(171, kAnchor);
            break;
        case 6:
            put(173, kAnchor);
            break;
        default:
            break;
        }
    }
    // Sweeps until the game area is found, as the readings before this one
    // would have.
    void findArea(std::int32_t kind) {
        // One call need not find the area, so the sweep is repeated up to seven times. The ASSERTs
        // then make sure that the expected anchor was found, since the rectangles in the tests are
        // computed from it.
        bool found = false;
        for (int i = 0; i < 7 && !found; ++i) {
            found = screen.locateGameArea();
        }
        ASSERT_TRUE(found);
        ASSERT_EQ(screen.anchor, kAnchor);
        ASSERT_EQ(gameScreenState().area.screenKind, kind);
    }
    void showScreen(std::int32_t kind) {
        drawAnchor(kind);
        findArea(kind);
    }
    // The table screen: the anchor picture and the bare board.
    void drawTable(bool drawerOpen = false) {
        // Unlike showTable() this paints without sweeping, which lets a test change the frame
        // while the area found before stays in force.
        put(157, kAnchor);
        draw(loadPicture(drawerOpen ? 181 : 176), onBoard(0, 0));
    }
    void showTable(bool drawerOpen = false) {
        drawTable(drawerOpen);
        findArea(3);
    }
    void putElement(std::int32_t picture, std::size_t k) { put(picture, centreOf(elementRect(k))); }
    // 200 pixels of the slot-grid yellow, left of the board.
    void yellowOn() {
        // Both edges are painted: 545 - 526 + 1 = 20 columns by 109 - 100 + 1 = 10 rows make the
        // 200 pixels.
        fill({rel(-545, 100).x, rel(-545, 100).y, rel(-526, 109).x, rel(-526, 109).y}, kYellow);
    }

    GameScreen screen;
};

TEST_F(ScreenReading, EachScreenKindTestsOnlyItsOwnElements) {
    struct Case {
        std::int32_t kind;
        std::vector<std::pair<std::int32_t, std::size_t>> pictures; // picture, element
        std::string expected;
    };
    // 189 (element 3) belongs to the table screen only and must never show
    // on the others.
    const Case cases[] = {
        {1, {{995, 1}, {189, 3}}, marks({1})},
        {2, {{193, 7}, {196, 6}, {189, 3}}, marks({6, 7})},
        {4, {{166, 14}, {189, 3}}, marks({14})},
        {5, {{175, 0}, {185, 10}, {188, 9}, {189, 3}}, marks({0, 9, 10})},
        {5, {{185, 10}}, marks({10})},
        {6, {{174, 13}, {189, 3}}, marks({13})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        clear();
        for (const auto& [picture, k] : c.pictures) {
            putElement(picture, k);
        }
        // The anchor is painted after the elements, so no element picture can cover it.
        showScreen(c.kind);
        EXPECT_EQ(screen.readScreen(), c.expected);
    }
}

TEST_F(ScreenReading, FoundElementsNarrowTheirRectangles) {
    showScreen(1);
    const Point button = rel(200, 150);
    put(995, button);
    ASSERT_EQ(screen.readScreen(), marks({1}));
    // The narrowed rectangle is measured from the painted point: (900, 350) gives left 880, top
    // 337, right 1001 and bottom 362. Element 0 takes the same rectangle although it is not marked
    // in the state.
    const Rect narrowed{button.x - 20, button.y - 13, button.x + 101, button.y + 12};
    EXPECT_EQ(screen.elementRects[1], narrowed);
    EXPECT_EQ(screen.elementRects[0], narrowed);

    // The start button's left end is the anchor of its screen.
    clear();
    // No separate button is painted; element 13 is found at the anchor itself, (700, 200), which
    // gives (695, 191) to (778, 211).
    showScreen(6);
    ASSERT_EQ(screen.readScreen(), marks({13}));
    EXPECT_EQ(screen.elementRects[13],
              (Rect{rel(-5, -9).x, rel(-5, -9).y, rel(78, 11).x, rel(78, 11).y}));
}

TEST_F(ScreenReading, TheYellowButtonShowsTheEndOfTheGame) {
    showTable();
    // A left end inside (X-82, Y-66, X+216, Y+86), away from the anchor.
    const Point end = rel(100, 40);
    yellowButton(end, false);
    // The left end alone is not enough. The failed search leaves element 14 with its full search
    // rectangle, (618, 134) to (916, 286); once the label is there it shrinks to (830, 228) to
    // (952, 255).
    EXPECT_EQ(screen.readScreen(), emptyScreenState()) << "without the dark label";
    EXPECT_EQ(screen.elementRects[14],
              (Rect{rel(-82, -66).x, rel(-82, -66).y, rel(216, 86).x, rel(216, 86).y}));
    yellowButton(end);
    EXPECT_EQ(screen.readScreen(), marks({14}));
    EXPECT_EQ(screen.elementRects[14], (Rect{end.x + 30, end.y - 12, end.x + 152, end.y + 15}));
    // The colour tolerance is shared state, so the button search must leave it at 0 for whatever
    // compares colours next.
    EXPECT_EQ(pixelState().colourTolerance, 0);
}

TEST_F(ScreenReading, PuzzleSizeAndSlotCentres) {
    struct Case {
        std::vector<std::pair<std::int32_t, Point>> sizeMarks;
        std::int32_t sizeKind, pieces, columns;
        Point first, last;
        bool largePieceButton;
    };
    // First and last centres follow from the grid. Five columns 100 apart run from -471 to -471 +
    // 4 * 100 = -71, ten columns 50 apart from -495 to -495 + 9 * 50 = -45, and eight rows 50
    // apart from 90 to 90 + 7 * 50 = 440.
    const Case cases[] = {
        {{}, 0, 40, 5, rel(-471, 90), rel(-71, 440), false},
        {{{197, rel(40, 50)}}, 1, 80, 10, rel(-495, 90), rel(-45, 440), true},
        {{{197, rel(40, 50)}, {198, rel(110, 50)}}, 2, 80, 10, rel(-495, 90), rel(-45, 440), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sizeKind " + std::to_string(c.sizeKind));
        clear();
        showTable();
        // The cases share one solver state; the list is emptied so that the count checked below
        // belongs to this case.
        solverState().seenPieces.clear();
        put(199, rel(120, 0));                  // element 5: tested on 80-piece puzzles only
        outline(boardRect(100, 100, 160, 140)); // a picked piece: read on 40-piece puzzles only
        for (const auto& [picture, at] : c.sizeMarks) {
            put(picture, at);
        }
        const ScreenState state = screen.readScreen();
        EXPECT_EQ(gameScreenState().reading.sizeKind, c.sizeKind);
        EXPECT_EQ(solverState().pieceCount, c.pieces);
        EXPECT_EQ(solverState().columns, c.columns);
        EXPECT_EQ(solverState().rows, 8);
        EXPECT_EQ(gameScreenState().reading.knownPiecesThreshold, c.pieces == 40 ? 22 : 32);
        const std::vector<Point>& slots = solverState().slotCentres;
        ASSERT_EQ(slots.size(), static_cast<std::size_t>(c.pieces));
        EXPECT_EQ(slots.front(), c.first);
        EXPECT_EQ(slots.back(), c.last);
        EXPECT_EQ(slots[1].x - slots[0].x, c.pieces == 40 ? 100 : 50);
        EXPECT_EQ(slots[static_cast<std::size_t>(c.columns)].y - slots[0].y, 50);
        EXPECT_EQ(state[5], c.largePieceButton ? 'X' : '.');
        // The same outline is on the frame in each case: it is read for 40 pieces and left out for
        // 80 while Read80Pieces keeps its reset value.
        EXPECT_EQ(solverState().seenPieces.size(), c.pieces == 40 ? 1u : 0u);
        if (c.largePieceButton) {
            const Point p = rel(120, 0);
            EXPECT_EQ(screen.elementRects[5], (Rect{p.x - 7, p.y - 6, p.x + 6, p.y + 6}));
        }
    }
}

TEST_F(ScreenReading, TheTableScreenKeepsPicturesOfItsElementsAndTheBoard) {
    showTable();
    putElement(200, 2);
    putElement(189, 3);
    putElement(190, 8);
    EXPECT_EQ(screen.readScreen(), marks({2, 3, 8}));
    ReadingState& reading = gameScreenState().reading;
    // Both edges belong to the picture: -18 + 523 + 1 = 506 columns and 467 - 61 + 1 = 407 rows.
    const Rect boardPictureRect{rel(-523, 61).x, rel(-523, 61).y, rel(-18, 467).x, rel(-18, 467).y};
    EXPECT_EQ(reading.boardPictureRect, boardPictureRect);
    EXPECT_EQ(reading.boardPicture.size(), (Size{506, 407}));
    const BoardImage firstPicture = reading.elementPictures[2];
    EXPECT_EQ(firstPicture.size(), (Size{47, 32}));
    EXPECT_TRUE(reading.elementPictures[0].empty());

    // A later reading replaces the board picture but never a kept element.
    fill({rel(-324, 242).x, rel(-324, 242).y, rel(-278, 273).x, rel(-278, 273).y}, {0, 0, 0});
    // The element's place, 47 by 32 pixels, has been blackened before its picture goes back, so
    // the element is still found but a newly taken picture could differ from the kept one.
    putElement(200, 2);
    fill({onBoard(10, 10).x, onBoard(10, 10).y, onBoard(30, 30).x, onBoard(30, 30).y}, kPieceBlue);
    const BoardImage firstBoard = reading.boardPicture;
    EXPECT_EQ(screen.readScreen(), marks({2, 3, 8}));
    EXPECT_EQ(reading.elementPictures[2], firstPicture);
    EXPECT_NE(reading.boardPicture, firstBoard);
}

TEST_F(ScreenReading, TheStuckRuleAloneTestsTheNewGameButton) {
    struct Case {
        bool newGameWhenStuck, autoPlay, stuck;
        std::uint64_t elapsed;
        bool tested;
    };
    // Both switches must be on; then a stuck game is enough by itself, and otherwise more than
    // 7000 must have passed since auto-play began. The pair 7000 and 7001 pins the comparison as
    // strictly greater.
    const Case cases[] = {
        {false, true, true, 8000, false}, {true, false, true, 8000, false},
        {true, true, false, 7000, false}, {true, true, false, 7001, true},
        {true, true, true, 0, true},
    };
    const Point button = rel(40, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.newGameWhenStuck) + std::to_string(c.autoPlay) +
                     std::to_string(c.stuck) + " " + std::to_string(c.elapsed));
        clear();
        showTable();
        put(201, button);
        appSettings().NewGameWhenStuck = c.newGameWhenStuck;
        controllerFlags().autoPlayActive = c.autoPlay;
        // The start tick is taken before the clock moves on, so that c.elapsed is the time the
        // reading will see.
        controllerFlags().autoPlayStartTick = world().clock().tickCount();
        world().runFor(c.elapsed);
        gameScreenState().reading.stuckDetected = c.stuck;
        const ScreenState state = screen.readScreen();
        EXPECT_EQ(state[4], c.tested ? 'X' : '.');
        if (c.tested) {
            EXPECT_EQ(screen.elementRects[4],
                      (Rect{button.x - 8, button.y - 14, button.x + 84, button.y + 13}));
        }
    }
}

TEST_F(ScreenReading, WhileTheButtonIsHeldThePreviousStateComesBack) {
    showTable();
    putElement(200, 2);
    const ScreenState first = screen.readScreen();
    ASSERT_EQ(first, marks({2}));

    controllerFlags().autoPlayActive = true;
    // Element 2 disappears and a loose piece appears, so a fresh reading would give another state
    // and a filled queue. That tells a repeated answer from a new one.
    clear();
    drawTable();
    fill(boardRect(10, 300, 60, 340), kPieceBlue); // would be brought to the middle
    // The user holds the button on the board.
    const Point board = onBoard(250, 200);
    // The cursor is placed in screen coordinates, so the window's top left corner is added to the
    // window position.
    const Rect outer = world().desktop().outerRect(browser());
    world().input().moveCursorAbsolute({outer.left + board.x, outer.top + board.y});
    world().input().buttonDown(platform::MouseButton::Left);
    EXPECT_EQ(screen.readScreen(), first);
    EXPECT_TRUE(solverState().boardQueue.empty());
    world().input().buttonUp(platform::MouseButton::Left);
    // After the release the new frame is read: element 2 is gone, and one pair of points is queued
    // for the loose piece. The area was not lost meanwhile.
    EXPECT_EQ(screen.readScreen(), emptyScreenState());
    EXPECT_EQ(gameScreenState().area.screenKind, 3);
    EXPECT_EQ(solverState().boardQueue.size(), 2u);
}

TEST_F(ScreenReading, ATableReadingDropsTheLastReadingsQueue) {
    showTable();
    SolverState& s = solverState();
    // A queued pair lives for one reading, and the move taken from it too.
    s.boardQueue = {{1, 2}, {3, 4}};
    s.currentMove.setTo({3, 4});
    s.currentMove.setFrom({1, 2});
    screen.readScreen();
    EXPECT_TRUE(s.boardQueue.empty());
    EXPECT_FALSE(s.currentMove.valid());
    // Without a queue the solver's own move stays.
    s.currentMove.setTo({30, 40});
    s.currentMove.setFrom({10, 20});
    screen.readScreen();
    EXPECT_EQ(s.currentMove.from(), (Point{10, 20}));
}

TEST_F(ScreenReading, LeavingTheTableForgetsThePuzzle) {
    SolverState& s = solverState();
    s.seenPieces.resize(3);
    s.boardQueue = {{1, 2}, {3, 4}};
    s.currentMove.setTo({5, 6});
    s.currentMove.setFrom({7, 8});
    ReadingState& reading = gameScreenState().reading;
    reading.tablePhaseDone = reading.drawerPhaseDone = reading.drawerOpen = reading.stuckDetected =
        true;
    gameScreenState().moves.moveHistory = {{1, 1}};
    // The values above are set before a screen other than the table is shown; a single reading of
    // it has to clear them.
    showScreen(2);
    screen.readScreen();
    EXPECT_TRUE(s.seenPieces.empty());
    EXPECT_TRUE(s.boardQueue.empty());
    EXPECT_FALSE(s.currentMove.valid());
    EXPECT_FALSE(reading.tablePhaseDone || reading.drawerPhaseDone || reading.drawerOpen ||
                 reading.stuckDetected);
    EXPECT_TRUE(gameScreenState().moves.moveHistory.empty());
}

// ---- The board step ---------------------------------------------------------

constexpr Point kOrigin = onBoard(0, 0);
// Drop places in window coordinates, one for each kind of move: into the middle, away to the
// drawer, and out of the tray.
constexpr Point kCentreDrop = rel(-270, 258);
constexpr Point kDrawerDrop = rel(-74, 370);
constexpr Point kTrayDrop = rel(-78, 288);
constexpr Point kTrayOrigin = rel(-16, 367);
constexpr Point kParked{-1, -1}; // stands for the random parking point
constexpr std::uint32_t kRandomSeed = 5;

Point parkingPoint() {
    Lcg rng(kRandomSeed);
    // Replays the two draws the reading makes from the same seed. The one for x has to come before
    // the one for y, or the point would differ. They range over 0 to 73 and 0 to 26, so the point
    // lies -331 to -258 across and 108 to 134 down from the anchor.
    const std::int32_t dx = rng.next() % 74;
    const std::int32_t dy = rng.next() % 27;
    return rel(-331 + dx, 108 + dy);
}
Point fromBoard(Point p) {
    return {kOrigin.x + p.x, kOrigin.y + p.y};
}

// One prepared table and what a single reading must make of it. Cases use designated initialisers,
// which have to follow the order of the fields. Fields left out mean a bare table, no known pieces
// and an empty queue.
struct BoardCase {
    const char* name;
    bool drawerOpen = false;
    bool yellow = false;
    bool tableDone = false;
    bool drawerDone = false;
    std::int32_t known = 0;
    std::vector<Rect> pieces;     // board coordinates
    std::vector<Point> redPixels; // window coordinates
    bool trayPiece = false;
    // Pairs of points, from and to, in the order they are queued. Two equal points select a piece
    // where it lies.
    std::vector<Point> queue;
    std::string shown; // elements 11 and 12 expected to show ("11", "12" or "")
    // The phase flags outlast a reading: a case that starts with one set expects it to be set
    // afterwards too.
    bool tableDoneAfter = false;
    bool drawerDoneAfter = false;
};

// Names the case instead of dumping its bytes.
void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.name;
}

class BoardStep : public ScreenReading, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(BoardStep, QueuesWhatTheTableNeeds) {
    const BoardCase& c = GetParam();
    showTable(c.drawerOpen);
    // The button's picture is painted in every case, so whether state[12] is set is a decision of
    // the reading and not a matter of what it can find.
    putElement(177, 12);
    if (c.yellow) {
        yellowOn();
    }
    for (const Rect& r : c.pieces) {
        fill(boardRect(r.left, r.top, r.right, r.bottom), kPieceBlue);
    }
    draw(loadPicture(184), kTrayOrigin);
    if (c.trayPiece) {
        fill({kTrayOrigin.x + 6, kTrayOrigin.y + 40, kTrayOrigin.x + 14, kTrayOrigin.y + 60},
             kPieceBlue);
    }
    for (const Point& p : c.redPixels) {
        set(p, kRed);
    }
    ReadingState& reading = gameScreenState().reading;
    reading.tablePhaseDone = c.tableDone;
    reading.drawerPhaseDone = c.drawerDone;
    for (std::int32_t i = 0; i < c.known; ++i) {
        mainType p;
        // The widths differ, so the entries are distinct pieces and not repeats of one.
        p.width = 100 + i;
        solverState().seenPieces.push_back(p);
    }
    controllerFlags().autoPlayActive = true;
    appSettings().NewGameWhenStuck = false;
    // Seeded right before the reading, because parkingPoint() expects the reading's first two
    // draws to come from a fresh generator.
    world().process().seedRandom(kRandomSeed);

    const ScreenState state = screen.readScreen();

    EXPECT_EQ(state[16], c.drawerOpen ? 'X' : '.');
    EXPECT_EQ(reading.drawerOpen, c.drawerOpen);
    std::vector<Point> expected = c.queue;
    for (Point& p : expected) {
        if (p == kParked) {
            p = parkingPoint();
        }
    }
    EXPECT_EQ(solverState().boardQueue, expected);
    // Comparing two truth values checks both ways: a case that shows "12" also demands that
    // element 11 stays unset.
    EXPECT_EQ(state[11] == 'X', c.shown == "11");
    EXPECT_EQ(state[12] == 'X', c.shown == "12");
    EXPECT_EQ(reading.tablePhaseDone, c.tableDoneAfter);
    EXPECT_EQ(reading.drawerPhaseDone, c.drawerDoneAfter);
}

// The points queued for these lie slightly inside: the piece from (150, 180) is taken at (152,
// 182), and the outer one from (10, 300) at (12, 303).
const Rect kMiddlePiece{150, 180, 220, 220};
const Rect kOuterPiece{10, 300, 60, 340};

// In the first case the piece spans x = 100 to 200. The parking move takes it at x = 125, where
// the middle begins, and the bring-in move at x = 102, outside the middle. With 22 known pieces
// the middle piece is selected, with 25 it is not. The names end up in the test names, so they
// must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    PreparedTables, BoardStep,
    ::testing::Values(
        // Fresh table: the piece across the middle is parked first, then the
        // part outside the middle is brought in (top row scan, nudged down).
        BoardCase{.name = "PieceAcrossTheMiddleIsParked",
                  .yellow = true,
                  .pieces = {{100, 180, 200, 230}},
                  .queue = {fromBoard({125, 180}), kParked, fromBoard({102, 183}), kCentreDrop}},
        // One pixel makes the middle not empty; the bring-in scans only find
        // that pixel inside the middle and queue nothing.
        BoardCase{.name = "OnePixelInTheMiddle",
                  .yellow = true,
                  .pieces = {{300, 200, 300, 200}},
                  .queue = {fromBoard({300, 200}), kParked}},
        BoardCase{.name = "YellowOffSwitchedOnFirst", .pieces = {kMiddlePiece}, .shown = "12"},
        BoardCase{.name = "BareMiddleEndsThePhase",
                  .yellow = true,
                  .pieces = {kOuterPiece},
                  .queue = {fromBoard({12, 303}), kCentreDrop},
                  .shown = "12",
                  .tableDoneAfter = true},
        BoardCase{.name = "SelectTheMiddlePiece",
                  .tableDone = true,
                  .known = 22,
                  .pieces = {kMiddlePiece},
                  .queue = {fromBoard({152, 182}), fromBoard({152, 182})},
                  .tableDoneAfter = true},
        BoardCase{.name = "MiddlePieceAlreadyPicked",
                  .tableDone = true,
                  .known = 22,
                  .pieces = {kMiddlePiece},
                  .redPixels = {onBoard(200, 200)},
                  .tableDoneAfter = true},
        BoardCase{.name = "EnoughKnownNoSelection",
                  .tableDone = true,
                  .known = 25,
                  .pieces = {kMiddlePiece},
                  .tableDoneAfter = true},
        BoardCase{.name = "SideTrayEmptied",
                  .tableDone = true,
                  .drawerDone = true,
                  .known = 37,
                  .trayPiece = true,
                  .queue = {rel(-16 + 8, 367 + 42), kTrayDrop},
                  .tableDoneAfter = true,
                  .drawerDoneAfter = true},
        BoardCase{.name = "SideTrayEmpty",
                  .tableDone = true,
                  .drawerDone = true,
                  .known = 37,
                  .tableDoneAfter = true,
                  .drawerDoneAfter = true},
        BoardCase{.name = "SideTrayDropPlaceHighlighted",
                  .tableDone = true,
                  .drawerDone = true,
                  .known = 37,
                  .redPixels = {rel(-50, 300)},
                  .trayPiece = true,
                  .tableDoneAfter = true,
                  .drawerDoneAfter = true},
        BoardCase{.name = "SideTrayWaitsForTheDrawer",
                  .tableDone = true,
                  .known = 37,
                  .trayPiece = true,
                  .tableDoneAfter = true},
        BoardCase{.name = "DrawerOpenedBringsPiecesFromIt",
                  .drawerOpen = true,
                  .yellow = true,
                  .tableDone = true,
                  .pieces = {{10, 100, 60, 140}},
                  .queue = {fromBoard({12, 102}), kCentreDrop},
                  .shown = "12",
                  .tableDoneAfter = true,
                  .drawerDoneAfter = true},
        BoardCase{.name = "DrawerDoneClosesTheDrawer",
                  .drawerOpen = true,
                  .drawerDone = true,
                  .known = 40,
                  .shown = "11",
                  .drawerDoneAfter = true},
        BoardCase{.name = "DrawerDoneYellowOnSwitchesItOff",
                  .drawerOpen = true,
                  .yellow = true,
                  .drawerDone = true,
                  .known = 40,
                  .shown = "12",
                  .drawerDoneAfter = true},
        BoardCase{.name = "DrawerPutsTheMiddlePieceAway",
                  .drawerOpen = true,
                  .yellow = true,
                  .drawerDone = true,
                  .known = 40,
                  .pieces = {kMiddlePiece},
                  .queue = {fromBoard({152, 182}), kDrawerDrop},
                  .drawerDoneAfter = true},
        BoardCase{.name = "DrawerMiddleCoveredYellowOff",
                  .drawerOpen = true,
                  .drawerDone = true,
                  .known = 40,
                  .pieces = {kMiddlePiece},
                  .shown = "12",
                  .drawerDoneAfter = true}),
    [](const ::testing::TestParamInfo<BoardCase>& param) { return std::string(param.param.name); });

TEST_F(ScreenReading, TheEndOfGameHidesTheYellowGridButton) {
    for (bool endOfGame : {false, true}) {
        SCOPED_TRACE(endOfGame ? "end of game" : "playing");
        clear();
        showTable();
        putElement(177, 12);
        if (endOfGame) {
            putElement(166, 14);
        }
        // A covered middle with the grid off is what makes the board step ask for element 12. In
        // the second round the end-of-game button suppresses that request, though the picture of
        // element 12 is still painted.
        fill(boardRect(150, 180, 220, 220), kPieceBlue);
        controllerFlags().autoPlayActive = true;
        const ScreenState state = screen.readScreen();
        EXPECT_EQ(state[12], endOfGame ? '.' : 'X');
        EXPECT_EQ(state[14], endOfGame ? 'X' : '.');
    }
}

} // namespace
} // namespace tess
