#include "gamescreen/GameScreen.h"
#include "platform/Platform.h"
#include "textrecog/GlyphTemplates.h"

#include <algorithm>
#include <cstdint>

namespace tess {

namespace {

// Where the end-of-game screen prints the score, from the anchor (inclusive).
constexpr Rect kScoreOffsets{-283, 218, -216, 240};
constexpr Rgb kScoreInk{0, 0, 0};
constexpr Rgb kScoreBackground{255, 255, 255};
constexpr std::int32_t kScoreTolerance = 25;
constexpr std::int32_t kScoreGap = 1;

} // namespace

std::int32_t GameScreen::readScore() {
    if (!isGameAreaKnown()) {
        return 0;
    }
    // Pixels beyond the window's edge come out of the capture black, which is
    // the ink colour: they would read as glyphs. Only the window's own pixels
    // are read.
    const Rect outer = platform::current().desktop.outerRect(gameWindow);
    const Rect rect{std::max(anchor.x + kScoreOffsets.left, 0),
                    std::max(anchor.y + kScoreOffsets.top, 0),
                    std::min(anchor.x + kScoreOffsets.right, outer.width() - 1),
                    std::min(anchor.y + kScoreOffsets.bottom, outer.height() - 1)};
    if (rect.right < rect.left || rect.bottom < rect.top) {
        return 0;
    }
    textRecog.init(gameWindow, anchor.x, anchor.y, kScoreDigitsFont);
    const std::string text = textRecog.readText(rect, kScoreInk, kScoreBackground, false,
                                                kScoreTolerance, kScoreGap, true);
    return TextRecog::parseNumber(text);
}

} // namespace tess
