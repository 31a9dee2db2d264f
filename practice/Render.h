#pragma once

#include "common/Geometry.h"
#include "common/RgbImage.h"
#include "practice/TableState.h"

#include <cstdint>
#include <span>

// The drawing of the practice table: every screen of its flow, drawn from a
// TableState into the game area (kGameAreaSize), the same state always giving
// the same bytes. Every reference picture the assistant searches for is drawn
// at the place the layout table of practice/README.md gives it.
namespace tess::practice {

void renderFrame(const TableState& state, RgbImage& gameArea);

// The bare board with the drawer closed (the felt) and with it pulled over
// the table; the board of the table screen equals one of them wherever no
// piece lies.
RgbImage emptyTablePicture();
RgbImage drawerPicture();

// Where a reference picture lies on the screen that shows it: its id, size
// and centre in the game area (top-left + size / 2, integer halves).
struct PictureSpot {
    std::int32_t id = 0;
    Size size;
    Point centre;

    Point topLeft() const { return {centre.x - size.width / 2, centre.y - size.height / 2}; }
};
std::span<const PictureSpot> pictureSpots();

// The score fields (inclusive, game area) on the screens that show a score.
inline constexpr Rect kResultsScoreField{277, 298, 344, 320};
inline constexpr Rect kTimesUpScoreField{477, 368, 544, 390};
inline constexpr Rect kTokensField{17, 368, 84, 390};

} // namespace tess::practice
