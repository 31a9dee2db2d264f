/*
 * Draws red piece outlines in a simulated browser window and checks what the screen reading makes
 * of them. A reading leaves its result in two shared places: the piece in hand in
 * gameScreenState() and the list of seen pieces in solverState(), so tests that loop over cases
 * have to clear the list themselves. Most tests set the window and anchor directly and call only
 * the piece reading. The last one goes the whole way, from finding the game area through the full
 * screen reading to the solver's move.
 */
#include "ReadingTestSupport.h"
#include "common/Lcg.h"
#include "solver/Engine.h"
#include "tools/PuzzleGenerator.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace tess {
namespace {

using testing::kRed;
using testing::SimFrame;

constexpr Point kAnchor{700, 200};
// Window position of piece-area coordinates.
constexpr Point area(std::int32_t x, std::int32_t y) {
    // With the anchor at (700, 200) the piece area starts at (150, 251), so area(100, 100) is
    // (250, 351).
    return {kAnchor.x - 550 + x, kAnchor.y + 51 + y};
}
constexpr Rect areaRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    return {area(l, t).x, area(l, t).y, area(r, b).x, area(r, b).y};
}

// The width sets one dummy apart from another; at 41 and 42 they also differ from the 60 wide
// rectangle the tests draw.
mainType dummyPiece(std::int32_t i) {
    mainType p;
    p.width = 40 + i;
    p.height = 40;
    p.topEdge = p.bottomEdge = p.leftEdge = p.rightEdge = "1";
    return p;
}

class PieceReading : public SimFrame, public ::testing::Test {
  protected:
    // Window and anchor are set by hand, so these tests do not depend on the search for the game
    // area.
    PieceReading() {
        screen.gameWindow = browser();
        screen.anchor = kAnchor;
    }
    // The snapshot comes first, so that the reading sees what the test has drawn since the last
    // one.
    void read() {
        takeWindowSnapshot(browser());
        screen.readPieceInHand();
    }
    PieceList& seen() { return solverState().seenPieces; }

    GameScreen screen;
};

TEST_F(PieceReading, ARectangleReadsAsFourFlatSidesAndIsPickedUpOnItsBody) {
    outline(areaRect(100, 100, 160, 140)); // w = 60, h = 40
    read();
    ASSERT_EQ(seen().size(), 1u);
    const mainType& p = seen()[0];
    EXPECT_TRUE(p.present);
    EXPECT_EQ(p.width, 60);
    EXPECT_EQ(p.height, 40);
    // An edge has one entry for each step between neighbouring columns or rows. Columns 100 to 160
    // are 61 pixels and give 60 entries, which is also the width.
    EXPECT_EQ(p.topEdge, std::string(60, '0'));
    EXPECT_EQ(p.bottomEdge, std::string(60, '0'));
    EXPECT_EQ(p.leftEdge, std::string(40, '0'));
    EXPECT_EQ(p.rightEdge, std::string(40, '0'));
    // The left rule overwrites the right one, the bottom rule the top one.
    EXPECT_EQ(p.grabX, area(100 + 50, 0).x);
    EXPECT_EQ(p.grabY, area(0, 140 - 25).y);
    // The piece in hand keeps the box centre.
    const mainType& current = gameScreenState().reading.currentPiece;
    // These compare equal although their grab points differ, (150, 115) in the list and (130, 120)
    // in hand: equality leaves the grab point out. The tests below rely on that too.
    EXPECT_EQ(current, p);
    EXPECT_EQ(current.grabX, area(100 + 61 / 2, 0).x);
    EXPECT_EQ(current.grabY, area(0, 100 + 41 / 2).y);
}

TEST_F(PieceReading, AStepReadsWithItsSignOnTopAndBottom) {
    // Box (100, 100)-(140, 140); top and bottom step by 3 after column 9.
    fill(areaRect(100, 100, 109, 100), kRed);
    // Nothing is drawn between row 100 and row 103 at the step, so the outline need not be joined
    // up there to be read.
    fill(areaRect(110, 103, 140, 103), kRed);
    fill(areaRect(100, 140, 109, 140), kRed);
    fill(areaRect(110, 137, 140, 137), kRed);
    fill(areaRect(100, 100, 100, 140), kRed);
    fill(areaRect(140, 103, 140, 137), kRed);
    read();
    ASSERT_EQ(seen().size(), 1u);
    // Columns 100 to 109 give nine zeros, the change from 109 to 110 gives the step, and columns
    // 110 to 140 give thirty zeros, 40 entries in all. The sign follows the window's y: the top
    // goes down from 100 to 103 and the bottom goes up from 140 to 137.
    EXPECT_EQ(seen()[0].topEdge, std::string(9, '0') + "3" + std::string(30, '0'));
    EXPECT_EQ(seen()[0].bottomEdge, std::string(9, '0') + "-3" + std::string(30, '0'));
}

TEST_F(PieceReading, AnOutlineOpenAtTheTopIsNoPiece) {
    fill(areaRect(100, 100, 100, 150), kRed);
    fill(areaRect(160, 100, 160, 150), kRed);
    // The box is 60 by 50, well within the size limits, so it is the missing top that makes the
    // reading reject it.
    fill(areaRect(100, 150, 160, 150), kRed);
    read();
    EXPECT_TRUE(seen().empty());
    EXPECT_TRUE(gameScreenState().reading.currentPiece.topEdge.empty());
}

TEST_F(PieceReading, SizeLimitsAreStrict) {
    struct Case {
        std::int32_t w, h, sizeKind;
        bool piece;
    };
    // Each pair straddles one limit. Width and height must both exceed 30; height must stay below
    // 85, and width below 130 for sizeKind 0 but below 99 for 1 and 2.
    const Case cases[] = {
        {30, 40, 0, false}, {31, 40, 0, true}, {60, 30, 0, false},  {60, 31, 0, true},
        {60, 85, 0, false}, {60, 84, 0, true}, {130, 40, 0, false}, {129, 40, 0, true},
        {99, 40, 1, false}, {98, 40, 1, true}, {99, 40, 2, false},  {98, 40, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("w " + std::to_string(c.w) + " h " + std::to_string(c.h) + " sizeKind " +
                     std::to_string(c.sizeKind));
        clear();
        // A piece left from the case before would be counted in the size check below.
        seen().clear();
        gameScreenState().reading.sizeKind = c.sizeKind;
        solverState().pieceCount = c.sizeKind == 0 ? 40 : 80;
        outline(areaRect(20, 20, 20 + c.w, 20 + c.h));
        read();
        EXPECT_EQ(seen().size(), c.piece ? 1u : 0u);
    }
}

TEST_F(PieceReading, TheSamePieceReadAgainMovesItsEntry) {
    outline(areaRect(100, 100, 160, 140));
    read();
    clear();
    // A 50 by 50 piece, which gets an entry of its own and takes the present flag from the first.
    outline(areaRect(300, 200, 350, 250));
    read();
    clear();
    outline(areaRect(200, 150, 260, 190));
    read();
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_TRUE(seen()[0].present);
    EXPECT_FALSE(seen()[1].present);
    // The entry takes the new place: 200 + 50 across and 190 - 25 down, by the same rules as for a
    // single rectangle.
    EXPECT_EQ(seen()[0].grabX, area(250, 0).x);
    EXPECT_EQ(seen()[0].grabY, area(0, 165).y);
}

TEST_F(PieceReading, AFullListTakesNoNewPiece) {
    solverState().pieceCount = 2;
    // As many entries as pieceCount, which is what makes the list full. The piece in hand is still
    // read, as its width of 60 shows.
    seen() = {dummyPiece(1), dummyPiece(2)};
    outline(areaRect(100, 100, 160, 140));
    read();
    EXPECT_EQ(seen(), (PieceList{dummyPiece(1), dummyPiece(2)}));
    EXPECT_EQ(gameScreenState().reading.currentPiece.width, 60);
}

TEST_F(PieceReading, WhileTheSolverRunsNothingChanges) {
    mainType known = dummyPiece(1);
    // Reading another piece would normally clear this flag, so a reading that got through would
    // show here as well as in the list's size.
    known.present = true;
    seen() = {known};
    solverState().solverRunning = true;
    outline(areaRect(100, 100, 160, 140));
    read();
    // Reset ahead of the assertions, since a failing ASSERT leaves the test at once.
    solverState().solverRunning = false;
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_TRUE(seen()[0].present);
    EXPECT_TRUE(gameScreenState().reading.currentPiece.topEdge.empty());
}

// Every piece of a generated puzzle, shown picked one at a time on the table
// screen and read through the screen reading, lets the solver rebuild the
// puzzle.
TEST_F(PieceReading, PiecesReadFromAWholePuzzleSolveIt) {
    for (std::uint32_t seed : {3u, 21u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const GeneratedPuzzle puzzle = generatePuzzle(5, 8, seed);
        resetSolverState();
        std::vector<std::size_t> order(puzzle.pieces.size());
        std::iota(order.begin(), order.end(), 0u);
        // Shuffles from the back, swapping each place with one at or before it. With its own
        // generator the order depends on the seed alone, not on the standard library in use.
        Lcg rng(seed);
        for (std::size_t i = order.size(); i > 1; --i) {
            std::swap(order[i - 1], order[static_cast<std::size_t>(rng.next()) % i]);
        }
        clear();
        put(157, kAnchor);
        bool found = false;
        // The search may need several calls before it finds the area, so it gets up to seven.
        for (int i = 0; i < 7 && !found; ++i) {
            found = screen.locateGameArea();
        }
        ASSERT_TRUE(found);
        for (std::size_t k : order) {
            // Clearing removes the previous outline but also the anchor picture, which has to be
            // drawn again before the reading.
            clear();
            put(157, kAnchor);
            const OutlineMask& mask = puzzle.outlines[k];
            // Spreads the pieces over the area: piece 9 goes to x = 40 + 2 * 50 = 140 and y = 30 +
            // 4 * 60 = 270.
            const Point at = area(40 + static_cast<std::int32_t>(k % 7) * 50,
                                  30 + static_cast<std::int32_t>(k % 5) * 60);
            for (std::int32_t y = 0; y < mask.height; ++y) {
                for (std::int32_t x = 0; x < mask.width; ++x) {
                    if (mask.at(x, y)) {
                        set({at.x + x, at.y + y}, kRed);
                    }
                }
            }
            screen.readScreen();
            ASSERT_EQ(gameScreenState().area.screenKind, 3);
            ASSERT_EQ(gameScreenState().reading.currentPiece, puzzle.pieces[k]) << "piece " << k;
        }
        // Two pieces taken for the same one would share an entry and leave the list short.
        ASSERT_EQ(seen().size(), puzzle.pieces.size());

        SolverState& s = solverState();
        // The solver works on its own copies of pieces and slots, so both must be filled before
        // findMove.
        s.solverPieces = s.seenPieces;
        s.solverSlots = s.slotCentres;
        Engine engine;
        const Point from = engine.findMove();
        ASSERT_EQ(s.solvedGrid.size(), puzzle.pieces.size());
        for (std::size_t k = 0; k < puzzle.pieces.size(); ++k) {
            // The pieces were seen in shuffled order, so their place in the list cannot give the
            // right grid by itself.
            EXPECT_EQ(s.solvedGrid[k], puzzle.pieces[k]) << "cell " << k;
        }
        // The last piece read is in hand: it goes to its own cell's slot.
        const mainType& inHand =
            *std::find(s.seenPieces.begin(), s.seenPieces.end(), puzzle.pieces[order.back()]);
        // The move starts at the grab point of the list entry, not at the box centre kept with the
        // piece in hand.
        EXPECT_EQ(from, (Point{inHand.grabX, inHand.grabY}));
        EXPECT_EQ(s.currentMove.to(), s.slotCentres[order.back()]);
    }
}

} // namespace
} // namespace tess
