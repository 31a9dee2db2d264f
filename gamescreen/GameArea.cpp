#include "common/ControllerFlags.h"
#include "gamescreen/GameScreen.h"
#include "gamescreen/GameScreenState.h"
#include "gamescreen/PictureScan.h"
#include "gamescreen/ScreenElements.h"
#include "input/MouseInput.h"
#include "pixels/PixelOps.h"
#include "pixels/PixelState.h"
#include "platform/Platform.h"
#include "solver/SolverState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tess {

namespace {

// The yellow button's label is dark grey or black text to the right of its
// left end; its rim is orange, above or below the left end.
constexpr Rgb kLabelGrey{33, 33, 33};
constexpr Rgb kLabelBlack{0, 0, 0};
constexpr int kLabelTolerance = 5;
constexpr std::int32_t kLabelPixels = 50;
constexpr Rgb kRimOrange{255, 150, 0};
constexpr std::int32_t kRimPixels = 10;

// The browser needs this long in front before the zoom keys go to it, so
// that they do not land in a window the user is still bringing up.
constexpr std::uint32_t kZoomResetDelay = 3000;

// Steps down from 100 % before giving up: Chromium's 90, 80, 75, 67, 50, 33
// and 25 %, Firefox ESR's 90, 80, 70, 60, 50, 40 and 30 %; that covers the
// display scales up to 300 % that some step makes up for.
constexpr std::int32_t kMaxZoomStepsDown = 7;

constexpr std::int32_t kSweepSteps = 6;
constexpr std::int32_t kAroundLastAnchor = 7;
constexpr std::int32_t kStripHalfWidth = 30;
constexpr std::int32_t kSquareHalfSide = 25;

// One screen kind: the pictures that show it (the first one found is the
// candidate) and the tolerance they are searched with.
struct ScreenKind {
    std::int32_t kind;
    std::array<std::int32_t, 3> pictures; // 0: unused slot
    int tolerance;
};

// The order matters: the first kind found wins.
constexpr std::array<ScreenKind, 6> kScreenKinds{{
    {4, {998, 997, 996}, 35},
    {1, {994, 0, 0}, 25},
    {2, {192, 0, 0}, 25},
    {3, {157, 0, 0}, 25},
    {5, {171, 186, 0}, 15},
    {6, {173, 174, 0}, 15},
}};

Rect searchRect(std::int32_t step, std::int32_t w, std::int32_t h, Point lastAnchor) {
    switch (step) {
    case 1:
        return {0, 0, w / 2, h / 2};
    case 2:
        return {w / 2, 0, w, h / 2};
    case 3:
        return {0, h / 2, w / 2, h};
    case 4:
        return {w / 2, h / 2, w, h};
    case 5:
        return {w / 2 - kStripHalfWidth, 0, w / 2 + kStripHalfWidth, h};
    case 6:
        return {0, h / 2 - kStripHalfWidth, w, h / 2 + kStripHalfWidth};
    default:
        return {lastAnchor.x - kSquareHalfSide, lastAnchor.y - kSquareHalfSide,
                lastAnchor.x + kSquareHalfSide, lastAnchor.y + kSquareHalfSide};
    }
}

// Every screen kind's pictures searched in the rectangle: for each kind,
// the first of its pictures found (in window coordinates), or nothing. All
// pictures are searched in one pass over the rectangle's rows.
std::array<std::optional<Point>, kScreenKinds.size()> findKindCandidates(const PlanarImage& planes,
                                                                         const Rect& rect) {
    std::vector<PatternSearch> searches;
    for (const ScreenKind& kind : kScreenKinds) {
        for (const std::int32_t id : kind.pictures) {
            if (id != 0) {
                searches.push_back({&referencePicture(id), kind.tolerance});
            }
        }
    }
    const std::vector<FoundPoint> found = findTemplatesInPlanes(planes, searches);

    std::array<std::optional<Point>, kScreenKinds.size()> candidates{};
    std::size_t next = 0;
    for (std::size_t k = 0; k < kScreenKinds.size(); ++k) {
        for (const std::int32_t id : kScreenKinds[k].pictures) {
            if (id == 0) {
                continue;
            }
            const FoundPoint& f = found[next++];
            if (f.found && !candidates[k]) {
                candidates[k] = Point{f.point.x + rect.left, f.point.y + rect.top};
            }
        }
    }
    return candidates;
}

bool isKnownBrowser(const GameScreen& screen, WindowHandle window) {
    const platform::Desktop& desktop = platform::current().desktop;
    std::string className = desktop.className(window);
    if (className.size() > 100) {
        className.resize(100);
    }
    for (const std::string& browser : desktop.browserWindowClasses()) {
        if (className.find(browser) != std::string::npos) {
            return true;
        }
    }
    for (const platform::HostedBrowserFrame& frame : desktop.hostedBrowserFrames()) {
        if (className.find(frame.frameClass) != std::string::npos &&
            screen.findChildByTitle(window, {frame.childTitle}, {}, false) != kNoWindow) {
            return true;
        }
    }
    return false;
}

void sendControlKey(platform::Key key) {
    pressKey(platform::Key::Control);
    pressKey(key);
    releaseKey(key);
    releaseKey(platform::Key::Control);
}

// Control+'0': the browser shows the page at 100 %, the size every pixel
// comparison of the reading expects when the display scale is 1.
void sendZoomReset() {
    sendControlKey(platform::Key::Digit0);
}

// A whole sweep missed at this zoom. With a display scale above 1 the game is
// drawn larger than its real size and no reference picture matches; one zoom
// step down may be the level whose product with the scale is 1. The reading
// itself is the judge: only an exact match ends the search, so no knowledge
// of the browser's zoom steps or of where its scale comes from is needed.
void stepZoomDown(GameAreaState& area, bool gameInFront) {
    // One reading more than a sweep: the first after the keys may still show
    // the page at the old zoom.
    if (area.missesAtZoom < kSweepSteps + 1 || !gameInFront) {
        return;
    }
    area.missesAtZoom = 0;
    if (area.zoomStepsDown < kMaxZoomStepsDown) {
        ++area.zoomStepsDown;
        sendControlKey(platform::Key::Minus);
        return;
    }
    // Not at any step: the page goes back to 100 % for the player, who is
    // told what to change.
    area.zoomSearchActive = false;
    area.noZoomFits = true;
    sendZoomReset();
}

} // namespace

bool GameScreen::isGameAreaKnown() const {
    return gameWindow != kNoWindow && anchor.x != 0 && anchor.y != 0;
}

bool GameScreen::isGameForeground() const {
    return isGameAreaKnown() && platform::current().desktop.foregroundWindow() == gameWindow;
}

void GameScreen::activateGameWindow() {
    if (gameWindow != kNoWindow) {
        platform::current().desktop.setForegroundWindow(gameWindow);
    }
}

bool GameScreen::passesYellowButtonTest(Point p) const {
    const Rect label{p.x + 35, p.y - 8, p.x + 140, p.y + 10};
    const bool hasLabel =
        countColourInWindow(gameWindow, kLabelGrey, label, kLabelTolerance) >= kLabelPixels ||
        countColourInWindow(gameWindow, kLabelBlack, label, kLabelTolerance) >= kLabelPixels;
    if (!hasLabel) {
        return false;
    }
    const int rimTolerance = pixelState().colourTolerance;
    const Rect below{p.x + 20, p.y + 12, p.x + 30, p.y + 28};
    const Rect above{p.x + 20, p.y - 23, p.x + 30, p.y - 7};
    return countColourInWindow(gameWindow, kRimOrange, below, rimTolerance) >= kRimPixels ||
           countColourInWindow(gameWindow, kRimOrange, above, rimTolerance) >= kRimPixels;
}

bool GameScreen::locateGameArea() {
    platform::Platform& p = platform::current();
    GameAreaState& area = gameScreenState().area;
    area.screenKind = 0;

    // The user has the mouse: what is on the screen may be half-way through
    // a drag, so the last answer stands.
    if (IsPrimaryButtonDown()) {
        return area.gameAreaFound;
    }

    if (!findGameWindow()) {
        area.gameAreaFound = false;
        anchor = {0, 0};
        return false;
    }

    const Rect outer = p.desktop.outerRect(gameWindow);
    const std::int32_t w = outer.width();
    const std::int32_t h = outer.height();
    if (w != area.lastWindowRect.width() || h != area.lastWindowRect.height()) {
        area.gameAreaFound = false;
    }
    area.lastWindowRect = outer;

    const Tick now = p.clock.tickCount();
    if (!area.firstCallDone) {
        area.firstCallDone = true;
        area.windowChangeTime = now;
    }
    if (gameWindow != area.lastGameWindow) {
        area.gameAreaFound = false;
        area.zoomResetPending = true;
        area.windowChangeTime = now;
        area.zoomSearchActive = false;
        area.noZoomFits = false;
    }

    const bool gameInFront = p.desktop.foregroundWindow() == gameWindow;
    if (area.zoomResetPending && gameInFront &&
        ticksSince(now, area.windowChangeTime) >= kZoomResetDelay) {
        area.zoomResetPending = false;
        if (isKnownBrowser(*this, gameWindow)) {
            sendZoomReset();
            area.zoomSearchActive = true;
            area.zoomStepsDown = 0;
            area.missesAtZoom = 0;
        }
    }

    area.lastGameWindow = gameWindow;
    area.searchStep += 1;
    if (area.searchStep > kSweepSteps) {
        area.searchStep = 1;
    }
    if (area.gameAreaFound) {
        area.searchStep = kAroundLastAnchor;
    }

    const Rect rect = searchRect(area.searchStep, w, h, area.lastAnchor);
    takeWindowSnapshot(gameWindow);
    // One copy of the search rectangle serves every picture below: the
    // crop of the snapshot that each search of the rectangle would have
    // made for itself, split into colour planes for a faster scan.
    const PlanarImage searchPlanes(pixelState().windowSnapshot, rect);

    const auto candidates = findKindCandidates(searchPlanes, rect);
    area.anchorInLeftThird = false;
    std::int32_t foundKind = 0;
    Point found;
    for (std::size_t k = 0; k < kScreenKinds.size(); ++k) {
        const ScreenKind& kind = kScreenKinds[k];
        // The tolerance each kind's search used, in force for its test too.
        pixelState().colourTolerance = kind.tolerance;
        if (!candidates[k]) {
            continue;
        }
        const Point candidate = *candidates[k];
        area.lastAnchor = candidate;
        if (kind.kind == 4) {
            if (!passesYellowButtonTest(candidate)) {
                continue;
            }
            area.anchorInLeftThird = candidate.x < w / 3;
        }
        foundKind = kind.kind;
        found = candidate;
        break;
    }
    pixelState().colourTolerance = 0;

    if (foundKind != 0) {
        anchor = found;
        elementRects = elementRectsFor(found);
        area.screenKind = foundKind;
        area.gameAreaFound = true;
        area.zoomSearchActive = false;
        area.noZoomFits = false;
        return true;
    }

    if (area.zoomSearchActive) {
        ++area.missesAtZoom;
        stepZoomDown(area, gameInFront);
    }

    anchor = {0, 0};
    area.gameAreaFound = false;
    ReadingState& reading = gameScreenState().reading;
    reading.tablePhaseDone = false;
    reading.drawerPhaseDone = false;
    reading.stuckDetected = false;
    solverState().seenPieces.clear();
    controllerFlags().autoPlayStartTick = now;
    gameScreenState().moves.moveHistory.clear();
    gameScreenState().moves.boardOutOfReach = false;
    return false;
}

} // namespace tess
