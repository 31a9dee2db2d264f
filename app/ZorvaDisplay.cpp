/*
 * Keeps and draws the hint control: the skin at the back, then one element's picture or a board
 * copy, then the markers. setScreenState and showActions store what a reading found and ask for a
 * repaint only when it differs from before. Paints read that state, and advanceBlink, the timed
 * step, blinks and clears the markers. The pictures and the board's rectangle come from
 * gameScreenState() and the move from solverState(), while the blink counter and phase live in
 * appState().display, so a paint depends on more than this object's own fields.
 */
#include "app/ZorvaDisplay.h"

#include "app/AppIds.h"
#include "app/AppState.h"
#include "app/CBufferDC.h"
#include "canvas/Transparency.h"
#include "gamescreen/GameScreenState.h"
#include "pixels/PixelOps.h"
#include "platform/Platform.h"
#include "settings/AppSettings.h"
#include "solver/SolverState.h"

#include <algorithm>
#include <cmath>

namespace tess {

namespace {
// The exact value counts: showActions compares a move's ends with it, while isSet takes a negative
// x or y alone as unset.
constexpr Point kNoMarker{-1, -1};
// Elements 0..14 have a picture of their own; the drawer and the rest do not.
constexpr std::size_t kPictureElements = 15;

bool isSet(Point p) {
    return p.x >= 0 && p.y >= 0;
}

// Width and height of the board's rectangle (inclusive on all sides).
Size boardSize() {
    // With left 100 and right 605 the width is 506; without the + 1 the scale in showActions would
    // be off by one pixel.
    const Rect r = gameScreenState().reading.boardPictureRect;
    return {r.right - r.left + 1, r.bottom - r.top + 1};
}
} // namespace

ZorvaDisplay::ZorvaDisplay()
    : background_(loadPicture(ids::kSkin).rgb()), markerPicture_(loadPicture(ids::kMarker).rgb()) {
    markers_.fill(kNoMarker);
    // The index is both a position in the screen state string and an action number, so
    // paintContent and showActions must agree on the order.
    elementPositions_.fill({60, 80});
    elementPositions_[0] = {60, 60};
    elementPositions_[14] = {60, 60};
    // No stale board from an earlier session is drawn before the first
    // reading.
    gameScreenState().reading.boardPicture = BoardImage();
}

void ZorvaDisplay::setScreenState(const ScreenState& state) {
    // A pass that reads what the last one read shows nothing new: no
    // repaint (markers that blink or go ask for theirs in advanceBlink).
    const RgbImage& board = gameScreenState().reading.boardPicture.rgb();
    // This has to be worked out before lastBoard_ is overwritten below, or a new capture would
    // look like the old one and ask for no repaint.
    const bool changed = state != screenState_ || !(board == lastBoard_);
    screenState_ = state;
    if (!(board == lastBoard_)) {
        lastBoard_ = board;
    }
    if (changed) {
        platform::current().host.requestRepaint();
    }
}

void ZorvaDisplay::showActions(const ActionList& actions) {
    DisplayState& d = appState().display;
    // The count restarts even when the same hint comes again, so a repeated hint stays alive. An
    // empty action list leaves every marker unset.
    d.blinkCount = 0;
    markers_.fill(kNoMarker);
    if (!actions.empty()) {
        const std::int32_t first = actions.front();
        if (first == kDragCurrentMove) {
            const Rect board = gameScreenState().reading.boardPictureRect;
            const Size size = boardSize();
            if (size.width > 0 && size.height > 0) {
                // Each axis is scaled on its own, and a board smaller than the limit keeps factor
                // 1. For a 506 x 407 board, a point 100 right and 100 below its corner gives 100 *
                // 210 / 506 + 1 = 42.5 and 100 * 160 / 407 + 6 = 45.3, so the marker is at (42,
                // 45), matching the shrunk copy that paintContent draws.
                const double sx = static_cast<double>(std::min(size.width, kBoardMaxWidth)) /
                                  static_cast<double>(size.width);
                const double sy = static_cast<double>(std::min(size.height, kBoardMaxHeight)) /
                                  static_cast<double>(size.height);
                const SharedMove& move = solverState().currentMove;
                const std::array<Point, 2> ends{move.from(), move.to()};
                for (std::size_t i = 0; i < ends.size(); ++i) {
                    // An unset end would otherwise be scaled into a real-looking position; the
                    // other end is still marked.
                    if (ends[i] == kNoMarker) {
                        continue;
                    }
                    markers_[i] = {static_cast<std::int32_t>(
                                       std::trunc((ends[i].x - board.left) * sx + kBoardOrigin.x)),
                                   static_cast<std::int32_t>(
                                       std::trunc((ends[i].y - board.top) * sy + kBoardOrigin.y))};
                }
            }
        } else if (first >= 0 && first < kDragCurrentMove) {
            markers_[0] = elementPositions_[static_cast<std::size_t>(first)];
        }
    }
    // The comparison is with what the last call stored, not with the old markers_, which
    // advanceBlink may have cleared since.
    const bool changed = markers_ != d.previousMarkers;
    if (changed) {
        d.blinkPhase = false; // a new hint shows at once
        markersPainted_ = false;
    }
    d.previousMarkers = markers_;
    // The same markers again show nothing new; their blinking asks for its
    // own repaints.
    if (changed) {
        platform::current().host.requestRepaint();
    }
}

void ZorvaDisplay::paint(Canvas& window) {
    const Rect area = platform::current().host.controlRect(controlId_);
    if (area.width() <= 0 || area.height() <= 0) {
        return;
    }
    CBufferDC buffer(window, area);
    paintContent(buffer.canvas(), {area.width(), area.height()});
}

void ZorvaDisplay::paintContent(Canvas& canvas, Size size) {
    if (!background_.empty()) {
        canvas.blit(background_, kSkinOrigin, size, {0, 0});
    }
    // Before the first screen state only the skin shows, and the markers are left out too.
    if (screenState_.empty()) {
        return;
    }
    const ReadingState& reading = gameScreenState().reading;
    bool elementDrawn = false;
    for (std::size_t k = 0; k < kPictureElements && k < screenState_.size(); ++k) {
        // The first 'X' wins. One at index 15 or above is not looked at, so the board is drawn
        // instead.
        if (screenState_[k] == 'X') {
            const Point at = elementPositions_[k];
            CTransBmp(reading.elementPictures[k].rgb()).drawTransparent(canvas, at.x, at.y);
            elementDrawn = true;
            break;
        }
    }
    if (!elementDrawn) {
        const Size board = boardSize();
        const Size shown{std::min(board.width, kBoardMaxWidth),
                         std::min(board.height, kBoardMaxHeight)};
        const RgbImage& picture = reading.boardPicture.rgb();
        if (!picture.empty() && shown.width > 0 && shown.height > 0) {
            if (picture.width == shown.width && picture.height == shown.height) {
                canvas.blitTransparent(picture, kBoardOrigin);
            } else {
                // The cached copy is good only for the same source pixels and the same target
                // size, as the board's rectangle can change while the picture does not.
                if (!(picture == shrunkFrom_) || shrunk_.width != shown.width ||
                    shrunk_.height != shown.height) {
                    shrunkFrom_ = picture;
                    shrunk_ = scaleTransparent(picture, shown);
                }
                canvas.blitTransparent(shrunk_, kBoardOrigin);
            }
        }
    }

    const DisplayState& d = appState().display;
    // This is the dark half of the blink. Without AlwaysHint the phase is ignored, and returning
    // here leaves markersPainted_ as it was.
    if (d.blinkPhase && appSettings().AlwaysHint) {
        return;
    }
    for (const Point& marker : markers_) {
        if (isSet(marker)) {
            // The marker's point lies 12 pixels inside the picture on both axes: (60, 80) puts its
            // top left corner at (48, 68).
            markerPicture_.drawTransparent(canvas, marker.x - 12, marker.y - 12);
            markersPainted_ = true;
        }
    }
}

void ZorvaDisplay::advanceBlink() {
    DisplayState& d = appState().display;
    const bool alwaysHint = appSettings().AlwaysHint;
    bool shown = false;
    for (Point& marker : markers_) {
        if (!isSet(marker)) {
            continue;
        }
        // Noted before the marker may be cleared, so the pass that removes the last one still asks
        // for the repaint that wipes it off the window.
        shown = true;
        // GTK paints after the timers that are due: a hint asked for just
        // before a pass would otherwise go before anyone saw it.
        if ((d.blinkCount > 5 || !alwaysHint) && markersPainted_) {
            marker = kNoMarker;
        }
    }
    // The test above sees the count before this step: after a hint sets it to 0, the seventh call
    // is the first to find 6.
    ++d.blinkCount;
    d.blinkPhase = !d.blinkPhase;
    if (shown) {
        platform::current().host.requestRepaint();
    }
}

} // namespace tess
