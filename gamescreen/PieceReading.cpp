#include "gamescreen/GameScreen.h"
#include "gamescreen/ReadingSteps.h"
#include "pixels/PixelOps.h"
#include "solver/SolverState.h"

#include <algorithm>
#include <string>

namespace tess {

namespace {

using reading::kPureRed;
using reading::kWhite;

// A box must be wider and higher than this (in pixels less one) to be a piece.
constexpr std::int32_t kMinPieceExtent = 30;
constexpr std::int32_t kMaxWidthSmallPuzzle = 130;
constexpr std::int32_t kMaxWidthLargePuzzle = 99;
constexpr std::int32_t kMaxHeight = 85;
constexpr std::int32_t kArmHalfWidth = 5;

void appendStep(std::string& signature, std::int32_t step) {
    signature += std::to_string(step);
}

// The outline's depth column by column from x1: the difference of each
// column's topmost red pixel (or of the next column that has one) to the
// previous one.
std::string columnProfile(const BoardImage& crop, Rect halfOpen, std::int32_t sign) {
    std::string signature;
    bool first = true;
    std::int32_t previous = 0;
    for (std::int32_t x = halfOpen.left; x < halfOpen.right; ++x) {
        const FoundPoint found =
            findColour(crop, kPureRed, {x, halfOpen.top, halfOpen.right, halfOpen.bottom},
                       ScanOrder::LeftmostFirst, false);
        if (!found.found) {
            break;
        }
        if (!first) {
            appendStep(signature, (found.point.y - previous) * sign);
        }
        first = false;
        previous = found.point.y;
    }
    return signature;
}

// The same with rows and columns exchanged.
std::string rowProfile(const BoardImage& crop, Rect halfOpen, std::int32_t sign) {
    std::string signature;
    bool first = true;
    std::int32_t previous = 0;
    for (std::int32_t y = halfOpen.top; y < halfOpen.bottom; ++y) {
        const FoundPoint found =
            findColour(crop, kPureRed, {halfOpen.left, y, halfOpen.right, halfOpen.bottom},
                       ScanOrder::TopRowFirst, false);
        if (!found.found) {
            break;
        }
        if (!first) {
            appendStep(signature, (found.point.x - previous) * sign);
        }
        first = false;
        previous = found.point.x;
    }
    return signature;
}

// The four sides of the outline cut to its box ((w + 1) x (h + 1) pixels).
void readSignatures(BoardImage& crop, std::int32_t w, std::int32_t h, mainType& piece) {
    const std::int32_t h3 = h + 1 - 2 * (h / 3);
    const std::int32_t w3 = w + 1 - 2 * (w / 3);
    const Rect topBand{0, 0, w + 1, h3};
    const Rect leftBand{0, 0, w3, h + 1};
    piece.topEdge = columnProfile(crop, topBand, 1);
    flipVertical(crop);
    piece.bottomEdge = columnProfile(crop, topBand, -1);
    flipVertical(crop);
    piece.leftEdge = rowProfile(crop, leftBand, 1);
    mirrorHorizontal(crop);
    piece.rightEdge = rowProfile(crop, leftBand, -1);
    mirrorHorizontal(crop);
}

} // namespace

void GameScreen::readPieceInHand() {
    SolverState& solver = solverState();
    // The worker reads the list while it runs.
    if (solver.solverRunning.load(std::memory_order_acquire)) {
        return;
    }
    for (mainType& piece : solver.seenPieces) {
        piece.present = false;
    }

    const Rect area = reading::offsetRect(anchor, reading::kPieceAreaOffsets);
    BoardImage mask = captureWindowRect(gameWindow, area);
    thresholdTwoColours(mask, kPureRed, kWhite, 0, mask);

    const FoundPoint leftmost = findColourAnywhere(mask, kPureRed, ScanOrder::LeftmostFirst);
    if (!leftmost.found) {
        return;
    }
    const FoundPoint rightmost = findColourAnywhere(mask, kPureRed, ScanOrder::RightmostFirst);
    const FoundPoint topmost = findColourAnywhere(mask, kPureRed, ScanOrder::TopRowFirst);
    const FoundPoint bottommost = findColourAnywhere(mask, kPureRed, ScanOrder::BottomRowFirst);
    if (!rightmost.found || !topmost.found || !bottommost.found) {
        return;
    }
    const std::int32_t left = leftmost.point.x;
    const std::int32_t right = rightmost.point.x;
    const std::int32_t top = topmost.point.y;
    const std::int32_t bottom = bottommost.point.y;
    const Point c{left + (right - left + 1) / 2, top + (bottom - top + 1) / 2};

    // An outline that is open on one side (a piece half under another, or
    // something red that is not an outline) misses red on one of the arms
    // from the centre.
    const Rect arms[] = {{left, c.y - kArmHalfWidth, c.x, c.y + kArmHalfWidth},
                         {c.x, c.y - kArmHalfWidth, right, c.y + kArmHalfWidth},
                         {c.x - kArmHalfWidth, top, c.x + kArmHalfWidth, c.y},
                         {c.x - kArmHalfWidth, c.y, c.x + kArmHalfWidth, bottom}};
    for (const Rect& arm : arms) {
        if (countColourInImageRect(mask, kPureRed, arm, 0) == 0) {
            return;
        }
    }

    const std::int32_t sizeKind = gameScreenState().reading.sizeKind;
    const std::int32_t w = right - left;
    const std::int32_t h = bottom - top;
    const std::int32_t maxWidth = sizeKind == 0 ? kMaxWidthSmallPuzzle : kMaxWidthLargePuzzle;
    if (w <= kMinPieceExtent || h <= kMinPieceExtent || w >= maxWidth || h >= kMaxHeight) {
        return;
    }

    BoardImage crop = cropImage(mask, {left, top, right, bottom});
    mainType piece;
    piece.present = true;
    piece.height = h;
    piece.width = w;
    piece.grabX = c.x + area.left;
    piece.grabY = c.y + area.top;
    readSignatures(crop, w, h, piece);
    if (piece.topEdge.empty() || piece.bottomEdge.empty() || piece.leftEdge.empty() ||
        piece.rightEdge.empty()) {
        return;
    }
    gameScreenState().reading.currentPiece = piece;

    // Border pieces are picked up on their body rather than at the box
    // centre, which may lie in a blank's gap.
    const std::int32_t d = sizeKind == 0 ? 50 : 25;
    if (piece.isRightFlat()) {
        piece.grabX = right - d + area.left;
    }
    if (piece.isLeftFlat()) {
        piece.grabX = left + d + area.left;
    }
    if (piece.isTopFlat()) {
        piece.grabY = top + 25 + area.top;
    }
    if (piece.isBottomFlat()) {
        piece.grabY = bottom - 25 + area.top;
    }

    PieceList& seen = solver.seenPieces;
    const auto same = std::find(seen.begin(), seen.end(), piece);
    if (same != seen.end()) {
        same->grabX = piece.grabX;
        same->grabY = piece.grabY;
        same->present = true;
    } else if (static_cast<std::int32_t>(seen.size()) < solver.pieceCount.load()) {
        seen.push_back(piece);
    }
}

} // namespace tess
