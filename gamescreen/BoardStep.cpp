#include "gamescreen/GameScreen.h"
#include "gamescreen/ReadingSteps.h"
#include "pixels/PixelOps.h"
#include "platform/Platform.h"
#include "solver/SolverState.h"

#include <array>
#include <utility>

namespace tess::reading {

namespace {

constexpr std::size_t kElementDrawerClose = 11;
constexpr std::size_t kElementYellowGrid = 12;

// Black where the picture equals the background, white wherever it differs.
// The mask is made in place from the difference picture: its black pixels are
// exactly the difference's black ones, so they count the same.
BoardImage backgroundMask(std::int32_t backgroundPicture, const BoardImage& capture) {
    BoardImage mask = differenceFromPicture(backgroundPicture, capture);
    thresholdTwoColours(mask, kBlack, kWhite, 0, mask);
    return mask;
}

// The centre of the first 5 x 5 white block of the crop of `mask` (board
// coordinates), so that a press lands well inside the piece; `fallback` when
// the crop has none.
Point solidPoint(const BoardImage& mask, Rect crop, Point fallback) {
    const FoundPoint found = findPictureInImage(cropImage(mask, crop), kSolidBlockPicture);
    if (!found.found) {
        return fallback;
    }
    return {crop.left + found.point.x, crop.top + found.point.y};
}

Point randomParkingPoint(Point anchor) {
    platform::Process& process = platform::current().process;
    const std::int32_t dx = process.random() % kParkingWidth;
    const std::int32_t dy = process.random() % kParkingHeight;
    const Point park = offsetPoint(anchor, kParkingOffset);
    return {park.x + dx, park.y + dy};
}

void queue(Point from, Point to) {
    std::vector<Point>& q = solverState().boardQueue;
    q.push_back(from);
    q.push_back(to);
}

struct Board {
    Point origin; // window coordinates of board (0, 0)
    BoardImage capture;
    BoardImage mask;
    bool centreEmpty = false;
};

// A loose piece outside the middle is dragged into the middle. The four scans
// look from each side in turn, so that a piece is found on whichever side of
// the centre zone it lies.
void bringPieceToMiddle(const Board& board, Point anchor, bool drawerOpen) {
    const Rect area{0, 12, 499, drawerOpen ? 314 : 399};
    struct Scan {
        ScanOrder order;
        Point nudge;
    };
    constexpr std::array<Scan, 4> scans{{{ScanOrder::TopRowFirst, {0, 1}},
                                         {ScanOrder::BottomRowFirst, {0, -1}},
                                         {ScanOrder::LeftmostFirst, {1, 0}},
                                         {ScanOrder::RightmostFirst, {-1, 0}}}};
    for (const Scan& scan : scans) {
        const FoundPoint found = findColour(board.mask, kWhite, area, scan.order, true);
        if (!found.found || inside(found.point, kCentreZone)) {
            continue;
        }
        Point p{found.point.x + scan.nudge.x, found.point.y + scan.nudge.y};
        const Rect crop = drawerOpen ? Rect{p.x - 20, p.y - 20, p.x + 20, p.y + 20}
                                     : Rect{p.x - 20, p.y, p.x + 20, p.y + 20};
        p = solidPoint(board.mask, crop, p);
        queue({p.x + board.origin.x, p.y + board.origin.y}, offsetPoint(anchor, kCentreDropOffset));
        return;
    }
    // Only the middle is covered: nothing to bring.
}

// Where to press on the piece lying in the middle: its leftmost pixel, three
// pixels in, or better a point well inside it.
bool middlePiecePoint(const Board& board, Point& out) {
    const FoundPoint found =
        findColour(board.mask, kWhite, kCentreZone, ScanOrder::LeftmostFirst, true);
    if (!found.found) {
        return false;
    }
    const Point p = found.point;
    const Point fallback{p.x + 3, p.y};
    const Point solid = solidPoint(board.mask, {p.x - 20, p.y - 20, p.x + 20, p.y + 20}, fallback);
    out = {solid.x + board.origin.x, solid.y + board.origin.y};
    return true;
}

// Takes the next piece out of the side tray, unless a piece is still picked
// anywhere on the board: the one just taken out, where it lands, or one whose
// drag to its place ended beside it (a reading that met the screen in the
// middle of a drag). Taking another out would leave that one unpicked outside
// the middle, where no step picks it again, and the game would stall.
void emptySideTray(const GameScreen& screen, const Board& board) {
    const Rect trayRect = offsetRect(screen.anchor, kSideTrayOffsets);
    const BoardImage tray = captureWindowRect(screen.gameWindow, trayRect);
    const BoardImage mask = backgroundMask(kEmptyTrayPicture, tray);
    if (countColour(mask, kBlack, 0) == kSideTrayPixels) {
        return;
    }
    const FoundPoint solid = findPictureInImage(mask, kSolidBlockPicture);
    if (!solid.found) {
        return;
    }
    // The board holds the drop point, so the one check covers both.
    if (countColour(board.capture, kPureRed, 0) > 0) {
        return;
    }
    std::vector<Point>& q = solverState().boardQueue;
    q.clear();
    queue({solid.point.x + trayRect.left, solid.point.y + trayRect.top},
          offsetPoint(screen.anchor, kTrayDropOffset));
}

} // namespace

void runBoardStep(GameScreen& screen, ScreenState& state) {
    ReadingState& reading = gameScreenState().reading;
    SolverState& solver = solverState();
    const Point anchor = screen.anchor;
    const bool drawerOpen = reading.drawerOpen;

    Board board;
    const Rect boardRect = offsetRect(anchor, kBoardOffsets);
    board.origin = {boardRect.left, boardRect.top};
    board.capture = captureWindowRect(screen.gameWindow, boardRect);
    board.mask =
        backgroundMask(drawerOpen ? kOpenDrawerPicture : kEmptyTablePicture, board.capture);
    board.centreEmpty =
        countColourInImageRect(board.mask, kBlack, kCentreZone, 0) == kCentreZonePixels;

    reading.yellowCount =
        countColourInWindow(screen.gameWindow, kGridYellow, offsetRect(anchor, kYellowAreaOffsets),
                            kGridYellowTolerance);
    const bool yellowOn = reading.yellowCount >= kYellowOnCount;

    // Phase: the middle must be found clear once per puzzle and drawer state
    // before pieces are read there.
    auto phaseDone = [&] {
        return (drawerOpen && reading.drawerPhaseDone) || (!drawerOpen && reading.tablePhaseDone);
    };
    if (!phaseDone() && !board.centreEmpty) {
        if (!yellowOn) {
            testElement(screen, state, kElementYellowGrid);
        } else {
            const FoundPoint p =
                findColour(board.mask, kWhite, kCentreZone, ScanOrder::LeftmostFirst, true);
            if (p.found) {
                queue({p.point.x + board.origin.x, p.point.y + board.origin.y},
                      randomParkingPoint(anchor));
            }
        }
    } else {
        if (yellowOn && !reading.drawerPhaseDone) {
            testElement(screen, state, kElementYellowGrid);
        }
        (drawerOpen ? reading.drawerPhaseDone : reading.tablePhaseDone) = true;
    }

    if (piecesAreRead(reading.sizeKind) && phaseDone()) {
        screen.readPieceInHand();
    }
    const auto n = static_cast<std::int32_t>(solver.seenPieces.size());
    const std::int32_t pieceCount = solver.pieceCount;

    if (drawerOpen) {
        if (n < pieceCount && reading.drawerPhaseDone) {
            bringPieceToMiddle(board, anchor, true);
            return;
        }
        if (board.centreEmpty) {
            testElement(screen, state, yellowOn ? kElementYellowGrid : kElementDrawerClose);
            return;
        }
        if (!yellowOn) {
            testElement(screen, state, kElementYellowGrid);
            return;
        }
        Point point;
        if (middlePiecePoint(board, point)) {
            queue(point, offsetPoint(anchor, kDrawerDropOffset));
        }
        return;
    }

    if (n < reading.knownPiecesThreshold) {
        bringPieceToMiddle(board, anchor, false);
        return;
    }
    const bool middleHighlighted =
        countColourInImageRect(board.capture, kPureRed, kCentreZone, 0) > 0;
    if (n >= reading.knownPiecesThreshold + 3 || board.centreEmpty || middleHighlighted) {
        if (reading.drawerPhaseDone && n >= pieceCount - 3) {
            emptySideTray(screen, board);
        }
        return;
    }
    Point point;
    if (middlePiecePoint(board, point)) {
        queue(point, point);
    }
}

} // namespace tess::reading
