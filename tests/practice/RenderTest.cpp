// The practice table's drawing against the screen reading's searches: every
// reference picture is found where the reading looks for it, each screen is
// recognised as its own kind in every sweep rectangle, and the table screen
// keeps the colour rules the board step relies on.
#include "practice/Render.h"

#include "pixels/BoardImage.h"
#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"
#include "practice/Table.h"
#include "tools/capture/CaptureStates.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tess {
namespace {

using capture::stateShowing;
using practice::renderFrame;
using practice::Screen;
using practice::TableState;

// Renders into a fresh image and moves it into the BoardImage, so each call gives a frame of its
// own whose coordinates are game-area pixels counted from the top left corner.
BoardImage frameOf(const TableState& state) {
    RgbImage frame;
    renderFrame(state, frame);
    return BoardImage(std::move(frame));
}

// ---- Each picture at its place ---------------------------------------------------

struct PictureCase {
    // The picture number serves three lookups in the test: loadPicture for the reference,
    // stateShowing for a state that shows it, and pictureSpots for the place where the drawing
    // puts it.
    std::int32_t id;
    Point anchor;             // anchor of the screen that shows it
    Rect relative;            // search rectangle relative to the anchor (inclusive)
    int tolerance;            // the tolerance of that search
    std::int32_t firstOfPair; // tried before it in the same search, or 0
};

// Anchors are the centres of the anchor pictures in game-area pixels. The screen tests expect the
// search to report exactly these points, shifted by the game area's place in the window, so moving
// an anchor picture in the drawing means changing its constant here.
constexpr Point kTable{560, 80};
constexpr Point kLobby{150, 100};
constexpr Point kChooser{200, 200};
constexpr Point kStart{400, 300};
constexpr Point kBonus{150, 60};
constexpr Point kTimesUp{760, 150};
constexpr Point kTokens{300, 150};

// The sweep's own square (51 x 51) for the anchors; the element rectangles
// for the rest.
constexpr Rect kAround{-25, -25, 25, 25};

// Rectangles are relative to the row's anchor. Row 172 has the anchor (150, 60) and the rectangle
// {170, 304, 251, 331}, so it is searched at {320, 364, 401, 391} in the frame. A row whose last
// number is not 0 shares its rectangle and tolerance with the picture named there, since the two
// are alternative looks of one thing.
const PictureCase kPictureCases[] = {
    {157, kTable, kAround, 25, 0},
    {994, kLobby, kAround, 25, 0},
    {192, kChooser, kAround, 25, 0},
    {171, kBonus, kAround, 15, 0},
    {186, kBonus, kAround, 15, 171},
    {173, kStart, kAround, 15, 0},
    {174, kStart, kAround, 15, 173},
    {998, kTimesUp, kAround, 35, 0},
    {997, kTokens, kAround, 35, 998},
    {996, kTokens, kAround, 35, 997},
    // Elements.
    {172, kBonus, {170, 304, 251, 331}, 25, 0},
    {175, kBonus, {170, 304, 251, 331}, 25, 172},
    {995, kLobby, {90, 117, 310, 209}, 25, 0},
    {200, kTable, {-324, 242, -278, 273}, 25, 0},
    {189, kTable, {-372, 242, -325, 273}, 25, 0},
    {201, kTable, {12, -23, 222, 74}, 25, 0},
    {199, kTable, {13, -23, 157, 70}, 25, 0},
    {195, kChooser, {124, -43, 207, -12}, 25, 0},
    {196, kChooser, {124, -43, 207, -12}, 25, 195},
    {193, kChooser, {282, -43, 315, -11}, 25, 0},
    {194, kChooser, {282, -43, 315, -11}, 25, 193},
    {190, kTable, {-288, 328, -253, 358}, 25, 0},
    {191, kTable, {-288, 328, -253, 358}, 25, 190},
    {187, kBonus, {161, 115, 271, 192}, 25, 0},
    {188, kBonus, {161, 115, 271, 192}, 25, 187},
    {185, kBonus, {73, 273, 154, 297}, 25, 0},
    {182, kTable, {-301, 367, -216, 390}, 25, 0},
    // Both halves of the handle are part of the drawer picture, so 182 is
    // always there too; 183 is checked at its own place only.
    {183, kTable, {-301, 367, -216, 390}, 25, 0},
    {177, kTable, {-150, -22, -105, 21}, 25, 0},
    {178, kTable, {-150, -22, -105, 21}, 25, 177},
    {166, kTable, {-297, 269, -244, 307}, 25, 0},
    {180, kTable, {-316, 369, -302, 382}, 25, 0},
    {197, kTable, {13, -22, 163, 73}, 0, 0},
    {198, kTable, {13, -22, 163, 73}, 0, 0},
    // The backgrounds are compared pixel for pixel with the board and tray.
    {176, kTable, {-520, 65, -21, 464}, 0, 0},
    {181, kTable, {-520, 65, -21, 464}, 0, 0},
    {184, kTable, {-16, 367, 4, 463}, 0, 0},
};

// Both corners move by the same amount, so an inclusive rectangle stays inclusive. Row 176 becomes
// {40, 145, 539, 544}, which is 500 x 400 pixels: 539 - 40 + 1 and 544 - 145 + 1.
Rect absolute(Point anchor, Rect r) {
    return {anchor.x + r.left, anchor.y + r.top, anchor.x + r.right, anchor.y + r.bottom};
}

// Crops first and searches the crop, so a match must lie wholly inside the rectangle. The
// tolerance reaches findTemplate through the scoped object rather than as an argument, which is
// why that object has to be alive when the search runs.
FoundPoint searchIn(const BoardImage& frame, std::int32_t id, Rect inclusive, int tolerance) {
    const BoardImage picture = loadPicture(id);
    const BoardImage area = cropImage(frame, inclusive);
    ScopedColourTolerance scoped(tolerance);
    FoundPoint found = findTemplate(area, picture);
    // The match is reported in the crop's coordinates and has to be moved back. With a rectangle
    // starting at (320, 364), a match at (40, 13) becomes (360, 377). A miss keeps its point
    // unshifted, so callers look at the found flag first.
    if (found.found) {
        found.point.x += inclusive.left;
        found.point.y += inclusive.top;
    }
    return found;
}

// Ties three sources together: the reference picture, the spot the drawing publishes for it, and
// the rectangle and tolerance of the search. The assertions stop the whole test at the first
// picture that is missing or not found, while a wrong size or place is noted and the loop goes on.
TEST(RenderPictures, EachPictureIsFoundAtItsPlaceWithItsSearchTolerance) {
    for (const PictureCase& c : kPictureCases) {
        SCOPED_TRACE("picture " + std::to_string(c.id));
        const BoardImage picture = loadPicture(c.id);
        ASSERT_FALSE(picture.empty());
        std::optional<practice::PictureSpot> spot;
        for (const practice::PictureSpot& s : practice::pictureSpots()) {
            if (s.id == c.id) {
                spot = s;
            }
        }
        ASSERT_TRUE(spot.has_value());
        // The centre compared further down depends on the picture's width and height, so a spot
        // with another size than the loaded reference would describe a different place.
        EXPECT_EQ(picture.size(), spot->size);
        const BoardImage frame = frameOf(stateShowing(c.id));
        const Rect rect = absolute(c.anchor, c.relative);
        const FoundPoint found = searchIn(frame, c.id, rect, c.tolerance);
        ASSERT_TRUE(found.found);
        EXPECT_EQ(found.point, spot->centre);
        // A pair is searched in a fixed order and the first match wins. If the first look also
        // matched within the tolerance, the second could never be reported, so it must be absent
        // from this very frame and rectangle.
        if (c.firstOfPair != 0) {
            // The other look, searched first, must not stand in for this one.
            EXPECT_FALSE(searchIn(frame, c.firstOfPair, rect, c.tolerance).found);
        }
    }
}

TEST(RenderPictures, TheSizeMarksAndTheOptionalButtonsShowOnlyWhenTheyShould) {
    // In frame coordinates this is {573, 58, 723, 153}. Both size marks are searched in it at
    // tolerance 0, so a single differing pixel is enough to tell them apart.
    const Rect marks = absolute(kTable, {13, -22, 163, 73});
    const BoardImage forty = frameOf(stateShowing(176));
    EXPECT_FALSE(searchIn(forty, 197, marks, 0).found);
    EXPECT_FALSE(searchIn(forty, 199, absolute(kTable, {13, -23, 157, 70}), 25).found);
    // Nothing on a bare 40-piece table reads as an element of another state.
    EXPECT_FALSE(searchIn(forty, 166, absolute(kTable, {-297, 269, -244, 307}), 25).found);
    EXPECT_FALSE(searchIn(forty, 180, absolute(kTable, {-316, 369, -302, 382}), 25).found);
    EXPECT_FALSE(searchIn(forty, 189, absolute(kTable, {-372, 242, -325, 273}), 25).found);
    EXPECT_FALSE(searchIn(forty, 190, absolute(kTable, {-288, 328, -253, 358}), 25).found);

    // Ten columns by eight rows make the 80 pieces. The sample as it comes shows mark 197 and not
    // 198, so the two marks exclude each other on one table.
    TableState eighty = capture::sampleTable(10, 8);
    const BoardImage plain = frameOf(eighty);
    EXPECT_TRUE(searchIn(plain, 197, marks, 0).found);
    EXPECT_FALSE(searchIn(plain, 198, marks, 0).found);

    // The "Shuffle?" card without its "Keep" button shows element 2 alone.
    TableState shuffleOnly = stateShowing(200);
    shuffleOnly.cardKeepButton = false;
    const BoardImage shuffle = frameOf(shuffleOnly);
    // The two card buttons are searched side by side without overlap: 189 in columns 188 to 235
    // and 200 in columns 236 to 282. Hiding one must therefore leave the search for the other
    // untouched.
    EXPECT_FALSE(searchIn(shuffle, 189, absolute(kTable, {-372, 242, -325, 273}), 25).found);
    EXPECT_TRUE(searchIn(shuffle, 200, absolute(kTable, {-324, 242, -278, 273}), 25).found);

    TableState bonus = stateShowing(185);
    // Both flags go off together because each would draw a button of its own. What remains is
    // picture 185, and finding it shows that the frame is still a bonus screen and not merely an
    // empty one.
    bonus.bonusCollect = false;
    bonus.bonusClose = false;
    const BoardImage onlyNoThanks = frameOf(bonus);
    EXPECT_FALSE(searchIn(onlyNoThanks, 172, absolute(kBonus, {170, 304, 251, 331}), 25).found);
    EXPECT_FALSE(searchIn(onlyNoThanks, 187, absolute(kBonus, {161, 115, 271, 192}), 25).found);
    EXPECT_TRUE(searchIn(onlyNoThanks, 185, absolute(kBonus, {73, 273, 154, 297}), 25).found);

    TableState chooser = stateShowing(192);
    // The state for 192 is a chooser page; clearing these two flags removes the puzzle button and
    // the next-page button. Their absence is checked with 195 and 193, the looks that are tried
    // first in their pairs.
    chooser.chooserPageHasPuzzle = false;
    chooser.chooserHasNextPage = false;
    const BoardImage bare = frameOf(chooser);
    EXPECT_FALSE(searchIn(bare, 195, absolute(kChooser, {124, -43, 207, -12}), 25).found);
    EXPECT_FALSE(searchIn(bare, 193, absolute(kChooser, {282, -43, 315, -11}), 25).found);
}

// ---- Screen kinds in the search order ----------------------------------------------

struct Located {
    // 0 stands for nothing found. The kinds that locate gives run from 1 to 6, so the default
    // can't be mistaken for a screen.
    std::int32_t kind = 0;
    Point anchor;
};

// Takes the whole window and the centre of a candidate anchor. The pixels it counts lie to the
// right of the anchor, often outside the rectangle being swept, so passing the crop instead would
// reject a true match in a tight rectangle.
bool yellowButtonTest(const BoardImage& window, Point p) {
    const Rect label{p.x + 35, p.y - 8, p.x + 140, p.y + 10};
    // The two dark colours are counted separately and not added up: 30 pixels near (33, 33, 33)
    // and 30 near black fail, while 50 of either one pass. For the anchor (776, 246) the label
    // rectangle is {811, 238, 916, 256}.
    const bool dark = countColourInImageRect(window, {33, 33, 33}, label, 5) >= 50 ||
                      countColourInImageRect(window, {0, 0, 0}, label, 5) >= 50;
    // One orange edge is enough, either below the anchor (12 to 28 pixels down) or above it (7 to
    // 23 pixels up). The wide tolerance of 35 allows for shading in the rim.
    const bool rim = countColourInImageRect(window, {255, 150, 0},
                                            {p.x + 20, p.y + 12, p.x + 30, p.y + 28}, 35) >= 10 ||
                     countColourInImageRect(window, {255, 150, 0},
                                            {p.x + 20, p.y - 23, p.x + 30, p.y - 7}, 35) >= 10;
    return dark && rim;
}

// The game-area search over one rectangle: kinds in order, the first found
// wins; a kind-4 candidate must pass the yellow-button test.
Located locate(const BoardImage& window, Rect rect) {
    struct Kind {
        std::int32_t kind;
        std::vector<std::int32_t> pictures;
        int tolerance;
    };
    // The order matters because a later kind is tried only after all the earlier ones have failed.
    // A table (kind 3) is recognised only if its frame holds no match for the pictures of kinds 4,
    // 1 and 2, and the drawing has to respect that.
    const Kind kinds[] = {{4, {998, 997, 996}, 35}, {1, {994}, 25},      {2, {192}, 25},
                          {3, {157}, 25},           {5, {171, 186}, 15}, {6, {173, 174}, 15}};
    for (const Kind& k : kinds) {
        for (const std::int32_t id : k.pictures) {
            const FoundPoint found = searchIn(window, id, rect, k.tolerance);
            if (!found.found) {
                continue;
            }
            // A candidate without the button beside it is dropped, and the search goes on with the
            // next picture of the kind and then with the other kinds. A chance match at tolerance
            // 35 thus doesn't end the search.
            if (k.kind == 4 && !yellowButtonTest(window, found.point)) {
                continue;
            }
            return {k.kind, found.point};
        }
    }
    return {};
}

struct KindCase {
    std::string name;
    TableState state;
    std::int32_t kind;
    Point anchor;
};

// Builds the expectations from the screen alone, independently of locate, so that the two can be
// compared. The tour's states come first, then the alternative looks that are added by hand.
std::vector<KindCase> kindCases() {
    std::vector<KindCase> cases;
    for (const capture::NamedState& named : capture::screenTour()) {
        const Screen s = named.state.screen;
        // Table and ResultsCard have no branch below and keep these defaults. The results card
        // thus counts as kind 3 at the table's anchor, the same answer kindOf gives further down.
        std::int32_t kind = 3;
        Point anchor = kTable;
        if (s == Screen::Lobby) {
            kind = 1;
            anchor = kLobby;
        } else if (s == Screen::Chooser) {
            kind = 2;
            anchor = kChooser;
        } else if (s == Screen::StartDialog) {
            kind = 6;
            anchor = kStart;
        } else if (s == Screen::Bonus) {
            kind = 5;
            anchor = kBonus;
        } else if (s == Screen::TimesUp) {
            kind = 4;
            anchor = kTimesUp;
        } else if (s == Screen::Tokens) {
            kind = 4;
            anchor = kTokens;
        }
        cases.push_back({named.name, named.state, kind, anchor});
    }
    // Every other look of the screens with two.
    for (const std::int32_t id : {174, 186, 188, 996, 194}) {
        TableState s = stateShowing(id);
        // Spelled out, 174 is kind 6, 186 and 188 are kind 5, 996 is kind 4 and 194 is kind 2. The
        // anchors in the next expression follow the same split, so an id added to the list needs
        // an entry in both or it falls through to the last branch.
        const std::int32_t kind = id == 174 ? 6 : id == 186 || id == 188 ? 5 : id == 996 ? 4 : 2;
        const Point anchor = id == 174   ? kStart
                             : id == 996 ? kTokens
                             : id == 194 ? kChooser
                                         : kBonus;
        cases.push_back({"other look", s, kind, anchor});
    }
    return cases;
}

// The browser page around the game area, as a window: the game area sits 8
// pixels into the page, which lies below a toolbar.
constexpr Point kGameInWindow{16, 96};
// The halves used by the sweep are 700 and 510, so this size decides which anchors lie in which
// quarter.
constexpr Size kWindowSize{1400, 1020};

// Paints in layers: the page colour everywhere, then the toolbar, then the game area on top.
// Nothing is clipped here, so from (16, 96) a game area of at most 1384 x 924 pixels fits.
BoardImage windowWith(const BoardImage& gameArea, Rgb page) {
    BoardImage window(kWindowSize.width, kWindowSize.height, page);
    // The toolbar takes rows 0 to 89 and the game area starts at row 96, which leaves six rows of
    // page between them. The tint is a light grey that is neither the page's white nor pure red,
    // so the red counts taken on the window are not disturbed by it.
    for (std::int32_t y = 0; y < 90; ++y) {
        for (std::int32_t x = 0; x < kWindowSize.width; ++x) {
            window.setPixel(x, y, {222, 226, 232});
        }
    }
    for (std::int32_t y = 0; y < gameArea.height(); ++y) {
        for (std::int32_t x = 0; x < gameArea.width(); ++x) {
            window.setPixel(kGameInWindow.x + x, kGameInWindow.y + y, gameArea.pixel(x, y));
        }
    }
    return window;
}

TEST(RenderScreens, EveryScreenIsFoundAsItsOwnKindInEverySweepRectangle) {
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        const BoardImage window = windowWith(frameOf(c.state), {255, 255, 255});
        const std::int32_t w = kWindowSize.width;
        const std::int32_t h = kWindowSize.height;
        // Moves the anchor from game area to window coordinates: the table's (560, 80) becomes
        // (576, 176).
        const Point anchor{c.anchor.x + kGameInWindow.x, c.anchor.y + kGameInWindow.y};
        // Four quarters, two strips over the seams between them, the small square around the
        // anchor and the whole window. The strips are there for an anchor picture cut by a seam:
        // they cover columns 670 to 730 and rows 480 to 540. The quarters share their border
        // column and row.
        const Rect sweep[] = {
            {0, 0, w / 2, h / 2},
            {w / 2, 0, w, h / 2},
            {0, h / 2, w / 2, h},
            {w / 2, h / 2, w, h},
            {w / 2 - 30, 0, w / 2 + 30, h},
            {0, h / 2 - 30, w, h / 2 + 30},
            {anchor.x - 25, anchor.y - 25, anchor.x + 25, anchor.y + 25},
            {0, 0, w - 1, h - 1},
        };
        // The anchor picture's box in the window (the largest of its kind's
        // pictures, so that "contains" holds for whichever look shows).
        const Size box = c.state.screen == Screen::TimesUp ? Size{7, 23}
                         : c.kind == 4                     ? Size{7, 25}
                         : c.kind == 1                     ? Size{23, 23}
                         : c.kind == 5                     ? Size{17, 17}
                         : c.kind == 6                     ? Size{12, 27}
                                                           : Size{19, 19};
        // Turns the centre back into an inclusive box. For the table, 19 x 19 around (576, 176)
        // gives 567 to 585 and 167 to 185. With an even width the extra pixel lies on the left: 12
        // wide means 6 pixels to the left of the centre and 5 to the right.
        const Rect picture{anchor.x - box.width / 2, anchor.y - box.height / 2,
                           anchor.x - box.width / 2 + box.width - 1,
                           anchor.y - box.height / 2 + box.height - 1};
        for (const Rect& r : sweep) {
            const Located got = locate(window, r);
            // All four sides must hold at once. The table's box lies inside the upper left
            // quarter, the small square and the whole window, but outside the vertical strip from
            // column 670, where nothing may be found.
            const bool contains = r.left <= picture.left && r.top <= picture.top &&
                                  r.right >= picture.right && r.bottom >= picture.bottom;
            // Found whenever the rectangle holds the whole anchor picture, and
            // then as this screen's kind at its anchor: never an earlier kind,
            // nor a wrong place. A rectangle that cuts the picture finds
            // nothing.
            EXPECT_EQ(got.kind, contains ? c.kind : 0)
                << r.left << "," << r.top << "," << r.right << "," << r.bottom;
            if (got.kind != 0) {
                EXPECT_EQ(got.anchor, anchor);
            }
        }
    }
}

// The same checks on the frames of real games: the rules' own puzzles,
// pictures and pieces, walked through the flow by clicking what shows.
std::int32_t kindOf(Screen s, Point& anchor) {
    // The switch names each screen and has no default, so a compiler that checks enumerations can
    // point out a new one. The anchor is set on every path, including the shared end for the two
    // table screens.
    switch (s) {
    case Screen::Lobby:
        anchor = kLobby;
        return 1;
    case Screen::Chooser:
        anchor = kChooser;
        return 2;
    case Screen::StartDialog:
        anchor = kStart;
        return 6;
    case Screen::Bonus:
        anchor = kBonus;
        return 5;
    case Screen::TimesUp:
        anchor = kTimesUp;
        return 4;
    case Screen::Tokens:
        anchor = kTokens;
        return 4;
    case Screen::Table:
    case Screen::ResultsCard:
        break;
    }
    anchor = kTable;
    return 3;
}

void click(practice::Table& table, Point at) {
    table.mouseDown(at);
    table.mouseUp(at);
}

// Plays eight games, four seeds with two sizes each. Real puzzle pictures hold colours that the
// sample states may not, so a chance match for an earlier kind or a stray pure red pixel would
// show up here.
TEST(RenderScreens, RealGamesFramesAreFoundAsTheirKindAndShowRedOnlyOnThePickedPiece) {
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        for (const std::int32_t pieces : {40, 80}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(pieces));
            practice::Table table({.seed = seed, .pieceCount = pieces});
            bool sawTable = false;
            // Each pass draws the current screen, checks it, and then clicks the first element
            // shown to get to the next. The table ends the walk only after its own frame has been
            // checked; twelve steps are the limit if it never comes.
            for (std::int32_t step = 0; step < 12 && !sawTable; ++step) {
                if (table.screen() == Screen::Table) {
                    // Pick a piece so that a red outline shows.
                    for (std::int32_t k = 0; k < pieces && table.state().picked < 0; ++k) {
                        if (const auto body = table.bodyPoint(k)) {
                            click(table, *body);
                        }
                    }
                    sawTable = true;
                }
                // Read after the picking clicks, since the picked piece decides which of the two
                // red checks applies.
                const TableState& s = table.state();
                Point anchor;
                const std::int32_t kind = kindOf(s.screen, anchor);
                const BoardImage window = windowWith(frameOf(s), {255, 255, 255});
                const Point inWindow{anchor.x + kGameInWindow.x, anchor.y + kGameInWindow.y};
                // Searching the whole window is the hardest case for the order of kinds, as the
                // toolbar, the page and all of the puzzle's picture are in view at once.
                const Located whole =
                    locate(window, {0, 0, kWindowSize.width - 1, kWindowSize.height - 1});
                EXPECT_EQ(whole.kind, kind);
                EXPECT_EQ(whole.anchor, inWindow);
                const std::int32_t red = countColour(window, {255, 0, 0}, 0);
                if (s.screen == Screen::Table && s.picked >= 0) {
                    EXPECT_GT(red, 0);
                } else {
                    EXPECT_EQ(red, 0);
                }
                const std::vector<std::int32_t> shown = table.shownElements();
                // With nothing to click the walk can't go on. If this happens before the table is
                // reached, the expectation after the loop reports it.
                if (shown.empty()) {
                    break;
                }
                const Rect area = table.elementArea(shown.front()).value();
                click(table, {(area.left + area.right) / 2, (area.top + area.bottom) / 2});
            }
            // Without this the test could pass on the opening screens alone and never look at a
            // table.
            EXPECT_TRUE(sawTable);
        }
    }
}

// ---- The table screen's colour rules ---------------------------------------------------

TEST(RenderTable, BackgroundsKeepBlueLowAndMatchTheBoardWhereNoPieceLies) {
    for (const RgbImage& picture : {practice::emptyTablePicture(), practice::drawerPicture()}) {
        for (std::int32_t y = 0; y < picture.height; ++y) {
            for (std::int32_t x = 0; x < picture.width; ++x) {
                // Bare felt and the drawer stay at 70 or below in blue, and piece pixels are held
                // to 90 or more further down. The gap lets a blue threshold between the two tell a
                // piece from its background.
                ASSERT_LE(picture.at(x, y).b, 70) << x << "," << y;
            }
        }
    }
    // A board with pieces equals the bare board wherever no piece covers it.
    TableState s = capture::sampleTable(5, 8);
    // Picking a piece brings the red outline into the frame. Pure red has no blue at all, so it
    // needs its own exception in the comparison below.
    s.picked = 3;
    const BoardImage frame = frameOf(s);
    const RgbImage felt = practice::emptyTablePicture();
    std::int32_t bare = 0;
    for (std::int32_t y = 0; y < felt.height; ++y) {
        for (std::int32_t x = 0; x < felt.width; ++x) {
            // The felt picture starts at its own zero, so the board's origin is added to reach the
            // same pixel in the frame.
            const Rgb shown =
                frame.pixel(x + practice::kBoardOrigin.x, y + practice::kBoardOrigin.y);
            if (shown == felt.at(x, y)) {
                ++bare;
            } else if (shown != Rgb{255, 0, 0}) {
                ASSERT_GE(shown.b, 90) << "not a piece pixel at " << x << "," << y;
            }
        }
    }
    // Makes sure that the comparison really met bare felt; a board covered completely would
    // otherwise pass without proving anything.
    EXPECT_GT(bare, 1000);
}

std::int32_t countExact(const BoardImage& image, Rgb colour) {
    return countColour(image, colour, 0);
}

TEST(RenderTable, OnlyThePickedPiecesOutlineIsPureRed) {
    for (const capture::NamedState& named : capture::screenTour()) {
        SCOPED_TRACE(named.name);
        const TableState& s = named.state;
        const BoardImage frame = frameOf(s);
        // The picked piece is visible while it is carried, or when it lies in the layer on view:
        // the drawer if that is open, the table if not. The index test stands before the lookup
        // because picked is -1 when nothing is picked.
        const bool pickedShows =
            (s.screen == Screen::Table) && s.picked >= 0 &&
            (s.carrying ||
             s.pieces[static_cast<std::size_t>(s.picked)].location ==
                 (s.drawerOpen ? practice::PieceLocation::Drawer : practice::PieceLocation::Table));
        // Stays 0 when the picked piece is hidden or there is none, which turns the count at the
        // end into a demand for no red whatsoever.
        std::int32_t outline = 0;
        if (pickedShows) {
            const practice::PieceShape& shape = s.puzzle.pieces[static_cast<std::size_t>(s.picked)];
            const Point at = s.pieces[static_cast<std::size_t>(s.picked)].position;
            for (std::int32_t y = 0; y < shape.size.height; ++y) {
                for (std::int32_t x = 0; x < shape.size.width; ++x) {
                    // In a shape's mask 2 marks the outline and 1 the body. Each outline pixel
                    // must be red in the frame, so no other piece may be drawn over the picked
                    // one.
                    if (shape.at(x, y) == 2) {
                        ++outline;
                        EXPECT_EQ(frame.pixel(practice::kBoardOrigin.x + at.x + x,
                                              practice::kBoardOrigin.y + at.y + y),
                                  (Rgb{255, 0, 0}));
                    }
                }
            }
        }
        // Equal numbers close the argument: all outline pixels are red, and as many red pixels
        // exist as there are outline pixels, so none lies anywhere else.
        EXPECT_EQ(countExact(frame, {255, 0, 0}), outline);
    }
}

TEST(RenderTable, RulersLieInTheMarginAndTheYellowCountSeesThemOnlyWhenOn) {
    // In frame coordinates this is {9, 57, 570, 560}, the 500 x 400 board with a margin on all
    // sides.
    const Rect yellowArea{kTable.x - 551, kTable.y - 23, kTable.x + 10, kTable.y + 480};
    for (const std::int32_t columns : {5, 10}) {
        TableState s = capture::sampleTable(columns, 8);
        for (const bool drawer : {false, true}) {
            s.drawerOpen = drawer;
            s.rulersOn = false;
            // The zero must hold before the switch as well as inside the board after it. Any felt,
            // piece or button colour within 5 of this yellow would be taken for a ruler.
            EXPECT_EQ(countColourInImageRect(frameOf(s), {255, 220, 0}, yellowArea, 5), 0);
            s.rulersOn = true;
            const BoardImage on = frameOf(s);
            EXPECT_GE(countColourInImageRect(on, {255, 220, 0}, yellowArea, 5), 100);
            // This is the board itself, columns 40 to 539 and rows 145 to 544. With no yellow
            // here, all that was counted above lies in the margin.
            EXPECT_EQ(countColourInImageRect(on, {255, 220, 0}, {40, 145, 539, 544}, 5), 0);
            // Nowhere outside the yellow area either.
            EXPECT_EQ(countColour(on, {255, 220, 0}, 5),
                      countColourInImageRect(on, {255, 220, 0}, yellowArea, 5));
        }
    }
}

TEST(RenderTable, PiecesShowTheirPictureInsideTheirShape) {
    TableState s = capture::sampleTable(5, 8);
    // One piece alone, away from its home, so that nothing covers it.
    s.drawOrder = {7};
    s.pieces[7].position = {200, 100};
    const BoardImage frame = frameOf(s);
    const practice::PieceShape& shape = s.puzzle.pieces[7];
    for (std::int32_t y = 0; y < shape.size.height; ++y) {
        for (std::int32_t x = 0; x < shape.size.width; ++x) {
            const Rgb shown =
                frame.pixel(practice::kBoardOrigin.x + 200 + x, practice::kBoardOrigin.y + 100 + y);
            if (shape.at(x, y) == 1) {
                // A piece carries its part of the picture along. Mask pixel (4, 6) is drawn at
                // board position (204, 106), yet its colour comes from the picture at home plus
                // (4, 6).
                ASSERT_EQ(shown, s.puzzle.picture.at(shape.home.x + x, shape.home.y + y));
            } else if (shape.at(x, y) == 2) {
                // The outline of a piece that isn't picked is dark blue. Its blue of 128 keeps it
                // above the limit of 90 for piece pixels. Mask value 0 lies outside the piece and
                // isn't compared.
                ASSERT_EQ(shown, (Rgb{16, 32, 128}));
            }
        }
    }
}

TEST(RenderFrames, TheSameStateGivesTheSameBytes) {
    std::vector<capture::NamedState> states = capture::screenTour();
    // Bare states too: no puzzle picture, no pieces, a picked index and a
    // tray entry that name no piece.
    for (const Screen screen :
         {Screen::Lobby, Screen::Chooser, Screen::StartDialog, Screen::Table, Screen::ResultsCard,
          Screen::TimesUp, Screen::Bonus, Screen::Tokens}) {
        TableState bare;
        bare.screen = screen;
        // These indices point into an empty list of pieces, so the drawing has to check each one
        // before using it.
        bare.picked = 3;
        bare.tray = {5};
        bare.drawOrder = {1, 2};
        bare.scoreFont = 99;
        states.push_back({"bare", bare});
    }
    for (const capture::NamedState& named : states) {
        // Two separate images, so the second drawing can't lean on pixels left by the first. Any
        // dependence on earlier calls or on unset memory would show as a difference.
        RgbImage a;
        RgbImage b;
        renderFrame(named.state, a);
        renderFrame(named.state, b);
        EXPECT_EQ(a, b) << named.name;
        EXPECT_EQ(a.width, practice::kGameAreaSize.width);
        EXPECT_EQ(a.height, practice::kGameAreaSize.height);
    }
}

} // namespace
} // namespace tess
