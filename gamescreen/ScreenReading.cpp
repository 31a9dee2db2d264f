/*
 * Turns what the game window shows into one 'X' or '.' per screen element, and refreshes the
 * shared reading, solver and move state on the way. GameScreen::readScreen waits for earlier
 * input, finds the anchor, moves the assistant's window aside and then branches on the screen
 * kind. Kind 3 measures the puzzle, tests the table's elements and reads the piece or runs the
 * board step; other kinds drop the table's state and test only the few elements that belong to
 * them. All tests go through testElement, which may narrow the stored rectangle it searched, so
 * the order of tests matters.
 */
#include "common/ControllerFlags.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/ReadingSteps.h"
#include "gamescreen/ScreenElements.h"
#include "input/MouseInput.h"
#include "input/WindowPlacement.h"
#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"
#include "platform/Platform.h"
#include "settings/AppSettings.h"
#include "solver/Engine.h"
#include "solver/SolverState.h"

namespace tess {

namespace reading {

namespace {

constexpr int kElementTolerance = 25;
constexpr int kYellowButtonTolerance = 35;
constexpr std::size_t kElementNewGame = 4;
constexpr std::size_t kElementLargePieces = 5;
constexpr std::size_t kElementTrayStart = 12;
constexpr Rect kYellowButtonOffsets{-82, -66, 216, 86};
constexpr std::int32_t kYellowButtonPictures[] = {998, 997, 996};
constexpr Tick kStuckAfterMs = 7000;

// The rectangle an element takes on success, around the centre found; the
// elements not listed keep theirs.
bool narrowedRect(std::size_t k, Point p, Rect& out) {
    // `out` is written only when the result is true. Element 5 found at (700, 120) gives {693,
    // 114, 706, 126}.
    switch (k) {
    case 1:
        out = {p.x - 20, p.y - 13, p.x + 101, p.y + 12};
        return true;
    case kElementNewGame:
        out = {p.x - 8, p.y - 14, p.x + 84, p.y + 13};
        return true;
    case kElementLargePieces:
        out = {p.x - 7, p.y - 6, p.x + 6, p.y + 6};
        return true;
    case 13:
        out = {p.x - 5, p.y - 9, p.x + 78, p.y + 11};
        return true;
    default:
        return false;
    }
}

// The end-of-game screen: picture 166, or else a yellow button whose left
// end passes the same test as the kind-4 anchor.
bool testEndOfGame(GameScreen& screen) {
    constexpr std::size_t k = kEndOfGameElement;
    {
        // The inner block ends this tolerance before the yellow-button search sets its own, wider
        // one.
        ScopedColourTolerance tolerance(kElementTolerance);
        if (findTemplateInWindow(screen.gameWindow, kScreenElements[k].firstPicture,
                                 screen.elementRects[k])
                .found) {
            return true;
        }
    }
    // The element's own rectangle is replaced before the search, and it keeps this wide area when
    // no button is accepted.
    screen.elementRects[k] = offsetRect(screen.anchor, kYellowButtonOffsets);
    ScopedColourTolerance tolerance(kYellowButtonTolerance);
    for (std::int32_t picture : kYellowButtonPictures) {
        const FoundPoint found =
            findTemplateInWindow(screen.gameWindow, picture, screen.elementRects[k]);
        if (!found.found) {
            continue;
        }
        // The first left end found is the candidate, as for the anchor.
        const Point p = found.point;
        // A rejected candidate ends the whole test: if 998 is found but fails here, 997 and 996
        // are not searched.
        if (!screen.passesYellowButtonTest(p)) {
            return false;
        }
        // The stored rectangle starts 30 pixels right of the point found: (500, 300) gives {530,
        // 288, 652, 315}.
        screen.elementRects[k] = {p.x + 30, p.y - 12, p.x + 152, p.y + 15};
        return true;
    }
    return false;
}

} // namespace

bool testElement(GameScreen& screen, ScreenState& state, std::size_t k) {
    bool shows = false;
    if (k == kEndOfGameElement) {
        shows = testEndOfGame(screen);
    } else if (k == kElementTrayStart && testElement(screen, state, kEndOfGameElement)) {
        // The nested call has already written element 14's mark and perhaps moved its rectangle,
        // so testing element 12 updates two elements.
        shows = false;
    } else {
        const ScreenElement& element = kScreenElements[k];
        ScopedColourTolerance tolerance(kElementTolerance);
        FoundPoint found;
        // The second picture is searched only after the first fails, and 0 is skipped because it
        // stands for no picture. If neither is found, `found` holds the last failed search and the
        // element reads '.'.
        for (std::int32_t picture : {element.firstPicture, element.secondPicture}) {
            if (picture == 0) {
                continue;
            }
            found = findTemplateInWindow(screen.gameWindow, picture, screen.elementRects[k]);
            if (found.found) {
                break;
            }
        }
        shows = found.found;
        Rect narrowed;
        if (shows && narrowedRect(k, found.point, narrowed)) {
            // Later searches for this element use the narrowed rectangle until something sets it
            // again, and the capture in readScreen takes this area too.
            screen.elementRects[k] = narrowed;
            // On screen kind 1, element 0 takes over element 1's narrowed rectangle, although its
            // own mark is not touched here.
            if (k == 1 && gameScreenState().area.screenKind == 1) {
                screen.elementRects[0] = narrowed;
            }
        }
    }
    // The drawer flag follows both outcomes, so a failed test also clears it.
    if (k == kDrawerOpenElement) {
        gameScreenState().reading.drawerOpen = shows;
    }
    state[k] = shows ? 'X' : '.';
    return shows;
}

void clearSolverMove() {
    // The engine keeps no data of its own (the move is process-wide), so any
    // instance clears the same move. This one is never destroyed: destroying
    // an engine waits for the worker, which a reading must never do.
    static Engine* const engine = new Engine;
    engine->clearMove();
}

bool piecesAreRead(std::int32_t sizeKind) {
    return sizeKind == 0 || appSettings().Read80Pieces;
}

} // namespace reading

namespace {

using namespace reading;

// One puzzle size. pieceCount must equal columns times rows, as in 5 * 8 = 40 and 10 * 8 = 80,
// because the slot list is built from the latter two while the solver is given all three.
struct SizeRow {
    std::int32_t pieceCount;
    std::int32_t columns;
    std::int32_t rows;
    std::int32_t knownPiecesThreshold;
    Point pitch;
    Point firstSlot; // relative to the anchor
};

// Indexed directly by sizeKind, which measurePuzzle sets to 0, 1 or 2; a new kind needs a row here
// first.
constexpr SizeRow kSizes[] = {
    {40, 5, 8, 22, {100, 50}, {-471, 90}},
    {80, 10, 8, 32, {50, 50}, {-495, 90}},
    {80, 10, 8, 32, {50, 50}, {-495, 90}},
};

void measurePuzzle(const GameScreen& screen) {
    const Rect marks = offsetRect(screen.anchor, kSizeMarkOffsets);
    ScopedColourTolerance exact(0);
    std::int32_t sizeKind = 0;
    // Picture 198 matters only once 197 is found. Without 197 the puzzle counts as kind 0, the
    // 40-piece size, so a failed search also ends there.
    if (findTemplateInWindow(screen.gameWindow, 197, marks).found) {
        sizeKind = findTemplateInWindow(screen.gameWindow, 198, marks).found ? 2 : 1;
    }
    const SizeRow& row = kSizes[sizeKind];
    ReadingState& reading = gameScreenState().reading;
    reading.sizeKind = sizeKind;
    reading.knownPiecesThreshold = row.knownPiecesThreshold;
    SolverState& solver = solverState();
    solver.pieceCount = row.pieceCount;
    solver.columns = row.columns;
    solver.rows = row.rows;
}

// Slots are stored row by row, so a slot's index is row * columns + column. With the anchor at
// (600, 100) and kind 0, the first centre is (129, 190), and index 7 is row 1, column 2, at (329,
// 240). measurePuzzle must have set sizeKind before this runs.
void rebuildSlotCentres(Point anchor) {
    const SizeRow& size = kSizes[gameScreenState().reading.sizeKind];
    const Point first = offsetPoint(anchor, size.firstSlot);
    std::vector<Point>& slots = solverState().slotCentres;
    slots.clear();
    for (std::int32_t row = 0; row < size.rows; ++row) {
        for (std::int32_t column = 0; column < size.columns; ++column) {
            slots.push_back({first.x + column * size.pitch.x, first.y + row * size.pitch.y});
        }
    }
}

bool stuckRuleHolds() {
    const ControllerFlags& flags = controllerFlags();
    if (!appSettings().NewGameWhenStuck || !flags.autoPlayActive) {
        return false;
    }
    const Tick now = platform::current().clock.tickCount();
    // The time limit is strict: exactly 7000 ms does not count as stuck, but stuckDetected is
    // enough by itself at any moment.
    return now - flags.autoPlayStartTick > kStuckAfterMs || gameScreenState().reading.stuckDetected;
}

void leaveTable() {
    SolverState& solver = solverState();
    // Checked before the lists are emptied below. Once they are empty, further readings away from
    // the table leave the solver's move alone.
    if (!solver.boardQueue.empty() || !solver.seenPieces.empty()) {
        clearSolverMove();
    }
    GameScreenState& gs = gameScreenState();
    gs.reading.tablePhaseDone = false;
    gs.reading.drawerPhaseDone = false;
    gs.reading.drawerOpen = false;
    gs.reading.stuckDetected = false;
    solver.seenPieces.clear();
    solver.boardQueue.clear();
    gs.moves.moveHistory.clear();
    gs.moves.boardOutOfReach = false;
}

void readTable(GameScreen& screen, ScreenState& state) {
    // Comes first because the choice of elements, the slot centres and the decision to read pieces
    // all depend on the size found here.
    measurePuzzle(screen);
    const std::int32_t sizeKind = gameScreenState().reading.sizeKind;
    // Element 4 is searched on the table only under the stuck rule; otherwise its mark stays as
    // emptyScreenState left it.
    if (stuckRuleHolds()) {
        testElement(screen, state, 4);
    }
    testElement(screen, state, 2);
    if (sizeKind != 0) {
        testElement(screen, state, 5);
    }
    testElement(screen, state, kEndOfGameElement);
    testElement(screen, state, 8);
    testElement(screen, state, 3);
    testElement(screen, state, kDrawerOpenElement);

    SolverState& solver = solverState();
    // Moves queued by an earlier reading are dropped together with the solver's move, before the
    // board step can queue new ones. The test has to precede the clear, or it would find the queue
    // empty each time.
    if (!solver.boardQueue.empty()) {
        clearSolverMove();
    }
    solver.boardQueue.clear();
    rebuildSlotCentres(screen.anchor);

    const ControllerFlags& flags = controllerFlags();
    // Without auto-play, or in single-hint mode, only the piece in hand is read and no board moves
    // are queued.
    if (!flags.autoPlayActive || flags.singleHintMode) {
        if (piecesAreRead(sizeKind)) {
            screen.readPieceInHand();
        }
    } else {
        runBoardStep(screen, state);
    }

    ReadingState& reading = gameScreenState().reading;
    reading.boardPictureRect = offsetRect(screen.anchor, kBoardPictureOffsets);
    reading.boardPicture = captureWindowRect(screen.gameWindow, reading.boardPictureRect);
}

void testScreenKindElements(GameScreen& screen, ScreenState& state, std::int32_t kind) {
    // Kind 3 reaches the default branch because readTable has already run its tests.
    switch (kind) {
    case 1:
        testElement(screen, state, 1);
        break;
    case 2:
        testElement(screen, state, 7);
        testElement(screen, state, 6);
        break;
    case 4:
        testElement(screen, state, kEndOfGameElement);
        break;
    case 6:
        testElement(screen, state, 13);
        break;
    case 5:
        testElement(screen, state, 0);
        testElement(screen, state, 10);
        testElement(screen, state, 9);
        break;
    default:
        break;
    }
}

} // namespace

// Early exits differ: input not yet shown or a held mouse button repeats the previous state, while
// a missing game area gives an empty one. None of them updates previousState, so the last full
// reading stays available.
ScreenState GameScreen::readScreen() {
    // A screen that does not show the last drag yet is never read as the
    // board: what it shows has moved on.
    if (!waitUntilInputShows()) {
        return gameScreenState().reading.previousState;
    }
    if (!locateGameArea()) {
        return emptyScreenState();
    }
    // The assistant's own window must not hide the buttons right of the
    // anchor or the side tray.
    const WindowHandle own = controllerFlags().mainWindowHandle;
    // Both moves need the anchor, so they follow locateGameArea, and they precede the element
    // searches so that the areas are uncovered when searched.
    moveWindowClearOf(own, gameWindow,
                      {anchor.x + 13, anchor.y - 23, anchor.x + 160, anchor.y + 73},
                      static_cast<std::int32_t>(ClearSide::Below));
    moveWindowClearOf(own, gameWindow,
                      {anchor.x - 21, anchor.y + 65, anchor.x + 20, anchor.y + 466},
                      static_cast<std::int32_t>(ClearSide::Right));

    ReadingState& reading = gameScreenState().reading;
    // Never read a half-dragged screen.
    if (IsPrimaryButtonDown()) {
        return reading.previousState;
    }

    ScreenState state = emptyScreenState();
    const std::int32_t kind = gameScreenState().area.screenKind;
    if (kind == 3) {
        readTable(*this, state);
    } else {
        leaveTable();
    }
    testScreenKindElements(*this, state, kind);

    // Each element's picture is captured the first time it shows and kept while it is non-empty.
    // This runs after all tests, so the capture uses the narrowed rectangle.
    for (std::size_t k = 0; k < kElementCount; ++k) {
        if (state[k] == 'X' && reading.elementPictures[k].empty()) {
            reading.elementPictures[k] = captureWindowRect(gameWindow, elementRects[k]);
        }
    }
    reading.previousState = state;
    return state;
}

} // namespace tess
